/*
 * Checks that whole-file reads accept regular files alone and leave the output empty on failure. A
 * table of awkward paths drives one parameterized test through both readers, and a plain test
 * covers size limits.
 */
#include "framework/RegularFile.h"

#include "framework/Buffer.h"
#include "framework/FileUtil.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

using namespace Sexy;

namespace {

struct HostileFile {
    // Becomes the test's suffix, so it must be unique and made of letters, digits or underscores.
    const char* name;
    // Makes the thing at `path` (or names one elsewhere) and returns the path to read.
    std::string (*make)(const TempFolder& folder);
    RegularFileResult expected;
};

// The lambdas capture nothing, so they convert to the plain function pointers in the table. A path
// through a plain file counts as missing, just like one through an absent folder.
const HostileFile kHostileFiles[] = {
    {"Missing", [](const TempFolder& f) { return f / "absent"; }, RegularFileResult::Missing},
    {"InMissingFolder", [](const TempFolder& f) { return f / "absent/file"; }, RegularFileResult::Missing},
    {"Folder",
     [](const TempFolder& f) {
         std::filesystem::create_directory(f / "folder");
         return f / "folder";
     },
     RegularFileResult::NotAFile},
    {"PipeNobodyWritesTo",
     [](const TempFolder& f) {
         ::mkfifo((f / "pipe").c_str(), 0644);
         return f / "pipe";
     },
     RegularFileResult::NotAFile},
    {"EndlessDevice", [](const TempFolder&) { return std::string("/dev/zero"); }, RegularFileResult::NotAFile},
    {"UnderAFile",
     [](const TempFolder& f) {
         f.Write("plain", "x");
         return f / "plain/inner";
     },
     RegularFileResult::Missing},
};

class RegularFileReaders : public ::testing::TestWithParam<HostileFile> {};

} // namespace

TEST_P(RegularFileReaders, RefuseWhatIsNoRegularFileWithoutBlocking)
{
    const TempFolder folder;
    const std::string path = GetParam().make(folder);
    // Old content is put in first to show that a refused read clears it. A reader that simply
    // opened the pipe would hang here, and one that read the device would find no end.
    std::string bytes = "old";
    EXPECT_EQ(ReadRegularFile(path, bytes), GetParam().expected);
    EXPECT_TRUE(bytes.empty());
    Buffer buffer;
    EXPECT_FALSE(ReadFileToBuffer(path, buffer));
    EXPECT_EQ(buffer.GetSize(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RegularFileReaders, ::testing::ValuesIn(kHostileFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegularFile, ReadsAWholeFileUpToItsLimit)
{
    const TempFolder folder;
    const std::string text(200000, 'q');
    const std::string path = folder.Write("big", text);
    std::string bytes;
    ASSERT_EQ(ReadRegularFile(path, bytes), RegularFileResult::Ok);
    EXPECT_EQ(bytes, text);
    // The limit is inclusive: 200000 bytes pass at 200000 and fail at 199999. Likewise an empty
    // file passes with a limit of 0.
    EXPECT_EQ(ReadRegularFile(path, bytes, text.size()), RegularFileResult::Ok);
    EXPECT_EQ(ReadRegularFile(path, bytes, text.size() - 1), RegularFileResult::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(ReadRegularFile(folder.Write("empty", ""), bytes, 0), RegularFileResult::Ok);
}
