#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace Sexy {

// The settings file that stands in for the registry: one "name=value" line per setting, UTF-8,
// names taken exactly. Values escape "\" as "\\", line feeds as "\n" and other control or
// non-UTF-8 bytes as "\xHH", so every value reads back as stored. A damaged file never stops
// the game: what cannot be read is reported once (GetLoadProblem) and left to the defaults. A file that
// is there but cannot be read at all (not a file, unreadable, larger than any settings file) is
// never overwritten: its values may still be good, so stores then last for this run only.
// All members lock, so the loading thread may use the store too.
class SettingsStore {
public:
    // Far more than every setting of the game takes.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    SettingsStore() = default;
    // Reads the file when it exists.
    explicit SettingsStore(std::string path);

    // Switches to another file and reads it; an empty path keeps values in memory only.
    void Open(std::string path);
    std::string GetPath() const;
    // Why the file could not be read, or was read in part, for the application to log and show;
    // empty when it read cleanly or was absent.
    std::string GetLoadProblem() const;
    // The first failed write of this run, with the path and the reason, handed out once; empty
    // otherwise.
    std::string TakeWriteFailure();

    // Absent or unreadable as the type asked for: false, `out` unchanged.
    bool FetchText(const std::string& name, std::string& out) const;
    bool FetchInt(const std::string& name, int& out) const;
    bool FetchDouble(const std::string& name, double& out) const;

    // Each store rewrites the whole file through a temporary file. False when the name is
    // unusable or the file cannot be written; a value with a usable name is still kept for
    // this run.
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
    bool SaveLocked();

    mutable std::mutex mutex;
    std::string path;
    std::map<std::string, std::string> values;
    std::string loadProblem;
    // False while the file on disk holds what could not be read.
    bool mayWrite = true;
    bool writeFailureTold = false;
    std::string writeFailure;
};

} // namespace Sexy
