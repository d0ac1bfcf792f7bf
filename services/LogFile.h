#pragma once

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace Sexy {

enum LogLevel : int {
    LOG_INFO = 0,
    LOG_WARNING = 1,
    LOG_ERROR = 2,
};

// The game's one text log. Lines logged before Open are printed to stderr and kept, so that
// failures during start-up (the text table is read before the log opens) still reach the file.
class LogFile {
public:
    LogFile() = default;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile();

    // Truncates the file. When it cannot be created every later line is dropped silently.
    void Open(const std::string& path);
    void Close();
    // False when the last Open could not create the file.
    bool IsOpen();

private:
    friend void LogMessage(const std::string& text, int level, LogFile& log);

    void WriteLine(const std::string& line);

    std::mutex mutex;
    std::ofstream stream;
    std::string lastMessage;
    bool opened = false;
    std::vector<std::string> earlyLines;
};

// One line: "MM/DD/YY HH:MM:SS [TAG] text". An error equal to the last message is not repeated.
void LogMessage(const std::string& text, int level, LogFile& log);

} // namespace Sexy
