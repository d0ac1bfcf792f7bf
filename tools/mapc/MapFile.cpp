/*
 * Turns the path of a map source into a compiled map, in memory or on disk. The text is loaded
 * whole, parsed and compiled, and each stage runs only if the one before it succeeded. Failures
 * add to the shared error list instead of throwing, so the caller prints that list when it gets
 * false.
 */
#include "tools/mapc/MapFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "framework/RegularFile.h"

#include "tools/mapc/MapCompiler.h"
#include "tools/mapc/MapSource.h"

namespace mapc {

bool CompileSourceFile(const std::string& sourcePath, CompiledMap& map, Diagnostics& errors)
{
    std::string text;
    if (const Sexy::RegularFileResult read = Sexy::ReadRegularFile(sourcePath, text);
        read != Sexy::RegularFileResult::Ok) {
        errors.push_back(
            {sourcePath, 0, std::string("cannot open the map source: ") + Sexy::DescribeRegularFileResult(read)});
        return false;
    }
    std::istringstream in(text);
    MapSource source;
    if (!ParseMapSource(in, sourcePath, source, errors))
        return false;
    return CompileMap(source, map, errors);
}

bool CompileMapFile(const std::string& sourcePath, const std::string& outputPath, Diagnostics& errors)
{
    CompiledMap map;
    if (!CompileSourceFile(sourcePath, map, errors))
        return false;
    // The compiled width is in pixels, so dividing by the cell size gives the column count: 800 /
    // 25 = 32.
    const std::string text = WriteMapText(map, map.width / kCellSize);
    const std::string temporary = outputPath + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing forces buffered bytes out, so a write failure shows in the stream state before
        // the rename.
        out.flush();
        if (!out) {
            errors.push_back({outputPath, 0, "cannot write the map file"});
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), outputPath.c_str()) != 0) {
        errors.push_back({outputPath, 0, "cannot move the map file into place"});
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace mapc
