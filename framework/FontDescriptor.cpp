/*
 * Turns a text file of key = value lines into a FontDescriptor, giving up at the first line it
 * cannot accept. The file is read whole into a Buffer and then consumed line by line through
 * string views, which small parsers check for count and range. Checks that need the complete file,
 * such as a size and a source for the glyphs, come after the last line.
 */
#include "framework/FontDescriptor.h"

#include "framework/Buffer.h"
#include "framework/FileUtil.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

namespace Sexy {

namespace {

std::string_view Trim(std::string_view s)
{
    // "\r" is stripped too, so files with CRLF line ends parse like those with plain newlines.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Comma-separated whole numbers, exactly `count` of them.
bool ParseInts(std::string_view text, int* out, int count)
{
    for (int i = 0; i < count; ++i) {
        const auto comma = text.find(',');
        const std::string_view item = Trim(text.substr(0, comma));
        // from_chars skips no white space, hence the Trim above, and stopping before the item's
        // end means trailing junk: "12px" is refused. On failure the items parsed so far stay in
        // out.
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), out[i]);
        if (item.empty() || error != std::errc() || end != item.data() + item.size())
            return false;
        // A comma must follow each item but the last. With count 3, "1,2" fails at i = 1 and
        // "1,2,3,4" at i = 2.
        if ((comma == std::string_view::npos) != (i == count - 1))
            return false;
        if (comma != std::string_view::npos)
            text.remove_prefix(comma + 1);
    }
    return true;
}

bool ParseColor(std::string_view text, Color& out)
{
    int c[4] = {0, 0, 0, 255};
    // Three values leave the alpha at 255: the four-value attempt on "10,20,30" fails at the third
    // item, before it can write c[3].
    if (!ParseInts(text, c, 4) && !ParseInts(text, c, 3))
        return false;
    for (const int v : c)
        if (v < 0 || v > 255)
            return false;
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

bool ParseRanged(std::string_view text, int low, int high, int& out)
{
    // Parsed into a local, so out keeps its earlier value when the text is refused.
    int v = 0;
    if (!ParseInts(text, &v, 1) || v < low || v > high)
        return false;
    out = v;
    return true;
}

} // namespace

std::optional<FontDescriptor> ReadFontDescriptor(const std::string& path)
{
    const auto fail = [&](const std::string& why) -> std::optional<FontDescriptor> {
        std::fprintf(stderr, "ImageFont: %s: %s\n", path.c_str(), why.c_str());
        return std::nullopt;
    };
    Buffer buffer;
    if (!ReadFileToBuffer(path, buffer))
        return fail("cannot read the descriptor");

    FontDescriptor d;
    // The view points into buffer, which therefore has to live as long as the loop; the
    // descriptor's strings are copies.
    std::string_view text = buffer.GetBytes();
    int lineNumber = 0;
    while (!text.empty()) {
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        ++lineNumber;
        // A "#" anywhere starts a comment, so no value can contain one.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        // The first "=" splits the line, so a value may hold more of them: "face =
        // Sans:style=Bold" gives "Sans:style=Bold". A repeated key overrides the earlier one.
        const auto equals = line.find('=');
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (equals == std::string_view::npos)
            return fail(where + "expected key = value");
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        bool ok = true;
        if (key == "face") {
            d.face = value;
            ok = !value.empty();
        } else if (key == "file") {
            d.file = value;
            ok = !value.empty();
        } else if (key == "size") {
            ok = ParseRanged(value, 1, 500, d.size);
        } else if (key == "bold") {
            int bold = 0;
            ok = ParseRanged(value, 0, 1, bold);
            d.bold = bold == 1;
        } else if (key == "outline") {
            ok = ParseRanged(value, 0, 16, d.outline);
        } else if (key == "outline_color") {
            ok = ParseColor(value, d.outlineColor);
        } else if (key == "shadow") {
            int offset[2] = {};
            ok = ParseInts(value, offset, 2) && offset[0] >= -64 && offset[0] <= 64 && offset[1] >= -64 &&
                 offset[1] <= 64;
            // Stored before ok is tested, which does no harm since a bad value discards the whole
            // descriptor.
            d.shadowX = offset[0];
            d.shadowY = offset[1];
        } else if (key == "shadow_color") {
            ok = ParseColor(value, d.shadowColor);
        } else if (key == "line_spacing") {
            ok = ParseRanged(value, -500, 500, d.lineSpacing);
        } else if (key == "ascent_padding") {
            ok = ParseRanged(value, 0, 500, d.ascentPadding);
        } else {
            return fail(where + "unknown key \"" + std::string(key) + "\"");
        }
        if (!ok)
            return fail(where + "bad value for " + std::string(key) + ": \"" + std::string(value) + "\"");
    }
    // The parser accepts sizes from 1 up, so 0 means that the key never appeared.
    if (d.size == 0)
        return fail("no size");
    if (d.face.empty() && d.file.empty())
        return fail("neither face nor file");
    if (!d.file.empty()) {
        const std::filesystem::path file(d.file);
        // A descriptor at "fonts/a.txt" naming "b.ttf" gives "fonts/b.ttf"; an absolute path stays
        // as written.
        if (file.is_relative())
            d.file = (std::filesystem::path(path).parent_path() / file).string();
    }
    return d;
}

} // namespace Sexy
