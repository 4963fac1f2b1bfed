/*
 * Runs the XLS writer over hand-built prepared pages through TWriterRun and checks the file two
 * ways: XlrdDump reads it back with xlrd into a JSON object of cell texts, per-cell style indexes,
 * style, font and colour tables, merges and sizes, while BiffRecords over WorkbookStream gives the
 * raw records for the page set-up and the selection. ListPage builds the four-row page most tests
 * share, and Rows, CellText and CellXf index into the dump, CellXf following a cell's style index
 * into the xfs table. The later tests drive the writer through TfrxReport and the export driver to
 * check progress, cancelling and settings.
 */
#include "frxExportXLS.h"

#include "QEM.RTL.FastReport.Export.h"
#include "export/ExportTestPages.h"
#include "platform/spreadsheet/XlsTestReader.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

// Binds the XLS filter to the shared run harness with the output name out.xls; the flag says
// whether cells take their formatting from styles, and the progress test shows that the last
// factory argument switches the progress display on.
struct TXlsRun : TWriterRun {
    explicit TXlsRun(bool AExportStyles = true)
        : TWriterRun(CreateXlsExportFilter(AExportStyles, false, false), "out.xls")
    {
    }
    // The cast holds because the constructor always installs the filter made by
    // CreateXlsExportFilter.
    TfrxXLSExport &Xls() { return static_cast<TfrxXLSExport &>(*Filter); }
    // Runs the writer and reads the file back with xlrd.
    QJsonObject Dump(TTestPage &APage)
    {
        // The bytes are kept so that a test can parse the raw records afterwards.
        Bytes = Run(APage);
        // A failed run or a reader error is only a non-fatal expectation, so the dump is still
        // returned and the later checks show what went wrong.
        EXPECT_TRUE(Ok) << Errors.join(u'\n').toStdString();
        const QJsonObject Result = XlrdDump(FileName);
        EXPECT_FALSE(Result.contains(QStringLiteral("error")))
            << Result.value(QStringLiteral("error")).toString().toStdString();
        return Result;
    }
    QByteArray Bytes;
};

// A missing key gives an empty array, and QJsonArray::at gives an undefined value out of range, so
// the lookups below yield empty text or zero instead of crashing.
QJsonArray Rows(const QJsonObject &ADump, const char *AKey) { return ADump.value(QString::fromLatin1(AKey)).toArray(); }

// Rows and columns are zero-based, row-major indices into the dump's cell grid.
QString CellText(const QJsonObject &ADump, int ARow, int AColumn)
{
    return Rows(ADump, "cells").at(ARow).toArray().at(AColumn).toString();
}

QJsonObject CellXf(const QJsonObject &ADump, int ARow, int AColumn)
{
    // The cellXf grid holds only an index; the matching xfs entry carries the alignment, borders,
    // font, fill and parent style.
    const int Index = Rows(ADump, "cellXf").at(ARow).toArray().at(AColumn).toInt();
    return Rows(ADump, "xfs").at(Index).toObject();
}

// Three columns of 100 units from 40 on; a title and a header row over all three; rows 19 units high.
TTestPage ListPage()
{
    // The four margins are all different, so each margin record in the set-up check can be matched
    // to exactly one of them.
    TTestPage Page(400, 300);
    Page.Page->LeftMargin = 10;
    Page.Page->RightMargin = 20;
    Page.Page->TopMargin = 25.4;
    Page.Page->BottomMargin = 5;
    // The fifth field is the font size: 14 here, which comes back as the font height 280. The
    // title covers 40..340, all three columns.
    Page.AddRow(40, 19, {{QStringLiteral("Dateiliste"), 40, 300, haCenter, 14}});
    Page.AddRow(59, 19, {{QStringLiteral("Kopfzeile"), 40, 300}});
    // The third object has no text but still sets the column edges 240 and 340.
    Page.AddRow(
        78, 19,
        {{QStringLiteral("Name"), 40, 100}, {QStringLiteral("Größe"), 140, 100, haRight}, {QString(), 240, 100}});
    // One text longer than a column, one with CRLF breaks and trailing empty lines, and one with
    // characters outside Latin-1.
    Page.AddRow(97, 19,
                {{QString(1000, u'x'), 40, 100},
                 {QStringLiteral("a\r\nb\r\n\n"), 140, 100},
                 {QString::fromUtf8("Grüße ✓"), 240, 100}});
    // Memo(2, 0) is the third row's first object, "Name"; it gets a full frame and bold type,
    // while the size header next to it gets a fill colour.
    Page.Memo(2, 0)->Frame.Edit().Typ = ftAll;
    Page.Memo(2, 0)->Font.Edit().Style = fsBold;
    // The low byte is red: 0x00FFFF gives red 255, green 255, blue 0, the triple the colour check
    // expects.
    Page.Memo(2, 1)->Color = 0x00FFFF; // yellow
    return Page;
}

} // namespace

