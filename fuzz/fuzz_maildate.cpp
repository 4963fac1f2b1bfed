// The date parser of mail headers on any text: the input as UTF-8, and as 8-bit text.

#include "QEM.RTL.EmailDateParser.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    const QByteArray Bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    TDateTime Value;
    TEmailDateParser::TryParseDateTime(QString::fromUtf8(Bytes), Value);
    TEmailDateParser::TryParseDateTime(QString::fromLatin1(Bytes), Value);
    return 0;
}
