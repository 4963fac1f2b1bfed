#pragma once

// The document information and the page count of a PDF file, read with qpdf in the readers module
// (loaded on the first file). Files are opened with the empty password and without warnings. A file that
// cannot be opened (damaged beyond repair, or protected by a password, or any file when the module cannot
// be loaded) answers empty texts and 0 pages, like a document that holds none.

#include <QByteArray>
#include <QString>

struct TPdfHandle;
struct TReaderFunctions;

// The entries of the document information, by their number.
enum TPdfInformation {
    piVersion = 0, // the PDF version of the file ("1.7")
    piAuthor = 1,
    piTitle = 2,
    piSubject = 3,
    piKeywords = 4,
    piCreator = 5,
    piProducer = 6,
    piCreationDate = 7,    // as written, in the PDF date syntax
    piModificationDate = 8 // as written
};

class TPdfDocumentInfo final {
public:
    TPdfDocumentInfo();
    ~TPdfDocumentInfo();
    TPdfDocumentInfo(const TPdfDocumentInfo &) = delete;
    TPdfDocumentInfo &operator=(const TPdfDocumentInfo &) = delete;

    // False when the file cannot be opened; the document is then empty.
    bool LoadFromFile(const QString &AFileName);
    // The same for a file held in memory (the bytes are copied).
    bool LoadFromMemory(const QByteArray &ABytes);

    // The entry's text (text strings of the file decoded); empty when nothing is loaded or the entry
    // is missing or holds no text. Throws std::exception when the file is damaged where the entry
    // would be read.
    QString GetInformation(TPdfInformation AEntry);
    // 0 when nothing is loaded or the page tree cannot be read.
    int PageCount();

private:
    void Close();

    // The document as the readers module holds it, released by the module that opened it.
    const TReaderFunctions *FFunctions = nullptr;
    TPdfHandle *FPdf = nullptr;
};
