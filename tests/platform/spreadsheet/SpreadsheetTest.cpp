/*
 * Checks the .xls writer end to end: workbooks are built through the TXlApplication, TXlWorkbook
 * and TXlWorksheet calls and saved with SaveAs, and then the bytes are checked in two ways. The
 * helpers split the saved Workbook stream into BIFF records so that their ids, order and fields
 * can be compared with what each test expects. XlrdDump has xlrd open the same bytes from a
 * temporary file, so the tests also show that a separate reader accepts the file and sees the
 * intended cells, formats, merges and colours. Cell-name parsing and the range and size errors are
 * tested directly, without saving.
 */
#include "Spreadsheet.h"
#include "platform/spreadsheet/XlsTestReader.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Reduces records to their ids, so that a whole sequence can be compared with one EXPECT_EQ and
// printed readably when it fails.
std::vector<uint16_t> Ids(const std::vector<TBiffRecord> &ARecords)
{
    std::vector<uint16_t> Result;
    for (const TBiffRecord &R : ARecords)
        Result.push_back(R.Id);
    return Result;
}

// The records of the sheet: from the second BOF on.
std::vector<TBiffRecord> SheetRecords(const std::vector<TBiffRecord> &ARecords)
{
    std::vector<TBiffRecord> Result;
    int Bofs = 0;
    for (const TBiffRecord &R : ARecords) {
        // The counter is raised before the check, so the second BOF itself is the first record
        // kept, and the tests rely on it as SheetPart[0]. With a single sheet, everything after it
        // up to the end of the stream is kept; a third BOF would stop the collection.
        if (R.Id == 0x0809)
            ++Bofs;
        if (Bofs == 2)
            Result.push_back(R);
    }
    return Result;
}

// Saves a workbook once and keeps it in two forms: the bytes with their parsed records for direct
// checks, and a file in a temporary directory for xlrd, which reads from a path. The file exists
// only as long as the object does.
struct TSaved {
    // Must stay declared before FileName, because members are built in declaration order and
    // FileName's initializer already calls Dir.filePath.
    QTemporaryDir Dir;
    QString FileName;
    QByteArray File;
    std::vector<TBiffRecord> Records;

    explicit TSaved(const TXlWorkbook &ABook) : FileName(Dir.filePath(QStringLiteral("book.xls")))
    {
        File = ABook.SaveAs();
        QFile Out(FileName);
        if (Out.open(QIODevice::WriteOnly))
            Out.write(File);
        // The records are parsed from the bytes in memory, not from the file, so a failed write
        // would only show up later in the xlrd checks.
        Records = BiffRecords(WorkbookStream(File));
    }
};

} // namespace

TEST(SpreadsheetTest, CellNamesAreReadAsTheSheetNamesItsCells)
{
    struct TCase {
        const char *Name;
        bool Ok;
        int Row, Column;
    };
    // Columns count in base 26 with the letters A to Z as the digits 1 to 26: AA is 1×26+1 = 27,
    // AZ is 26+26 = 52 and IV is 9×26+22 = 256, the last column accepted, so IW (257) fails. Rows
    // run from 1 to 65536. Lower case is accepted, but a leading zero, a trailing space, a missing
    // part or three letters make the name invalid.
    for (const TCase &C : {TCase{"A1", true, 1, 1},
                           {"z26", true, 26, 26},
                           {"AA1", true, 1, 27},
                           {"AZ2", true, 2, 52},
                           {"IU65536", true, 65536, 255},
                           {"IV1", true, 1, 256},
                           {"IW1", false, 0, 0},
                           {"A65537", false, 0, 0},
                           {"A0", false, 0, 0},
                           {"A01", false, 0, 0},
                           {"1A", false, 0, 0},
                           {"A", false, 0, 0},
                           {"", false, 0, 0},
                           {"AAA1", false, 0, 0},
                           {"A1 ", false, 0, 0}}) {
        int Row = 0, Column = 0;
        EXPECT_EQ(TXlWorksheet::ParseCellName(QString::fromLatin1(C.Name), Row, Column), C.Ok) << C.Name;
        if (C.Ok) {
            EXPECT_EQ(Row, C.Row) << C.Name;
            EXPECT_EQ(Column, C.Column) << C.Name;
        }
    }
}

