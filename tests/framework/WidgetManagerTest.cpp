/*
 * Checks how the widget manager passes updates, mouse events and keys to widgets, and what happens
 * to focus, hover and capture when widgets come and go. ProbeWidget writes the calls it receives
 * into one journal shared by the fixture, so a test can compare the exact order across several
 * widgets. A typical test builds widgets, empties the journal with Take, drives the manager and
 * compares what was logged. Actions hung on a probe change the widget tree in the middle of an
 * update or a press.
 */
#include "framework/KeyCodes.h"
#include "framework/Widget.h"
#include "framework/WidgetManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Sexy {
namespace {

// Records every call it gets, in one shared journal, and can run an action from a handler.
class ProbeWidget : public Widget {
public:
    ProbeWidget(std::string widgetName, std::vector<std::string>& journalRef, bool* deletedFlag = nullptr)
        : name(std::move(widgetName)), journal(journalRef), deleted(deletedFlag)
    {
    }
    ~ProbeWidget() override
    {
        // The flag lets a test see the moment of deletion without touching the dead widget, so it
        // must outlive the widget.
        if (deleted != nullptr)
            *deleted = true;
    }

    void Update() override
    {
        Widget::Update();
        // Logged before the action runs, so entries caused by the action follow the widget's own.
        // The probe does not touch updateCount, so the count tested below comes from the
        // framework.
        Log("update");
        if (onUpdate)
            onUpdate();
    }
    void OnMouseMove(int mx, int my) override { Log("move " + std::to_string(mx) + "," + std::to_string(my)); }
    void OnMouseDrag(int mx, int my) override { Log("drag " + std::to_string(mx) + "," + std::to_string(my)); }
    void OnMouseDown(int mx, int my, int clicks) override
    {
        Log("down " + std::to_string(mx) + "," + std::to_string(my) + " " + std::to_string(clicks));
        if (onDown)
            onDown();
    }
    void OnMouseUp(int mx, int my, int clicks) override
    {
        Log("up " + std::to_string(mx) + "," + std::to_string(my) + " " + std::to_string(clicks));
    }
    void OnMouseEnter() override { Log("enter"); }
    void OnMouseLeave() override { Log("leave"); }
    void OnMouseWheel(int delta) override { Log("wheel " + std::to_string(delta)); }
    void OnKeyDown(int key) override
    {
        // Logging first puts the key before any focus change that the default handling causes.
        Log("keydown " + std::to_string(key));
        Widget::OnKeyDown(key);
    }
    void OnKeyChar(char32_t ch) override { Log("char " + std::to_string(static_cast<int>(ch))); }
    void OnGotFocus() override { Log("gotfocus"); }
    void OnLostFocus() override { Log("lostfocus"); }
    void OnAttachedToManager(WidgetManager*) override { Log("attached"); }
    void OnDetachedFromManager(WidgetManager*) override { Log("detached"); }

    std::function<void()> onUpdate;
    std::function<void()> onDown;

private:
    void Log(const std::string& what) { journal.push_back(name + ": " + what); }

    std::string name;
    std::vector<std::string>& journal;
    bool* deleted;
};

class WidgetManagerTest : public ::testing::Test {
protected:
    // The fixture owns the widget, and the manager or parent gets a plain pointer. Do not hand
    // such a widget to DeleteLater, or it would be deleted twice; those tests use a plain new.
    ProbeWidget* Make(const std::string& name, int x, int y, int w, int h, bool* deleted = nullptr)
    {
        owned.push_back(std::make_unique<ProbeWidget>(name, journal, deleted));
        owned.back()->SetBounds(x, y, w, h);
        return owned.back().get();
    }
    // Hands over the journal and leaves it empty, so a call whose result is ignored discards the
    // entries of the setup.
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(journal);
        return out;
    }

    std::vector<std::string> journal;
    WidgetManager manager;
    // Declared last and so destroyed first: the widgets die while the manager and the journal they
    // refer to still exist.
    std::vector<std::unique_ptr<ProbeWidget>> owned;
};

using Lines = std::vector<std::string>;

TEST_F(WidgetManagerTest, UpdatesBottomToTopAndCountsPerWidget)
{
    ProbeWidget* a = Make("a", 0, 0, 10, 10);
    ProbeWidget* b = Make("b", 0, 0, 10, 10);
    manager.AddWidget(a);
    manager.AddWidget(b);
    Take();
    manager.UpdateFrame();
    manager.UpdateFrame();
    EXPECT_EQ(Take(), (Lines{"a: update", "b: update", "a: update", "b: update"}));
    EXPECT_EQ(a->updateCount, 2);
    // Updates run from bottom to top, so the widget brought to the front now comes last.
    manager.BringToFront(a);
    manager.UpdateFrame();
    EXPECT_EQ(Take(), (Lines{"b: update", "a: update"}));
}

