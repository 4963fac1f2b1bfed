// A profile prints the same whatever length unit it was saved in and whatever unit the options hold when it is
// loaded, and a page whose margins leave no room for a line is refused: the built program runs in command mode
// with its Options.xml in the unit of each case, and the PDF it writes is read with poppler's tools (the page size
// by pdfinfo, the words' positions by pdftotext -bbox).

#include "ProgramRun.h"
#include "QEM.RTL.Metrics.h"
#include "export/PdfLayout.h"
#include "uUser.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr double CPointsPerMillimetre = 72 / 25.4;

// One unit in points.
double PointsPer(TTypeUnit AUnit) { return ConvertLength(AUnit, typPoint, 1); }

QByteArray ReadAll(const QString &AFileName)
{
    QFile File(AFileName);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// Only the column header and the file rows are printed, so the first words are the column captions at the
// margins.
const QByteArray COnlyTheList = "<Displays><Title><Checked>False</Checked></Title><FolderInfo><Checked>False</Checked>"
                                "</FolderInfo><FolderSummary><Checked>False</Checked></FolderSummary><Header><Checked>"
                                "False</Checked></Header><Footer><Checked>False</Checked></Footer></Displays>";

class LengthUnitEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        for (const char *Sub : {"home", "cfg/Quillon", "data", "out", "tree"})
            QDir().mkpath(Dir.filePath(QLatin1String(Sub)));
        for (const char *Name : {"tree/alpha.txt", "tree/beta.doc"}) {
            QFile File(Dir.filePath(QLatin1String(Name)));
            ASSERT_TRUE(File.open(QIODevice::WriteOnly));
            File.write("content");
        }
    }

    // The options' length unit of the next runs, as the options dialog saves it.
    void SetOptionsUnit(TTypeUnit AUnit)
    {
        TOptions Chosen;
        Chosen.SetLanguageType(lngDe);
        Chosen.SetLanguageChosen(true);
        Chosen.SetTypeUnit(AUnit);
        ASSERT_TRUE(Chosen.Save(Dir.filePath(QStringLiteral("cfg/Quillon/Options.xml"))));
    }

    QString WriteProfile(const QString &AName, const QByteArray &AContent)
    {
        const QString File = Dir.filePath(AName);
        QFile Out(File);
        EXPECT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write(AContent);
        return File;
    }

    // Runs the program on the folder "tree" with the profile into AExport.
    TProgramRun Run(const QString &AProfile, const QString &AExport)
    {
        QProcessEnvironment Env = ProgramEnvironment(Dir.path());
        Env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
        return RunProgram({Dir.filePath(QStringLiteral("tree")), QStringLiteral("/profilefilename"), AProfile,
                           QStringLiteral("/exportfilename"), AExport},
                          Env);
    }

    // Runs the profile into a PDF of that name and reads it.
    TPdfLayout RunToPdf(const QString &AProfile, const QString &AName)
    {
        const QString Export = Dir.filePath(QStringLiteral("out/") + AName);
        const TProgramRun Result = Run(AProfile, Export);
        EXPECT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
        return ReadPdfLayout(Export);
    }

    QTemporaryDir Dir;
};

const TPdfWord *FindWord(const TPdfLayout &ALayout, const QString &AText)
{
    const auto It = std::find_if(ALayout.Words.begin(), ALayout.Words.end(),
                                 [&](const TPdfWord &AWord) { return AWord.Text == AText; });
    return It == ALayout.Words.end() ? nullptr : &*It;
}

// The same words at the same places, up to ATolerance points; the texts may differ where a time of day is printed.
void ExpectSamePositions(const TPdfLayout &AExpected, const TPdfLayout &AActual, double ATolerance)
{
    ASSERT_FALSE(AExpected.Words.empty());
    EXPECT_NEAR(AActual.PageSize.width(), AExpected.PageSize.width(), 0.01);
    EXPECT_NEAR(AActual.PageSize.height(), AExpected.PageSize.height(), 0.01);
    ASSERT_EQ(AActual.Words.size(), AExpected.Words.size());
    for (size_t I = 0; I < AExpected.Words.size(); ++I) {
        const TPdfWord &E = AExpected.Words[I];
        const TPdfWord &A = AActual.Words[I];
        SCOPED_TRACE(E.Text.toStdString());
        EXPECT_EQ(A.Page, E.Page);
        EXPECT_NEAR(A.XMin, E.XMin, ATolerance);
        EXPECT_NEAR(A.YMin, E.YMin, ATolerance);
    }
}

