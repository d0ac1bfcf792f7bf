#pragma once

#include <string>

namespace Sexy {

// Where user files (profiles, saved games, log) live, with a trailing "/": `userDir` (the
// --user-dir option) when not empty, else $SEXY_USERDATA_DIR, else $XDG_DATA_HOME (default
// ~/.local/share) + "/company/product/". The folder is created; when that fails the result is
// empty and paths stay relative to the working folder.
std::string FindUserDataFolder(const std::string& companyName, const std::string& productName,
                               const std::string& userDir = {});

// Runs FindUserDataFolder and remembers the result for GetUserDataFolder.
std::string SetupUserDataFolder(const std::string& companyName, const std::string& productName,
                                const std::string& userDir = {});
// The folder chosen by the last SetupUserDataFolder (empty before it); safe from any thread.
std::string GetUserDataFolder();

// The settings file: "settings.conf" in `userDir` when not empty, else in $SEXY_CONFIG_DIR or
// $XDG_CONFIG_HOME (default ~/.config) followed by the parts of `registryKey` ("\" separates
// them, e.g. "Company\Product" -> ".../Company/Product/settings.conf"). Nothing is created.
// Empty when no home folder can be found.
std::string GetSettingsFilePath(const std::string& registryKey, const std::string& userDir = {});

} // namespace Sexy