TEST(SpreadsheetTest, RangesStyleMergeFrameAndFillTheirCells)
{
    TXlApplication Excel;
    TXlWorkbook &Book = Excel.AddWorkbook();
    TXlWorksheet &Sheet = Book.Worksheets(1);
    // The new workbook holds one worksheet and indices start at 1, so index 2 is out of range.
    EXPECT_THROW(Book.Worksheets(2), TXlError);
    Book.Styles().Add(QStringLiteral("S0"));
    // Style names collide regardless of case, so s0 is refused after S0, and the built-in Normal
    // cannot be added again.
    EXPECT_THROW(Book.Styles().Add(QStringLiteral("s0")), TXlError);
    EXPECT_THROW(Book.Styles().Add(QStringLiteral("Normal")), TXlError);

    TXlRange Range = Sheet.Range(QStringLiteral("C2"), QStringLiteral("B4")); // corners in any order
    // The corners C2 and B4 are normalized to the top-left B2 (row 2, column 2) with a size of 3
    // rows by 2 columns.
    EXPECT_EQ(Range.Area().Row, 2);
    EXPECT_EQ(Range.Area().Column, 2);
    EXPECT_EQ(Range.Area().Rows, 3);
    EXPECT_EQ(Range.Area().Columns, 2);
    Range.SetStyle(QStringLiteral("S0"));
    // Only styles already added can be assigned, and S1 was never added.
    EXPECT_THROW(Range.SetStyle(QStringLiteral("S1")), TXlError);
    // An edge border goes only to the cells on that edge of the range. The left edge is column 2
    // in rows 2 to 4, and the bottom edge is row 4 in columns 2 to 3, so the corner B4 carries
    // both flags and the inner cell C3 carries neither.
    Range.SetBorderLineStyle(xlEdgeLeft, xlContinuous);
    Range.SetBorderLineStyle(xlEdgeBottom, xlContinuous);
    EXPECT_EQ(Sheet.Cell(2, 2)->Borders, CXlBorderLeft);
    EXPECT_EQ(Sheet.Cell(4, 2)->Borders, CXlBorderLeft | CXlBorderBottom);
    EXPECT_EQ(Sheet.Cell(4, 3)->Borders, CXlBorderBottom);
    EXPECT_EQ(Sheet.Cell(3, 3)->Borders, 0);
    EXPECT_EQ(Sheet.Cell(3, 3)->Style, 0);

    Range.SetMergeCells(true);
    Sheet.Range(QStringLiteral("A1"), QStringLiteral("A1")).SetMergeCells(true); // one cell: nothing to merge
    // The single-cell range A1 added no area, so only B2:C4 is recorded.
    ASSERT_EQ(Sheet.MergedAreas().size(), 1u);
    // A merge over part of an area takes its place.
    Sheet.Range(QStringLiteral("C4"), QStringLiteral("D4")).SetMergeCells(true);
    ASSERT_EQ(Sheet.MergedAreas().size(), 1u);
    // C4:D4 overlaps B2:C4 in C4, so the old area is gone and the area left starts at column 3.
    EXPECT_EQ(Sheet.MergedAreas()[0].Column, 3);

    // The 2×2 array is larger than the 1×3 target B2:D2, and only positions present in both are
    // written: array row 0 fills row 2, B2 gets a, and the d at (1,1) lands nowhere.
    TXlValues Values(2, 2);
    Values.Set(0, 0, QStringLiteral("a"));
    Values.Set(1, 1, QStringLiteral("d"));
    Sheet.Range(QStringLiteral("B2"), QStringLiteral("D2")).SetValue(Values); // the array gives row 2 only
    EXPECT_EQ(Sheet.Cell(2, 2)->Value, QStringLiteral("a"));
    EXPECT_EQ(Sheet.Cell(3, 3)->Value, QString());
    // Set indices are 0-based and bounded by the size given at construction, so row 2 of a 2-row
    // array throws.
    EXPECT_THROW(Values.Set(2, 0, QStringLiteral("x")), TXlError);

    // A height above the limit is clamped rather than refused: 500 is stored as 409.
    Sheet.SetRowHeight(1, 500);
    EXPECT_EQ(Sheet.RowHeights().at(1), 409);
    // Row 65537 and column 257 lie past the last row 65536 and the last column 256 that
    // ParseCellName accepts; a width of 256 is refused as well.
    EXPECT_THROW(Sheet.SetRowHeight(65537, 10), TXlError);
    EXPECT_THROW(Sheet.SetColumnWidth(257, 10), TXlError);
    EXPECT_THROW(Sheet.SetColumnWidth(1, 256), TXlError);
    EXPECT_THROW(Sheet.Range(QStringLiteral("A0"), QStringLiteral("B1")), TXlError);
    // After Quit no workbook is active, so ActiveWindow has nothing to return and throws.
    Excel.Quit();
    EXPECT_EQ(Excel.ActiveWorkbook(), nullptr);
    EXPECT_THROW(Excel.ActiveWindow(), TXlError);
}

