/*
 * Checks that a Script reads timed input commands from text, and that key names map to key codes.
 * Parse goes through the source line by line and either fills the command list, ordered by update
 * number, or gives an error and leaves the list empty. LoadFile does the same for a file and puts
 * its path into the error. The tests compare exact messages, so a change of wording in the parser
 * has to be made here too.
 */
#include "framework/KeyCodes.h"
#include "framework/Script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace Sexy {
namespace {

using Kind = ScriptCommand::Kind;

// The click for update 5 is written first but ends up at index 7, after the seven commands of
// updates 2 to 4. Commands with the same update keep their written order, as the four of update 4
// show.
TEST(ScriptTest, ParsesEveryCommandInUpdateOrder)
{
    Script script;
    std::string error;
    // The last line ends in a carriage return and a newline; the carriage return must not count as
    // an extra word after quit.
    ASSERT_TRUE(script.Parse("# a comment line\n"
                             "\n"
                             "5 click 400 300 right   # trailing comment\n"
                             "2 move 10 20\n"
                             "2 down 1 2 left\n"
                             "3 up 1 2\n"
                             "4 key Enter\n"
                             "4 key f12\n"
                             "4 text Hello world\n"
                             "4 text \"a # b \\\" c\"\n"
                             "6 shot out/frame 1.png\n"
                             "6 wait /tmp/held here\n"
                             "7 quit\r\n",
                             error))
        << error;
    const auto& c = script.GetCommands();
    ASSERT_EQ(c.size(), 11u);
    EXPECT_EQ(c[0].kind, Kind::Move);
    EXPECT_EQ(c[0].update, 2);
    EXPECT_EQ(c[0].x, 10);
    EXPECT_EQ(c[0].y, 20);
    EXPECT_EQ(c[0].line, 4);
    EXPECT_EQ(c[1].kind, Kind::Down);
    EXPECT_FALSE(c[1].rightButton);
    EXPECT_EQ(c[2].kind, Kind::Up);
    EXPECT_EQ(c[3].key, KEYCODE_RETURN);
    EXPECT_EQ(c[4].key, KEYCODE_F12);
    EXPECT_EQ(c[5].argument, "Hello world");
    // Inside quotes a # does not start a comment, and a backslash lets a quote be part of the
    // text.
    EXPECT_EQ(c[6].argument, "a # b \" c");
    EXPECT_EQ(c[7].kind, Kind::Click);
    EXPECT_TRUE(c[7].rightButton);
    EXPECT_EQ(c[7].update, 5);
    // File names run to the end of the line, spaces included, without quotes.
    EXPECT_EQ(c[8].argument, "out/frame 1.png");
    EXPECT_EQ(c[9].kind, Kind::Wait);
    EXPECT_EQ(c[9].argument, "/tmp/held here");
    EXPECT_EQ(c[10].kind, Kind::Quit);
}

TEST(ScriptTest, BadLinesAreReportedWithTheirNumber)
{
    struct Case {
        const char* source;
        const char* error;
    };
    // Update numbers must be whole and start from 1, and commands are case-sensitive, unlike key
    // names: "Quit" is unknown.
    const Case cases[] = {
        {"move 1 2", "line 1: expected an update number from 1, not \"move\""},
        {"1 move 1 2\n0 quit", "line 2: expected an update number from 1, not \"0\""},
        {"-3 quit", "line 1: expected an update number from 1, not \"-3\""},
        {"1x quit", "line 1: expected an update number from 1, not \"1x\""},
        {"\n\n1 jump 3 4", "line 3: unknown command \"jump\""},
        {"1", "line 1: missing command"},
        {"1 move 10", "line 1: move needs x and y"},
        {"1 click a b", "line 1: click needs x and y"},
        {"1 down 1 2 middle", "line 1: button must be left or right, not \"middle\""},
        {"1 move 1 2 3", "line 1: unexpected \"3\" at the end"},
        {"1 key", "line 1: key needs a key name"},
        {"1 key Banana", "line 1: unknown key \"Banana\""},
        {"1 key F13", "line 1: unknown key \"F13\""},
        {"1 text", "line 1: text needs a string"},
        {"1 text \"open", "line 1: missing closing quote"},
        {"1 text \"a\" b", "line 1: unexpected text after the closing quote"},
        {"1 shot   # no name", "line 1: shot needs a file name"},
        {"1 wait", "line 1: wait needs a file name"},
        {"1 quit now", "line 1: unexpected \"now\" at the end"},
        {"1 Quit", "line 1: unknown command \"Quit\""},
    };
    for (const Case& c : cases) {
        Script script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.source, error)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
        // The second case has a valid first line, which must be dropped as well.
        EXPECT_TRUE(script.GetCommands().empty()) << "nothing may run from a bad script: " << c.source;
    }
}

TEST(ScriptTest, FileErrorsNameTheFileAndLine)
{
    const std::string path = testing::TempDir() + "script_test_bad.txt";
    {
        std::ofstream out(path);
        out << "1 move 1 1\n2 fly\n";
    }
    Script script;
    std::string error;
    EXPECT_FALSE(script.LoadFile(path, error));
    EXPECT_EQ(error, path + ":2: unknown command \"fly\"");
    // The second load uses the same path, now without a file, and replaces the old error text.
    std::remove(path.c_str());
    EXPECT_FALSE(script.LoadFile(path, error));
    EXPECT_EQ(error, path + ": cannot read the script: missing");
}

// Names ignore case, and 0 means unknown. F1 to F12 map to 112 to 123, so F0 must not slip through
// as 111, while a lone "F" is the letter key, 70.
TEST(ScriptTest, KeyNames)
{
    struct Case {
        const char* name;
        int code;
    };
    const Case cases[] = {
        {"Enter", 13},    {"return", 13}, {"Esc", 27},      {"ESCAPE", 27},   {"Space", 32}, {"Left", 37},
        {"Up", 38},       {"Right", 39},  {"Down", 40},     {"Backspace", 8}, {"Tab", 9},    {"Shift", 16},
        {"Ctrl", 17},     {"PageUp", 33}, {"PageDown", 34}, {"End", 35},      {"Home", 36},  {"Delete", 46},
        {"A", 65},        {"z", 90},      {"0", 48},        {"9", 57},        {"F1", 112},   {"F12", 123},
        {"Numpad5", 101}, {"F0", 0},      {"F", 70},        {"", 0},          {"Enterr", 0}, {"?", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyCodeFromName(c.name), c.code) << c.name;
}

} // namespace
} // namespace Sexy
