/*
 * An in-memory workbook with a single worksheet that the program edits through a small object
 * model and saves as a BIFF8 file. Styles are kept by name and referred to from cells by their
 * index. Value arrays hold sparse texts that a range copies into the sheet. A range marks an area
 * whose cells it creates on demand through CellAt, and the sheet keeps its rows as vectors of
 * cells grown as needed. The application owns the workbooks, and every misuse is reported by
 * throwing TXlError.
 */
#include "Spreadsheet.h"

#include "private/Biff8Writer.h"

#include <algorithm>
#include <cmath>

// ---- styles ------------------------------------------------------------------------------------------------

TXlStyle &TXlStyles::Add(const QString &AName)
{
    // A name is 1 to 255 characters long; duplicates are matched case-insensitively, and "Normal"
    // is reserved in any letter case.
    if (AName.isEmpty() || AName.size() > 255)
        throw TXlError("a style name has 1 to 255 characters");
    if (IndexOf(AName) >= 0 || AName.compare(QLatin1String("Normal"), Qt::CaseInsensitive) == 0)
        throw TXlError("the style name is already taken");
    // Each style is held through a unique_ptr, so the returned reference stays valid while the
    // vector grows.
    FStyles.push_back(std::make_unique<TXlStyle>(AName));
    return *FStyles.back();
}

int TXlStyles::IndexOf(const QString &AName) const
{
    // This is a linear, case-insensitive search. The index is the style's position in the order of
    // adding, which is what cells store, and -1 means no match.
    for (size_t I = 0; I < FStyles.size(); ++I)
        if (FStyles[I]->Name().compare(AName, Qt::CaseInsensitive) == 0)
            return int(I);
    return -1;
}

// ---- value arrays ------------------------------------------------------------------------------------------

TXlValues::TXlValues(int ARows, int AColumns)
    : FRows(std::max(ARows, 0)), FColumns(std::max(AColumns, 0)), FTexts(size_t(FRows))
{
}

// Setting an empty text erases the entry, so the array only ever holds texts that are not empty.
void TXlValues::Set(int ARow, int AColumn, const QString &AText)
{
    if (ARow < 0 || ARow >= FRows || AColumn < 0 || AColumn >= FColumns)
        throw TXlError("the value lies outside the array");
    if (AText.isEmpty())
        FTexts[size_t(ARow)].erase(AColumn);
    else
        FTexts[size_t(ARow)][AColumn] = AText;
}

QString TXlValues::Get(int ARow, int AColumn) const
{
    // Unlike Set, a read outside the array never throws: a bad row or an absent column both give
    // an empty string.
    if (ARow < 0 || ARow >= FRows)
        return QString();
    const auto &Row = FTexts[size_t(ARow)];
    const auto It = Row.find(AColumn);
    return It == Row.end() ? QString() : It->second;
}

// ---- ranges ------------------------------------------------------------------------------------------------

void TXlRange::SetStyle(const QString &AName)
{
    const int Index = FSheet->Workbook().Styles().IndexOf(AName);
    // An unknown name throws before any cell is touched.
    if (Index < 0)
        throw TXlError("there is no style of that name");
    for (int R = FArea.Row; R <= FArea.LastRow(); ++R)
        for (int C = FArea.Column; C <= FArea.LastColumn(); ++C) {
            TXlCell &Cell = FSheet->CellAt(R, C);
            Cell.Style = Index;
            // Applying a style clears the cell's border bits, so borders have to be set after the
            // style.
            Cell.Borders = 0;
        }
}

void TXlRange::SetMergeCells(bool AMerge)
{
    std::vector<TXlArea> &Merged = FSheet->FMerged;
    // The test is an inclusive rectangle overlap: A1:B2 and B2:C3 overlap because they share B2.
    auto Overlaps = [this](const TXlArea &A) {
        return A.Row <= FArea.LastRow() && FArea.Row <= A.LastRow() && A.Column <= FArea.LastColumn() &&
               FArea.Column <= A.LastColumn();
    };
    // Merging swallows the areas the range touches; unmerging dissolves them.
    Merged.erase(std::remove_if(Merged.begin(), Merged.end(), Overlaps), Merged.end());
    // A single-cell range still dissolves the merges it touches but adds none of its own.
    if (AMerge && (FArea.Rows > 1 || FArea.Columns > 1))
        Merged.push_back(FArea);
}

