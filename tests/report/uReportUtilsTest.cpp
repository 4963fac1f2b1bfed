/*
 * Checks the report helper's formatting choices. It covers which layout features each export type
 * allows and how a memo is styled for each export type and its ExportStyles switch. It also covers
 * how durations, integers, sizes, dates, folder summaries and report titles become text under the
 * profile's settings. ReportHelper, Profile and Settings are shared globals. The fixture puts back
 * a fresh profile and turns on all three ExportStyles switches before and after each test.
 */
#include "uReportUtils.h"

#include "QEM.RTL.Meta.Date.h"
#include "QEM.RTL.Meta.Fifo.h"
#include "ReportModel.h"
#include "uDisplay.h"
#include "uPeInfo.h"
#include "uProfile.h"
#include "uSourceInfo.h"
#include "uTypes.h"
#include "uUser.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every test starts from a fresh profile and default export settings, and leaves them so.
class ReportHelperTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        const TProfile Fresh;
        Profile->Assign(Fresh);
        TFRExport &E = Settings->FrExport();
        // Chained assignment turns on the Excel, HTML and XML style switches together.
        E.XLSInfo().ExportStyles = E.HTMLInfo().ExportStyles = E.XMLInfo().ExportStyles = true;
    }
    static TTitleInfo &Title() { return *static_cast<TTitleInfo *>(Profile->GetPeInfo(peTitle)); }
    static TFolderInfo &Folder() { return *static_cast<TFolderInfo *>(Profile->GetPeInfo(peFolderInfo)); }
};

} // namespace

// Per the table, only PDF and HTML allow icons and folder spacing. Indenting is also allowed with
// no export, and every type except none and PDF uses endless page height.
TEST_F(ReportHelperTest, LayoutDecisionsPerExportType)
{
    struct TCase {
        TExportType Type;
        bool Icon, Indent, VSpace, Endless;
    };
    const TCase Cases[] = {
        {expNone, false, true, false, false}, {expCsv, false, false, false, true}, {expPdf, true, true, true, false},
        {expXls, false, false, false, true},  {expTxt, false, false, false, true}, {expHtml, true, true, true, true},
        {expXml, false, false, false, true},
    };
    Profile->SetIndent(3);
    Profile->SetVSpaceBetweenFolders(5);
    for (const TCase &C : Cases) {
        SCOPED_TRACE(GetExportTypeName(C.Type).toStdString());
        Profile->SetExportType(C.Type);
        EXPECT_EQ(ReportHelper->CanShowIcon(), C.Icon);
        EXPECT_EQ(ReportHelper->CanIndent(), C.Indent);
        EXPECT_EQ(ReportHelper->CanPutVSpaceBetweenFolders(), C.VSpace);
        // The spacing is the profile's value of 5 where spacing is allowed, and 0 everywhere else.
        EXPECT_EQ(ReportHelper->GetVSpaceBetweenFolders(), C.VSpace ? 5 : 0);
        EXPECT_EQ(ReportHelper->IsEndlessPageHeight(), C.Endless);
    }
}

TEST_F(ReportHelperTest, IconsAndIndentNeedColumnsStylesAndFolderRows)
{
    Profile->SetExportType(expHtml);
    Profile->SetIndent(3);
    ASSERT_TRUE(ReportHelper->CanShowIcon());
    ASSERT_TRUE(ReportHelper->CanIndent());

    Settings->FrExport().HTMLInfo().ExportStyles = false;
    EXPECT_FALSE(ReportHelper->CanShowIcon());
    EXPECT_FALSE(ReportHelper->CanIndent());
    Settings->FrExport().HTMLInfo().ExportStyles = true;

    // Hiding folder rows turns off indenting but leaves icons allowed.
    Folder().SetChecked(false);
    EXPECT_FALSE(ReportHelper->CanIndent());
    EXPECT_TRUE(ReportHelper->CanShowIcon());
    Folder().SetChecked(true);

    // An indent of 0 also turns indenting off.
    Profile->SetIndent(0);
    EXPECT_FALSE(ReportHelper->CanIndent());
    Profile->SetIndent(3);

    // With no columns, neither icons nor indenting are allowed.
    Profile->Columns().Clear();
    EXPECT_FALSE(ReportHelper->CanShowIcon());
    EXPECT_FALSE(ReportHelper->CanIndent());
}

