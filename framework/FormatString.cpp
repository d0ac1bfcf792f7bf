/*
 * Formats in two passes, the first to measure the result and the second to write it.
 */
#include "framework/FormatString.h"

#include <cstdio>

namespace Sexy {

std::string VFormatString(const char* format, va_list args)
{
    va_list measure;
    // Measuring uses up a va_list, so it gets a copy and args stays fresh for the writing pass.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    // The string's own terminator slot takes vsnprintf's final NUL.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = VFormatString(format, args);
    va_end(args);
    return text;
}

} // namespace Sexy