// Column widths, a custom paper and margins written in one unit and read under another print at the size the
// file meant, up to the rounding to whole numbers of the options' unit.
TEST_F(LengthUnitEndToEndTest, EveryPairOfWrittenAndOptionsUnitPrintsTheSizesTheFileMeant)
{
    struct TLengths {
        int Name, Type, PaperWidth, PaperHeight, Left, Top;
    };
    struct TCase {
        TTypeUnit Written; // typNone: the file has no record, as every older file and every template
        TLengths Values;
        TTypeUnit Options;
    };
    const TLengths Mm{60, 30, 150, 200, 25, 20};
    const TLengths Pt{170, 85, 425, 567, 71, 57};
    const TLengths Cm{6, 3, 15, 20, 3, 2};
    const TLengths In{2, 1, 6, 8, 1, 1};
    const TCase Cases[] = {
        {typNone, Mm, typMillimeter},       {typNone, Mm, typPoint},  {typMillimeter, Mm, typPoint},
        {typPoint, Pt, typMillimeter},      {typPoint, Pt, typPoint}, {typCentimeter, Cm, typCentimeter},
        {typCentimeter, Cm, typPoint},      {typInch, In, typInch},   {typInch, In, typMillimeter},
        {typMillimeter, Mm, typCentimeter}, {typNone, Mm, typInch},
    };
    // Where a caption starts inside its cell, from the case that needs no conversion.
    double GapX = 0, GapY = 0;
    for (const TCase &C : Cases) {
        const TTypeUnit Written = C.Written == typNone ? typMillimeter : C.Written;
        const QString Name =
            GetTypeUnitValueName(C.Written) + QStringLiteral("-into-") + GetTypeUnitValueName(C.Options);
        SCOPED_TRACE(Name.toStdString());
        SetOptionsUnit(C.Options);
        const TLengths &V = C.Values;
        const auto N = [](int AValue) { return QByteArray::number(AValue); };
        const QByteArray Record = C.Written == typNone
                                      ? QByteArray()
                                      : "<TypeUnit>" + GetTypeUnitValueName(C.Written).toUtf8() + "</TypeUnit>";
        const QString Profile = WriteProfile(
            Name + QStringLiteral(".qnlp"),
            "<Quillon-Profile><Info><Version>5</Version>" + Record +
                "</Info><Sort/><Columns><Item0><Kind>sokName</Kind><Width>" + N(V.Name) +
                "</Width></Item0><Item1><Kind>sokExtension</Kind><Width>" + N(V.Type) + "</Width></Item1></Columns>" +
                COnlyTheList + "<Page><Orientation>poPortrait</Orientation><PaperSize>256</PaperSize><PaperWidth>" +
                N(V.PaperWidth) + "</PaperWidth><PaperHeight>" + N(V.PaperHeight) + "</PaperHeight><Margins><Left>" +
                N(V.Left) + "</Left><Right>" + N(0) + "</Right><Top>" + N(V.Top) + "</Top><Bottom>" + N(0) +
                "</Bottom></Margins></Page><Export><ExportType>expPdf</ExportType></Export></Quillon-Profile>");
        const TPdfLayout Pdf = RunToPdf(Profile, Name + QStringLiteral(".pdf"));
        const TPdfWord *NameCaption = FindWord(Pdf, QStringLiteral("Name"));
        const TPdfWord *TypeCaption = FindWord(Pdf, QStringLiteral("Typ"));
        ASSERT_NE(NameCaption, nullptr);
        ASSERT_NE(TypeCaption, nullptr);
        ASSERT_NE(FindWord(Pdf, QStringLiteral("alpha.txt")), nullptr);

        // What the file meant, in points.
        const double Unit = PointsPer(Written);
        const double Left = V.Left * Unit, Top = V.Top * Unit, NameWidth = V.Name * Unit;
        if (C.Written == typNone && C.Options == typMillimeter) {
            GapX = NameCaption->XMin - Left;
            GapY = NameCaption->YMin - Top;
            ASSERT_GE(GapX, 0);
            ASSERT_GE(GapY, 0);
        }
        // Each length is rounded to a whole number of the options' unit once (a caption's place adds up two), and
        // the report places text to a fraction of a point.
        const double Rounding = PointsPer(C.Options) / 2 + 0.5;
        EXPECT_NEAR(Pdf.PageSize.width(), V.PaperWidth * Unit, Rounding);
        EXPECT_NEAR(Pdf.PageSize.height(), V.PaperHeight * Unit, Rounding);
        EXPECT_NEAR(NameCaption->XMin, Left + GapX, Rounding);
        EXPECT_NEAR(NameCaption->YMin, Top + GapY, Rounding);
        EXPECT_NEAR(TypeCaption->XMin, Left + NameWidth + GapX, 2 * Rounding);
    }
}

