#pragma once

#include <cstdint>
#include <exception>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Reader of INI-style files: the program declares the sections and parameters it expects, binds
// each parameter to a variable, and reading fills those variables.
namespace IniParser {

enum IniErrorCode : int {
    INI_ERROR_OPEN = 0,
    INI_ERROR_UNKNOWN_SECTION = 1,
    INI_ERROR_UNKNOWN_PARAMETER = 2,
    INI_ERROR_SYNTAX = 3,
    INI_ERROR_OUTSIDE_SECTION = 4,
    INI_ERROR_INVALID_VALUE = 5,
    INI_ERROR_REPEATED_PARAMETER = 6,
    INI_ERROR_MISSING_PARAMETER = 7,
};

class CParameter;

class CException : public std::exception {
public:
    CException(int code, int line, CParameter* parameter = nullptr) : line(line), code(code), parameter(parameter) {}
    const char* what() const noexcept override { return "IniParser::CException"; }

    int line;
    int code;
    CParameter* parameter;
};

class CCommonValue {
public:
    virtual ~CCommonValue() = default;
    virtual void SetFromText(const std::string& text) = 0;
    virtual std::string GetAsText() const = 0;
    virtual bool Validate() const = 0;
};

// A parameter bound to a string of the caller, which must outlive the parser.
class CStdStringValue : public CCommonValue {
public:
    explicit CStdStringValue(std::string& target) : target(&target) {}

    void SetFromText(const std::string& text) override;
    std::string GetAsText() const override;
    bool Validate() const override;

    std::string* target;
    uint32_t maxLength = 4294967295u;
    bool allowEmpty = true;
};

class CParameter {
public:
    CParameter(std::string name, std::unique_ptr<CCommonValue> value) : name(std::move(name)), value(std::move(value))
    {
    }
    virtual ~CParameter() = default;

    std::string name;
    std::unique_ptr<CCommonValue> value;
    bool required = false;
    bool isSet = false;
};

class CSection {
public:
    virtual ~CSection() = default;

    CParameter& AddParameter(const std::string& parameterName, std::unique_ptr<CCommonValue> value);
    // Names compare ignoring ASCII letter case; the first match wins.
    CParameter* FindParameter(const std::string& parameterName) const;

    std::string name = "Common";
    std::vector<std::unique_ptr<CParameter>> parameters;
};

class CParser {
public:
    virtual ~CParser() = default;

    CSection& AddSection();
    CSection* FindSection(const std::string& sectionName) const;

    // Reads the file (by default "version" in the working folder); throws CException.
    void Load(const std::string& path = "version");
    void Parse(std::istream& in);

    std::vector<std::unique_ptr<CSection>> sections;
    std::map<int, std::string> comments;
    bool ignoreSyntaxErrors = false;
    bool allowUnknownSections = true;
    bool ignoreUnknownParameters = true;

private:
    void SetParameterFromLine(CSection& section, const std::string& line);

    CSection* currentSection = nullptr;
};

} // namespace IniParser
