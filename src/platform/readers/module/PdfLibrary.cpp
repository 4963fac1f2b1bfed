#include "ReaderLibraries.h"

#include "NativeNames.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>

// An opened document. qpdf reads a document held in memory in place, so its bytes live here as long as it.
struct TPdfHandle {
    QPDF Pdf;
    QByteArray Bytes;
};

namespace {

const char *const CInfoKeys[] = {nullptr,    "/Author",   "/Title",        "/Subject", "/Keywords",
                                 "/Creator", "/Producer", "/CreationDate", "/ModDate"};

constexpr int CVersionEntry = 0;
constexpr int CLastEntry = 8;

// A PDF starts with "%PDF-" within its first 1,024 bytes; anything else is not handed to the library,
// which would otherwise search the whole file for objects.
constexpr qint64 CHeaderWindow = 1024;
// The library rebuilds the object table of a damaged file by reading all of it; above this size a damaged
// file is given up instead, so a read costs time bounded by the file's head and tail.
constexpr qint64 CRecoveryLimit = 16 * 1024 * 1024;

bool HasPdfHeader(const QByteArray &AHead) { return AHead.left(CHeaderWindow).contains("%PDF-"); }

template <typename F> TPdfHandle *Open(std::unique_ptr<TPdfHandle> APdf, qint64 ASize, F AProcess)
{
    APdf->Pdf.setSuppressWarnings(true);
    APdf->Pdf.setAttemptRecovery(ASize <= CRecoveryLimit);
    try {
        AProcess(*APdf);
        return APdf.release();
    } catch (const std::exception &) {
        return nullptr;
    }
}

} // namespace

namespace Readers {

TPdfHandle *PdfOpenFile(const QString &AFileName)
{
    QFile File;
    if (!OpenNativeFile(File, AFileName) || !HasPdfHeader(File.read(CHeaderWindow)))
        return nullptr;
    const qint64 Size = File.size();
    File.close();
    return Open(std::make_unique<TPdfHandle>(), Size,
                [&](TPdfHandle &APdf) { APdf.Pdf.processFile(TextToNativeName(AFileName).constData(), ""); });
}

TPdfHandle *PdfOpenMemory(const QByteArray &ABytes)
{
    if (!HasPdfHeader(ABytes))
        return nullptr;
    auto Pdf = std::make_unique<TPdfHandle>();
    Pdf->Bytes = ABytes;
    return Open(std::move(Pdf), ABytes.size(), [](TPdfHandle &APdf) {
        APdf.Pdf.processMemoryFile("memory", APdf.Bytes.constData(), size_t(APdf.Bytes.size()), "");
    });
}

void PdfClose(TPdfHandle *APdf) { delete APdf; }

QString PdfInformation(TPdfHandle *APdf, int AEntry)
{
    if (!APdf || AEntry < CVersionEntry || AEntry > CLastEntry)
        return QString();
    try {
        if (AEntry == CVersionEntry)
            return QString::fromStdString(APdf->Pdf.getPDFVersion());
        QPDFObjectHandle Info = APdf->Pdf.getTrailer().getKey("/Info");
        if (!Info.isDictionary())
            return QString();
        QPDFObjectHandle Value = Info.getKey(CInfoKeys[AEntry]);
        return Value.isString() ? QString::fromStdString(Value.getUTF8Value()) : QString();
    } catch (const std::exception &AError) {
        // The library's own exception types stay inside this module.
        throw std::runtime_error(AError.what());
    }
}

int PdfPageCount(TPdfHandle *APdf)
{
    if (!APdf)
        return 0;
    try {
        const size_t Count = APdf->Pdf.getAllPages().size();
        return Count > size_t(std::numeric_limits<int>::max()) ? 0 : int(Count);
    } catch (const std::exception &) {
        return 0;
    }
}

} // namespace Readers
