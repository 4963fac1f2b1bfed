// The plain-text searches of the zip-package reader on any part text: element and attribute values,
// character references and dates with their zones.

#include "QEM.RTL.Meta.Date.h"
#include "private/DocumentPackageText.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    const QString Text = QString::fromUtf8(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    for (const char *Opening : {"<dc:title", "<cp:keywords", "<Pages", "<meta:generator", "<a"}) {
        const QString Value = PackageElementValue(Text, QLatin1String(Opening));
        const TDateTime Date = PackageDateValue(Value);
        if (!IsNoDateTime(Date))
            FormatDateTime(QStringLiteral("c"), Date);
    }
    for (const char *Name : {"meta:page-count=\"", "a=\""})
        PackageAttributeValue(Text, QLatin1String(Name));
    DecodeXmlReferences(Text);
    const TDateTime Date = PackageDateValue(Text);
    if (!IsNoDateTime(Date))
        FormatDateTime(QStringLiteral("c"), Date);
    return 0;
}