TEST(SpreadsheetTest, SavedWorkbookHasTheRecordsInTheFormatsOrder)
{
    TXlApplication Excel;
    // The name passed to AddWorkbook becomes the first sheet's name, as the xlrd check below
    // confirms.
    TXlWorkbook &Book = Excel.AddWorkbook(QStringLiteral("Tabelle1"));
    TXlWorksheet &Sheet = Book.Worksheets(1);
    TXlStyle &Style = Book.Styles().Add(QStringLiteral("S0"));
    Style.Font.Bold = true;
    Style.Font.Name = QStringLiteral("A font name that is far longer than thirty-one characters");
    Style.Font.Color = 0x0000FF;     // red, as 0x00BBGGRR
    Style.Interior.Color = 0xFF0000; // blue
    Style.HorizontalAlignment = xlHAlignRight;
    Style.VerticalAlignment = xlVAlignCenter;
    Sheet.PageSetup().LeftMargin = 72;
    Sheet.PageSetup().Orientation = xlLandscape;
    Sheet.SetColumnWidth(2, 10);
    Sheet.SetRowHeight(3, 14.45);
    Sheet.Range(QStringLiteral("B3"), QStringLiteral("C3")).SetStyle(QStringLiteral("S0"));
    TXlValues Values(1, 1);
    Values.Set(0, 0, QStringLiteral("Grüße ✓"));
    Sheet.Range(QStringLiteral("B3"), QStringLiteral("B3")).SetValue(Values);
    // Cells() covers the whole sheet, so wrapping reaches the default XF as well as the XF of the
    // styled cell, and the xlrd check on wrap confirms it for the latter.
    Sheet.Cells().SetWrapText(true);
    Sheet.Range(QStringLiteral("A1"), QStringLiteral("A1")).Select();

    const TSaved Saved(Book);
    // A stream of 4096 bytes or more lies outside the container's mini stream.
    EXPECT_GE(WorkbookStream(Saved.File).size(), 4096);
    const std::vector<uint16_t> Globals = {0x0809, 0x0042, 0x003D, 0x0031, 0x0031, 0x0031, 0x0031, 0x0031};
    const std::vector<uint16_t> All = Ids(Saved.Records);
    ASSERT_GE(All.size(), Globals.size());
    // The globals must open with exactly these ids in this order; the rest of the stream is
    // checked record by record below.
    EXPECT_EQ(std::vector<uint16_t>(All.begin(), All.begin() + qsizetype(Globals.size())), Globals);
    EXPECT_EQ(Saved.Records[1].U16(0), 1200u);
    // 16 fixed XFs, the style's, one cell XF for the styled cells; the wrapped default is XF 15.
    EXPECT_EQ(RecordsWithId(Saved.Records, 0x00E0).size(), 18u);
    const std::vector<TBiffRecord> Styles = RecordsWithId(Saved.Records, 0x0293);
    ASSERT_EQ(Styles.size(), 2u);
    EXPECT_EQ(Styles[0].U16(0), 0x8000u); // "Normal", built in, on XF 0
    // The user style S0 takes the first XF after the 16 fixed ones, index 16, which is also the
    // parent that xlrd reports for the cell XF further down.
    EXPECT_EQ(Styles[1].U16(0), 16u);
    const std::vector<uint16_t> Sheet8 = {0x0809, 0x0026, 0x0027, 0x0028, 0x0029, 0x00A1, 0x007D,
                                          0x0200, 0x0208, 0x00FD, 0x0201, 0x023E, 0x001D, 0x000A};
    // The sheet substream must hold exactly these ids in this order, with no record missing or
    // added, because the SheetPart indices below depend on it.
    EXPECT_EQ(Ids(SheetRecords(Saved.Records)), Sheet8);
    const std::vector<TBiffRecord> SheetPart = SheetRecords(Saved.Records);
    EXPECT_DOUBLE_EQ(SheetPart[1].F64(0), 1.0);   // 72 pt = 1 inch
    EXPECT_DOUBLE_EQ(SheetPart[3].F64(0), 1.0);   // the default top margin
    EXPECT_EQ(SheetPart[5].U16(10) & 0x0006, 0u); // landscape: fPortrait and fNoPls off
    // Traced: 10 × 7 + 5 = 75, and 75 / 7 = 10.714…; times 256 this is 2742.86, which is stored as
    // 2742.
    EXPECT_EQ(SheetPart[6].U16(4), 2742u);        // (10 × 7 + 5) / 7 × 256
    // At 20 twips per point, 14.45 × 20 = 289.
    EXPECT_EQ(SheetPart[8].U16(6), 289u);         // 14.45 pt in twips
    // BOUNDSHEET8 points at the sheet's BOF.
    const TBiffRecord Bound = RecordsWithId(Saved.Records, 0x0085).at(0);
    // BiffRecords stores offsets of record headers, so the stored position must match the BOF
    // header exactly.
    EXPECT_EQ(qsizetype(Bound.U32(0)), SheetPart[0].Offset);

    const QJsonObject Dump = XlrdDump(Saved.FileName);
    ASSERT_FALSE(Dump.contains(QStringLiteral("error")))
        << Dump.value(QStringLiteral("error")).toString().toStdString();
    EXPECT_EQ(Dump.value(QStringLiteral("sheets")).toInt(), 1);
    EXPECT_EQ(Dump.value(QStringLiteral("name")).toString(), QStringLiteral("Tabelle1"));
    // xlrd indices are 0-based, so row 3, column B is [2][1]. The text mixes Latin-1 letters with
    // a character outside Latin-1.
    EXPECT_EQ(Dump.value(QStringLiteral("cells")).toArray().at(2).toArray().at(1).toString(),
              QString::fromUtf8("Grüße ✓"));
    // The cell's XF is followed to the font and palette entries it names, so each assertion checks
    // a chain of indices rather than a copied value.
    const int CellXf = Dump.value(QStringLiteral("cellXf")).toArray().at(2).toArray().at(1).toInt();
    const QJsonObject Xf = Dump.value(QStringLiteral("xfs")).toArray().at(CellXf).toObject();
    EXPECT_EQ(Xf.value(QStringLiteral("parent")).toInt(), 16);
    EXPECT_EQ(Xf.value(QStringLiteral("wrap")).toInt(), 1);
    EXPECT_EQ(Xf.value(QStringLiteral("hor")).toInt(), 3);
    EXPECT_EQ(Xf.value(QStringLiteral("vert")).toInt(), 1);
    EXPECT_EQ(Xf.value(QStringLiteral("fill")).toInt(), 1);
    const QJsonObject Font =
        Dump.value(QStringLiteral("fonts")).toArray().at(Xf.value(QStringLiteral("font")).toInt()).toObject();
    // Only the beginning of the long name comes back, so the writer shortened it before saving.
    EXPECT_EQ(Font.value(QStringLiteral("name")).toString(), QStringLiteral("A font name that is far longer"));
    EXPECT_TRUE(Font.value(QStringLiteral("bold")).toBool());
    const QJsonObject Colours = Dump.value(QStringLiteral("colours")).toObject();
    // Colours are set as 0x00BBGGRR, so the font's 0x0000FF reads back as RGB (255, 0, 0) and the
    // interior's 0xFF0000 as (0, 0, 255).
    EXPECT_EQ(Colours.value(QString::number(Font.value(QStringLiteral("colour")).toInt())).toArray(),
              QJsonArray({255, 0, 0}));
    EXPECT_EQ(Colours.value(QString::number(Xf.value(QStringLiteral("fore")).toInt())).toArray(),
              QJsonArray({0, 0, 255}));
}