TEST_F(ReportHelperTest, RowHeightFollowsTheFontOnlyWhenStylesApply)
{
    TFont Big;
    Big.SetName("Liberation Sans");
    Big.SetSize(30);
    // Default is the baseline height for unstyled rows.
    const int Default = ReportHelper->GetDefaultTextHeight();
    EXPECT_GT(Default, 2);

    Profile->SetExportType(expPdf);
    // PDF always applies styles, so a 30-point font makes the row taller.
    EXPECT_GT(ReportHelper->GetRowHeight(Big), Default);

    Profile->SetExportType(expXls);
    Settings->FrExport().XLSInfo().ExportStyles = false;
    // Excel without styles, and CSV, text and no export, ignore the font and keep the default
    // height.
    EXPECT_EQ(ReportHelper->GetRowHeight(Big), Default);
    for (TExportType Type : {expCsv, expTxt, expNone}) {
        Profile->SetExportType(Type);
        EXPECT_EQ(ReportHelper->GetRowHeight(Big), Default);
    }
}

TEST_F(ReportHelperTest, FormatMemoPerExportType)
{
    TDisplay Display;
    Display.Font().SetName("Liberation Serif");
    Display.Font().SetSize(14);
    Display.Font().SetStyle({TFont::fsBold});
    Display.Font().SetColor(0x0000FF);
    Display.SetBgColor(0x00FF00);
    Display.SetFrame({linLeft, linBottom});
    Display.SetFrameColor(0x123456);
    // Fresh is an untouched memo, used to check that unstyled cases leave the font, color and
    // frame as they were.
    const TfrxMemoView Fresh;

    // Styles apply to PDF always, to Excel, HTML and Excel XML while their ExportStyles is on, never to the rest.
    const struct {
        TExportType Type;
        bool ExportStyles;
        bool Styled;
    } Cases[] = {
        {expNone, true, false},  {expCsv, true, false},  {expPdf, true, true},   {expPdf, false, true},
        {expXls, true, true},    {expXls, false, false}, {expTxt, true, false},  {expHtml, true, true},
        {expHtml, false, false}, {expXml, true, true},   {expXml, false, false},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(GetExportTypeName(C.Type).toStdString() + (C.ExportStyles ? "" : ", styles off"));
        Profile->SetExportType(C.Type);
        TFRExport &E = Settings->FrExport();
        E.XLSInfo().ExportStyles = E.HTMLInfo().ExportStyles = E.XMLInfo().ExportStyles = C.ExportStyles;
        TfrxMemoView Memo;
        ReportHelper->FormatMemo(Memo, Display, taRightJustify);
        // Word break, no wrap, vertical centering and horizontal alignment are set in every case,
        // styled or not.
        EXPECT_TRUE(Memo.WordBreak);
        EXPECT_FALSE(Memo.WordWrap);
        EXPECT_EQ(Memo.VAlign, vaCenter);
        EXPECT_EQ(Memo.HAlign, haRight);
        if (C.Styled) {
            EXPECT_EQ(Memo.Font->Name, "Liberation Serif");
            EXPECT_EQ(Memo.Font->Size, 14);
            EXPECT_EQ(Memo.Font->Style, fsBold);
            EXPECT_EQ(Memo.Font->Color, 0x0000FF);
            EXPECT_EQ(Memo.Color, 0x00FF00);
            EXPECT_EQ(Memo.Frame->Typ, ftLeft | ftBottom);
            EXPECT_EQ(Memo.Frame->Color(), 0x123456);
        } else {
            EXPECT_EQ(Memo.Font, Fresh.Font);
            EXPECT_EQ(Memo.Color, Fresh.Color);
            // CSV ignores the display frame but still gets a full frame in a fixed light color.
            if (C.Type == expCsv) {
                EXPECT_EQ(Memo.Frame->Typ, ftAll);
                EXPECT_EQ(Memo.Frame->Color(), 0xE0E0E0);
            } else {
                EXPECT_EQ(Memo.Frame, Fresh.Frame);
            }
        }
    }

    Profile->SetExportType(expPdf);
    const std::pair<TAlignment, TfrxHAlign> Alignments[] = {
        {taLeftJustify, haLeft}, {taRightJustify, haRight}, {taCenter, haCenter}};
    for (auto [Alignment, HAlign] : Alignments) {
        TfrxMemoView Memo;
        ReportHelper->FormatMemo(Memo, Display, Alignment);
        EXPECT_EQ(Memo.HAlign, HAlign);
    }
    // An empty display frame clears a frame the memo already had.
    Display.SetFrame({});
    TfrxMemoView NoFrame;
    NoFrame.Frame.Edit().Typ = ftAll;
    ReportHelper->FormatMemo(NoFrame, Display, taLeftJustify);
    EXPECT_EQ(NoFrame.Frame->Typ, 0);
}

