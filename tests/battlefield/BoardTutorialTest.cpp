/*
 * Checks the line arithmetic of a gliding point on its own, then the bonus lesson on a running
 * tutorial level. The lesson tests jump straight to step 15, which waits for a bonus; step 16
 * shows a message and moves the pointer, and step 17 follows once the bonus is clicked. If the
 * bonus is gone by then, the tutorial falls back to step 15. The last test follows bonuses on
 * their flight into the inventory.
 */
#include "BoardRun.h"

#include "app/ResourceIds.h"
#include "battlefield/GlideLine.h"
#include "screens/dialogs/DialogIds.h"
#include "services/ImageSizes.h"

#include <algorithm>

using namespace Sexy;

namespace {

struct GlideCase {
    const char* name;
    float x1, y1, x2, y2;
    int steps; // of 2 pixels
    float x, y;
    bool passed;
};

} // namespace

// The first step leaves the point at the start, so n steps of 2 pixels cover 2 * (n - 1). The line
// from (0, 0) to (30, 40) is 50 long: the second step gives (1.2, 1.6) and the 26th reaches the
// target. A line of no length counts as passed after one step.
TEST(GlideLine, ThePointMovesAlongTheLineAndALineOfNoLengthHoldsItOnItsTarget)
{
    for (const GlideCase& c : std::initializer_list<GlideCase>{
             {"first step at the start", 0, 0, 30, 40, 1, 0, 0, false},
             {"second step two pixels on", 0, 0, 30, 40, 2, 1.2f, 1.6f, false},
             {"last step on the target", 0, 0, 30, 40, 26, 30, 40, true},
             {"backwards", 100, 50, 40, 50, 11, 80, 50, false},
             {"no length", 400, 300, 400, 300, 1, 400, 300, true},
         }) {
        SCOPED_TRACE(c.name);
        GlideLine line;
        line.Set(c.x1, c.y1, c.x2, c.y2);
        for (int i = 0; i < c.steps; ++i)
            line.Step(2);
        EXPECT_FLOAT_EQ(line.x, c.x);
        EXPECT_FLOAT_EQ(line.y, c.y);
        EXPECT_EQ(line.Passed(), c.passed);
    }
}

// The tutorial level started as the story starts it, its welcome closed.
class TutorialBoard : public BoardRun {
protected:
    void SetUp() override
    {
        BoardRun::SetUp();
        // A fatal failure in the base SetUp returns just from that function, so it is checked here
        // before the board is used.
        if (HasFatalFailure())
            return;
        StartLevel(0);
        board->StartTutorial();
        ASSERT_NE(board->tutorialDialog, nullptr);
        CloseMessage();
    }

    void CloseMessage()
    {
        driver->KeyDown(KEYCODE_SPACE);
        driver->KeyUp(KEYCODE_SPACE);
        driver->Step(1, true);
    }

    // A bonus lying on free grass beside the road, as one lands.
    BonusDrop& LayBonus(int kind)
    {
        // With cells of 25 pixels this point lies in row 12 and column 12, so the cell index is 12
        // * mapColumns + 12. The returned reference points into bonusDrops, so a test that runs
        // the board afterwards keeps a copy.
        const int x = 300;
        const int y = 300;
        board->bonusDrops.push_back(
            BonusDrop{(y / board->cellSize) * board->mapColumns + x / board->cellSize, x, y, kind, board->nowTick, 1});
        return board->bonusDrops.back();
    }

    // A fetch, queued or under way, whose point lies inside the bonus.
    bool FetchSentFor(const BonusDrop& drop) const
    {
        const auto inside = [&](const HeroJob& job) {
            return job.kind == 1 && job.argA >= drop.x && job.argA <= drop.x + FrameWidthOf(IMAGE_BONUS) &&
                   job.argB >= drop.y && job.argB <= drop.y + HeightOf(IMAGE_BONUS);
        };
        // The current job is looked at only in action mode 1, since in another mode it is not a
        // fetch under way.
        return (board->actionMode == 1 && inside(board->currentJob)) ||
               std::any_of(board->heroJobs.begin(), board->heroJobs.end(), inside);
    }
};

