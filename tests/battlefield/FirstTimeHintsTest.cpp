/*
 * Plays levels with the first-time help on and checks which tips open, with which pointer, and how
 * they are remembered across levels, new games and saves. It also covers the dialog that presents
 * a new monster type. ReadTipsUntil acts as the reading player: it records an open tip in `seen`,
 * closes it and plays on, while RunDrawnUntil leaves a dialog open for a test to examine. The
 * shared state is app->firstTimeHints, where 1 means a tip is still due and 0 that it is used up.
 * StartNewGame sets the flags back to 1, so a test that changes them must do so afterwards.
 */
#include "BoardPlay.h"

#include "app/ResourceIds.h"
#include "framework/Checkbox.h"
#include "framework/DialogButton.h"
#include "screens/dialogs/DialogIds.h"
#include "screens/dialogs/MonsterDescDialog.h"
#include "screens/dialogs/TooltipDialog.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

using namespace Sexy;

namespace {

// These are level indexes, chosen for the tips that come up there: 18 on level 2, 7 and 22 on
// level 3, 17 and 24 on level 4.
constexpr int kKnightLevel = 2;
constexpr int kLongWaveLevel = 3;
constexpr int kBugabooLevel = 4;

// A tip as the player saw i
struct SeenTip {
    int hint = -1;
    bool paused = false;
    // The value -1 means the tip had no pointer; a frame of 0 or more means one was showing.
    int pointerFrame = -1;
    int pointerX = 0;
    int pointerY = 0;
    bool pointerOverBuildBar = false;
};

} // namespace

// A player with the tips on who has met no monster type yet, reading every tip as it comes.
class HintsRun : public BoardPlay {
protected:
    // Set in the constructor because GoogleTest runs SetUp after it, so the flag already stands
    // when the fixture prepares the game.
    HintsRun() { explainsGame = true; }

    // Gives null when no tip is in the dialog list. A tip that was offered but is not yet listed
    // is found in app->helpDialog instead.
    TooltipDialog* Tip() const { return dynamic_cast<TooltipDialog*>(app->FindDialog(DIALOG_TOOLTIP)); }
    MonsterDescDialog* Description() const
    {
        return dynamic_cast<MonsterDescDialog*>(app->FindDialog(DIALOG_MONSTER_DESC));
    }

    // The origin is for a widget placed relative to its parent. The checkbox and the description
    // dialog are clicked by their own x and y, so their callers leave it at 0.
    void ClickCentre(const Widget& widget, int originX = 0, int originY = 0)
    {
        Click(originX + widget.x + widget.width / 2, originY + widget.y + widget.height / 2);
    }

    // A press and release on the tip's Continue button, with no update after it.
    void PressContinue()
    {
        TooltipDialog* tip = Tip();
        ASSERT_NE(tip, nullptr);
        // The button's position is relative to the dialog, so both are added: a tip at 200 with a
        // button at 50 that is 80 wide is clicked at 290.
        const int x = tip->x + tip->yesButton->x + tip->yesButton->width / 2;
        const int y = tip->y + tip->yesButton->y + tip->yesButton->height / 2;
        driver->MouseMove(x, y);
        driver->MouseDown(x, y, 1);
        driver->MouseUp(x, y, 1);
    }

    // Goes through ReadTipsUntil because a tip or monster description pauses the level, and the
    // wave would not come until somebody closed it.
    bool WaitForTheFirstWave()
    {
        return ReadTipsUntil([&] { return !board->monsters.empty(); }, 200000);
    }

