#include "services/VersionFile.h"

namespace Sexy {

void ReadVersionFile(IniParser::CParser& parser, VersionNumbers& numbers, const std::string& path)
{
    IniParser::CSection& section = parser.AddSection();
    section.AddParameter("VersionNumber", std::make_unique<IniParser::CStdStringValue>(numbers.versionNumber));
    section.AddParameter("ProductNumber", std::make_unique<IniParser::CStdStringValue>(numbers.productNumber));
    try {
        parser.Load(path);
    } catch (const IniParser::CException&) {
        // The version is cosmetic: whatever the file failed to give keeps its default.
    }
}

std::string ReadVersionText(const std::string& path)
{
    IniParser::CParser parser;
    VersionNumbers numbers;
    ReadVersionFile(parser, numbers, path);
    return numbers.Text();
}

} // namespace Sexy
