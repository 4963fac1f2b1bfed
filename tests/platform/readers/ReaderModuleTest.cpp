/*
 * Checks that the picture, PDF, zip, compound-file and spreadsheet readers all go through one
 * reader module, which SetReaderModuleForTesting installs for the length of a TModuleScope. The
 * first test points the module at a file that does not exist and expects every call to report
 * nothing read, to empty its output buffer, and to raise exactly one captured warning in all. The
 * second loads the default module and holds two threads at a latch, so that their first reader
 * calls start together, then checks what each thread read. TWarnings gathers the warnings through
 * a Qt message handler for as long as it lives.
 */
#include "ReaderModule.h"

#include "CompoundFile.h"
#include "PdfDocumentInfo.h"
#include "PictureMetadata.h"
#include "Spreadsheet.h"
#include "ZipArchive.h"

#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace {

// QUILLON_TEST_DATA must be a string literal, since QStringLiteral joins it to "/metadata/" at
// compile time.
QString Data(const char *AName) { return QStringLiteral(QUILLON_TEST_DATA "/metadata/") + QLatin1String(AName); }

// Routes every reader through one module for the test's lifetime.
class TModuleScope {
public:
    explicit TModuleScope(TReaderModule &AModule) { SetReaderModuleForTesting(&AModule); }
    // Resets to null rather than to whatever was installed before, so scopes do not nest; the
    // module must outlive the scope, which each test ensures by declaring the module first.
    ~TModuleScope() { SetReaderModuleForTesting(nullptr); }
    TModuleScope(const TModuleScope &) = delete;
    TModuleScope &operator=(const TModuleScope &) = delete;
};

// Collects the warnings written while it lives.
class TWarnings {
public:
    // The texts live in static members because a Qt message handler is a plain function with no
    // object to reach.
    TWarnings() { FPrevious = qInstallMessageHandler(Handler); }
    ~TWarnings() { qInstallMessageHandler(FPrevious); }
    TWarnings(const TWarnings &) = delete;
    TWarnings &operator=(const TWarnings &) = delete;

    QStringList Texts() const
    {
        // The handler may run on any thread that warns, so reading and appending share one mutex.
        QMutexLocker Lock(&FLock);
        return FTexts;
    }

private:
    static void Handler(QtMsgType AType, const QMessageLogContext &, const QString &AText)
    {
        // Other message types are dropped here, not passed on to the previous handler.
        if (AType != QtWarningMsg)
            return;
        QMutexLocker Lock(&FLock);
        FTexts.append(AText);
    }

    static inline QMutex FLock;
    static inline QStringList FTexts;
    QtMessageHandler FPrevious = nullptr;
};

} // namespace

