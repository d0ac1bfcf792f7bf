/*
 * Checks the users file and the high-score file at two levels: first the byte formats and the
 * score table's insertion rule on in-memory buffers, then the application reading and writing the
 * same files in a sandboxed user folder. The format tests send data through a writer, copy the
 * bytes into a fresh buffer and read them back, or compare them with bytes laid out by hand. The
 * application tests save with one GameApp and check through another one or through the files on
 * disk. Files set up for reading or cleanup must be in place before the call that looks at them,
 * which for stale temporary files is GameApp's constructor.
 */
#include "AppTestSupport.h"

#include "app/GameApp.h"
#include "app/ProfileFiles.h"
#include "framework/Buffer.h"
#include "framework/FileUtil.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

using namespace Sexy;

namespace {

// Takes a view with its own length, so zero bytes inside the data are kept. The bytes are copied,
// so the source may go once this returns.
Buffer BufferOf(std::string_view bytes)
{
    Buffer data;
    data.SetData(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return data;
}

// Keeps the order given and any repeated names, which the tests of ordering and ties depend on.
std::vector<HighScoreEntry> Scores(std::initializer_list<std::pair<const char*, int>> list)
{
    std::vector<HighScoreEntry> entries;
    for (const auto& [name, score] : list)
        entries.push_back({name, score});
    return entries;
}

} // namespace

TEST(ProfileFiles, UsersFileRoundTripsSlotsAndNextSlot)
{
    Buffer written = WriteUsersFile(7, {{"Anna", 1}, {"Boris", 4}, {"Ωmega", 6}});
    // Four bytes of header, then six bytes plus the name for each record. The name counts in UTF-8
    // bytes, not letters: "Ωmega" has five letters but takes 6, which makes 37 bytes in all.
    EXPECT_EQ(written.GetSize(), 4u + (6 + 4) + (6 + 5) + (6 + 6));

    Buffer read = BufferOf(written.GetBytes());
    // Starts at a value other than the 7 in the file, so the check below proves that it was read.
    int nextSlot = 1;
    std::map<std::string, int> slots;
    EXPECT_TRUE(ReadUsersFile(read, nextSlot, slots));
    EXPECT_EQ(nextSlot, 7);
    EXPECT_EQ(slots, (std::map<std::string, int>{{"Anna", 1}, {"Boris", 4}, {"Ωmega", 6}}));
}

TEST(ProfileFiles, UsersFileEdgeSizes)
{
    int nextSlot = 1;
    std::map<std::string, int> slots;
    Buffer empty;
    EXPECT_TRUE(ReadUsersFile(empty, nextSlot, slots));
    EXPECT_EQ(nextSlot, 1) << "an empty file keeps the fresh slot number";

    // The length is passed because a string built from the literal alone would end at the first
    // zero byte and hold 1 byte instead of 4.
    Buffer headerOnly = BufferOf(std::string("\x05\x00\x00\x00", 4));
    EXPECT_TRUE(ReadUsersFile(headerOnly, nextSlot, slots));
    EXPECT_EQ(nextSlot, 5);
    EXPECT_TRUE(slots.empty());

    Buffer repeated = WriteUsersFile(9, {{"Anna", 1}, {"Anna", 3}});
    EXPECT_TRUE(ReadUsersFile(repeated, nextSlot, slots));
    EXPECT_EQ(slots.at("Anna"), 3) << "a repeated name keeps its last slot";
}

TEST(ProfileFiles, TruncatedLastRecordIsDropped)
{
    // Copied into a string because the buffer is a temporary that is gone after this statement.
    const std::string whole(WriteUsersFile(4, {{"Anna", 1}, {"Boris", 2}}).GetBytes());
    // Every cut inside the last record: in its slot, its length and its name.
    for (std::size_t cut = 1; cut < 6 + 5; ++cut) {
        // Boris's record is 4 + 2 + 5 = 11 bytes. Cuts of 1 to 5 shorten the name, 6 and 7 the
        // length, 8 to 10 the slot. A cut of 11 would leave a complete file with one record, so
        // the loop stops before it.
        Buffer data = BufferOf(std::string_view(whole).substr(0, whole.size() - cut));
        int nextSlot = 1;
        std::map<std::string, int> slots;
        // False reports the damage, yet the records before it are still handed over: a caller must
        // not take false to mean that nothing was read.
        EXPECT_FALSE(ReadUsersFile(data, nextSlot, slots)) << "cut " << cut;
        EXPECT_EQ(slots, (std::map<std::string, int>{{"Anna", 1}})) << "cut " << cut;
    }

    const std::string scores(WriteHighScoresFile(Scores({{"Anna", 300}, {"Boris", 200}})).GetBytes());
    // Here the score comes last: cuts of 1 to 4 hit it, 5 to 9 the name and 10 the length.
    for (std::size_t cut = 1; cut < 2 + 5 + 4; ++cut) {
        Buffer data = BufferOf(std::string_view(scores).substr(0, scores.size() - cut));
        std::vector<HighScoreEntry> entries;
        EXPECT_FALSE(ReadHighScoresFile(data, entries)) << "cut " << cut;
        ASSERT_EQ(entries.size(), 1u) << "cut " << cut;
        EXPECT_EQ(entries[0].name, "Anna");
        EXPECT_EQ(entries[0].score, 300);
    }
}

TEST(ProfileFiles, HighScoresRoundTripInFileOrder)
{
    // Unsorted on purpose, with an empty name, a negative score and a repeated row: the file
    // functions must neither sort, filter nor merge, as order and ties are InsertHighScore's
    // concern.
    const auto table = Scores({{"Anna", 300}, {"", 0}, {"Boris", -5}, {"Anna", 300}});
    Buffer data = BufferOf(WriteHighScoresFile(table).GetBytes());
    std::vector<HighScoreEntry> entries;
    EXPECT_TRUE(ReadHighScoresFile(data, entries));
    ASSERT_EQ(entries.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(entries[i].name, table[i].name);
        EXPECT_EQ(entries[i].score, table[i].score);
    }
}

TEST(HighScoreTable, LengthsOfBothEditions)
{
    EXPECT_EQ(HighScoreTableLength(EDITION_DEVELOPER), 15u);
    EXPECT_EQ(HighScoreTableLength(EDITION_PUBLISHER), 12u);

    for (const int edition : {EDITION_DEVELOPER, EDITION_PUBLISHER}) {
        const std::size_t length = HighScoreTableLength(edition);
        std::vector<HighScoreEntry> entries;
        for (std::size_t i = 0; i < length; ++i)
            InsertHighScore(entries, {"P" + std::to_string(i), 100}, length);
        ASSERT_EQ(entries.size(), length);
        // A full table of equal scores: the newest equal score is the one that goes.
        EXPECT_EQ(InsertHighScore(entries, {"Late", 100}, length), -1) << "edition " << edition;
        EXPECT_EQ(entries.size(), length);
        // With 15 rows the last is still P14: the refused entry changed nothing.
        EXPECT_EQ(entries.back().name, "P" + std::to_string(length - 1));
        // A higher score pushes the oldest lowest one out.
        EXPECT_EQ(InsertHighScore(entries, {"Best", 101}, length), 0);
        EXPECT_EQ(entries.size(), length);
        // With 15 rows, Best takes row 0, P0 to P13 each move down one, and P14, the last to have
        // entered, falls off the end.
        EXPECT_EQ(entries.back().name, "P" + std::to_string(length - 2));
    }
}

TEST(HighScoreTable, EqualScoresKeepTheirOrder)
{
    auto entries = Scores({{"A", 500}, {"B", 300}, {"C", 300}, {"D", 100}});
    // E goes behind B and C, which have the same score, and ahead of D, so its row is 3.
    EXPECT_EQ(InsertHighScore(entries, {"E", 300}, 15), 3);
    const char* const order[] = {"A", "B", "C", "E", "D"};
    ASSERT_EQ(entries.size(), std::size(order));
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].name, order[i]);

    // The same player with the same score again: the row of the older entry.
    EXPECT_EQ(InsertHighScore(entries, {"B", 300}, 15), 1);
    // The new row is still inserted, behind the other 300s, giving A, B, C, E, B, D. The returned
    // 1 is therefore not where the new row went. These six rows are also why the next entry lands
    // at 6.
    EXPECT_EQ(entries[4].name, "B");
    EXPECT_EQ(InsertHighScore(entries, {"Zero", 0}, 15), 6) << "a score of 0 enters like any other";
}

