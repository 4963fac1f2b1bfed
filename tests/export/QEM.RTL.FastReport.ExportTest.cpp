/*
 * Tests the export driver: its per-type settings presets and how they copy, the CSV delimiter
 * rules and name tables, which types offer a style choice, the one-time Excel probe, and how
 * ExportReport picks a writer, hands it the file name and reports failures into the report's
 * Errors. Writer tests run real writers over a one-page prepared report and search the written
 * bytes. Driver tests swap in a recording PDF writer through the protected CreateWriter.
 */
#include "QEM.RTL.FastReport.Export.h"

#include "ReportEngine.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Restores the probe whatever a test set.
class ExcelProbeGuard {
public:
    // As a destructor it clears the probe even when an assertion ends the test early.
    ~ExcelProbeGuard() { TFRExport::SetExcelProbe(nullptr); }
};

// A report with one prepared page holding one text view.
struct TPreparedReport {
    // Builds one page with a title band 20 high holding "x" at 0 and "y" at 100, each 100 wide,
    // then prepares it; the writer tests below expect these two texts in one row.
    TPreparedReport()
    {
        auto *Page = new TfrxReportPage(&Report);
        Page->SetDefaults();
        auto *Title = new TfrxReportTitle(Page);
        Title->Height = 20;
        auto *Memo = new TfrxMemoView(Title);
        Memo->SetBounds(0, 0, 100, 20);
        Memo->SetText(QStringLiteral("x"));
        auto *Second = new TfrxMemoView(Title);
        Second->SetBounds(100, 0, 100, 20);
        Second->SetText(QStringLiteral("y"));
        EXPECT_TRUE(Report.PrepareReport());
    }
    TfrxReport Report;
};

// What the recording writer saw; ShowDialog starts true, so false shows the driver turned it off.
struct TWriterLog {
    QString FileName;
    bool ShowDialog = true;
    int Objects = 0;
    bool Finished = false;
    bool Destroyed = false;
};

// Records the file name and dialog flag at Start, counts ExportObject calls, and marks Finish and
// its own destruction; with AFail it throws from the first ExportObject.
class TRecordingWriter : public TfrxCustomExportFilter {
public:
    TRecordingWriter(TWriterLog &ALog, bool AFail) : FLog(ALog), FFail(AFail) {}
    ~TRecordingWriter() override { FLog.Destroyed = true; }
    bool Start() override
    {
        FLog.FileName = FileName;
        FLog.ShowDialog = ShowDialog;
        return true;
    }
    void ExportObject(TfrxComponent *) override
    {
        ++FLog.Objects;
        if (FFail)
            throw std::runtime_error("disk full");
    }
    void Finish() override { FLog.Finished = true; }

private:
    TWriterLog &FLog;
    bool FFail;
};

// A driver whose PDF writer is a recording stand-in.
class TRecordingDriver : public TFRExport {
public:
    TRecordingDriver(TWriterLog &ALog, bool AFail) : FLog(ALog), FFail(AFail) {}

protected:
    // Only the PDF writer is replaced; every other type goes to the driver's own writer.
    std::unique_ptr<TfrxCustomExportFilter> CreateWriter(TExportType AType, bool AOpen) const override
    {
        if (AType != expPdf)
            return TFRExport::CreateWriter(AType, AOpen);
        return std::make_unique<TRecordingWriter>(FLog, FFail);
    }

private:
    TWriterLog &FLog;
    bool FFail;
};

} // namespace

TEST(FRExportSettings, NewDriverHoldsThePresets)
{
    const TFRExport Driver(lngEn);
    EXPECT_TRUE(Driver.XLSInfo().ExportStyles);
    EXPECT_FALSE(Driver.XLSInfo().PageBreaks);
    EXPECT_TRUE(Driver.XLSInfo().GridLines);
    EXPECT_FALSE(Driver.HTMLInfo().Centered);
    EXPECT_TRUE(Driver.HTMLInfo().ExportStyles);
    EXPECT_TRUE(Driver.XMLInfo().ExportStyles);
    EXPECT_FALSE(Driver.CSVInfo().ForcedQuotes());
    const TPdfInfo &Pdf = Driver.PdfInfo();
    for (const QString &Text : {Pdf.Description().Title, Pdf.Description().Subject, Pdf.Description().Creator,
                                Pdf.Description().Keywords, Pdf.Description().Producer})
        EXPECT_EQ(Text, "");
    EXPECT_FALSE(Pdf.Display().HideWindowUI || Pdf.Display().HideToolbar || Pdf.Display().FitWindow ||
                 Pdf.Display().HideMenubar || Pdf.Display().CenterWindow);
    EXPECT_TRUE(Pdf.OtherSettings().Compressed);
}