// With a full frame, the text drops its left edge and the picture drops its right edge, so
// together they draw one box in the display's frame color.
TEST_F(ReportHelperTest, IconAndTextShareOneFrame)
{
    Profile->SetExportType(expPdf);
    TDisplay Display;
    Display.SetFrame(TFrame::All());
    TfrxMemoView Memo;
    TfrxPictureView Pic;
    ReportHelper->FormatMemoWithIcon(Memo, Pic, Display, taLeftJustify);
    EXPECT_EQ(Memo.Frame->Typ, ftTop | ftRight | ftBottom);
    EXPECT_EQ(Pic.Frame->Typ, ftLeft | ftTop | ftBottom);
    EXPECT_EQ(Pic.Frame->Color(), Display.FrameColor());
}

// 3725 seconds is 1 h 2 min 5 s. The minutes format shows only "02:05", without the hour. Input
// that is not a number gives all zeros. 360000 seconds prints as 100 hours, beyond two digits.
TEST_F(ReportHelperTest, DurationsIntegersAspectRatiosAndTracks)
{
    TDurationSettings &Duration = Profile->OtherSettings().DurationSettings();
    struct TDurationCase {
        TDurationSettings::TDurationFormat Format;
        bool Zeros;
        const char *Seconds;
        const char *Expected;
    };
    const TDurationCase Durations[] = {
        {TDurationSettings::dfHours, true, "3725", "01:02:05"},
        {TDurationSettings::dfHours, false, "3725", "1:02:05"},
        {TDurationSettings::dfMinutes, true, "3725", "02:05"},
        {TDurationSettings::dfMinutes, false, "3725", "2:05"},
        {TDurationSettings::dfHours, false, "5", "0:00:05"},
        {TDurationSettings::dfMinutes, false, "5", "0:05"},
        {TDurationSettings::dfHours, true, "no", "00:00:00"},
        {TDurationSettings::dfHours, true, "360000", "100:00:00"},
        {TDurationSettings::dfHours, false, "360000", "100:00:00"},
    };
    for (const TDurationCase &C : Durations) {
        SCOPED_TRACE(std::string(C.Seconds) + (C.Zeros ? " zeros" : " no zeros"));
        Duration.SetDurationFormat(C.Format);
        Duration.SetAddLeadingZeros(C.Zeros);
        EXPECT_EQ(ReportHelper->GetFormattedDurationWithColons(C.Seconds), C.Expected);
    }
    // GetFormattedDuration with the fresh profile's settings gives the padded hours form.
    EXPECT_EQ(ReportHelper->GetFormattedDuration("3725"), "01:02:05");

    TSizeSettings &Size = Profile->OtherSettings().SizeSettings();
    Size.SetThousSepType(tstPoint);
    EXPECT_EQ(ReportHelper->GetIntegerFormatted(1234567), "1.234.567");
    EXPECT_EQ(ReportHelper->GetIntegerFormatted(-1234), "-1.234");
    EXPECT_EQ(ReportHelper->GetIntegerFormatted(999), "999");
    // The largest int64 value is grouped completely, which shows the value is not cut down to 32
    // bits.
    EXPECT_EQ(ReportHelper->GetIntegerFormatted(INT64_MAX), "9.223.372.036.854.775.807");
    Size.SetThousSepType(tstApostrophe);
    EXPECT_EQ(ReportHelper->GetIntegerFormatted(1234567), "1'234'567");
    Size.SetThousSepType(tstNone);
    EXPECT_EQ(ReportHelper->GetIntegerFormatted(1234567), "1234567");

    // Only the first "-" becomes ":", and a ratio already using ":" is left as is.
    EXPECT_EQ(ReportHelper->GetFormattedAspectRatio("16-9-x"), "16:9-x");
    EXPECT_EQ(ReportHelper->GetFormattedAspectRatio("4:3"), "4:3");

    Profile->OtherSettings().SetAudioTrackWithLeadingZero(true);
    EXPECT_EQ(ReportHelper->GetFormattedAudioTrack(7), "07");
    EXPECT_EQ(ReportHelper->GetFormattedAudioTrack(12), "12");
    Profile->OtherSettings().SetAudioTrackWithLeadingZero(false);
    EXPECT_EQ(ReportHelper->GetFormattedAudioTrack(7), "7");
}