TEST(XlsExportTest, CellNamesFollowTheColumnLetters)
{
    // Letters count from 1 with no zero digit: 27 = 1×26 + 1 gives "AA", 52 = 1×26 + 26 gives
    // "AZ", and 255 = 9×26 + 21 gives "IU".
    for (const auto &[Column, Name] :
         {std::pair{1, "A7"}, {26, "Z7"}, {27, "AA7"}, {52, "AZ7"}, {53, "BA7"}, {78, "BZ7"}, {255, "IU7"}})
        EXPECT_EQ(TfrxExcel::CellName(Column, 7), QString::fromLatin1(Name)) << Column;
}

TEST(XlsExportTest, TheListBecomesOneSheetWithItsSizesStylesMergesAndTexts)
{
    TTestPage Page = ListPage();
    TXlsRun Run;
    const QJsonObject Dump = Run.Dump(Page);
    EXPECT_EQ(Dump.value(QStringLiteral("sheets")).toInt(), 1);
    EXPECT_EQ(Dump.value(QStringLiteral("name")).toString(), QStringLiteral("Tabelle1"));
    // Four object rows give four sheet rows; the edges 40, 140, 240 and 340 give three columns.
    ASSERT_EQ(Dump.value(QStringLiteral("rows")).toInt(), 4);
    ASSERT_EQ(Dump.value(QStringLiteral("cols")).toInt(), 3);

    // 19 units are 14.45 pt, 289 twips; 100 units are 12.5 characters.
    const QJsonObject Heights = Dump.value(QStringLiteral("heights")).toObject();
    // The heights are in twips, points × 20: 289 / 20 = 14.45.
    for (int R = 0; R < 4; ++R)
        EXPECT_EQ(Heights.value(QString::number(R)).toInt(), 289) << R;
    const QJsonObject Widths = Dump.value(QStringLiteral("widths")).toObject();
    // Widths are in 1/256 of a character, so dividing by 256 gives characters; one character of
    // tolerance allows for rounding in the conversion.
    for (int C = 0; C < 3; ++C)
        EXPECT_NEAR(Widths.value(QString::number(C)).toDouble() / 256, 12.5, 1.0) << C;

    // The title and the header each span their row; single cells are not merged.
    EXPECT_EQ(Rows(Dump, "merged"), QJsonArray({QJsonArray({0, 1, 0, 3}), QJsonArray({1, 2, 0, 3})}));

    EXPECT_EQ(CellText(Dump, 0, 0), QStringLiteral("Dateiliste"));
    EXPECT_EQ(CellText(Dump, 2, 1), QString::fromUtf8("Größe"));
    EXPECT_EQ(CellText(Dump, 3, 0), QString(1000, u'x'));
    // CRLF becomes a single LF and the trailing line breaks are dropped: "a\r\nb\r\n\n" ends as
    // "a\nb".
    EXPECT_EQ(CellText(Dump, 3, 1), QStringLiteral("a\nb"));
    EXPECT_EQ(CellText(Dump, 3, 2), QString::fromUtf8("Grüße ✓"));

    // Every grid style is a named style; cells take theirs, with the frame of their object.
    const QJsonObject Styles = Dump.value(QStringLiteral("styles")).toObject();
    EXPECT_TRUE(Styles.contains(QStringLiteral("Normal")));
    EXPECT_TRUE(Styles.contains(QStringLiteral("S0")));
    EXPECT_TRUE(Styles.contains(QStringLiteral("S1")));
    // The framed bold "Name" cell: all four borders set, text wrapping on.
    const QJsonObject Framed = CellXf(Dump, 2, 0);
    EXPECT_EQ(Framed.value(QStringLiteral("borders")).toArray(), QJsonArray({1, 1, 1, 1}));
    EXPECT_TRUE(Framed.value(QStringLiteral("wrap")).toInt());
    const QJsonObject Font = Rows(Dump, "fonts").at(Framed.value(QStringLiteral("font")).toInt()).toObject();
    EXPECT_TRUE(Font.value(QStringLiteral("bold")).toBool());
    EXPECT_EQ(Font.value(QStringLiteral("name")).toString(), QStringLiteral("Arial"));
    // Font heights are in twentieths of a point: 200 is 10 pt, and the title's 280 below is its 14
    // pt.
    EXPECT_EQ(Font.value(QStringLiteral("height")).toInt(), 200);
    const QJsonObject Title = CellXf(Dump, 0, 0);
    EXPECT_EQ(Title.value(QStringLiteral("hor")).toInt(), 2);  // centred
    EXPECT_EQ(Title.value(QStringLiteral("vert")).toInt(), 1); // centred
    EXPECT_EQ(Rows(Dump, "fonts").at(Title.value(QStringLiteral("font")).toInt()).toObject().value("height").toInt(),
              280);
    EXPECT_EQ(CellXf(Dump, 2, 1).value(QStringLiteral("hor")).toInt(), 3); // right
    const QJsonObject Yellow = CellXf(Dump, 2, 1);
    // Fill 1 is a solid pattern; "fore" indexes the palette, which must hold yellow.
    EXPECT_EQ(Yellow.value(QStringLiteral("fill")).toInt(), 1);
    EXPECT_EQ(Dump.value(QStringLiteral("colours"))
                  .toObject()
                  .value(QString::number(Yellow.value(QStringLiteral("fore")).toInt()))
                  .toArray(),
              QJsonArray({255, 255, 0}));
    // The long text in row 3 has no frame of its own, so its cell has no borders; borders follow
    // the object, not the row.
    EXPECT_EQ(CellXf(Dump, 3, 0).value(QStringLiteral("borders")).toArray(), QJsonArray({0, 0, 0, 0}));
    // S0's xf index is the first grid style; every cell's parent at or above it means each cell
    // derives from a grid style rather than the built-in ones below.
    const int FirstStyleXf = Styles.value(QStringLiteral("S0")).toInt();
    for (int R = 0; R < 4; ++R)
        for (int C = 0; C < 3; ++C)
            EXPECT_GE(CellXf(Dump, R, C).value(QStringLiteral("parent")).toInt(), FirstStyleXf) << R << "," << C;
    EXPECT_TRUE(Dump.value(QStringLiteral("grid")).toBool());

    // The page set-up in the records: margins in inches, portrait.
    const std::vector<TBiffRecord> Records = BiffRecords(WorkbookStream(Run.Bytes));
    // The four margin values are the page margins in millimetres divided by 25.4: 10 → 0.3937, 20
    // → 0.7874, 25.4 → 1.0 and 5 → 0.1969.
    EXPECT_NEAR(RecordsWithId(Records, 0x0026).at(0).F64(0), 0.3937, 0.0001);
    EXPECT_NEAR(RecordsWithId(Records, 0x0027).at(0).F64(0), 0.7874, 0.0001);
    EXPECT_NEAR(RecordsWithId(Records, 0x0028).at(0).F64(0), 1.0, 0.0001);
    EXPECT_NEAR(RecordsWithId(Records, 0x0029).at(0).F64(0), 0.1969, 0.0001);
    // Of the two bits kept by the mask 0x0006, a portrait page sets only the lower one; the
    // landscape test expects both clear.
    EXPECT_EQ(RecordsWithId(Records, 0x00A1).at(0).U16(10) & 0x0006, 0x0002u);
    // A1 is selected.
    const TBiffRecord Selection = RecordsWithId(Records, 0x001D).at(0);
    EXPECT_EQ(Selection.U16(1), 0u);
    EXPECT_EQ(Selection.U16(3), 0u);
}

