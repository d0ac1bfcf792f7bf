/*
 * Drives buttons, checkboxes, sliders and lists, mostly through the mouse calls of a
 * WidgetManager, and checks what they report and what state they keep. Journal stands in for the
 * four listener types and adds each report as text to one list, so a single comparison covers
 * content, order and number of calls. The list tests share a fixture with a test font, and two of
 * them draw into a MemoryImage and read colours back from its pixels.
 */
#include "WidgetTestFont.h"

#include "framework/ButtonListener.h"
#include "framework/Checkbox.h"
#include "framework/CheckboxListener.h"
#include "framework/Graphics.h"
#include "framework/HyperlinkWidget.h"
#include "framework/KeyCodes.h"
#include "framework/ListListener.h"
#include "framework/ListWidget.h"
#include "framework/MemoryImage.h"
#include "framework/ScrollbarWidget.h"
#include "framework/Slider.h"
#include "framework/SliderListener.h"
#include "framework/WidgetManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Sexy {
namespace {

// onToggle and slider are optional: when they are unset, the report is only recorded.
struct Journal : ButtonListener, CheckboxListener, SliderListener, ListListener {
    void OnButtonDown(int id) override { calls.push_back("down " + std::to_string(id)); }
    void OnButtonActivated(int id) override { calls.push_back("activated " + std::to_string(id)); }
    void OnCheckboxToggled(int id, bool checked) override
    {
        // Recorded before onToggle runs, so a report caused from inside the hook lands after this
        // one: "on", then "off".
        calls.push_back("toggled " + std::to_string(id) + " " + (checked ? "on" : "off"));
        if (onToggle)
            onToggle();
    }
    void OnSliderValueChanged(int id, double value) override
    {
        // The value is written as a rounded percentage: 0.75 * 100 + 0.5 is 75.5, cut to 75. The
        // suffix shows whether the slider counted itself as dragging at the moment of the report.
        calls.push_back("slider " + std::to_string(id) + " " + std::to_string(static_cast<int>(value * 100 + 0.5)) +
                        (slider != nullptr && slider->isDragging ? " dragging" : ""));
    }
    void OnListItemClicked(int id, int row, int clicks) override
    {
        calls.push_back("list " + std::to_string(id) + " row " + std::to_string(row) + " x" + std::to_string(clicks));
    }

    std::vector<std::string> calls;
    std::function<void()> onToggle;
    const Slider* slider = nullptr;
};

TEST(ButtonWidgetTest, ActivatesOnlyWhenReleasedOverTheButton)
{
    WidgetManager manager;
    Journal journal;
    HyperlinkWidget button(7, &journal);
    button.SetBounds(100, 100, 50, 20);
    manager.AddWidget(&button);

    manager.MouseMove(110, 110);
    manager.MouseDown(110, 110, kClickLeft);
    EXPECT_EQ(button.GetState(), ButtonWidget::STATE_DOWN);
    // Leaving with the button held down returns it to normal, and the release outside adds no
    // "activated". That press leaves only the first "down 7".
    manager.MouseMove(300, 300);
    EXPECT_EQ(button.GetState(), ButtonWidget::STATE_NORMAL);
    manager.MouseUp(300, 300, kClickLeft);

    manager.MouseMove(110, 110);
    manager.MouseDown(110, 110, kClickRight);
    // The right click adds nothing to the journal; the second "down 7" comes from the left press
    // that follows.
    manager.MouseUp(110, 110, kClickRight);
    manager.MouseDown(110, 110, kClickLeft);
    manager.MouseUp(110, 110, kClickLeft);

    EXPECT_EQ(journal.calls, (std::vector<std::string>{"down 7", "down 7", "activated 7"}));
    EXPECT_EQ(button.GetState(), ButtonWidget::STATE_OVER);
    EXPECT_TRUE(manager.WantsHandCursor());
}

TEST(CheckboxTest, TogglesOnPressAndMayBeResetFromItsOwnListener)
{
    WidgetManager manager;
    Journal journal;
    Checkbox box(15, &journal);
    box.SetBounds(0, 0, 20, 20);
    manager.AddWidget(&box);

    // The listener refuses the change by resetting the box from inside the report.
    journal.onToggle = [&] {
        journal.onToggle = nullptr;
        box.SetChecked(false, true);
    };
    manager.MouseDown(5, 5, kClickLeft);
    manager.MouseUp(5, 5, kClickLeft);
    EXPECT_FALSE(box.IsChecked());

    box.SetChecked(true, false);
    // The box is already checked, so asking for a report has no effect. The silent change before
    // it is not recorded either, and the journal keeps its two entries.
    box.SetChecked(true, true);
    EXPECT_TRUE(box.IsChecked());
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"toggled 15 on", "toggled 15 off"}));
}