TEST(SpreadsheetTest, LongTextsGoOnInContinueRecordsAndReadBackWhole)
{
    TXlApplication Excel;
    TXlWorkbook &Book = Excel.AddWorkbook();
    TXlWorksheet &Sheet = Book.Worksheets(1);
    // The SST record has room for 4106 code units of the first string: the emoji's two units lie on both sides
    // of the border, and the longer texts after it cross borders in mid-text too.
    QStringList Texts;
    Texts << QString(4105, u'x') + QString::fromUtf8("\xF0\x9F\x98\x80") + QString(3000, u'y');
    for (int I = 0; I < 6; ++I)
        Texts << QString::number(I) + QString(9000 + I, QChar(u'ä'));
    Texts << QString();
    // The duplicate adds a reference but no new string, and the empty text at index 7 is not
    // shared at all. That gives 8 references and 7 distinct strings, which are Texts 0 to 6 in
    // order.
    Texts << Texts.at(1); // a repeated text is stored once
    TXlValues Values(int(Texts.size()), 1);
    for (int I = 0; I < Texts.size(); ++I)
        Values.Set(I, 0, Texts.at(I));
    Sheet.Range(QStringLiteral("A1"), QStringLiteral("A9")).SetValue(Values);

    const TSaved Saved(Book);
    const QStringList Shared = SharedStrings(Saved.Records);
    QStringList Expected = Texts.mid(0, 7);
    EXPECT_EQ(Shared, Expected);
    const TBiffRecord Sst = RecordsWithId(Saved.Records, 0x00FC).at(0);
    EXPECT_EQ(Sst.U32(0), 8u); // references
    EXPECT_EQ(Sst.U32(4), 7u); // distinct strings
    for (const TBiffRecord &R : RecordsWithId(Saved.Records, 0x003C)) {
        // 8224 bytes is the BIFF8 limit for the data of one record.
        EXPECT_LE(R.Data.size(), 8224);
        EXPECT_EQ(R.U8(0), 1u) << "every piece here goes on in mid-text";
    }
    EXPECT_GE(RecordsWithId(Saved.Records, 0x003C).size(), 6u);

    const QJsonObject Dump = XlrdDump(Saved.FileName);
    ASSERT_FALSE(Dump.contains(QStringLiteral("error")))
        << Dump.value(QStringLiteral("error")).toString().toStdString();
    const QJsonArray Cells = Dump.value(QStringLiteral("cells")).toArray();
    ASSERT_EQ(Cells.size(), 9);
    // xlrd must join the pieces itself and get every text back whole, including the surrogate pair
    // split across two records.
    for (int I = 0; I < Texts.size(); ++I)
        EXPECT_EQ(Cells.at(I).toArray().at(0).toString(), Texts.at(I)) << I;
}

