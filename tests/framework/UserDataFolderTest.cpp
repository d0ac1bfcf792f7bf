/*
 * Checks how the folder for user data and the path of the settings file are chosen from an
 * explicit option, the environment and the home folder. ScopedEnvironment sets the variables for
 * one block and puts the old ones back, so the cases do not disturb each other. The expected paths
 * lie inside a TempFolder, which keeps the user's real folders out of the tests.
 */
#include "framework/UserDataFolder.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace Sexy;

namespace {

// Sets (or, with nullopt, unsets) environment variables for one test and restores them.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, std::optional<std::string>>> changes)
    {
        for (const auto& [name, value] : changes) {
            const char* old = std::getenv(name);
            // The old value is copied because the pointer from getenv may become invalid once the
            // variable is changed. The name is kept as a bare pointer, so it must outlive this
            // object, as string literals do.
            saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            Apply(name, value);
        }
    }
    ~ScopedEnvironment()
    {
        // Going backwards means that a name listed twice ends with its oldest saved value.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            Apply(it->first, it->second);
    }

private:
    static void Apply(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

} // namespace

TEST(UserDataFolder, ChoosesTheFirstOfOptionVariableAndXdgFolder)
{
    TempFolder temp;
    {
        ScopedEnvironment env{{"SEXY_USERDATA_DIR", temp / "env"}, {"XDG_DATA_HOME", temp / "xdg"}};
        EXPECT_EQ(FindUserDataFolder("Co", "Game", temp / "option"), temp / "option/");
        EXPECT_EQ(FindUserDataFolder("Co", "Game"), temp / "env/");
    }
    {
        ScopedEnvironment env{{"SEXY_USERDATA_DIR", std::nullopt}, {"XDG_DATA_HOME", temp / "xdg"}};
        EXPECT_EQ(FindUserDataFolder("Co", "Game"), temp / "xdg/Co/Game/");
    }
    {
        // Neither of the first two variables supplies a folder here, so the path is built from
        // HOME and .local/share.
        ScopedEnvironment env{{"SEXY_USERDATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", temp / "home"}};
        EXPECT_EQ(FindUserDataFolder("Co", "Game"), temp / "home/.local/share/Co/Game/");
    }
    // Finding a folder also creates it, including the missing parents.
    for (const char* made : {"option", "env", "xdg/Co/Game", "home/.local/share/Co/Game"})
        EXPECT_TRUE(std::filesystem::is_directory(temp / made)) << made;
}

TEST(UserDataFolder, EmptyWhenTheFolderCannotBeMade)
{
    TempFolder temp;
    // A plain file stands where a folder is needed, so neither a subfolder of it nor the path
    // itself can become one.
    temp.Write("file", "x");
    ScopedEnvironment env{{"SEXY_USERDATA_DIR", temp / "file/sub"}};
    EXPECT_EQ(FindUserDataFolder("Co", "Game"), "");
    EXPECT_EQ(FindUserDataFolder("Co", "Game", temp / "file"), "");
}

TEST(UserDataFolder, SetupRemembersTheFolder)
{
    TempFolder temp;
    EXPECT_EQ(SetupUserDataFolder("Co", "Game", temp / "u"), temp / "u/");
    EXPECT_EQ(GetUserDataFolder(), temp / "u/");
    temp.Write("blocked", "x");
    // A failed setup replaces the folder remembered from the earlier success instead of leaving it
    // in place.
    EXPECT_EQ(SetupUserDataFolder("Co", "Game", temp / "blocked"), "");
    EXPECT_EQ(GetUserDataFolder(), "");
}

TEST(SettingsFilePath, FollowsTheSameOrderAndSplitsTheRegistryKey)
{
    TempFolder temp;
    {
        ScopedEnvironment env{{"SEXY_CONFIG_DIR", temp / "conf"}, {"XDG_CONFIG_HOME", temp / "xdg"}};
        // The option names the final folder, so no company or game part is added, unlike with the
        // variables below.
        EXPECT_EQ(GetSettingsFilePath("Co\\Game", temp / "option"), temp / "option/settings.conf");
        EXPECT_EQ(GetSettingsFilePath("Co\\Game", temp / "option/"), temp / "option/settings.conf");
        EXPECT_EQ(GetSettingsFilePath("Co\\Game"), temp / "conf/Co/Game/settings.conf");
        // Empty parts and the \"..\" part of the key are dropped. Resolving \"..\" would have
        // given conf/Game instead of conf/Co/Game.
        EXPECT_EQ(GetSettingsFilePath("Co\\\\..\\Game\\"), temp / "conf/Co/Game/settings.conf");
    }
    {
        ScopedEnvironment env{{"SEXY_CONFIG_DIR", std::nullopt}, {"XDG_CONFIG_HOME", temp / "xdg"}};
        EXPECT_EQ(GetSettingsFilePath("Co\\Game"), temp / "xdg/Co/Game/settings.conf");
    }
    {
        ScopedEnvironment env{
            {"SEXY_CONFIG_DIR", std::nullopt}, {"XDG_CONFIG_HOME", std::nullopt}, {"HOME", temp.Path()}};
        EXPECT_EQ(GetSettingsFilePath("Co\\Game"), temp / ".config/Co/Game/settings.conf");
    }
    // Asking for the settings path creates nothing on disk.
    EXPECT_FALSE(std::filesystem::exists(temp / "conf"));
}
