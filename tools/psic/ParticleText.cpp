/*
 * Converts particle definitions to and from a text of one "key value..." line per setting. Parsing
 * splits each line into words and looks up the key in a table of setters, which check the values
 * and store them in the definition. Formatting writes the same keys in a fixed order. The two
 * sides must stay in step: a key added to one needs its counterpart in the other, or dumped text
 * will not read back. Errors are thrown, so the first bad line ends the work.
 */
#include "tools/psic/ParticleText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

namespace psic {

namespace {

using Sexy::ParticleDefinition;
using Sexy::ParticleParams;
using Sexy::ParticlePoint;

constexpr double kPi = 3.141592653589793;

// One split source line: words[0] is the key and the values start at index 1. The methods rely on
// at least one word being present, which the parser ensures by skipping blank lines.
struct Line {
    int number;
    std::vector<std::string> words;

    [[noreturn]] void Fail(const std::string& why) const
    {
        throw ParticleTextError("line " + std::to_string(number) + ": " + why);
    }

    // Setters call this before they read a value, as Float and Int index the words without a
    // bounds check.
    void ExpectValues(std::size_t count) const
    {
        if (words.size() - 1 != count)
            Fail("'" + words[0] + "' takes " + std::to_string(count) + " value(s), got " +
                 std::to_string(words.size() - 1));
    }

    // A number may end in "deg": degrees, stored as radians.
    float Float(std::size_t i) const
    {
        std::string word = words[i];
        // The length test leaves a bare "deg" unstripped, so it is refused as not a number.
        // "90deg" becomes "90" and is stored as 90 * pi / 180, about 1.5708.
        const bool degrees = word.size() > 3 && word.ends_with("deg");
        if (degrees)
            word.resize(word.size() - 3);
        // Plain numbers are read straight as floats, so that the dump's text reads back exactly.
        float plain = 0.0f;
        double value = 0.0;
        const char* first = word.data();
        const char* last = word.data() + word.size();
        // from_chars ignores the locale, so the decimal separator is a point on every machine. It
        // stops at the first character it cannot use, hence the test that `end` reached the end of
        // the word.
        const auto [end, error] = degrees ? std::from_chars(first, last, value) : std::from_chars(first, last, plain);
        if (error != std::errc() || end != last)
            Fail("'" + words[i] + "' is not a number");
        // Degrees are computed in double and compared with the largest float before they are
        // narrowed. from_chars accepts "inf" and "nan", so both paths need a finite check; the
        // negated <= also catches NaN, for which any ordered comparison is false.
        if (degrees)
            value = value * kPi / 180.0;
        // The game cannot place or draw anything at NaN or infinity.
        if (degrees ? !(std::fabs(value) <= std::numeric_limits<float>::max()) : !std::isfinite(plain))
            Fail("'" + words[i] + "' is not a finite number");
        return degrees ? static_cast<float>(value) : plain;
    }

    int32_t Int(std::size_t i) const
    {
        int32_t value = 0;
        const std::string& word = words[i];
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size())
            Fail("'" + word + "' is not a whole number");
        return value;
    }

