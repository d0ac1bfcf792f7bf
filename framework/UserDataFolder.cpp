/*
 * Works out where user data and settings are kept, trying an explicit folder, then environment
 * variables, then a folder under the home. FindUserDataFolder also creates its folder, and
 * SetupUserDataFolder stores the outcome, even an empty one, for GetUserDataFolder.
 * GetSettingsFilePath only builds a path and does not use the stored folder.
 */
#include "framework/UserDataFolder.h"

#include "framework/FileUtil.h"

#include <cstdlib>
#include <iostream>
#include <mutex>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace Sexy {

namespace {

std::mutex gUserDataMutex;
std::string gUserDataFolder;

std::string Environment(const char* name)
{
    // Unset and empty variables both come back empty, so callers treat them alike.
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder()
{
    std::string home = Environment("HOME");
    if (!home.empty())
        return home;
    std::vector<char> scratch(16384);
    passwd entry{};
    passwd* found = nullptr;
    // pw_dir points into scratch, so it has to be copied into the returned string before scratch
    // goes away.
    if (getpwuid_r(getuid(), &entry, scratch.data(), scratch.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

// $variable when set and not empty, else ~/fallback; empty when there is no home either.
std::string XdgBase(const char* variable, const char* fallback)
{
    std::string base = Environment(variable);
    if (!base.empty())
        return base;
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/" + fallback;
}

std::string WithTrailingSlash(std::string folder)
{
    // An empty folder stays empty: adding the slash would turn it into the root folder.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// A name used as one folder level; "." and ".." would climb out of the base folder.
bool IsUsableFolderName(const std::string& name) { return !name.empty() && name != "." && name != ".."; }

} // namespace

std::string FindUserDataFolder(const std::string& companyName, const std::string& productName,
                               const std::string& userDir)
{
    std::string folder = userDir;
    if (folder.empty())
        folder = Environment("SEXY_USERDATA_DIR");
    if (folder.empty()) {
        const std::string base = XdgBase("XDG_DATA_HOME", ".local/share");
        if (base.empty())
            return {};
        folder = base;
        for (const std::string& part : {companyName, productName}) {
            // An unusable name is skipped, not replaced: with an empty companyName the folder is
            // the base followed by productName alone.
            if (IsUsableFolderName(part))
                folder += "/" + part;
        }
    }
    folder = WithTrailingSlash(folder);
    if (!CreateFolderPath(folder)) {
        std::cerr << "Cannot create the user-data folder " << folder << "; using the working folder\n";
        return {};
    }
    return folder;
}

std::string SetupUserDataFolder(const std::string& companyName, const std::string& productName,
                                const std::string& userDir)
{
    std::string folder = FindUserDataFolder(companyName, productName, userDir);
    // The lock covers just the store; finding and creating the folder run before it and do not
    // hold up GetUserDataFolder.
    const std::lock_guard lock(gUserDataMutex);
    gUserDataFolder = folder;
    return folder;
}

std::string GetUserDataFolder()
{
    const std::lock_guard lock(gUserDataMutex);
    return gUserDataFolder;
}

std::string GetSettingsFilePath(const std::string& registryKey, const std::string& userDir)
{
    if (!userDir.empty())
        return WithTrailingSlash(userDir) + "settings.conf";
    std::string folder = Environment("SEXY_CONFIG_DIR");
    if (folder.empty())
        folder = XdgBase("XDG_CONFIG_HOME", ".config");
    if (folder.empty())
        return {};
    std::size_t start = 0;
    // For A\B the parts are A (0 to 1) and B (2 to 3), then start is 4 and the loop ends. A
    // doubled or trailing separator gives an empty part, which is skipped.
    while (start <= registryKey.size()) {
        std::size_t end = registryKey.find('\\', start);
        if (end == std::string::npos)
            end = registryKey.size();
        const std::string part = registryKey.substr(start, end - start);
        if (IsUsableFolderName(part))
            folder = WithTrailingSlash(folder) + part;
        start = end + 1;
    }
    return WithTrailingSlash(folder) + "settings.conf";
}

} // namespace Sexy
