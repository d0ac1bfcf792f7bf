/*
 * Shows the first logo in app->logos: Update raises alpha, holds it and lowers it again, and Draw
 * paints the picture with that alpha over black. The end of the fade, a key or a mouse press leads
 * to Finish, which drops the entry and moves on to the next logo or the board.
 */
#include "screens/LogoScreen.h"

#include "app/GameApp.h"
#include "framework/Clock.h"
#include "framework/Graphics.h"
#include "framework/MemoryImage.h"

#include <algorithm>

namespace Sexy {

namespace {

constexpr float kOpaque = 255.0f;

} // namespace

LogoScreen::LogoScreen(GameApp* application) : app(application)
{
    if (app->logos.empty())
        return;
    const LogoEntry& entry = app->logos.front();
    // fadeTime is divided into steps of 10, one step per Update: 500 gives 50 steps of 5.1.
    alphaStep = kOpaque / (static_cast<float>(entry.fadeTime) / 10.0f);
    holdTime = entry.holdTime;
    logoImage = app->LoadImageFile("media/images/logos/" + entry.name);
}

LogoScreen::~LogoScreen() = default;

void LogoScreen::Update()
{
    Widget::Update();
    Invalidate();

    // Alpha is 0 both at the start and at the end; fadingIn tells the two apart.
    if (alpha == 0.0f && !fadingIn) {
        Finish();
        return;
    }
    if (alpha == 0.0f) {
        fadingIn = true;
    } else if (alpha == kOpaque) {
        fadingIn = false;
        if (holdStart == 0)
            holdStart = GetTickCount();
    }
    // Unsigned on purpose: a negative hold time never runs out.
    if (GetTickCount() - holdStart > static_cast<unsigned>(holdTime))
        holdStart = 0;

    if (fadingIn)
        alpha = std::min(alpha + alphaStep, kOpaque);
    else if (holdStart == 0)
        alpha = std::max(alpha - alphaStep, 0.0f);
}

void LogoScreen::Draw(Graphics* g)
{
    g->SetColor(gColorBlack);
    g->FillRect(0, 0, width, height);
    if (logoImage == nullptr)
        return;
    g->SetTintImages(true);
    g->SetColor(Color(255, 255, 255, static_cast<int>(alpha)));
    g->DrawImage(logoImage.get(), 0, 0);
    g->SetTintImages(false);
}

void LogoScreen::OnKeyDown(int key)
{
    Widget::OnKeyDown(key);
    Finish();
}

void LogoScreen::OnMouseDown(int mx, int my, int clickCount)
{
    Widget::OnMouseDown(mx, my, clickCount);
    Finish();
}

void LogoScreen::Finish()
{
    WidgetContainer* const parent = GetParent();
    if (parent == nullptr)
        return; // already finished in this update
    parent->RemoveWidget(this);
    // Erased before ShowNextLogo, because a new LogoScreen reads the front entry and would show
    // the same logo again.
    if (!app->logos.empty())
        app->logos.erase(app->logos.begin());
    if (!app->logos.empty())
        app->ShowNextLogo();
    else
        app->ShowBoardAfterLogos();
}

} // namespace Sexy
