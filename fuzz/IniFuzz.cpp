// The INI reader as the version file uses it, and with a stricter parser of two sections.
#include "FuzzInput.h"
#include "services/IniParser.h"
#include "services/VersionFile.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string& path = WriteFuzzInput("version", data, size);
    Sexy::ReadVersionText(path);

    // Unlike the version reader above, this parser is set not to allow unknown sections or ignore
    // unknown parameters.
    IniParser::CParser parser;
    parser.allowUnknownSections = false;
    parser.ignoreUnknownParameters = false;
    std::string a, b, c;
    auto& common = parser.AddSection();
    common.AddParameter("VersionNumber", std::make_unique<IniParser::CStdStringValue>(a)).required = true;
    auto& other = parser.AddSection();
    other.name = "Other";
    auto value = std::make_unique<IniParser::CStdStringValue>(b);
    // The limits are set before the value is moved into the section, since the local pointer is
    // empty afterwards.
    value->maxLength = 8;
    value->allowEmpty = false;
    other.AddParameter("Short", std::move(value));
    other.AddParameter("Long", std::make_unique<IniParser::CStdStringValue>(c));
    std::istringstream in{std::string(FuzzText(data, size))};
    // A CException is an ordinary refusal of bad input; an exception of another type leaves the
    // function and ends the run.
    try {
        parser.Parse(in);
    } catch (const IniParser::CException&) {
    }
    return 0;
}
