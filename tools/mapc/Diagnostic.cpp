/*
 * Formats a diagnostic as "file:line: message", without the number for whole-file complaints.
 */
#include "tools/mapc/Diagnostic.h"

namespace mapc {

std::string Diagnostic::ToString() const
{
    if (line > 0)
        return file + ":" + std::to_string(line) + ": " + message;
    return file + ": " + message;
}

} // namespace mapc
