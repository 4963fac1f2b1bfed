/*
 * Forwards each step of a user data set to its callback when one is set, and turns field values
 * into the text the engine prints.
 */
#include "ReportDataSet.h"

QString TfrxDataSet::DisplayText(const QString &AField) { return frxVariantToText(Value(AField)); }

void TfrxUserDataSet::First()
{
    if (OnFirst)
        OnFirst();
}

void TfrxUserDataSet::Next()
{
    if (OnNext)
        OnNext();
}

void TfrxUserDataSet::Prior()
{
    if (OnPrior)
        OnPrior();
}

bool TfrxUserDataSet::Eof()
{
    bool Result = true;
    if (OnCheckEOF)
        OnCheckEOF(Result);
    return Result;
}

QVariant TfrxUserDataSet::Value(const QString &AField)
{
    QVariant Result;
    if (OnGetValue)
        OnGetValue(AField, Result);
    return Result;
}

QString frxVariantToText(const QVariant &AValue)
{
    if (!AValue.isValid() || AValue.isNull())
        return {};
    switch (AValue.typeId()) {
    case QMetaType::Bool:
        return AValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        // Uses 15 significant digits in 'g' form: 0.1 prints as 0.1 rather than
        // 0.10000000000000001, and 1e20 prints as 1e+20.
        return QString::number(AValue.toDouble(), 'g', 15);
    default:
        return AValue.toString();
    }
}