// The shipped templates record no unit: they are millimetres, and print the same under points.
class TemplateUnitEndToEndTest : public LengthUnitEndToEndTest {
protected:
    void ExpectTemplatesPrintTheSame(const char *ALanguage)
    {
        const QDir Templates(QStringLiteral(QUILLON_SOURCE_DIR "/resources/Languages/") + QLatin1String(ALanguage) +
                             QStringLiteral("/Templates"));
        const QStringList Files = Templates.entryList({QStringLiteral("*.qnlp")}, QDir::Files);
        ASSERT_FALSE(Files.isEmpty());
        for (const QString &File : Files) {
            SCOPED_TRACE(File.toStdString());
            QString Content = QString::fromUtf8(ReadAll(Templates.filePath(File)));
            ASSERT_FALSE(Content.contains(QStringLiteral("<TypeUnit>")));
            // Printed as the user gets it after choosing "PDF-Datei" on the output page.
            Content.replace(QRegularExpression(QStringLiteral("<ExportType>[^<]*</ExportType>")),
                            QStringLiteral("<ExportType>expPdf</ExportType>"));
            const QString Profile = WriteProfile(QStringLiteral("template.qnlp"), Content.toUtf8());
            SetOptionsUnit(typMillimeter);
            const TPdfLayout InMillimetres = RunToPdf(Profile, QStringLiteral("mm.pdf"));
            SetOptionsUnit(typPoint);
            const TPdfLayout InPoints = RunToPdf(Profile, QStringLiteral("pt.pdf"));
            // Every margin and column width is rounded to whole points; a word's place adds up a margin and the
            // widths of the columns before it.
            const qsizetype Columns = Content.count(QStringLiteral("<Width>"));
            ExpectSamePositions(InMillimetres, InPoints, 0.5 * double(Columns + 1) + 0.05);
        }
    }
};

TEST_F(TemplateUnitEndToEndTest, EveryGermanTemplatePrintsTheSameUnderPointsAsUnderMillimetres)
{
    ExpectTemplatesPrintTheSame("lngDe");
}

TEST_F(TemplateUnitEndToEndTest, EveryEnglishTemplatePrintsTheSameUnderPointsAsUnderMillimetres)
{
    ExpectTemplatesPrintTheSame("lngEn");
}

// After a restart under points the built-in default layout (110, 20, 40 and 20 mm columns on A4 with margins of
// 10 mm) is the same on paper: a profile that holds no columns and no page takes it.
TEST_F(LengthUnitEndToEndTest, TheDefaultLayoutPrintsTheSameUnderPoints)
{
    const QString Profile = WriteProfile(QStringLiteral("bare.qnlp"),
                                         "<Quillon-Profile><Sort/><Export><ExportType>expPdf</ExportType></Export>"
                                         "</Quillon-Profile>");
    SetOptionsUnit(typMillimeter);
    const TPdfLayout InMillimetres = RunToPdf(Profile, QStringLiteral("mm.pdf"));
    SetOptionsUnit(typPoint);
    const TPdfLayout InPoints = RunToPdf(Profile, QStringLiteral("pt.pdf"));
    // Four columns and a margin, each rounded to whole points.
    ExpectSamePositions(InMillimetres, InPoints, 0.5 * 5 + 0.05);
}

