/*
 * Formats the pieces of tags that the markup writers build: quoted attributes, references for
 * reserved characters, style names and the joined text of a grid object.
 */
#include "frxMarkup.h"

#include "frxExportMatrix.h"

QString frxAttr(const char *AName, const QString &AValue)
{
    return QLatin1Char(' ') + QLatin1String(AName) + QStringLiteral("=\"") + AValue + QLatin1Char('"');
}

// The number is written in decimal, so frxAttr("width", 12) gives ' width="12"'.
QString frxAttr(const char *AName, qint64 AValue) { return frxAttr(AName, QString::number(AValue)); }

const char *frxMarkupReference(char16_t AChar)
{
    switch (AChar) {
    case u'"':
        return "&quot;";
    case u'&':
        return "&amp;";
    case u'<':
        return "&lt;";
    case u'>':
        return "&gt;";
    default:
        return nullptr;
    }
}

QString frxStyleName(int AStyleIndex) { return QStringLiteral("s") + QString::number(AStyleIndex); }

QString frxObjectText(const TfrxIEMObject &AObj)
{
    // The lines "a", "b" and "" join to "a\r\nb\r\n", and the chop leaves "a\r\nb"; only one final
    // line end is removed.
    QString Text = AObj.Memo.join(QStringLiteral("\r\n"));
    if (Text.endsWith(QStringLiteral("\r\n")))
        Text.chop(2);
    return Text;
}
