/*
 * Sends messages through LogMessage to a LogFile in a temporary folder, then reads the file back
 * and compares its lines. The helpers split the file into lines and cut off the date and time, so
 * that expected texts can be written as constants. The tests cover the form of a line, the
 * dropping of repeated errors, messages sent before Open, and calls from several threads. Many of
 * them read the file while the log is still open, which works only because each message is written
 * out at once.
 */
#include "services/LogFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>
#include <vector>

using namespace Sexy;

namespace {

// An empty file gives no lines, and a last line is returned whether or not it ends with a line
// feed.
std::vector<std::string> Lines(const std::string& file)
{
    std::vector<std::string> lines;
    std::istringstream in(TempFolder::Read(file));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The text of each line, without its date and time.
std::vector<std::string> Bodies(const std::string& file)
{
    // The stamp takes 18 characters: 8 for the date, a blank, 8 for the time and another blank.
    // Lines that are not longer than that are kept whole.
    std::vector<std::string> bodies;
    for (const std::string& line : Lines(file))
        bodies.push_back(line.size() > 18 ? line.substr(18) : line);
    return bodies;
}

struct Entry {
    std::string text;
    int level;
};

struct SuppressionCase {
    const char* name;
    std::vector<Entry> entries;
    std::vector<std::string> written;
};

class LogSuppression : public testing::TestWithParam<SuppressionCase> {};

} // namespace

TEST(LogFile, LineCarriesDateTimeTagAndText)
{
    TempFolder folder;
    const std::string path = folder.File("log.txt");
    {
        // The inner block destroys the log before the file is read.
        LogFile log;
        log.Open(path);
        LogMessage("Start application. build 342.", LOG_INFO, log);
        LogMessage("careful", LOG_WARNING, log);
        LogMessage("broken", LOG_ERROR, log);
        // Level 7 is none of the three named levels, so the line gets its stamp but no tag.
        LogMessage("plain", 7, log);
    }
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 4u);
    // regex_match must cover the whole line, hence the closing .* for the tag and the text.
    const std::regex stamp(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d .*)");
    for (const std::string& line : lines)
        EXPECT_TRUE(std::regex_match(line, stamp)) << line;
    EXPECT_EQ(lines[0].substr(18), "[INFO] Start application. build 342.");
    EXPECT_EQ(lines[1].substr(18), "[WARNING] careful");
    EXPECT_EQ(lines[2].substr(18), "[ERROR] broken");
    EXPECT_EQ(lines[3].substr(18), "plain");
}

TEST(LogFile, EachLineIsOnDiskWhenTheCallReturns)
{
    TempFolder folder;
    const std::string path = folder.File("log.txt");
    LogFile log;
    log.Open(path);
    LogMessage("first", LOG_ERROR, log);
    // The log is still open here, so the line can be found only if it was not left waiting in a
    // buffer.
    EXPECT_EQ(Bodies(path), std::vector<std::string>{"[ERROR] first"});
}

TEST(LogFile, TextWithLineFeedsIsWrittenUnchanged)
{
    TempFolder folder;
    const std::string path = folder.File("log.txt");
    LogFile log;
    log.Open(path);
    LogMessage("ERROR 0007: File not found!\nDetails: x.csv", LOG_ERROR, log);
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 2u);
    // The message is stamped once, at its start; what follows its line feed stands in the file
    // without date, time or tag.
    EXPECT_EQ(lines[1], "Details: x.csv");
}

TEST_P(LogSuppression, WritesOnlyWhatIsNotARepeatedError)
{
    TempFolder folder;
    const std::string path = folder.File("log.txt");
    LogFile log;
    log.Open(path);
    // All entries go to one log, because whether an error is dropped depends on the message before
    // it.
    for (const Entry& entry : GetParam().entries)
        LogMessage(entry.text, entry.level, log);
    EXPECT_EQ(Bodies(path), GetParam().written);
}

