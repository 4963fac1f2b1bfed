// Settings changed on the "Layout", "Design" and "Formatierung" pages survive saving and loading the
// profile, and the program run in command mode with that profile writes them into its export.

#include "PageTestKit.h"
#include "ProgramRun.h"
#include "QEM.RTL.FormatSettings.h"
#include "TempFolderFixture.h"
#include "ZYQDropDownButton.h"
#include "ZYQLabel.h"
#include "ZyqEdit.h"
#include "frmDesign.h"
#include "frmFormat.h"
#include "frmLayoutPageElements.h"
#include "frmMain.h"
#include "frmOutput.h"
#include "uColumns.h"
#include "uOtherSettings.h"
#include "uPeInfo.h"
#include "uSerialization.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QItemSelection>
#include <QLocale>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Dir and Path() come from the temp folder fixture. They name the folder that holds the input, the
// saved profile and the child's home, config and data folders.
class PagesToExportTest : public PageTest, protected TTempFolderFixture {
protected:
    void SetUp() override
    {
        // The German format settings are set before the forms start, so the pages run with them
        // from the beginning.
        InitFormatSettings(QLocale(QStringLiteral("de_DE")));
        ASSERT_TRUE(Dir.isValid());
        StartPages();
    }
    void TearDown() override
    {
        // The base teardown runs first, then the system locale's format settings return, so later
        // tests do not inherit German ones.
        PageTest::TearDown();
        InitFormatSettings(QLocale::system());
    }

    // Runs the program in command mode with its own home, no display and a German locale; answers the exit code.
    int RunCommandMode(const QStringList &AArguments, QByteArray *AErrors)
    {
        // ProgramEnvironment points HOME and the XDG variables at these folders, so the child
        // neither reads nor writes the user's own settings.
        MakeFolders({"home", "cfg", "data"});
        const TProgramRun Run = RunProgram(AArguments, ProgramEnvironment(Dir.path()));
        *AErrors = Run.StdErr;
        // Only the exit code is returned; stderr goes out through AErrors so that a failing assert
        // can print it.
        return Run.ExitCode;
    }
};