    // Plays on, drawing now and then (the build bar offers its tips while it draws), closing each
    // tip with its Continue button and each monster description with a key, until `done`.
    bool ReadTipsUntil(const std::function<bool()>& done, int limit)
    {
        // `done` is asked before the dialogs are handled, so a condition on `seen` ends the run
        // one turn after the tip was recorded, closed and followed by an update.
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            if (TooltipDialog* tip = Tip()) {
                // The tip is recorded before Continue is pressed, since closing it clears the
                // pause and sets the pointer frame to -1.
                seen.push_back({app->helpDialogHint, board->paused != 0, board->pointerFrame, board->pointerX,
                                board->pointerY, board->pointerUsesImage2 != 0});
                // Pictures are numbered one above the hints: hint 13 goes with picture 14.
                EXPECT_EQ(tip->pictureIndex, app->helpDialogHint + 1);
                PressContinue();
                EXPECT_FALSE(board->paused) << "closing tip " << seen.back().hint << " lets the game go on";
                EXPECT_EQ(board->pointerFrame, -1) << "and takes its pointer away";
            } else if (Description() != nullptr) {
                Key(KEYCODE_SPACE);
            }
            driver->Step(1, i % 10 == 0);
        }
        // Asked once more because the last update may have fulfilled it. Callers that pass a
        // condition that is always false use the limit as a plain number of updates and ignore the
        // result.
        return done();
    }

    // Runs updates, each one drawn, until `done` holds.
    bool RunDrawnUntil(const std::function<bool()>& done, int limit)
    {
        // Unlike ReadTipsUntil this closes nothing, so a tip that opens is still there when the
        // function returns. Every update is drawn because the build bar offers its tips while
        // drawing.
        for (int i = 0; i < limit && !done(); ++i)
            driver->Step(1, true);
        return done();
    }

    int TimesSeen(int hint) const
    {
        return static_cast<int>(
            std::count_if(seen.begin(), seen.end(), [hint](const SeenTip& t) { return t.hint == hint; }));
    }

    // Returns the first record of the hint, or null. It points into `seen`, so it must not be used
    // after the vector is cleared or grows.
    const SeenTip* FindSeen(int hint) const
    {
        const auto found = std::find_if(seen.begin(), seen.end(), [hint](const SeenTip& t) { return t.hint == hint; });
        return found != seen.end() ? &*found : nullptr;
    }

    bool MonsterPast(int roadIndex) const
    {
        return std::any_of(board->monsters.begin(), board->monsters.end(),
                           [roadIndex](const Monster& m) { return m.roadIndex > roadIndex; });
    }

    std::vector<SeenTip> seen;
};