TEST(FRExportSettings, CsvPresetFollowsTheLanguage)
{
    const TCSVInfo German(lngDe), English(lngEn);
    EXPECT_EQ(German.DelimType(), cdtSemicolon);
    EXPECT_EQ(German.Delimiter(), ";");
    EXPECT_EQ(English.DelimType(), cdtComma);
    EXPECT_EQ(English.Delimiter(), ",");
    // The own text starts as the preset's delimiter, so switching to "own" keeps what the user saw.
    TCSVInfo Switched(lngDe);
    Switched.SetDelimType(cdtOther);
    EXPECT_EQ(Switched.Delimiter(), ";");
}

TEST(FRExportSettings, DelimiterReadsTheKindOrTheOwnText)
{
    struct TCase {
        TCsvDelimType Type;
        QString Own;
        QString Expected;
    };
    // The own text counts only for cdtOther, where an empty own text stays empty instead of
    // falling back to a preset; cdtUnknown gives no delimiter at all.
    const TCase Cases[] = {
        {cdtUnknown, "|", ""},    {cdtComma, "|", ","}, {cdtTab, "|", "\t"}, {cdtColon, "|", ":"},
        {cdtSemicolon, "|", ";"}, {cdtOther, "|", "|"}, {cdtOther, "", ""},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(GetCsvDelimTypeName(C.Type).toStdString() + " own=" + C.Own.toStdString());
        TCSVInfo Info(lngEn);
        // The own text is set before the type, which shows that switching to cdtOther keeps an own
        // text already set.
        Info.SetDelimiter(C.Own);
        Info.SetDelimType(C.Type);
        EXPECT_EQ(Info.Delimiter(), C.Expected);
    }
}

TEST(FRExportSettings, AssignCopiesEveryValue)
{
    TCSVInfo Csv(lngEn);
    Csv.SetDelimType(cdtOther);
    Csv.SetDelimiter("#");
    Csv.SetForcedQuotes(true);
    TCSVInfo CsvCopy(lngDe);
    // The copy starts German and must end with the English source's type, own text and quote
    // setting, so nothing of its own preset survives.
    CsvCopy.Assign(Csv);
    EXPECT_EQ(CsvCopy.DelimType(), cdtOther);
    EXPECT_EQ(CsvCopy.Delimiter(), "#");
    EXPECT_TRUE(CsvCopy.ForcedQuotes());

    TPdfInfo Pdf;
    Pdf.Description().Creator = "Ann";
    Pdf.Description().Producer = "P";
    Pdf.Display().FitWindow = true;
    Pdf.OtherSettings().Compressed = false;
    TPdfInfo PdfCopy;
    // The PDF copy covers all three groups: description, display and other settings.
    PdfCopy.Assign(Pdf);
    EXPECT_EQ(PdfCopy.Description().Creator, "Ann");
    EXPECT_EQ(PdfCopy.Description().Producer, "P");
    EXPECT_TRUE(PdfCopy.Display().FitWindow);
    EXPECT_FALSE(PdfCopy.OtherSettings().Compressed);
}

TEST(FRExportSettings, DelimTypeTablesAndNames)
{
    // Display names in the index order of TCsvDelimType; index 0, cdtUnknown, has an empty name.
    const char *const Display[] = {"", "Komma", "Tab", "Doppelpunkt", "Semikolon", "Benutzerdefiniert"};
    for (int I = 0; I < CsvDelimTypeCount; ++I) {
        const auto Type = TCsvDelimType(I);
        EXPECT_EQ(GetCsvDelimTypeDisplayName(Type), QString::fromUtf8(Display[I]));
        bool Ok = false;
        // Names are looked up in lower case, so the lookup ignores case.
        EXPECT_EQ(CsvDelimTypeFromName(GetCsvDelimTypeName(Type).toLower(), &Ok), Type);
        EXPECT_TRUE(Ok);
    }
    bool Ok = true;
    // An unknown name reports failure through Ok; the type it returns is not checked.
    CsvDelimTypeFromName("cdtPipe", &Ok);
    EXPECT_FALSE(Ok);
}

