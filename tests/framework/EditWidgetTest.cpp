#include "WidgetTestFont.h"

#include "framework/Clipboard.h"
#include "framework/EditListener.h"
#include "framework/EditWidget.h"
#include "framework/KeyCodes.h"
#include "framework/WidgetManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Sexy {
namespace {

struct EditJournal : EditListener {
    void OnTextSubmitted(int, const std::string& text) override { submitted.push_back(text); }
    void OnTextChanged(int, const std::string& text) override { changed.push_back(text); }
    bool AcceptsChar(int, char32_t ch) override { return ch != U'!'; }

    std::vector<std::string> submitted;
    std::vector<std::string> changed;
};

class EditWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        font = MakeTestFont(folder);
        ASSERT_TRUE(font->IsLoaded());
        edit.SetFont(font.get());
        edit.SetBounds(0, 0, 300, 30);
        manager.AddWidget(&edit);
        manager.SetFocus(&edit);
    }
    void TearDown() override { manager.RemoveWidget(&edit); }

    void Type(const std::u32string& text)
    {
        for (const char32_t ch : text)
            manager.KeyChar(ch);
    }
    void Press(int key)
    {
        manager.KeyDown(key);
        manager.KeyUp(key);
    }
    void WithModifier(int modifier, int key)
    {
        manager.KeyDown(modifier);
        Press(key);
        manager.KeyUp(modifier);
    }

    TempFolder folder;
    std::unique_ptr<ImageFont> font;
    EditJournal journal;
    EditWidget edit{4, &journal};
    WidgetManager manager;
};

TEST_F(EditWidgetTest, TypingEditingKeysAndEnter)
{
    Type(U"hello world");
    EXPECT_EQ(edit.GetText(), "hello world");
    Press(KEYCODE_HOME);
    Press(KEYCODE_DELETE);
    Press(KEYCODE_END);
    Press(KEYCODE_BACK);
    EXPECT_EQ(edit.GetText(), "ello worl");
    WithModifier(KEYCODE_CONTROL, KEYCODE_LEFT);
    EXPECT_EQ(edit.cursorPos, 5);
    WithModifier(KEYCODE_CONTROL, KEYCODE_LEFT);
    EXPECT_EQ(edit.cursorPos, 0);
    WithModifier(KEYCODE_CONTROL, KEYCODE_RIGHT);
    EXPECT_EQ(edit.cursorPos, 4);
    Type(U"!x");
    EXPECT_EQ(edit.GetText(), "ellox worl");
    Press(KEYCODE_RETURN);
    EXPECT_EQ(journal.submitted, (std::vector<std::string>{"ellox worl"}));
    EXPECT_EQ(journal.changed.back(), "ellox worl");
}

TEST_F(EditWidgetTest, TypingAfterAClickKeepsEveryCharacter)
{
    manager.MouseDown(5, 5, kClickLeft);
    manager.MouseUp(5, 5, kClickLeft);
    Type(U"abc");
    EXPECT_EQ(edit.GetText(), "abc");
}

TEST_F(EditWidgetTest, ShiftSelectsAndTypingReplacesTheSelection)
{
    Type(U"abcdef");
    manager.KeyDown(KEYCODE_SHIFT);
    Press(KEYCODE_LEFT);
    Press(KEYCODE_LEFT);
    manager.KeyUp(KEYCODE_SHIFT);
    EXPECT_EQ(edit.GetSelectedText(), "ef");
    Type(U"Z");
    EXPECT_EQ(edit.GetText(), "abcdZ");
    EXPECT_FALSE(edit.HasSelection());
}

TEST_F(EditWidgetTest, CopyCutPasteAndUndoThroughControlCharacters)
{
    Type(U"one two");
    manager.KeyDown(KEYCODE_SHIFT);
    WithModifier(KEYCODE_CONTROL, KEYCODE_LEFT);
    manager.KeyUp(KEYCODE_SHIFT);
    ASSERT_EQ(edit.GetSelectedText(), "two");
    manager.KeyChar(kCharCut);
    EXPECT_EQ(edit.GetText(), "one ");
    EXPECT_EQ(GetClipboardText(), "two");
    manager.KeyChar(kCharPaste);
    manager.KeyChar(kCharPaste);
    EXPECT_EQ(edit.GetText(), "one twotwo");
    manager.KeyChar(kCharUndo);
    EXPECT_EQ(edit.GetText(), "one two");
    Press(KEYCODE_HOME);
    manager.KeyDown(KEYCODE_SHIFT);
    Press(KEYCODE_END);
    manager.KeyUp(KEYCODE_SHIFT);
    manager.KeyChar(kCharCopy);
    EXPECT_EQ(GetClipboardText(), "one two");
    EXPECT_EQ(edit.GetText(), "one two");
}

TEST_F(EditWidgetTest, LimitsCutTypingAndPasting)
{
    edit.maxChars = 10;
    SetClipboardText("abcdefghijkl\nsecond line");
    manager.KeyChar(kCharPaste);
    EXPECT_EQ(edit.GetText(), "abcdefghij");
    Type(U"k");
    EXPECT_EQ(edit.GetText(), "abcdefghij");

    edit.SetText("");
    edit.maxChars = -1;
    SetClipboardText("a!b\rc");
    manager.KeyChar(kCharPaste);
    EXPECT_EQ(edit.GetText(), "ab"); // cut at the carriage return, the refused "!" left out

    edit.SetText("");
    edit.maxPixels = font->MeasureString("WWW");
    Type(U"WWWW");
    EXPECT_EQ(edit.GetText(), "WWW");
}

TEST_F(EditWidgetTest, CharactersWithoutAGlyphAreNotInserted)
{
    Type(U"a\U0010FFFDb");
    EXPECT_EQ(edit.GetText(), "ab");
}

} // namespace
} // namespace Sexy
