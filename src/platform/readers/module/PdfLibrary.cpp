#include "ReaderLibraries.h"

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

template <typename F> TPdfHandle *Open(std::unique_ptr<TPdfHandle> APdf, F AProcess)
{
    APdf->Pdf.setSuppressWarnings(true);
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
    return Open(std::make_unique<TPdfHandle>(),
                [&](TPdfHandle &APdf) { APdf.Pdf.processFile(QFile::encodeName(AFileName).constData(), ""); });
}

TPdfHandle *PdfOpenMemory(const QByteArray &ABytes)
{
    auto Pdf = std::make_unique<TPdfHandle>();
    Pdf->Bytes = ABytes;
    return Open(std::move(Pdf), [](TPdfHandle &APdf) {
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
