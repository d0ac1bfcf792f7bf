/*
 * Holds named text values in a map and mirrors them to a file of name=value lines. Open resets the
 * state and loads the file; a store changes the map and then writes the whole map out again, while
 * fetches read the map alone. One mutex guards the state: the public methods that touch it take
 * the lock, and LoadLocked and SaveLocked expect it to be held. File problems are kept as text for
 * the caller: loadProblem stays readable, writeFailure is handed over once.
 */
#include "framework/SettingsStore.h"

#include "framework/FileUtil.h"
#include "framework/RegularFile.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <cstdint>
#include <iostream>
#include <string_view>
#include <system_error>
#include <utility>

namespace Sexy {

namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    char32_t codePoint = 0;
    // C0 and C1 could only start overlong forms, and F5 upward only values past 10FFFF, so the
    // ranges leave them out.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        // Each further byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // Two bytes need no check, as a lead from C2 already gives 0x80 or more. E0 80 AF would decode
    // to 0x2F, which fits in one byte, and is refused here.
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (overlong || surrogate || codePoint > 0x10FFFF)
        return 0;
    return length;
}

bool IsValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The first lines a damaged file is reported with; the rest are only counted.
constexpr std::size_t kReportedBadLines = 10;

} // namespace

SettingsStore::SettingsStore(std::string settingsPath) { Open(std::move(settingsPath)); }

void SettingsStore::Open(std::string settingsPath)
{
    const std::lock_guard lock(mutex);
    path = std::move(settingsPath);
    values.clear();
    loadProblem.clear();
    // Forgets a refusal that belonged to the earlier file; LoadLocked sets it again when the new
    // one is there but cannot be read.
    mayWrite = true;
    writeFailureTold = false;
    LoadLocked();
}

std::string SettingsStore::GetPath() const
{
    const std::lock_guard lock(mutex);
    return path;
}

std::string SettingsStore::GetLoadProblem() const
{
    const std::lock_guard lock(mutex);
    return loadProblem;
}

std::string SettingsStore::TakeWriteFailure()
{
    const std::lock_guard lock(mutex);
    return std::exchange(writeFailure, std::string());
}