TEST(XlsExportTest, LandscapeClearsThePortraitFlagAndOnlyTheFirstPageCounts)
{
    std::vector<TTestPage> Pages;
    Pages.emplace_back(400, 300);
    // Only this first page is landscape and has a 10 mm left margin; the second page's 30 mm must
    // not show in the set-up.
    Pages.back().Page->SetOrientation(poLandscape);
    Pages.back().Page->LeftMargin = 10;
    Pages.back().AddRow(40, 19, {{QStringLiteral("eins"), 40, 100}});
    Pages.emplace_back(400, 300);
    Pages.back().Page->LeftMargin = 30;
    Pages.back().AddRow(40, 19, {{QStringLiteral("zwei"), 40, 100}});
    TXlsRun Run;
    const QByteArray Bytes = Run.Run(Pages);
    ASSERT_TRUE(Run.Ok) << Run.Errors.join(u'\n').toStdString();
    const std::vector<TBiffRecord> Records = BiffRecords(WorkbookStream(Bytes));
    EXPECT_EQ(RecordsWithId(Records, 0x00A1).at(0).U16(10) & 0x0006, 0u); // neither portrait nor "no printer data"
    // Still 10 / 25.4, the first page's margin, so the second page does not overwrite the set-up.
    EXPECT_NEAR(RecordsWithId(Records, 0x0026).at(0).F64(0), 0.3937, 0.0001);
    const QJsonObject Dump = XlrdDump(Run.FileName);
    // Both pages land in one sheet, one below the other: row 0 from page 1, row 1 from page 2.
    EXPECT_EQ(CellText(Dump, 0, 0), QStringLiteral("eins"));
    EXPECT_EQ(CellText(Dump, 1, 0), QStringLiteral("zwei"));
}

