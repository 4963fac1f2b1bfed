// The XML store on any bytes: encodings, declarations, references; then every value of what loaded.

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
    TXmlDocument Doc;
    if (!Doc.TryLoadFromBytes(QByteArray(reinterpret_cast<const char *>(AData), qsizetype(ASize))))
        return 0;
    Doc.LongestValue();
    Walk(Doc.Root(), 0);
    Doc.SaveToBytes();
    return 0;
}
