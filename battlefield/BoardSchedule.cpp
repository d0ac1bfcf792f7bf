// The update and draw schedule: the clock, the level end checks, every step in its order
// and rhythm, what time stop holds, and the layers of a frame.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/Clock.h"
#include "framework/Graphics.h"
#include "framework/ImageFont.h"
#include "screens/BetweenLevelsScreen.h"
#include "screens/dialogs/DialogIds.h"
#include "services/ImageSizes.h"

#include <algorithm>

namespace Sexy {

namespace {

// Time between winning or losing and the step that follows, in ticks of nowTick.
constexpr uint32_t kLevelEndWait = 5000;

} // namespace

void Board::Update()
{
    // While a mini-game exists, the board neither updates nor draws; Draw makes the same test.
    if (app->miniGame != nullptr)
        return;
    Widget::Update();
    Invalidate();
    // The clock is read once per update, so the timer checks below that use nowTick agree on the
    // time.
    nowTick = GetTickCount();

    // A running transition takes the place of the fade-in. The fade drops by 4 and stops at 4 or
    // less: from 255 it takes 63 updates and ends at 3.
    if (stopped)
        RunTransition();
    else if (fadeLevel > 4)
        fadeLevel -= 4;

    if (!paused) {
        if (levelIntro) {
            UpdateStartDelay();
        } else if (!gameOver && inGame) {
            if (levelWonTick != 0 && TimerRunOut(nowTick, levelWonTick, kLevelEndWait)) {
                // Clearing the tick makes the win fire once. Unlike the two loss branches, this
                // one does not return, so the steps below still run in this update.
                levelWonTick = 0;
                // The screens that follow have no use for a tower on the mouse, and need the cursor.
                EndTowerDrag();
                if (tutorialMode)
                    ShowTutorialStep(TUTORIAL_MESSAGE_WON, app->textTable["TUTORIAL_STR_10"]);
                else
                    EndLevel();
            } else if (levelLostTick != 0 && TimerRunOut(nowTick, levelLostTick, kLevelEndWait)) {
                levelLostTick = 0;
                // The tutorial cannot be lost: it ends as its skip does, and scores nothing.
                if (tutorialMode) {
                    EndTutorial();
                    return;
                }
                // From the next update on, this flag skips the whole play block. It also keeps
                // SaveGame from writing and makes LoadGame start a new game.
                gameOver = 1;
                EndTowerDrag();
                if (!OfferScore(1))
                    app->ShowGameOverDialog();
                isActive = 0;
                return;
            }

            // All rhythms of the play block test this one number, so steps that share a divisor
            // fall in the same update: at 60 the groups for 10, 20 and 30 all run.
            const int count = updateCount;
            if (tutorialMode)
                UpdateTutorialSteps();
            UpdateMonsters();
            UpdateDragonTimeout();
            RunDragonAttack();
            if (knight.roadIndex != -1)
                AnimateKnight();
            UpdateVillagers();
            AnimateHeroes();
            AnimateGirls();
            UpdateMapObjects();
            if (!tutorialMode)
                UpdateLoopSounds();
            UpdateTimedBonuses(nowTick);
            UpdateBonusDrops();
            // Normally every 20th update, but every single one while a monster is at the entrance.
            if (count % 20 == 0 || monsterAtEntrance)
                FlipDecorations();
            if (count % 10 == 0) {
                // The lower bound of 1 keeps the remainder from dividing by zero if the image
                // reports no columns.
                selectionFrame = (selectionFrame + 1) % std::max(1, FrameColumnsOf(IMAGE_TOWER_SELECT));
                UpdateAngels();
            }
            if (count % 30 == 0) {
                SmoothWaveCounter();
                if (std::any_of(std::begin(app->mapFeatureFlags), std::end(app->mapFeatureFlags),
                                [](uint8_t flag) { return flag != 0; }))
                    UpdateIdleTimer();
            }
            if (count % 10 == 0) {
                if (starFrame != -1 && !tutorialMode)
                    AdvanceStarFrame();
                UpdateFloatingTexts();
                if (lightningActive && !monsters.empty())
                    StrikeDoomedMonsters();
                // Time stop holds the sun, the towers and the particles here, while floating texts
                // before it and construction after it go on.
                if (!TimeStands()) {
                    if (sunTick != 0)
                        UpdateSun();
                    // Once the level is lost the towers fall silent, though the level runs on
                    // until its wait is over.
                    if (levelLostTick == 0)
                        FireTowers();
                    app->particles.Update(0.05f);
                }
                UpdateConstruction();
                if (knightCrushing)
                    EndKnightCrush();
            }
            if (knightTick != 0)
                UpdateKnightTimer();
            if (!TimeStands()) {
                if (levelRunning)
                    UpdateRoadParticles();
                if (bugabooTick != 0)
                    UpdateBugabooTimer();
                if (gunTick != 0)
                    UpdateGunTimer();
                AnimateMonsters();
                SelectDragonAnimation();
                if (knight.roadIndex != -1)
                    AnimateKnightCounter();
                StepVillagers();
                // A higher speed shortens the interval: a step of 40 at speed 2 gives 20. The
                // timer restarts from nowTick, so a late update advances the effects by one frame
                // and does not catch up.
                const auto effectInterval =
                    static_cast<uint32_t>(static_cast<float>(app->gameSpeedStepInterval) / app->gameSpeed);
                if (TimerRunOut(nowTick, effectFrameTick, effectInterval)) {
                    effectFrameTick = nowTick;
                    AnimateHits();
                    AnimateSplashes();
                    AnimateGroundTowerFire();
                }
            }
            UpdatePointerTimer();
            AnimateDeaths();
            AnimateMoneyPopups();
            AdvanceHeroWalkFrames();
            StepGirls();
            SpawnGirl();
            if (!TimeStands()) {
                // After a loss, monsters and dragon stand still for the rest of the wait, but the
                // knight, villagers and projectiles still move. Heroes and girls are updated
                // further down and move even during time stop.
                if (levelLostTick == 0) {
                    WalkMonsters();
                    MoveDragon();
                }
                if (knight.roadIndex != -1)
                    UpdateKnight();
                UpdateVillagersMain();
                UpdateProjectiles();
            }
            UpdateHeroes();
            UpdateGirls();
        }
    }

    // This and the blocks below stand outside the pause test, so pointers, story and tutorial
    // markers stay alive while the game is paused.
    if (updateCount % 10 == 0 && pointerFrame != -1)
        pointerFrame =
            (pointerFrame + 1) % std::max(1, FrameColumnsOf(pointerUsesImage2 ? IMAGE_POINTER2 : IMAGE_POINTER3));
    if (finalStoryShown) {
        if (storyTextShown) {
            if (storyStartTick != 0 && TimerRunOut(nowTick, storyStartTick, 3000)) {
                pendingTransition = TRANSITION_STORY_TO_CREDITS;
                stopped = 1;
                // Clearing the tick lets the transition be requested only once; from the next
                // update stopped hands control to RunTransition.
                storyStartTick = 0;
            }
        } else if (creditsStartTick != 0 && TimerRunOut(nowTick, creditsStartTick, 2000) && updateCount % 2 == 0) {
            // The credits wait 2000 ticks and then scroll by 1 on every second update.
            creditsScroll += 1;
        }
        if (creditsEndTick != 0 && TimerRunOut(nowTick, creditsEndTick, 2000)) {
            creditsEndTick = 0;
            creditsStartTick = 0;
            RequestGameEnd();
        }
    }
    if (tutorialMode) {
        if (updateCount % 100 == 0)
            tutorialBlink = tutorialBlink ? 0 : 1;
        if (updateCount % 10 == 0) {
            if (tutorialPointerFrame != -1)
                AdvancePointerFrame();
            // The play block skips the star in the tutorial, so its frame is advanced here, and
            // only in these two steps.
            if (starFrame != -1 && (tutorialStep == 9 || tutorialStep == 12))
                AdvanceStarFrame();
        }
        if (bonusArrow.length != 0)
            StepBonusArrow();
    }
}

void Board::UpdateLoopSounds()
{
    const LevelRecord* level = GetCurrentLevel();
    if (TimeStands() || (villagerArrivalTick == 0 && villagerCheckTick == 0) || level == nullptr)
        return;
    if (!beginWaveSoundPlayed && !sounds.IsPlaying(BoardSound::TIMER))
        sounds.Play(BoardSound::TIMER, true);
    // The arrival timer takes precedence when both run, and each has its own limit:
    // firstGroupDelay or shortDelay.
    const uint32_t timer = villagerArrivalTick != 0 ? villagerArrivalTick : villagerCheckTick;
    const int32_t limit = villagerArrivalTick != 0 ? level->firstGroupDelay : level->shortDelay;
    const uint32_t elapsed = nowTick - timer;
    if (limit <= 0 || elapsed > static_cast<uint32_t>(limit)) {
        clockHandAngle = 0;
        sounds.Stop(BoardSound::TIMER);
        return;
    }
    // The hand turns by the elapsed share of a full circle: 5000 of 20000 gives -90 degrees, about
    // -1.57 radians.
    clockHandAngle = degToRad * (static_cast<float>(elapsed) / static_cast<float>(limit) * -360.0f);
}

void Board::UpdatePointerTimer()
{
    if (pointerClickRunning) {
        ++pointerClickFrame;
        // The click animation moves one frame per update. After its last frame it starts a second
        // stage, the timer below, which clears both cursor images once clickPointerTime has
        // passed.
        if (pointerClickFrame >= FrameColumnsOf(IMAGE_CUSTOM_POINTER)) {
            pointerClickRunning = 0;
            pointerClickFrame = 0;
            pointerClickTick = nowTick;
        }
    }
    if (pointerClickTick != 0 && TimerRunOut(nowTick, pointerClickTick, static_cast<uint32_t>(app->clickPointerTime))) {
        pointerClickTick = 0;
        app->ClearDisplayCursorImage(0);
        app->ClearDisplayCursorImage(1);
    }
}

void Board::UpdateSmooth(float frameFraction)
{
    if (menuSlideOut && !stopped) {
        // Steps are scaled by frameFraction, so the speed does not depend on how many calls make
        // up a frame. At width 800 the slide ends once X is above 251 and Y above 59; from 0 with
        // whole steps that is the 63rd, at X 252.
        menuSlideX += 4 * frameFraction;
        menuSlideY += 2 * frameFraction;
        if (static_cast<float>(width) < menuSlideX + 549 && menuSlideY > 59) {
            // Going on between levels hands over to that screen directly. Any other transition
            // sets stopped, and the next Update runs it.
            if (pendingTransition == TRANSITION_CONTINUE_BETWEEN_LEVELS) {
                menuSlideOut = 0;
                if (BetweenLevelsScreen* screen = app->betweenLevelsScreen) {
                    screen->StartSlideIn();
                    screen->parked = false;
                }
            } else
                stopped = 1;
        }
    }
    if (menuSlideBack) {
        // Each axis stops by itself and may overshoot slightly: 2 becomes -2. The slide ends when
        // both have reached 0 or less.
        if (menuSlideX > 0)
            menuSlideX -= 4 * frameFraction;
        if (menuSlideY > 0)
            menuSlideY -= 2 * frameFraction;
        if (menuSlideX <= 0 && menuSlideY <= 0)
            menuSlideBack = 0;
    }
}

// Layers are painted from back to front, so the order of the calls decides what covers what.
// Clicks noted since the last frame stay pending while the layers are drawn; what is left is
// handled at the end, and then the flags are cleared.
void Board::Draw(Graphics* g)
{
    if (app->miniGame != nullptr)
        return;
    g->SetColor(gColorBlack);
    g->FillRect(0, 0, width, height);
    g->SetColor(gColorWhite);
    if (!inGame) {
        // A parked backdrop is hidden from the widget manager, so it is drawn once, here; a
        // running level's picture covers it whole.
        if (BetweenLevelsScreen* backdrop = app->betweenLevelsScreen; backdrop != nullptr && !backdrop->visible) {
            backdrop->Draw(g);
            g->SetColor(gColorWhite);
        }
        // The test for open dialogs matters because this runs every frame; without it a new name
        // dialog would be asked for each time.
        if (app->currentUser.empty() && app->CountOpenDialogs() == 0)
            app->ShowInputNameDialog();
        DrawTitleMenu(g);
        g->SetColor(Color(0, 0, 0, fadeLevel));
        g->FillRect(0, 0, width, height);
        g->SetColor(gColorWhite);
        clickPending = 0;
        mouseUpPending = 0;
        return;
    }

    DrawBackground(g);
    DrawMapObjects(g);
    DrawLyingBonuses(g);
    DrawSplashes(g);
    DrawUnitsByDepth(g);
    // This update is called from the drawing, so it also runs while the game is paused.
    UpdateFeatures(g);
    if (knightCrushing)
        DrawKnightCrush(g);
    DrawPeopleIcons(g);
    if (monsterNearVillage)
        DrawGirlAlarms(g);
    if (draggedTowerKind > 0)
        DrawPlacementPreview(g);
    DrawGroundTowerFire(g);
    if (sunTarget != -1)
        DrawSunRay(g);
    DrawHits(g);
    DrawDeaths(g);
    DrawMoneyPopups(g);
    DrawBonusDrops(g);
    DrawDragonStart(g);
    DrawDragon(g);
    DrawAngels(g);
    app->particles.Draw(*g);
    DrawHud(g);

    const bool tutorialPointerShown = tutorialMode && app->CountOpenDialogs() == 0;
    if (tutorialPointerShown)
        DrawTutorialHelp(g);
    // Behind a level's result or its menu the Board sees the mouse no more, so a tooltip it
    // raised would stand there stale.
    if (isActive)
        tooltip.Draw(g);
    // The tutorial's pointer is its mouse, drawn over the tooltip it raises.
    static constexpr int kPointerSteps[] = {2, 3, 4, 5, 10, 11, 13, 14, 16, 18, 19, 21};
    // The click pointer belongs to the listed steps only; a tutorial step that needs it must be
    // added to the list.
    if (tutorialPointerShown &&
        std::find(std::begin(kPointerSteps), std::end(kPointerSteps), tutorialStep) != std::end(kPointerSteps))
        DrawTutorialClickPointer(g);

    // The first state that holds decides the cover: story, lost game, level title, then play. Only
    // story and play use fadeLevel here.
    if (finalStoryShown) {
        DrawFinalStory(g);
        g->SetColor(Color(0, 0, 0, fadeLevel));
        g->FillRect(0, 0, width, height);
    } else if (gameOver) {
        DrawFade(g);
    } else if (levelIntro) {
        DrawLevelTitle(g);
    } else {
        g->SetColor(Color(0, 0, 0, fadeLevel));
        g->FillRect(0, 0, width, height);
        if (paused)
            DrawPauseOverlay(g);
        else
            ShowBuildHints(g);
    }
    g->SetColor(gColorWhite);

    // These markers come after the fade and the pause overlay, so neither darkens them.
    if (pointerFrame != -1)
        DrawTutorialArrow(g);
    if (tutorialPointerFrame != -1)
        DrawTutorialPointer(g);
    if (tutorialMode) {
        if (starFrame != -1)
            g->DrawImageFrame(IMAGE_STARS_FLIPED, 11, 552, starFrame);
        if (bonusArrow.length != 0)
            DrawTutorialMarker(g);
    }

    // Clicks made during a pause are dropped: the flags are cleared below without being acted on.
    if (!paused) {
        if (clickPending)
            HandleClickOutsideHud();
        if (rightClickPending)
            CancelPendingTowerOrders();
    }
    clickPending = 0;
    mouseUpPending = 0;
    rightClickPending = 0;
    tutorialClick = 0;
}

void Board::DrawPauseOverlay(Graphics* g)
{
    if (stopped)
        return;
    // An open dialog gets the dark cover without the texts, and in the tutorial not even the
    // cover.
    const bool dialogOpen = app->CountOpenDialogs() > 0;
    if (tutorialMode && dialogOpen)
        return;
    g->SetColor(Color(0, 0, 0, 100));
    g->FillRect(0, 0, width, height);
    if (dialogOpen || app->font24 == nullptr)
        return;
    Font* font = app->font24.get();
    g->SetFont(font);
    g->SetColor(Color(255, 0, 0));
    const LevelRecord* level = GetCurrentLevel();
    const std::string title =
        tutorialMode ? app->textTable["STR_TUTORIAL"] : (level != nullptr ? app->textTable[level->titleId] : "");
    // Both texts are centred: 200 wide on a width of 800 starts at 300. With height 600 and a font
    // height of 30, the title is placed at 270 and the pause text at 315.
    g->DrawString(title, (width - font->MeasureString(title)) / 2, height / 2 - font->GetHeight());
    const std::string& pause = app->textTable["STR_PAUSE"];
    g->DrawString(pause, (width - font->MeasureString(pause)) / 2, font->GetHeight() / 2 + height / 2);
    g->SetColor(gColorWhite);
}

} // namespace Sexy
