/*
 * These tests start a new game from the main menu, click through the story and watch the tutorial,
 * which moves the pointer and builds by itself while its messages wait to be closed.
 * PlayIntoTutorial brings the board into tutorial mode, and PlayUntil steps on from there, closing
 * messages until a condition holds. The board's tutorialStep tells how far it has come. The story
 * screen stays alive behind the tutorial, so finishing, skipping or losing it leads back to that
 * screen, whose button then starts level 1.
 */
#include "MenuRun.h"

#include "screens/StoryLineScreen.h"
#include "screens/dialogs/TutorialDialog.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

using namespace Sexy;

namespace {

constexpr int kPlayX = 600;
constexpr int kPlayY = 100;
constexpr int kStoryNextX = 750;
constexpr int kStoryNextY = 550;

// A message as it opened: its id and the step the tutorial stood at.
struct Message {
    // This is the dialog's own number, which differs from the board's step: {2, 7} is message 2
    // opening at step 7.
    int id;
    int step;
    // The defaulted comparison lets whole vectors of messages be compared in one expectation.
    bool operator==(const Message&) const = default;
};

// gtest finds this operator through Message's namespace and uses it to print both lists when they
// differ, so it has to stay beside the type.
std::ostream& operator<<(std::ostream& out, const Message& m) { return out << "{" << m.id << ", " << m.step << "}"; }

} // namespace

// A new game from the main menu, the story's three texts, and the tutorial that plays after them.
class TutorialRun : public MenuRun {
protected:
    void PlayIntoTutorial()
    {
        EnterFirstName("Tutor");
        Steps(5);
        Click(kPlayX, kPlayY);
        ASSERT_TRUE(StepUntil([&] { return app->storyLineScreen != nullptr; }, 2000)) << Log();
        StoryLineScreen* story = app->storyLineScreen;
        // Two of the three texts are left with the button; the third goes over into the tutorial
        // without a click.
        for (int page = 0; page < 2; ++page) {
            ASSERT_TRUE(StepUntil([&] { return !story->showingText; }, 1000)) << "a text ends by itself";
            // The button lights up under the mouse before it can be pressed.
            driver->MouseMove(kStoryNextX, kStoryNextY);
            Steps(80);
            Click(kStoryNextX, kStoryNextY);
        }
        ASSERT_TRUE(StepUntil([&] { return board->tutorialMode != 0; }, 1000)) << "the third text leads into it";
    }

    TutorialDialog* OpenMessage() const { return board->tutorialDialog; }

    // Lets the tutorial play, each message closed with a key, until `done` holds.
    bool PlayUntil(const std::function<bool()>& done, int limit)
    {
        // The key is pressed inside the condition, before `done` is asked, so `done` sees the
        // state after an open message was closed.
        return StepUntil(
            [&] {
                if (OpenMessage() != nullptr)
                    Key(KEYCODE_SPACE);
                return done();
            },
            limit);
    }
};

