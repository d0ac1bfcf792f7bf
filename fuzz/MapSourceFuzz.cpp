// mapc's source reader and its checks.
#include "FuzzInput.h"
#include "tools/mapc/MapCompiler.h"
#include "tools/mapc/MapSource.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::istringstream in{std::string(FuzzText(data, size))};
    mapc::MapSource source;
    mapc::Diagnostics errors;
    mapc::CompiledMap map;
    // The && keeps the order: only a source that parsed is compiled, and only a compiled map is
    // written, with its width divided by kCellSize.
    if (mapc::ParseMapSource(in, "media/maps/fuzz.txt", source, errors) && mapc::CompileMap(source, map, errors))
        mapc::WriteMapText(map, map.width / mapc::kCellSize);
    return 0;
}
