#pragma once

#include <string>

#include "tools/mapc/CompiledMap.h"
#include "tools/mapc/Diagnostic.h"

namespace mapc {

// Reads, checks and compiles one source file into `map`.
bool CompileSourceFile(const std::string& sourcePath, CompiledMap& map, Diagnostics& errors);

// The same, then writes the map file (through a temporary name, so a failed run leaves no half file).
bool CompileMapFile(const std::string& sourcePath, const std::string& outputPath, Diagnostics& errors);

} // namespace mapc
