#pragma once

// The program's date-time value: a count of days since 30 December 1899, the fraction being the
// time of day (negative values count days backwards, the fraction still runs forward in time).
using TDateTime = double;

// The smallest date: 1 January of the year 100. Parsers, file-time queries and metadata readers
// return it for invalid input or failure; callers test for it.
inline constexpr TDateTime NoDateTime = -657434.0;

inline bool IsNoDateTime(TDateTime AValue) { return AValue == NoDateTime; }