TEST(FRExportDriver, ShowStyleAndFooterPageCountPerType)
{
    struct TCase {
        TExportType Type;
        bool Style;
        bool StyleWithStylesOff;
        TFooterPageCountType PageCount;
    };
    // PDF offers a style choice whatever the style settings and is the only type with a
    // page-and-total footer; Excel, HTML and XML offer it only while their ExportStyles is on;
    // CSV, text and none never do.
    const TCase Cases[] = {
        {expNone, false, false, fpcNone}, {expCsv, false, false, fpcNone}, {expPdf, true, true, fpcPageAndTotal},
        {expXls, true, false, fpcNone},   {expTxt, false, false, fpcNone}, {expHtml, true, false, fpcNone},
        {expXml, true, false, fpcNone},
    };
    TFRExport Driver(lngDe);
    TFRExport StylesOff(lngDe);
    // The chained assignment turns styles off for all three kinds at once.
    StylesOff.XLSInfo().ExportStyles = StylesOff.HTMLInfo().ExportStyles = StylesOff.XMLInfo().ExportStyles = false;
    for (const TCase &C : Cases) {
        SCOPED_TRACE(GetExportTypeName(C.Type).toStdString());
        EXPECT_EQ(Driver.ShowStyle(C.Type), C.Style);
        EXPECT_EQ(StylesOff.ShowStyle(C.Type), C.StyleWithStylesOff);
        EXPECT_EQ(TFRExport::GetFooterPageCountType(C.Type), C.PageCount);
    }
}

TEST(FRExportDriver, ExcelPresenceIsDecidedOnceWhenTheDriverIsMade)
{
    ExcelProbeGuard Guard;
    // Before this test sets a probe, a new driver reports Excel as present.
    EXPECT_TRUE(TFRExport(lngDe).ExcelInstalled());

    bool Present = false;
    TFRExport::SetExcelProbe([&] { return Present; });
    // The probe is asked when the driver is made, so turning Present on afterwards does not change
    // this driver.
    const TFRExport Without(lngDe);
    Present = true;
    EXPECT_FALSE(Without.ExcelInstalled());
    // The static check asks the probe again and sees the new value.
    EXPECT_TRUE(TFRExport::IsExcelInstalled());

    // A probe that throws counts as no Excel instead of letting the exception out of the
    // constructor.
    TFRExport::SetExcelProbe([]() -> bool { throw std::runtime_error("no automation"); });
    EXPECT_FALSE(TFRExport(lngDe).ExcelInstalled());
}

TEST(FRExportDriver, ExportRunsTheWriterWithFileNameAndNoDialog)
{
    TPreparedReport R;
    TWriterLog Log;
    const TRecordingDriver Driver(Log, false);
    // The writer gets the target file name and ShowDialog false, receives at least one object, is
    // finished and is destroyed before ExportReport returns; the report collects no errors.
    EXPECT_TRUE(Driver.ExportReport(&R.Report, "/tmp/out.pdf", expPdf, false));
    EXPECT_EQ(Log.FileName, "/tmp/out.pdf");
    EXPECT_FALSE(Log.ShowDialog);
    EXPECT_GT(Log.Objects, 0);
    EXPECT_TRUE(Log.Finished);
    EXPECT_TRUE(Log.Destroyed);
    EXPECT_TRUE(R.Report.Errors.isEmpty());
}

TEST(FRExportDriver, FailedExportFreesTheWriterAndReportsTheError)
{
    TPreparedReport R;
    TWriterLog Log;
    const TRecordingDriver Driver(Log, true);
    // The writer's exception is caught: ExportReport returns false, the writer is still destroyed,
    // and exactly one error carries the exception's text.
    EXPECT_FALSE(Driver.ExportReport(&R.Report, "/tmp/out.pdf", expPdf, false));
    EXPECT_TRUE(Log.Destroyed);
    ASSERT_EQ(R.Report.Errors.size(), 1);
    EXPECT_TRUE(R.Report.Errors[0].contains("disk full"));
}

