#pragma once

// A spreadsheet application of our own with the automation surface the XLS writer drives: an application with
// its switches, a workbook with named cell styles and one worksheet, page set-up, column widths, row heights,
// ranges by cell names with styles, merges, borders, values, wrapping and selection, and SaveAs, which gives the
// bytes of an Excel 97-2003 workbook (BIFF8 in a compound file).
//
//     TXlApplication Excel;
//     TXlWorkbook &Book = Excel.AddWorkbook();
//     TXlWorksheet &Sheet = Book.Worksheets(1);
//     TXlStyle &Style = Book.Styles().Add(QStringLiteral("S0"));
//     Style.Font.Bold = true;
//     Sheet.Range(QStringLiteral("A1"), QStringLiteral("B1")).SetStyle(QStringLiteral("S0"));
//     const QByteArray File = Book.SaveAs(xlWorkbookNormal);
//
// Calls the application would refuse (an unknown style, a bad cell name, a width out of range) throw
// TXlError; the caller decides which of them it ignores.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

// The automation constants the calls take.
enum : int {
    xlHAlignGeneral = 1,
    xlHAlignLeft = -4131,
    xlHAlignRight = -4152,
    xlHAlignCenter = -4108,
    xlHAlignJustify = -4130,
    xlVAlignTop = -4160,
    xlVAlignBottom = -4107,
    xlVAlignCenter = -4108,
    xlEdgeLeft = 7,
    xlEdgeTop = 8,
    xlEdgeBottom = 9,
    xlEdgeRight = 10,
    xlContinuous = 1,
    xlLineStyleNone = -4142,
    xlPortrait = 1,
    xlLandscape = 2,
    xlWorkbookNormal = -4143, // the Excel 97-2003 workbook
};

// What a sheet of the file format holds.
constexpr int CXlMaxRows = 65536;
constexpr int CXlMaxColumns = 256;
constexpr double CXlMaxRowHeight = 409;   // points
constexpr double CXlMaxColumnWidth = 255; // characters
constexpr int CXlMaxCellText = 32767;     // UTF-16 code units

class TXlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Colours are 0x00BBGGRR, as the automation interface takes them.
class TXlFont {
public:
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QString Name = QStringLiteral("Arial");
    double Size = 10; // points
    int32_t Color = 0;
};

class TXlInterior {
public:
    // A colour outside 0 .. 0xFFFFFF means no fill.
    int32_t Color = -1;
    bool HasFill() const { return Color >= 0 && Color <= 0xFFFFFF; }
};

class TXlStyle {
public:
    explicit TXlStyle(const QString &AName) : FName(AName) {}
    QString Name() const { return FName; }

    TXlFont Font;
    TXlInterior Interior;
    int HorizontalAlignment = xlHAlignGeneral;
    int VerticalAlignment = xlVAlignBottom;

private:
    QString FName;
};

class TXlStyles {
public:
    // A new style; throws when the name is empty, longer than 255 characters or already taken.
    TXlStyle &Add(const QString &AName);
    int Count() const { return int(FStyles.size()); }
    const TXlStyle &Item(int AIndex) const { return *FStyles.at(size_t(AIndex)); }
    // -1 when there is none of that name.
    int IndexOf(const QString &AName) const;

private:
    std::vector<std::unique_ptr<TXlStyle>> FStyles;
};

class TXlPageSetup {
public:
    // Points, as the automation interface takes them.
    double LeftMargin = 54;
    double RightMargin = 54;
    double TopMargin = 72;
    double BottomMargin = 72;
    int Orientation = xlPortrait;
};

// The look and value of one cell.
struct TXlCell {
    QString Value;
    int Style = -1;      // index in the workbook's styles; -1: "Normal"
    uint8_t Borders = 0; // CXlBorder… bits
    bool Wrap = false;
};

enum : uint8_t { CXlBorderLeft = 1, CXlBorderRight = 2, CXlBorderTop = 4, CXlBorderBottom = 8 };

// A rectangle of cells, 1-based.
struct TXlArea {
    int Row = 1, Column = 1, Rows = 1, Columns = 1;
    int LastRow() const { return Row + Rows - 1; }
    int LastColumn() const { return Column + Columns - 1; }
};

// The texts of a value array, by row and column from 0; texts not set are empty.
class TXlValues {
public:
    TXlValues(int ARows, int AColumns);
    int Rows() const { return FRows; }
    int Columns() const { return FColumns; }
    void Set(int ARow, int AColumn, const QString &AText);
    QString Get(int ARow, int AColumn) const;

private:
    friend class TXlRange;
    int FRows, FColumns;
    std::vector<std::map<int, QString>> FTexts; // per row: column → text
};

class TXlWorkbook;
class TXlWorksheet;

class TXlRange {
public:
    TXlRange(TXlWorksheet *ASheet, const TXlArea &AArea) : FSheet(ASheet), FArea(AArea) {}
    const TXlArea &Area() const { return FArea; }
    TXlRange Cells() const { return *this; }

