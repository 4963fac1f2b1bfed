#include "QEM.RTL.Rounding.h"

#include <cfenv>
#include <cmath>
#include <limits>

int64_t Round(double AValue)
{
    if (std::isnan(AValue))
        return 0;
    // nearbyint honours the current rounding mode; pin it so a library that changed it cannot
    // change our results.
    const int OldMode = std::fegetround();
    if (OldMode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double Rounded = std::nearbyint(AValue);
    if (OldMode != FE_TONEAREST)
        std::fesetround(OldMode);
    if (Rounded >= 9223372036854775808.0)
        return std::numeric_limits<int64_t>::max();
    if (Rounded < -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(Rounded);
}