TEST_F(WidgetManagerTest, WidgetsAddedDuringAnUpdateWaitAndRemovedOnesAreSkipped)
{
    ProbeWidget* a = Make("a", 0, 0, 10, 10);
    ProbeWidget* b = Make("b", 0, 0, 10, 10);
    ProbeWidget* c = Make("c", 0, 0, 10, 10);
    manager.AddWidget(a);
    manager.AddWidget(b);
    a->onUpdate = [&] {
        manager.RemoveWidget(b);
        manager.AddWidget(c);
        a->onUpdate = nullptr;
    };
    Take();
    manager.UpdateFrame();
    // b is removed before its turn and gets no update. c is attached at once, but its first update
    // waits for the next frame.
    EXPECT_EQ(Take(), (Lines{"a: update", "b: detached", "c: attached"}));
    manager.UpdateFrame();
    EXPECT_EQ(Take(), (Lines{"a: update", "c: update"}));
}

TEST_F(WidgetManagerTest, DeferredDeletionHappensAfterTheUpdateAndStopsEvents)
{
    bool deleted = false;
    // Allocated without the fixture because DeleteLater ends in the manager deleting it.
    auto* doomed = new ProbeWidget("doomed", journal, &deleted);
    doomed->SetBounds(0, 0, 50, 50);
    ProbeWidget* killer = Make("killer", 100, 100, 10, 10);
    manager.AddWidget(doomed);
    manager.AddWidget(killer);
    // Focus and hover are set on the doomed widget so that its deletion has something to clear.
    manager.SetFocus(doomed);
    manager.MouseMove(5, 5);
    killer->onUpdate = [&] {
        manager.DeleteLater(doomed);
        EXPECT_FALSE(deleted) << "must stay valid until the update is over";
        killer->onUpdate = nullptr;
    };
    Take();
    manager.UpdateFrame();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(manager.focusWidget, nullptr);
    EXPECT_EQ(manager.overWidget, nullptr);
    manager.MouseDown(5, 5, kClickLeft);
    manager.KeyDown(KEYCODE_SPACE);
    // doomed was added first, so it is updated before killer asks for its deletion. Its detach
    // entry shows that it is unlinked while still a complete ProbeWidget, before its destructor
    // runs. The press and the key afterwards reach nobody.
    EXPECT_EQ(Take(), (Lines{"doomed: update", "killer: update", "doomed: detached"}));
}

TEST_F(WidgetManagerTest, DeletionRequestedInAHandlerWaitsForTheEndOfTheDispatch)
{
    bool deleted = false;
    auto* button = new ProbeWidget("button", journal, &deleted);
    button->SetBounds(0, 0, 50, 50);
    manager.AddWidget(button);
    button->onDown = [&] {
        manager.DeleteLater(button);
        // The widget must survive here, since the running action is stored inside it.
        EXPECT_FALSE(deleted);
    };
    manager.MouseDown(10, 10, kClickLeft);
    // No UpdateFrame is needed: the deletion is carried out before MouseDown returns.
    EXPECT_TRUE(deleted);
    manager.MouseUp(10, 10, kClickLeft);
    EXPECT_EQ(manager.captureWidget, nullptr);
}

TEST_F(WidgetManagerTest, MousePositionsAreRelativeAndChildrenComeFirst)
{
    ProbeWidget* parent = Make("parent", 100, 50, 200, 100);
    ProbeWidget* child = Make("child", 10, 20, 30, 30);
    parent->AddWidget(child);
    manager.AddWidget(parent);
    Take();
    // The child gets the position relative to itself: 115 - 100 - 10 = 5 and 75 - 50 - 20 = 5. The
    // point (105, 55) further down misses the child and is (5, 5) in the parent.
    manager.MouseDown(115, 75, kClickLeft);
    manager.MouseUp(115, 75, kClickLeft);
    manager.MouseDown(105, 55, kClickRight);
    manager.MouseUp(105, 55, kClickRight);
    // A press first moves the hover, so enter and leave appear without any MouseMove. A right
    // click is reported as -1.
    EXPECT_EQ(Take(), (Lines{"child: enter", "child: down 5,5 1", "child: up 5,5 1", "child: leave", "parent: enter",
                             "parent: down 5,5 -1", "parent: up 5,5 -1"}));
}

