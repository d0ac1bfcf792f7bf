/*
 * Draws the loading screen and keeps the player on it until the continue link appears.
 * CreateContinueLink has to run before the screen is attached, because attaching is what places
 * the link and adds it to the manager, hidden and disabled. ShowContinueLink then reveals it, and
 * its visible flag unlocks LeaveToMainMenu, the one exit that keys, clicks and the link share.
 */
#include "screens/TitleScreen.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/Graphics.h"
#include "framework/ImageFont.h"
#include "framework/KeyCodes.h"
#include "framework/WidgetManager.h"

namespace Sexy {

namespace {

constexpr int kLoaderBarX = 294;
constexpr int kLoaderBarY = 509;
constexpr int kContinueLinkY = 563;
constexpr int kVersionMargin = 20;

} // namespace

TitleScreen::TitleScreen(GameApp* application) : app(application) {}

TitleScreen::~TitleScreen() = default;

void TitleScreen::CreateContinueLink()
{
    continueLink = std::make_unique<HyperlinkWidget>(kContinueLinkId, this);
    continueLink->font = app->font12.get();
    continueLink->label = app->textTable["STR_PRESS_ANY_KEY"];
    continueLink->color = Color(255, 255, 255);
    continueLink->overColor = Color(255, 255, 255);
    continueLink->underline = false;
}

void TitleScreen::ShowContinueLink()
{
    if (continueLink == nullptr)
        return;
    continueLink->SetVisible(true);
    continueLink->SetDisabled(false);
    Invalidate();
}

void TitleScreen::OnAttachedToManager(WidgetManager* manager)
{
    if (continueLink == nullptr)
        return;
    continueLink->SetVisible(false);
    continueLink->SetDisabled(true);
    continueLink->handCursor = false;
    // Sized with the big font although drawn with the small one, which gives a roomy target.
    const Font* sizing = app->font24.get();
    // Without the font the link gets an empty area, but keys and clicks on the screen still lead
    // on.
    const int w = sizing != nullptr ? sizing->MeasureString(continueLink->label) : 0;
    const int h = sizing != nullptr ? sizing->GetHeight() : 0;
    continueLink->SetBounds(width / 2 - w / 2, kContinueLinkY, w, h);
    manager->AddWidget(continueLink.get());
}

void TitleScreen::OnDetachedFromManager(WidgetManager* manager)
{
    // The parent test skips a link that was never added to this manager or has already left it.
    if (continueLink != nullptr && continueLink->GetParent() == manager)
        manager->RemoveWidget(continueLink.get());
}

void TitleScreen::Draw(Graphics* g)
{
    g->SetColor(gColorBlack);
    g->FillRect(0, 0, width, height);

    g->DrawImage(app->publisherEdition == EDITION_PUBLISHER ? IMAGE_LOADING : IMAGE_LOADING_RUS, 0, 0);

    if (IMAGE_LOADER_BAR != nullptr) {
        // The bar is cropped, not scaled: a picture 400 wide at progress 0.25 shows its left 100
        // pixels. A width that truncates to zero draws nothing.
        const int w = static_cast<int>(IMAGE_LOADER_BAR->GetWidth() * app->GetLoadingProgress());
        if (w > 0)
            g->DrawImage(IMAGE_LOADER_BAR, kLoaderBarX, kLoaderBarY, Rect(0, 0, w, IMAGE_LOADER_BAR->GetHeight()));
    }

    if (Font* font = app->font12.get()) {
        g->SetFont(font);
        // The gold of the title lettering.
        g->SetColor(Color(255, 208, 64));
        // Right-aligned by its measured width: on a screen 800 wide, a 60 pixel text starts at
        // 720.
        g->DrawString(app->productVersion, width - font->MeasureString(app->productVersion) - kVersionMargin,
                      height - kVersionMargin);
    }
}

void TitleScreen::OnKeyDown(int key)
{
    Widget::OnKeyDown(key);
    LeaveToMainMenu();
}

void TitleScreen::OnMouseDown(int /*mx*/, int /*my*/, int clickCount)
{
    if (clickCount == kClickLeft)
        LeaveToMainMenu();
}

void TitleScreen::OnButtonActivated(int id)
{
    if (id == kContinueLinkId)
        LeaveToMainMenu();
}

void TitleScreen::LeaveToMainMenu()
{
    // Blocks leaving while loading, and also a second call, since the link is released below.
    if (continueLink == nullptr || !continueLink->visible)
        return;
    if (WidgetContainer* parent = GetParent())
        parent->RemoveWidget(this);
    // Released only after the screen is removed, because OnDetachedFromManager finds the link
    // through this pointer. The app deletes it later, as the link's own activation may be what led
    // here.
    app->DeleteWidgetLater(continueLink.release());
    app->LeaveTitleScreen();
}

} // namespace Sexy
