#pragma once

#include "TempFolder.h"

#include "framework/SexyAppBase.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// Keeps an application's settings and user files inside a fresh folder and makes sure it
// runs without a window.
class AppEnvironment {
public:
    AppEnvironment()
    {
        ::setenv("SEXY_HEADLESS", "1", 1);
        ::setenv("SEXY_CONFIG_DIR", (folder / "config").c_str(), 1);
        ::setenv("SEXY_USERDATA_DIR", (folder / "user").c_str(), 1);
    }
    ~AppEnvironment()
    {
        ::unsetenv("SEXY_CONFIG_DIR");
        ::unsetenv("SEXY_USERDATA_DIR");
    }
    AppEnvironment(const AppEnvironment&) = delete;
    AppEnvironment& operator=(const AppEnvironment&) = delete;

    std::string SettingsFile() const { return folder / "config/Testers/Probe/settings.conf"; }

    TempFolder folder;
};

// The game's hooks as plain state, with a journal of the calls the framework makes.
class TestApp : public Sexy::SexyAppBase {
public:
    TestApp()
    {
        companyName = "Testers";
        productName = "Probe";
        registryKey = companyName + "\\" + productName;
        title = "Probe";
    }

    void RequestQuit() override
    {
        journal.push_back("RequestQuit");
        ShutDownApp();
    }
    void SetGamePaused(bool p) override
    {
        journal.push_back(p ? "SetGamePaused(true)" : "SetGamePaused(false)");
        paused = p;
    }
    bool IsGamePaused() override { return paused; }
    bool GetShowHelp() override { return showHelp; }
    void SetShowHelp(bool show) override
    {
        journal.push_back(show ? "SetShowHelp(true)" : "SetShowHelp(false)");
        showHelp = show;
    }
    bool GetShowTooltips() override { return showTooltips; }
    void SetShowTooltips(bool show) override
    {
        journal.push_back(show ? "SetShowTooltips(true)" : "SetShowTooltips(false)");
        showTooltips = show;
    }
    void OnButtonActivated(int id) override { journal.push_back("OnButtonActivated(" + std::to_string(id) + ")"); }

    void LoadGameData() override
    {
        if (loadGameData)
            loadGameData();
    }
    void OnLoadingDone() override
    {
        if (onLoadingDone)
            onLoadingDone();
    }

    std::function<void()> loadGameData;
    std::function<void()> onLoadingDone;
    std::vector<std::string> journal;
    bool paused = false;
    bool showHelp = false;
    bool showTooltips = false;
};