    std::vector<ParticlePoint> Points() const
    {
        // With the key included, a valid line has an odd word count of at least three: "clip 0 0
        // 10 0" has five words and gives two points.
        if (words.size() < 3 || words.size() % 2 == 0)
            Fail("'" + words[0] + "' takes pairs of whole numbers x y");
        std::vector<ParticlePoint> points;
        for (std::size_t i = 1; i + 1 < words.size(); i += 2)
            points.push_back({Int(i), Int(i + 1)});
        return points;
    }
};

using Setter = std::function<void(const Line&, ParticleDefinition&)>;

Setter Floats(std::initializer_list<float ParticleParams::*> fields)
{
    // The fields are copied into a vector that the lambda owns. The initializer list's backing
    // array ends with the call that built the setter, while the setter lives on in the static
    // table.
    std::vector<float ParticleParams::*> list(fields);
    return [list](const Line& line, ParticleDefinition& def) {
        line.ExpectValues(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            def.params.*list[i] = line.Float(i + 1);
    };
}

// Takes a pointer to a four-float array member, so one setter body serves both the start and the
// end colour.
Setter Color(float (ParticleParams::*channels)[4])
{
    return [channels](const Line& line, ParticleDefinition& def) {
        line.ExpectValues(4);
        for (int i = 0; i < 4; ++i)
            (def.params.*channels)[i] = line.Float(static_cast<std::size_t>(i) + 1);
    };
}

const std::map<std::string, Setter>& Setters()
{
    // Built on the first call and kept for the life of the program. Setters for single settings
    // overwrite, so a repeated key keeps its last value, while image, clip and path append.
    static const std::map<std::string, Setter> setters = {
        {"rate",
         [](const Line& line, ParticleDefinition& def) {
             line.ExpectValues(1);
             def.params.emissionRate = line.Int(1);
         }},
        {"lifetime", Floats({&ParticleParams::lifetime})},
        {"life", Floats({&ParticleParams::lifeMin, &ParticleParams::lifeMax})},
        {"direction", Floats({&ParticleParams::direction})},
        {"spread", Floats({&ParticleParams::spread})},
        {"relative",
         [](const Line& line, ParticleDefinition& def) {
             line.ExpectValues(1);
             // Any nonzero number is stored as 1.
             def.params.relative = static_cast<uint8_t>(line.Int(1) != 0);
         }},
        {"speed", Floats({&ParticleParams::speedMin, &ParticleParams::speedMax})},
        {"gravity", Floats({&ParticleParams::gravityMin, &ParticleParams::gravityMax})},
        {"radial", Floats({&ParticleParams::radialMin, &ParticleParams::radialMax})},
        {"tangential", Floats({&ParticleParams::tangentialMin, &ParticleParams::tangentialMax})},
        {"size", Floats({&ParticleParams::sizeStart, &ParticleParams::sizeEnd, &ParticleParams::sizeVariation})},
        {"spin", Floats({&ParticleParams::spinStart, &ParticleParams::spinEnd, &ParticleParams::spinVariation})},
        {"color_start", Color(&ParticleParams::colorStart)},
        {"color_end", Color(&ParticleParams::colorEnd)},
        {"color_variation", Floats({&ParticleParams::colorVariation})},
        {"alpha_variation", Floats({&ParticleParams::alphaVariation})},
        {"additive",
         [](const Line& line, ParticleDefinition& def) {
             line.ExpectValues(1);
             // Assigning also marks the optional as present, which is how the formatter knows to
             // write the line.
             def.additive = static_cast<uint8_t>(line.Int(1) != 0);
         }},
        {"position",
         [](const Line& line, ParticleDefinition& def) {
             line.ExpectValues(2);
             def.position = {line.Float(1), line.Float(2)};
         }},
        {"image",
         [](const Line& line, ParticleDefinition& def) {
             line.ExpectValues(1);
             if (line.words[1].size() > ParticleDefinition::kMaxImageNameLength)
                 line.Fail("an image name holds at most 259 bytes");
             def.imageNames.push_back(line.words[1]);
         }},
        {"clip",
         [](const Line& line, ParticleDefinition& def) {
             const auto points = line.Points();
             // Points are appended, so a long polygon may be spread over several lines.
             def.clipPolygon.insert(def.clipPolygon.end(), points.begin(), points.end());
         }},
        {"path",
         [](const Line& line, ParticleDefinition& def) {
             const auto points = line.Points();
             def.pathPoints.insert(def.pathPoints.end(), points.begin(), points.end());
         }},
        {"path_mode",
         [](const Line& line, ParticleDefinition& def) {
             line.ExpectValues(1);
             def.pathMode = line.Int(1);
         }},
    };
    return setters;
}

// What one word of the text form can carry: no blank (words are split at them), no '#' (a
// comment) and no control character (a line break would start a line of its own).
bool IsWritableImageName(const std::string& name)
{
    for (const char c : name) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative, compare below ' ' and
        // be refused; the cast prevents that.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7F || c == '#')
            return false;
    }
    // An empty name would leave the key "image" without a value, which its setter refuses.
    return !name.empty();
}

std::string FloatText(float value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

} // namespace

// Keys may come in any order and may be left out; a missing one keeps the default of
// ParticleDefinition.
ParticleDefinition ParseParticleText(const std::string& text)
{
    ParticleDefinition def;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // Here a '#' starts a comment anywhere, even inside a word: "image a#b" is read as "image
        // a".
        if (const auto hash = raw.find('#'); hash != std::string::npos)
            raw.resize(hash);
        Line line{number, {}};
        std::istringstream words(raw);
        for (std::string word; words >> word;)
            line.words.push_back(word);
        if (line.words.empty())
            continue;
        const auto setter = Setters().find(line.words[0]);
        if (setter == Setters().end())
            line.Fail("unknown key '" + line.words[0] + "'");
        setter->second(line, def);
    }
    return def;
}

