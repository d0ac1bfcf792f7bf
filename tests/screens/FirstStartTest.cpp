/*
 * Follows a new player from the first start to the first running level, and checks the main menu's
 * keyboard cursor and its handling of late clicks. The clicks go to fixed screen points, and every
 * wait is bounded by a number of updates, so a step that never comes fails the case instead of
 * hanging it. The path is name entry, menu, story texts, tutorial, how-to-play page and level 1,
 * with the board and the story screen showing how far it has got.
 */
#include "MenuRun.h"

#include "screens/BetweenLevelsScreen.h"
#include "screens/StoryLineScreen.h"

using namespace Sexy;

namespace {

// Inside the Play button of the developer's menu, and the story's next button.
constexpr int kPlayX = 600;
constexpr int kPlayY = 100;
constexpr int kOptionsX = 650;
constexpr int kOptionsY = 165;
constexpr int kStoryNextX = 750;
constexpr int kStoryNextY = 550;

} // namespace

TEST_F(MenuRun, AFirstStartAsksForANameThenPlayTellsTheStoryAndStartsTheFirstLevel)
{
    ASSERT_TRUE(app->currentUser.empty());
    ASSERT_NE(app->betweenLevelsScreen, nullptr) << "the turning world stands behind the menu";
    EXPECT_TRUE(app->betweenLevelsScreen->parked);
    ASSERT_TRUE(StepUntil([&] { return app->FindDialog(DIALOG_INPUT_NAME) != nullptr; }, 10));
    SaveFrame("menus_name_entry");

    EnterFirstName("Mira");
    EXPECT_EQ(app->currentUser, "Mira");
    EXPECT_EQ(app->FindDialog(DIALOG_INPUT_NAME), nullptr);
    EXPECT_NE(ReadTextFile(UserFile("userdata/users.dat")).find("Mira"), std::string::npos);
    Steps(5);
    SaveFrame("menus_main_menu");

    Click(kPlayX, kPlayY);
    EXPECT_TRUE(board->menuSlideOut) << "Play slides the panel out";
    ASSERT_TRUE(StepUntil([&] { return app->storyLineScreen != nullptr; }, 2000)) << Log();
    EXPECT_EQ(app->betweenLevelsScreen, nullptr);
    StoryLineScreen* story = app->storyLineScreen;
    Steps(70);
    SaveFrame("menus_story_text");

    // Pages 0 and 1 are left with the next button, but the third text goes into the tutorial by
    // itself. That can happen during the wait, so the condition accepts tutorialMode as well, and
    // no click follows on page 2.
    for (int page = 0; page < 3 && !board->tutorialMode; ++page) {
        ASSERT_TRUE(StepUntil([&] { return !story->showingText || board->tutorialMode; }, 1000))
            << "a text ends by itself";
        Steps(80);
        if (page == 0)
            SaveFrame("menus_story_page");
        if (story->page < 2)
            Click(kStoryNextX, kStoryNextY);
    }
    ASSERT_TRUE(StepUntil([&] { return board->tutorialMode != 0; }, 1000)) << "the third text leads into the tutorial";
    EXPECT_EQ(board->currentLevelIndex, 0);
    SkipTutorial();
    // The same story object survives the tutorial and carries on with its how-to-play page; it
    // goes away after the next click.
    EXPECT_EQ(app->storyLineScreen, story);
    ASSERT_TRUE(
        StepUntil([&] { return story->page == StoryLineScreen::kHowToPlayPage && story->fadeAlpha <= 4; }, 2000));
    SaveFrame("menus_how_to_play");

    Click(kStoryNextX, kStoryNextY);
    EXPECT_EQ(app->storyLineScreen, nullptr);
    EXPECT_TRUE(board->IsInGame());
    EXPECT_EQ(board->currentLevelIndex, 1);
    ASSERT_TRUE(RunUntil([&] { return !board->monsters.empty(); }, 200000)) << "the first level runs";
    Log();
}

TEST_F(MenuRun, TheMenuCursorMovesOverTheEditionsEntriesAndEnterActs)
{
    EnterFirstName("Kay");
    Steps(2);
    EXPECT_EQ(board->menuCursor, Board::MENU_NONE);
    // Only the publisher's edition has a Help entry.
    const bool help = app->publisherEdition == EDITION_PUBLISHER;
    // The first Down goes from no entry to 1, and the last entry, 5, holds when Down is pressed
    // again. Without Help, number 4 is skipped both ways: 3 goes to 5, and 5 goes back to 3.
    const std::vector<int> downs = help ? std::vector<int>{1, 2, 3, 4, 5, 5} : std::vector<int>{1, 2, 3, 5, 5};
    const std::vector<int> ups = help ? std::vector<int>{4, 3, 2, 1, 1} : std::vector<int>{3, 2, 1, 1};
    for (const int expected : downs) {
        // The cursor moves on the release of a key, so no key press is sent.
        driver->KeyUp(KEYCODE_DOWN);
        EXPECT_EQ(board->menuCursor, expected) << "down";
    }
    for (const int expected : ups) {
        driver->KeyUp(KEYCODE_UP);
        EXPECT_EQ(board->menuCursor, expected) << "up";
    }
    // The Up run ended on entry 1, so one more Down selects 2, which is Options.
    driver->KeyUp(KEYCODE_DOWN);
    Steps(1);
    SaveFrame("menus_main_menu_cursor");

    driver->KeyUp(KEYCODE_RETURN);
    Steps(1);
    EXPECT_NE(app->FindDialog(DIALOG_OPTIONS), nullptr) << "Enter on Options opens them";
}

TEST_F(MenuRun, AClickWhileThePanelSlidesIsTakenByNoButton)
{
    EnterFirstName("Kay");
    Steps(2);
    Click(kPlayX, kPlayY);
    ASSERT_TRUE(board->menuSlideOut);
    // Click runs two drawn updates, enough for the frame to drop the click, while the transition
    // chosen by Play must stay pending.
    Click(kOptionsX, kOptionsY);
    EXPECT_EQ(app->FindDialog(DIALOG_OPTIONS), nullptr);
    EXPECT_FALSE(board->clickPending) << "dropped at the end of the frame";
    EXPECT_EQ(board->pendingTransition, TRANSITION_NEW_GAME);
}