// ---- The application's side: the files under the user-data folder ----

class ProfilesOfApplication : public ::testing::Test {
protected:
    AppSandbox sandbox;
};

TEST_F(ProfilesOfApplication, WritesIntoAFolderItCreates)
{
    GameApp app;
    // Constructing the application must not create the folder, or the saves below would not show
    // that they can.
    ASSERT_FALSE(std::filesystem::exists(sandbox.UserFile("userdata")));
    app.currentUser = "Anna";
    app.userSlots = {{"Anna", 1}, {"Boris", 2}};
    app.nextUserSlot = 3;
    app.SaveUsers();
    // No score was set, so the entry is the current user with 0, first in an empty table.
    EXPECT_EQ(app.AddHighScore(), 0);

    EXPECT_TRUE(std::filesystem::exists(sandbox.UserFile("userdata/users.dat")));
    EXPECT_TRUE(std::filesystem::exists(sandbox.UserFile("userdata/highscores.dat")));
    // Any other extension would be a temporary file that a finished write failed to clear away.
    for (const auto& entry : std::filesystem::directory_iterator(sandbox.UserFile("userdata")))
        EXPECT_EQ(entry.path().extension(), ".dat") << "left behind: " << entry.path();

    // The first application is still alive here, so what this one reads was written by the calls
    // themselves and not at shutdown.
    GameApp again;
    again.ReadProfileFiles();
    EXPECT_EQ(again.nextUserSlot, 3);
    EXPECT_EQ(again.userSlots, app.userSlots);
    ASSERT_EQ(again.highScores.size(), 1u);
    EXPECT_EQ(again.highScores[0].name, "Anna");
    EXPECT_EQ(again.highScores[0].score, 0);
}

