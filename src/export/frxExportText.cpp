#include "frxExportText.h"

#include "QEM.RTL.Rounding.h"
#include "QEM.RTL.TextEncoding.h"
#include "ReportEngine.h"
#include "frxExportFile.h"
#include "frxExportMatrix.h"

#include <algorithm>
#include <limits>

namespace {

// One run of characters put onto the character matrix: ALead blanks, the text, then blanks up to ATotal. The
// matrix itself is never held whole: a 70,000-row page with one-unit character cells would take hundreds of
// megabytes, so the runs are recorded and each row is put together when it is needed.
struct TCharRun {
    int Row = 0;
    int Col = 0;
    int Lead = 0;
    int Total = 0;
    quint32 Offset = 0; // into the text pool
    int Length = 0;
};

class TCharMatrix {
public:
    TCharMatrix(int AColumns, int ARows) : FColumns(AColumns), FRows(ARows) {}

    void Put(int ARow, int ACol, const std::u32string &AText, int ALead, int ATotal)
    {
        if (ARow < 0 || ARow >= FRows || ATotal <= 0)
            return;
        TCharRun Run;
        Run.Row = ARow;
        Run.Col = ACol;
        Run.Lead = ALead;
        Run.Total = ATotal;
        Run.Offset = quint32(FPool.size());
        Run.Length = int(AText.size());
        FPool += AText;
        FRuns.push_back(Run);
    }
    void PutRepeated(int ARow, int ACol, char32_t AChar, int ACount)
    {
        if (ACount > 0)
            Put(ARow, ACol, std::u32string(size_t(ACount), AChar), 0, ACount);
    }

    int Columns() const { return FColumns; }
    int Rows() const { return FRows; }

    // Calls AVisit(row, characters, used width) for every row that holds runs, top to bottom; the characters
    // beyond the used width are blanks.
    template <class F> void ForEachRow(F AVisit)
    {
        if (!FSorted) {
            std::stable_sort(FRuns.begin(), FRuns.end(),
                             [](const TCharRun &A, const TCharRun &B) { return A.Row < B.Row; });
            FSorted = true;
        }
        std::u32string Line;
        size_t i = 0;
        while (i < FRuns.size()) {
            const int Row = FRuns[i].Row;
            Line.clear();
            for (; i < FRuns.size() && FRuns[i].Row == Row; ++i) {
                const TCharRun &Run = FRuns[i];
                for (int k = 0; k < Run.Total; ++k) {
                    const int Col = Run.Col + k;
                    if (Col < 0)
                        continue;
                    if (Col >= FColumns)
                        break;
                    const int t = k - Run.Lead;
                    const char32_t C = t >= 0 && t < Run.Length ? FPool[Run.Offset + size_t(t)] : U' ';
                    if (size_t(Col) >= Line.size())
                        Line.resize(size_t(Col) + 1, U' ');
                    Line[size_t(Col)] = C;
                }
            }
            AVisit(Row, Line);
        }
    }

private:
    int FColumns, FRows;
    std::vector<TCharRun> FRuns;
    std::u32string FPool;
    bool FSorted = false;
};

qsizetype CharacterCount(const QString &AText)
{
    qsizetype Count = 0;
    for (QChar C : AText)
        if (!C.isLowSurrogate())
            ++Count;
    return Count;
}

int ClampedRound(double AValue)
{
    const double Limit = double(std::numeric_limits<int>::max() / 2);
    return int(Round(std::clamp(AValue, -Limit, Limit)));
}

std::u32string ToCharacters(const QString &AText)
{
    const QList<uint> Ucs4 = AText.toUcs4();
    return std::u32string(Ucs4.begin(), Ucs4.end());
}

} // namespace