TEST(FRExportDriver, ExportTypeNoneDoesNothing)
{
    TPreparedReport R;
    QTemporaryDir Dir;
    const QString Target = Dir.filePath("none.out");
    // expNone counts as success, with no file and no error.
    EXPECT_TRUE(TFRExport(lngDe).ExportReport(&R.Report, Target, expNone, false));
    EXPECT_FALSE(QFileInfo::exists(Target));
    EXPECT_TRUE(R.Report.Errors.isEmpty());
}

TEST(FRExportDriver, TypeWithoutWriterFailsWithItsName)
{
    // Every type has its writer now; a driver that lacks one for Excel XML stands in.
    class TDriverWithoutXml : public TFRExport {
    public:
        TDriverWithoutXml() : TFRExport(lngDe) {}

    protected:
        std::unique_ptr<TfrxCustomExportFilter> CreateWriter(TExportType AType, bool AOpen) const override
        {
            // A null writer for Excel XML stands for a type without one.
            return AType == expXml ? nullptr : TFRExport::CreateWriter(AType, AOpen);
        }
    };
    TPreparedReport R;
    QTemporaryDir Dir;
    const QString Target = Dir.filePath("out");
    // The run fails with one error that names the type by its display name, and no file is
    // created.
    EXPECT_FALSE(TDriverWithoutXml().ExportReport(&R.Report, Target, expXml, false));
    ASSERT_EQ(R.Report.Errors.size(), 1);
    EXPECT_TRUE(R.Report.Errors[0].contains("nicht verfügbar"));
    EXPECT_TRUE(R.Report.Errors[0].contains("Excel-XML"));
    EXPECT_FALSE(QFileInfo::exists(Target));
}

TEST(FRExportDriver, XmlWriterTakesTheSettings)
{
    for (const bool Styles : {false, true}) {
        SCOPED_TRACE(Styles);
        TPreparedReport R;
        QTemporaryDir Dir;
        const QString Target = Dir.filePath("out.xml");
        TFRExport Driver(lngDe);
        Driver.XMLInfo().ExportStyles = Styles;
        EXPECT_TRUE(Driver.ExportReport(&R.Report, Target, expXml, false)) << R.Report.Errors.join("; ").toStdString();
        QFile File(Target);
        ASSERT_TRUE(File.open(QIODevice::ReadOnly));
        const QByteArray Data = File.readAll();
        // The file starts with the XML declaration and CRLF; the Styles section appears only while
        // ExportStyles is on, and the memo text lands in a Data cell.
        EXPECT_TRUE(Data.startsWith("<?xml version=\"1.0\"?>\r\n"));
        EXPECT_EQ(Data.contains("<Styles>"), Styles);
        EXPECT_TRUE(Data.contains(">x</Data>")) << Data.constData();
        EXPECT_FALSE(Data.contains("<PageBreaks"));
    }
}

TEST(FRExportDriver, CsvAndTextWritersTakeTheSettings)
{
    struct TCase {
        const char *Name;
        TExportType Type;
        TCsvDelimType Delim;
        QString Own;
        bool Forced;
        QByteArray Expected;
    };
    // With cdtOther and forced quotes each cell is quoted and split by the own "|"; with cdtTab
    // the own text is ignored; lines end in CRLF. Expected is unused for the text writer, which is
    // only checked for both texts.
    const TCase Cases[] = {
        {"csv own delimiter, quotes", expCsv, cdtOther, "|", true, "\"x\"|\"y\"\r\n"},
        {"csv tab", expCsv, cdtTab, "|", false, "x\ty\r\n"},
        {"csv colon", expCsv, cdtColon, "", false, "x:y\r\n"},
        {"text", expTxt, cdtComma, "", false, ""},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        TPreparedReport R;
        QTemporaryDir Dir;
        const QString Target = Dir.filePath("out");
        TFRExport Driver(lngDe);
        Driver.CSVInfo().SetDelimiter(C.Own);
        Driver.CSVInfo().SetDelimType(C.Delim);
        Driver.CSVInfo().SetForcedQuotes(C.Forced);
        EXPECT_TRUE(Driver.ExportReport(&R.Report, Target, C.Type, false)) << R.Report.Errors.join("; ").toStdString();
        QFile File(Target);
        ASSERT_TRUE(File.open(QIODevice::ReadOnly));
        const QByteArray Data = File.readAll();
        if (C.Type == expCsv)
            EXPECT_EQ(Data, C.Expected);
        else
            EXPECT_TRUE(Data.contains('x') && Data.contains('y')) << Data.toStdString();
    }
}

