/*
 * Holds one document opened through the readers module's table and forwards each query to it. Each
 * load first closes the previous document and fetches the table again; with no table or no opened
 * document, queries answer empty text and 0 pages.
 */
#include "PdfDocumentInfo.h"

#include "ReaderFunctions.h"
#include "ReaderModule.h"

TPdfDocumentInfo::TPdfDocumentInfo() = default;

TPdfDocumentInfo::~TPdfDocumentInfo() { Close(); }

void TPdfDocumentInfo::Close()
{
    if (FPdf)
        FFunctions->PdfClose(FPdf);
    // Cleared so that a later Close, or the destructor, does not release the same document twice.
    FPdf = nullptr;
}

bool TPdfDocumentInfo::LoadFromFile(const QString &AFileName)
{
    Close();
    FFunctions = ReaderFunctions();
    if (FFunctions)
        FPdf = FFunctions->PdfOpenFile(AFileName);
    return FPdf != nullptr;
}

bool TPdfDocumentInfo::LoadFromMemory(const QByteArray &ABytes)
{
    Close();
    FFunctions = ReaderFunctions();
    if (FFunctions)
        FPdf = FFunctions->PdfOpenMemory(ABytes);
    return FPdf != nullptr;
}

QString TPdfDocumentInfo::GetInformation(TPdfInformation AEntry)
{
    return FPdf ? FFunctions->PdfInformation(FPdf, AEntry) : QString();
}

int TPdfDocumentInfo::PageCount() { return FPdf ? FFunctions->PdfPageCount(FPdf) : 0; }
