/*
 * Reads INI text into parameters that were declared beforehand with AddSection and AddParameter.
 * Parse goes line by line, keeps the current section and passes each value's text to its
 * parameter, which stores and checks it. Problems travel as a CException that gains its parameter
 * and line number on the way up, and Parse decides there whether a setting lets it be ignored.
 */
#include "services/IniParser.h"

#include "framework/FileUtil.h"
#include "framework/RegularFile.h"

#include <cerrno>
#include <sstream>

namespace IniParser {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// A text made only of blanks is left as it is here; the right trim empties it.
std::string TrimLeft(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return i == text.size() ? text : text.substr(i);
}

std::string TrimRight(const std::string& text)
{
    std::size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    return text.substr(0, end);
}

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

} // namespace

void CStdStringValue::SetFromText(const std::string& text)
{
    *target = text;
    // Validate looks at the target, so the text is stored before the check and a refused one stays
    // there.
    if (!Validate())
        throw CException(INI_ERROR_INVALID_VALUE, 0);
}

std::string CStdStringValue::GetAsText() const
{
    if (!Validate())
        throw CException(INI_ERROR_INVALID_VALUE, 0);
    return *target;
}

bool CStdStringValue::Validate() const
{
    // A text of exactly maxLength bytes passes.
    if (target->size() > maxLength)
        return false;
    return allowEmpty || !target->empty();
}

CParameter& CSection::AddParameter(const std::string& parameterName, std::unique_ptr<CCommonValue> value)
{
    // Each parameter is allocated on its own, so the returned reference stays valid as the list
    // grows.
    parameters.push_back(std::make_unique<CParameter>(parameterName, std::move(value)));
    return *parameters.back();
}

CParameter* CSection::FindParameter(const std::string& parameterName) const
{
    for (const auto& parameter : parameters)
        if (EqualIgnoringCase(parameter->name, parameterName))
            return parameter.get();
    return nullptr;
}

CSection& CParser::AddSection()
{
    sections.push_back(std::make_unique<CSection>());
    return *sections.back();
}

CSection* CParser::FindSection(const std::string& sectionName) const
{
    for (const auto& section : sections)
        if (EqualIgnoringCase(section->name, sectionName))
            return section.get();
    return nullptr;
}

void CParser::Load(const std::string& path)
{
    std::string text;
    if (Sexy::ReadRegularFile(Sexy::ResolvePath(path), text) != Sexy::RegularFileResult::Ok)
        throw CException(INI_ERROR_OPEN, errno);
    std::istringstream in(text);
    Parse(in);
}

void CParser::SetParameterFromLine(CSection& section, const std::string& line)
{
    const std::size_t equals = line.find('=');
    // A line needs at least one character before its first equals sign. Later ones belong to the
    // value: "a = b = c" sets a to "b = c".
    if (equals == std::string::npos || equals == 0)
        throw CException(INI_ERROR_SYNTAX, 0);
    const std::string name = TrimRight(line.substr(0, equals));
    const std::string text = TrimLeft(line.substr(equals + 1));
    CParameter* parameter = section.FindParameter(name);
    if (!parameter)
        throw CException(INI_ERROR_UNKNOWN_PARAMETER, 0);
    // A second assignment is an error and does not overwrite the first; neither ignore setting
    // covers it.
    if (parameter->isSet)
        throw CException(INI_ERROR_REPEATED_PARAMETER, 0, parameter);
    try {
        parameter->value->SetFromText(text);
    } catch (CException& e) {
        // The value does not know its parameter, so it is added here; the bare throw passes on the
        // same exception object.
        e.parameter = parameter;
        throw;
    }
    parameter->isSet = true;
}

void CParser::Parse(std::istream& in)
{
    // Without this reset a second Parse would report every parameter as repeated. The stored
    // values are left alone.
    for (const auto& section : sections)
        for (const auto& parameter : section->parameters)
            parameter->isSet = false;
    currentSection = nullptr;

    std::string raw;
    int lineNumber = 0;
    int nonEmptyLines = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        const std::string line = TrimRight(TrimLeft(raw));
        if (line.empty())
            continue;
        ++nonEmptyLines;
        if (line.front() == '[') {
            // Drops the first and last characters, so "[main]" gives main; a lone bracket gives an
            // empty name.
            const std::string name = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
            currentSection = FindSection(name);
            // An unknown section that is allowed leaves currentSection null, so its lines are
            // handled like those before the first section.
            if (!currentSection && !allowUnknownSections)
                throw CException(INI_ERROR_UNKNOWN_SECTION, lineNumber);
            continue;
        }
        if (line.front() == ';') {
            comments[nonEmptyLines] = line;
            continue;
        }
        // Without a current section, "name=value" counts as an unknown parameter, which can be
        // ignored; any other text is an error that cannot.
        try {
            if (currentSection)
                SetParameterFromLine(*currentSection, line);
            else if (const std::size_t equals = line.find('='); equals != std::string::npos && equals > 0)
                throw CException(INI_ERROR_UNKNOWN_PARAMETER, 0);
            else
                throw CException(INI_ERROR_OUTSIDE_SECTION, 0);
        } catch (CException& e) {
            e.line = lineNumber;
            const bool ignored = (e.code == INI_ERROR_SYNTAX && ignoreSyntaxErrors) ||
                                 (e.code == INI_ERROR_UNKNOWN_PARAMETER && ignoreUnknownParameters);
            if (!ignored)
                throw;
        }
    }

    // Runs after the last line, so sections that never appeared are checked too; -1 stands for no
    // particular line.
    for (const auto& section : sections)
        for (const auto& parameter : section->parameters)
            if (parameter->required && !parameter->isSet)
                throw CException(INI_ERROR_MISSING_PARAMETER, -1, parameter.get());
}

} // namespace IniParser
