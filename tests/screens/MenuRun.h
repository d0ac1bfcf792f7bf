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

    // From the main menu through the story into the first level, as a player does.
    void PlayIntoFirstLevel()
    {
        constexpr int kStoryNextX = 750;
        constexpr int kStoryNextY = 550;
        Steps(2);
        Click(600, 100);
        ASSERT_TRUE(StepUntil([&] { return app->storyLineScreen != nullptr; }, 2000));
        for (int guard = 0; guard < 40 && app->storyLineScreen != nullptr; ++guard) {
            Steps(120);
            Click(kStoryNextX, kStoryNextY);
        }
        ASSERT_EQ(app->storyLineScreen, nullptr);
        ASSERT_TRUE(board->IsInGame());
    }
};