TEST_F(TutorialRun, PlaysItselfFromTheStoryToItsEndWithOnlyTheMessagesClosedThenTheFirstLevelFollows)
{
    PlayIntoTutorial();
    EXPECT_EQ(board->currentLevelIndex, 0);
    EXPECT_EQ(app->storyLineScreen->page, StoryLineScreen::kHowToPlayPage);

    std::vector<Message> messages;
    size_t closings = 0;
    bool towersBuilt = false;
    bool firstSold = false;
    bool bonusFetched = false;
    bool upgraded = false;
    bool brakeSpent = false;
    int lastStep = 0;
    // Starts at -1 because 0 is a real tutorial step and would otherwise count as already shown.
    int lastRestShown = -1;
    // The limit ends the loop if the tutorial gets stuck; the check of tutorialMode after the loop
    // then fails.
    for (int i = 0; i < 60000 && board->tutorialMode; ++i) {
        Steps(1);
        const int step = board->tutorialStep;
        // The board is examined once, as a new step is entered, because later steps change it
        // again. Towers go from two at step 6 to one at step 13 and back to two at step 21, the
        // last of them at level 1. The brake bonus lies in the inventory at step 21 and is running
        // at step 22.
        if (step != lastStep) {
            if (step == 6)
                towersBuilt = board->towers.size() == 2;
            if (step == 13)
                firstSold = board->towers.size() == 1;
            if (step == 22)
                brakeSpent = board->timedBonuses[TIMED_BRAKE_MONSTERS].value > 0;
            if (step == 21) {
                upgraded = board->towers.size() == 2 && board->towers.back().level == 1;
                bonusFetched = std::count(board->inventory.begin(), board->inventory.end(), BONUS_BRAKE_MONSTERS) == 1;
            }
            lastStep = step;
        }
        // The pointer resting on its target with the click label, once a step.
        if (board->arrowPauseTick != 0 && lastRestShown != step && OpenMessage() == nullptr) {
            // Set before the extra steps, so one tutorial step yields one picture however long the
            // pointer rests.
            lastRestShown = step;
            Steps(20);
            SaveFrame("tutorial_rest_" + std::to_string(step));
        }
        TutorialDialog* open = OpenMessage();
        if (open == nullptr)
            continue;
        messages.push_back({open->step, step});
        Steps(30);
        SaveFrame("tutorial_message_" + std::to_string(open->step));
        // Each way a player closes a message: a key, a click on it, a click beside it.
        switch (closings++ % 3) {
        // Nine messages are expected, so the three ways get three turns each; the key closes the
        // first, fourth and seventh.
        case 0:
            Key(KEYCODE_SPACE);
            break;
        case 1:
            Click(open->x + 20, open->y + 20);
            break;
        default:
            Click(10, 300);
            break;
        }
        // The message must be gone right after the input, without a further step.
        ASSERT_EQ(OpenMessage(), nullptr);
    }
    // Order counts as well as content. Messages 5 and 8 are not expected in an undisturbed run.
    const std::vector<Message> expected{{11, 0}, {1, 1}, {2, 7}, {3, 8}, {4, 9}, {6, 16}, {7, 18}, {9, 21}, {10, 22}};
    EXPECT_EQ(messages, expected);
    EXPECT_TRUE(towersBuilt);
    EXPECT_TRUE(firstSold);
    EXPECT_TRUE(bonusFetched);
    EXPECT_TRUE(upgraded);
    EXPECT_TRUE(brakeSpent);
    ASSERT_EQ(board->tutorialMode, 0);
    ASSERT_NE(app->storyLineScreen, nullptr);

    StoryLineScreen* story = app->storyLineScreen;
    // The screen has to have faded nearly all the way before its button is used.
    ASSERT_TRUE(StepUntil([&] { return story->fadeAlpha <= 4; }, 200));
    driver->MouseMove(kStoryNextX, kStoryNextY);
    Steps(2);
    SaveFrame("tutorial_after");
    Click(kStoryNextX, kStoryNextY);
    EXPECT_EQ(app->storyLineScreen, nullptr);
    EXPECT_EQ(board->currentLevelIndex, 1);
    EXPECT_EQ(board->tutorialMode, 0);
    ASSERT_TRUE(RunUntil([&] { return !board->monsters.empty(); }, 200000)) << "the first level runs";
}

TEST_F(TutorialRun, EscapeAsksWhetherToSkipNoGoesOnAtTheSameStepYesLeadsBackToTheStory)
{
    PlayIntoTutorial();
    // At step 2 the pointer moves by itself, which makes mouseX a sign of whether the tutorial is
    // running.
    ASSERT_TRUE(PlayUntil([&] { return board->tutorialStep == 2; }, 60000)) << "the pointer heads for the build bar";
    Steps(50);
    // The same value serves twice: it must still hold after 100 steps under the question, and must
    // have changed 20 steps after the answer no.
    const int mouseX = board->mouseX;
    Key(KEYCODE_ESCAPE);
    ASSERT_NE(app->FindDialog(DIALOG_SKIP_TUTORIAL), nullptr);
    SaveFrame("tutorial_skip_question");
    Steps(100);
    EXPECT_EQ(board->mouseX, mouseX) << "the question holds the tutorial";
    PressDialogButton(DIALOG_SKIP_TUTORIAL, false);
    EXPECT_TRUE(board->tutorialMode);
    EXPECT_EQ(board->tutorialStep, 2);
    Steps(20);
    EXPECT_NE(board->mouseX, mouseX) << "no goes on where it stood";

    Key(KEYCODE_ESCAPE);
    PressDialogButton(DIALOG_SKIP_TUTORIAL, true);
    EXPECT_FALSE(board->tutorialMode);
    EXPECT_EQ(board->tutorialStep, 0);
    EXPECT_NE(Log().find("Skip tutorial"), std::string::npos);
    ASSERT_NE(app->storyLineScreen, nullptr);
    EXPECT_EQ(app->storyLineScreen->page, StoryLineScreen::kHowToPlayPage);
    driver->MouseMove(kStoryNextX, kStoryNextY);
    Steps(80);
    Click(kStoryNextX, kStoryNextY);
    EXPECT_EQ(app->storyLineScreen, nullptr);
    EXPECT_EQ(board->currentLevelIndex, 1);
}

