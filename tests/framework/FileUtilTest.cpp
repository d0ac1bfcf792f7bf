#include "framework/FileUtil.h"

#include "framework/Buffer.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

using namespace Sexy;

namespace {

// Lowers the file size limit so that writes beyond it fail with EFBIG (even for root, who
// ignores folder permissions).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

} // namespace

TEST(ResolvePath, BackslashesBecomeSlashes)
{
    TempFolder temp;
    const std::string file = temp.Write("media/properties/text.csv", "x");
    EXPECT_EQ(ResolvePath(temp.Path() + "\\media\\properties\\text.csv"), file);
    EXPECT_EQ(ResolvePath("a\\b\\c"), "a/b/c");
}

TEST(ResolvePath, MatchesComponentsIgnoringCaseWhenTheExactPathIsMissing)
{
    TempFolder temp;
    temp.Write("Media/Images/Pointer.PNG", "x");
    temp.Write("media2/exact.txt", "x");
    struct Case {
        const char* asked;
        const char* expected;
    };
    const Case cases[] = {
        {"Media/Images/Pointer.PNG", "Media/Images/Pointer.PNG"}, // exact
        {"media/images/pointer.png", "Media/Images/Pointer.PNG"},
        {"MEDIA\\IMAGES\\POINTER.png", "Media/Images/Pointer.PNG"},
        {"media//images/./pointer.png", "Media/Images/./Pointer.PNG"},
        {"media/images/new.png", "Media/Images/new.png"},           // missing file, folders matched
        {"media/nothere/pointer.png", "Media/nothere/pointer.png"}, // nothing below a miss is matched
        {"MEDIA2/EXACT.TXT", "media2/exact.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePath(temp / c.asked), temp / c.expected) << c.asked;
}

TEST(ResolvePath, PrefersAnExactMatchAndOtherwiseTheFirstNameInByteOrder)
{
    TempFolder temp;
    temp.Write("data/File.txt", "upper");
    temp.Write("data/file.txt", "lower");
    temp.Write("data/FILE.txt", "all");
    EXPECT_EQ(ResolvePath(temp / "data/file.txt"), temp / "data/file.txt");
    EXPECT_EQ(ResolvePath(temp / "data/fILE.txt"), temp / "data/FILE.txt");
}

TEST(ResolvePath, RelativePathsStayRelative)
{
    TempFolder temp;
    temp.Write("Media/Sounds/click1.ogg", "x");
    WorkingFolder cwd(temp.Path());
    EXPECT_EQ(ResolvePath("media/sounds/CLICK1.ogg"), "Media/Sounds/click1.ogg");
    EXPECT_EQ(ResolvePath("media\\sounds\\"), "Media/Sounds/");
    EXPECT_TRUE(CanOpenFile("MEDIA/sounds/click1.OGG"));
    EXPECT_EQ(GetCurrentFolder(), std::filesystem::canonical(temp.Path()).string());
}

TEST(FileUtil, CanOpenFileOnlyForRegularFiles)
{
    TempFolder temp;
    temp.Write("a.txt", "x");
    EXPECT_TRUE(CanOpenFile(temp / "a.txt"));
    EXPECT_TRUE(CanOpenFile(temp / "A.TXT"));
    EXPECT_FALSE(CanOpenFile(temp / "missing.txt"));
    EXPECT_FALSE(CanOpenFile(temp.Path()));
    EXPECT_FALSE(CanOpenFile(""));
}

TEST(FileUtil, ReadFileToBufferReadsEverything)
{
    TempFolder temp;
    std::string bytes;
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>(i * 7);
    temp.Write("big.bin", bytes);
    temp.Write("empty.bin", "");
    Buffer buffer;
    ASSERT_TRUE(ReadFileToBuffer(temp / "BIG.bin", buffer));
    EXPECT_EQ(buffer.GetBytes(), bytes);
    ASSERT_TRUE(ReadFileToBuffer(temp / "empty.bin", buffer));
    EXPECT_EQ(buffer.GetSize(), 0u);

    buffer.WriteInt32(1);
    EXPECT_FALSE(ReadFileToBuffer(temp / "missing.bin", buffer));
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_FALSE(ReadFileToBuffer(temp.Path(), buffer));
}

TEST(FileUtil, SaveBufferCreatesFoldersAndLeavesNoTemporaryFile)
{
    TempFolder temp;
    Buffer buffer;
    buffer.WriteInt32(0x04030201);
    buffer.WriteLengthPrefixedText("name");
    ASSERT_TRUE(SaveBufferToPath(buffer, temp / "userdata/deeper/users.dat"));
    EXPECT_EQ(TempFolder::Read(temp / "userdata/deeper/users.dat"), std::string("\x01\x02\x03\x04\x04\x00name", 10));
    EXPECT_EQ(temp.ListEntries("userdata/deeper"), "users.dat ");

    buffer.Clear();
    buffer.WriteInt16(5);
    ASSERT_TRUE(SaveBufferToPath(buffer, temp / "USERDATA\\Deeper\\Users.dat"));
    EXPECT_EQ(TempFolder::Read(temp / "userdata/deeper/users.dat"), std::string("\x05\x00", 2));
    EXPECT_EQ(temp.ListEntries("userdata/deeper"), "users.dat ");
}

TEST(FileUtil, FailedWriteKeepsTheOldFileAndRemovesTheTemporary)
{
    TempFolder temp;
    const std::string target = temp.Write("save/save0.sav", "old contents");
    {
        FileSizeLimit limit(64);
        EXPECT_FALSE(WriteFileAtomically(target, std::string(4096, 'n')));
    }
    EXPECT_EQ(TempFolder::Read(target), "old contents");
    EXPECT_EQ(temp.ListEntries("save"), "save0.sav ");
}

TEST(FileUtil, WriteFailsWhereNoFolderCanBeMade)
{
    TempFolder temp;
    temp.Write("blocker", "a file where a folder should be");
    EXPECT_FALSE(WriteFileAtomically(temp / "blocker/sub/file.txt", "x"));
    EXPECT_FALSE(WriteFileAtomically(temp / "blocker/file.txt", "x"));
    EXPECT_FALSE(WriteFileAtomically(temp.Path() + "/", "x"));
    EXPECT_EQ(TempFolder::Read(temp / "blocker"), "a file where a folder should be");
}

TEST(FileUtil, WriteOntoAFolderFailsAndLeavesNothing)
{
    TempFolder temp;
    std::filesystem::create_directories(temp / "taken/inner");
    EXPECT_FALSE(WriteFileAtomically(temp / "taken", "x"));
    EXPECT_TRUE(std::filesystem::is_directory(temp / "taken/inner"));
    EXPECT_EQ(temp.ListEntries(), "taken ");
}

TEST(FileUtil, UnwritableFolderFailsCleanly)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    TempFolder temp;
    const std::string target = temp.Write("locked/settings.conf", "old");
    std::filesystem::permissions(temp / "locked",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(WriteFileAtomically(target, "new"));
    EXPECT_EQ(TempFolder::Read(target), "old");
    EXPECT_EQ(temp.ListEntries("locked"), "settings.conf ");
}

TEST(FileUtil, DeleteExistsAndCreateFolders)
{
    TempFolder temp;
    temp.Write("Save/save1.sav", "x");
    EXPECT_TRUE(PathExists(temp / "save/SAVE1.sav"));
    EXPECT_TRUE(DeleteFile(temp / "save/SAVE1.sav"));
    EXPECT_FALSE(PathExists(temp / "Save/save1.sav"));
    EXPECT_FALSE(DeleteFile(temp / "Save/save1.sav"));
    EXPECT_FALSE(DeleteFile(temp / "Save"));
    EXPECT_TRUE(PathExists(temp / "Save"));

    EXPECT_TRUE(CreateFolderPath(temp / "a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(temp / "a/b/c"));
    EXPECT_TRUE(CreateFolderPath(temp / "A/B")); // already there under another case
    EXPECT_FALSE(std::filesystem::exists(temp / "A"));
    temp.Write("file", "x");
    EXPECT_FALSE(CreateFolderPath(temp / "file/sub"));
}

TEST(ResourceFile, ReadsInPiecesUntilEof)
{
    TempFolder temp;
    temp.Write("Particles/spark.bin", "0123456789");
    ResourceFile file;
    ASSERT_TRUE(file.Open(temp / "particles\\SPARK.bin"));
    char chunk[4];
    EXPECT_EQ(file.Read(chunk, 4), 4u);
    EXPECT_EQ(std::string(chunk, 4), "0123");
    EXPECT_FALSE(file.Eof());
    EXPECT_EQ(file.Read(chunk, 4), 4u);
    EXPECT_EQ(file.Read(chunk, 4), 2u);
    EXPECT_EQ(std::string(chunk, 2), "89");
    EXPECT_TRUE(file.Eof());
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Read(chunk, 4), 0u);
    EXPECT_TRUE(file.Eof());
}

TEST(ResourceFile, MissingFileDoesNotOpen)
{
    TempFolder temp;
    ResourceFile file(temp / "none.bin");
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Open(temp.Path()));
    char c;
    EXPECT_EQ(file.Read(&c, 1), 0u);
}