TEST_F(ReportHelperTest, SizesAndDates)
{
    TSizeSettings &Size = Profile->OtherSettings().SizeSettings();
    Size.SetSizeUnit(suKiloByte);
    Size.SetDigits(1);
    Size.SetDecSepType(dstComma);
    // 1536 / 1024 = 1.5, shown with one digit and a comma separator. An unparsable string counts
    // as 0. With files turned off, the fixed text "n.v." is returned.
    EXPECT_EQ(ReportHelper->GetFormattedSize(int64_t(1536)), "1,5 KB");
    EXPECT_EQ(ReportHelper->GetFormattedSize(QString("1536")), "1,5 KB");
    EXPECT_EQ(ReportHelper->GetFormattedSize(QString("x")), "0,0 KB");
    Profile->SetFileKind(flkNoFiles);
    EXPECT_EQ(ReportHelper->GetFormattedSize(int64_t(1536)), "n.v.");
    Profile->SetFileKind(flkAllFiles);

    TDateTimeSettings &Dates = Profile->OtherSettings().DateTimeSettings();
    Dates.SetUseSystemsFormat(false);
    Dates.SetCustomFormat("yyyy-mm-dd hh:nn");
    // Input is read as day.month.year. In the custom format, "mm" is the month and "nn" the
    // minutes. Unparsable text, empty text and the year 0100 all give an empty string.
    EXPECT_EQ(ReportHelper->GetFormattedDate("05.03.2024 15:04:05"), "2024-03-05 15:04");
    EXPECT_EQ(ReportHelper->GetFormattedDate("kein Datum"), "");
    EXPECT_EQ(ReportHelper->GetFormattedDate(""), "");
    EXPECT_EQ(ReportHelper->GetFormattedDate("01.01.0100 00:00:00"), "");
}

TEST_F(ReportHelperTest, FolderSummaryTexts)
{
    QTemporaryDir Dir;
    QDir(Dir.path()).mkpath("a");
    QDir(Dir.path()).mkpath("b");
    TFMInfo Entry(Dir.path() + "/", ftFolder);
    // FifoInfo counts the two subfolders just created on disk.
    ASSERT_EQ(Entry.FifoInfo().FolderCount(), 2);
    TSizeSettings &Size = Profile->OtherSettings().SizeSettings();
    Size.SetSizeUnit(suByte);
    Size.SetThousSepType(tstPoint);

    Folder().SetTotalSizeIncludesSubFolders(true);
    // With subfolders included, the subfolder size 5000 gets its own total. Without them, only the
    // file total 3000 is shown, under a different label. With files off, only the folder count
    // remains.
    EXPECT_EQ(ReportHelper->GetFolderSummary(Entry.FifoInfo(), 12, 3000, 5000),
              "Inhalt: 2 Unterordner (Gesamtgröße: 5.000 B) und 12 Dateien (Gesamtgröße: 3.000 B)");
    Folder().SetTotalSizeIncludesSubFolders(false);
    EXPECT_EQ(ReportHelper->GetFolderSummary(Entry.FifoInfo(), 12, 3000, 5000),
              "Inhalt: 2 Unterordner und 12 Dateien (Gesamtdateigröße: 3.000 B)");
    Profile->SetFileKind(flkNoFiles);
    EXPECT_EQ(ReportHelper->GetFolderSummary(Entry.FifoInfo(), 12, 3000, 5000), "Inhalt: 2 Unterordner");
}

