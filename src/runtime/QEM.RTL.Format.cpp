/*
 * Turns doubles into display text. The separator lookups map the enum choices to characters that
 * callers pass on. FormatDecimal builds a digit string from the value's 15-digit decimal
 * expansion, rounds it, then adds the sign, grouping and fraction. FormatGeneral relies on
 * QString::number and rewrites its exponent and decimal point. No state is shared between them.
 */
#include "QEM.RTL.Format.h"

#include <QByteArray>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>

QChar GetThousandSeparator(TThousSepType AType)
{
    switch (AType) {
    case tstComma:
        return QLatin1Char(',');
    case tstSpace:
        return QLatin1Char(' ');
    case tstApostrophe:
        return QLatin1Char('\'');
    // tstNone falls through to '.' like tstPoint, so this never yields a null QChar; FormatDecimal
    // skips grouping only when it is given a null QChar.
    case tstPoint:
    case tstNone:
        break;
    }
    return QLatin1Char('.');
}

QChar GetDecimalSeparator(TDecSepType AType) { return AType == dstComma ? QLatin1Char(',') : QLatin1Char('.'); }

QString FormatDecimal(double AValue, int ADecimals, QChar ADecimalSeparator, QChar AGroupSeparator)
{
    if (ADecimals < 0)
        ADecimals = 0;
    // NaN and the infinities skip the digit work and get fixed ASCII text, with no separators.
    if (!std::isfinite(AValue))
        return std::isnan(AValue) ? QStringLiteral("NAN")
                                  : (AValue > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));

    const bool Negative = std::signbit(AValue);
    const double Magnitude = std::fabs(AValue);

    // The decimal expansion: 15 significant digits and a decimal exponent.
    char Digits[16];
    int DigitCount = 0;
    int Exponent = 0; // value = 0.D1D2D3... * 10^Exponent
    if (Magnitude != 0.0) {
        char Buffer[64];
        // Precision 14 in scientific form gives 15 significant digits, as "2.25000000000000e+00"
        // for 2.25; the point is skipped when the digits are copied.
        const auto Res = std::to_chars(Buffer, Buffer + sizeof(Buffer), Magnitude, std::chars_format::scientific, 14);
        const char *E = std::find(Buffer, Res.ptr, 'e');
        for (const char *P = Buffer; P < E; ++P)
            if (*P != '.' && DigitCount < int(sizeof(Digits)))
                Digits[DigitCount++] = *P;
        int Power = 0;
        // from_chars takes no leading plus, so it is stepped over. For 2.25, Power is 0 and
        // Exponent is 1, since 2.25 = 0.225 * 10^1.
        const char *From = E + 1 < Res.ptr && E[1] == '+' ? E + 2 : E + 1;
        std::from_chars(From, Res.ptr, Power);
        Exponent = Power + 1;
    }
    auto DigitAt = [&](int APos) { return APos >= 0 && APos < DigitCount ? Digits[APos] : '0'; };

    // Integer digits followed by the fraction digits, then rounding half away from zero on the
    // first digit left out.
    const int IntDigits = std::max(Exponent, 1);
    QVarLengthArray<char, 64> All;
    All.reserve(IntDigits + ADecimals + 1);
    if (Exponent <= 0)
        All.append('0');
    for (int Pos = 0; Pos < Exponent; ++Pos)
        All.append(DigitAt(Pos));
    for (int Pos = Exponent; Pos < Exponent + ADecimals; ++Pos)
        All.append(DigitAt(Pos));
    // Rounding looks at the first digit left out. For 0.0456 with two decimals, Exponent is -1 and
    // All holds '0','0','4'; DigitAt(1) is '5', so the '4' becomes '5' and the result is "0.05".
    // Nines carry leftwards, and a '1' is prepended when they run past the start: 9.96 with one
    // decimal gives "100", shown as "10.0".
    if (DigitAt(Exponent + ADecimals) >= '5') {
        qsizetype I = All.size() - 1;
        while (I >= 0 && All[I] == '9')
            All[I--] = '0';
        if (I >= 0)
            All[I] = static_cast<char>(All[I] + 1);
        else
            All.insert(All.begin(), '1');
    }
    // The integer part without leading zeros (one digit stays), then the fraction.
    const qsizetype FracStart = All.size() - ADecimals;
    qsizetype IntStart = 0;
    while (FracStart - IntStart > 1 && All[IntStart] == '0')
        ++IntStart;
    // AllZero decides the minus sign, so -0.004 with two decimals gives "0.00", and -0.0 gives
    // "0".
    bool AllZero = FracStart - IntStart == 1 && All[IntStart] == '0';
    for (qsizetype I = FracStart; AllZero && I < All.size(); ++I)
        AllZero = All[I] == '0';

    const int IntLength = int(FracStart - IntStart);
    QString Result;
    // Room for a unit the caller may append.
    Result.reserve(1 + IntLength + IntLength / 3 + 1 + ADecimals + 4);
    if (Negative && !AllZero)
        Result += QLatin1Char('-');
    for (int I = 0; I < IntLength; ++I) {
        // A separator goes before each digit whose count of remaining digits is a multiple of
        // three, so seven digits get one before positions 1 and 4: "1,234,567".
        if (I > 0 && !AGroupSeparator.isNull() && (IntLength - I) % 3 == 0)
            Result += AGroupSeparator;
        Result += QLatin1Char(All[IntStart + I]);
    }
    if (ADecimals > 0) {
        Result += ADecimalSeparator;
        Result += QLatin1StringView(All.data() + FracStart, ADecimals);
    }
    return Result;
}

QString FormatGeneral(double AValue, QChar ADecimalSeparator)
{
    if (!std::isfinite(AValue))
        return QString::number(AValue);
    if (AValue == 0)
        return QStringLiteral("0");
    const double Magnitude = std::fabs(AValue);
    QString Text;
    if (Magnitude >= 0.00001 && Magnitude < 0.0001) {
        // Fixed-point down to 0.00001, where %g would already switch to the exponent form: the first
        // significant digit is the fifth decimal, so 19 decimals hold 15 significant digits.
        Text = QString::number(AValue, 'f', 19);
        while (Text.endsWith(u'0'))
            Text.chop(1);
    } else {
        Text = QString::number(AValue, 'g', 15);
        const qsizetype Exponent = Text.indexOf(u'e');
        if (Exponent >= 0)
            Text = Text.left(Exponent) + QLatin1Char('E') + QString::number(Text.mid(Exponent + 1).toInt());
    }
    Text.replace(u'.', ADecimalSeparator);
    return Text;
}
