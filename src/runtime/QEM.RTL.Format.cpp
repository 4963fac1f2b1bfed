#include "QEM.RTL.Format.h"

#include <QByteArray>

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
    if (!std::isfinite(AValue))
        return std::isnan(AValue) ? QStringLiteral("NAN")
                                  : (AValue > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));

    const bool Negative = std::signbit(AValue);
    const double Magnitude = std::fabs(AValue);

    // The decimal expansion: 15 significant digits and a decimal exponent.
    QByteArray Digits;
    int Exponent = 0; // value = 0.D1D2D3... * 10^Exponent
    if (Magnitude != 0.0) {
        char Buffer[64];
        const auto Res = std::to_chars(Buffer, Buffer + sizeof(Buffer), Magnitude, std::chars_format::scientific, 14);
        const QByteArray Text(Buffer, Res.ptr - Buffer);
        const qsizetype EPos = Text.indexOf('e');
        for (qsizetype I = 0; I < EPos; ++I)
            if (Text[I] != '.')
                Digits += Text[I];
        Exponent = Text.mid(EPos + 1).toInt() + 1;
    }
    auto DigitAt = [&](int APos) { return (APos >= 0 && APos < Digits.size()) ? Digits[APos] : '0'; };

    // Integer digits followed by the fraction digits, then rounding half away from zero on the
    // first digit left out.
    QByteArray All;
    for (int Pos = 0; Pos < Exponent; ++Pos)
        All += DigitAt(Pos);
    if (All.isEmpty())
        All = "0";
    for (int Pos = Exponent; Pos < Exponent + ADecimals; ++Pos)
        All += DigitAt(Pos);
    if (DigitAt(Exponent + ADecimals) >= '5') {
        qsizetype I = All.size() - 1;
        while (I >= 0 && All[I] == '9')
            All[I--] = '0';
        if (I >= 0)
            All[I] = static_cast<char>(All[I] + 1);
        else
            All.prepend('1');
    }
    QByteArray IntPart = All.left(All.size() - ADecimals);
    const QByteArray FracPart = All.right(ADecimals);
    while (IntPart.size() > 1 && IntPart.front() == '0')
        IntPart.remove(0, 1);

    QString Result;
    const bool AllZero = IntPart == "0" && FracPart.count('0') == FracPart.size();
    if (Negative && !AllZero)
        Result += QLatin1Char('-');
    const int IntLength = static_cast<int>(IntPart.size());
    for (int I = 0; I < IntLength; ++I) {
        if (I > 0 && !AGroupSeparator.isNull() && (IntLength - I) % 3 == 0)
            Result += AGroupSeparator;
        Result += QLatin1Char(IntPart[I]);
    }
    if (ADecimals > 0) {
        Result += ADecimalSeparator;
        Result += QString::fromLatin1(FracPart);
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