TEST_F(PagesToExportTest, TitleFramedRowsSizesAndDatesReachTheExport)
{
    // A file of 1536 bytes changed on 5 March 2024.
    QDir().mkpath(Path(QStringLiteral("in")));
    {
        QFile File(Path(QStringLiteral("in/inventory.txt")));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        // 1536 bytes is 1.5 × 1024, which the kilobyte unit with one digit shows as "1,5 KB" in
        // the German format checked below.
        File.write(QByteArray(1536, 'x'));
        ASSERT_TRUE(File.flush());
        // The time is set after the flush, because writing buffered data later would change the
        // modification time again.
        ASSERT_TRUE(File.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(12, 0)), QFileDevice::FileModificationTime));
    }
    // The XML export is the spreadsheet whose cells and styles the python3 check at the end reads.
    Profile->SetExportType(expXml);
    Profile->Columns().Clear();
    for (TFileProperty Column : {sokName, sokSize, sokModificationDate})
        Profile->Columns().Add(Column);

    // "Layout": the title.
    FormLayoutPageElements->edtHeadLine->SetText(QStringLiteral("Inventar"));
    // "Design": file rows framed in red and bold.
    FormMain->ShowMainWindow();
    FormOutput->pcSettings->setCurrentWidget(FormOutput->tbsDesign);
    // Processing events lets the Design tab come up before its list and buttons are used.
    QCoreApplication::processEvents();
    // The picker answers 255 without a dialog, so the saved frame color must equal 255.
    FormDesign->SetColorPicker([](TColor) -> std::optional<TColor> { return 255; });
    const QModelIndex Files = FormDesign->lvPageElements->model()->index(5, 0);
    FormDesign->lvPageElements->selectionModel()->select(Files, QItemSelectionModel::ClearAndSelect |
                                                                    QItemSelectionModel::Rows);
    // Row 5 of the list must be the file rows; if the list order changes, the test fails here and
    // not in the export.
    ASSERT_EQ(FormDesign->PageElements(), (TPageElements{peFileInfo}));
    FormDesign->chkFrame->click();
    QTest::mouseClick(FormDesign->lblFrameColor, Qt::LeftButton);
    FormDesign->chkBold->click();
    // "Formatierung": kilobytes with one digit, ISO dates.
    FormFormat->dbtnSizeUnit->chooseItem(suKiloByte);
    FormFormat->dbtnDigits->chooseItem(1);
    FormFormat->edtDateFormat->SetText(QStringLiteral("yyyy-mm-dd"));

    const QString ProfileFile = Path(QStringLiteral("inventory.qnlp"));
    ASSERT_TRUE(Serializer->Save(ProfileFile));

    // Loading the saved profile over the defaults brings every value back.
    TProfile Defaults;
    // The profile goes back to its defaults before loading, so each check below shows the value
    // came from the file.
    Profile->Assign(Defaults);
    ASSERT_TRUE(Serializer->Load(ProfileFile));
    const TPeInfoDict &Dict = Profile->PeInfoDict();
    EXPECT_EQ(Dict.PeInfoTitle()->HeadLine(), QStringLiteral("Inventar"));
    EXPECT_EQ(Dict.PeInfoFileInfo()->Display().Frame(), TFrame::All());
    EXPECT_EQ(Dict.PeInfoFileInfo()->Display().FrameColor(), 255);
    EXPECT_TRUE(Dict.PeInfoFileInfo()->Display().Font().Style().Contains(TFont::fsBold));
    // The column header is expected to be fully framed as well, while the title keeps no frame.
    EXPECT_EQ(Dict.PeInfoColumnHeader()->Display().Frame(), TFrame::All());
    EXPECT_EQ(Dict.PeInfoTitle()->Display().Frame(), TFrame());
    EXPECT_EQ(Profile->OtherSettings().SizeSettings().SizeUnit(), suKiloByte);
    EXPECT_EQ(Profile->OtherSettings().DateTimeSettings().CustomFormat(), QStringLiteral("yyyy-mm-dd"));
    EXPECT_FALSE(Profile->OtherSettings().DateTimeSettings().UseSystemsFormat());

    QByteArray Errors;
    const QString Export = Path(QStringLiteral("inventory.xml"));
    ASSERT_EQ(RunCommandMode({Path(QStringLiteral("in")), QStringLiteral("/profilefilename"), ProfileFile,
                              QStringLiteral("/exportfilename"), Export},
                             &Errors),
              0)
        << Errors.constData();
    QFile File(Export);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QString Text = QString::fromUtf8(File.readAll());
    // The expected strings are the title followed by an encoded line break, the size as 1536 bytes
    // in kilobytes with a decimal comma, and the date in the custom format.
    for (const char *Expected : {">Inventar&#10;", ">1,5 KB</Data>", ">2024-03-05</Data>"})
        EXPECT_TRUE(Text.contains(QString::fromLatin1(Expected))) << Expected << "\n" << Text.toStdString();

    // The file name's cell has a style with four red frame lines and a bold font.
    QProcess Python;
    // The script finds the cell whose data is the file name, follows its StyleID to the style, and
    // prints the sorted border positions with their colors and the font's Bold attribute.
    Python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, xml.etree.ElementTree as ET\n"
                                 "S = '{urn:schemas-microsoft-com:office:spreadsheet}'\n"
                                 "root = ET.parse(sys.argv[1]).getroot()\n"
                                 "cell = [c for c in root.iter(S + 'Cell') if c.findtext(S + 'Data') == "
                                 "'inventory.txt'][0]\n"
                                 "style = [s for s in root.iter(S + 'Style') if s.get(S + 'ID') == "
                                 "cell.get(S + 'StyleID')][0]\n"
                                 "print(sorted(b.get(S + 'Position') + ' ' + b.get(S + 'Color') for b in "
                                 "style.iter(S + 'Border')), style.find(S + 'Font').get(S + 'Bold'))\n"),
                  Export});
    // If python3 cannot start or runs past 30 s, waitForFinished answers false and the test stops
    // here.
    ASSERT_TRUE(Python.waitForFinished(30000));
    // The picked color 255 must appear as #ff0000 on all four borders.
    EXPECT_EQ(QString::fromUtf8(Python.readAllStandardOutput()).trimmed(),
              QStringLiteral("['Bottom #ff0000', 'Left #ff0000', 'Right #ff0000', 'Top #ff0000'] 1"))
        << Python.readAllStandardError().constData();
}

} // namespace
