/*
 * Drives the board through key presses, clicks and mouse moves alone, then reads its fields and
 * the cursor to see what each input did. The tests follow one tower being dragged from the build
 * bar, the title menu's cursor, and the keys allowed while a level is introduced, played, paused,
 * won or lost. A level has to be under way before an icon is clicked, and the debug keys act only
 * after debugKeysEnabled is set. Several tests pick up a tower first, because a drag that survives
 * an input shows that the input was ignored.
 */
#include "BoardPlay.h"

#include "app/ResourceIds.h"

#include <functional>

using namespace Sexy;

TEST_F(BoardPlay, ATowerPickedFromTheBuildBarHidesTheCursorAndEveryCancelShowsItAgainWithNothingPaid)
{
    PlayLevel(kLevel1);
    const int money = board->money;
    // The name goes into the trace, so a failed check tells which way of cancelling it belongs to.
    struct Way {
        const char* name;
        std::function<void()> cancel;
    };
    const Way ways[] = {
        {"Esc", [&] { Key(KEYCODE_ESCAPE); }},
        {"right click", [&] { Click(kMapX, kMapY, true); }},
        {"the same icon again", [&] { Click(IconX(TOWER_SIMPLE), kIconY); }},
        {"the menu button's release", [&] { Click(740, 20); }},
    };
    // All ways run in the same game, so each cancel must leave the board as it was found or the
    // next round fails.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Click(IconX(TOWER_SIMPLE), kIconY);
        ASSERT_EQ(board->draggedTowerKind, TOWER_SIMPLE);
        EXPECT_TRUE(board->draggingTower);
        EXPECT_FALSE(CursorVisible()) << "the tower stands in for the cursor";
        Hover(kMapX, kMapY);
        EXPECT_EQ(board->draggedTowerKind, TOWER_SIMPLE) << "the tower follows the mouse";

        way.cancel();
        // Moving the mouse after the cancel checks that the drag does not come back with the next
        // movement.
        Hover(kMapX, kMapY);
        EXPECT_EQ(board->draggedTowerKind, 0);
        EXPECT_FALSE(board->draggingTower);
        EXPECT_TRUE(CursorVisible());
        EXPECT_EQ(board->money, money);
        EXPECT_TRUE(board->towers.empty());
    }
}

TEST_F(BoardPlay, SwitchingTheDraggedKindKeepsTheCursorHiddenUntilTheDragEnds)
{
    PlayLevel(kLevel1);
    Click(IconX(TOWER_SIMPLE), kIconY);
    // Picking another icon swaps the dragged kind directly, with no drop between; only a second
    // click on the same icon drops it.
    Click(IconX(TOWER_GROUND), kIconY);
    EXPECT_EQ(board->draggedTowerKind, TOWER_GROUND);
    EXPECT_FALSE(CursorVisible());
    Click(IconX(TOWER_GROUND), kIconY);
    EXPECT_EQ(board->draggedTowerKind, 0);
    EXPECT_TRUE(CursorVisible()) << "one show ends however many picks hid it";

    // A kind the level does not offer cannot be picked up.
    Click(IconX(TOWER_AIR), kIconY);
    EXPECT_EQ(board->draggedTowerKind, 0);
    EXPECT_TRUE(CursorVisible());
}

TEST_F(BoardPlay, TitleMenuKeysMoveTheCursorSkippingHelpInTheDevelopersEdition)
{
    ASSERT_FALSE(board->IsInGame());
    const auto up = [&] { driver->KeyDown(KEYCODE_UP), driver->KeyUp(KEYCODE_UP); };
    const auto down = [&] { driver->KeyDown(KEYCODE_DOWN), driver->KeyUp(KEYCODE_DOWN); };
    // The cursor stops at the ends instead of wrapping, so five presses reach entry 1 from
    // wherever it stood among the five entries.
    for (int i = 0; i < 5; ++i)
        up();
    ASSERT_EQ(board->menuCursor, 1);
    std::vector<int> seen;
    // One press more than the entries need, so both ends are pushed against: 2, 3, 4, 5, 5 going
    // down, then 4, 3, 2, 1, 1 coming back.
    for (int i = 0; i < 5; ++i) {
        down();
        seen.push_back(board->menuCursor);
    }
    for (int i = 0; i < 5; ++i) {
        up();
        seen.push_back(board->menuCursor);
    }
    // Help (4) is an entry of the publisher's edition only.
    const std::vector<int> expected = app->publisherEdition == EDITION_DEVELOPER
                                          ? std::vector<int>{2, 3, 5, 5, 5, 3, 2, 1, 1, 1}
                                          : std::vector<int>{2, 3, 4, 5, 5, 4, 3, 2, 1, 1};
    EXPECT_EQ(seen, expected);
    // Takes away the sounds of the cursor moves, leaving only what Return starts for the
    // comparison.
    driver->TakeStartedSounds();
    Key(KEYCODE_RETURN);
    EXPECT_EQ(driver->TakeStartedSounds(), std::vector<int>{SOUND_CLICK2});
}