TEST(FRExportDriver, PdfWriterTakesTheSettings)
{
    TPreparedReport R;
    QTemporaryDir Dir;
    const QString Target = Dir.filePath("out.pdf");
    TFRExport Driver(lngDe);
    TPdfInfo &Pdf = Driver.PdfInfo();
    Pdf.Description().Title = QStringLiteral("T");
    Pdf.Description().Creator = QStringLiteral("A");
    Pdf.Description().Subject = QStringLiteral("S");
    Pdf.Description().Keywords = QStringLiteral("K");
    // Set to show that the description's Producer is not written.
    Pdf.Description().Producer = QStringLiteral("not used");
    Pdf.Display().FitWindow = true;
    Pdf.Display().HideMenubar = true;
    Pdf.OtherSettings().Compressed = false;
    EXPECT_TRUE(Driver.ExportReport(&R.Report, Target, expPdf, false)) << R.Report.Errors.join("; ").toStdString();
    QFile File(Target);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Data = File.readAll();
    // The author is the description's "Creator"; creator and producer name the program.
    EXPECT_TRUE(Data.contains("/Title <FEFF0054>\r\n/Author <FEFF0041>\r\n/Subject <FEFF0053>\r\n"
                              "/Keywords <FEFF004B>\r\n/Creator <FEFF005100750069006C006C006F006E>\r\n"
                              "/Producer <FEFF005100750069006C006C006F006E>\r\n"))
        << Data.right(900).constData();
    // Both display flags set above are written on consecutive lines, menubar first.
    EXPECT_TRUE(Data.contains("/HideMenubar true\r\n/FitWindow true\r\n"));
    // With Compressed off the streams carry no FlateDecode filter.
    EXPECT_FALSE(Data.contains("/FlateDecode"));
}

TEST(FRExportDriver, HtmlWriterTakesTheSettings)
{
    for (const bool Styles : {false, true}) {
        SCOPED_TRACE(Styles);
        TPreparedReport R;
        QTemporaryDir Dir;
        const QString Target = Dir.filePath("out.htm");
        TFRExport Driver(lngDe);
        // Each pass turns on exactly one of Centered and ExportStyles, so each output must show
        // one of them and not the other.
        Driver.HTMLInfo().Centered = !Styles;
        Driver.HTMLInfo().ExportStyles = Styles;
        EXPECT_TRUE(Driver.ExportReport(&R.Report, Target, expHtml, false)) << R.Report.Errors.join("; ").toStdString();
        QFile File(Target);
        ASSERT_TRUE(File.open(QIODevice::ReadOnly));
        const QByteArray Data = File.readAll();
        // The file opens with the lines from HtmlHeadLines joined by CRLF, then the title element.
        EXPECT_TRUE(Data.startsWith(TFRExport::HtmlHeadLines().join("\r\n").toUtf8() + "\r\n<title>"));
        EXPECT_EQ(Data.contains("<style"), Styles);
        EXPECT_EQ(Data.contains(" align=\"center\""), !Styles);
        EXPECT_EQ(Data.contains(">x</td>"), true) << Data.constData();
    }
}

TEST(FRExportDriver, HtmlHeadLines)
{
    const QStringList Lines = TFRExport::HtmlHeadLines();
    // Exactly four lines: doctype, html and head opening, the UTF-8 content type, and a generator
    // meta naming the program.
    ASSERT_EQ(Lines.size(), 4);
    EXPECT_EQ(Lines[0], "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
    EXPECT_EQ(Lines[1], "<html><head>");
    EXPECT_EQ(Lines[2], "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">");
    EXPECT_TRUE(Lines[3].startsWith("<meta name=Generator content=\"Quillon"));
}