    // Gives every cell the named style (its borders are reset); throws for an unknown name.
    void SetStyle(const QString &AName);
    // Joins the cells into one; a range of one cell stays as it is.
    void SetMergeCells(bool AMerge);
    // Draws (xlContinuous) or clears (xlLineStyleNone) the range's outer edge on one side.
    void SetBorderLineStyle(int AEdge, int ALineStyle);
    // Texts into the cells, the array's [0][0] into the top-left one; cells beyond the array keep theirs.
    void SetValue(const TXlValues &AValues);
    void SetWrapText(bool AWrap);
    void Select();

private:
    TXlWorksheet *FSheet;
    TXlArea FArea;
};

class TXlWorksheet {
public:
    explicit TXlWorksheet(TXlWorkbook *ABook, const QString &AName);
    TXlWorksheet(const TXlWorksheet &) = delete;
    TXlWorksheet &operator=(const TXlWorksheet &) = delete;

    QString Name() const { return FName; }
    void SetName(const QString &AName);
    TXlPageSetup &PageSetup() { return FPageSetup; }
    const TXlPageSetup &PageSetup() const { return FPageSetup; }
    bool DisplayGridlines = true;

    // Columns(AColumn).ColumnWidth in characters of the "Normal" font; throws for a column outside the sheet or
    // a width outside 0 .. 255.
    void SetColumnWidth(int AColumn, double AWidth);
    // Rows(ARow).RowHeight in points; a height above 409 becomes 409. Throws for a row outside the sheet or a
    // negative height.
    void SetRowHeight(int ARow, double AHeight);
    // Range("A1", "B2"): the rectangle the two cells span; throws for a name that is no cell of the sheet.
    TXlRange Range(const QString &AFrom, const QString &ATo);
    // Every cell of the sheet.
    TXlRange Cells() { return TXlRange(this, {1, 1, CXlMaxRows, CXlMaxColumns}); }

    // What is stored, for saving and inspection.
    const std::map<int, double> &ColumnWidths() const { return FColumnWidths; }
    const std::map<int, double> &RowHeights() const { return FRowHeights; }
    const std::vector<TXlArea> &MergedAreas() const { return FMerged; }
    const TXlArea &Selection() const { return FSelection; }
    bool WrapAll() const { return FWrapAll; }
    // Rows that hold cells: 1 .. RowCount().
    int RowCount() const { return int(FRows.size()); }
    // The cells of a row from column 1 on (a row may be shorter than the sheet's widest).
    const std::vector<TXlCell> &RowCells(int ARow) const { return FRows.at(size_t(ARow - 1)); }
    // Null when the cell was never touched.
    const TXlCell *Cell(int ARow, int AColumn) const;
    TXlWorkbook &Workbook() const { return *FBook; }

    // "A1" → row 1, column 1; false for anything that is no cell of the sheet.
    static bool ParseCellName(const QString &AName, int &ARow, int &AColumn);

private:
    friend class TXlRange;
    TXlCell &CellAt(int ARow, int AColumn);

    TXlWorkbook *FBook;
    QString FName;
    TXlPageSetup FPageSetup;
    std::map<int, double> FColumnWidths;
    std::map<int, double> FRowHeights;
    std::vector<TXlArea> FMerged;
    TXlArea FSelection;
    bool FWrapAll = false;
    std::vector<std::vector<TXlCell>> FRows;
};

class TXlWorkbook {
public:
    // One worksheet, named ASheetName.
    explicit TXlWorkbook(const QString &ASheetName);
    TXlWorkbook(const TXlWorkbook &) = delete;
    TXlWorkbook &operator=(const TXlWorkbook &) = delete;

    // Worksheets(1); throws for any other number.
    TXlWorksheet &Worksheets(int AIndex);
    int WorksheetCount() const { return 1; }
    TXlStyles &Styles() { return FStyles; }
    const TXlStyles &Styles() const { return FStyles; }

    // The bytes of the saved workbook. Only xlWorkbookNormal is known; throws for another format, for more
    // cell formats or colours than the format can take, and when the file cannot be built.
    QByteArray SaveAs(int AFileFormat = xlWorkbookNormal) const;

private:
    TXlStyles FStyles;
    std::unique_ptr<TXlWorksheet> FSheet;
};

class TXlWindow {
public:
    explicit TXlWindow(TXlWorksheet *ASheet) : FSheet(ASheet) {}
    void SetDisplayGridlines(bool AShow);

private:
    TXlWorksheet *FSheet;
};

class TXlApplication {
public:
    TXlApplication() = default;
    TXlApplication(const TXlApplication &) = delete;
    TXlApplication &operator=(const TXlApplication &) = delete;

    // Kept for the callers' sake: there is no screen to update and no alert to show.
    bool ScreenUpdating = true;
    bool DisplayAlerts = true;
    // Whether the workbook is to be left to the user; what that means is the caller's concern.
    bool Visible = false;

    // Workbooks.Add: a new workbook with one worksheet, which becomes the active one.
    TXlWorkbook &AddWorkbook(const QString &ASheetName = QStringLiteral("Tabelle1"));
    // Null before the first AddWorkbook and after Quit.
    TXlWorkbook *ActiveWorkbook() const { return FWorkbooks.empty() ? nullptr : FWorkbooks.back().get(); }
    TXlWorksheet *ActiveSheet() const;
    // The window of the active sheet; throws without one.
    TXlWindow ActiveWindow() const;
    // Closes every workbook.
    void Quit();

private:
    std::vector<std::unique_ptr<TXlWorkbook>> FWorkbooks;
};
