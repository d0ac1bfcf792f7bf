/*
 * Converts between the bytes of a particle file and a ParticleDefinition. VisitBlock holds the one
 * table of offsets for the parameter block, and the reader, the writer and the finiteness check
 * all walk it, so a field added there reaches all three. After the block, the reader loops over
 * one-byte tags and fills the matching members, while the writer emits the records in a fixed
 * order and leaves out absent ones. ByteReader and ByteWriter fix the byte order, so the host's
 * own does not matter.
 */
#include "services/ParticleFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <type_traits>

namespace Sexy {

namespace {

// Cursor over borrowed bytes, which must outlive it. The position never passes the end, so Left()
// cannot wrap around.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes(bytes) {}

    std::size_t Left() const { return bytes.size() - pos; }

    bool Byte(uint8_t& out)
    {
        if (Left() < 1)
            return false;
        out = static_cast<uint8_t>(bytes[pos++]);
        return true;
    }

    // Low byte first: 2C 01 00 00 gives 300. With fewer than 4 bytes left, neither the position
    // nor `out` changes, so a field keeps its default.
    bool Int(int32_t& out)
    {
        if (Left() < 4)
            return false;
        uint32_t v = 0;
        // The inner cast to uint8_t keeps a byte above 0x7F from being sign-extended over the
        // higher bits.
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[pos + i])) << (8 * i);
        pos += 4;
        out = static_cast<int32_t>(v);
        return true;
    }

    bool Float(float& out)
    {
        int32_t bits = 0;
        if (!Int(bits))
            return false;
        out = std::bit_cast<float>(bits);
        return true;
    }

    // May return fewer than n bytes, since substr stops at the end; a caller that needs all of
    // them compares the size.
    std::string_view Take(std::size_t n)
    {
        const std::string_view part = bytes.substr(pos, n);
        pos += part.size();
        return part;
    }

    // Clamped to the end, so a read after seeking too far fails cleanly.
    void Seek(std::size_t to) { pos = to < bytes.size() ? to : bytes.size(); }

private:
    std::string_view bytes;
    std::size_t pos = 0;
};

class ByteWriter {
public:
    void Byte(uint8_t v) { out += static_cast<char>(v); }
    void Int(int32_t v)
    {
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((u >> (8 * i)) & 0xFF);
    }
    void Float(float v) { Int(std::bit_cast<int32_t>(v)); }
    void Bytes(std::string_view v) { out += v; }

    std::string out;
};

// The block's layout by offset; the byte at 28 is followed by 3 bytes of padding.
template <typename Visitor> void VisitBlock(ParticleParams& p, Visitor&& visit)
{
    // Offsets start at 4 because the image slot fills bytes 0 to 3. The visitor receives each
    // field by reference with its own type, and that type decides how many bytes it takes.
    visit(4, p.emissionRate);
    visit(8, p.lifetime);
    visit(12, p.lifeMin);
    visit(16, p.lifeMax);
    visit(20, p.direction);
    visit(24, p.spread);
    visit(28, p.relative);
    visit(32, p.speedMin);
    visit(36, p.speedMax);
    visit(40, p.gravityMin);
    visit(44, p.gravityMax);
    visit(48, p.radialMin);
    visit(52, p.radialMax);
    visit(56, p.tangentialMin);
    visit(60, p.tangentialMax);
    visit(64, p.sizeStart);
    visit(68, p.sizeEnd);
    visit(72, p.sizeVariation);
    visit(76, p.spinStart);
    visit(80, p.spinEnd);
    visit(84, p.spinVariation);
    for (int i = 0; i < 4; ++i)
        visit(88 + 4 * i, p.colorStart[i]);
    for (int i = 0; i < 4; ++i)
        visit(104 + 4 * i, p.colorEnd[i]);
    visit(120, p.colorVariation);
    // The last field ends at 124 + 4 = 128, which is kBlockSize; the writer's buffer has no room
    // beyond it.
    visit(124, p.alphaVariation);
}

// Appends, so a second record with the same tag extends the list.
void ReadPoints(ByteReader& in, std::vector<ParticlePoint>& points)
{
    int32_t n = 0;
    if (!in.Int(n) || n <= 0)
        return;
    // The count is capped by the bytes present, 8 per point: a count of 1000 with 20 bytes left
    // reads 2 points, and the 4 spare bytes are dropped below.
    const std::size_t whole = std::min<std::size_t>(static_cast<std::size_t>(n), in.Left() / 8);
    for (std::size_t i = 0; i < whole; ++i) {
        ParticlePoint point;
        in.Int(point.x);
        in.Int(point.y);
        points.push_back(point);
    }
    // A record cut by the end of the file owns the rest of it: its last bytes are no tags.
    if (whole < static_cast<std::size_t>(n))
        in.Take(in.Left());
}

// An empty list gets no record, which reads back as an empty list.
void WritePoints(ByteWriter& out, uint8_t tag, const std::vector<ParticlePoint>& points)
{
    if (points.empty())
        return;
    out.Byte(tag);
    out.Int(static_cast<int32_t>(points.size()));
    for (const ParticlePoint& point : points) {
        out.Int(point.x);
        out.Int(point.y);
    }
}

} // namespace

