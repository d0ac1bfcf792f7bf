/*
 * Lets a test run an application without a window and see what the framework asks of it.
 * AppEnvironment points the settings and user data variables into a fresh TempFolder, while
 * TestApp turns the framework's hooks into plain fields and journal entries. The two depend on
 * each other's names: the registry key built in TestApp gives the folders that SettingsFile spells
 * out. WriteBeep supplies a small sound file.
 */
#pragma once

#include "TempFolder.h"

#include "framework/SexyAppBase.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// A short mono 16-bit WAV file.
inline std::string WriteBeep(const TempFolder& folder)
{
    // At 44100 samples per second this lasts 10 ms.
    const int samples = 441;
    std::string wav = "RIFF";
    // WAV numbers are stored low byte first, so shifting gives the right order on any machine.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wav += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](uint16_t v) {
        wav += static_cast<char>(v & 0xFF);
        wav += static_cast<char>(v >> 8);
    };
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining headers plus 882 of
    // samples make 918.
    u32(36 + samples * 2);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    u32(44100 * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(samples * 2);
    // Ten samples high and ten low form a square wave of 44100 / 20 = 2205 Hz.
    for (int i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>((i % 20 < 10) ? 8000 : -8000));
    return folder.Write("beep.wav", wav);
}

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
    // This body runs before the member folder is destroyed, so the variables are gone before the
    // folder they name.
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
        // Noted first, so the entry precedes whatever the shutdown adds to the journal.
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
        // Calling an empty std::function throws, so a test that sets no action gets a hook that
        // does nothing.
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