// An error is dropped when its text equals that of the previous message, whatever level that one
// had; infos and warnings are always written. In ErrorAInfoAErrorA the last A is dropped because
// the info before it has the same text, while an info B in between lets A through again. An empty
// error at the very start is dropped too, as if the remembered text began empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogSuppression,
    testing::Values(
        SuppressionCase{"ErrorTwice", {{"A", LOG_ERROR}, {"A", LOG_ERROR}}, {"[ERROR] A"}},
        SuppressionCase{"InfoTwice", {{"A", LOG_INFO}, {"A", LOG_INFO}}, {"[INFO] A", "[INFO] A"}},
        SuppressionCase{"ErrorAErrorBErrorA",
                        {{"A", LOG_ERROR}, {"B", LOG_ERROR}, {"A", LOG_ERROR}},
                        {"[ERROR] A", "[ERROR] B", "[ERROR] A"}},
        SuppressionCase{"ErrorAInfoBErrorA",
                        {{"A", LOG_ERROR}, {"B", LOG_INFO}, {"A", LOG_ERROR}},
                        {"[ERROR] A", "[INFO] B", "[ERROR] A"}},
        SuppressionCase{
            "ErrorAInfoAErrorA", {{"A", LOG_ERROR}, {"A", LOG_INFO}, {"A", LOG_ERROR}}, {"[ERROR] A", "[INFO] A"}},
        SuppressionCase{"ErrorAfterEqualInfo", {{"A", LOG_INFO}, {"A", LOG_ERROR}}, {"[INFO] A"}},
        SuppressionCase{
            "WarningsNeverSuppressed", {{"A", LOG_WARNING}, {"A", LOG_WARNING}}, {"[WARNING] A", "[WARNING] A"}},
        SuppressionCase{"PrefixIsNotEqual", {{"AB", LOG_ERROR}, {"A", LOG_ERROR}}, {"[ERROR] AB", "[ERROR] A"}},
        SuppressionCase{"EmptyErrorFirst", {{"", LOG_ERROR}}, {}}),
    [](const testing::TestParamInfo<SuppressionCase>& info) { return info.param.name; });

TEST(LogFile, SecondRunReplacesTheFirstRunsLog)
{
    TempFolder folder;
    const std::string path = folder.File("log.txt");
    {
        // The first log is gone before the second one opens the same path, as with two runs of the
        // program.
        LogFile log;
        log.Open(path);
        LogMessage("old run", LOG_INFO, log);
    }
    LogFile log;
    log.Open(path);
    LogMessage("new run", LOG_INFO, log);
    EXPECT_EQ(Bodies(path), std::vector<std::string>{"[INFO] new run"});
}

TEST(LogFile, UncreatableFileDropsLinesSilently)
{
    TempFolder folder;
    LogFile log;
    // Opening does not create the missing parent folder, and neither this call nor the messages
    // after it may throw.
    log.Open(folder.File("missing-folder/log.txt"));
    LogMessage("nobody reads this", LOG_ERROR, log);
    LogMessage("nor this", LOG_INFO, log);
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing-folder")));
}

TEST(LogFile, LinesBeforeOpenReachTheFileFirst)
{
    TempFolder folder;
    const std::string path = folder.File("log.txt");
    LogFile log;
    // Until Open is called the message goes to the standard error stream, and it is also held back
    // for the file, where it must come before later lines.
    testing::internal::CaptureStderr();
    LogMessage("Can't open text.csv", LOG_ERROR, log);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("[ERROR] Can't open text.csv"), std::string::npos);
    log.Open(path);
    LogMessage("Start application. build 342.", LOG_INFO, log);
    EXPECT_EQ(Bodies(path),
              (std::vector<std::string>{"[ERROR] Can't open text.csv", "[INFO] Start application. build 342."}));
}

TEST(LogFile, LinesFromSeveralThreadsNeverInterleave)
{
    TempFolder folder;
    const std::string path = folder.File("log.txt");
    LogFile log;
    log.Open(path);
    std::vector<std::thread> threads;
    // The log is shared by reference, but t is copied, since the loop changes it while the threads
    // are running.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 200; ++i)
                LogMessage("thread " + std::to_string(t) + " line " + std::to_string(i), LOG_INFO, log);
        });
    // Every thread must have ended before the lines are counted and before the log goes out of
    // scope.
    for (auto& thread : threads)
        thread.join();
    const auto bodies = Bodies(path);
    // Four threads with 200 messages each make 800 lines; infos are never dropped, so any other
    // count means that lines were lost or split. The order between threads is left open.
    ASSERT_EQ(bodies.size(), 800u);
    const std::regex body(R"(\[INFO\] thread \d line \d+)");
    for (const std::string& line : bodies)
        EXPECT_TRUE(std::regex_match(line, body)) << line;
}
