// The game's own readers meet folders, pipes and endless devices where their files should be,
// and report them as they report a missing file.
#include "services/DataTable.h"
#include "services/IniParser.h"
#include "services/LevelMap.h"
#include "services/VersionFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

using namespace Sexy;

namespace {

struct Hostile {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing. The
    // call puts the obstacle in the given folder, where one is needed, and returns the path that
    // the reader is to open.
    std::string (*make)(const TempFolder& folder);
};

const Hostile kHostile[] = {
    {"Folder",
     [](const TempFolder& f) {
         // create_directories raises no error when the folder already exists, so a test may call
         // make twice on the same TempFolder.
         std::filesystem::create_directories(f.File("folder"));
         return f.File("folder");
     }},
    {"Pipe",
     [](const TempFolder& f) {
         ::mkfifo(f.File("pipe").c_str(), 0644);
         // Nothing ever opens the writing end, so a reader using an ordinary blocking open would
         // hang here instead of failing. A second call finds the pipe already there and still
         // returns its path.
         return f.File("pipe");
     }},
    {"EndlessDevice", [](const TempFolder&) { return std::string("/dev/zero"); }},
};

class HostileFiles : public ::testing::TestWithParam<Hostile> {};

} // namespace

TEST_P(HostileFiles, TableReadsAsMissing)
{
    const TempFolder folder;
    DataTable table;
    EXPECT_FALSE(table.Open(GetParam().make(folder), RF_READ_AS_DOUBLE));
    // rfind with position 0 can match only at the start, so this tests that the message begins
    // with text 7.
    EXPECT_EQ(table.lastError.rfind(DATATABLE_ERROR_TEXTS[7], 0), 0u) << table.lastError;
    EXPECT_TRUE(table.headers.empty());
}

TEST_P(HostileFiles, MapReadsAsMissing)
{
    const TempFolder folder;
    LevelMap map;
    std::string error;
    EXPECT_FALSE(map.ReadFile(GetParam().make(folder), error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
    EXPECT_EQ(map.width, 0);
}

TEST_P(HostileFiles, IniFileReadsAsMissing)
{
    const TempFolder folder;
    IniParser::CParser parser;
    try {
        parser.Load(GetParam().make(folder));
        FAIL() << "no exception";
    } catch (const IniParser::CException& e) {
        EXPECT_EQ(e.code, IniParser::INI_ERROR_OPEN);
        EXPECT_NE(e.line, 0);
    }
    EXPECT_EQ(ReadVersionText(GetParam().make(folder)), VersionNumbers().Text());
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileFiles, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });
