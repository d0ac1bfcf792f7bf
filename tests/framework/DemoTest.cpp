/*
 * Runs the demo as a separate program through the shell, without a window and on a fixed clock,
 * and judges it by its exit status, its captured output and the PNG pictures it leaves behind.
 * Each test has its own TempFolder for scripts, pictures and output. RunDemo returns only after
 * the program has ended, so results can be read straight afterwards. The test of a held script
 * runs it on a second thread instead and talks to it through a marker file.
 */
#include "TempFolder.h"

#include "framework/ImageLib.h"
#include "framework/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace Sexy {
namespace {

const std::string kDemo = std::string(QUINDARAVETH_BINARY_DIR) + "/sexy_demo";
const std::string kGolden = std::string(QUINDARAVETH_SOURCE_DIR) + "/tests/framework/golden/demo.png";

// Gives the program's exit status, or -1 when it did not exit normally, for example when a signal
// ended it. Normal and error output both go to out.txt, which each call overwrites, so read it
// before running again in the same folder.
int RunDemo(const TempFolder& folder, const std::string& arguments)
{
    const std::string command = kDemo + " --headless --fixed-clock --user-dir " + folder.Path() + " " + arguments +
                                " >" + (folder / "out.txt") + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct FrameDifference {
    int largest = 0;
    double share = 0.0; // of pixels with a channel off by more than 24
};

// Both images must have the same size, since the loops follow a and read b at the same positions.
// A pixel counts by its worst channel: off by 30 in red alone, it adds one to the share.
FrameDifference Compare(const MemoryImage& a, const MemoryImage& b)
{
    FrameDifference d;
    int off = 0;
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = 0; x < a.GetWidth(); ++x) {
            const Color p = a.GetPixel(x, y);
            const Color q = b.GetPixel(x, y);
            const int diff =
                std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
            d.largest = std::max(d.largest, diff);
            off += diff > 24 ? 1 : 0;
        }
    }
    d.share = static_cast<double>(off) / (a.GetWidth() * a.GetHeight());
    return d;
}

TEST(DemoTest, HeadlessFrameMatchesTheGoldenImage)
{
    TempFolder folder;
    const std::string shot = folder / "frame.png";
    ASSERT_EQ(RunDemo(folder, "--updates 5 --screenshot " + shot), 0) << TempFolder::Read(folder / "out.txt");
    const auto frame = ImageLib::LoadImage(shot);
    const auto golden = ImageLib::LoadImage(kGolden);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(golden, nullptr);
    ASSERT_EQ(frame->GetWidth(), 800);
    ASSERT_EQ(frame->GetHeight(), 600);
    const FrameDifference d = Compare(*frame, *golden);
    // An 800 by 600 frame has 480000 pixels, so fewer than 960 of them may be off by more than 24.
    EXPECT_LT(d.share, 0.002) << "largest channel difference " << d.largest;
}

TEST(DemoTest, ScriptInputReachesTheWidgetsAndItsQuitEndsTheRun)
{
    TempFolder folder;
    // The click and the shot share update 3, with the click listed first, so the picture already
    // shows its effect. The quit at update 6 must win over the 1000 updates asked for below.
    const std::string script = folder.Write("input.txt", "# pointer and a click, a shot, then quit\n"
                                                         "2 move 700 500\n"
                                                         "3 click 700 500\n"
                                                         "3 shot " +
                                                             (folder / "after.png") +
                                                             "\n"
                                                             "6 quit\n");
    const std::string last = folder / "last.png";
    ASSERT_EQ(RunDemo(folder, "--updates 1000 --script " + script + " --screenshot " + last), 0)
        << TempFolder::Read(folder / "out.txt");
    const auto after = ImageLib::LoadImage(folder / "after.png");
    ASSERT_NE(after, nullptr);
    const Color mark = after->GetPixel(700, 500);
    // The darkest channel is tested, so the pixel must be nearly white, not merely bright in one
    // colour.
    EXPECT_GT(std::min({mark.r, mark.g, mark.b}), 240) << "the pointer mark sits where the script moved";
    const auto golden = ImageLib::LoadImage(kGolden);
    ASSERT_NE(golden, nullptr);
    // The click counter changed the text, so the frame differs from the untouched one there.
    EXPECT_NE(Compare(*after, *golden).largest, 0);
    const auto lastFrame = ImageLib::LoadImage(last);
    ASSERT_NE(lastFrame, nullptr);
    const Color ball = lastFrame->GetPixel(722, 412);
    EXPECT_GT(ball.r, ball.g + 50) << "the drifting ball is where update 6 leaves it, not update 1000";
}

TEST(DemoTest, AScriptWaitHoldsItsUpdateUntilTheMarkerIsRemoved)
{
    TempFolder folder;
    const std::string marker = folder / "held";
    const std::string script = folder.Write("input.txt", "2 shot " + (folder / "two.png") + "\n3 wait " + marker +
                                                             "\n3 shot " + (folder / "three.png") + "\n4 quit\n");
    // Means "still running": RunDemo returns -1 or a status from 0 up, so -2 cannot be a result.
    std::atomic<int> exitCode{-2};
    std::thread run([&] { exitCode = RunDemo(folder, "--updates 1000 --script " + script); });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Stops when the marker appears, when the run ends early or after 60 seconds, so a broken run
    // cannot hang the test here.
    while (!std::filesystem::exists(marker) && exitCode == -2 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // What is seen during the hold is only stored, and checked after the join. A failing ASSERT
    // returns at once, and destroying a thread that has not been joined ends the whole test
    // program.
    const bool marked = std::filesystem::exists(marker);
    // Held, however long the other side takes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int whileHeld = exitCode;
    const bool twoDrawn = std::filesystem::exists(folder / "two.png");
    const bool threeDrawn = std::filesystem::exists(folder / "three.png");
    // Must come before the join: the program waits for the marker to go, and the join waits for
    // the program. If no marker was ever written, this does nothing.
    std::filesystem::remove(marker);
    run.join();
    ASSERT_TRUE(marked) << TempFolder::Read(folder / "out.txt");
    EXPECT_EQ(whileHeld, -2) << "the run went on past its wait";
    EXPECT_TRUE(twoDrawn);
    EXPECT_FALSE(threeDrawn) << "update 3 ran before the marker was removed";
    EXPECT_EQ(exitCode, 0) << TempFolder::Read(folder / "out.txt");
    EXPECT_TRUE(std::filesystem::exists(folder / "three.png"));
}

TEST(DemoTest, AScriptWaitWhoseMarkerCannotBeWrittenEndsTheRunAsFailed)
{
    TempFolder folder;
    const std::string blocker = folder.Write("plain.txt", "a file, not a folder");
    // A path below a plain file cannot be created, so the wait at update 3 fails. Status 1 shows
    // that this ended the run, not the quit at 900.
    const std::string script = folder.Write("input.txt", "3 wait " + blocker + "/held\n900 quit\n");
    EXPECT_EQ(RunDemo(folder, "--updates 1000 --script " + script), 1);
    const std::string out = TempFolder::Read(folder / "out.txt");
    EXPECT_NE(out.find("Cannot write the script's wait marker " + blocker + "/held"), std::string::npos) << out;
}

} // namespace
} // namespace Sexy
