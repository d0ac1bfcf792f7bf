#pragma once

#include "BoardRun.h"

#include "app/ProfileFiles.h"
#include "framework/Dialog.h"
#include "framework/DialogButton.h"
#include "framework/MemoryImage.h"
#include "screens/dialogs/DialogIds.h"

// A game with a profile, so that it has a save file, and helpers to answer dialogs the way a
// player does: by clicking their buttons.
class FlowRun : public BoardRun {
protected:
    void SetUp() override
    {
        BoardRun::SetUp();
        if (HasFatalFailure())
            return;
        app->userSlots["Tester"] = 3;
        app->currentUser = "Tester";
    }

    std::string SavePath() const { return folder / "user/save/save3.sav"; }

    Sexy::Dialog* Open(int id) const { return app->FindDialog(id); }

    void Click(int x, int y)
    {
        driver->MouseMove(x, y);
        driver->MouseDown(x, y, 1);
        driver->MouseUp(x, y, 1);
    }

    // Clicks the dialog's first (yes) or second (no) button at its centre.
    void Press(int dialogId, bool first)
    {
        Sexy::Dialog* dialog = app->FindDialog(dialogId);
        ASSERT_NE(dialog, nullptr) << "dialog " << dialogId << " is open";
        Sexy::DialogButton* button = first ? dialog->yesButton : dialog->noButton;
        ASSERT_NE(button, nullptr);
        driver->Step(1, true);
        Click(dialog->x + button->x + button->width / 2, dialog->y + button->y + button->height / 2);
        driver->Step(1, false);
    }

    // A high-score table the next scores cannot enter, so that a lost game goes straight on to
    // its game-over dialog.
    void FillHighScores()
    {
        app->highScores.clear();
        for (std::size_t i = 0; i < Sexy::HighScoreTableLength(app->publisherEdition); ++i)
            app->highScores.push_back({"Champion", 1000000000});
    }

    // The village falls to the monsters of the running level: nothing defends it.
    void LoseLevel()
    {
        RunToFirstWave();
        board->health = 1;
        ASSERT_TRUE(RunUntil([&] { return board->gameOver != 0; }, 300000)) << "the village never fell";
    }

    // The last wave has ended; the Board waits before it ends the level.
    void WinLevel()
    {
        RunToFirstWave();
        board->levelWonTick = board->nowTick;
        ASSERT_TRUE(RunUntil([&] { return Open(Sexy::DIALOG_LEVEL_END) != nullptr; }, 1000))
            << "the level-end dialog did not open";
    }

    void SaveShot(const std::string& name)
    {
        driver->Draw();
        EXPECT_TRUE(driver->SaveFrame(std::string(QUINDARAVETH_BINARY_DIR) + "/" + name + ".png"));
    }
};
