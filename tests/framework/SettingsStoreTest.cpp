/*
 * Checks a store of named settings that keeps its values in memory and in a text file of
 * name=value lines. The store reads the file when it is constructed and writes it again when a
 * value is stored, so the tests often store through one object and read back through a second one
 * on the same path. Problems with reading come from GetLoadProblem and those with writing from
 * TakeWriteFailure. Even when the file cannot be written, a stored value stays readable for the
 * life of the object.
 */
#include "framework/SettingsStore.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <fstream>
#include <sys/stat.h>

using Sexy::SettingsStore;

TEST(SettingsStore, RoundTripsEveryKindThroughTheFile)
{
    TempFolder temp;
    // The folders "Co/Game" do not exist yet; the store has to make them.
    const std::string file = temp / "Co/Game/settings.conf";
    {
        SettingsStore store(file);
        EXPECT_TRUE(store.StoreInt("MusicVolume", -7));
        EXPECT_TRUE(store.StoreDouble("SfxVolume", 0.1));
        EXPECT_TRUE(store.StoreText("User", "Вася Пупкин"));
        EXPECT_TRUE(store.StoreInt("InProgress", 1));
        // Storing a name again replaces its value, so the file below has one InProgress line.
        EXPECT_TRUE(store.StoreInt("InProgress", 0));
    }
    // A new object has nothing in memory, so what it returns must come from the file.
    SettingsStore store(file);
    int i = 99;
    double d = 0;
    std::string text;
    EXPECT_TRUE(store.FetchInt("MusicVolume", i));
    EXPECT_EQ(i, -7);
    EXPECT_TRUE(store.FetchDouble("SfxVolume", d));
    EXPECT_EQ(d, 0.1);
    EXPECT_TRUE(store.FetchText("User", text));
    EXPECT_EQ(text, "Вася Пупкин");
    EXPECT_TRUE(store.FetchInt("InProgress", i));
    EXPECT_EQ(i, 0);
    // The lines are sorted by name, not by the order of storing, and 0.1 is written in its short
    // form.
    EXPECT_EQ(TempFolder::Read(file), "InProgress=0\nMusicVolume=-7\nSfxVolume=0.1\nUser=Вася Пупкин\n");
    // A leftover temporary file would show up in this listing.
    EXPECT_EQ(temp.ListEntries("Co/Game"), "settings.conf ");
}

// A fetch that returns false must not touch its output, so callers can put the default there
// beforehand.
TEST(SettingsStore, AbsentOrMistypedLeavesTheOutputUnchanged)
{
    TempFolder temp;
    SettingsStore store(temp / "settings.conf");
    store.StoreText("Name", "abc");
    // Too large for a 32-bit int: it has to be refused, not cut down to fit.
    store.StoreText("Huge", "99999999999");
    store.StoreText("Empty", "");
    int i = 5;
    double d = 2.5;
    std::string text = "keep";
    EXPECT_FALSE(store.FetchText("Missing", text));
    EXPECT_FALSE(store.FetchText("name", text)) << "names are exact";
    EXPECT_EQ(text, "keep");
    EXPECT_FALSE(store.FetchInt("Missing", i));
    EXPECT_FALSE(store.FetchInt("Name", i));
    EXPECT_FALSE(store.FetchInt("Huge", i));
    EXPECT_FALSE(store.FetchInt("Empty", i));
    EXPECT_EQ(i, 5);
    EXPECT_FALSE(store.FetchDouble("Name", d));
    EXPECT_FALSE(store.FetchDouble("Empty", d));
    EXPECT_EQ(d, 2.5);
    // An empty value is present as text, though it is no number.
    EXPECT_TRUE(store.FetchText("Empty", text));
    EXPECT_EQ(text, "");
}

// Values may hold any bytes, although the file keeps one setting a line; escapes make this
// possible.
TEST(SettingsStore, ValuesWithEscapesRoundTrip)
{
    const std::string values[] = {
        "line one\nline two",
        "back\\slash\\n not a newline",
        "\\",
        "trailing\r",
        "tab\tand \x01 control",
        std::string("nul\0inside", 10),
        "not utf8 \xFF\xC3",
        "a=b=c",
        " spaced ",
    };
    TempFolder temp;
    const std::string file = temp / "settings.conf";
    {
        SettingsStore store(file);
        for (std::size_t k = 0; k < std::size(values); ++k)
            ASSERT_TRUE(store.StoreText("V" + std::to_string(k), values[k]));
    }
    const std::string contents = TempFolder::Read(file);
    // A newline becomes a backslash and an n, and a backslash is doubled. That keeps a real
    // newline apart from a typed \n when the file is read back.
    EXPECT_NE(contents.find("V0=line one\\nline two\n"), std::string::npos) << contents;
    EXPECT_NE(contents.find("V1=back\\\\slash\\\\n not a newline\n"), std::string::npos) << contents;
    SettingsStore store(file);
    for (std::size_t k = 0; k < std::size(values); ++k) {
        std::string read;
        EXPECT_TRUE(store.FetchText("V" + std::to_string(k), read)) << k;
        EXPECT_EQ(read, values[k]) << k;
    }
}