bool HasOnlyFiniteValues(const ParticleDefinition& definition, std::string& problem)
{
    problem.clear();
    // A copy, because VisitBlock takes its parameters by non-const reference.
    ParticleParams params = definition.params;
    VisitBlock(params, [&](std::size_t offset, auto& field) {
        if constexpr (std::is_same_v<std::remove_reference_t<decltype(field)>, float>) {
            // Testing for an empty `problem` keeps the first bad field in block order: if
            // direction and spread are both NaN, byte 20 is reported.
            if (problem.empty() && !std::isfinite(field))
                problem = "the number at byte " + std::to_string(offset) + " of the parameter block is not finite";
        }
    });
    if (problem.empty() && definition.position &&
        !(std::isfinite(definition.position->first) && std::isfinite(definition.position->second)))
        problem = "the start position is not finite";
    return problem.empty();
}

ParticleDefinition ReadParticleDefinition(std::string_view bytes)
{
    ParticleDefinition def;
    // A file shorter than the block is accepted. With 10 bytes, emissionRate is read from bytes 4
    // to 7, while lifetime at 8 finds only 2 bytes and stays 0, as do the fields after it.
    ByteReader block(bytes.substr(0, ParticleDefinition::kBlockSize));
    VisitBlock(def.params, [&](std::size_t offset, auto& field) {
        block.Seek(offset);
        using Field = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, uint8_t>)
            block.Byte(field);
        else if constexpr (std::is_same_v<Field, int32_t>)
            block.Int(field);
        else
            block.Float(field);
    });
    // Must come before the substr below, which throws when its start lies beyond the end.
    if (bytes.size() <= ParticleDefinition::kBlockSize)
        return def;

    ByteReader in(bytes.substr(ParticleDefinition::kBlockSize));
    uint8_t tag = 0;
    // Each pass consumes at least the tag, so the loop ends on any input.
    while (in.Byte(tag)) {
        switch (tag) {
        case PARTICLE_RECORD_ADDITIVE: {
            uint8_t value = 0;
            if (in.Byte(value))
                def.additive = value;
            break;
        }
        case PARTICLE_RECORD_POSITION: {
            float x = 0.0f;
            float y = 0.0f;
            if (in.Float(x) && in.Float(y))
                def.position = {x, y};
            break;
        }
        case PARTICLE_RECORD_IMAGE: {
            int32_t n = 0;
            if (!in.Int(n) || n <= 0)
                break;
            const auto length = static_cast<std::size_t>(n);
            // The bytes are taken before the length is judged, so an overlong name is still
            // stepped over and the next tag is found in its place.
            const std::string_view name = in.Take(length);
            if (name.size() == length && length <= ParticleDefinition::kMaxImageNameLength)
                def.imageNames.emplace_back(name);
            break;
        }
        case PARTICLE_RECORD_CLIP:
            ReadPoints(in, def.clipPolygon);
            break;
        case PARTICLE_RECORD_PATH:
            ReadPoints(in, def.pathPoints);
            break;
        case PARTICLE_RECORD_PATH_MODE: {
            // The first number is read only to get past it; the writer stores 0 there.
            int32_t skipped = 0;
            int32_t mode = 0;
            if (in.Int(skipped) && in.Int(mode))
                def.pathMode = mode;
            break;
        }
        // Records carry no general length, so an unknown tag is passed over alone and the next
        // byte is taken as a tag.
        default:
            break;
        }
    }
    return def;
}

// Throws on an image name the reader would drop, rather than losing it silently.
std::string WriteParticleDefinition(const ParticleDefinition& definition)
{
    // Zeroed so that the image slot and the padding after byte 28 come out the same each time.
    char block[ParticleDefinition::kBlockSize] = {};
    ParticleParams params = definition.params;
    VisitBlock(params, [&](std::size_t offset, auto& field) {
        ByteWriter part;
        using Field = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, uint8_t>)
            part.Byte(field);
        else if constexpr (std::is_same_v<Field, int32_t>)
            part.Int(field);
        else
            part.Float(field);
        std::copy(part.out.begin(), part.out.end(), block + offset);
    });
    ByteWriter out;
    out.Bytes(std::string_view(block, sizeof block));

    // Presence decides, not the value: an additive of 0 is still written.
    if (definition.additive) {
        out.Byte(PARTICLE_RECORD_ADDITIVE);
        out.Byte(*definition.additive);
    }
    if (definition.position) {
        out.Byte(PARTICLE_RECORD_POSITION);
        out.Float(definition.position->first);
        out.Float(definition.position->second);
    }
    for (const std::string& name : definition.imageNames) {
        if (name.empty() || name.size() > ParticleDefinition::kMaxImageNameLength)
            throw std::invalid_argument("image name must hold 1 to 259 bytes: " + name);
        out.Byte(PARTICLE_RECORD_IMAGE);
        out.Int(static_cast<int32_t>(name.size()));
        out.Bytes(name);
    }
    WritePoints(out, PARTICLE_RECORD_CLIP, definition.clipPolygon);
    WritePoints(out, PARTICLE_RECORD_PATH, definition.pathPoints);
    if (definition.pathMode) {
        out.Byte(PARTICLE_RECORD_PATH_MODE);
        out.Int(0);
        out.Int(*definition.pathMode);
    }
    return out.out;
}

} // namespace Sexy
