// The level-map reader; a map it accepts must index only inside its own lists.
#include "FuzzInput.h"
#include "services/LevelMap.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Sexy::LevelMap map;
    std::string error;
    if (!map.ReadFile(WriteFuzzInput("level.map", data, size), error))
        return 0;
    const int cells = map.Columns() * map.Rows();
    if (map.Columns() > Sexy::LevelMap::kMaxColumns || map.Rows() > Sexy::LevelMap::kMaxRows ||
        static_cast<int>(map.cellTypes.size()) != cells)
        std::abort();
    for (const int32_t cell : map.roadPath)
        if (cell < 0 || cell >= cells)
            std::abort();
    return 0;
}
