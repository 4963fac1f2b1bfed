#pragma once

#include <cstdint>

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4), as the
// program has always rounded scaled pixels, minutes and similar whole-number results.
// Formatted numbers with decimals round differently (halves away from zero): see FormatDecimal.
int64_t Round(double AValue);
