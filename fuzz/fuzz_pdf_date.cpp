// The PDF date parser on any text, and the display text of what it finds.

#include "QEM.RTL.Meta.PDF.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    const QString Text = QString::fromLatin1(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    const TDateTime Value = PdfDateToDateTime(Text);
    if (!IsNoDateTime(Value))
        FormatDateTime(QStringLiteral("c"), Value);
    return 0;
}
