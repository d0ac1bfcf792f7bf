/*
 * Turns a map text of white-space separated tokens into the lists of LevelMap. Tokens hands out
 * words and numbers and throws MapError at the first one that does not fit; ReadFile catches it,
 * empties the map and returns false with the text. The order of the reads is the file format:
 * size, background name, road, cell types, objects, spots, markers and an optional dragon, with a
 * count before each list. The size must come first, because every cell index after it is checked
 * against columns x rows.
 */
#include "services/LevelMap.h"

#include "framework/FileUtil.h"
#include "framework/MemoryImage.h"
#include "framework/RegularFile.h"
#include "services/MapCodes.h"

#include <charconv>
#include <sstream>
#include <stdexcept>

namespace Sexy {

namespace {

// A type of its own lets the catch in ReadFile take format errors alone; std::bad_alloc, for one,
// passes on to the caller.
struct MapError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The file's tokens in order; every read names what it expected, for the error text.
class Tokens {
public:
    explicit Tokens(const std::string& text) : in(text) {}

    // The white space has to go first: after a final newline is still unread, eof() would be false
    // and ReadFile would go looking for a dragon.
    bool AtEnd()
    {
        in >> std::ws;
        return in.eof();
    }

    std::string Word(const char* what)
    {
        std::string word;
        if (!(in >> word))
            throw MapError(std::string("the file ends before the ") + what);
        return word;
    }

    int32_t Int(const char* what)
    {
        const std::string word = Word(what);
        int32_t value = 0;
        // The whole word must be used up, so "12a" fails because reading stops at the "a". A
        // leading "+" and a number too large for 32 bits fail as well.
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size())
            throw MapError(std::string("'") + word + "' is no whole number (" + what + ")");
        return value;
    }

    // Nothing is reserved by a count, so a huge one just runs into the end of the file.
    int32_t Count(const char* what)
    {
        const int32_t n = Int(what);
        if (n < 0)
            throw MapError(std::string("negative ") + what);
        return n;
    }

private:
    std::istringstream in;
};

// The valid range is 0 to cells - 1; a map of 32 x 24 cells has 768 of them, so 767 is the last
// index allowed.
void CheckCell(int32_t cell, int32_t cells, const char* what)
{
    if (cell < 0 || cell >= cells)
        throw MapError(std::string(what) + " " + std::to_string(cell) + " lies outside the map's " +
                       std::to_string(cells) + " cells");
}

} // namespace

// Defined here, where MemoryImage is a complete type, as the unique_ptr member needs for deleting
// it; the header only declares the class.
LevelMap::LevelMap() = default;
LevelMap::~LevelMap() = default;

bool LevelMap::ReadFile(const std::string& path, std::string& error)
{
    // The lists are filled by push_back, so a second read into the same object would append to the
    // old map. The dragon is reset because the file may not mention one.
    roadPath.clear();
    spawnCells.clear();
    cellTypes.clear();
    objects.clear();
    spots.clear();
    markers.clear();
    dragonCell = -1;

    try {
        std::string text;
        if (const RegularFileResult read = ReadRegularFile(ResolvePath(path), text); read != RegularFileResult::Ok)
            throw MapError(std::string("the file cannot be opened: ") + DescribeRegularFileResult(read));
        Tokens in{text};

        width = in.Int("width");
        height = in.Int("height");
        // The sign test is needed besides the remainder, since 0 and -25 also divide evenly by 25.
        // A width of 800 gives 32 columns; 810 leaves 10 and is refused.
        if (width <= 0 || height <= 0 || width % kCellSize != 0 || height % kCellSize != 0)
            throw MapError("the size " + std::to_string(width) + " x " + std::to_string(height) +
                           " is no whole number of cells");
        // Checked before the product below is formed, which keeps it at 768 or less.
        if (Columns() > kMaxColumns || Rows() > kMaxRows)
            throw MapError("the map is larger than 32 x 24 cells");
        const int32_t cells = Columns() * Rows();
        backgroundName = in.Word("background name");

        const int32_t roadCount = in.Count("road length");
        for (int32_t i = 0; i < roadCount; ++i) {
            const int32_t cell = in.Int("road cell");
            CheckCell(cell, cells, "road cell");
            roadPath.push_back(cell);
        }

        const int32_t typeCount = in.Count("cell count");
        // The count repeats what the size already says and must agree with it, so that an index
        // accepted by CheckCell is also valid in cellTypes.
        if (typeCount != cells)
            throw MapError(std::to_string(typeCount) + " cell types for " + std::to_string(cells) + " cells");
        for (int32_t i = 0; i < typeCount; ++i) {
            cellTypes.push_back(in.Int("cell type"));
            if (cellTypes.back() == CELL_SPAWN)
                spawnCells.push_back(i);
        }

        const int32_t objectCount = in.Count("object count");
        for (int32_t i = 0; i < objectCount; ++i) {
            MapObjectRecord object;
            // The fields come in the file's order, not the struct's: the cell is fourth here. The
            // name is a single token and so cannot contain a space.
            object.name = in.Word("object name");
            object.x = in.Int("object x");
            object.y = in.Int("object y");
            object.cell = in.Int("object cell");
            object.frameCount = in.Int("object frame count");
            object.idlePauseMax = in.Int("object idle pause");
            object.frameInterval = in.Int("object frame interval");
            object.repeatMax = in.Int("object repeat count");
            object.type = in.Int("object type");
            CheckCell(object.cell, cells, "object cell");
            if (object.frameCount < 1)
                throw MapError("object " + object.name + " has no frame");
            objects.push_back(std::move(object));
        }

        const int32_t spotCount = in.Count("spot count");
        for (int32_t i = 0; i < spotCount; ++i) {
            MapSpot spot;
            spot.x = in.Int("spot x");
            spot.y = in.Int("spot y");
            spot.facing = in.Int("spot facing");
            spot.cell = in.Int("spot cell");
            CheckCell(spot.cell, cells, "spot cell");
            spots.push_back(spot);
        }

        const int32_t markerCount = in.Count("marker count");
        for (int32_t i = 0; i < markerCount; ++i) {
            // Unlike objects and spots, a marker starts with its cell.
            MapMarker marker;
            marker.cell = in.Int("marker cell");
            marker.x = in.Int("marker x");
            marker.y = in.Int("marker y");
            marker.kind = in.Int("marker kind");
            CheckCell(marker.cell, cells, "marker cell");
            markers.push_back(marker);
        }

        // The dragon is optional: the file may end here.
        if (!in.AtEnd()) {
            // A negative cell means no dragon, but x and y must follow all the same. On a map of
            // 768 cells, -5 is stored as -1 and 768 is an error.
            const int32_t cell = in.Int("dragon cell");
            const int32_t x = in.Int("dragon x");
            const int32_t y = in.Int("dragon y");
            if (cell >= 0)
                CheckCell(cell, cells, "dragon cell");
            dragonCell = cell < 0 ? -1 : cell;
            dragonX = x;
            dragonY = y;
        }
    } catch (const MapError& e) {
        // The error may come late, say at a marker, when the road, cells, objects and spots are
        // already filled, so everything is emptied again.
        roadPath.clear();
        spawnCells.clear();
        cellTypes.clear();
        objects.clear();
        spots.clear();
        markers.clear();
        dragonCell = -1;
        width = height = 0;
        backgroundName.clear();
        error = e.what();
        return false;
    }
    error.clear();
    return true;
}

} // namespace Sexy