bool SettingsStore::IsValidName(const std::string& name)
{
    if (name.empty() || !IsValidUtf8(name))
        return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // A name with = would be split at the wrong place on loading, and a line feed would end
        // its line early; names have no escapes to hide either.
        if (c == '=' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

std::string SettingsStore::EscapeValue(const std::string& value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(value.size());
    for (std::size_t i = 0; i < value.size();) {
        const auto byte = static_cast<unsigned char>(value[i]);
        if (byte == '\\') {
            escaped += "\\\\";
            ++i;
        } else if (byte == '\n') {
            escaped += "\\n";
            ++i;
        } else if (byte < 0x20 || byte == 0x7F) {
            escaped += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
            ++i;
        } else if (const std::size_t length = Utf8SequenceLength(value, i); length > 0) {
            // Copies a valid sequence whole, so text stays readable in the file; only a byte that
            // starts none goes on to the hex form below.
            escaped.append(value, i, length);
            i += length;
        } else {
            // Takes just one byte and tries again at the next, so a stray 0xFF leaves the text
            // after it untouched.
            escaped += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
            ++i;
        }
    }
    return escaped;
}

bool SettingsStore::UnescapeValue(const std::string& escaped, std::string& value)
{
    std::string result;
    result.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '\\') {
            result += escaped[i];
            continue;
        }
        if (++i >= escaped.size())
            return false;
        switch (escaped[i]) {
        case '\\':
            result += '\\';
            break;
        case 'n':
            result += '\n';
            break;
        case 'x': {
            // Missing digits count as -1, so a cut-off \x4 fails instead of reading past the end.
            const int high = i + 1 < escaped.size() ? HexDigit(escaped[i + 1]) : -1;
            const int low = i + 2 < escaped.size() ? HexDigit(escaped[i + 2]) : -1;
            if (high < 0 || low < 0)
                return false;
            result += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    // Set only on success, so a failed call leaves the caller's string as it was.
    value = std::move(result);
    return true;
}

void SettingsStore::LoadLocked()
{
    if (path.empty())
        return;
    std::string text;
    const RegularFileResult read = ReadRegularFile(ResolvePath(path), text, kMaxFileBytes);
    // Having no file yet is normal: mayWrite stays true, and the first store creates it.
    if (read == RegularFileResult::Missing)
        return;
    if (read != RegularFileResult::Ok) {
        mayWrite = false;
        loadProblem = "Settings file " + path + " " + DescribeRegularFileResult(read) +
                      (read == RegularFileResult::TooLarge ? " for a settings file" : "") +
                      "; the defaults are used this time and the file is left as it is";
        return;
    }
    std::size_t lineNumber = 0;
    std::size_t badLines = 0;
    std::string details;
    // Counts each bad line but describes only the first ten; lineNumber is captured by reference,
    // so it is the line being read at the time.
    const auto bad = [&](const std::string& reason) {
        if (++badLines <= kReportedBadLines)
            details += (badLines == 1 ? path + ", line " : "; line ") + std::to_string(lineNumber) + ": " + reason;
    };
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        if (!IsValidUtf8(line)) {
            bad("not UTF-8 text");
            continue;
        }
        // Splits at the first =, so a value may hold more of them: a=b=c gives a the value b=c.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            bad("no '=' in the line");
            continue;
        }
        const std::string name(line.substr(0, equals));
        if (!IsValidName(name)) {
            bad("unusable setting name");
            continue;
        }
        std::string value;
        if (!UnescapeValue(std::string(line.substr(equals + 1)), value)) {
            bad("bad escape in the value of \"" + name + "\"");
            continue;
        }
        // A name that appears twice keeps its last value.
        values[name] = std::move(value);
    }
    if (badLines == 0)
        return;
    if (badLines > kReportedBadLines)
        details += "; and " + std::to_string(badLines - kReportedBadLines) + " more lines";
    loadProblem = "Settings file " + path + " is damaged; the defaults stand for what cannot be read (" + details + ")";
}

bool SettingsStore::SaveLocked()
{
    if (path.empty() || !mayWrite)
        return false;
    std::string text;
    for (const auto& [name, value] : values)
        text += name + "=" + EscapeValue(value) + "\n";
    if (!WriteFileAtomically(path, text)) {
        // Only the first failure since Open leaves a text for TakeWriteFailure; without the flag
        // each later store would report it again.
        if (!writeFailureTold)
            writeFailure = "Settings file " + path + " cannot be written: " + std::strerror(errno);
        writeFailureTold = true;
        return false;
    }
    return true;
}

bool SettingsStore::FetchText(const std::string& name, std::string& out) const
{
    const std::lock_guard lock(mutex);
    const auto found = values.find(name);
    if (found == values.end())
        return false;
    out = found->second;
    return true;
}

bool SettingsStore::FetchInt(const std::string& name, int& out) const
{
    // FetchText does the locking. Taking the mutex here as well would lock it twice in one thread,
    // which std::mutex does not allow.
    std::string text;
    if (!FetchText(name, text))
        return false;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: 12x stops from_chars early and counts as absent, and `out`
    // keeps what the caller put there.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return false;
    out = value;
    return true;
}

bool SettingsStore::FetchDouble(const std::string& name, double& out) const
{
    std::string text;
    if (!FetchText(name, text))
        return false;
    double value = 0;
    // Expects a point as the decimal mark, as StoreDouble's to_chars writes it, whatever the
    // locale.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return false;
    out = value;
    return true;
}

bool SettingsStore::StoreText(const std::string& name, const std::string& value)
{
    if (!IsValidName(name)) {
        std::cerr << "Setting name \"" << name << "\" cannot be stored\n";
        return false;
    }
    const std::lock_guard lock(mutex);
    // Changed before the write, so the value holds for this run even when SaveLocked returns
    // false.
    values[name] = value;
    return SaveLocked();
}

bool SettingsStore::StoreInt(const std::string& name, int value) { return StoreText(name, std::to_string(value)); }

bool SettingsStore::StoreDouble(const std::string& name, double value)
{
    char text[64];
    // Writes the shortest form that reads back as the same double, which fits well within 64
    // characters. No terminating zero is added, so the string is cut at result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return StoreText(name, std::string(text, result.ptr));
}

} // namespace Sexy
