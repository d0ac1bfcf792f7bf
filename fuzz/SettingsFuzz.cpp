// The settings file: read, fetched, and written back readable.
#include "FuzzInput.h"
#include "framework/SettingsStore.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string& path = WriteFuzzInput("settings.conf", data, size);
    Sexy::SettingsStore store(path);
    int i = 0;
    double d = 0;
    std::string text;
    // Each name is fetched as all three types, so text also meets the number conversions.
    for (const char* name : {"MusicVolume", "SfxVolume", "Muted", "ScreenMode", "PreferredX", "User", "Help"}) {
        store.FetchInt(name, i);
        store.FetchDouble(name, d);
        store.FetchText(name, text);
    }
    // Only a file that loaded without a problem is changed; a fresh store on the same path must
    // then load without one too.
    if (!store.GetLoadProblem().empty())
        return 0;
    store.StoreInt("InProgress", 1);
    if (!Sexy::SettingsStore(path).GetLoadProblem().empty())
        std::abort();
    return 0;
}
