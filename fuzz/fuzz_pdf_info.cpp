// The PDF adapter on a file held in memory: qpdf opens it (repairing what it can), every information
// entry and the page count are asked, and the dates go through the date parser.

#include "PdfDocumentInfo.h"
#include "QEM.RTL.Meta.PDF.h"
#include "ReaderModule.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <exception>

// The readers module is loaded before the first input, so its coverage counts from the start.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ReaderFunctions();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    const QByteArray Bytes(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    TPdfDocumentInfo Document;
    Document.LoadFromMemory(Bytes);
    try {
        for (int Entry = piVersion; Entry <= piModificationDate; ++Entry) {
            const QString Text = Document.GetInformation(TPdfInformation(Entry));
            if (Entry >= piCreationDate)
                PdfDateToDateTime(Text);
        }
    } catch (const std::exception &) {
        // A damaged file may throw where an entry is read; the reader catches that too.
    }
    Document.PageCount();
    return 0;
}
