#include "TestApp.h"
#include "WidgetTestFont.h"

#include "framework/Clock.h"
#include "framework/Dialog.h"
#include "framework/DialogButton.h"
#include "framework/EditWidget.h"
#include "framework/HeadlessDriver.h"
#include "framework/KeyCodes.h"
#include "framework/MemoryImage.h"
#include "framework/WidgetManager.h"

#include <gtest/gtest.h>

namespace Sexy {
namespace {

// A widget under the dialogs that counts what reaches it.
struct Backdrop : Widget {
    Backdrop() { wantsFocus = true; }
    void OnMouseDown(int, int, int) override { ++presses; }
    int presses = 0;
};

// A dialog with a field of its own that joins and leaves the manager with it.
struct DialogWithField : Dialog {
    DialogWithField(int dialogId, bool isModal)
        : Dialog(nullptr, nullptr, dialogId, isModal, "", "", "OK", BUTTONS_FOOTER)
    {
    }
    void OnAttachedToManager(WidgetManager* manager) override
    {
        Dialog::OnAttachedToManager(manager);
        manager->AddWidget(&field);
        if (focusFieldOnAttach)
            manager->SetFocus(&field);
    }
    void OnDetachedFromManager(WidgetManager* manager) override
    {
        Dialog::OnDetachedFromManager(manager);
        manager->RemoveWidget(&field);
    }
    EditWidget field{0, nullptr};
    bool focusFieldOnAttach = false;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetClock(&clock);
        app.InitApp();
        app.journal.clear();
        driver = std::make_unique<HeadlessDriver>(app);
        backdrop.SetBounds(0, 0, 800, 600);
        app.widgetManager->AddWidget(&backdrop);
        app.widgetManager->SetFocus(&backdrop);
    }
    void TearDown() override
    {
        app.widgetManager->RemoveWidget(&backdrop);
        driver->Finish();
        SetClock(nullptr);
    }

    void Click(int x, int y)
    {
        driver->MouseMove(x, y);
        driver->MouseDown(x, y, kClickLeft);
        driver->MouseUp(x, y, kClickLeft);
    }

