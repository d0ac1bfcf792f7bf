#pragma once

#include "app/GameApp.h"
#include "battlefield/Board.h"
#include "framework/Clock.h"
#include "framework/HeadlessDriver.h"
#include "framework/KeyCodes.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// The game loaded once on the shipped data, headless on a hand-driven clock, left from the title
// screen and the logos so that the Board is the screen in front (null when it never came).
struct BenchGame {
    explicit BenchGame(const std::string& userFolderName)
    {
        const std::filesystem::path user = std::filesystem::temp_directory_path() / userFolderName;
        ::setenv("SEXY_HEADLESS", "1", 1);
        ::setenv("SEXY_CONFIG_DIR", user.c_str(), 1);
        ::setenv("SEXY_USERDATA_DIR", user.c_str(), 1);
        Sexy::SetClock(&clock);
        std::filesystem::current_path(QUINDARAVETH_DATA_DIR);
        app = std::make_unique<Sexy::GameApp>();
        app->InitApp();
        driver = std::make_unique<Sexy::HeadlessDriver>(*app);
        driver->Start();
        driver->WaitForLoading(300000);
        driver->Step(2, false);
        driver->KeyDown(Sexy::KEYCODE_SPACE);
        for (int i = 0; i < 10000 && app->logoScreen != nullptr; ++i)
            driver->Step(1, false);
        board = app->board.get();
    }

    // A benchmark times play, not the explanations that stop the Board: no help tips, and every
    // monster type already met. Call it once the new game has started.
    void ExplainNothing()
    {
        app->SetShowHelp(false);
        for (const auto& [name, type] : app->monsterTypes)
            board->presentedMonsterTypes.push_back(type->imageName);
    }

    Sexy::ManualClock clock;
    std::unique_ptr<Sexy::GameApp> app;
    std::unique_ptr<Sexy::HeadlessDriver> driver;
    Sexy::Board* board = nullptr;
};
