#pragma once

#include <cstdarg>
#include <string>

namespace Sexy {

// printf formatting into a std::string of whatever length the result needs.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormatString(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

} // namespace Sexy