// Margins that leave no room for a line: exit code 1 and the reason with the paper and the margins, and the
// export of an earlier run stays as it was. Outputs without pages never use the margins.
TEST_F(LengthUnitEndToEndTest, APageWithoutRoomForALineIsRefusedAndTheOlderExportStays)
{
    struct TCase {
        const char *Name;
        TTypeUnit Options;
        const char *Record;
        const char *ExportType;
        const char *Margins; // left, right, top, bottom
        const char *Reason;  // none: exported
    };
    const TCase Cases[] = {
        {"margins of 99999", typMillimeter, "", "expPdf", "99999,99999,99999,99999",
         "Papier: 210 × 297 mm; Ränder links, rechts, oben, unten: 99999, 99999, 99999, 99999 mm)."},
        {"left and right wider than A4", typMillimeter, "", "expPdf", "150,100,10,10",
         "Papier: 210 × 297 mm; Ränder links, rechts, oben, unten: 150, 100, 10, 10 mm)."},
        {"top and bottom taller than A4", typMillimeter, "", "expPdf", "10,10,150,150",
         "Papier: 210 × 297 mm; Ränder links, rechts, oben, unten: 10, 10, 150, 150 mm)."},
        {"margins written in inches", typMillimeter, "<TypeUnit>typInch</TypeUnit>", "expPdf", "5,5,1,1",
         "Papier: 210 × 297 mm; Ränder links, rechts, oben, unten: 127, 127, 25, 25 mm)."},
        {"under points", typPoint, "", "expPdf", "150,100,10,10",
         "Ränder links, rechts, oben, unten: 425, 283, 28, 28 Pkt.)."},
        {"a spreadsheet's page", typMillimeter, "", "expXml", "150,100,10,10",
         "Ränder links, rechts, oben, unten: 150, 100, 10, 10 mm)."},
        {"a list has no pages", typMillimeter, "", "expCsv", "99999,99999,99999,99999", nullptr},
        {"room for a line", typMillimeter, "", "expPdf", "100,100,10,10", nullptr},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        SetOptionsUnit(C.Options);
        const QList<QByteArray> M = QByteArray(C.Margins).split(',');
        const QString Profile = WriteProfile(QStringLiteral("room.qnlp"),
                                             "<Quillon-Profile><Info><Version>5</Version>" + QByteArray(C.Record) +
                                                 "</Info><Sort/><Page><PaperSize>9</PaperSize><Margins><Left>" + M[0] +
                                                 "</Left><Right>" + M[1] + "</Right><Top>" + M[2] + "</Top><Bottom>" +
                                                 M[3] + "</Bottom></Margins></Page><Export><ExportType>" +
                                                 C.ExportType + "</ExportType></Export></Quillon-Profile>");
        const QString Export = Dir.filePath(QStringLiteral("out/room.out"));
        {
            QFile Older(Export);
            ASSERT_TRUE(Older.open(QIODevice::WriteOnly));
            Older.write("an earlier run's export");
        }
        const TProgramRun Result = Run(Profile, Export);
        const QString StdErr = QString::fromUtf8(Result.StdErr);
        if (!C.Reason) {
            EXPECT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
            EXPECT_NE(ReadAll(Export), "an earlier run's export");
            continue;
        }
        EXPECT_EQ(Result.ExitCode, 1);
        EXPECT_TRUE(
            StdErr.contains(QStringLiteral("Zwischen den Seitenrändern bleibt kein Platz für eine Zeile (Papier: ")))
            << Result.StdErr.constData();
        EXPECT_TRUE(StdErr.contains(QString::fromUtf8(C.Reason))) << Result.StdErr.constData();
        EXPECT_EQ(ReadAll(Export), "an earlier run's export");
    }
}

} // namespace