TEST_F(HintsRun, EachTriggerShowsItsTipOnceInAGamePausedAndWithItsPointer)
{
    struct Pointer {
        int x;
        int y;
        bool overBuildBar;
    };
    struct Case {
        const char* what;
        int level;
        std::function<void()> setUp;
        std::function<bool()> until;
        std::map<int, const Pointer*> tips; // hint -> its pointer, null for none
    };
    // The cases hold the addresses of these pointers instead of copies, so they have to live at
    // least as long as the cases do.
    static const Pointer simple{84, 466, true}, ground{137, 466, true}, air{190, 466, true};
    static const Pointer waveCounter{386, 74, false}, health{21, 51, false}, barometer{126, 51, false};
    const Case cases[] = {
        {"the first level's towers, a monster half-way and at the village, the first wave's end",
         kLevel1,
         [] {},
         [this] { return board->currentWaveIndex >= 2; },
         {{13, &simple}, {14, &ground}, {23, nullptr}, {11, &health}, {10, &waveCounter}}},
        {"the air tower and the long-wave level",
         kLongWaveLevel,
         [] {},
         [this] { return TimesSeen(22) > 0; },
         {{13, &simple}, {14, &ground}, {7, &air}, {22, nullptr}}},
        {"the knight's monument when a monster is a quarter of the way along",
         kKnightLevel,
         [] {},
         [this] { return MonsterPast(board->quarterRoadIndex + 1); },
         {{18, nullptr}}},
        {"the bugaboo, and a boss on the road",
         kBugabooLevel,
         [this] {
             // The boss comes with the last wave, next after this one; a type met before, or
             // its description would stop the level while it passes.
             MeetEveryMonsterType();
             // The wave index is moved only after the first wave is on the road. On a failure
             // ASSERT leaves just this lambda, and the test itself goes on.
             ASSERT_TRUE(WaitForTheFirstWave());
             // With 10 waves this sets index 8, so the next wave is index 9, the last one.
             board->currentWaveIndex = board->GetWaveCount() - 2;
         },
         [this] { return TimesSeen(24) > 0; },
         {{17, nullptr}, {24, nullptr}}},
        {"the fifth wave's end",
         kLevel1,
         [this] {
             // The first wave's end was explained long before; its tip would come firs
             app->firstTimeHints[10] = 0;
             ASSERT_TRUE(WaitForTheFirstWave());
             board->currentWaveIndex = 4;
         },
         [this] { return board->currentWaveIndex >= 5; },
         {{12, &barometer}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        // The new game makes all tips due again after the previous case. It has to come before
        // setUp, which may clear a flag or move the wave index.
        board->StartNewGame(true, true);
        PlayLevel(c.level);
        c.setUp();
        ASSERT_TRUE(ReadTipsUntil([&] { return c.until(); }, 200000))
            << "wave " << board->currentWaveIndex << " of " << board->GetWaveCount() << ", tips seen " << seen.size();
        // Another 300 updates let a tip be read that was offered just as the condition came true,
        // and give a wrongly repeated tip the chance to be counted.
        ReadTipsUntil([] { return false; }, 300);
        for (const auto& [hint, pointer] : c.tips) {
            SCOPED_TRACE(hint);
            EXPECT_EQ(TimesSeen(hint), 1) << "each tip once, however often its trigger comes";
            EXPECT_EQ(app->firstTimeHints[static_cast<size_t>(hint)], 0);
            // A missing tip has already failed the count above; skipping it here avoids following
            // a null pointer.
            const SeenTip* tip = FindSeen(hint);
            if (tip == nullptr)
                continue;
            EXPECT_TRUE(tip->paused);
            if (pointer == nullptr) {
                EXPECT_EQ(tip->pointerFrame, -1);
            } else {
                EXPECT_GE(tip->pointerFrame, 0);
                EXPECT_EQ(tip->pointerX, pointer->x);
                EXPECT_EQ(tip->pointerY, pointer->y);
                EXPECT_EQ(tip->pointerOverBuildBar, pointer->overBuildBar);
            }
        }
    }
}

TEST_F(HintsRun, TheShowHelpBoxTurnedOffStopsTheTipsAndTheyComeWhenHelpIsOnAgain)
{
    PlayLevel(kLevel1);
    ASSERT_TRUE(RunDrawnUntil([&] { return Tip() != nullptr; }, 300));
    TooltipDialog* tip = Tip();
    EXPECT_TRUE(tip->showHelpCheckbox->IsChecked());
    ClickCentre(*tip->showHelpCheckbox);
    EXPECT_TRUE(app->GetShowHelp()) << "the box acts when the tip is closed";
    PressContinue();
    EXPECT_FALSE(app->GetShowHelp());
    // The tip that was open counts as shown even though help was switched off while closing it, so
    // tip 14 is the next one later on.
    EXPECT_EQ(app->firstTimeHints[13], 0);

    // These updates are drawn, so the build bar has its chance to offer tip 14, and its absence is
    // due to the help setting.
    driver->Step(300, true);
    EXPECT_EQ(Tip(), nullptr);
    EXPECT_EQ(app->firstTimeHints[14], 1) << "a tip not shown stays due";

    app->SetShowHelp(true);
    ASSERT_TRUE(RunDrawnUntil([&] { return Tip() != nullptr; }, 300));
    EXPECT_EQ(app->helpDialogHint, 14);
    Key(KEYCODE_ESCAPE);
    EXPECT_EQ(Tip(), nullptr);
    EXPECT_TRUE(app->GetShowHelp()) << "Esc keeps the box as it stands";
}

TEST_F(HintsRun, TheFeatureTipsComeAgainOnTheNextLevelAndTheOthersOnlyInANewGame)
{
    PlayLevel(kKnightLevel);
    ASSERT_TRUE(ReadTipsUntil([&] { return TimesSeen(18) > 0; }, 100000));
    ASSERT_GT(TimesSeen(13), 0);

    // Moving to the next level makes feature tip 18 due again but leaves tip 13 used up. `seen` is
    // emptied below so that the counts cover the second level alone.
    board->StartNextLevel();
    EXPECT_EQ(app->firstTimeHints[18], 1);
    EXPECT_EQ(app->firstTimeHints[13], 0);
    seen.clear();
    driver->Step(1);
    Key(KEYCODE_SHIFT);
    ASSERT_TRUE(ReadTipsUntil([&] { return TimesSeen(18) > 0; }, 100000));
    EXPECT_EQ(TimesSeen(13), 0);

    board->StartNewGame(true, true);
    EXPECT_TRUE(std::all_of(app->firstTimeHints.begin(), app->firstTimeHints.end(), [](uint8_t f) { return f == 1; }));
}

TEST_F(HintsRun, TheTipsShownAreKeptWithTheSavedGame)
{
    // The save needs a profile with a slot, which this fixture does not set up by itself.
    app->userSlots["Tester"] = 3;
    app->currentUser = "Tester";
    PlayLevel(kLevel1);
    ASSERT_TRUE(ReadTipsUntil([&] { return TimesSeen(14) > 0; }, 2000));
    board->SaveGame();
    const auto flags = app->firstTimeHints;
    EXPECT_EQ(flags[13], 0);
    EXPECT_EQ(flags[14], 0);

    // The new game sets the flags back to 1 first, so the values compared after loading can have
    // come only from the save.
    board->StartNewGame(true, true);
    EXPECT_EQ(app->firstTimeHints[13], 1);
    ASSERT_TRUE(board->LoadGame(false));
    EXPECT_EQ(app->firstTimeHints, flags);
    seen.clear();
    app->FocusBoard(true);
    app->SetGamePaused(false);
    ReadTipsUntil([] { return false; }, 300);
    EXPECT_EQ(TimesSeen(13) + TimesSeen(14), 0) << "the continued game does not explain them again";
}

TEST_F(HintsRun, ANewMonsterTypeIsPresentedOnceWithItsPictureNameAndDescription)
{
    // With the tips off, nothing but the monster description can stop the level. This matters
    // because RunUntil is used here, not the helper that closes tips.
    app->SetShowHelp(false);
    PlayLevel(kLevel1);
    ASSERT_TRUE(
        RunUntil([&] { return board->stopped && board->pendingTransition == TRANSITION_NEW_MONSTER_TYPE; }, 200000));
    const std::string key = board->presentedMonsterTypes.back();
    ASSERT_TRUE(RunUntil([&] { return Description() != nullptr; }, 200)) << "it opens once the Board has dimmed";
    MonsterDescDialog* description = Description();
    std::string upper = key;
    // The texts are looked up in capitals: a type presented as "abc" takes its title from
    // ABC_HEADER and its description from ABC.
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    EXPECT_EQ(description->monsterTitle, Text(upper + "_HEADER"));
    EXPECT_EQ(description->lines, Text(upper));
    EXPECT_FALSE(description->lines.empty());
    ASSERT_NE(description->picture, nullptr);
    EXPECT_TRUE(board->paused) << "the level waits while the player reads";
    driver->Step(2);
    ASSERT_TRUE(driver->SaveFrame(std::string(QUINDARAVETH_BINARY_DIR) + "/hints_monster_description.png"));

    const int walked = board->monsters.front().roadIndex;
    driver->Step(100);
    EXPECT_EQ(board->monsters.front().roadIndex, walked);
    ClickCentre(*description);
    EXPECT_EQ(Description(), nullptr) << "a click on it lets the game go on";
    EXPECT_FALSE(board->stopped);
    EXPECT_FALSE(board->paused);

    // The size is tested before monsters[1] is read. A second monster well along the road shows
    // that play continued after the description was closed.
    ASSERT_TRUE(RunUntil([&] { return board->monsters.size() >= 2 && board->monsters[1].roadIndex > 3; }, 200000));
    EXPECT_EQ(std::count(board->presentedMonsterTypes.begin(), board->presentedMonsterTypes.end(), key), 1);
    EXPECT_FALSE(board->stopped) << "a type already met is not presented again";
}

TEST_F(HintsRun, AMonsterTypeWithoutItsPictureIsNotPresentedAndTheLevelGoesOn)
{
    // All types get the same picture name, so however many kinds appear, the list of presented
    // types must end with this single entry.
    for (auto& [name, type] : app->monsterTypes)
        type->imageName = "mon_unpictured";
    app->SetShowHelp(false);
    PlayLevel(kLevel1);
    ASSERT_TRUE(RunUntil([&] { return MonsterPast(3); }, 200000));
    EXPECT_EQ(board->presentedMonsterTypes, std::vector<std::string>{"mon_unpictured"});
    EXPECT_FALSE(board->stopped);
    EXPECT_EQ(board->monsterDescDialog, nullptr);
    EXPECT_EQ(Description(), nullptr);
    EXPECT_NE(Log().find("[ERROR] Can't find file media/images/presentation/mon_unpictured"), std::string::npos)
        << Log();
}

TEST_F(HintsRun, AFrameOfATipWithItsPictureShowHelpBoxAndPointer)
{
    PlayLevel(kLevel1);
    ASSERT_TRUE(RunDrawnUntil([&] { return Tip() != nullptr; }, 300));
    TooltipDialog* tip = Tip();
    EXPECT_NE(tip->framePicture, nullptr);
    EXPECT_NE(tip->tipPicture, nullptr);
    EXPECT_EQ(app->helpDialogHint, 13);
    const int frame = board->pointerFrame;
    driver->Step(10);
    EXPECT_NE(board->pointerFrame, frame) << "the pointer moves";
    ASSERT_TRUE(driver->SaveFrame(std::string(QUINDARAVETH_BINARY_DIR) + "/hints_tip.png"));
}

// The game may end in the update that offered a tip, before the tip reached the dialog list.
TEST_F(HintsRun, ATipOfferedAsTheGameEndsGoesWithIt)
{
    PlayLevel(kLevel1);
    // Waits for app->helpDialog, not Tip(), to stop in the short time between the offer and the
    // listing. The test then ends, and the fixture is torn down with the tip in that state.
    ASSERT_TRUE(RunDrawnUntil([&] { return app->helpDialog != nullptr; }, 300));
    EXPECT_EQ(Tip(), nullptr) << "offered, not yet shown";
}

TEST_F(HintsRun, TheTutorialShowsNoTipAndPresentsNoMonsterType)
{
    StartLevel(0);
    board->StartTutorial();
    // Its messages closed as they come, as a player would.
    ASSERT_TRUE(ReadTipsUntil(
        [&] {
            // The condition has a side effect: it closes the tutorial's own messages, which
            // ReadTipsUntil does not handle.
            if (board->tutorialDialog != nullptr)
                Key(KEYCODE_SPACE);
            return MonsterPast(board->halfRoadIndex + 1);
        },
        200000));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(app->helpDialog, nullptr);
    // The flags are still 1, so the tutorial uses up none of the tips and they remain due for the
    // real levels.
    EXPECT_TRUE(std::all_of(app->firstTimeHints.begin(), app->firstTimeHints.end(), [](uint8_t f) { return f == 1; }));
    EXPECT_TRUE(board->presentedMonsterTypes.empty());
}

TEST_F(HintsRun, OnlyTheThirdLevelsOwnTitleGivesTheLongWaveTip)
{
    // Only the title is changed and the level index stays 3, which shows that tip 22 depends on
    // the title.
    board->levels[static_cast<size_t>(kLongWaveLevel)].titleId = "STR_LEVEL30";
    PlayLevel(kLongWaveLevel);
    ReadTipsUntil([] { return false; }, 1500);
    // Proves that tips were coming at all, without which the absence of tip 22 would mean nothing.
    EXPECT_GT(TimesSeen(7), 0) << "the level's other tips come";
    EXPECT_EQ(TimesSeen(22), 0);
    EXPECT_EQ(app->firstTimeHints[22], 1);
}
