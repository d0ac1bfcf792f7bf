/*
 * Reads small INI texts through a parser whose two parameters write straight into strings of the
 * fixture, then checks those strings and any exception raised. Most tests go through the fixture's
 * Parse, which turns a thrown CException into an optional value. Parser switches and value limits
 * are changed between reads of the same parser, so the order of statements inside a test matters.
 * The last group goes through real files and checks the version text that results, including what
 * remains after a missing or broken file.
 */
#include "services/IniParser.h"
#include "services/VersionFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

using namespace IniParser;

namespace {

// The version file's parser: one "Common" section with the two numbers.
class VersionParser : public testing::Test {
protected:
    VersionParser()
    {
        // The tests reach this section as [Common] in any letter case. Its parameters keep the
        // order in which they are added here, and a later test relies on index 0 being
        // VersionNumber.
        CSection& section = parser.AddSection();
        section.AddParameter("VersionNumber", std::make_unique<CStdStringValue>(versionNumber));
        section.AddParameter("ProductNumber", std::make_unique<CStdStringValue>(productNumber));
    }

    // The error Parse raised, if any.
    std::optional<CException> Parse(const std::string& text)
    {
        // An empty result means that the text was read without an error, so
        // EXPECT_FALSE(Parse(...)) is the check for success.
        std::istringstream in(text);
        try {
            parser.Parse(in);
        } catch (const CException& e) {
            return e;
        }
        return std::nullopt;
    }

    // The parser's values write into these two strings. They are declared before the parser and
    // therefore destroyed after it, so the targets outlive whatever refers to them.
    std::string versionNumber = "00001";
    std::string productNumber = "1.000";
    CParser parser;
};

} // namespace

TEST_F(VersionParser, ReadsBothNumbersIgnoringCaseBlanksAndComments)
{
    EXPECT_FALSE(Parse("; the build\n[COMMON]\n  versionnumber = 7  \nPRODUCTNUMBER=1.200\n"));
    EXPECT_EQ(versionNumber, "7");
    EXPECT_EQ(productNumber, "1.200");
    // The line starting with a semicolon is kept in the parser's list rather than just thrown
    // away.
    EXPECT_EQ(parser.comments.size(), 1u);
}

TEST_F(VersionParser, CrLfLinesReadLikeLf)
{
    EXPECT_FALSE(Parse("[Common]\r\nProductNumber=1.200\r\nVersionNumber=00342\r\n"));
    EXPECT_EQ(productNumber, "1.200");
    EXPECT_EQ(versionNumber, "00342");
}

TEST_F(VersionParser, EmptyValueEmptiesTheVariable)
{
    EXPECT_FALSE(Parse("[Common]\nVersionNumber=\n"));
    EXPECT_EQ(versionNumber, "");
}

TEST_F(VersionParser, ValueKeepsInnerBlanksAndEqualsSigns)
{
    EXPECT_FALSE(Parse("[Common]\nVersionNumber = a = b c\n"));
    EXPECT_EQ(versionNumber, "a = b c");
}

