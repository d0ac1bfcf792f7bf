// A writer killed at any moment leaves each of its files whole, old or new, and the temporary
// file it was filling goes at the next start.
#include "AppTestSupport.h"

#include "app/ProfileFiles.h"
#include "framework/Buffer.h"
#include "framework/FileUtil.h"
#include "framework/SettingsStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace Sexy;

namespace {

// Two versions of each file, of different sizes, so that a torn one shows.
std::vector<std::pair<std::string, int>> Profiles(int round)
{
    std::vector<std::pair<std::string, int>> profiles;
    // Even rounds give 20 profiles and odd ones 200. Round 9 gives 200 names ending in two
    // asterisks, as 9 % 7 is 2.
    for (int i = 0; i < 20 + (round % 2) * 180; ++i)
        profiles.emplace_back("player " + std::to_string(i) + std::string(static_cast<std::size_t>(round % 7), '*'), i);
    return profiles;
}

// Even rounds give 5 scores and odd ones 15. Since i stays below 100, a score divided by 100 gives
// back its round: 703 comes from round 7.
std::vector<HighScoreEntry> Scores(int round)
{
    std::vector<HighScoreEntry> scores;
    for (int i = 0; i < 5 + (round % 2) * 10; ++i)
        scores.push_back({"name " + std::to_string(i), round * 100 + i});
    return scores;
}

// Runs in the child process and has no way out but the kill, so the child cannot run on into the
// test's own checks.
[[noreturn]] void WriteForEver(const std::string& folder)
{
    SettingsStore settings(folder + "/settings.conf");
    for (int round = 0;; ++round) {
        settings.StoreInt("Round", round);
        settings.StoreText("Padding", std::string(static_cast<std::size_t>(round % 3) * 500, 'p'));
        // The round is stored as the file's number, from which the test later works out how many
        // profiles belong with it.
        SaveBufferToPath(WriteUsersFile(round, Profiles(round)), folder + "/userdata/users.dat");
        SaveBufferToPath(WriteHighScoresFile(Scores(round)), folder + "/userdata/highscores.dat");
    }
}

int CountTemporaryFiles(const std::string& folder)
{
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        count += entry.path().extension() == ".tmp" ? 1 : 0;
    return count;
}

} // namespace

TEST(KillMidWrite, SettingsProfilesAndScoresAreNeverTornAndNoTemporaryFileOutlivesTheNextStart)
{
    ScratchFolder scratch;
    const std::string folder = scratch / "user";
    std::filesystem::create_directories(folder + "/userdata");
    // The fixed seed repeats the same series of delays, though where a kill lands still depends on
    // the machine.
    std::mt19937 random(342);
    int killedWithATemporaryFile = 0;
    for (int kill = 0; kill < 60; ++kill) {
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0)
            WriteForEver(folder);
        // Waits between 2 and 22 ms, so that kills fall at different points of the writing.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
        ::kill(writer, SIGKILL);
        // Waiting for the child makes sure it is gone before its files are read, and the status
        // shows that the signal ended it.
        int status = 0;
        ::waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        killedWithATemporaryFile += CountTemporaryFiles(folder) > 0 ? 1 : 0;
        // An early kill can come before the settings file first exists; there is then nothing to
        // check in this pass.
        if (!std::filesystem::exists(folder + "/settings.conf"))
            continue;
        SettingsStore settings(folder + "/settings.conf");
        EXPECT_EQ(settings.GetLoadProblem(), "") << "kill " << kill;
        int round = -1;
        EXPECT_TRUE(settings.FetchInt("Round", round)) << "kill " << kill;

        Buffer users;
        // A file not yet written is no error, but one that exists must be readable in full.
        if (ReadFileToBuffer(folder + "/userdata/users.dat", users)) {
            int next = -1;
            std::map<std::string, int> slots;
            EXPECT_TRUE(ReadUsersFile(users, next, slots)) << "kill " << kill;
            const auto expected = Profiles(next);
            EXPECT_EQ(slots.size(), expected.size()) << "kill " << kill;
        }
        Buffer scores;
        if (ReadFileToBuffer(folder + "/userdata/highscores.dat", scores)) {
            std::vector<HighScoreEntry> entries;
            EXPECT_TRUE(ReadHighScoresFile(scores, entries)) << "kill " << kill;
            // Stops the test before entries[0] is read from an empty list.
            ASSERT_FALSE(entries.empty());
            EXPECT_EQ(entries.size(), Scores(entries[0].score / 100).size()) << "kill " << kill;
        }

        // What the next start does before it reads them.
        RemoveStaleTemporaryFiles(folder);
        // The count below walks the whole tree, so both folders that are written to have to be
        // cleared.
        RemoveStaleTemporaryFiles(folder + "/userdata");
        EXPECT_EQ(CountTemporaryFiles(folder), 0) << "kill " << kill;
    }
    EXPECT_GT(killedWithATemporaryFile, 0) << "no kill came mid-write; the experiment shows nothing";
}
