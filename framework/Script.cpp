/*
 * Turns the text of an input script into a list of commands sorted by update number. Parse cuts
 * the source into lines and gives each to ParseLine, which strips the comment and then takes words
 * off the front of one shrinking view. The helpers return false with the reason in `why`; Parse
 * adds the line number, and LoadFile puts the file's path in front. The first bad line ends the
 * parse, and the stored list is replaced only when the whole text was good.
 */
#include "framework/Script.h"

#include "framework/FileUtil.h"
#include "framework/RegularFile.h"
#include "framework/KeyCodes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <charconv>

namespace Sexy {

namespace {

// A carriage return counts as space, so files with CRLF line ends parse like those with bare line
// feeds; the line feed itself is left out because Parse has already cut there.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Cuts the line at a "#" that is not inside a quoted string.
std::string_view StripComment(std::string_view line)
{
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Skips the character after a backslash, so an escaped quote does not end the string: in
        // `text "a\"#b"` the # is still quoted and stays.
        if (quoted && line[i] == '\\') {
            ++i;
        } else if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == '#' && !quoted) {
            return line.substr(0, i);
        }
    }
    return line;
}

// Takes the next whitespace-separated word off the front of `rest`.
std::string_view NextWord(std::string_view& rest)
{
    rest = Trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && !IsSpace(rest[end]))
        ++end;
    // Empty once nothing is left, which ParseLine takes as a missing argument or, for the button,
    // as left.
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

bool ToInt(std::string_view word, int& value)
{
    if (word.empty())
        return false;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The number must fill the word: for "12a" from_chars reads 12 and stops at the a, so the word
    // is refused.
    return ec == std::errc() && end == word.data() + word.size();
}

// "..." with \" and \\ escapes, or the bare rest of the line.
bool ParseText(std::string_view rest, std::string& text, std::string& why)
{
    rest = Trim(rest);
    if (rest.empty()) {
        why = "text needs a string";
        return false;
    }
    if (rest.front() != '"') {
        text.assign(rest);
        return true;
    }
    text.clear();
    for (std::size_t i = 1; i < rest.size(); ++i) {
        const char c = rest[i];
        // Drops the backslash and takes the next character as it stands, so \n gives a plain n. A
        // backslash that ends the line is kept as text, and the missing quote is then reported.
        if (c == '\\' && i + 1 < rest.size()) {
            text += rest[++i];
        } else if (c == '"') {
            if (!Trim(rest.substr(i + 1)).empty()) {
                why = "unexpected text after the closing quote";
                return false;
            }
            return true;
        } else {
            text += c;
        }
    }
    why = "missing closing quote";
    return false;
}

bool ParseLine(std::string_view line, ScriptCommand& command, bool& empty, std::string& why)
{
    std::string_view rest = Trim(StripComment(line));
    // A blank or comment-only line succeeds with `empty` set, so Parse skips it without an error.
    empty = rest.empty();
    if (empty)
        return true;

    const std::string_view updateWord = NextWord(rest);
    if (!ToInt(updateWord, command.update) || command.update < 1) {
        why = "expected an update number from 1, not \"" + std::string(updateWord) + "\"";
        return false;
    }
    const std::string_view name = NextWord(rest);
    using Kind = ScriptCommand::Kind;
    if (name == "move" || name == "down" || name == "up" || name == "click") {
        command.kind = name == "move"   ? Kind::Move
                       : name == "down" ? Kind::Down
                       : name == "up"   ? Kind::Up
                                        : Kind::Click;
        if (!ToInt(NextWord(rest), command.x) || !ToInt(NextWord(rest), command.y)) {
            why = std::string(name) + " needs x and y";
            return false;
        }
        if (command.kind != Kind::Move) {
            const std::string_view button = NextWord(rest);
            if (button == "right") {
                command.rightButton = true;
            } else if (!button.empty() && button != "left") {
                why = "button must be left or right, not \"" + std::string(button) + "\"";
                return false;
            }
        }
    } else if (name == "key") {
        command.kind = Kind::Key;
        const std::string_view keyName = NextWord(rest);
        command.key = KeyCodeFromName(keyName);
        if (command.key == KEYCODE_UNKNOWN) {
            why =
                keyName.empty() ? std::string("key needs a key name") : "unknown key \"" + std::string(keyName) + "\"";
            return false;
        }
    } else if (name == "text") {
        command.kind = Kind::Text;
        // Returns at once because ParseText gets its own copy of the view: `rest` is still full,
        // and the check for leftovers below would refuse it.
        return ParseText(rest, command.argument, why);
    } else if (name == "shot" || name == "wait") {
        command.kind = name == "shot" ? Kind::Shot : Kind::Wait;
        // The name is the whole rest of the line, so it may hold spaces; quotes would become part
        // of it.
        command.argument.assign(Trim(rest));
        if (command.argument.empty()) {
            why = std::string(name) + " needs a file name";
            return false;
        }
        return true;
    } else if (name == "quit") {
        command.kind = Kind::Quit;
    } else {
        why = name.empty() ? std::string("missing command") : "unknown command \"" + std::string(name) + "\"";
        return false;
    }
    if (!Trim(rest).empty()) {
        why = "unexpected \"" + std::string(Trim(rest)) + "\" at the end";
        return false;
    }
    return true;
}

} // namespace

bool Script::Parse(std::string_view source, std::string& error)
{
    std::vector<ScriptCommand> parsed;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= source.size()) {
        // On the last line find gives npos, which min turns into the end of the text. `start` then
        // becomes size + 1 and ends the loop; an empty source passes once as a blank line.
        const std::size_t end = std::min(source.find('\n', start), source.size());
        ++lineNumber;
        ScriptCommand command;
        command.line = lineNumber;
        bool empty = false;
        std::string why;
        if (!ParseLine(source.substr(start, end - start), command, empty, why)) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        }
        if (!empty)
            parsed.push_back(std::move(command));
        start = end + 1;
    }
    // Commands may be written out of order. The stable sort still keeps a `down` ahead of the `up`
    // written below it for the same update.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.update < b.update; });
    commands = std::move(parsed);
    return true;
}

bool Script::LoadFile(const std::string& path, std::string& error)
{
    std::string bytes;
    if (const RegularFileResult read = ReadRegularFile(ResolvePath(path), bytes); read != RegularFileResult::Ok) {
        error = path + ": cannot read the script: " + DescribeRegularFileResult(read);
        if (read == RegularFileResult::Unreadable)
            error += std::string(" (") + std::strerror(errno) + ")";
        return false;
    }
    const std::string_view source(bytes);
    std::string why;
    if (!Parse(source, why)) {
        // "line N: ..." becomes "FILE:N: ..."
        error = path + ":" + why.substr(5);
        return false;
    }
    return true;
}

} // namespace Sexy
