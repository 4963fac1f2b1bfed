#pragma once

// The table of functions the readers module (libquillon_readers.so) hands to the program. The module holds
// every call into exiv2, qpdf, libgsf and libzip; the program's picture, PDF, zip and compound-file layers
// forward to it through this table, so the libraries are mapped only once a file needs one of them.
//
// Module and program are built together from this header; the version and the size are checked on load
// so a module left over from another build is refused instead of called with the wrong layout.

#include <QtGlobal>

#include <vector>

class QByteArray;
class QString;
struct TPictureMetadata;
struct TCompoundOutStream;

// Opaque objects the module owns; the program hands them back to the module's functions, and releases
// them with the module's release functions only.
struct TPdfHandle;
struct TZipHandle;
struct TCompoundNode;

// Raised whenever a function is added, removed or changes its signature.
constexpr int CReaderFunctionsVersion = 1;

struct TReaderFunctions {
    int Version;
    size_t Size; // sizeof(TReaderFunctions) as the module was built

    // Pictures: false when the library cannot read the file; AData is reset first.
    bool (*PictureReadFile)(const QString &AFileName, TPictureMetadata &AData);
    bool (*PictureReadBytes)(const QByteArray &ABytes, TPictureMetadata &AData);

    // PDF documents: null when the file cannot be opened. PdfInformation throws std::runtime_error when
    // the file is damaged where the entry would be read.
    TPdfHandle *(*PdfOpenFile)(const QString &AFileName);
    TPdfHandle *(*PdfOpenMemory)(const QByteArray &ABytes);
    void (*PdfClose)(TPdfHandle *APdf);
    QString (*PdfInformation)(TPdfHandle *APdf, int AEntry);
    int (*PdfPageCount)(TPdfHandle *APdf);

    // Zip archives: null when the file is no readable archive. ZipRead answers a TZipReadResult.
    TZipHandle *(*ZipOpenFile)(const QString &AFileName);
    TZipHandle *(*ZipOpenMemory)(const QByteArray &ABytes);
    void (*ZipClose)(TZipHandle *AArchive);
    bool (*ZipContains)(const TZipHandle *AArchive, const QString &AName);
    int (*ZipRead)(const TZipHandle *AArchive, const QString &AName, QByteArray &AData, qint64 AMaxSize);

    // Compound files: every node handed out is released once with CompoundRelease; a node keeps the
    // storages above it and the file open.
    TCompoundNode *(*CompoundOpenFile)(const QString &AFileName);
    TCompoundNode *(*CompoundOpenMemory)(const QByteArray &ABytes);
    void (*CompoundRelease)(TCompoundNode *ANode);
    bool (*CompoundIsStorage)(const TCompoundNode *ANode);
    QString (*CompoundName)(const TCompoundNode *ANode);
    int (*CompoundChildCount)(const TCompoundNode *ANode);
    QString (*CompoundChildName)(const TCompoundNode *ANode, int AIndex);
    TCompoundNode *(*CompoundChild)(const TCompoundNode *ANode, int AIndex);
    TCompoundNode *(*CompoundChildByName)(const TCompoundNode *ANode, const QString &AName);
    qint64 (*CompoundSize)(const TCompoundNode *ANode);
    bool (*CompoundReadAll)(const TCompoundNode *ANode, QByteArray &AData, qint64 AMaxSize);
    bool (*CompoundBuild)(const std::vector<TCompoundOutStream> &AStreams, QByteArray &ABytes);
    QByteArray (*CompoundCopyStorage)(const TCompoundNode *AStorage, qint64 AMaxSize, int AMaxDepth);
};

// The module's one exported symbol: initialises the libraries (once) and answers the table.
#define QUILLON_READER_FUNCTIONS_ENTRY "QuillonReaderFunctions"
using TReaderFunctionsEntry = const TReaderFunctions *(*)();