TEST(SpreadsheetTest, FiftySixColoursRedefineThePaletteAndLaterOnesShareTheNearest)
{
    TXlApplication Excel;
    TXlWorkbook &Book = Excel.AddWorkbook();
    TXlWorksheet &Sheet = Book.Worksheets(1);
    // 70 greys 3 apart: 0, 3, … 207; the 57th on (168 …) map to the nearest of the first 56 (165).
    for (int I = 0; I < 70; ++I) {
        TXlStyle &Style = Book.Styles().Add(QStringLiteral("S%1").arg(I));
        const int Grey = 3 * I;
        // The grey goes into all three bytes of 0x00BBGGRR; for example, I = 55 gives 165 = 0xA5
        // and the colour 0xA5A5A5.
        Style.Interior.Color = Grey | Grey << 8 | Grey << 16;
        Style.Font.Color = 0; // black: the first colour
        Sheet.Range(QStringLiteral("A%1").arg(I + 1), QStringLiteral("A%1").arg(I + 1))
            .SetStyle(QStringLiteral("S%1").arg(I));
    }
    const TSaved Saved(Book);
    // After its 2-byte count the palette holds 56 four-byte entries for the indices 8 to 63, so
    // entry 63 lies at 2 + 4 × 55.
    const TBiffRecord Palette = RecordsWithId(Saved.Records, 0x0092).at(0);
    EXPECT_EQ(Palette.U16(0), 56u);
    EXPECT_EQ(Palette.U32(2), 0u);                   // entry 8: black
    EXPECT_EQ(Palette.U32(2 + 4 * 55), 0x00A5A5A5u); // entry 63: grey 165 (grey 0 is black, entry 8)

    const QJsonObject Dump = XlrdDump(Saved.FileName);
    ASSERT_FALSE(Dump.contains(QStringLiteral("error")));
    const QJsonArray Xfs = Dump.value(QStringLiteral("xfs")).toArray();
    const QJsonArray CellXf = Dump.value(QStringLiteral("cellXf")).toArray();
    // Follows a row's cell XF to the pattern colour index that xlrd reports for it.
    auto Fore = [&](int ARow) {
        return Xfs.at(CellXf.at(ARow).toArray().at(0).toInt()).toObject().value(QStringLiteral("fore")).toInt();
    };
    EXPECT_EQ(Fore(0), 8); // grey 0 is black, the first colour
    // Grey 3 is the second new colour and takes index 9; grey 162 (row 54) takes index 62, and
    // grey 165 takes the last index, 63.
    EXPECT_EQ(Fore(1), 9);
    EXPECT_EQ(Fore(54), 62);
    EXPECT_EQ(Fore(55), 63);
    EXPECT_EQ(Fore(56), 63); // 168 → 165
    EXPECT_EQ(Fore(69), 63);
}