TEST_F(ProfilesOfApplication, MissingFilesAreEmptyProfiles)
{
    GameApp app;
    app.ReadProfileFiles();
    EXPECT_EQ(app.nextUserSlot, 1);
    EXPECT_TRUE(app.userSlots.empty());
    EXPECT_TRUE(app.highScores.empty());
    // Other start-up messages may be present in the sandbox, so only those that name the profile
    // folder count as failures.
    for (const std::string& error : app.GetErrorMessages())
        EXPECT_EQ(error.find("userdata"), std::string::npos) << error;
}

TEST_F(ProfilesOfApplication, TruncatedRecordIsDroppedAndLogged)
{
    std::string users(WriteUsersFile(5, {{"Anna", 1}, {"Boris", 4}}).GetBytes());
    // Takes three of the five bytes of "Boris", leaving a record whose length promises more than
    // the file holds.
    users.resize(users.size() - 3);
    sandbox.folder.Write("user/userdata/users.dat", users);
    {
        GameApp app;
        app.ReadProfileFiles();
        EXPECT_EQ(app.userSlots, (std::map<std::string, int>{{"Anna", 1}}));
        // Writing back keeps the good record and no zero-slot ghost.
        app.SaveUsers();
        Buffer saved;
        ASSERT_TRUE(ReadFileToBuffer(sandbox.UserFile("userdata/users.dat"), saved));
        // The next slot stays 5 although Boris, who held slot 4, is lost: the header is kept as
        // read and not worked out from the remaining slots.
        EXPECT_EQ(std::string(saved.GetBytes()), std::string(WriteUsersFile(5, {{"Anna", 1}}).GetBytes()));
    }
    EXPECT_NE(sandbox.Log().find("users.dat is cut off"), std::string::npos) << sandbox.Log();
}

TEST_F(ProfilesOfApplication, CurrentUserIsStoredInTheSettings)
{
    {
        GameApp app;
        app.SetCurrentUser("Anna");
        EXPECT_EQ(app.currentUser, "Anna");
    }
    GameApp app;
    std::string stored;
    // No read call comes first: the name set by the first application, gone by now, is found
    // through the settings.
    EXPECT_TRUE(app.FetchRegistryText("User", stored));
    EXPECT_EQ(stored, "Anna");
}

// Unlike a round trip, this catches a writer and reader that change together. Slot 268 is 0x010c
// and needs two bytes, so it fixes the order as low byte first. The literal is split because a hex
// escape would otherwise swallow the A of "Anna" or the B of "Boris" as further digits.
TEST(ProfileFiles, UsersFileMatchesAHandBuiltFixture)
{
    // Next slot 7; then each record: slot, name length (2 bytes), name.
    const std::string fixture("\x07\x00\x00\x00"
                              "\x01\x00\x00\x00"
                              "\x04\x00"
                              "Anna"
                              "\x0c\x01\x00\x00"
                              "\x05\x00"
                              "Boris",
                              4 + 4 + 2 + 4 + 4 + 2 + 5);
    EXPECT_EQ(std::string(WriteUsersFile(7, {{"Anna", 1}, {"Boris", 268}}).GetBytes()), fixture);

    Buffer data = BufferOf(fixture);
    int nextSlot = 1;
    std::map<std::string, int> slots;
    EXPECT_TRUE(ReadUsersFile(data, nextSlot, slots));
    EXPECT_EQ(nextSlot, 7);
    EXPECT_EQ(slots, (std::map<std::string, int>{{"Anna", 1}, {"Boris", 268}}));
}

