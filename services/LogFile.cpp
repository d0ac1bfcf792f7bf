/*
 * Writes the time-stamped lines of the log and holds them back until a file has been opened.
 * LogMessage builds each line and passes it to WriteLine, which chooses between the early list and
 * the stream; Open later empties that list into the file. One mutex guards all of this state.
 */
#include "services/LogFile.h"

#include <ctime>
#include <iostream>

namespace Sexy {

namespace {

const char* LevelTag(int level)
{
    switch (level) {
    case LOG_INFO:
        return "[INFO] ";
    case LOG_WARNING:
        return "[WARNING] ";
    case LOG_ERROR:
        return "[ERROR] ";
    default:
        return "";
    }
}

std::string TimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%m/%d/%y %H:%M:%S", &local);
    return text;
}

} // namespace

LogFile::~LogFile() { Close(); }

void LogFile::Open(const std::string& path)
{
    const std::lock_guard lock(mutex);
    stream.close();
    stream.clear();
    stream.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    // Set even if the open failed, which ends the collecting of early lines for good.
    opened = true;
    for (const std::string& line : earlyLines)
        stream << line;
    earlyLines.clear();
    stream.flush();
}

bool LogFile::IsOpen()
{
    const std::lock_guard lock(mutex);
    return stream.is_open();
}

void LogFile::Close()
{
    const std::lock_guard lock(mutex);
    if (stream.is_open())
        stream.close();
}

// The caller must hold the mutex; locking it again here would deadlock.
void LogFile::WriteLine(const std::string& line)
{
    if (!opened) {
        std::cerr << line;
        earlyLines.push_back(line);
        return;
    }
    stream << line;
    stream.flush();
}

void LogMessage(const std::string& text, int level, LogFile& log)
{
    const std::lock_guard lock(log.mutex);
    // Only the directly preceding message counts, whatever its level: errors A, B, A give three
    // lines, A, A gives one.
    if (level == LOG_ERROR && text == log.lastMessage)
        return;
    log.WriteLine(TimeStamp() + " " + LevelTag(level) + text + "\n");
    log.lastMessage = text;
}

} // namespace Sexy