std::string FormatParticleText(const ParticleDefinition& def)
{
    std::string problem;
    // Checked before anything is written, since the parser would refuse "inf" or "nan".
    if (!Sexy::HasOnlyFiniteValues(def, problem))
        throw ParticleTextError(problem);
    const ParticleParams& p = def.params;
    std::ostringstream out;
    auto floats = [&](const char* key, std::initializer_list<float> values) {
        out << key;
        for (float v : values)
            out << ' ' << FloatText(v);
        out << '\n';
    };
    out << "rate " << p.emissionRate << '\n';
    floats("lifetime", {p.lifetime});
    floats("life", {p.lifeMin, p.lifeMax});
    floats("direction", {p.direction});
    floats("spread", {p.spread});
    // The cast makes the uint8_t print as a number; streamed directly it would come out as a raw
    // character.
    out << "relative " << int(p.relative) << '\n';
    floats("speed", {p.speedMin, p.speedMax});
    floats("gravity", {p.gravityMin, p.gravityMax});
    floats("radial", {p.radialMin, p.radialMax});
    floats("tangential", {p.tangentialMin, p.tangentialMax});
    floats("size", {p.sizeStart, p.sizeEnd, p.sizeVariation});
    floats("spin", {p.spinStart, p.spinEnd, p.spinVariation});
    floats("color_start", {p.colorStart[0], p.colorStart[1], p.colorStart[2], p.colorStart[3]});
    floats("color_end", {p.colorEnd[0], p.colorEnd[1], p.colorEnd[2], p.colorEnd[3]});
    floats("color_variation", {p.colorVariation});
    floats("alpha_variation", {p.alphaVariation});
    // Optional settings are written only when present, so that an unset one is still unset after
    // reading back.
    if (def.additive)
        out << "additive " << int(*def.additive) << '\n';
    if (def.position)
        floats("position", {def.position->first, def.position->second});
    // Each name gets its own line, and the parser appends them in the same order.
    for (const std::string& name : def.imageNames) {
        if (!IsWritableImageName(name))
            throw ParticleTextError("the image name \"" + name +
                                    "\" holds a blank, a '#' or a control character and would not read back");
        out << "image " << name << '\n';
    }
    auto points = [&](const char* key, const std::vector<ParticlePoint>& list) {
        // An empty list writes no line, because a key without at least one pair would be rejected
        // by Points.
        if (list.empty())
            return;
        out << key;
        for (const ParticlePoint& point : list)
            out << ' ' << point.x << ' ' << point.y;
        out << '\n';
    };
    points("clip", def.clipPolygon);
    points("path", def.pathPoints);
    if (def.pathMode)
        out << "path_mode " << *def.pathMode << '\n';
    return out.str();
}

} // namespace psic
