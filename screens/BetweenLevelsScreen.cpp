/*
 * Shows the way through the levels as a turning world with heroes, markers and two buttons, and
 * leads on to the next level or back to the menu. UpdateSmooth moves the wheel, the fade and the
 * slides, Update steps the heroes and sets the visibility, and Draw paints from the fields these
 * leave behind. The mouse handlers keep the button states; a release starts a slide-out that
 * UpdateSmooth finishes, or calls LeaveToNextLevel. kind goes from 1 to 3 when the wheel arrives,
 * while openedAsKind keeps the value given at creation, which the title and the ways out depend
 * on.
 */
#include "screens/BetweenLevelsScreen.h"
#include "app/TextMarkers.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "battlefield/GameplayTables.h"
#include "framework/FormatString.h"
#include "framework/Graphics.h"
#include "framework/Image.h"
#include "framework/ImageFont.h"
#include "framework/MusicInterface.h"
#include "framework/Random.h"
#include "framework/WidgetManager.h"
#include "screens/dialogs/GameDialogLook.h"
#include "services/ImageSizes.h"
#include "services/OrbitDecoration.h"

#include <algorithm>
#include <cmath>

namespace Sexy {

// Must not descend, since a turn runs from one stop up to the next. The steps are uneven, so turns
// differ in length; the first two stops are equal, so level 0 has no turn to make.
const float BetweenLevelsScreen::kStops[kStopCount] = {1,   1,   26,  48,  70,  87,  110, 134, 158,
                                                       183, 202, 222, 245, 270, 289, 310, 331};

namespace {

constexpr int kButtonY = 507;
constexpr int kPlayButtonX = 707;
constexpr int kMarkerY = 450;
constexpr int kMarkerGap = 4;
constexpr int kTitleBaseline = 36;
constexpr int kMenuSong = 2;
constexpr int kLevelSong = 0;
constexpr float kDegToRad = 0.017453292f;
const Rect kSkyPart{674, 1219, 800, 408};
const Rect kSpinPart{584, 800, 418, 418};
constexpr int kSpinX = 433;
constexpr int kSpinY = -109;
constexpr float kWorldCentreY = 1290;

int FrameCount(const Image* image) { return image != nullptr ? image->GetFrameCount() : 0; }

} // namespace

// An index below the table gives 1 and one past it 331, so the last stop has no turn after it.
float BetweenLevelsScreen::StopAt(int index) { return kStops[std::clamp(index, 0, kStopCount - 1)]; }

BetweenLevelsScreen::BetweenLevelsScreen(GameApp* application, int screenKind, int givenLevelIndex)
    : app(application), kind(screenKind), openedAsKind(screenKind)
{
    levelIndex = app->GetLevelIndex();
    currentMarker = levelIndex - 1;
    // Outside the between-levels state the index has not moved on yet (LeaveToNextLevel may still
    // advance it), so for kind 1 the marker is set one further.
    if (kind == 1 && !app->IsBetweenLevels())
        currentMarker = levelIndex;

    // One frame of the heroes stays for standing; a picture of one frame has nothing to walk with.
    const int walkFrames = FrameCount(IMAGE_HERO) - 1;
    // Without 3D, or for kind 2, heroAlpha stays 0 and Draw tints the heroes away. The walkFrames
    // test keeps the modulo from a zero divisor.
    if (kind != 2 && app->Is3DEnabled()) {
        heroAlpha = 255;
        for (int& frame : heroFrame)
            frame = walkFrames > 0 ? CrtRand() % walkFrames : 0;
    }
    if (givenLevelIndex >= 0) {
        levelIndex = givenLevelIndex;
        currentMarker = givenLevelIndex - 1;
    }

    wheelAngle = StopAt(levelIndex);
    // Without 3D there is no turn: the wheel is put on the next stop at once, as a finished turn
    // would leave it.
    if (kind == 1 && !app->Is3DEnabled()) {
        kind = 3;
        wheelAngle = StopAt(levelIndex + 1);
    }

    const int w = FrameWidthOf(IMAGE_PROGRESS);
    // drawn is the number of markers less one. With a screen width of 800, w = 40, currentMarker =
    // 3 and enough frames, drawn is 4 and the row starts at 400 - 20 - 88 = 292; five markers and
    // four gaps are 216 wide and end at 508, which centres the row.
    const int drawn = currentMarker + 1 < FrameCount(IMAGE_PROGRESS) ? currentMarker + 1 : currentMarker;
    markerRowX = static_cast<int>(static_cast<double>(app->width) / 2 - w / 2.0 - (w + kMarkerGap) * drawn * 0.5);
}

void BetweenLevelsScreen::Close()
{
    tooltipFirst.clear();
    tooltipSecond.clear();
    std::fill(std::begin(heroFrame), std::end(heroFrame), 0);
    if (widgetManager != nullptr)
        widgetManager->RemoveWidget(this);
    // Handed on for later deletion, because LeaveToNextLevel goes on reading app and openedAsKind
    // after calling Close.
    app->DeleteWidgetLater(this);
}

// With a height of 600 the offset starts at 93, which puts the buttons at the bottom edge, and
// UpdateSmooth brings it down to 0. parked is not touched, so it has to be cleared elsewhere for
// the buttons to be drawn.
void BetweenLevelsScreen::StartSlideIn()
{
    slidingIn = true;
    slideOffset = static_cast<float>(app->height - kButtonY);
    app->widgetManager->BringToFront(this);
    app->widgetManager->SetFocus(this);
}

bool BetweenLevelsScreen::Turning() const
{
    return kind != 2 && wheelAngle > StopAt(levelIndex) && wheelAngle < StopAt(levelIndex + 1);
}

void BetweenLevelsScreen::UpdateSmooth(float f)
{
    // From stop 26 to stop 48 the turn takes 22 / 0.05 = 440 units of f. The angle is then set to
    // the stop exactly, because after an overshoot the inequality below would keep gGroundOrbit2
    // moving.
    if (kind == 1) {
        wheelAngle += 0.05f * f;
        if (wheelAngle >= StopAt(levelIndex + 1)) {
            wheelAngle = StopAt(levelIndex + 1);
            heroAlpha -= 1;
            kind = 3;
        }
    }
    if (kind != 2 && wheelAngle != StopAt(levelIndex) && wheelAngle != StopAt(levelIndex + 1))
        gGroundOrbit2.Advance(f);

    spinAngle += 0.025f * f;
    if (spinAngle >= 360)
        spinAngle = 0;
    gGroundOrbit1.Advance(f);

    // The offset starts at 0 when the menu button is released; with a height of 600 and f = 1, the
    // 24th step brings 96 + 507 = 603 past the edge. The level state is changed before
    // ReturnToBoard, so the board comes back to the new state.
    if (slidingOut) {
        slideOffset += 4 * f;
        if (slideOffset + kButtonY > static_cast<float>(app->height)) {
            parked = true;
            slidingOut = false;
            app->StartBoardMenuSlideBack();
            if (IsMiniGameLevel(app->GetCurrentLevelRecord())) {
                if (openedAsKind == 1)
                    app->SetInGame(true);
                else
                    app->AdvanceLevelIndex();
            }
            LogMessage("Exit from between levels screen to main menu", LOG_INFO, app->log);
            app->ReturnToBoard(true);
        }
    }
    if (slidingIn) {
        slideOffset -= 4 * f;
        if (slideOffset <= 0) {
            slideOffset = 0;
            slidingIn = false;
        }
    }
    // Holds at both ends: 255 waits for the wheel to arrive, and at 0 a further step would wrap
    // the unsigned byte to 255.
    if (heroAlpha > 0 && heroAlpha < 255)
        heroAlpha -= 1;
}

void BetweenLevelsScreen::Update()
{
    Widget::Update();
    Invalidate();
    visible = !parked;
    if (!app->mouseIn) {
        if (menuButtonState != 2)
            menuButtonState = 0;
        if (playButtonState != 2)
            playButtonState = 0;
    }
    const int heroFrames = FrameCount(IMAGE_HERO) - 1;
    if (Turning() && updateCount % 5 == 0) {
        for (int& frame : heroFrame) {
            frame += 1;
            if (frame >= heroFrames)
                frame = 0;
        }
    }
    if (kind == 3)
        std::fill(std::begin(heroFrame), std::end(heroFrame), 0);
}

int BetweenLevelsScreen::DrawnMarkerCount() const
{
    // The finished markers, the current one and one ahead: currentMarker = 3 gives five, unless
    // the picture has fewer frames.
    return std::clamp(currentMarker + 2, 0, FrameCount(IMAGE_PROGRESS));
}

std::string BetweenLevelsScreen::TitleText() const
{
    // In this state the level index still names the finished level, so the title has to come from
    // the next one.
    const bool finishedLevel = openedAsKind == 1 && !app->IsBetweenLevels();
    const std::string id = finishedLevel ? app->GetNextLevelTitleId() : app->GetLevelTitleId();
    const auto found = app->textTable.find(id);
    return found != app->textTable.end() ? found->second : std::string();
}

void BetweenLevelsScreen::Draw(Graphics* g)
{
    const int w = app->width;
    const int h = app->height;
    const bool rotated = app->Is3DEnabled();
    g->SetColor(gColorBlack);
    g->FillRect(0, 0, w, h);
    g->SetColor(gColorWhite);

    g->DrawImage(IMAGE_GROUND, 0, 0, kSkyPart);
    if (rotated)
        g->DrawRotatedImage(IMAGE_GROUND, kSpinX, kSpinY, spinAngle * kDegToRad, kSpinPart);
    else
        g->DrawImage(IMAGE_GROUND, kSpinX, kSpinY, kSpinPart);
    gGroundOrbit1.Draw(*g, rotated);

    if (heroAlpha < 255) {
        g->SetTintImages(true);
        g->SetColor(Color(255, 255, 255, heroAlpha));
    }
    const int heroW = FrameWidthOf(IMAGE_HERO);
    const int heroH = HeightOf(IMAGE_HERO);
    g->DrawImageFrame(IMAGE_HERO, w / 2 - heroW / 2 - heroW, h / 2 - heroH + 20, heroFrame[0]);
    g->DrawImageFrame(IMAGE_HERO, w / 2 - heroW / 2, h / 2 - heroH + 17, heroFrame[1]);
    g->DrawImageFrame(IMAGE_HERO, w / 2 - heroW / 2 + heroW, h / 2 - heroH + 20, heroFrame[2]);
    g->SetTintImages(false);
    g->SetColor(gColorWhite);

    if (IMAGE_GROUND != nullptr) {
        if (!worldPlaced) {
            worldX = static_cast<float>(w) / 2 - static_cast<float>(IMAGE_GROUND->GetWidth()) * 0.5f;
            worldY = kWorldCentreY - static_cast<float>(IMAGE_GROUND->GetHeight()) * 0.5f;
            worldPlaced = true;
        }
        // Rotated in both modes, unlike the part above: without 3D the constructor puts the angle
        // on a stop, and the picture still has to be turned to it.
        g->DrawRotatedImage(IMAGE_GROUND, worldX, worldY, wheelAngle * kDegToRad);
    }
    gGroundOrbit2.Draw(*g, rotated);

    if (!parked) {
        const bool sliding = slidingIn || slidingOut;
        const int buttonY = kButtonY + static_cast<int>(slideOffset);
        const Image* menuImage = app->publisherEdition ? IMAGE_BUTTON_MENU_ENG : IMAGE_BUTTON_MENU;
        g->DrawImageFrame(menuImage, 0, buttonY, sliding ? 0 : menuButtonState);
        g->DrawImageFrame(IMAGE_BUTTON_PLAY_STORY, kPlayButtonX, buttonY, sliding ? 0 : playButtonState);

        if (Font* font = app->font24.get()) {
            const std::string title = TitleText();
            g->SetFont(font);
            g->SetColor(Color(255, 255, 0));
            g->DrawString(title, w / 2 - font->MeasureString(title) / 2,
                          kTitleBaseline - static_cast<int>(slideOffset));
            g->SetColor(gColorWhite);
        }

        const int markerW = FrameWidthOf(IMAGE_PROGRESS);
        for (int i = 0; i < DrawnMarkerCount(); ++i) {
            const int mx = markerRowX + i * (markerW + kMarkerGap);
            g->DrawImageFrame(IMAGE_PROGRESS, mx, kMarkerY, i);
            if (i < currentMarker)
                g->DrawImage(IMAGE_COMPLETE, mx, kMarkerY);
            else if (i > currentMarker)
                g->DrawImage(IMAGE_INVISIBLE, mx, kMarkerY);
        }
    }
    DrawTooltip(g);
}

bool BetweenLevelsScreen::OverMenuButton(int mx, int my) const
{
    return mx > 0 && mx < FrameWidthOf(IMAGE_BUTTON_MENU) && my > kButtonY &&
           my < kButtonY + HeightOf(IMAGE_BUTTON_MENU);
}

bool BetweenLevelsScreen::OverPlayButton(int mx, int my) const
{
    return mx > kPlayButtonX && mx < kPlayButtonX + FrameWidthOf(IMAGE_BUTTON_PLAY_STORY) && my > kButtonY &&
           my < kButtonY + HeightOf(IMAGE_BUTTON_PLAY_STORY);
}

int BetweenLevelsScreen::MarkerAt(int mx, int my) const
{
    const int markerW = FrameWidthOf(IMAGE_PROGRESS);
    for (int i = 0; i < DrawnMarkerCount(); ++i) {
        // The same arithmetic as in Draw, so the two have to change together; the 4-pixel gaps
        // between markers hit nothing.
        const int left = markerRowX + i * (markerW + kMarkerGap);
        if (mx > left && mx < left + markerW && my > kMarkerY && my < kMarkerY + HeightOf(IMAGE_PROGRESS))
            return i;
    }
    return -1;
}

// A mini-game, known by MINIGAME in its title id, shows its bare title in place of the sentence
// with [LEVEL]. Only markers before the current one fill second.
void BetweenLevelsScreen::MarkerTooltip(int marker, std::string& first, std::string& second) const
{
    const std::string titleId = app->GetLevelTitleIdAt(marker + 1);
    const auto text = [this](const std::string& id) {
        const auto found = app->textTable.find(id);
        return found != app->textTable.end() ? found->second : std::string();
    };
    const std::string title = text(titleId);
    second.clear();
    if (marker > currentMarker) {
        first = text("TOOLTIP_NEXT_LEVEL");
        return;
    }
    const bool miniGame = titleId.find("MINIGAME") != std::string::npos;
    if (marker == currentMarker) {
        first = miniGame ? title : ReplaceFirstMarker(text("TOOLTIP_CURRENT_LEVEL"), "[LEVEL]", title);
        return;
    }
    first = miniGame ? title : ReplaceFirstMarker(text("TOOLTIP_COMPLETE_LEVEL_1"), "[LEVEL]", title);
    const int score = marker < static_cast<int>(app->levelScores.size()) ? app->levelScores[marker] : 0;
    second = ReplaceFirstMarker(text("TOOLTIP_COMPLETE_LEVEL_2"), "[SCORE]", FormatString("%d", score));
}

void BetweenLevelsScreen::UpdateTooltip(int mx, int my)
{
    tooltipFirst.clear();
    tooltipSecond.clear();
    const int marker = MarkerAt(mx, my);
    if (marker < 0)
        return;
    MarkerTooltip(marker, tooltipFirst, tooltipSecond);
    tooltipX = markerRowX + marker * (FrameWidthOf(IMAGE_PROGRESS) + kMarkerGap) + 20;
    // A finished marker has a score line as well, so its box starts 20 pixels higher above the row
    // at 450.
    tooltipY = marker < currentMarker ? 410 : 430;
}

void BetweenLevelsScreen::DrawTooltip(Graphics* g) const
{
    Font* font = app->font12.get();
    if (font == nullptr || tooltipFirst.empty() || !app->GetShowTooltips())
        return;
    constexpr int kPad = 4;
    constexpr int kRightMargin = 20;
    const int lineCount = tooltipSecond.empty() ? 1 : 2;
    const int boxW = std::max(font->MeasureString(tooltipFirst), font->MeasureString(tooltipSecond)) + 2 * kPad;
    const int boxH = lineCount * font->GetHeight() + 2 * kPad;
    const int boxX = std::min(tooltipX, app->width - kRightMargin - boxW);
    g->SetColor(Color(0, 0, 0, 200));
    g->FillRect(boxX, tooltipY, boxW, boxH);
    g->SetColor(Color(255, 255, 0));
    g->DrawRect(boxX, tooltipY, boxW, boxH);
    g->SetFont(font);
    g->SetColor(gColorWhite);
    g->DrawString(tooltipFirst, boxX + kPad, tooltipY + kPad + font->GetAscender());
    if (lineCount == 2)
        g->DrawString(tooltipSecond, boxX + kPad, tooltipY + kPad + font->GetHeight() + font->GetAscender());
}

void BetweenLevelsScreen::OnMouseMove(int mx, int my)
{
    if (parked)
        return;
    // A press stays down while the pointer moves on the button: a hand is never quite still.
    const auto state = [](int current, bool over) { return !over ? 0 : current == 2 ? 2 : 1; };
    // 0 is idle, 1 hover and 2 pressed, and Draw uses the value as the frame number. Moving off a
    // pressed button drops it to 0 and coming back gives only 1, so the release then does nothing.
    menuButtonState = state(menuButtonState, OverMenuButton(mx, my));
    playButtonState = state(playButtonState, OverPlayButton(mx, my));
    UpdateTooltip(mx, my);
}

void BetweenLevelsScreen::OnMouseDown(int mx, int my, int clickCount)
{
    Widget::OnMouseDown(mx, my, clickCount);
    if (parked || clickCount != 1)
        return;
    if (OverMenuButton(mx, my)) {
        menuButtonState = 2;
        app->PlaySound(SOUND_CLICK1);
    }
    if (OverPlayButton(mx, my)) {
        playButtonState = 2;
        app->PlaySound(SOUND_CLICK1);
    }
}

void BetweenLevelsScreen::OnMouseUp(int mx, int my, int clickCount)
{
    Widget::OnMouseUp(mx, my, clickCount);
    if (parked || clickCount != 1)
        return;
    // The state alone decides, without a hit test, because OnMouseMove has already cleared a press
    // that left its button.
    if (menuButtonState == 2) {
        slidingOut = true;
        slideOffset = 0;
        menuButtonState = 0;
    }
    if (playButtonState == 2) {
        playButtonState = 0;
        LeaveToNextLevel();
    }
}

void BetweenLevelsScreen::LeaveToNextLevel()
{
    MusicInterface* music = app->musicInterface;
    if (music != nullptr && music->IsSongPlaying(kMenuSong))
        music->FadeSongOut(kMenuSong, true, 0.004);
    Close();
    const auto fadeInLevelSong = [music] {
        if (music != nullptr)
            music->FadeSongIn(kLevelSong, 9, 0.002, true);
    };

    if (app->IsInGame()) {
        // The index is advanced before the level record is read, or the test below would judge the
        // finished level instead of the next.
        if (!app->IsBetweenLevels())
            app->AdvanceLevelIndex();
        if (IsMiniGameLevel(app->GetCurrentLevelRecord())) {
            LogMessage("Start minigame from between levels screen", LOG_INFO, app->log);
            app->CloseBetweenLevelsScreen();
            app->StartMiniGame();
        } else {
            LogMessage("Start next level from between levels screen", LOG_INFO, app->log);
            fadeInLevelSong();
            app->StartNextLevel();
        }
        app->SetBetweenLevels(false);
        return;
    }

    app->CloseBetweenLevelsScreen();
    app->SetInGame(true);
    const bool miniGame = IsMiniGameLevel(app->GetCurrentLevelRecord());
    // Here the record was read before any advance: if it is the mini-game just finished, the index
    // moves on and the next level starts, rather than the same mini-game again.
    if (openedAsKind == 1 && !app->IsBetweenLevels() && miniGame) {
        app->AdvanceLevelIndex();
        app->StartNextLevel();
    } else if (miniGame) {
        LogMessage("Start minigame from between levels screen", LOG_INFO, app->log);
        app->StartMiniGame();
    } else {
        LogMessage("Start game from between levels screen", LOG_INFO, app->log);
        app->FocusBoard(true);
        app->SetGamePaused(false);
        fadeInLevelSong();
    }
    // Cleared last, since the tests above read IsBetweenLevels.
    app->SetBetweenLevels(false);
}

} // namespace Sexy
