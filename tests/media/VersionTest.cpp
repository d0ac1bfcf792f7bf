// The version file in the data folder sets both numbers the title screen shows.

#include <gtest/gtest.h>

#include "services/VersionFile.h"

TEST(VersionFile, SetsBothNumbers)
{
    IniParser::CParser parser;
    Sexy::VersionNumbers numbers;
    numbers.productNumber = "unset";
    numbers.versionNumber = "unset";
    Sexy::ReadVersionFile(parser, numbers, std::string(QUINDARAVETH_DATA_DIR) + "/version");
    EXPECT_EQ(numbers.Text(), "1.000.00001");
}
