#pragma once

#include "app/GameApp.h"
#include "battlefield/Board.h"
#include "framework/Clock.h"
#include "framework/HeadlessDriver.h"
#include "framework/KeyCodes.h"
#include "framework/Random.h"
#include "screens/dialogs/DialogIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it.
class BoardScratchFolder {
public:
    BoardScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quindaraveth-board-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    ~BoardScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    BoardScratchFolder(const BoardScratchFolder&) = delete;
    BoardScratchFolder& operator=(const BoardScratchFolder&) = delete;

    std::string operator/(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

inline std::string ReadTextFile(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game started in this process on the shipped data folder, its clock driven by hand, left
// from the title screen and the logos so that the Board is the screen in front.
class BoardRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("SEXY_HEADLESS", "1", 1);
        ::setenv("SEXY_CONFIG_DIR", (folder / "user").c_str(), 1);
        ::setenv("SEXY_USERDATA_DIR", (folder / "user").c_str(), 1);
        Sexy::SetClock(&clock);
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(QUINDARAVETH_DATA_DIR);
        app = std::make_unique<Sexy::GameApp>();
        app->InitApp();
        ASSERT_FALSE(app->loadFailed) << "start-up failed:\n" << Log();
        driver = std::make_unique<Sexy::HeadlessDriver>(*app);
        driver->Start();
        ASSERT_TRUE(driver->WaitForLoading(120000)) << "the loading thread did not end";
        driver->Step(2, false);
        ASSERT_FALSE(app->loadFailed) << "loading failed:\n" << Log();
        ASSERT_NE(app->titleScreen, nullptr);
        driver->KeyDown(Sexy::KEYCODE_SPACE);
        driver->KeyUp(Sexy::KEYCODE_SPACE);
        for (int i = 0; i < 10000 && app->logoScreen != nullptr; ++i)
            driver->Step(1, false);
        ASSERT_NE(app->board, nullptr) << "leaving the title screen and the logos makes the Board";
        board = app->board.get();
        if (!explainsGame)
            app->SetShowHelp(false);
        Sexy::CrtSrand(7);
        Sexy::gMTRand.SRand(7);
    }

    void TearDown() override
    {
        if (driver != nullptr)
            driver->Finish();
        driver.reset();
        app.reset();
        std::filesystem::current_path(previousFolder);
        Sexy::SetClock(nullptr);
        ::unsetenv("SEXY_CONFIG_DIR");
        ::unsetenv("SEXY_USERDATA_DIR");
    }

    std::string Log() const { return ReadTextFile(folder / "user/log.txt"); }

    // Starts level `index` as the game does after its menu: a new level with its intro, the
    // Board focused and unpaused.
    void StartLevel(int index)
    {
        board->currentLevelIndex = index;
        board->StartNewGame(false, true);
        if (!explainsGame)
            MeetEveryMonsterType();
        board->SetInGame(true);
        app->FocusBoard(true);
        app->SetGamePaused(false);
    }

    // Runs updates until `done` holds; false when it did not within `limit` updates.
    bool RunUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            driver->Step(1, false);
        }
        return done();
    }

    // From the level start to the first monster on the road.
    void RunToFirstWave()
    {
        ASSERT_TRUE(RunUntil([&] { return !board->monsters.empty(); }, 200000)) << "the first wave never came";
    }

    const Sexy::LevelRecord& Level() const { return *board->GetCurrentLevel(); }

    // As after a game in which every monster type was presented: none stops the level again.
    void MeetEveryMonsterType()
    {
        for (const auto& [name, type] : app->monsterTypes)
            board->presentedMonsterTypes.push_back(type->imageName);
    }

    // A player closes the help tip or the monster description that stands open; true when
    // one did.
    bool CloseExplanation()
    {
        if (app->FindDialog(Sexy::DIALOG_TOOLTIP) == nullptr && app->FindDialog(Sexy::DIALOG_MONSTER_DESC) == nullptr)
            return false;
        driver->KeyDown(Sexy::KEYCODE_ESCAPE);
        driver->KeyUp(Sexy::KEYCODE_ESCAPE);
        return true;
    }

    // The first-time help tips and the first sight of each monster type pause the level; the
    // tests of other things play with the tips turned off and every type already met.
    bool explainsGame = false;

    BoardScratchFolder folder;
    Sexy::ManualClock clock;
    std::filesystem::path previousFolder;
    std::unique_ptr<Sexy::GameApp> app;
    std::unique_ptr<Sexy::HeadlessDriver> driver;
    Sexy::Board* board = nullptr;
};