TEST_F(WidgetManagerTest, CaptureSendsDragsAndTheReleaseToThePressedWidget)
{
    ProbeWidget* a = Make("a", 0, 0, 50, 50);
    ProbeWidget* b = Make("b", 100, 0, 50, 50);
    manager.AddWidget(a);
    manager.AddWidget(b);
    manager.MouseMove(10, 10);
    Take();
    // The double click is reported as 2, and the release repeats that count although it is passed
    // as a single click.
    manager.MouseDown(10, 10, kClickLeftDouble);
    manager.MouseMove(120, 10);
    manager.MouseUp(120, 10, kClickLeft);
    // While a holds the capture, it gets the drag even outside its bounds, and b is entered only
    // after the release.
    EXPECT_EQ(Take(), (Lines{"a: down 10,10 2", "a: drag 120,10", "a: leave", "a: up 120,10 2", "b: enter"}));
}

TEST_F(WidgetManagerTest, ALostReleaseDoesNotSwallowTheNextClicks)
{
    ProbeWidget* a = Make("a", 0, 0, 50, 50);
    ProbeWidget* b = Make("b", 100, 0, 50, 50);
    manager.AddWidget(a);
    manager.AddWidget(b);
    manager.MouseDown(10, 10, kClickLeft);
    // the release happened outside the window and never arrived
    Take();
    manager.MouseDown(110, 10, kClickLeft);
    manager.MouseUp(110, 10, kClickLeft);
    // The new press drops the old capture, so a gets a leave but no late release. In b the
    // position is 110 - 100 = 10.
    EXPECT_EQ(Take(), (Lines{"a: leave", "b: enter", "b: down 10,10 1", "b: up 10,10 1"}));
    EXPECT_EQ(manager.captureWidget, nullptr);
}

TEST_F(WidgetManagerTest, InvisibleDisabledAndMouseInvisibleWidgetsAreSkipped)
{
    ProbeWidget* bottom = Make("bottom", 0, 0, 50, 50);
    ProbeWidget* top = Make("top", 0, 0, 50, 50);
    manager.AddWidget(bottom);
    manager.AddWidget(top);
    // One reason at a time takes top out of the search: hidden in variant 0, disabled in 1,
    // invisible to the mouse in 2.
    for (int variant = 0; variant < 3; ++variant) {
        top->visible = variant != 0;
        top->disabled = variant == 1;
        top->mouseVisible = variant != 2;
        EXPECT_EQ(manager.GetWidgetAt(5, 5), bottom) << "variant " << variant;
    }
    // The last variant left top visible and enabled, so only this flag needs restoring.
    top->mouseVisible = true;
    EXPECT_EQ(manager.GetWidgetAt(5, 5), top);
    // A width of 50 from x = 0 covers 0 to 49.
    EXPECT_EQ(manager.GetWidgetAt(50, 5), nullptr) << "right edge is outside";
}

TEST_F(WidgetManagerTest, ModalWidgetBlocksTheMouseBelowItAndTakesTheHover)
{
    ProbeWidget* board = Make("board", 0, 0, 800, 600);
    ProbeWidget* dialog = Make("dialog", 200, 200, 100, 100);
    ProbeWidget* extra = Make("extra", 0, 0, 50, 50);
    manager.AddWidget(board);
    manager.MouseMove(10, 10);
    EXPECT_TRUE(board->isOver);
    dialog->isModal = true;
    manager.AddWidget(dialog);
    manager.AddWidget(extra); // above the dialog: served
    // The mouse has not moved since it was over the board, yet by the end of this frame the hover
    // has passed to the widget now on top.
    manager.UpdateFrame();
    EXPECT_FALSE(board->isOver);
    EXPECT_TRUE(extra->isOver);
    Take();
    // This point lies on the board but outside dialog and extra. The modal dialog keeps the press,
    // the release and the wheel from the board, so the only entry is the hover leaving extra.
    manager.MouseDown(100, 100, kClickLeft);
    manager.MouseUp(100, 100, kClickLeft);
    manager.MouseWheel(1);
    EXPECT_EQ(Take(), (Lines{"extra: leave"}));
    manager.MouseDown(210, 210, kClickLeft);
    EXPECT_EQ(Take(), (Lines{"dialog: enter", "dialog: down 10,10 1"}));
    manager.MouseUp(210, 210, kClickLeft);
    // With the modal widget gone, the board can be hovered again.
    manager.RemoveWidget(dialog);
    manager.MouseMove(100, 100);
    EXPECT_TRUE(board->isOver);
    EXPECT_TRUE(manager.AcceptsMouse(board));
}

