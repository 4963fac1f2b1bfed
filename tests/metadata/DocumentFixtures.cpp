/*
 * Builds test documents in memory and on disk. MakePdf writes a minimal PDF as plain text: object
 * 1 is the catalog, object 2 the page tree, then one object per page, then the information
 * dictionary if there is one, and it works out the byte offsets for the cross-reference table
 * itself. EncryptPdf runs that text through qpdf to get an encrypted copy. WriteZip packs named
 * parts with libzip, and WriteBytes and ReadBytes move bytes to and from files.
 */
#include "DocumentFixtures.h"

#include <QFile>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <zip.h>

#include <memory>

QByteArray MakePdf(const QList<QPair<QByteArray, QByteArray>> &AInfo, int APages, const char *AVersion)
{
    QList<QByteArray> Objects;
    QByteArray Kids;
    // Page objects start at number 3 because 1 and 2 are the catalog and the page tree; with two
    // pages, Kids becomes "3 0 R 4 0 R ".
    for (int I = 0; I < APages; ++I)
        Kids += QByteArray::number(3 + I) + " 0 R ";
    Objects.append("<< /Type /Catalog /Pages 2 0 R >>");
    Objects.append("<< /Type /Pages /Kids [" + Kids + "] /Count " + QByteArray::number(APages) + " >>");
    for (int I = 0; I < APages; ++I)
        Objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>");
    // /Size counts entry 0 and every object, including the information dictionary appended below;
    // two pages with info give 4 + 1 + 1 = 6.
    QByteArray Trailer =
        "<< /Size " + QByteArray::number(Objects.size() + 1 + (AInfo.isEmpty() ? 0 : 1)) + " /Root 1 0 R";
    if (!AInfo.isEmpty()) {
        QByteArray Info = "<<";
        for (const auto &[Key, Value] : AInfo)
            Info += " " + Key + " " + Value;
        Objects.append(Info + " >>");
        // After the append, Objects.size() equals the dictionary's own object number, because
        // objects are numbered from 1.
        Trailer += " /Info " + QByteArray::number(Objects.size()) + " 0 R";
    }
    Trailer += " >>";

    QByteArray Pdf = QByteArray("%PDF-") + AVersion + "\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> Offsets;
    for (qsizetype I = 0; I < Objects.size(); ++I) {
        // Each offset is taken before its object is appended, so it points at the "N 0 obj" line.
        Offsets.append(Pdf.size());
        Pdf += QByteArray::number(I + 1) + " 0 obj\n" + Objects.at(I) + "\nendobj\n";
    }
    // startxref must give the offset of the "xref" keyword, so that offset is recorded before the
    // table is written.
    const qsizetype XRef = Pdf.size();
    // Entry 0 heads the free list with generation 65535; every entry line, this one included, is
    // exactly 20 bytes with its trailing space and newline.
    Pdf += "xref\n0 " + QByteArray::number(Objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype Offset : Offsets)
        Pdf += QByteArray::number(Offset).rightJustified(10, '0') + " 00000 n \n";
    Pdf += "trailer\n" + Trailer + "\nstartxref\n" + QByteArray::number(XRef) + "\n%%EOF\n";
    return Pdf;
}

QByteArray EncryptPdf(const QByteArray &APdf, const char *AUserPassword)
{
    QPDF Pdf;
    Pdf.processMemoryFile("fixture", APdf.constData(), size_t(APdf.size()));
    QPDFWriter Writer(Pdf);
    Writer.setOutputMemory();
    // R6 is the AES-256 security handler; the true flags and qpdf_r3p_full leave all permissions
    // allowed.
    Writer.setR6EncryptionParameters(AUserPassword, "o", true, true, true, true, true, true, qpdf_r3p_full, true);
    Writer.write();
    // getBuffer hands the written buffer to the caller, so the unique_ptr deletes it after the
    // bytes are copied out.
    const std::unique_ptr<Buffer> Output(Writer.getBuffer());
    return QByteArray(reinterpret_cast<const char *>(Output->getBuffer()), qsizetype(Output->getSize()));
}

bool WriteZip(const QString &AFileName, const QList<TZipPart> &AParts)
{
    int Error = 0;
    zip_t *Archive = zip_open(QFile::encodeName(AFileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &Error);
    if (!Archive)
        return false;
    bool Ok = true;
    // The buffers are read when the archive is closed.
    for (const TZipPart &Part : AParts) {
        // A free flag of 0 leaves the bytes owned by AParts, which stays alive past the zip_close
        // below.
        zip_source_t *Source = zip_source_buffer(Archive, Part.Data.constData(), zip_uint64_t(Part.Data.size()), 0);
        const zip_int64_t Index =
            Source ? zip_file_add(Archive, Part.Name.toUtf8().constData(), Source, ZIP_FL_ENC_UTF_8) : -1;
        // After a failed add the source still belongs to this code and is freed here; the loop
        // goes on, so the other parts are still written and only the result reports false.
        if (Index < 0) {
            zip_source_free(Source);
            Ok = false;
            continue;
        }
        if (Part.Encrypted && zip_file_set_encryption(Archive, zip_uint64_t(Index), ZIP_EM_AES_256, "secret") != 0)
            Ok = false;
    }
    // When closing fails, the archive handle is still open, and zip_discard releases it without
    // writing.
    if (zip_close(Archive) != 0) {
        zip_discard(Archive);
        Ok = false;
    }
    return Ok;
}

bool WriteBytes(const QString &AFileName, const QByteArray &ABytes)
{
    QFile File(AFileName);
    // A short write also counts as failure.
    return File.open(QIODevice::WriteOnly | QIODevice::Truncate) && File.write(ABytes) == ABytes.size();
}

QByteArray ReadBytes(const QString &AFileName)
{
    QFile File(AFileName);
    // A file that cannot be opened reads as an empty array, the same as an empty file.
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}