void TXlRange::SetBorderLineStyle(int AEdge, int ALineStyle)
{
    if (ALineStyle != xlContinuous && ALineStyle != xlLineStyleNone)
        throw TXlError("only continuous lines are known");
    const bool On = ALineStyle == xlContinuous;
    auto Mark = [On](TXlCell &ACell, uint8_t ABit) {
        // Only the one edge bit is set or cleared; the cell's other edges keep theirs.
        ACell.Borders = On ? uint8_t(ACell.Borders | ABit) : uint8_t(ACell.Borders & ~ABit);
    };
    switch (AEdge) {
    case xlEdgeLeft:
    case xlEdgeRight: {
        // Only the outer edge of the range is marked. For B2:D4, the right edge sets the right bit
        // on column D in rows 2 to 4, and inner cells are left alone.
        const int C = AEdge == xlEdgeLeft ? FArea.Column : FArea.LastColumn();
        for (int R = FArea.Row; R <= FArea.LastRow(); ++R)
            Mark(FSheet->CellAt(R, C), AEdge == xlEdgeLeft ? CXlBorderLeft : CXlBorderRight);
        break;
    }
    case xlEdgeTop:
    case xlEdgeBottom: {
        const int R = AEdge == xlEdgeTop ? FArea.Row : FArea.LastRow();
        for (int C = FArea.Column; C <= FArea.LastColumn(); ++C)
            Mark(FSheet->CellAt(R, C), AEdge == xlEdgeTop ? CXlBorderTop : CXlBorderBottom);
        break;
    }
    default:
        // An unknown edge throws before any cell is marked.
        throw TXlError("unknown border edge");
    }
}

void TXlRange::SetValue(const TXlValues &AValues)
{
    // The copy covers the overlap of range and array, e.g. a 3×3 range and a 2×5 array give 2 rows
    // and 3 columns.
    const int Rows = std::min(FArea.Rows, AValues.Rows());
    const int Columns = std::min(FArea.Columns, AValues.Columns());
    for (int R = 0; R < Rows; ++R) {
        const int SheetRow = FArea.Row + R;
        // Cells that exist lose texts the array does not give; new cells are made only for texts.
        if (SheetRow <= FSheet->RowCount()) {
            std::vector<TXlCell> &Cells = FSheet->FRows[size_t(SheetRow - 1)];
            for (int C = 0; C < Columns; ++C) {
                const size_t Index = size_t(FArea.Column + C - 1);
                if (Index < Cells.size())
                    Cells[Index].Value.clear();
            }
        }
        // The array's column keys are 0-based offsets from the range's first column, and the loop
        // stops at the first key outside the copied columns.
        for (const auto &[Column, Text] : AValues.FTexts[size_t(R)]) {
            if (Column >= Columns)
                break;
            QString Value = Text;
            if (Value.size() > CXlMaxCellText)
                Value.truncate(Value.at(CXlMaxCellText - 1).isHighSurrogate() ? CXlMaxCellText - 1 : CXlMaxCellText);
            FSheet->CellAt(SheetRow, FArea.Column + Column).Value = Value;
        }
    }
}

void TXlRange::SetWrapText(bool AWrap)
{
    // The range counts as the whole sheet only when it starts at A1 and spans the maximum rows and
    // columns.
    if (FArea.Row == 1 && FArea.Column == 1 && FArea.Rows == CXlMaxRows && FArea.Columns == CXlMaxColumns) {
        // The whole sheet: every cell, also those still to come.
        FSheet->FWrapAll = AWrap;
        for (std::vector<TXlCell> &Row : FSheet->FRows)
            for (TXlCell &Cell : Row)
                Cell.Wrap = AWrap;
        return;
    }
    // For any other range, CellAt creates a cell at every position in the area.
    for (int R = FArea.Row; R <= FArea.LastRow(); ++R)
        for (int C = FArea.Column; C <= FArea.LastColumn(); ++C)
            FSheet->CellAt(R, C).Wrap = AWrap;
}

// This only records the area; no cells are created or changed.
void TXlRange::Select() { FSheet->FSelection = FArea; }

// ---- worksheets --------------------------------------------------------------------------------------------

TXlWorksheet::TXlWorksheet(TXlWorkbook *ABook, const QString &AName) : FBook(ABook) { SetName(AName); }

void TXlWorksheet::SetName(const QString &AName)
{
    static const QString Forbidden = QStringLiteral(":\\/?*[]");
    // Control characters below 32 are refused along with the listed characters.
    if (AName.isEmpty() || AName.size() > 31 ||
        std::any_of(AName.begin(), AName.end(), [](QChar C) { return Forbidden.contains(C) || C.unicode() < 32; }))
        throw TXlError("a sheet name has 1 to 31 characters and none of : \\ / ? * [ ]");
    FName = AName;
}

void TXlWorksheet::SetColumnWidth(int AColumn, double AWidth)
{
    if (AColumn < 1 || AColumn > CXlMaxColumns)
        throw TXlError("the column lies outside the sheet");
    // Written as a negated range check so that NaN is rejected as well.
    if (!(AWidth >= 0 && AWidth <= CXlMaxColumnWidth))
        throw TXlError("a column width lies between 0 and 255");
    FColumnWidths[AColumn] = AWidth;
}

void TXlWorksheet::SetRowHeight(int ARow, double AHeight)
{
    if (ARow < 1 || ARow > CXlMaxRows)
        throw TXlError("the row lies outside the sheet");
    if (!(AHeight >= 0))
        throw TXlError("a row height is not negative");
    // A negative height or NaN throws, while a height above the maximum is clamped rather than
    // rejected.
    FRowHeights[ARow] = std::min(AHeight, CXlMaxRowHeight);
}

