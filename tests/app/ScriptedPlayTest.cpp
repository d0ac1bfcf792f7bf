#include "PlayerScript.h"
#include "ProgramRun.h"

#include "framework/ImageLib.h"
#include "framework/MemoryImage.h"

#include <gtest/gtest.h>

namespace {

// The main menu reads a press where the mouse last moved, as a real pointer always is over the
// place it presses; a script's click far from the last move must still press what it points at.
TEST(ScriptedPlay, AClickPressesWhereItPointsNotWhereTheMouseLastMoved)
{
    SKIP_UNLESS_MEDIA_COMPLETE();
    ScratchFolder folder;
    const std::string shot = folder / "story.png";
    PlayerScript player;
    EnterFirstName(player, "Mira");
    player.At(1000, "move 10 590");
    player.At(1010, "click 600 100"); // Play
    player.Shot(1500, shot);
    const std::string script = folder.Write("play.txt", player.Text());
    const ProgramRun run =
        RunProgram(QUINDARAVETH_DATA_DIR, folder / "user", {"--updates", "1501", "--script", script});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();

    const auto frame = Sexy::ImageLib::LoadImage(shot);
    ASSERT_NE(frame, nullptr);
    const Sexy::Color corner = frame->GetPixel(5, 5);
    EXPECT_TRUE(corner.r < 20 && corner.g < 20 && corner.b < 20)
        << "the story's black page, not the menu's sky: " << int(corner.r) << "," << int(corner.g) << ","
        << int(corner.b);
}

} // namespace
