/*
 * Runs the story before a game as a small state machine over page, showingText and fadeAlpha. A
 * story page opens as text on black; EndText, reached by timer, key, click or an empty text, only
 * requests a fade, which Update carries out before uncovering the picture and its buttons. Update
 * and the mouse handlers share the button states, 0 idle, 1 hovered and 2 pressed, which Draw also
 * uses as picture frames. Pages 0 and 1 then wait for a button, while page 2 goes straight on to
 * StartTutorial once its text has faded.
 */
#include "screens/StoryLineScreen.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/Clock.h"
#include "framework/Graphics.h"
#include "framework/Image.h"
#include "framework/ImageFont.h"
#include "framework/MusicInterface.h"
#include "framework/WidgetManager.h"
#include "services/ImageSizes.h"

namespace Sexy {

namespace {

constexpr int kButtonY = 507;
constexpr int kNextButtonX = 707;
constexpr uint32_t kTextShownMs = 3000;
constexpr int kTextMargin = 20;
constexpr int kMenuSong = 2;
constexpr int kLevelSong = 0;
const char* const kStoryTextIds[] = {"STR_STORY1", "STR_STORY2", "STR_STORY3"};

} // namespace

StoryLineScreen::StoryLineScreen(GameApp* application) : app(application)
{
    // Only the picture and the timer need setting, since the member defaults already give page 0
    // with its text up under full black.
    pagePicture = app->publisherEdition ? IMAGE_STORY_1_ENG : IMAGE_STORY_1;
    textShownAt = GetTickCount();
}

void StoryLineScreen::Close()
{
    // Taken out of the manager first, so that it is no longer listed there when the app deletes
    // it.
    if (widgetManager != nullptr)
        widgetManager->RemoveWidget(this);
    app->DeleteWidgetLater(this);
}

void StoryLineScreen::StartTutorial()
{
    LogMessage("Start tutorial from story line screen", LOG_INFO, app->log);
    app->SetInGame(true);
    app->StartTutorial();
    // Besides changing the picture, this page number keeps Draw away from the story texts and
    // turns the left button from back into menu.
    page = kHowToPlayPage;
    pagePicture = app->publisherEdition ? IMAGE_HOW_TO_PLAY_ENG : IMAGE_HOW_TO_PLAY;
}

void StoryLineScreen::ShowPage(int newPage)
{
    page = newPage;
    pagePicture = page == 0 ? (app->publisherEdition ? IMAGE_STORY_1_ENG : IMAGE_STORY_1) : IMAGE_STORY_2;
    // The same state a new screen starts in: the text fades in from full black while its three
    // seconds are already running.
    showingText = true;
    fadeAlpha = 255;
    textShownAt = GetTickCount();
}

void StoryLineScreen::EndText()
{
    fadeOutPending = true;
    // Zero turns the timer in Update off, so it does not ask again during the fade.
    textShownAt = 0;
}

void StoryLineScreen::Update()
{
    Widget::Update();
    Invalidate();
    if (fadeOutPending && showingText) {
        // The value has 8 bits, so anything above 251 is set to 255 instead of wrapping round.
        // From 3, 63 steps of 4 reach 255 exactly.
        fadeAlpha = fadeAlpha > 251 ? 255 : fadeAlpha + 4;
        if (fadeAlpha == 255) {
            // The swap from text to picture happens under full black, so it is not seen; later
            // updates lighten the screen again.
            showingText = false;
            fadeOutPending = false;
            if (page == 2)
                StartTutorial();
        }
    } else if (fadeAlpha > 4) {
        // Goes from 255 down to 3 in 63 steps and rests there, as the test above keeps the
        // unsigned value from passing zero.
        fadeAlpha -= 4;
    }
    if (showingText && textShownAt != 0 && GetTickCount() - textShownAt > kTextShownMs)
        EndText();

    // A pressed button keeps state 2 wherever the pointer goes, until OnMouseUp resets it.
    const auto hover = [this](int& state, bool over) {
        if (state != 2)
            state = over ? 1 : 0;
    };
    if (!app->mouseIn) {
        hover(menuButtonState, false);
        hover(nextButtonState, false);
        hover(backButtonState, false);
    } else if (!showingText) {
        const bool overLeft = OverLeft();
        hover(nextButtonState, OverNext());
        hover(menuButtonState, page == kHowToPlayPage && overLeft);
        hover(backButtonState, page != kHowToPlayPage && overLeft);
    }
}

bool StoryLineScreen::OverNext() const
{
    // Both edges are excluded: with a frame 90 wide, x from 708 to 796 counts as over the button.
    return mouseX > kNextButtonX && mouseX < kNextButtonX + FrameWidthOf(IMAGE_BUTTON_PLAY_STORY) &&
           mouseY > kButtonY && mouseY < kButtonY + HeightOf(IMAGE_BUTTON_PLAY_STORY);
}

bool StoryLineScreen::OverLeft() const
{
    // The back button's picture is as wide as the next button's, whose width it is tested with.
    const Image* sizing = page == kHowToPlayPage ? IMAGE_BUTTON_MENU : IMAGE_BUTTON_PLAY_STORY;
    return mouseX > 0 && mouseX < FrameWidthOf(sizing) && mouseY > kButtonY && mouseY < kButtonY + HeightOf(sizing);
}

void StoryLineScreen::Draw(Graphics* g)
{
    g->SetColor(gColorBlack);
    g->FillRect(0, 0, width, height);
    g->SetColor(gColorWhite);
    g->DrawImage(pagePicture, 0, 0);
    g->DrawImageFrame(IMAGE_BUTTON_PLAY_STORY, kNextButtonX, kButtonY, nextButtonState);
    if (page == kHowToPlayPage)
        g->DrawImageFrame(app->publisherEdition ? IMAGE_BUTTON_MENU_ENG : IMAGE_BUTTON_MENU, 0, kButtonY,
                          menuButtonState);
    else
        g->DrawImageFrame(IMAGE_BUTTON_PLAY_STORY2, 0, kButtonY, backButtonState);

    // The page test also keeps the index within the three story texts, as the how-to-play page is
    // number 3.
    if (showingText && page < kHowToPlayPage) {
        g->SetColor(gColorBlack);
        g->FillRect(0, 0, width, height);
        const std::string& text = app->textTable[kStoryTextIds[page]];
        Font* font = app->font24.get();
        if (text.empty()) {
            // With nothing to read, the fade is requested at once instead of leaving the screen
            // black for three seconds.
            EndText();
        } else if (font != nullptr) {
            const int columnWidth = width - 2 * kTextMargin;
            const int lineSpacing = font->GetLineSpacing();
            const int textHeight = MeasureWrappedText(font, text, columnWidth, lineSpacing);
            g->SetFont(font);
            g->SetColor(Color(255, 255, 0));
            DrawWrappedText(g, text, Rect{kTextMargin, (height - textHeight) / 2, columnWidth, textHeight}, lineSpacing,
                            0);
        }
    }
    // Drawn last, so that the fade covers text, picture and buttons alike.
    g->SetColor(Color(0, 0, 0, fadeAlpha));
    g->FillRect(0, 0, width, height);
    g->SetColor(gColorWhite);
}

void StoryLineScreen::OnKeyDown(int key)
{
    Widget::OnKeyDown(key);
    if (showingText)
        EndText();
}

void StoryLineScreen::OnMouseMove(int mx, int my)
{
    mouseX = mx;
    mouseY = my;
}

void StoryLineScreen::OnMouseDown(int mx, int my, int clickCount)
{
    Widget::OnMouseDown(mx, my, clickCount);
    // A click during the text only cuts it short; the buttons are hidden under it and must not
    // react.
    if (showingText) {
        EndText();
        return;
    }
    int& left = page == kHowToPlayPage ? menuButtonState : backButtonState;
    for (int* state : {&nextButtonState, &left}) {
        // Relies on the hover state Update last set, not on the click's own coordinates.
        if (*state == 1) {
            *state = 2;
            app->PlaySound(SOUND_CLICK1);
        }
    }
}

void StoryLineScreen::LeaveToMenu()
{
    app->CloseStoryLineScreen();
    LogMessage("Exit from story line screen to main menu", LOG_INFO, app->log);
    app->ReturnToBoard(true);
}

void StoryLineScreen::StartFirstLevel()
{
    app->CloseStoryLineScreen();
    app->StartNewGame(true, true);
    app->AdvanceLevelIndex();
    LogMessage("Start game from story line screen", LOG_INFO, app->log);
    app->StartNextLevel();
    app->FocusBoard(true);
    app->SetGamePaused(false);
    if (MusicInterface* music = app->musicInterface) {
        if (music->IsSongPlaying(kMenuSong))
            music->FadeSongOut(kMenuSong, true, 0.004);
        music->FadeSongIn(kLevelSong, 9, 0.002, true);
    }
}

void StoryLineScreen::OnMouseUp(int mx, int my, int clickCount)
{
    Widget::OnMouseUp(mx, my, clickCount);
    if (page == kHowToPlayPage) {
        if (menuButtonState == 2) {
            menuButtonState = 0;
            LeaveToMenu();
        } else if (nextButtonState == 2) {
            nextButtonState = 0;
            StartFirstLevel();
        }
        return;
    }
    if (nextButtonState == 2) {
        // From page 1 an empty third text skips page 2, which exists only to show it.
        if (page == 0)
            ShowPage(1);
        else if (page == 1 && app->textTable["STR_STORY3"].empty())
            StartTutorial();
        else if (page == 1)
            ShowPage(2);
        nextButtonState = 0;
    }
    if (backButtonState == 2) {
        backButtonState = 0;
        // Going back to page 0 replays its text too, because ShowPage restarts the whole page.
        if (page == 0)
            LeaveToMenu();
        else if (page == 1)
            ShowPage(0);
    }
}

} // namespace Sexy