TXlRange TXlWorksheet::Range(const QString &AFrom, const QString &ATo)
{
    int R1 = 0, C1 = 0, R2 = 0, C2 = 0;
    if (!ParseCellName(AFrom, R1, C1) || !ParseCellName(ATo, R2, C2))
        throw TXlError("no cell of that name");
    TXlArea Area;
    // The corners may come in either order: "C3" and "A1" both give row 1, column 1, 3 rows and 3
    // columns.
    Area.Row = std::min(R1, R2);
    Area.Column = std::min(C1, C2);
    Area.Rows = std::abs(R2 - R1) + 1;
    Area.Columns = std::abs(C2 - C1) + 1;
    return TXlRange(this, Area);
}

const TXlCell *TXlWorksheet::Cell(int ARow, int AColumn) const
{
    // This read never creates cells; a cell that was never made gives null.
    if (ARow < 1 || ARow > RowCount() || AColumn < 1)
        return nullptr;
    const std::vector<TXlCell> &Row = FRows[size_t(ARow - 1)];
    return size_t(AColumn) <= Row.size() ? &Row[size_t(AColumn - 1)] : nullptr;
}

TXlCell &TXlWorksheet::CellAt(int ARow, int AColumn)
{
    // Rows and columns count from 1. New cells have an empty value, style -1 (the same value
    // IndexOf gives for no match), no borders, and the sheet's wrap-all flag.
    if (size_t(ARow) > FRows.size())
        FRows.resize(size_t(ARow));
    std::vector<TXlCell> &Row = FRows[size_t(ARow - 1)];
    if (size_t(AColumn) > Row.size())
        Row.resize(size_t(AColumn), TXlCell{QString(), -1, 0, FWrapAll});
    return Row[size_t(AColumn - 1)];
}

bool TXlWorksheet::ParseCellName(const QString &AName, int &ARow, int &AColumn)
{
    qsizetype I = 0;
    long Column = 0;
    // Up to three letters are read as bijective base 26, so "AB" gives 1 × 26 + 2 = 28; a fourth
    // letter then fails the digit test below.
    while (I < AName.size() && I < 3) {
        const char16_t C = QChar::toUpper(AName.at(I).unicode());
        if (C < u'A' || C > u'Z')
            break;
        Column = Column * 26 + (C - u'A' + 1);
        ++I;
    }
    // The name fails when it has no letters, no digits, or a column past the sheet.
    if (I == 0 || I == AName.size() || Column > CXlMaxColumns)
        return false;
    long Row = 0;
    for (qsizetype J = I; J < AName.size(); ++J) {
        const char16_t C = AName.at(J).unicode();
        // Row digits may not start with 0 and may be at most six long, so "B12" gives row 12,
        // column 2, while "B012" fails.
        if (C < u'0' || C > u'9' || (J == I && C == u'0') || J - I >= 6)
            return false;
        Row = Row * 10 + (C - u'0');
    }
    if (Row < 1 || Row > CXlMaxRows)
        return false;
    ARow = int(Row);
    AColumn = int(Column);
    return true;
}

// ---- workbooks ---------------------------------------------------------------------------------------------

TXlWorkbook::TXlWorkbook(const QString &ASheetName) : FSheet(std::make_unique<TXlWorksheet>(this, ASheetName)) {}

TXlWorksheet &TXlWorkbook::Worksheets(int AIndex)
{
    // The one worksheet is reached by index 1 only.
    if (AIndex != 1)
        throw TXlError("the workbook has one worksheet");
    return *FSheet;
}

QByteArray TXlWorkbook::SaveAs(int AFileFormat) const
{
    // Only the Excel 97-2003 format is accepted, and the file is returned as bytes rather than
    // written to disk.
    if (AFileFormat != xlWorkbookNormal)
        throw TXlError("only the Excel 97-2003 workbook can be saved");
    return WriteBiff8File(*this, *FSheet);
}

// ---- application -------------------------------------------------------------------------------------------

TXlWorkbook &TXlApplication::AddWorkbook(const QString &ASheetName)
{
    // Each workbook is held through a unique_ptr, so the returned reference stays valid while more
    // books are added.
    FWorkbooks.push_back(std::make_unique<TXlWorkbook>(ASheetName));
    return *FWorkbooks.back();
}

TXlWorksheet *TXlApplication::ActiveSheet() const
{
    TXlWorkbook *Book = ActiveWorkbook();
    // Gives null when there is no active workbook; ActiveWindow throws in that case instead.
    return Book ? &Book->Worksheets(1) : nullptr;
}

TXlWindow TXlApplication::ActiveWindow() const
{
    TXlWorksheet *Sheet = ActiveSheet();
    if (!Sheet)
        throw TXlError("no workbook is open");
    return TXlWindow(Sheet);
}

// All workbooks are destroyed, so every workbook, sheet and range reference obtained earlier is no
// longer valid.
void TXlApplication::Quit() { FWorkbooks.clear(); }

void TXlWindow::SetDisplayGridlines(bool AShow) { FSheet->DisplayGridlines = AShow; }
