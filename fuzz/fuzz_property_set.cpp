// The summary-information reader on a property-set stream: the parser checks every offset and length,
// the reader decodes the texts by the declared code page and turns file times into local dates.

#include "QEM.RTL.Meta.Document.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    const QByteArray Bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    TDocumentInfo Info;
    Info.LoadFromSummaryInformation(Bytes);
    return 0;
}
