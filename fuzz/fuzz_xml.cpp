// The XML store on any bytes: encodings, declarations, document types, references; then every value of
// what loaded.

#include "XmlDocument.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

void Walk(const TXmlNode &ANode, int ADepth)
{
    if (ADepth > 64)
        return;
    for (const TXmlNode &Child : ANode.Children()) {
        Child.Text();
        Child.ReadValue(QStringLiteral("Item0"), QString(), xncIgnoreCase);
        Walk(Child, ADepth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    // Undeclared bytes that are not UTF-8 are read again as 8-bit text, as profiles are.
    TXmlLoadOptions Options;
    Options.ReadUndeclaredBytes = [](const QByteArray &ABytes) { return QString::fromLatin1(ABytes); };
    TXmlDocument Doc;
    if (!Doc.TryLoadFromBytes(QByteArray(reinterpret_cast<const char *>(AData), qsizetype(ASize)), nullptr, Options))
        return 0;
    Doc.HadDocumentType();
    Doc.LongestValue();
    Walk(Doc.Root(), 0);
    Doc.SaveToBytes();
    return 0;
}
