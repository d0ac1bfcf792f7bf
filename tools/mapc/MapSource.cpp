/*
 * Reads the text form of a map into a MapSource, line by line. Outside the grid, a line loses its
 * comment, is split into words and is dispatched on its first word; inside the grid, lines are
 * stored raw until 'end'. Faults are collected with their line numbers and parsing goes on, so one
 * run can report several. Only the form of the text is judged here, not whether the placed things
 * fit the map.
 */
#include "tools/mapc/MapSource.h"

#include "services/MapCodes.h"

#include <charconv>
#include <sstream>

namespace mapc {
namespace {

std::vector<std::string> SplitWords(const std::string& line)
{
    std::istringstream words(line);
    std::vector<std::string> out;
    for (std::string w; words >> w;)
        out.push_back(w);
    return out;
}

// The whole word must be consumed: "12" and "-3" pass, while "12px", "1.5" and "+5" fail. A number
// too large for int fails as well.
bool ToInt(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

std::string StripComment(const std::string& line)
{
    const auto hash = line.find('#');
    // A '#' is a road cell inside the grid, so comments only start a line or follow a space.
    if (hash == std::string::npos)
        return line;
    if (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t')
        return line.substr(0, hash);
    return line;
}

// Only the last extension is dropped: "maps/a.b.txt" gives "a.b".
std::string BaseName(const std::string& path)
{
    auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Far beyond any map, and small enough that the checks' sums and products of pixels stay
// within int.
constexpr int kMaxMagnitude = 1000000;

// Holds references to the caller's file name, result and error list, so it must not outlive them;
// ParseMapSource uses it as a temporary.
class Parser {
public:
    Parser(const std::string& file, MapSource& out, Diagnostics& errors) : file_(file), out_(out), errors_(errors) {}

    void Fail(int line, const std::string& message) { errors_.push_back({file_, line, message}); }

    // Reads `count` integers from words[first...] into the given fields.
    bool Ints(int line, const std::vector<std::string>& words, size_t first, std::initializer_list<int*> fields)
    {
        // The count is checked first, so the loop below cannot index past the words. In the
        // message, first - 1 counts the words between the keyword and the numbers: 'require site x
        // y range' has first = 2 and three fields, hence 4 values.
        if (words.size() != first + fields.size()) {
            Fail(line, "'" + words[0] + "' takes " + std::to_string(fields.size() + first - 1) + " values, found " +
                           std::to_string(words.size() - 1));
            return false;
        }
        size_t i = first;
        for (int* field : fields) {
            if (!ToInt(words[i], *field)) {
                Fail(line, "'" + words[i] + "' is not a whole number");
                return false;
            }
            if (*field < -kMaxMagnitude || *field > kMaxMagnitude) {
                Fail(line, "'" + words[i] + "' is out of range (" + std::to_string(-kMaxMagnitude) + " to " +
                               std::to_string(kMaxMagnitude) + ")");
                return false;
            }
            ++i;
        }
        return true;
    }

    // Handles one line outside the grid; `w` must not be empty. A record is added to the result
    // only once its words have all been accepted, so a faulty line leaves no half-filled element
    // behind.
    void Statement(int line, const std::vector<std::string>& w)
    {
        const std::string& key = w[0];
        if (key == "kind") {
            if (w.size() == 2 && w[1] == "level")
                out_.kind = MapKind::Level;
            else if (w.size() == 2 && w[1] == "minigame")
                out_.kind = MapKind::MiniGame;
            else
                Fail(line, "kind must be 'level' or 'minigame'");
            if (sawPlacement_)
                Fail(line, "'kind' must come before the grid");
        } else if (key == "object") {
            SourceObject o;
            o.line = line;
            if (w.size() != 13) {
                Fail(line, "'object' takes 12 values: name x y width height column row frames idlePauseMax "
                           "frameInterval repeatMax type");
                return;
            }
            o.name = w[1];
            auto type = ObjectTypeCode(w[12]);
            if (!type) {
                Fail(line, "unknown object type '" + w[12] + "' (decor, bugaboo, gun, sun, lair)");
                return;
            }
            o.type = *type;
            // Dropping the type word leaves the keyword, the name and ten numbers, which is the 2
            // + 10 words Ints expects.
            std::vector<std::string> numbers(w.begin(), w.end() - 1);
            if (Ints(line, numbers, 2,
                     {&o.x, &o.y, &o.width, &o.height, &o.column, &o.row, &o.frameCount, &o.idlePauseMax,
                      &o.frameInterval, &o.repeatMax}))
                out_.objects.push_back(o);
        } else if (key == "spot") {
            SourceSpot s;
            s.line = line;
            if (Ints(line, w, 1, {&s.x, &s.y, &s.facing}))
                out_.spots.push_back(s);
        } else if (key == "marker") {
            SourceMarker m;
            m.line = line;
            if (Ints(line, w, 1, {&m.column, &m.row, &m.kind}))
                out_.markers.push_back(m);
        } else if (key == "dragon") {
            SourceDragon d;
            d.line = line;
            // Only a dragon that parsed is stored, so a second line after a malformed first one
            // does not count as a duplicate.
            if (out_.dragon)
                Fail(line, "a map has at most one dragon");
            else if (Ints(line, w, 1, {&d.x, &d.y}))
                out_.dragon = d;
        } else if (key == "require") {
            Requirement r;
            r.line = line;
            if (w.size() >= 2 && w[1] == "road") {
                r.kind = Requirement::Kind::RoadCell;
                if (Ints(line, w, 2, {&r.a, &r.b}))
                    out_.requirements.push_back(r);
            } else if (w.size() >= 2 && w[1] == "site") {
                r.kind = Requirement::Kind::Site;
                if (Ints(line, w, 2, {&r.a, &r.b, &r.range}))
                    out_.requirements.push_back(r);
            } else {
                Fail(line, "'require' takes 'road column row' or 'site x y range'");
            }
        } else {
            Fail(line, "unknown statement '" + key + "'");
        }
        // An unknown keyword that gets this far also ends the stretch in which 'kind' is accepted.
        if (key != "kind")
            sawPlacement_ = true;
    }

    void Run(std::istream& in)
    {
        std::string raw;
        int line = 0;
        bool inGrid = false, gridDone = false;
        while (std::getline(in, raw)) {
            ++line;
            // getline splits at '\n' only. With CRLF line ends the '\r' would stay, "end" would
            // not match and every grid row would be one character too long.
            if (!raw.empty() && raw.back() == '\r')
                raw.pop_back();
            // Rows skip StripComment because '#' is a road cell here. An empty line counts as a
            // row too.
            if (inGrid) {
                if (raw == "end") {
                    inGrid = false;
                    gridDone = true;
                    continue;
                }
                // A space suggests that a statement follows an unclosed grid. Leaving grid mode
                // reports this once rather than for each later line, and setting gridDone avoids a
                // second message about a missing grid. The offending line itself is dropped.
                if (raw.find_first_of(" \t") != std::string::npos) {
                    Fail(line, "grid rows hold no spaces (missing 'end'?)");
                    inGrid = false;
                    gridDone = true;
                    continue;
                }
                if (out_.grid.empty())
                    out_.gridLine = line;
                out_.grid.push_back(raw);
                continue;
            }
            auto words = SplitWords(StripComment(raw));
            if (words.empty())
                continue;
            if (words[0] == "grid" && words.size() == 1) {
                if (gridDone)
                    Fail(line, "a map has one grid");
                inGrid = true;
                sawPlacement_ = true;
                continue;
            }
            Statement(line, words);
        }
        if (inGrid)
            Fail(line, "the grid has no closing 'end' line");
        if (!gridDone && !inGrid)
            Fail(0, "the map has no grid");
    }

private:
    const std::string& file_;
    MapSource& out_;
    Diagnostics& errors_;
    bool sawPlacement_ = false;
};

} // namespace

std::optional<int> ObjectTypeCode(const std::string& word)
{
    if (word == "decor")
        return 0;
    if (word == "bugaboo")
        return Sexy::OBJECT_BUGABOO;
    if (word == "gun")
        return Sexy::OBJECT_GUN;
    if (word == "sun")
        return Sexy::OBJECT_SUN;
    if (word == "lair")
        return Sexy::OBJECT_DRAGON_LAIR;
    return std::nullopt;
}

bool ParseMapSource(std::istream& in, const std::string& file, MapSource& out, Diagnostics& errors)
{
    // The list may already hold entries from the caller, so success means that it did not grow,
    // not that it is empty.
    const size_t before = errors.size();
    out = MapSource{};
    out.file = file;
    out.name = BaseName(file);
    Parser(file, out, errors).Run(in);
    return errors.size() == before;
}

} // namespace mapc
