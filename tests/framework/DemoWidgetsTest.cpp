#include "TempFolder.h"

#include "framework/ImageLib.h"
#include "framework/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace Sexy {
namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The demo's widgets dialog, driven by a script the way a player would: every listener call
// the widgets make comes out on stdout.
TEST(DemoWidgetsTest, ScriptedClicksTypingAndADragReachTheListeners)
{
    TempFolder folder;
    const std::string shot = folder / "dialog.png";
    const std::string script = folder.Write("play.script", "# open the dialog, use every widget, answer it\n"
                                                           "2 key W\n"
                                                           "4 click 250 220\n"
                                                           "6 down 300 220\n"
                                                           "8 move 380 220\n"
                                                           "9 move 480 220\n"
                                                           "10 up 480 220\n"
                                                           "12 click 250 285\n"
                                                           "14 click 260 374\n"
                                                           "15 text Hello\n"
                                                           "16 key Backspace\n"
                                                           "17 key Enter\n"
                                                           "20 shot " +
                                                               shot +
                                                               "\n"
                                                               "22 click 300 490\n"
                                                               "24 quit\n");
    const std::string command = std::string(QUINDARAVETH_BINARY_DIR) +
                                "/sexy_demo --headless --fixed-clock --user-dir " + folder.Path() + " --script " +
                                script + " >" + (folder / "out.txt") + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << TempFolder::Read(folder / "out.txt");

    EXPECT_EQ(Lines(TempFolder::Read(folder / "out.txt")), (std::vector<std::string>{
                                                               "checkbox 2 on",
                                                               "slider 3 0.05",
                                                               "slider 3 0.35 dragging",
                                                               "slider 3 0.73 dragging",
                                                               "list 4 row 1 clicks 1",
                                                               "edit 6 changed H",
                                                               "edit 6 changed He",
                                                               "edit 6 changed Hel",
                                                               "edit 6 changed Hell",
                                                               "edit 6 changed Hello",
                                                               "edit 6 changed Hell",
                                                               "edit 6 submitted Hell",
                                                               "button down 1000",
                                                               "answer 1001", // dialog 1, button 1000
                                                               "button 1000",
                                                           }));

    const auto frame = ImageLib::LoadImage(shot);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPixel(200, 80), Color(210, 190, 120)) << "the dialog's frame";
    EXPECT_EQ(frame->GetPixel(249, 224), Color(20, 140, 40)) << "the ticked check box";
}

} // namespace
} // namespace Sexy