struct ErrorCase {
    const char* name;
    const char* text;
    int code;
    int line;
    const char* versionAfter;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class VersionParserErrors : public VersionParser, public testing::WithParamInterface<ErrorCase> {};

TEST_P(VersionParserErrors, RaisesItsCodeAtItsLine)
{
    const auto error = Parse(GetParam().text);
    // The assertion ends the test here, so the lines below never dereference an empty optional.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, GetParam().code);
    EXPECT_EQ(error->line, GetParam().line);
    EXPECT_EQ(versionNumber, GetParam().versionAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionParserErrors,
    testing::Values(
        ErrorCase{"RepeatedParameter", "[Common]\nVersionNumber=1\n\nVersionNumber=2\n", INI_ERROR_REPEATED_PARAMETER,
                  4, "1"},
        ErrorCase{"NoEqualsSign", "[Common]\nVersionNumber\nVersionNumber=3\n", INI_ERROR_SYNTAX, 2, "00001"},
        ErrorCase{"EqualsSignFirst", "[Common]\n=5\n", INI_ERROR_SYNTAX, 2, "00001"},
        ErrorCase{"LineWithoutEqualsOutsideSections", "[Other]\nFoo=1\njunk\n", INI_ERROR_OUTSIDE_SECTION, 3, "00001"},
        ErrorCase{"ValuesBeforeTheErrorStay", "[Common]\nVersionNumber=9\nbroken\n", INI_ERROR_SYNTAX, 3, "9"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST_F(VersionParser, UnknownParametersAreSkippedByDefault)
{
    EXPECT_FALSE(Parse("[Common]\nFoo=1\nVersionNumber=2\n"));
    EXPECT_EQ(versionNumber, "2");
    // The same second line that was skipped a moment ago now raises an error, because the switch
    // is consulted on each read.
    parser.ignoreUnknownParameters = false;
    const auto error = Parse("[Common]\nFoo=1\n");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, INI_ERROR_UNKNOWN_PARAMETER);
    EXPECT_EQ(error->line, 2);
}

TEST_F(VersionParser, UnknownSectionsAreSkippedOrRaised)
{
    // A parameter name counts only inside its own section, so the 5 under [Other] does not reach
    // versionNumber.
    EXPECT_FALSE(Parse("[Other]\nFoo=1\nVersionNumber=5\n[Common]\nProductNumber=2\n"));
    EXPECT_EQ(versionNumber, "00001");
    EXPECT_EQ(productNumber, "2");
    parser.allowUnknownSections = false;
    const auto error = Parse("\n[Other]\n");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, INI_ERROR_UNKNOWN_SECTION);
    EXPECT_EQ(error->line, 2);
}

TEST_F(VersionParser, HeaderWithoutClosingBracketNamesAShorterSection)
{
    // The name taken from the unclosed header does not match Common, so the section is treated as
    // unknown and its value is skipped without an error.
    EXPECT_FALSE(Parse("[Common\nVersionNumber=5\n"));
    EXPECT_EQ(versionNumber, "00001");
}

TEST_F(VersionParser, SyntaxErrorsCanBeIgnored)
{
    parser.ignoreSyntaxErrors = true;
    EXPECT_FALSE(Parse("[Common]\nVersionNumber\nVersionNumber=4\n"));
    EXPECT_EQ(versionNumber, "4");
}

TEST_F(VersionParser, RequiredParameterMissingRaisesCodeSeven)
{
    CParameter* product = parser.sections[0]->FindParameter("productnumber");
    ASSERT_NE(product, nullptr);
    product->required = true;
    const auto error = Parse("[Common]\nVersionNumber=4\n");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, INI_ERROR_MISSING_PARAMETER);
    // A missing parameter is found only once the text has been read, and no line can be blamed for
    // it, so the line is -1.
    EXPECT_EQ(error->line, -1);
    EXPECT_EQ(error->parameter, product);
    EXPECT_FALSE(Parse("[Common]\nProductNumber=1\n")) << "isSet is cleared before each read";
}

TEST_F(VersionParser, InvalidValueCarriesItsParameter)
{
    // The cast holds because the fixture's constructor put a CStdStringValue into the first
    // parameter. The parser keeps ownership; this pointer is only borrowed.
    auto* value = static_cast<CStdStringValue*>(parser.sections[0]->parameters[0]->value.get());
    value->maxLength = 3;
    const auto tooLong = Parse("[Common]\nVersionNumber=12345\n");
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(tooLong->code, INI_ERROR_INVALID_VALUE);
    EXPECT_EQ(tooLong->line, 2);
    EXPECT_EQ(tooLong->parameter, parser.sections[0]->parameters[0].get());
    EXPECT_EQ(versionNumber, "12345") << "the target keeps the rejected text";
    EXPECT_THROW(value->GetAsText(), CException);

    // The largest 32-bit unsigned number lifts the length limit again, so the next error can come
    // only from the empty text.
    value->maxLength = 4294967295u;
    value->allowEmpty = false;
    const auto empty = Parse("[Common]\nVersionNumber=\n");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->code, INI_ERROR_INVALID_VALUE);
}

TEST(IniParser, UnopenableFileRaisesCodeZero)
{
    TempFolder folder;
    CParser parser;
    try {
        parser.Load(folder.File("version"));
        FAIL() << "no exception";
    } catch (const CException& e) {
        EXPECT_EQ(e.code, INI_ERROR_OPEN);
        EXPECT_NE(e.line, 0) << "the run-time library's error number";
    }
}

struct VersionCase {
    const char* name;
    // No value means that no file is written at all, which differs from an empty string, where a
    // file of zero length exists.
    std::optional<std::string> file;
    const char* text;
};

class VersionText : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionText, IsProductDotVersion)
{
    TempFolder folder;
    if (GetParam().file)
        folder.Write("version", *GetParam().file);
    IniParser::CParser parser;
    Sexy::VersionNumbers numbers;
    // Parse errors must not escape from this call. In BrokenAfterTheFirst the reading stops at the
    // third line, so 00342 is kept, ProductNumber is never reached and the text becomes
    // 1.000.00342.
    Sexy::ReadVersionFile(parser, numbers, folder.File("version"));
    EXPECT_EQ(numbers.Text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionText,
    testing::Values(VersionCase{"NoFile", std::nullopt, "1.000.00001"},
                    VersionCase{"BothSet", "[Common]\nProductNumber=1.200\nVersionNumber=00342\n", "1.200.00342"},
                    VersionCase{"NeitherSet", "[Common]\n; nothing\n", "1.000.00001"},
                    VersionCase{"OutsideAnySection", "VersionNumber=00342\n", "1.000.00001"},
                    VersionCase{"BrokenAfterTheFirst", "[Common]\nVersionNumber=00342\noops\nProductNumber=2\n",
                                "1.000.00342"},
                    VersionCase{"EmptyFile", "", "1.000.00001"}),
    [](const testing::TestParamInfo<VersionCase>& info) { return info.param.name; });