TEST(ReaderModuleTest, WithoutTheModuleEveryFileReadsAsUnreadableAndTheReasonIsWarnedOnce)
{
    const QString Missing = QStringLiteral("/nonexistent/quillon/libquillon_readers.so");
    TWarnings Warnings;
    // TWarnings is created before the module, so a warning raised while the module is constructed
    // is caught as well.
    TReaderModule Module(Missing);
    const TModuleScope Scope(Module);

    TPictureMetadata Picture;
    EXPECT_FALSE(ReadPictureMetadataFile(Data("image/photo.jpg"), Picture));
    // The four bytes are only a JPEG start and end marker; the read fails for lack of a module,
    // not because of the content.
    EXPECT_FALSE(ReadPictureMetadataBytes(QByteArray("\xFF\xD8\xFF\xD9", 4), Picture));
    EXPECT_FALSE(Picture.Exif.Present);

    TPdfDocumentInfo Pdf;
    EXPECT_FALSE(Pdf.LoadFromFile(Data("pdf/office.pdf")));
    EXPECT_FALSE(Pdf.LoadFromMemory(QByteArray("%PDF-1.4\n")));
    EXPECT_EQ(Pdf.PageCount(), 0);
    EXPECT_EQ(Pdf.GetInformation(piAuthor), QString());

    TZipArchive Zip;
    EXPECT_FALSE(Zip.OpenFile(Data("document/office.docx")));
    EXPECT_FALSE(Zip.IsOpen());
    EXPECT_FALSE(Zip.Contains(QStringLiteral("[Content_Types].xml")));
    // The buffer is filled beforehand to show that a failed read empties it rather than leaving
    // old bytes behind.
    QByteArray Part("left over");
    EXPECT_EQ(Zip.Read(QStringLiteral("[Content_Types].xml"), Part, 1 << 20), zrMissing);
    EXPECT_TRUE(Part.isEmpty());

    const TCompoundEntry Root = OpenCompoundFile(Data("document/office.doc"));
    EXPECT_FALSE(Root.IsValid());
    EXPECT_FALSE(Root.IsStorage());
    EXPECT_EQ(Root.ChildCount(), 0);
    EXPECT_FALSE(OpenCompoundMemory(QByteArray(512, '\0')).IsValid());
    EXPECT_TRUE(CopyStorageToMemory(Root, 1 << 20, 4).isEmpty());
    QByteArray Built("left over");
    EXPECT_FALSE(BuildCompoundFile({{QStringLiteral("Workbook"), QByteArray("x")}}, Built));
    EXPECT_TRUE(Built.isEmpty());

    // The spreadsheet export reports the failure instead of writing an empty file.
    TXlWorkbook Book(QStringLiteral("Sheet"));
    EXPECT_THROW(Book.SaveAs(), TXlError);

    const QStringList Texts = Warnings.Texts();
    // Many failed calls above, yet one warning: the reason is reported once, not per call.
    ASSERT_EQ(Texts.size(), 1) << Texts.join(u'\n').toStdString();
    // The program's own words name the file; the loader's reason follows, in the language of the user's locale.
    const QString Lead = QStringLiteral("Cannot load the file-format readers %1: ").arg(Missing);
    EXPECT_TRUE(Texts.at(0).startsWith(Lead)) << Texts.at(0).toStdString();
    // Being longer than the lead means the loader's reason is not empty.
    EXPECT_GT(Texts.at(0).size(), Lead.size()) << Texts.at(0).toStdString();
}

TEST(ReaderModuleTest, ReadersOnTwoThreadsShareTheModuleTheFirstOfThemLoads)
{
    TReaderModule Module(DefaultReaderModuleFileName());
    ASSERT_TRUE(QFileInfo::exists(Module.FileName())) << Module.FileName().toStdString();
    const TModuleScope Scope(Module);

    // Both threads make their first call at the same moment, each through other libraries of the module.
    std::latch Start(2);
    TPictureMetadata Picture;
    bool PictureRead = false;
    QString Author;
    // -1 stays if the PDF fails to open, which tells that apart from a document with no pages.
    int Pages = -1;
    bool DocumentStorage = false;
    bool PackageRead = false;
    std::thread Pictures([&] {
        Start.arrive_and_wait();
        PictureRead = ReadPictureMetadataFile(Data("image/photo.jpg"), Picture);
    });
    std::thread Documents([&] {
        Start.arrive_and_wait();
        TPdfDocumentInfo Pdf;
        if (Pdf.LoadFromFile(Data("pdf/office.pdf"))) {
            Author = Pdf.GetInformation(piAuthor);
            Pages = Pdf.PageCount();
        }
        DocumentStorage = OpenCompoundFile(Data("document/office.doc")).IsStorage();
        TZipArchive Zip;
        QByteArray Types;
        PackageRead = Zip.OpenFile(Data("document/office.docx")) &&
                      Zip.Read(QStringLiteral("[Content_Types].xml"), Types, 1 << 20) == zrRead && !Types.isEmpty();
    });
    Pictures.join();
    Documents.join();

    // The threads wrote these locals; join orders those writes before the reads here.
    EXPECT_TRUE(PictureRead);
    EXPECT_EQ(Picture.Exif.Make, QByteArray("Canon"));
    EXPECT_EQ(Author, QStringLiteral("Jörg Müller"));
    EXPECT_EQ(Pages, 1);
    EXPECT_TRUE(DocumentStorage);
    EXPECT_TRUE(PackageRead);
}
