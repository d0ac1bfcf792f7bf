#pragma once

#include <string>
#include <vector>

namespace mapc {

// One complaint about a map source, pointing at the line that causes it (0 = the file as a whole).
struct Diagnostic {
    std::string file;
    int line = 0;
    std::string message;

    std::string ToString() const;
};

using Diagnostics = std::vector<Diagnostic>;

} // namespace mapc