TEST(SliderTest, TrackClickReportsOnceThenDragReportsWhileDragging)
{
    MemoryImage track(40, 10);
    MemoryImage thumb(20, 10);
    WidgetManager manager;
    Journal journal;
    Slider slider(&track, &thumb, 13, &journal);
    journal.slider = &slider;
    slider.SetBounds(0, 0, 220, 10);
    slider.SetValue(0.0);
    manager.AddWidget(&slider);

    // The thumb spans 0..19; a press at x 110 centres it there: (110 - 10) / 200.
    manager.MouseDown(110, 5, kClickLeft);
    EXPECT_DOUBLE_EQ(slider.value, 0.5);
    // The press left the thumb at 100..119, held at its middle, so x 160 gives (160 - 10) / 200 =
    // 0.75. At x 500 the result is limited to 1.0.
    manager.MouseMove(160, 5);
    manager.MouseMove(500, 5);
    manager.MouseUp(500, 5, kClickLeft);
    EXPECT_FALSE(slider.isDragging);

    // A press on the thumb itself reports nothing until it moves.
    manager.MouseDown(215, 5, kClickLeft);
    // At value 1.0 the thumb spans 200..219, so x 215 is on it and does not count as a track
    // click.
    manager.MouseUp(215, 5, kClickLeft);

    EXPECT_EQ(journal.calls,
              (std::vector<std::string>{"slider 13 50", "slider 13 75 dragging", "slider 13 100 dragging"}));
    EXPECT_DOUBLE_EQ(slider.value, 1.0);
}

// The list holds pointers to the font and the journal, and the manager holds one to the list.
// Members are destroyed in reverse order, so the list goes first while the others still exist;
// TearDown takes it out of the manager before that.
class ListWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        font = MakeTestFont(folder);
        ASSERT_TRUE(font->IsLoaded());
        list = std::make_unique<ListWidget>(3, font.get(), &journal);
        // Room for exactly three rows, which the scrolling test relies on.
        list->SetBounds(0, 0, 200, font->GetLineSpacing() * 3);
        manager.AddWidget(list.get());
    }
    void TearDown() override { manager.RemoveWidget(list.get()); }

    TempFolder folder;
    std::unique_ptr<ImageFont> font;
    Journal journal;
    WidgetManager manager;
    std::unique_ptr<ListWidget> list;
};

// Declared early because a test uses it before its definition further down.
Color TextColorOfRow(const MemoryImage& frame, int rowTop, int rowHeight);

TEST_F(ListWidgetTest, ClickReportsTheRowWithoutSelectingIt)
{
    list->AppendRow("first");
    list->AppendRow("second");
    const int rowHeight = font->GetLineSpacing();

    manager.MouseDown(10, rowHeight + 2, kClickLeft);
    manager.MouseUp(10, rowHeight + 2, kClickLeft);
    manager.MouseDown(10, rowHeight * 2 + 2, kClickLeft); // below the last row
    manager.MouseUp(10, rowHeight * 2 + 2, kClickLeft);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"list 3 row 1 x1"}));
    EXPECT_EQ(list->selectedIndex, -1);

    list->SetSelected(1);
    EXPECT_EQ(list->selectedIndex, 1);
}

// The profile list relies on this: after the selected row goes, the row that moved up into its
// place is the selection.
TEST_F(ListWidgetTest, TheSelectionIsAnIndexThatOnlyRowsPastTheEndClear)
{
    list->AppendRow("first");
    list->AppendRow("second");
    list->SetSelected(1);
    // Inserting above the selection does not shift the index: it was on "second" and now names
    // "first". The first removal leaves two rows, so index 1 is still valid; the next leaves one
    // row, and the selection becomes -1.
    list->InsertRow(0, "zero");
    EXPECT_EQ(list->selectedIndex, 1);
    EXPECT_EQ(list->GetRowText(1), "first");
    list->RemoveRow(1);
    EXPECT_EQ(list->selectedIndex, 1);
    EXPECT_EQ(list->GetRowText(1), "second");
    list->RemoveRow(1);
    EXPECT_EQ(list->selectedIndex, -1) << "past the last row";
}

