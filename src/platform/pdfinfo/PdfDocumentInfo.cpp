#include "PdfDocumentInfo.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <exception>
#include <limits>

namespace {

const char *const CInfoKeys[] = {nullptr,    "/Author",   "/Title",        "/Subject", "/Keywords",
                                 "/Creator", "/Producer", "/CreationDate", "/ModDate"};

std::unique_ptr<QPDF> NewDocument()
{
    auto Pdf = std::make_unique<QPDF>();
    Pdf->setSuppressWarnings(true);
    return Pdf;
}

} // namespace

TPdfDocumentInfo::TPdfDocumentInfo() = default;

TPdfDocumentInfo::~TPdfDocumentInfo() = default;

bool TPdfDocumentInfo::LoadFromFile(const QString &AFileName)
{
    FBytes.clear();
    FPdf = NewDocument();
    try {
        FPdf->processFile(QFile::encodeName(AFileName).constData(), "");
        return Loaded(true);
    } catch (const std::exception &) {
        return Loaded(false);
    }
}

bool TPdfDocumentInfo::LoadFromMemory(const QByteArray &ABytes)
{
    // qpdf reads the buffer in place as long as the document lives.
    FBytes = ABytes;
    FPdf = NewDocument();
    try {
        FPdf->processMemoryFile("memory", FBytes.constData(), size_t(FBytes.size()), "");
        return Loaded(true);
    } catch (const std::exception &) {
        return Loaded(false);
    }
}

bool TPdfDocumentInfo::Loaded(bool AOpened)
{
    if (!AOpened) {
        FPdf.reset();
        FBytes.clear();
    }
    return AOpened;
}

QString TPdfDocumentInfo::GetInformation(TPdfInformation AEntry)
{
    if (!FPdf || AEntry < piVersion || AEntry > piModificationDate)
        return QString();
    if (AEntry == piVersion)
        return QString::fromStdString(FPdf->getPDFVersion());
    QPDFObjectHandle Info = FPdf->getTrailer().getKey("/Info");
    if (!Info.isDictionary())
        return QString();
    QPDFObjectHandle Value = Info.getKey(CInfoKeys[AEntry]);
    return Value.isString() ? QString::fromStdString(Value.getUTF8Value()) : QString();
}

int TPdfDocumentInfo::PageCount()
{
    if (!FPdf)
        return 0;
    try {
        const size_t Count = FPdf->getAllPages().size();
        return Count > size_t(std::numeric_limits<int>::max()) ? 0 : int(Count);
    } catch (const std::exception &) {
        return 0;
    }
}