void TfrxSimpleTextExport::WritePage(TfrxReportPage *APage)
{
    const TfrxIEMatrix &Matrix = Grid();
    // The character cell of the page: the smallest width and height any text needs.
    double PX = 65535, PY = 65535;

    // The character cell: narrow and low enough for every text to fit its object at its font size.
    for (int i = 0; i < Matrix.GetObjectsCount(); ++i) {
        const TfrxIEMObject *Obj = Matrix.GetObjectById(i);
        const double Size = Obj->Style ? Obj->Style->Font.Size : 0;
        qsizetype Longest = 0;
        for (const QString &Line : Obj->Memo)
            Longest = std::max(Longest, CharacterCount(Line));
        double Cand = std::numeric_limits<double>::infinity();
        if (Longest == 0)
            Cand = 1;
        else if (Size > 0)
            Cand = Obj->Width * 6 / (double(Longest) * Size);
        Cand = std::max(Cand, 1.0);
        if (Cand < PX)
            PX = Cand;
        if (!Obj->Memo.isEmpty() && Size > 0) {
            const double CandY = Obj->Height * 5 / (double(Obj->Memo.size()) * Size);
            if (CandY != 0 && CandY < PY)
                PY = CandY;
        }
    }
    const double PageWidth = APage ? APage->Width : Matrix.MaxWidth();
    const double PageHeight = APage ? APage->Height : Matrix.MaxHeight();
    TCharMatrix Chars(ClampedRound(PageWidth / PX), ClampedRound(PageHeight / PY));

    auto Draw = [&](const TfrxIEMObject &AObj) {
        const int a = int(Round(AObj.Left / PX)), c = int(Round(AObj.Top / PY));
        const int cw = int(Round(AObj.Width / PX)), ch = int(Round(AObj.Height / PY));
        const int Field = cw - 2;
        const TfrxHAlign Align = AObj.Style ? AObj.Style->HAlign : haLeft;
        for (qsizetype i = 0; i < AObj.Memo.size(); ++i) {
            const std::u32string Text = ToCharacters(AObj.Memo[i]);
            const int Len = int(Text.size());
            int Lead = 0;
            if (Align == haRight)
                Lead = std::max(0, Field - Len);
            else if (Align == haCenter)
                Lead = std::max(0, Field / 2 - Len / 2);
            Chars.Put(c + int(i), a, Text, Lead, std::max(Lead + Len, Field));
        }
        if (Frames && AObj.Style) {
            const int Typ = AObj.Style->FrameTyp;
            for (int Row = c; Row < c + ch; ++Row) {
                if (Typ & ftLeft)
                    Chars.PutRepeated(Row, a - 1, U'|', 1);
                if (Typ & ftRight)
                    Chars.PutRepeated(Row, a + cw - 2, U'|', 1);
            }
            if (Typ & ftTop)
                Chars.PutRepeated(c - 1, a - 1, U'-', cw);
            if (Typ & ftBottom)
                Chars.PutRepeated(c + ch - 1, a - 1, U'-', cw);
        }
    };
    // An object spanning several cells of a row is drawn once for them: drawing it again at once would put the
    // same characters in the same places.
    for (int y = 0; y < Matrix.Height() - 1; ++y) {
        int Last = -1;
        for (int x = 0; x < Matrix.Width(); ++x) {
            const int Index = Matrix.GetCell(x, y);
            if (Index != -1 && Index != Last)
                Draw(*Matrix.GetObjectById(Index));
            Last = Index;
        }
    }

    // Blank columns: one pass deciding which columns stay, the same as deleting them one by one.
    std::vector<char> Used(size_t(std::max(Chars.Columns(), 0)), 0);
    Chars.ForEachRow([&](int, const std::u32string &ALine) {
        for (size_t c = 0; c < ALine.size(); ++c)
            if (ALine[c] != U' ')
                Used[c] = 1;
    });
    std::vector<char> Keep(Used.size(), 1);
    if (DeleteEmptyColumns) {
        int Allowance = 2;
        for (size_t c = 0; c + 1 < Keep.size(); ++c) {
            if (Used[c])
                Allowance = 2;
            else if (Allowance > 0)
                --Allowance;
            else
                Keep[c] = 0;
        }
    }

    QByteArray Buffer;
    auto Flush = [&](bool AAlways) {
        if (Buffer.size() >= (1 << 20) || (AAlways && !Buffer.isEmpty())) {
            File().Write(Buffer);
            Buffer.clear();
        }
    };
    const QByteArray LineEnd("\r\n");
    int NextRow = 0;
    auto BlankRowsUpTo = [&](int ARow) {
        if (EmptyLines)
            for (; NextRow < ARow; ++NextRow)
                Buffer += LineEnd;
        NextRow = ARow;
    };
    std::u32string Out;
    Chars.ForEachRow([&](int ARow, const std::u32string &ALine) {
        BlankRowsUpTo(ARow);
        Out.clear();
        for (size_t c = 0; c < ALine.size(); ++c)
            if (Keep[c])
                Out += ALine[c];
        while (!Out.empty() && Out.back() < 33)
            Out.pop_back();
        if (!Out.empty() || EmptyLines)
            Buffer += TextToFileBytes(QString::fromUcs4(Out.data(), qsizetype(Out.size()))) + LineEnd;
        NextRow = ARow + 1;
        Flush(false);
    });
    BlankRowsUpTo(Chars.Rows());
    if (PageBreaks)
        Buffer += '\f';
    Flush(true);
}

std::unique_ptr<TfrxCustomExportFilter> CreateTextExportFilter(bool AOpenAfterExport)
{
    auto Filter = std::make_unique<TfrxSimpleTextExport>();
    Filter->OpenAfterExport = AOpenAfterExport;
    Filter->Frames = true;
    Filter->EmptyLines = false;
    Filter->PageBreaks = false;
    Filter->ShowDialog = false;
    return Filter;
}
