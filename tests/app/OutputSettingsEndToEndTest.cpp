// Settings chosen on the output pages reach the files the program exports: the pages change the profile and
// the export settings in-process, the program saves them as on closing, and the built program then runs in
// command mode on them as a later start would.

#include "PageTestKit.h"
#include "ProgramRun.h"
#include "QEM.RTL.CSV.h"
#include "QEM.RTL.FastReport.Export.h"
#include "ZYQCmdImage.h"
#include "ZYQDropDownButton.h"
#include "ZYQSpinEdit.h"
#include "ZyqEdit.h"
#include "export/PdfLayout.h"
#include "frmExportCsv.h"
#include "frmExportPdf.h"
#include "frmOptions.h"
#include "frmOutputType.h"
#include "uColumns.h"
#include "uPaths.h"
#include "uSerialization.h"
#include "uStartUpSteps.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

class OutputSettingsEndToEndTest : public PageTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        for (const char *Sub : {"in", "out"})
            QDir().mkpath(Dir.filePath(QString::fromLatin1(Sub)));
        for (const char *Name : {"in/alpha.txt", "in/beta.doc"}) {
            QFile File(Dir.filePath(QString::fromLatin1(Name)));
            ASSERT_TRUE(File.open(QIODevice::WriteOnly));
            File.write("content");
        }
        StartPages();
        // Name and extension: two columns, so a CSV line shows its delimiter.
        Profile->Columns().Clear();
        Profile->Columns().Add(sokName);
        Profile->Columns().Add(sokExtension);
        Options->SetOpenAfterExport(false);
    }

    // Saves what the pages changed as closing the program does, the profile into a file of its own, and runs
    // the program in command mode on it; the exported file's bytes.
    QByteArray SaveAndExport(const QString &AExportName)
    {
        SaveSettingsAndOptions();
        const QString ProfileFile = Dir.filePath(QStringLiteral("p.qnlp"));
        EXPECT_TRUE(Serializer->Save(ProfileFile));
        const QString Export = Dir.filePath(QStringLiteral("out/") + AExportName);
        // The test process's own folders: the program reads the settings this test wrote.
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        for (const char *Name : {"DISPLAY", "WAYLAND_DISPLAY"})
            Env.remove(QString::fromLatin1(Name));
        const TProgramRun Run = RunProgram({Dir.filePath(QStringLiteral("in")), QStringLiteral("/profilefilename"),
                                            ProfileFile, QStringLiteral("/exportfilename"), Export},
                                           Env);
        EXPECT_EQ(Run.ExitCode, 0) << Run.StdErr.constData();
        QFile File(Export);
        EXPECT_TRUE(File.open(QIODevice::ReadOnly)) << Export.toStdString();
        return File.readAll();
    }

    QTemporaryDir Dir;
};

TEST_F(OutputSettingsEndToEndTest, TheCsvDelimiterChosenOnThePageSeparatesTheColumns)
{
    FormOutputType->dbtnOutputType->chooseItem(int(expCsv));
    struct TCase {
        TCsvDelimType Type;
        const char *Own;
        const char *Delimiter;
    };
    const TCase Cases[] = {
        {cdtComma, "", ","},
        {cdtSemicolon, "", ";"},
        {cdtOther, "#", "#"},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Delimiter);
        FormExportCsv->dbtnDelim->chooseItem(Case.Type);
        if (Case.Type == cdtOther)
            FormExportCsv->edtDelim->SetText(QString::fromLatin1(Case.Own));
        const QByteArray Csv = SaveAndExport(QStringLiteral("list.csv"));
        const QByteArray Delimiter(Case.Delimiter);
        EXPECT_TRUE(Csv.contains("\r\nName" + Delimiter + "Typ\r\n")) << Csv.constData();
        EXPECT_TRUE(Csv.contains("\r\nalpha.txt" + Delimiter)) << Csv.constData();
    }
}

TEST_F(OutputSettingsEndToEndTest, ThePdfTakesTheMarginsOrientationAndCompressionChosenOnThePages)
{
    TFormOutputType *Page = FormOutputType;
    Page->dbtnOutputType->chooseItem(int(expPdf));
    Page->dbtnPaperSize->chooseItem(9);
    Page->spedtLeftMargin->SetValue(40);
    Page->spedtTopMargin->SetValue(30);
    QTest::mouseClick(Page->chkLandscape, Qt::LeftButton, {}, QPoint(5, 5));
    FormExportPdf->chkCompressed->setChecked(false);
    FormExportPdf->edtTitle->SetText(QStringLiteral("Inventar"));

    const QByteArray Pdf = SaveAndExport(QStringLiteral("list.pdf"));
    ASSERT_TRUE(Pdf.startsWith("%PDF-")) << Pdf.left(64).constData();
    // A4 landscape.
    const auto Box =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 (\\S+) (\\S+) \\]")).match(QString::fromLatin1(Pdf));
    ASSERT_TRUE(Box.hasMatch());
    EXPECT_NEAR(Box.captured(1).toDouble(), 841.89, 0.5);
    EXPECT_NEAR(Box.captured(2).toDouble(), 595.28, 0.5);
    EXPECT_FALSE(Pdf.contains("/FlateDecode"));
    EXPECT_TRUE(Pdf.contains("/Title <FEFF0049006E00760065006E007400610072>")) << "the title chosen on the page";

    // The leftmost and topmost words start inside the page at the margins (40 mm = 113.4 pt, 30 mm = 85 pt).
    const TPdfLayout Layout = ReadPdfLayout(Dir.filePath(QStringLiteral("out/list.pdf")));
    ASSERT_FALSE(Layout.Words.empty());
    EXPECT_GE(Layout.Left(), 113.3);
    EXPECT_LT(Layout.Left(), 113.4 + 12);
    EXPECT_GE(Layout.Top(), 85.0);
    EXPECT_LT(Layout.Top(), 85.1 + 12);
    EXPECT_TRUE(std::any_of(Layout.Words.begin(), Layout.Words.end(),
                            [](const TPdfWord &AWord) { return AWord.Text == QLatin1String("alpha.txt"); }));
}