TEST_F(TutorialRun, QuittingDuringTheTutorialLeavesNoSavedGame)
{
    PlayIntoTutorial();
    ASSERT_TRUE(PlayUntil([&] { return board->towers.size() == 2; }, 60000)) << "the tutorial builds";
    // Taken before quitting and checked for being non-empty, since an empty path would make the
    // last expectation pass without testing anything.
    const std::string save = board->GetSaveFilePath();
    ASSERT_FALSE(save.empty());
    driver->CloseRequest();
    Steps(2);
    EXPECT_TRUE(driver->IsQuitRequested());
    // gtest evaluates the streamed text when the expectation fails, so the save is read just when
    // there is one to show.
    EXPECT_FALSE(std::filesystem::exists(save)) << ReadTextFile(save);
}

TEST_F(TutorialRun, ALostTutorialEndsAsItsSkipDoesAndScoresNothing)
{
    PlayIntoTutorial();
    // Message 2 opens at step 7, so the condition also waits until it has been closed.
    ASSERT_TRUE(PlayUntil([&] { return board->tutorialStep == 7 && OpenMessage() == nullptr; }, 60000))
        << "the monsters come";
    const size_t scores = app->highScores.size();
    board->health = 1;
    // Losing takes two stages: levelLostTick marks the loss first, and tutorial mode ends some
    // steps later.
    ASSERT_TRUE(PlayUntil([&] { return board->levelLostTick != 0; }, 60000)) << "a monster reaches the village";
    ASSERT_TRUE(StepUntil([&] { return !board->tutorialMode; }, 1000));
    EXPECT_FALSE(board->gameOver);
    EXPECT_EQ(board->tutorialStep, 0);
    EXPECT_EQ(app->FindDialog(DIALOG_GAME_OVER), nullptr);
    EXPECT_EQ(app->FindDialog(DIALOG_HIGHSCORES), nullptr);
    EXPECT_EQ(app->highScores.size(), scores);
    ASSERT_NE(app->storyLineScreen, nullptr);
    EXPECT_EQ(app->storyLineScreen->page, StoryLineScreen::kHowToPlayPage);
}

TEST_F(TutorialRun, TheMenuButtonAnswersTheRealMouseWithTheQuestionWhetherToSkip)
{
    PlayIntoTutorial();
    constexpr int kMenuX = 740;
    constexpr int kMenuY = 20;
    // The tutorial's opening message is still up, so this click on the menu button closes the
    // message and goes no further.
    Click(kMenuX, kMenuY);
    EXPECT_EQ(OpenMessage(), nullptr);
    Steps(5);
    EXPECT_EQ(app->FindDialog(DIALOG_SKIP_TUTORIAL), nullptr) << "a click that closes a message does nothing more";
    EXPECT_TRUE(board->menuHover) << "the button lights up under the real mouse";
    const int step = board->tutorialStep;
    // Press and release are sent apart so that the pressed state can be seen between them; the
    // question is checked for after the release.
    driver->MouseDown(kMenuX, kMenuY, kClickLeft);
    Steps(2);
    EXPECT_TRUE(board->menuPressed);
    driver->MouseUp(kMenuX, kMenuY, kClickLeft);
    Steps(1);
    ASSERT_NE(app->FindDialog(DIALOG_SKIP_TUTORIAL), nullptr);
    PressDialogButton(DIALOG_SKIP_TUTORIAL, false);
    EXPECT_TRUE(board->tutorialMode);
    EXPECT_EQ(board->tutorialStep, step);
}
