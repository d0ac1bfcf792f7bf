/*
 * Draws small widget trees into a memory image and checks both the pixels and the order of the
 * Draw calls. Painter widgets overfill their area and leave the Graphics changed, so a missing
 * clip or a leaked state shows up in the frame or in the recorded values. The fixture holds the
 * frame, the manager and the shared journal, which keeps growing over several draws within one
 * test.
 */
#include "framework/Graphics.h"
#include "framework/MemoryImage.h"
#include "framework/Widget.h"
#include "framework/WidgetManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Sexy {
namespace {

// Fills far beyond its own bounds in its colour, then spoils the graphics state, so that
// clipping and the fresh state of the next widget both show.
class Painter : public Widget {
public:
    Painter(const Color& c, std::vector<std::string>& journalRef, std::string widgetName)
        : color(c), journal(journalRef), name(std::move(widgetName))
    {
    }
    void Draw(Graphics* g) override
    {
        // The state is read before anything is changed, so the seen values are those the widget
        // was handed.
        journal.push_back(name);
        seenColor = g->GetColor();
        seenBlend = g->GetBlendMode();
        g->SetColor(color);
        g->FillRect(-1000, -1000, 3000, 3000);
        g->SetBlendMode(1);
        g->SetColor(Color(1, 2, 3, 4));
        g->Translate(7, 7);
        if (onDraw)
            onDraw();
    }

    Color color;
    Color seenColor;
    // Starts at a value the test does not expect, so a widget that was not drawn cannot pass the
    // check for blend mode 0.
    int seenBlend = -1;
    std::function<void()> onDraw;

private:
    std::vector<std::string>& journal;
    std::string name;
};

// The painters are locals of the test body, so they are destroyed before the manager and journal
// kept here.
class WidgetDrawTest : public ::testing::Test {
protected:
    void DrawAll()
    {
        // Wipes the pixels of the previous draw, but the journal is left alone.
        frame.Clear(gColorBlack);
        manager.DrawScreen(Graphics(frame));
    }

    MemoryImage frame{200, 150};
    WidgetManager manager;
    std::vector<std::string> journal;
};

TEST_F(WidgetDrawTest, EachWidgetIsTranslatedClippedAndStartsFromTheDefaultState)
{
    Painter parent(Color(255, 0, 0), journal, "parent");
    Painter child(Color(0, 255, 0), journal, "child");
    Painter top(Color(0, 0, 255), journal, "top");
    parent.SetBounds(20, 10, 100, 80);
    child.SetBounds(90, 5, 40, 20); // sticks out of its parent on the right
    top.SetBounds(60, 60, 30, 30);
    parent.AddWidget(&child);
    manager.AddWidget(&parent);
    manager.AddWidget(&top);
    DrawAll();

    // A parent is drawn before its child, and that child before the parent's next sibling.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent", "child", "top"}));
    EXPECT_EQ(frame.GetPixel(19, 10), gColorBlack);
    EXPECT_EQ(frame.GetPixel(20, 10), Color(255, 0, 0));
    // The last pixel inside the parent: 20 + 100 - 1 = 119 across and 10 + 80 - 1 = 89 down.
    EXPECT_EQ(frame.GetPixel(119, 89), Color(255, 0, 0));
    EXPECT_EQ(frame.GetPixel(120, 89), gColorBlack);
    EXPECT_EQ(frame.GetPixel(110, 15), Color(0, 255, 0)) << "child at parent + (90, 5)";
    // The child begins at 20 + 90 = 110 and would reach 149, but its parent ends at 119.
    EXPECT_EQ(frame.GetPixel(125, 15), gColorBlack) << "the child is clipped to its parent";
    EXPECT_EQ(frame.GetPixel(60, 60), Color(0, 0, 255));
    EXPECT_EQ(frame.GetPixel(89, 89), Color(0, 0, 255));
    EXPECT_EQ(frame.GetPixel(95, 95), gColorBlack);
    for (const Painter* p : {&parent, &child, &top}) {
        // With a shared state, the child and top would see the colour (1, 2, 3, 4) and blend mode
        // 1 left by the painter before them.
        EXPECT_EQ(p->seenColor, gColorWhite);
        EXPECT_EQ(p->seenBlend, 0);
    }
}

TEST_F(WidgetDrawTest, HiddenWidgetsAndTheirChildrenAreNotDrawn)
{
    Painter parent(Color(255, 0, 0), journal, "parent");
    Painter child(Color(0, 255, 0), journal, "child");
    parent.SetBounds(0, 0, 50, 50);
    child.SetBounds(0, 0, 10, 10);
    parent.AddWidget(&child);
    manager.AddWidget(&parent);
    parent.SetVisible(false);
    DrawAll();
    EXPECT_TRUE(journal.empty());
    parent.SetVisible(true);
    child.SetVisible(false);
    DrawAll();
    // The hidden parent added nothing in the first draw, so this one entry comes from the second.
    EXPECT_EQ(journal, std::vector<std::string>{"parent"});
}

TEST_F(WidgetDrawTest, WidgetsAddedWhileDrawingWaitAndRemovedOnesAreSkipped)
{
    Painter board(Color(255, 0, 0), journal, "board");
    Painter doomed(Color(0, 255, 0), journal, "doomed");
    Painter dialog(Color(0, 0, 255), journal, "dialog");
    for (Painter* p : {&board, &doomed, &dialog})
        p->SetBounds(0, 0, 10, 10);
    manager.AddWidget(&board);
    manager.AddWidget(&doomed);
    board.onDraw = [&] {
        manager.RemoveWidget(&doomed);
        manager.AddWidget(&dialog);
        // Clearing the action stops the next draw from adding the dialog again. It comes last
        // because the assignment destroys the running lambda with its captures.
        board.onDraw = nullptr;
    };
    DrawAll();
    EXPECT_EQ(journal, std::vector<std::string>{"board"});
    DrawAll();
    // The journal still holds the first draw's entry, so the second draw gave \"board\" and
    // \"dialog\".
    EXPECT_EQ(journal, (std::vector<std::string>{"board", "board", "dialog"}));
}

} // namespace
} // namespace Sexy