// Written doubles must read back as exactly the same number, including a third, a value below the
// normal range and the largest double.
TEST(SettingsStore, DoublesKeepEveryBit)
{
    TempFolder temp;
    const double values[] = {1.0 / 3.0, -0.0, 1e-310, std::numeric_limits<double>::max(), 0.75};
    {
        SettingsStore store(temp / "settings.conf");
        for (std::size_t k = 0; k < std::size(values); ++k)
            store.StoreDouble("D" + std::to_string(k), values[k]);
    }
    SettingsStore store(temp / "settings.conf");
    for (std::size_t k = 0; k < std::size(values); ++k) {
        double read = 0;
        ASSERT_TRUE(store.FetchDouble("D" + std::to_string(k), read));
        // -0.0 == 0.0 is true, so the comparison below would miss a lost sign.
        EXPECT_EQ(std::signbit(read), std::signbit(values[k]));
        EXPECT_EQ(read, values[k]);
    }
}

// A bad line costs only its own setting; the good lines around it are still read.
TEST(SettingsStore, DamagedFileGivesDefaultsForWhatCannotBeRead)
{
    TempFolder temp;
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    const std::string junk("\x89PNG\r\n\x1A\n\0\0\xFF\xFE=\xC0\xAF", 16);
    const std::string file = temp.Write("settings.conf", "MusicVolume=0.5\r\n"
                                                         "no equals sign here\n"
                                                         "Bad=oops\\q\n"
                                                         "Cut=half\\x4\n"
                                                         "Trail=ends in \\\n" +
                                                             junk +
                                                             "\n"
                                                             "=nameless\n"
                                                             "\n"
                                                             "Muted=1\n"
                                                             "Muted=0\n"
                                                             "Last=no newline");
    SettingsStore store(file);
    const std::string warnings = store.GetLoadProblem();

    std::string text = "default";
    // These names stood on lines with a bad escape, without a name or without an equals sign.
    for (const char* lost : {"Bad", "Cut", "Trail", "", "no equals sign here"}) {
        EXPECT_FALSE(store.FetchText(lost, text)) << lost;
        EXPECT_EQ(text, "default");
    }
    double music = 0;
    EXPECT_TRUE(store.FetchDouble("MusicVolume", music));
    // The line ends in a carriage return, which must not become part of the value.
    EXPECT_EQ(music, 0.5);
    int muted = 7;
    EXPECT_TRUE(store.FetchInt("Muted", muted));
    // When a name is repeated, the later line wins.
    EXPECT_EQ(muted, 0);
    EXPECT_TRUE(store.FetchText("Last", text));
    EXPECT_EQ(text, "no newline");

    EXPECT_NE(warnings.find(file + ", line 2: no '='"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("line 3: bad escape in the value of \"Bad\""), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("line 4: bad escape"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("line 5: bad escape"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("not UTF-8"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("unusable setting name"), std::string::npos) << warnings;
    // Equal first and last positions mean that the phrase does not occur twice, so the problems
    // share one report.
    EXPECT_EQ(warnings.find("Settings file"), warnings.rfind("Settings file")) << "one report: " << warnings;

    // The next store writes a clean file with what was readable.
    ASSERT_TRUE(store.StoreInt("Muted", 1));
    // The damaged lines are gone from the rewritten file.
    EXPECT_EQ(TempFolder::Read(file), "Last=no newline\nMusicVolume=0.5\nMuted=1\n");
}

TEST(SettingsStore, PureBinaryFileDoesNotCrash)
{
    TempFolder temp;
    std::string noise;
    // A fixed start value gives the same bytes in every run, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition, and the top byte of the state is used.
    uint32_t state = 12345;
    for (int k = 0; k < 20000; ++k) {
        state = state * 1103515245u + 12345u;
        noise += static_cast<char>(state >> 24);
    }
    const std::string file = temp.Write("settings.conf", noise);
    SettingsStore store(file);
    EXPECT_FALSE(store.GetLoadProblem().empty());
    EXPECT_TRUE(store.StoreText("User", "x"));
    std::string user;
    EXPECT_TRUE(store.FetchText("User", user));
    EXPECT_EQ(user, "x");
}

// A name must fit on its line before the first equals sign and be valid UTF-8. Spaces and letters
// beyond ASCII are allowed.
TEST(SettingsStore, UnusableNamesAreRefused)
{
    TempFolder temp;
    SettingsStore store(temp / "settings.conf");
    testing::internal::CaptureStderr();
    for (const char* bad : {"", "a=b", "line\nbreak", "cr\r", "\xFF"})
        EXPECT_FALSE(store.StoreText(bad, "v")) << bad;
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find("cannot be stored"), std::string::npos);
    // A refused name must not even create the file.
    EXPECT_FALSE(std::filesystem::exists(temp / "settings.conf"));
    EXPECT_TRUE(store.StoreText("Ünïcode name with spaces", "ok"));
}

TEST(SettingsStore, UnwritableFileKeepsTheValueForThisRun)
{
    TempFolder temp;
    // A regular file stands where a folder would be needed, so the path below it cannot be
    // created.
    temp.Write("blocker", "x");
    SettingsStore store(temp / "blocker/settings.conf");
    EXPECT_FALSE(store.StoreInt("Muted", 1));
    const std::string failure = store.TakeWriteFailure();
    EXPECT_NE(failure.find(temp / "blocker/settings.conf"), std::string::npos) << failure;
    EXPECT_NE(failure.find("cannot be written"), std::string::npos) << failure;
    EXPECT_FALSE(store.StoreInt("Muted", 1));
    // The second store fails too, but the message is handed out once, so the player is not told
    // again and again.
    EXPECT_EQ(store.TakeWriteFailure(), "") << "told once a run";
    int muted = 0;
    EXPECT_TRUE(store.FetchInt("Muted", muted));
    EXPECT_EQ(muted, 1);

    // Without a path there is nothing to write to: storing returns false, but the value is kept in
    // memory.
    SettingsStore memoryOnly;
    EXPECT_FALSE(memoryOnly.StoreInt("Muted", 1));
    EXPECT_TRUE(memoryOnly.FetchInt("Muted", muted));
}

// If the existing file could not be read, a later store must leave it alone, because writing would
// replace content the store has not seen.
TEST(SettingsStore, AFileThatIsThereButCannotBeReadIsNeverOverwritten)
{
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"pipe", [](const std::string& path) { ::mkfifo(path.c_str(), 0644); }},
        {"too large",
         [](const std::string& path) {
             // The first line is valid, but the file is over the limit. The failed fetch below
             // shows that an oversized file is not read in part.
             std::ofstream(path) << "Muted=1\n" << std::string(SettingsStore::kMaxFileBytes, '#') << "\nHelp=0\n";
         }},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        const std::string file = temp / "settings.conf";
        c.make(file);
        const auto before = std::filesystem::status(file).type();
        // file_size is meant for regular files, so the folder and the pipe get 0 and skip the size
        // check.
        const auto size = std::filesystem::is_regular_file(file) ? std::filesystem::file_size(file) : 0;
        SettingsStore store(file);
        const std::string problem = store.GetLoadProblem();
        EXPECT_NE(problem.find(file), std::string::npos) << c.name << ": " << problem;
        EXPECT_NE(problem.find("left as it is"), std::string::npos) << c.name << ": " << problem;
        int muted = 0;
        EXPECT_FALSE(store.FetchInt("Muted", muted)) << c.name << ": the defaults stand";
        EXPECT_FALSE(store.StoreInt("Muted", 0)) << c.name;
        EXPECT_TRUE(store.FetchInt("Muted", muted)) << c.name << ": kept for this run";
        EXPECT_EQ(std::filesystem::status(file).type(), before) << c.name;
        if (size > 0)
            EXPECT_EQ(std::filesystem::file_size(file), size) << c.name;
        EXPECT_EQ(temp.ListEntries(""), "settings.conf ") << c.name;
    }
}

TEST(SettingsStore, AHugeDamagedFileIsReadQuicklyAndReportedOnce)
{
    TempFolder temp;
    std::string lines = "Muted=1\n";
    // Stops at least 100 bytes short of the limit or just past that mark; a line has 31 bytes, so
    // the file stays small enough to be read.
    while (lines.size() < SettingsStore::kMaxFileBytes - 100)
        lines += "garbage without an equals sign\n";
    const std::string file = temp.Write("settings.conf", lines);
    SettingsStore store(file);
    const std::string problem = store.GetLoadProblem();
    EXPECT_NE(problem.find("line 2: no '='"), std::string::npos) << problem.substr(0, 300);
    EXPECT_NE(problem.find("more lines"), std::string::npos);
    // Nearly every line is bad, so the report has to name a few and sum up the rest.
    EXPECT_LT(problem.size(), 1000u);
    int muted = 0;
    EXPECT_TRUE(store.FetchInt("Muted", muted));
    EXPECT_EQ(muted, 1);
}

TEST(SettingsStore, StoresFromSeveralThreadsAllArrive)
{
    TempFolder temp;
    const std::string file = temp / "settings.conf";
    {
        SettingsStore store(file);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // The store is shared by reference, but t is copied, because the loop changes it while
            // the threads run.
            threads.emplace_back([&store, t] {
                for (int k = 0; k < 25; ++k) {
                    store.StoreInt("T" + std::to_string(t) + "_" + std::to_string(k), k);
                    std::string ignored;
                    // Mixes reads with the writes. The result is ignored, since the first thread
                    // may not have stored T0_0 yet.
                    store.FetchText("T0_0", ignored);
                }
            });
        }
        // The threads must end before the store they refer to goes out of scope.
        for (std::thread& thread : threads)
            thread.join();
    }
    // All 100 values, 25 from each of 4 threads, must be in the file and not just in the first
    // object's memory.
    SettingsStore store(file);
    for (int t = 0; t < 4; ++t) {
        for (int k = 0; k < 25; ++k) {
            int value = -1;
            ASSERT_TRUE(store.FetchInt("T" + std::to_string(t) + "_" + std::to_string(k), value));
            EXPECT_EQ(value, k);
        }
    }
    EXPECT_EQ(temp.ListEntries(), "settings.conf ");
}