    AppEnvironment environment;
    ManualClock clock;
    TestApp app;
    std::unique_ptr<HeadlessDriver> driver;
    Backdrop backdrop;
};

TEST_F(DialogTest, AnswersReachTheApplicationAsDialogIdPlusButtonId)
{
    MemoryImage buttonImage(30, 10);
    buttonImage.SetFrameGrid(3);
    auto* dialog = new Dialog(nullptr, &buttonImage, 7, true, "Sure?", "", "", Dialog::BUTTONS_YES_NO);
    dialog->SetBounds(200, 200, 248, 100);
    app.OpenDialog(7, dialog);
    // Content 24 px in from every side: buttons (200 - 8) / 2 wide, their bottom on the content's.
    ASSERT_EQ(dialog->yesButton->GetRect(), Rect(24, 66, 96, 10));
    ASSERT_EQ(dialog->noButton->GetRect(), Rect(128, 66, 96, 10));

    Click(200 + 30, 200 + 70);
    EXPECT_EQ(dialog->result, 1000);
    Click(200 + 130, 200 + 70);
    EXPECT_EQ(dialog->result, 1001);
    EXPECT_EQ(app.journal, (std::vector<std::string>{"OnButtonActivated(1007)", "OnButtonActivated(1008)"}));
    EXPECT_EQ(backdrop.presses, 0);
}

TEST_F(DialogTest, OpeningTheSameIdReplacesTheOpenDialog)
{
    auto* first = app.ShowDialog(3, false, "one", "", "OK", Dialog::BUTTONS_FOOTER);
    auto* second = new Dialog(nullptr, nullptr, 3, false, "two", "", "OK", Dialog::BUTTONS_FOOTER);
    app.OpenDialog(3, second);
    EXPECT_EQ(app.FindDialog(3), second);
    EXPECT_EQ(app.CountOpenDialogs(), 1);
    EXPECT_FALSE(app.widgetManager->HasWidget(first));
    app.OpenDialog(3, second);
    EXPECT_EQ(app.CountOpenDialogs(), 1);
    EXPECT_EQ(app.widgetManager->GetWidgets().back(), second);
    EXPECT_EQ(app.widgetManager->focusWidget, second);

    app.RemoveDialogById(99);
    app.RemoveDialogById(3);
    EXPECT_EQ(app.CountOpenDialogs(), 0);
    EXPECT_EQ(app.FindDialog(3), nullptr);
    driver->Step();
}

TEST_F(DialogTest, ModalDialogTakesTheMouseWhileWhatLiesBelowKeepsUpdating)
{
    auto* dialog = app.ShowDialog(5, true, "modal", "", "OK", Dialog::BUTTONS_FOOTER);
    dialog->SetBounds(300, 250, 200, 100);
    const int updatesBefore = backdrop.updateCount;
    Click(10, 10);
    driver->Step(3);
    EXPECT_EQ(backdrop.presses, 0);
    EXPECT_EQ(backdrop.updateCount, updatesBefore + 3);

    app.RemoveDialog(dialog);
    Click(10, 10);
    EXPECT_EQ(backdrop.presses, 1);
}

TEST_F(DialogTest, FocusFallsBackWhenTheFocusedDialogOrItsFieldLeaves)
{
    auto* withField = new DialogWithField(1, true);
    withField->SetBounds(100, 100, 300, 200);
    app.OpenDialog(1, withField);
    app.widgetManager->SetFocus(&withField->field);
    auto* message = app.ShowDialog(2, true, "note", "", "OK", Dialog::BUTTONS_FOOTER);
    EXPECT_EQ(app.widgetManager->focusWidget, message);

    app.RemoveDialog(message);
    EXPECT_EQ(app.widgetManager->focusWidget, withField) << "the topmost remaining dialog";

    app.widgetManager->SetFocus(&withField->field);
    app.RemoveDialog(withField);
    EXPECT_EQ(app.widgetManager->focusWidget, &backdrop) << "back to the widget that had it before";
    driver->Step();
    EXPECT_FALSE(app.widgetManager->HasWidget(withField));
}

TEST_F(DialogTest, AFieldTheDialogFocusedWhileAttachingKeepsTheFocus)
{
    auto* withField = new DialogWithField(1, true);
    withField->focusFieldOnAttach = true;
    withField->SetBounds(100, 100, 300, 200);
    app.OpenDialog(1, withField);
    EXPECT_EQ(app.widgetManager->focusWidget, &withField->field);
    app.RemoveDialog(withField);
    EXPECT_EQ(app.widgetManager->focusWidget, &backdrop);
    driver->Step();
}

TEST_F(DialogTest, EveryButtonPressPlaysThePressSound)
{
    TempFolder sounds;
    ASSERT_TRUE(app.soundManager->LoadSound(5, WriteBeep(sounds)));
    Dialog::SetPressSound(5);
    MemoryImage buttonImage(30, 10);
    buttonImage.SetFrameGrid(3);
    auto* dialog = new Dialog(nullptr, &buttonImage, 8, true, "", "", "OK", Dialog::BUTTONS_FOOTER);
    dialog->SetBounds(0, 0, 200, 100);
    DialogButton extra(43, dialog);
    extra.SetBounds(10, 10, 50, 20);
    dialog->AddWidget(&extra);
    app.OpenDialog(8, dialog);
    driver->TakeStartedSounds();

    Click(20, 20);
    driver->MouseDown(50, 70, kClickLeft); // the footer button, 10 px tall above the bottom inset
    EXPECT_EQ(driver->TakeStartedSounds(), (std::vector<int>{5, 5}));
    driver->MouseUp(50, 70, kClickLeft);
    EXPECT_EQ(app.journal, std::vector<std::string>{"OnButtonActivated(1008)"});
    Dialog::SetPressSound(0);
    dialog->RemoveWidget(&extra);
}

TEST_F(DialogTest, OnlyTheDialogsOwnAnswerButtonsReport)
{
    struct ExtraButtonDialog : Dialog {
        ExtraButtonDialog() : Dialog(nullptr, nullptr, 42, true, "", "", "", BUTTONS_NONE) {}
        void OnButtonActivated(int buttonId) override
        {
            activated.push_back(buttonId);
            Dialog::OnButtonActivated(buttonId);
        }
        std::vector<int> activated;
    };
    auto* dialog = new ExtraButtonDialog;
    dialog->SetBounds(0, 0, 400, 300);
    DialogButton extra(43, dialog);
    extra.SetBounds(10, 10, 50, 20);
    dialog->AddWidget(&extra);
    app.OpenDialog(42, dialog);

    Click(20, 20);
    EXPECT_EQ(dialog->activated, std::vector<int>{43});
    EXPECT_EQ(dialog->result, -1);
    EXPECT_TRUE(app.journal.empty());
    dialog->RemoveWidget(&extra);
}

TEST_F(DialogTest, DrawsHeaderAndWrappedLinesInTheirColours)
{
    TempFolder fonts;
    const auto font = MakeTestFont(fonts, 16);
    auto* dialog =
        new Dialog(nullptr, nullptr, 9, false, "HEADER", "word word word word word word", "", Dialog::BUTTONS_NONE);
    dialog->SetHeaderFont(font.get());
    dialog->SetLinesFont(font.get());
    dialog->SetColor(Dialog::COLOR_HEADER, Color(255, 0, 0));
    dialog->SetColor(Dialog::COLOR_LINES, Color(0, 0, 255));
    dialog->SetBounds(0, 0, 200, 200);
    app.OpenDialog(9, dialog);

    const int lineSpacing = font->GetLineSpacing();
    const int linesHeight = Widget::MeasureWrappedText(font.get(), dialog->lines, 200 - 48 - 4, lineSpacing);
    EXPECT_GE(linesHeight, 2 * lineSpacing) << "the lines wrap inside the content area";

    const MemoryImage& frame = driver->Draw();
    bool red = false;
    bool blue = false;
    for (int y = 24; y < 24 + font->GetHeight(); ++y)
        for (int x = 0; x < 200; ++x)
            red = red || frame.GetPixel(x, y) == Color(255, 0, 0);
    const int linesTop = 24 + font->GetHeight() + dialog->spaceAfterHeader;
    for (int y = linesTop; y < linesTop + linesHeight; ++y)
        for (int x = 0; x < 200; ++x)
            blue = blue || frame.GetPixel(x, y) == Color(0, 0, 255);
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
}

} // namespace
} // namespace Sexy
