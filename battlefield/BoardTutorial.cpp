// The tutorial level: its step machine, messages, the pointer that moves like a player's
// mouse, its arrows and markers.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/Clock.h"
#include "framework/Graphics.h"
#include "framework/ImageFont.h"
#include "framework/MusicInterface.h"
#include "screens/dialogs/DialogIds.h"
#include "screens/dialogs/TutorialDialog.h"
#include "services/ImageSizes.h"

#include <algorithm>

namespace Sexy {

namespace {

// StepTutorialArrow keeps the pointer on its target until more than this many milliseconds have
// passed, and the click prompt is drawn during that rest.
constexpr uint32_t kArrowRestMs = 1000;
// Song numbers handed to MusicInterface. BoardVillagers.cpp repeats the level and alarm numbers
// for its own fades, so a change here must be made there too.
constexpr int kLevelSong = 0;
constexpr int kAlarmSong = 1;
constexpr int kMenuSong = 2;
constexpr int kClockX = 361;

// Where the script points: HUD elements and the tutorial map's tower sites.
struct ScriptPoint {
    // These share the coordinate space of mouseX and mouseY, because the arrow's position is
    // copied straight into those two.
    int x;
    int y;
};
constexpr ScriptPoint kSimpleTowerIcon{95, 569};
constexpr ScriptPoint kFirstSite{280, 475};
constexpr ScriptPoint kSecondSite{250, 205};
constexpr ScriptPoint kThirdSite{400, 210};
constexpr ScriptPoint kSellButton{32, 493};
constexpr ScriptPoint kUpgradeButton{33, 439};
// The flying bonus is drawn from its top-left corner, so it lands 13 pixels left of and 12 above
// kBrakeSlot, the spot the pointer itself aims at.
constexpr ScriptPoint kBrakeSlotLanding{653, 11};
constexpr ScriptPoint kBrakeSlot{666, 23};

// The check on the song keeps a song that is not playing from being given a fade out.
// FadeInUnlessPlaying mirrors it, so a song already running is not started over.
void FadeOutIfPlaying(MusicInterface* music, int song)
{
    if (music->IsSongPlaying(song))
        music->FadeSongOut(song, true, 0.004);
}

void FadeInUnlessPlaying(MusicInterface* music, int song)
{
    if (!music->IsSongPlaying(song))
        music->FadeSongIn(song, 9, 0.002, true);
}

} // namespace

// Resets the script to step 0 and leaves the board paused behind the welcome message. Step 0 has
// no case in UpdateTutorialSteps: the script moves on when UpdateVillagers reports a villager on
// the tutorial cell through TutorialVillagerArrived.
void Board::StartTutorial()
{
    tutorialMode = 1;
    levelIntro = 0;
    tutorialStep = 0;
    SetPaused(false);
    SetPaused(true);
    // Without a road preview, the first wave and the first villagers are timed from now.
    firstWaveTick = villagerArrivalTick = std::max(1u, GetTickCount());
    // A bonus an earlier tutorial left in flight does not land in this one.
    bonusArrow.length = 0;
    // Zero means that no rest is running; a leftover tick would cut short the rest of the first
    // arrow.
    arrowPauseTick = 0;
    if (MusicInterface* music = app->musicInterface) {
        FadeOutIfPlaying(music, kMenuSong);
        FadeInUnlessPlaying(music, kLevelSong);
    }
    ShowTutorialStep(TUTORIAL_MESSAGE_WELCOME, app->textTable["TUTORIAL_STR_11"]);
}

void Board::EndTutorial()
{
    tutorialMode = 0;
    levelIntro = 0;
    if (paused)
        SetPaused(false);
    SetPaused(true);
    tutorialStep = 0;
    app->ReturnToStoryLineScreen();
    if (MusicInterface* music = app->musicInterface) {
        // Either song may be playing at this point, since UpdateVillageAlarm swaps the level song
        // for the alarm song, so both are checked.
        FadeOutIfPlaying(music, kAlarmSong);
        FadeOutIfPlaying(music, kLevelSong);
        FadeInUnlessPlaying(music, kMenuSong);
    }
}

// Pauses the board and opens a message box. The step parameter is a message id that picks the
// dialog's id and place; it is not tutorialStep, which the callers set themselves.
void Board::ShowTutorialStep(int step, const std::string& text)
{
    SetPaused(true);
    app->SetCursorKind(0);
    auto* dialog = new TutorialDialog("", text, step);
    constexpr int w = 430;
    const int h = app->publisherEdition == EDITION_PUBLISHER ? 190 : 170;
    // The default place is the upper right: a box 430 wide that starts 480 from the right edge
    // leaves a margin of 50.
    int x = width - 480;
    int y = 50;
    if (step == TUTORIAL_MESSAGE_WON || step == TUTORIAL_MESSAGE_WELCOME) {
        x = width / 2 - w / 2;
        y = height / 2 - h / 2;
    } else if (step == TUTORIAL_MESSAGE_BONUS_BAR) {
        x = 50;
    } else if (step == TUTORIAL_MESSAGE_WAVE_BEATEN) {
        x = 50;
        // The box ends one box height above the bottom edge. With a height of 600 and h at 170 it
        // covers 260 to 430.
        y = height - 2 * h;
    }
    dialog->SetBounds(x, y, w, h);
    // A second pointer to the dialog is kept here so that CloseTutorialDialog can reach it later.
    tutorialDialog = dialog;
    app->OpenDialog(step, dialog);
    app->SetCustomCursorsEnabled(true);
    app->ShowSystemCursor(true);
    app->SetCursorKind(0);
}

void Board::CloseTutorialDialog()
{
    TutorialDialog* open = tutorialDialog;
    // The member is cleared before Close runs, so code reached from Close finds no open tutorial
    // dialog, and a second call does nothing.
    tutorialDialog = nullptr;
    if (open != nullptr)
        open->Close();
}

// Starts a new leg of the pointer's path. The rest is cleared as well, or the new leg would
// inherit the tick of the last one and end without a pause.
void Board::SetTutorialArrow(float x1, float y1, float x2, float y2)
{
    arrow.Set(x1, y1, x2, y2);
    arrowPauseTick = 0;
}

// Moves the pointer one step and writes it into mouseX and mouseY. Returns true once per leg,
// after the target is reached and the rest is over; the caller must then set a new arrow or change
// the step.
bool Board::StepTutorialArrow()
{
    arrow.Step(2 * app->gameSpeed);
    mouseX = static_cast<int>(arrow.x);
    mouseY = static_cast<int>(arrow.y);
    if (!arrow.Passed())
        return false;
    // Zero stands for "not resting", so an arrival at tick 0 is stored as 1.
    if (arrowPauseTick == 0)
        arrowPauseTick = std::max(1u, nowTick);
    // The comparison is strict: a rest begun at tick 5000 ends at 6001 at the earliest.
    if (nowTick - arrowPauseTick > kArrowRestMs) {
        arrowPauseTick = 0;
        return true;
    }
    // Progress is pulled back to the end of the leg, so the steps taken during the rest do not add
    // up and carry the pointer past its target.
    arrow.progress = arrow.length;
    return false;
}

void Board::SetBonusArrow(float x1, float y1, float x2, float y2)
{
    // Only one bonus flies at a time: one still on its way is in the bar at once.
    if (bonusArrow.length != 0)
        inventory.push_back(BONUS_BRAKE_MONSTERS);
    bonusArrow.Set(x1, y1, x2, y2);
    // A length of zero means that nothing is in flight, so a flight whose start and goal coincide
    // could not be followed and is credited at once.
    if (bonusArrow.length == 0)
        inventory.push_back(BONUS_BRAKE_MONSTERS);
}

// Expects a bonus in flight, that is a length other than zero; there is no check here for an idle
// arrow.
void Board::StepBonusArrow()
{
    bonusArrow.Step(2 * app->gameSpeed);
    if (bonusArrow.length < bonusArrow.progress) {
        // Marks the flight as finished, so that SetBonusArrow does not credit the same bonus a
        // second time.
        bonusArrow.length = 0;
        inventory.push_back(BONUS_BRAKE_MONSTERS);
    }
}

// Raises the click flag without a position. The click belongs to mouseX and mouseY, which still
// hold the target StepTutorialArrow has just reached.
void Board::TutorialClick()
{
    clickPending = 1;
    app->PlaySound(SOUND_CLICK1);
}

// Runs the case of the current step, so at most one step is completed per call. Steps 0 and 17
// wait for TutorialVillagerArrived and step 20 for TutorialUpgradeFinished; the script comes to
// rest at 22.
void Board::UpdateTutorialSteps()
{
    const auto arrowFromCentre = [this](ScriptPoint to) {
        SetTutorialArrow(static_cast<float>(width / 2), static_cast<float>(height / 2), static_cast<float>(to.x),
                         static_cast<float>(to.y));
    };
    // Continues from where the pointer stands, while arrowFromCentre makes it jump to the middle
    // of the board first.
    const auto arrowTo = [this](ScriptPoint to) {
        SetTutorialArrow(static_cast<float>(mouseX), static_cast<float>(mouseY), static_cast<float>(to.x),
                         static_cast<float>(to.y));
    };
    const auto putPointer = [this](int x, int y) {
        mouseX = x;
        mouseY = y;
    };
    // Used before the click on a building site, so the drag state is already cleared when that
    // click is handled.
    const auto releaseDrag = [this] {
        draggingTower = 0;
        pressedBonusSlot = -1;
    };

    switch (tutorialStep) {
    case 1:
        tutorialStep = 2;
        arrowFromCentre(kSimpleTowerIcon);
        break;
    case 2:
        if (StepTutorialArrow()) {
            tutorialStep = 3;
            TutorialClick();
            arrowTo(kFirstSite);
        }
        break;
    case 3:
        if (StepTutorialArrow()) {
            tutorialStep = 4;
            releaseDrag();
            TutorialClick();
            arrowTo(kSimpleTowerIcon);
        }
        break;
    case 4:
        if (StepTutorialArrow()) {
            tutorialStep = 5;
            TutorialClick();
            arrowTo(kSecondSite);
        }
        break;
    case 5:
        if (StepTutorialArrow()) {
            tutorialStep = 6;
            releaseDrag();
            TutorialClick();
        }
        break;
    case 6:
        if (monsterPositions.size() > 2) {
            tutorialStep = 7;
            // Kills are counted from this message on; step 7 moves on at the third one.
            tutorialKillCount = 0;
            ShowTutorialStep(TUTORIAL_MESSAGE_MONSTERS, app->textTable["TUTORIAL_STR_3"]);
            putPointer(kSecondSite.x, kSecondSite.y);
        }
        break;
    case 7:
        if (tutorialKillCount > 2) {
            tutorialStep = 8;
            ShowTutorialStep(TUTORIAL_MESSAGE_KILLS, app->textTable["TUTORIAL_STR_4"]);
            putPointer(kFirstSite.x, kFirstSite.y);
        }
        break;
    case 8:
        if (monsters.empty()) {
            tutorialStep = 9;
            selectedTowerIndex = -1;
            // Parks the pointer at the lower right corner, just past the last pixel of the board.
            putPointer(width, height);
            ShowTutorialStep(TUTORIAL_MESSAGE_WAVE_BEATEN, app->textTable["TUTORIAL_STR_5"]);
            // Frame 0 starts the pointer animation and -1 means idle. AdvancePointerFrame starts
            // the star once the pointer has reached its last frame.
            tutorialPointerFrame = 0;
            starFrame = -1;
        }
        break;
    case 9:
        // Waits for the player to close the message before the pointer sets off.
        if (app->CountOpenDialogs() == 0) {
            tutorialPointerFrame = -1;
            starFrame = -1;
            tutorialStep = 10;
            arrowFromCentre(kFirstSite);
        }
        break;
    case 10:
        if (StepTutorialArrow()) {
            tutorialStep = 11;
            TutorialClick();
            towerSelected = 1;
            arrowTo(kSellButton);
        }
        break;
    case 11:
        if (StepTutorialArrow()) {
            tutorialStep = 12;
            TutorialClick();
            mouseUpPending = 1;
            tutorialPointerFrame = 0;
            starFrame = -1;
        }
        break;
    case 12:
        // Goes on only when the pointer and the star animations have both returned to idle.
        if (tutorialPointerFrame == -1 && starFrame == -1) {
            tutorialStep = 13;
            arrowTo(kSimpleTowerIcon);
        }
        break;
    case 13:
        if (StepTutorialArrow()) {
            tutorialStep = 14;
            TutorialClick();
            mouseUpPending = 1;
            arrowTo(kThirdSite);
        }
        break;
    case 14:
        if (StepTutorialArrow()) {
            tutorialStep = 15;
            TutorialClick();
        }
        break;
    case 15:
        if (const BonusDrop* drop = FindTutorialBonus()) {
            tutorialStep = 16;
            ShowTutorialStep(TUTORIAL_MESSAGE_BONUS, app->textTable["TUTORIAL_STR_6"]);
            tutorialPointerFrame = 0;
            putPointer(width, height);
            // Aims at the middle of the picture: a 40 by 40 bonus at 100, 200 gives the target
            // 120, 220.
            arrowFromCentre({drop->x + FrameWidthOf(IMAGE_BONUS) / 2, drop->y + HeightOf(IMAGE_BONUS) / 2});
        }
        break;
    case 16:
        tutorialPointerFrame = -1;
        if (StepTutorialArrow()) {
            // The pointer clicks the bonus as a player would; one that has gone meanwhile is
            // waited for again.
            app->PlaySound(SOUND_CLICK1);
            tutorialStep = PressLyingBonuses(mouseX, mouseY) ? 17 : 15;
        }
        break;
    case 18:
        if (StepTutorialArrow()) {
            tutorialStep = 19;
            TutorialClick();
            towerSelected = 1;
            arrowTo(kUpgradeButton);
        }
        break;
    case 19:
        if (StepTutorialArrow()) {
            // Step 20 has no case of its own; TutorialUpgradeFinished takes the script on to 21.
            tutorialStep = 20;
            TutorialClick();
            mouseUpPending = 1;
        }
        break;
    case 21:
        tutorialPointerFrame = -1;
        if (StepTutorialArrow()) {
            tutorialStep = 22;
            TutorialClick();
        }
        break;
    default:
        break;
    }
}

// Called by UpdateVillagers in step 0 or 17. Both branches change the step, which keeps a second
// villager on the same cell from setting this off again.
void Board::TutorialVillagerArrived()
{
    ClearActionMode();
    DispatchHeroJobs();
    if (tutorialStep == 0) {
        tutorialStep = 1;
        ShowTutorialStep(TUTORIAL_MESSAGE_VILLAGERS,
                         app->textTable["TUTORIAL_STR_1"] + "\n\n" + app->textTable["TUTORIAL_STR_2"]);
    } else {
        tutorialStep = 18;
        ShowTutorialStep(TUTORIAL_MESSAGE_UPGRADE,
                         app->textTable["TUTORIAL_STR_7"] + "\n\n" + app->textTable["TUTORIAL_STR_8"]);
        // The arrow must be ready before step 18 is first updated, because that case begins by
        // stepping it.
        SetTutorialArrow(static_cast<float>(width / 2), static_cast<float>(height / 2),
                         static_cast<float>(kThirdSite.x), static_cast<float>(kThirdSite.y));
    }
}

void Board::TutorialUpgradeFinished()
{
    ShowTutorialStep(TUTORIAL_MESSAGE_BONUS_BAR, app->textTable["TUTORIAL_STR_9"]);
    SetTutorialArrow(static_cast<float>(width / 2), static_cast<float>(height / 2), static_cast<float>(kBrakeSlot.x),
                     static_cast<float>(kBrakeSlot.y));
    tutorialStep = 21;
    tutorialPointerFrame = 0;
}

// Launches the flight 50 pixels above the hero, shifted left by half a frame so that the picture
// is centred on him.
void Board::DeliverTutorialBonus(const Hero& hero)
{
    SetBonusArrow(hero.walk.posX - static_cast<float>(FrameWidthOf(IMAGE_BONUS) / 2), hero.walk.posY - 50,
                  static_cast<float>(kBrakeSlotLanding.x), static_cast<float>(kBrakeSlotLanding.y));
}

// Returns null when no suitable drop lies on the map. The result points into bonusDrops, so it
// must not be kept once that list changes.
const BonusDrop* Board::FindTutorialBonus() const
{
    // Money is paid where it is fetched; the lesson needs a bonus that reaches the bar.
    const auto found = std::find_if(bonusDrops.begin(), bonusDrops.end(),
                                    [](const BonusDrop& drop) { return drop.kind != BONUS_MONEY; });
    return found != bonusDrops.end() ? &*found : nullptr;
}

// Shared by AdvancePointerFrame and DrawTutorialPointer, so the frame count that limits the
// animation belongs to the picture being drawn.
const Image* Board::TutorialPointerImage() const
{
    if (tutorialStep == 16)
        return IMAGE_POINTER;
    return tutorialStep == 21 ? IMAGE_POINTER3 : IMAGE_POINTER2;
}

void Board::AdvancePointerFrame()
{
    const int count = FrameColumnsOf(TutorialPointerImage());
    if (++tutorialPointerFrame < count)
        return;
    // These two steps loop: with 8 frames, 7 is followed by 0. In the other steps the animation
    // holds frame 7 and sets the star going.
    if (tutorialStep == 16 || tutorialStep == 21) {
        tutorialPointerFrame = 0;
        return;
    }
    tutorialPointerFrame = count - 1;
    // Later calls come through here again while the last frame is held, so a star already running
    // is left alone.
    if (starFrame < 0)
        starFrame = 0;
}

void Board::DrawTutorialHelp(Graphics* g)
{
    Font* font = app->font12.get();
    if (font == nullptr || app->font24 == nullptr)
        return;
    const int base = app->font24->GetHeight() + HeightOf(IMAGE_CLOCK);
    const std::string& text = app->textTable["STR_HELP_TUTORIAL"];
    const int w = font->MeasureString(text);
    // Centres the text and the escape picture as one strip. With a clock 200 wide, text of 100 and
    // a picture of 40, the strip starts 30 in.
    const int c = (WidthOf(IMAGE_CLOCK) - w - WidthOf(IMAGE_ESCAPE)) / 2;
    g->SetFont(font);
    g->SetColor(Color(255, 255, 0));
    g->DrawString(text, kClockX + c, base - 12);
    g->SetColor(gColorWhite);
    g->DrawImage(IMAGE_ESCAPE, kClockX + c + w, base - HeightOf(IMAGE_ESCAPE) / 2 - 17);
    if (tutorialBlink)
        g->DrawImage(IMAGE_CUSTOM_KAMERA, kClockX + (WidthOf(IMAGE_CLOCK) - WidthOf(IMAGE_CUSTOM_KAMERA)) / 2,
                     base - 2);
}

void Board::DrawTutorialClickPointer(Graphics* g)
{
    const auto centred = [&](const Image* image, int frame) {
        g->DrawImageFrame(image, mouseX - FrameWidthOf(image) / 2, mouseY - HeightOf(image) / 2, frame);
    };
    // A nonzero tick means that the pointer is resting on its target, which is when the click
    // prompt shows.
    if (arrowPauseTick != 0) {
        const bool publisher = app->publisherEdition == EDITION_PUBLISHER;
        ScriptPoint offset = publisher ? ScriptPoint{-44, -44} : ScriptPoint{-35, -46};
        // Step 21 points at y 23, near the top edge, so its word is set below the pointer instead
        // of above it.
        if (tutorialStep == 11 || tutorialStep == 19)
            offset = publisher ? ScriptPoint{-25, -44} : ScriptPoint{-27, -46};
        else if (tutorialStep == 21)
            offset = publisher ? ScriptPoint{-40, 28} : ScriptPoint{-35, 25};
        g->DrawImage(publisher ? IMAGE_CLICK_WORD_ENG : IMAGE_CLICK_WORD, mouseX + offset.x, mouseY + offset.y);
        centred(IMAGE_CLICK, 0);
    }
    // While a tower is dragged its own picture follows the pointer.
    if (tutorialStep != 3 && tutorialStep != 5)
        centred(IMAGE_CUSTOM_POINTER, 0);
}

void Board::DrawTutorialArrow(Graphics* g)
{
    g->DrawImageFrame(pointerUsesImage2 ? IMAGE_POINTER2 : IMAGE_POINTER3, pointerX, pointerY, pointerFrame);
}

void Board::DrawTutorialPointer(Graphics* g)
{
    const Image* image = TutorialPointerImage();
    if (tutorialStep == 16) {
        // If the bonus has gone in the meantime, nothing is drawn.
        if (const BonusDrop* drop = FindTutorialBonus())
            g->DrawImageFrame(image, drop->x + FrameWidthOf(IMAGE_BONUS) + 5,
                              drop->y + HeightOf(IMAGE_BONUS) / 2 - HeightOf(image) / 2, tutorialPointerFrame);
    } else if (tutorialStep == 21) {
        g->DrawImageFrame(image, 652, 40, tutorialPointerFrame);
    } else {
        g->DrawImageFrame(image, 21, 487, tutorialPointerFrame);
    }
}

void Board::DrawTutorialMarker(Graphics* g)
{
    // The colour's alpha of 128 applies to images while tinting is on, which makes the bonus half
    // transparent. Both settings are put back so that later drawing is not affected.
    g->SetTintImages(true);
    g->SetColor(Color(255, 255, 255, 128));
    g->DrawImageFrame(IMAGE_BONUS, static_cast<int>(bonusArrow.x), static_cast<int>(bonusArrow.y),
                      BONUS_BRAKE_MONSTERS);
    g->SetTintImages(false);
    g->SetColor(gColorWhite);
}

} // namespace Sexy