TEST_F(ListWidgetTest, RenamingARowKeepsItsColourAndTheSelection)
{
    list->SetColors({Color(0, 0, 0), Color(255, 255, 0), Color(0, 255, 232), Color(255, 255, 0), Color(128, 128, 128),
                     Color(190, 0, 80)});
    list->AppendRow("first");
    list->AppendRow("MMMM");
    list->SetRowColor(1, Color(255, 0, 0));
    list->SetSelected(1);
    list->SetRowText(1, "MMMMMM");
    // There is no row 5, so this changes nothing and the count stays 2.
    list->SetRowText(5, "nowhere");
    EXPECT_EQ(list->GetRowText(1), "MMMMMM");
    EXPECT_EQ(list->selectedIndex, 1);
    EXPECT_EQ(list->GetRowCount(), 2);

    MemoryImage frame(200, list->height);
    Graphics g(frame);
    // A selected row is drawn on a fill of (128, 128, 128), whose sum of 384 beats pure red's 255,
    // so TextColorOfRow would return the fill instead of the text.
    list->SetSelected(-1);
    list->Draw(&g);
    const int rowHeight = font->GetLineSpacing();
    EXPECT_EQ(TextColorOfRow(frame, rowHeight, rowHeight), Color(255, 0, 0));
}

TEST_F(ListWidgetTest, RowsOutsideTheListAreIgnored)
{
    list->AppendRow("only");
    list->SetSelected(5);
    list->SetRowColor(-1, Color(1, 2, 3));
    list->SetRowColor(1, Color(1, 2, 3));
    list->RemoveRow(1);
    list->RemoveRow(-1);
    list->InsertRow(3, "far");
    EXPECT_EQ(list->GetRowCount(), 1);
    EXPECT_EQ(list->GetRowText(7), "");
    EXPECT_EQ(list->selectedIndex, -1);
}

// The brightest pixel of one row: the text's own colour where a glyph is fully covered.
Color TextColorOfRow(const MemoryImage& frame, int rowTop, int rowHeight)
{
    Color brightest(0, 0, 0);
    for (int y = rowTop; y < rowTop + rowHeight; ++y)
        for (int x = 0; x < frame.GetWidth(); ++x) {
            const Color c = frame.GetPixel(x, y);
            // Brightness is the plain sum of the three channels, so this works only while the text
            // is brighter than its background. A row that is black throughout gives black.
            if (c.r + c.g + c.b > brightest.r + brightest.g + brightest.b)
                brightest = c;
        }
    return brightest;
}

TEST_F(ListWidgetTest, RowColourReplacesTheTextColours)
{
    // As the checks below show, the third colour is used for ordinary row text and the fifth for
    // the selection's fill.
    list->SetColors({Color(0, 0, 0), Color(255, 255, 0), Color(0, 255, 232), Color(255, 255, 0), Color(128, 128, 128),
                     Color(190, 0, 80)});
    list->AppendRow("MMMM");
    list->AppendRow("MMMM");
    list->AppendRow("MMMM");
    list->SetRowColor(1, Color(255, 0, 0));
    list->SetSelected(2);

    MemoryImage frame(200, list->height);
    Graphics g(frame);
    list->Draw(&g);
    const int rowHeight = font->GetLineSpacing();
    EXPECT_EQ(TextColorOfRow(frame, 0, rowHeight), Color(0, 255, 232));
    EXPECT_EQ(TextColorOfRow(frame, rowHeight, rowHeight), Color(255, 0, 0));
    // The last column lies beyond the short text, so it shows the fill alone.
    EXPECT_EQ(frame.GetPixel(199, rowHeight * 2 + 1), Color(128, 128, 128)); // the selection's fill
}

TEST_F(ListWidgetTest, ScrollbarFollowsTheRowsAndScrollsThem)
{
    ScrollbarWidget bar(9, list.get());
    bar.SetBounds(200, 0, 20, list->height);
    list->SetScrollbar(&bar);
    // With no rows there is nothing to scroll and the bar is hidden; it appears once the six rows
    // exceed the three that fit.
    EXPECT_FALSE(bar.visible);
    for (int i = 0; i < 6; ++i)
        list->AppendRow("row " + std::to_string(i));
    EXPECT_TRUE(bar.visible);
    // The maximum counts rows, not positions. The highest value is the maximum less the page, 6 -
    // 3 = 3, which is why setting 10 below ends at 3.
    EXPECT_DOUBLE_EQ(bar.GetMaxValue(), 6.0);
    EXPECT_DOUBLE_EQ(bar.GetPageSize(), 3.0);

    list->OnMouseWheel(-1);
    EXPECT_DOUBLE_EQ(bar.GetValue(), 1.0);
    // A point near the top edge gives the first visible row, so this shows how far the list has
    // scrolled.
    EXPECT_EQ(list->GetRowAt(5, 1), 1);
    bar.SetValue(10.0);
    EXPECT_DOUBLE_EQ(bar.GetValue(), 3.0);
    EXPECT_EQ(list->GetRowAt(5, 1), 3);
    list->ClearRows();
    EXPECT_FALSE(bar.visible);
}

} // namespace
} // namespace Sexy