TEST_F(OutputSettingsEndToEndTest, AUnitSwitchThenAChangeOnThePageLeavesThePrintedMarginsAsTheyWere)
{
    TFormOutputType *Page = FormOutputType;
    Page->dbtnOutputType->chooseItem(int(expPdf));
    Page->dbtnPaperSize->chooseItem(9);
    Page->spedtLeftMargin->SetValue(30);
    Page->spedtTopMargin->SetValue(20);
    SaveAndExport(QStringLiteral("mm.pdf"));
    const TPdfLayout Before = ReadPdfLayout(Dir.filePath(QStringLiteral("out/mm.pdf")));
    ASSERT_FALSE(Before.Words.empty());

    FormOptions->show();
    FormOptions->dbtnTypeUnits->chooseItem(typPoint);
    FormOptions->btnOkClick();
    // The page shows the converted margins (30 mm = 85 pt, 20 mm = 57 pt, 10 mm = 28 pt) in points.
    const struct {
        TZYQSpinEdit *Edit;
        int Value;
    } Shown[] = {{Page->spedtLeftMargin, 85},
                 {Page->spedtTopMargin, 57},
                 {Page->spedtRightMargin, 28},
                 {Page->spedtBottomMargin, 28}};
    for (const auto &S : Shown)
        EXPECT_EQ(S.Edit->Edit()->text(), QString::number(S.Value) + QStringLiteral(" Pkt."))
            << S.Edit->objectName().toStdString();

    // A change of another field writes the page: the margins stay as converted.
    Page->spedtVSpace->SetValue(3);
    EXPECT_EQ(Profile->Page().Margins().Left(), 85);
    EXPECT_EQ(Profile->Page().Margins().Top(), 57);
    SaveAndExport(QStringLiteral("pt.pdf"));
    const TPdfLayout After = ReadPdfLayout(Dir.filePath(QStringLiteral("out/pt.pdf")));
    ASSERT_FALSE(After.Words.empty());
    EXPECT_NEAR(After.PageSize.width(), 595.28, 0.1);
    // 85 pt against 85.04 pt, 57 pt against 56.69 pt.
    EXPECT_NEAR(After.Left(), Before.Left(), 0.1);
    EXPECT_NEAR(After.Top(), Before.Top(), 0.4);
    EXPECT_GE(After.Left(), 85.0);
    EXPECT_GE(After.Top(), 57.0);
}

TEST_F(OutputSettingsEndToEndTest, PageAndExportSettingsSurviveARestart)
{
    TFormOutputType *Page = FormOutputType;
    Page->dbtnOutputType->chooseItem(int(expCsv));
    Page->spedtRightMargin->SetValue(25);
    FormExportCsv->dbtnDelim->chooseItem(cdtOther);
    FormExportCsv->edtDelim->SetText(QStringLiteral("|"));
    FormExportPdf->chkHideMenubar->setChecked(true);
    // Closing saves the settings; the profile is kept as the default profile that the next start loads.
    SaveSettingsAndOptions();
    TPathes Pathes;
    GetPathes(Pathes);
    ASSERT_TRUE(Serializer->Save(Pathes.OfFile.DefaultProfile));

    SetApplicationDestroying(true);
    FreeApplicationForms();
    SetApplicationDestroying(false);
    Messenger->RemoveReceiver(&Bus);
    Start();

    ASSERT_NE(FormOutputType, nullptr);
    EXPECT_EQ(FormOutputType->dbtnOutputType->TextId(), int(expCsv));
    EXPECT_EQ(FormOutputType->spedtRightMargin->Value(), 25);
    FormExportCsv->ReadValues();
    EXPECT_EQ(FormExportCsv->dbtnDelim->TextId(), int(cdtOther));
    EXPECT_EQ(FormExportCsv->edtDelim->Text(), QStringLiteral("|"));
    EXPECT_FALSE(FormExportCsv->edtDelim->isHidden());
    EXPECT_TRUE(FormExportPdf->chkHideMenubar->isChecked());
}

} // namespace
