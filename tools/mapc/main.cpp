// mapc: compiles a readable level-map source into the map file the game reads.
//   mapc <source.txt> <output.map>
// Refuses (exit 1, one line per fault on stderr) a map on which a level could not be played.

#include <fstream>
#include <iostream>

#include "tools/mapc/MapFile.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: mapc <source.txt> <output.map>\n";
        return 2;
    }
    mapc::Diagnostics errors;
    if (!mapc::CompileMapFile(argv[1], argv[2], errors)) {
        for (const auto& e : errors)
            std::cerr << e.ToString() << '\n';
        return 1;
    }
    return 0;
}