TEST_F(TutorialBoard, AtItsBonusLessonThePointerClicksTheBonusAndAHeroIsSentForThatPoint)
{
    board->tutorialStep = 15;
    LayBonus(BONUS_MONEY);
    driver->Step(20, true);
    EXPECT_EQ(board->tutorialStep, 15) << "money is paid where it is fetched: no lesson on the bar";
    const BonusDrop drop = LayBonus(BONUS_BRAKE_MONSTERS);
    ASSERT_TRUE(RunUntil([&] { return board->tutorialDialog != nullptr; }, 10));
    EXPECT_EQ(board->tutorialStep, 16);
    EXPECT_NE(board->tutorialPointerFrame, -1) << "the pointer beside the bonus shows with the message";
    CloseMessage();
    EXPECT_EQ(board->tutorialPointerFrame, -1);
    // Waiting for the step to leave 16 ends the run on either outcome, 15 or 17, and the next
    // check tells which.
    ASSERT_TRUE(RunUntil([&] { return board->tutorialStep != 16; }, 1000));
    EXPECT_EQ(board->tutorialStep, 17);
    EXPECT_EQ(board->mouseX, drop.x + FrameWidthOf(IMAGE_BONUS) / 2);
    EXPECT_TRUE(FetchSentFor(drop));
}

TEST_F(TutorialBoard, ABonusGoneBeforeThePointerArrivesIsWaitedForAgain)
{
    board->tutorialStep = 15;
    LayBonus(BONUS_BRAKE_MONSTERS);
    ASSERT_TRUE(RunUntil([&] { return board->tutorialDialog != nullptr; }, 10));
    CloseMessage();
    // Removed once the message is closed, so the pointer glides towards a bonus that no longer
    // exists.
    board->bonusDrops.clear();
    ASSERT_TRUE(RunUntil([&] { return board->tutorialStep != 16; }, 1000));
    EXPECT_EQ(board->tutorialStep, 15);
    EXPECT_TRUE(board->heroJobs.empty());
    EXPECT_NE(board->actionMode, 1);

    const BonusDrop drop = LayBonus(BONUS_BRAKE_MONSTERS);
    ASSERT_TRUE(RunUntil([&] { return board->tutorialDialog != nullptr; }, 10)) << "the lesson starts again";
    CloseMessage();
    ASSERT_TRUE(RunUntil([&] { return board->tutorialStep != 16; }, 1000));
    EXPECT_EQ(board->tutorialStep, 17);
    EXPECT_TRUE(FetchSentFor(drop));
}

TEST_F(TutorialBoard, EachBonusBroughtHomeReachesTheBarOnceItsFlightEnds)
{
    const auto brakes = [&] {
        return std::count(board->inventory.begin(), board->inventory.end(), BONUS_BRAKE_MONSTERS);
    };
    board->SetBonusArrow(100, 300, 653, 11);
    driver->Step(20, true);
    EXPECT_EQ(brakes(), 0) << "still flying";
    EXPECT_GT(board->bonusArrow.x, 100);
    // The board holds one flight at a time, so starting a second must first deliver the bonus
    // still on its way.
    board->SetBonusArrow(200, 300, 653, 11);
    EXPECT_EQ(brakes(), 1) << "a second one home while the first flies: the first is in the bar";
    // A length of 0 marks that no flight is under way.
    ASSERT_TRUE(RunUntil([&] { return board->bonusArrow.length == 0; }, 2000));
    EXPECT_EQ(brakes(), 2);
    board->SetBonusArrow(653, 11, 653, 11);
    EXPECT_EQ(brakes(), 3) << "a flight of no length is home at once";
    EXPECT_EQ(board->bonusArrow.length, 0);
}