TEST_F(WidgetManagerTest, ReleaseOfAPressBelowANewModalWidgetIsNotDelivered)
{
    ProbeWidget* board = Make("board", 0, 0, 800, 600);
    ProbeWidget* dialog = Make("dialog", 200, 200, 100, 100);
    dialog->isModal = true;
    manager.AddWidget(board);
    // The dialog appears while the board's press is still being handled.
    board->onDown = [&] { manager.AddWidget(dialog); };
    manager.MouseDown(10, 10, kClickLeft);
    Take();
    manager.MouseMove(20, 20);
    manager.MouseUp(20, 20, kClickLeft);
    // The board gets neither the drag nor the release, just the leave, because it now lies below a
    // modal widget.
    EXPECT_EQ(Take(), (Lines{"board: leave"}));
}

TEST_F(WidgetManagerTest, KeysGoToTheFocusedWidgetAndTabFollowsTabNext)
{
    ProbeWidget* first = Make("first", 0, 0, 10, 10);
    ProbeWidget* second = Make("second", 20, 0, 10, 10);
    ProbeWidget* modal = Make("modal", 100, 100, 10, 10);
    first->tabNext = second;
    manager.AddWidget(first);
    manager.AddWidget(second);
    modal->isModal = true;
    manager.AddWidget(modal);
    // The modal widget holds back the mouse, as tested above, but not a focus set by code.
    manager.SetFocus(first); // below a modal widget, still allowed
    manager.KeyDown(KEYCODE_TAB);
    manager.KeyChar(U'x');
    // Tab itself goes to first, and the focus then follows tabNext, so the next character (x is
    // 120) arrives at second.
    EXPECT_EQ(Take(), (Lines{"first: attached", "second: attached", "modal: attached", "first: gotfocus",
                             "first: keydown 9", "first: lostfocus", "second: gotfocus", "second: char 120"}));
    EXPECT_TRUE(second->hasFocus);
    EXPECT_FALSE(first->hasFocus);
}

TEST_F(WidgetManagerTest, PressOnAWidgetThatWantsFocusTakesIt)
{
    ProbeWidget* field = Make("field", 0, 0, 10, 10);
    ProbeWidget* label = Make("label", 20, 0, 10, 10);
    field->wantsFocus = true;
    manager.AddWidget(field);
    manager.AddWidget(label);
    manager.MouseDown(5, 5, kClickLeft);
    manager.MouseUp(5, 5, kClickLeft);
    EXPECT_EQ(manager.focusWidget, field);
    manager.MouseDown(25, 5, kClickLeft);
    manager.MouseUp(25, 5, kClickLeft);
    EXPECT_EQ(manager.focusWidget, field) << "a widget without wantsFocus leaves the focus alone";
}

TEST_F(WidgetManagerTest, RemovingAParentClearsFocusHoverAndCaptureOfItsChildren)
{
    ProbeWidget* dialog = Make("dialog", 0, 0, 100, 100);
    ProbeWidget* button = Make("button", 10, 10, 20, 20);
    dialog->AddWidget(button);
    manager.AddWidget(dialog);
    // Adding the parent also gives the child its manager.
    EXPECT_EQ(button->widgetManager, &manager);
    manager.SetFocus(button);
    // The press makes the button both the hovered and the capturing widget.
    manager.MouseDown(15, 15, kClickLeft);
    EXPECT_EQ(manager.captureWidget, button);
    // The three pointers refer to the child, not to the removed widget, so clearing them has to
    // cover everything below the dialog.
    manager.RemoveWidget(dialog);
    EXPECT_EQ(manager.focusWidget, nullptr);
    EXPECT_EQ(manager.overWidget, nullptr);
    EXPECT_EQ(manager.captureWidget, nullptr);
    EXPECT_EQ(button->widgetManager, nullptr);
    EXPECT_FALSE(button->hasFocus);
    manager.SetFocus(button);
    EXPECT_EQ(manager.focusWidget, nullptr) << "an unmanaged widget cannot take the focus";
}

TEST_F(WidgetManagerTest, DeletingAManagedWidgetUnlinksIt)
{
    auto* w = new ProbeWidget("w", journal);
    manager.AddWidget(w);
    manager.SetFocus(w);
    // Deleted directly, without RemoveWidget or DeleteLater: the destruction itself takes the
    // widget out of the list and drops the focus.
    delete w;
    EXPECT_TRUE(manager.GetWidgets().empty());
    EXPECT_EQ(manager.focusWidget, nullptr);
}

TEST_F(WidgetManagerTest, HandCursorFollowsTheHoveredWidget)
{
    ProbeWidget* link = Make("link", 0, 0, 10, 10);
    link->handCursor = true;
    manager.AddWidget(link);
    manager.MouseMove(5, 5);
    EXPECT_TRUE(manager.WantsHandCursor());
    // The mouse leaving the window ends the hover, and the hand cursor goes with it.
    manager.MouseLeave();
    EXPECT_FALSE(manager.WantsHandCursor());
    EXPECT_FALSE(link->isOver);
}

} // namespace
} // namespace Sexy