// 300 is 0x012c, stored low byte first, and -5 is stored in two's complement, so the score must be
// read as a signed 32-bit number.
TEST(ProfileFiles, HighScoresFileMatchesAHandBuiltFixture)
{
    // No header; each record: name length (2 bytes), name, score.
    const std::string fixture("\x04\x00"
                              "Anna"
                              "\x2c\x01\x00\x00"
                              "\x05\x00"
                              "Boris"
                              "\xfb\xff\xff\xff",
                              2 + 4 + 4 + 2 + 5 + 4);
    EXPECT_EQ(std::string(WriteHighScoresFile(Scores({{"Anna", 300}, {"Boris", -5}})).GetBytes()), fixture);

    Buffer data = BufferOf(fixture);
    std::vector<HighScoreEntry> entries;
    EXPECT_TRUE(ReadHighScoresFile(data, entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "Anna");
    EXPECT_EQ(entries[0].score, 300);
    EXPECT_EQ(entries[1].name, "Boris");
    EXPECT_EQ(entries[1].score, -5);
}

TEST_F(ProfilesOfApplication, AFileThatIsThereButCannotBeReadIsShownLoggedAndNeverOverwritten)
{
    // A directory under the file's name exists but cannot be read as a file, whatever rights the
    // test runs with.
    std::filesystem::create_directories(sandbox.UserFile("userdata/users.dat"));
    std::filesystem::create_directories(sandbox.UserFile("userdata"));
    ::mkfifo(sandbox.UserFile("userdata/highscores.dat").c_str(), 0644);
    {
        GameApp app;
        // Opening a FIFO that has no writer normally blocks, so the reader has to give up on it
        // without waiting.
        app.ReadProfileFiles();
        const auto errors = app.GetErrorMessages();
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_NE(errors[0].find("users.dat"), std::string::npos) << errors[0];
        EXPECT_NE(errors[1].find("highscores.dat"), std::string::npos) << errors[1];
        app.currentUser = "Anna";
        app.userSlots = {{"Anna", 1}};
        // With valid data in memory, both saves must still leave the unreadable paths alone.
        app.SaveUsers();
        app.AddHighScore();
    }
    EXPECT_TRUE(std::filesystem::is_directory(sandbox.UserFile("userdata/users.dat")));
    // Renaming a finished file over a FIFO would succeed and leave a regular file, so the type
    // shows that no such replacement happened.
    EXPECT_TRUE(std::filesystem::is_fifo(sandbox.UserFile("userdata/highscores.dat")));
    const std::string log = sandbox.Log();
    EXPECT_NE(log.find("[ERROR] Could not read contents of " + sandbox.UserFile("userdata/users.dat")),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Not written: " + sandbox.UserFile("userdata/highscores.dat")), std::string::npos) << log;
}

TEST_F(ProfilesOfApplication, TemporaryFilesOfAKilledRunGoAtTheNextStart)
{
    // The names a killed writer leaves; pid 1 never writes our files, a huge pid never runs.
    const char* const stale[] = {"userdata/users.dat.2147483646.0.tmp", "userdata/highscores.dat.2147483646.3.tmp",
                                 "save/save1.sav.2147483645.12.tmp"};
    // Near misses for the cleanup: finished files, a .tmp without the writer's numbers, and one
    // with a letter where the process id belongs.
    const char* const kept[] = {"userdata/users.dat", "userdata/notes.tmp", "userdata/users.dat.x.1.tmp",
                                "save/save1.sav"};
    for (const char* name : stale)
        sandbox.folder.Write(std::string("user/") + name, "half");
    for (const char* name : kept)
        sandbox.folder.Write(std::string("user/") + name, "whole");
    // Both settings folders get a stale file because the edition, which decides the folder, is
    // known only once the application exists.
    sandbox.folder.Write("config/Orvik/Quindaraveth/settings.conf.2147483646.1.tmp", "Muted=");
    sandbox.folder.Write("config/Trevallomirex/Zelvoranthic/settings.conf.2147483646.1.tmp", "Muted=");
    // The constructor alone does the cleanup, so all files have to be written before this line.
    GameApp app;
    for (const char* name : stale)
        EXPECT_FALSE(std::filesystem::exists(sandbox.UserFile(name))) << name;
    for (const char* name : kept)
        EXPECT_TRUE(std::filesystem::exists(sandbox.UserFile(name))) << name;
    const std::string settingsFolder = app.publisherEdition ? "config/Trevallomirex/Zelvoranthic/"
                                                            : "config/Orvik/Quindaraveth/";
    // Only the folder of the running edition is checked; nothing is claimed about the other one.
    EXPECT_FALSE(std::filesystem::exists(sandbox.folder / (settingsFolder + "settings.conf.2147483646.1.tmp")));
}
