#pragma once

#include "battlefield/BoardRun.h"
#include "framework/Dialog.h"
#include "framework/KeyCodes.h"
#include "framework/DialogButton.h"
#include "screens/dialogs/DialogIds.h"

#include <string>

// The game on its shipped data from a first start, driven only by what a player can do: keys,
// typed text and the mouse, with every update drawn (the title menu acts while it draws).
class MenuRun : public BoardRun {
protected:
    void Steps(int count) { driver->Step(count, true); }

    void Click(int x, int y)
    {
        driver->MouseMove(x, y);
        driver->MouseDown(x, y, Sexy::kClickLeft);
        driver->MouseUp(x, y, Sexy::kClickLeft);
        Steps(2);
    }

    void Key(int key)
    {
        driver->KeyDown(key);
        driver->KeyUp(key);
        Steps(1);
    }

    // Runs drawn updates until `done` holds; false when it did not within `limit` updates.
    bool StepUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Steps(1);
        }
        return done();
    }

    void SaveFrame(const std::string& name)
    {
        driver->Draw();
        const std::string path = std::string(QUINDARAVETH_BINARY_DIR) + "/" + name + ".png";
        EXPECT_TRUE(driver->SaveFrame(path)) << path;
    }

    // The name entry of the first start answered with `name`.
    void EnterFirstName(const std::string& name)
    {
        ASSERT_TRUE(StepUntil([&] { return app->FindDialog(Sexy::DIALOG_INPUT_NAME) != nullptr; }, 10));
        for (int i = 0; i < 12; ++i)
            driver->KeyDown(Sexy::KEYCODE_BACK);
        driver->Text(name);
        Key(Sexy::KEYCODE_RETURN);
    }

    std::string UserFile(const std::string& name) const { return folder / ("user/" + name); }

    // The plain dialog's first (yes) or second (no) button clicked at its centre.
    void PressDialogButton(int dialogId, bool first)
    {
        Sexy::Dialog* dialog = app->FindDialog(dialogId);
        ASSERT_NE(dialog, nullptr) << "dialog " << dialogId << " is open";
        Sexy::DialogButton* button = first ? dialog->yesButton : dialog->noButton;
        ASSERT_NE(button, nullptr);
        Click(dialog->x + button->x + button->width / 2, dialog->y + button->y + button->height / 2);
    }

    // The tutorial's welcome closed with a key, then Esc and yes to the question whether to skip it.
    void SkipTutorial()
    {
        ASSERT_TRUE(board->tutorialMode);
        ASSERT_TRUE(StepUntil([&] { return board->tutorialDialog != nullptr; }, 10));
        Key(Sexy::KEYCODE_SPACE);
        ASSERT_EQ(board->tutorialDialog, nullptr);
        Key(Sexy::KEYCODE_ESCAPE);
        PressDialogButton(Sexy::DIALOG_SKIP_TUTORIAL, true);
        ASSERT_FALSE(board->tutorialMode);
    }

    // From the main menu through the story, skipping the tutorial, into the first level, as a
    // player does.
    void PlayIntoFirstLevel()
    {
        constexpr int kStoryNextX = 750;
        constexpr int kStoryNextY = 550;
        Steps(2);
        Click(600, 100);
        ASSERT_TRUE(StepUntil([&] { return app->storyLineScreen != nullptr; }, 2000));
        for (int guard = 0; guard < 40 && !board->tutorialMode; ++guard) {
            Steps(120);
            if (!board->tutorialMode)
                Click(kStoryNextX, kStoryNextY);
        }
        SkipTutorial();
        ASSERT_NE(app->storyLineScreen, nullptr) << "the story comes back after the tutorial";
        driver->MouseMove(kStoryNextX, kStoryNextY);
        Steps(80);
        Click(kStoryNextX, kStoryNextY);
        ASSERT_EQ(app->storyLineScreen, nullptr);
        ASSERT_TRUE(board->IsInGame());
        if (!explainsGame)
            MeetEveryMonsterType();
    }
};