TEST(XlsExportTest, WithoutExportStylesTheStylesExistButNoCellUsesThemOrHasFrames)
{
    TTestPage Page = ListPage();
    // Styles are off: the writer still defines the grid styles, but the cells must not use them.
    TXlsRun Run(false);
    const QJsonObject Dump = Run.Dump(Page);
    const QJsonObject Styles = Dump.value(QStringLiteral("styles")).toObject();
    EXPECT_TRUE(Styles.contains(QStringLiteral("S0")));
    EXPECT_TRUE(Styles.contains(QStringLiteral("S1")));
    const int FirstStyleXf = Styles.value(QStringLiteral("S0")).toInt();
    // Style xfs are skipped, so only cell xfs are checked: each must hang below S0, which means on
    // a built-in style, and must have no borders, even the framed "Name" cell.
    for (const QJsonValue &X : Rows(Dump, "xfs")) {
        const QJsonObject Xf = X.toObject();
        if (Xf.value(QStringLiteral("isStyle")).toBool())
            continue;
        EXPECT_LT(Xf.value(QStringLiteral("parent")).toInt(), FirstStyleXf);
        EXPECT_EQ(Xf.value(QStringLiteral("borders")).toArray(), QJsonArray({0, 0, 0, 0}));
    }
    // Merges and texts stay.
    EXPECT_EQ(Rows(Dump, "merged").size(), 2);
    EXPECT_EQ(CellText(Dump, 2, 0), QStringLiteral("Name"));
}

TEST(XlsExportTest, ColumnsBeyondTheFormatsReachAreLeftOut)
{
    // 300 columns of 10 units; the second row spans two columns per object.
    TTestPage Page(3200, 300);
    // One holds 300 objects 10 units wide from 40, so the edges run to 3040; Two holds 150 objects
    // 20 wide, each covering two of those columns.
    std::vector<TTestCell> One, Two;
    for (int I = 0; I < 300; ++I)
        One.push_back({QString::number(I + 1), 40.0 + 10 * I, 10});
    for (int I = 0; I < 150; ++I)
        Two.push_back({QStringLiteral("p%1").arg(I + 1), 40.0 + 20 * I, 20});
    Page.AddRow(40, 19, One);
    Page.AddRow(59, 19, Two);
    TXlsRun Run;
    const QJsonObject Dump = Run.Dump(Page);
    // Values, styles and merges end at column 254 (IT), widths at 255 (IU).
    EXPECT_EQ(Dump.value(QStringLiteral("cols")).toInt(), 254);
    EXPECT_EQ(CellText(Dump, 0, 253), QStringLiteral("254"));
    EXPECT_EQ(CellText(Dump, 1, 252), QStringLiteral("p127"));
    const QJsonArray Merged = Rows(Dump, "merged");
    ASSERT_EQ(Merged.size(), 127);
    // p127 starts at 40 + 20×126 = 2560, column (2560 − 40) / 10 = 252, and covers 252 and 253;
    // p128 would start at column 254, so 127 merges remain.
    EXPECT_EQ(Merged.last().toArray(), QJsonArray({1, 2, 252, 254}));
    const QJsonObject Widths = Dump.value(QStringLiteral("widths")).toObject();
    EXPECT_TRUE(Widths.contains(QStringLiteral("254")));
    EXPECT_FALSE(Widths.contains(QStringLiteral("255")));
}