TEST_F(ReportHelperTest, ReportTitleLines)
{
    TContentInfo Tree;
    for (int I = 0; I < 3; ++I)
        Tree.AddFolder();
    Tree.AddFile(1000);
    Tree.AddFile(234);
    TSizeSettings &Size = Profile->OtherSettings().SizeSettings();
    Size.SetSizeUnit(suByte);
    Size.SetThousSepType(tstPoint);

    Title().SetHeadLine("Liste");
    Title().SetPrefix("> ");
    Title().SetShowDate(false);
    Title().SetShowSummary(true);
    // The prefix starts every line, lines are joined with CRLF, and the summary size is 1000 + 234
    // = 1234 bytes.
    EXPECT_EQ(ReportHelper->GetFormattedReportTitle(Tree), "> Liste\r\n> Ordner: 3;  Dateien: 2;  Größe: 1.234 B");

    Profile->SetFileKind(flkNoFiles);
    EXPECT_EQ(ReportHelper->GetFormattedReportTitle(Tree), "> Liste\r\n> Ordner: 3");

    Title().SetHeadLine("");
    Title().SetShowSummary(false);
    Title().SetShowDate(true);
    const QString Dated = ReportHelper->GetFormattedReportTitle(Tree);
    EXPECT_TRUE(Dated.startsWith("> Erstellt am ")) << Dated.toStdString();
    EXPECT_FALSE(Dated.contains("\r\n"));

    // The date is laid out as a unit of its own: its stretch is found on the line the text view shows it on,
    // also below a head line that breaks lines itself.
    for (const char *HeadLine : {"", "Liste", "Liste\r\nzweite Zeile", "eins\ndrei\rvier"}) {
        SCOPED_TRACE(HeadLine);
        Title().SetHeadLine(QString::fromUtf8(HeadLine));
        QVector<TfrxTextUnit> Units;
        TfrxMemoView Memo;
        Memo.SetText(ReportHelper->GetFormattedReportTitle(Tree, &Units));
        ASSERT_EQ(Units.size(), 1);
        const TfrxTextUnit Unit = Units[0];
        ASSERT_EQ(Unit.Line, Memo.Memo.size() - 1);
        const QString Line = Memo.Memo[Unit.Line];
        EXPECT_EQ(Line.left(Unit.Start), "> Erstellt am ");
        EXPECT_EQ(Unit.Start + Unit.Length, Line.size());
        TDateTime Date = NoDateTime;
        EXPECT_TRUE(TryStrToDateTime(Line.mid(Unit.Start), Date)) << Line.toStdString();
    }
    Title().SetHeadLine("");
    // The vector is filled beforehand to show the call empties it when no date is shown.
    QVector<TfrxTextUnit> None = {TfrxTextUnit()};
    Title().SetShowDate(false);
    ReportHelper->GetFormattedReportTitle(Tree, &None);
    EXPECT_TRUE(None.isEmpty());
    Title().SetShowDate(true);

    Title().SetShowDate(false);
    // With no head line, no summary and no date, the title is empty.
    EXPECT_EQ(ReportHelper->GetFormattedReportTitle(Tree), "");

    // Without arguments the scanned tree's counters are used (nothing scanned here).
    Title().SetShowSummary(true);
    EXPECT_EQ(ReportHelper->GetFormattedReportTitle(), "> Ordner: 0");
}