TEST(SpreadsheetTest, MergedAreasBeyond1026GoIntoAFurtherRecordAndGridLinesFollowTheWindow)
{
    TXlApplication Excel;
    TXlWorkbook &Book = Excel.AddWorkbook();
    TXlWorksheet &Sheet = Book.Worksheets(1);
    // Adds 1030 one-row areas spanning columns A to B, four more than the 1026 that a single
    // record holds here.
    for (int R = 1; R <= 1030; ++R)
        Sheet.Range(QStringLiteral("A%1").arg(R), QStringLiteral("B%1").arg(R)).SetMergeCells(true);
    // The window's grid setting is saved into the sheet, where xlrd reads it as show_grid_lines.
    Excel.ActiveWindow().SetDisplayGridlines(false);
    const TSaved Saved(Book);
    const std::vector<TBiffRecord> Merges = RecordsWithId(Saved.Records, 0x00E5);
    ASSERT_EQ(Merges.size(), 2u);
    // The first record holds 1026 areas and the second holds the remaining 1030 − 1026 = 4.
    EXPECT_EQ(Merges[0].U16(0), 1026u);
    EXPECT_EQ(Merges[1].U16(0), 4u);
    const QJsonObject Dump = XlrdDump(Saved.FileName);
    ASSERT_FALSE(Dump.contains(QStringLiteral("error")));
    EXPECT_EQ(Dump.value(QStringLiteral("merged")).toArray().size(), 1030);
    // xlrd gives areas as 0-based, half-open tuples (first row, row past, first column, column
    // past), so row 1030 across A to B is (1029, 1030, 0, 2).
    EXPECT_EQ(Dump.value(QStringLiteral("merged")).toArray().at(1029).toArray(), QJsonArray({1029, 1030, 0, 2}));
    EXPECT_FALSE(Dump.value(QStringLiteral("grid")).toBool());
}

TEST(SpreadsheetTest, AnEmptyWorkbookIsAValidFile)
{
    TXlApplication Excel;
    // A fresh workbook with nothing written must still save to a file that xlrd opens, with no
    // rows and only the built-in Normal style.
    const TSaved Saved(Excel.AddWorkbook());
    // SaveAs with the argument 51 throws TXlError, while the form without an argument used by
    // TSaved writes the file.
    EXPECT_THROW(Excel.ActiveWorkbook()->SaveAs(51), TXlError);
    const QJsonObject Dump = XlrdDump(Saved.FileName);
    ASSERT_FALSE(Dump.contains(QStringLiteral("error")))
        << Dump.value(QStringLiteral("error")).toString().toStdString();
    EXPECT_EQ(Dump.value(QStringLiteral("rows")).toInt(), 0);
    EXPECT_EQ(Dump.value(QStringLiteral("styles")).toObject().keys(), QStringList{QStringLiteral("Normal")});
}