TEST(XlsExportTest, MoreRowsThanAnXlsHoldsAreRefusedWithoutAFile)
{
    // 65,537 objects one unit high, one below the other: 65,537 rows.
    TTestPage Page(200, 70000);
    auto *Band = new TfrxMasterData(Page.Page.get());
    Band->SetBounds(0, 0, 200, 66000);
    for (int I = 0; I < 65537; ++I) {
        auto *Memo = new TfrxMemoView(Band);
        Memo->SetBounds(40, I, 50, 1);
        Memo->SetText(QStringLiteral("r"));
    }
    TXlsRun Run;
    Run.Run(Page);
    EXPECT_FALSE(Run.Ok);
    ASSERT_EQ(Run.Errors.size(), 1);
    // The message names the row count found, the limit of 65536 and the Excel-XML format.
    EXPECT_TRUE(Run.Errors[0].contains(QStringLiteral("65537"))) << Run.Errors[0].toStdString();
    EXPECT_TRUE(Run.Errors[0].contains(QStringLiteral("65536")));
    EXPECT_TRUE(Run.Errors[0].contains(QStringLiteral("Excel-XML")));
    EXPECT_FALSE(QFileInfo::exists(Run.FileName));
    // Hidden files are listed too, so no temporary file may be left behind either.
    EXPECT_TRUE(QDir(Run.Dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(XlsExportTest, BadInputStillGivesAValidWorkbook)
{
    // A report without a single view.
    {
        // A default test page with no rows and no views.
        TTestPage Page;
        TXlsRun Run;
        const QJsonObject Dump = Run.Dump(Page);
        EXPECT_EQ(Dump.value(QStringLiteral("rows")).toInt(), 0);
    }
    // Texts longer than a cell holds, line breaks and characters outside the basic plane at the cut.
    {
        TTestPage Page;
        // These four UTF-8 bytes make one code point outside the basic plane, two UTF-16 units in
        // a QString.
        const QString Emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        Page.AddRow(40, 19,
                    {{QString(40000, u'ä'), 40, 100},
                     {QString(32766, u'e') + Emoji + QStringLiteral("tail"), 140, 100},
                     {QStringLiteral("\r\n\r\nx\ry\n"), 240, 50}});
        TXlsRun Run;
        const QJsonObject Dump = Run.Dump(Page);
        // 40,000 characters are cut to 32,767.
        EXPECT_EQ(CellText(Dump, 0, 0), QString(32767, u'ä'));
        // 32,766 + 2 = 32,768 units would pass the limit, so the surrogate pair is dropped whole
        // rather than split, and "tail" goes with it.
        EXPECT_EQ(CellText(Dump, 0, 1), QString(32766, u'e'));
        EXPECT_EQ(CellText(Dump, 0, 2), QStringLiteral("\n\nx\ny")); // a lone CR breaks the line too
    }
}

TEST(XlsExportTest, LongPathsKeepTheirWholeTextUpToWhatACellHolds)
{
    // A path of 4,000 characters with umlauts and a character outside the basic plane, as deep folders give it.
    QString Path;
    // Each segment such as "/Ordner_000_Größe" is 17 characters, with the number zero-padded to
    // three digits; the loop stops at 3,992 or more, and the truncate trims it to exactly 3,992.
    for (int i = 0; Path.size() < 3992; ++i)
        Path += QStringLiteral("/Ordner_%1_Größe").arg(i, 3, 10, QLatin1Char('0'));
    Path.truncate(3992);
    // "/" plus two UTF-16 units plus "x.txt" add 8, giving 4,000.
    Path += QString::fromUtf8("/\xF0\x9F\x98\x80x.txt");
    ASSERT_EQ(Path.size(), 4000);
    // Exactly the 32,767 a cell holds, so nothing may be cut.
    const QString Full(32767, u'z');
    TTestPage Page;
    Page.AddRow(40, 19, {{Path, 40, 100}, {QString(999, u'p'), 140, 100}, {Full, 240, 100}});
    TXlsRun Run;
    const QJsonObject Dump = Run.Dump(Page);
    EXPECT_EQ(CellText(Dump, 0, 0), Path);
    EXPECT_EQ(CellText(Dump, 0, 1), QString(999, u'p'));
    EXPECT_EQ(CellText(Dump, 0, 2), Full);
}

TEST(XlsExportTest, AnUnwritableTargetIsAnErrorAndLeavesNothing)
{
    TTestPage Page = ListPage();
    TXlsRun Run;
    // The folder "missing" does not exist, so the file cannot be created.
    Run.Filter->FileName = Run.Dir.filePath(QStringLiteral("missing/out.xls"));
    Run.Run(Page);
    EXPECT_FALSE(Run.Ok);
    ASSERT_FALSE(Run.Errors.isEmpty());
    EXPECT_TRUE(Run.Errors[0].contains(QStringLiteral("missing/out.xls"))) << Run.Errors[0].toStdString();
    EXPECT_TRUE(QDir(Run.Dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

namespace {

// Records the fill's loops and asks the first one to stop after its first row.
class TCancellingProgress : public TfrxProgress {
public:
    void Execute(int AMaxValue, const QString &AMessage, bool ADialog, bool AForce) override
    {
        // The base call runs first so that FMessage and FPosition are current; each loop start
        // then adds its message.
        TfrxProgress::Execute(AMaxValue, AMessage, ADialog, AForce);
        Messages << AMessage;
    }
    void Tick() override
    {
        TfrxProgress::Tick();
        // The cancel comes only in the rows loop and only once the first row has ticked, so one
        // row keeps its height while the later loops still run.
        if (FMessage == frxGet(QStringLiteral("ProgressRows")) && FPosition == 1)
            Cancel();
    }
    QStringList Messages;
};

} // namespace

TEST(XlsExportTest, TheProgressShowsTheFourLoopsAndACancelEndsTheRunningOne)
{
    for (bool Show : {false, true}) {
        SCOPED_TRACE(Show);
        TTestPage Page = ListPage();
        TfrxReport Report;
        auto Owned = std::make_unique<TCancellingProgress>();
        TCancellingProgress *Progress = Owned.get();
        // The report owns the progress object; the raw pointer stays usable while Report lives, to
        // the end of the loop body.
        Report.SetProgress(std::move(Owned));
        Report.PreviewPages()->Add(std::move(Page.Page));
        QTemporaryDir Dir;
        // The last argument is Show: with false, no progress is shown and nothing is cancelled.
        const std::unique_ptr<TfrxCustomExportFilter> Filter = CreateXlsExportFilter(true, false, Show);
        Filter->FileName = Dir.filePath(QStringLiteral("p.xls"));
        // The export counts as a success even when the progress was cancelled.
        ASSERT_TRUE(Report.Export(Filter.get())) << Report.Errors.join(u'\n').toStdString();
        const QJsonObject Dump = XlrdDump(Filter->FileName);
        const QJsonArray Heights = Dump.value(QStringLiteral("customHeights")).toArray();
        if (!Show) {
            EXPECT_TRUE(Progress->Messages.isEmpty());
            // Without a cancel, all four rows get a height of their own.
            EXPECT_EQ(Heights, QJsonArray({0, 1, 2, 3}));
            continue;
        }
        // Five messages: a wait message, then the four loops in the order rows, columns, styles,
        // objects.
        EXPECT_EQ(Progress->Messages,
                  (QStringList{frxGet(QStringLiteral("ProgressWait")), frxGet(QStringLiteral("ProgressRows")),
                               frxGet(QStringLiteral("ProgressColumns")), frxGet(QStringLiteral("ProgressStyles")),
                               frxGet(QStringLiteral("ProgressObjects"))}));
        EXPECT_FALSE(Progress->Visible());
        // Only the first row got its height; the columns, styles and texts are all there.
        EXPECT_EQ(Heights, QJsonArray({0}));
        EXPECT_EQ(Dump.value(QStringLiteral("widths")).toObject().size(), 3);
        EXPECT_EQ(CellText(Dump, 3, 2), QString::fromUtf8("Grüße ✓"));
    }
}

TEST(XlsExportTest, TheDriverWritesXlsWithItsSettings)
{
    QTemporaryDir Dir;
    for (bool Styles : {true, false}) {
        SCOPED_TRACE(Styles);
        TTestPage Page = ListPage();
        TfrxReport Report;
        Report.PreviewPages()->Add(std::move(Page.Page));
        // The driver takes the XLS settings from XLSInfo(); the frame on "Name" shows whether
        // ExportStyles reached the filter.
        TFRExport Driver(lngDe);
        Driver.XLSInfo().ExportStyles = Styles;
        // Each setting gets its own file in the shared folder, so the second run cannot read back
        // the first one's output.
        const QString Target = Dir.filePath(QStringLiteral("d%1.xls").arg(Styles));
        ASSERT_TRUE(Driver.ExportReport(&Report, Target, expXls, false)) << Report.Errors.join(u'\n').toStdString();
        const QJsonObject Dump = XlrdDump(Target);
        EXPECT_EQ(CellText(Dump, 2, 0), QStringLiteral("Name"));
        EXPECT_EQ(CellXf(Dump, 2, 0).value(QStringLiteral("borders")).toArray(),
                  Styles ? QJsonArray({1, 1, 1, 1}) : QJsonArray({0, 0, 0, 0}));
    }
}
