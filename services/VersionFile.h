#pragma once

#include "services/IniParser.h"

#include <string>

namespace Sexy {

// The numbers the version file may give; the defaults stand when it gives none.
struct VersionNumbers {
    std::string productNumber = "1.000";
    std::string versionNumber = "00001";

    std::string Text() const { return productNumber + "." + versionNumber; }
};

// Binds the numbers to a new "Common" section of the parser and reads the file. A missing or
// broken file costs only the values it failed to set. The parser keeps pointing at the numbers.
void ReadVersionFile(IniParser::CParser& parser, VersionNumbers& numbers, const std::string& path = "version");
// The text the title screen shows, read the same way.
std::string ReadVersionText(const std::string& path = "version");

} // namespace Sexy
