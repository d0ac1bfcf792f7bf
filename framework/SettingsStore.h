#pragma once

#include <map>
#include <mutex>
#include <string>

namespace Sexy {

// The settings file that stands in for the registry: one "name=value" line per setting, UTF-8,
// names taken exactly. Values escape "\" as "\\", line feeds as "\n" and other control or
// non-UTF-8 bytes as "\xHH", so every value reads back as stored. A damaged file never stops
// the game: what cannot be read is reported on stderr and left to the defaults.
// All members lock, so the loading thread may use the store too.
class SettingsStore {
public:
    SettingsStore() = default;
    // Reads the file when it exists.
    explicit SettingsStore(std::string path);

    // Switches to another file and reads it; an empty path keeps values in memory only.
    void Open(std::string path);
    std::string GetPath() const;

    // Absent or unreadable as the type asked for: false, `out` unchanged.
    bool FetchText(const std::string& name, std::string& out) const;
    bool FetchInt(const std::string& name, int& out) const;
    bool FetchDouble(const std::string& name, double& out) const;

    // Each store rewrites the whole file through a temporary file. False (with a message on
    // stderr) when the name is unusable or the file cannot be written; a value with a usable
    // name is still kept for this run.
    bool StoreText(const std::string& name, const std::string& value);
    bool StoreInt(const std::string& name, int value);
    bool StoreDouble(const std::string& name, double value);

    // A name can hold any UTF-8 text but "=", line breaks and other control characters.
    static bool IsValidName(const std::string& name);
    static std::string EscapeValue(const std::string& value);
    // False on a malformed escape.
    static bool UnescapeValue(const std::string& escaped, std::string& value);

private:
    void LoadLocked();
    bool SaveLocked() const;

    mutable std::mutex mutex;
    std::string path;
    std::map<std::string, std::string> values;
};

} // namespace Sexy
