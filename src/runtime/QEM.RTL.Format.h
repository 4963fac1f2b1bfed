#pragma once

#include <QChar>
#include <QString>

// Separator choices of formatted numbers.
enum TThousSepType { tstNone, tstPoint, tstComma, tstSpace, tstApostrophe };
enum TDecSepType { dstPoint, dstComma };

// tstComma ",", tstSpace " ", tstApostrophe "'", tstPoint and tstNone ".".
QChar GetThousandSeparator(TThousSepType AType);
// dstPoint ".", dstComma ",".
QChar GetDecimalSeparator(TDecSepType AType);

// Formats a number with a fixed count of decimals, rounding halves away from zero on the number's
// decimal expansion (15 significant digits, as the number is shown elsewhere): 2.25 with one
// decimal gives "2.3", where the C library would round the binary value to even and give "2.2".
// AGroupSeparator groups the integer digits in threes; a null QChar means no grouping. A result
// that rounds to zero carries no minus sign.
QString FormatDecimal(double AValue, int ADecimals, QChar ADecimalSeparator, QChar AGroupSeparator = QChar());

// The general number form: up to 15 significant digits, no trailing zeros, no grouping, and the given
// decimal separator (4 gives "4", 1.5 gives "1,5" with ","); numbers of 15 or more integer digits, or
// below 0.00001, in exponent form ("1E20", "1E-6").
QString FormatGeneral(double AValue, QChar ADecimalSeparator);
