#pragma once

#include <cmath>
#include <limits>

namespace Sexy {

// Truncation toward zero that stays defined for values no int can hold: NaN gives 0, values
// beyond the range give its ends. Table cells and particle positions can hold anything.
inline int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace Sexy