TEST_F(BoardPlay, KeysActAsTheStateOfTheLevelAllows)
{
    StartLevel(kLevel1);
    driver->Step(2);
    ASSERT_TRUE(board->levelIntro);
    Key(KEYCODE_SPACE);
    EXPECT_FALSE(board->levelIntro) << "any key ends the intro, then acts";
    EXPECT_TRUE(board->levelRunning);
    EXPECT_TRUE(board->paused) << "the intro's end unpaused, Space paused again";
    Key('P');
    EXPECT_FALSE(board->paused);

    // Without --debug-keys the developer's keys are plain keys.
    const int money = board->money;
    Key('M');
    Key('W');
    Key('Q');
    // One check for each key: M would add money, W would move the wave on and Q would lose the
    // level.
    EXPECT_EQ(board->money, money);
    EXPECT_EQ(board->currentWaveIndex, 0);
    EXPECT_EQ(board->levelLostTick, 0u);

    app->debugKeysEnabled = true;
    // A thousand presses add 100000, which is 100 a press.
    for (int i = 0; i < 1000; ++i)
        Key('M');
    EXPECT_EQ(board->money, money + 100000) << "past the cap of the game's own earnings";

    // The lost wait: Esc does nothing (the tower stays on the mouse), Space still pauses.
    Click(IconX(TOWER_SIMPLE), kIconY);
    ASSERT_EQ(board->draggedTowerKind, TOWER_SIMPLE);
    Key('Q');
    EXPECT_EQ(board->health, 0);
    EXPECT_NE(board->levelLostTick, 0u);
    Key(KEYCODE_ESCAPE);
    EXPECT_EQ(board->draggedTowerKind, TOWER_SIMPLE);
    Key(KEYCODE_SPACE);
    EXPECT_TRUE(board->paused);
    Key(KEYCODE_SPACE);
    EXPECT_FALSE(board->paused);
}

TEST_F(BoardPlay, DuringTheWonWaitEscAndClicksDoNothing)
{
    PlayLevel(kLevel1);
    app->debugKeysEnabled = true;
    Click(IconX(TOWER_SIMPLE), kIconY);
    ASSERT_EQ(board->draggedTowerKind, TOWER_SIMPLE);
    // The tower was picked up before this key because the won wait refuses new ones, as the last
    // click here shows.
    Key('W');
    ASSERT_NE(board->levelWonTick, 0u) << "the jump to the last wave, with no monster about, wins the level";
    Key(KEYCODE_ESCAPE);
    EXPECT_EQ(board->draggedTowerKind, TOWER_SIMPLE);
    Click(IconX(TOWER_SIMPLE), kIconY);
    EXPECT_EQ(board->draggedTowerKind, TOWER_SIMPLE) << "no click flag is set while the level ends";
    Click(kMapX, kMapY, true);
    EXPECT_EQ(board->draggedTowerKind, 0) << "a right click still drops the tower";
    EXPECT_TRUE(CursorVisible());

    // A tower still on the mouse when the wait ends leaves it, and the cursor comes back.
    Click(IconX(TOWER_SIMPLE), kIconY);
    // The right click emptied the mouse, so this click tries a fresh pick-up, while the earlier
    // one tried to drop a held tower.
    EXPECT_EQ(board->draggedTowerKind, 0) << "nor can one be picked up";
}

// The level's end opens its own dialog, so each way of ending it starts from a fresh game.
class TowerOnMouseAtLevelEnd : public BoardPlay, public ::testing::WithParamInterface<char> {};

TEST_P(TowerOnMouseAtLevelEnd, GivesTheCursorBack)
{
    PlayLevel(kLevel1);
    app->debugKeysEnabled = true;
    Click(IconX(TOWER_SIMPLE), kIconY);
    ASSERT_FALSE(CursorVisible());
    Key(GetParam());
    // Either tick will do, since the same body serves the winning key and the losing one.
    ASSERT_TRUE(board->levelWonTick != 0 || board->levelLostTick != 0);
    // The tick goes back to 0 when the wait is over, so both being 0 means the level's end has
    // been handled.
    ASSERT_TRUE(RunUntil([&] { return board->levelWonTick == 0 && board->levelLostTick == 0; }, 1000));
    EXPECT_EQ(board->draggedTowerKind, 0);
    EXPECT_TRUE(CursorVisible());
}

INSTANTIATE_TEST_SUITE_P(WonOrLost, TowerOnMouseAtLevelEnd, ::testing::Values('W', 'Q'));
