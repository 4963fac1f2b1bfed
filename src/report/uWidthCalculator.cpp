#include "uWidthCalculator.h"

#include "QEM.RTL.Metrics.h"
#include "uFilter.h"
#include "uParamManager.h"
#include "uProfile.h"
#include "uReportNavigator.h"
#include "uReportUtils.h"
#include "uSourceInfo.h"
#include "uSources.h"
#include "uUser.h"

#include "ReportDataSet.h"

#include <algorithm>
#include <cmath>
#include <vector>

TWidthCalculator *WidthCalculator = nullptr;

namespace {

double CalculatedWidth(TFileProperty AKind) { return WidthCalculator ? WidthCalculator->GetWidth(AKind) : 0; }

// The widest printed text of each column property, per row kind.
struct TRowWidths {
    QHash<int, double> Folder;
    QHash<int, double> File;
};

// The widths of recently measured texts of one font: rows repeat their texts (a folder's path on each of
// its files, sizes, dates of one minute), and a text's width depends on nothing else. A slot per hash value,
// so the cache stays small however many rows there are.
class TWidthCache {
public:
    template <class F> double Width(const QString &AText, F AMeasure)
    {
        if (FSlots.empty())
            FSlots.resize(CSlots);
        TSlot &Slot = FSlots[qHash(AText) & (CSlots - 1)];
        if (!Slot.Known || Slot.Text != AText) {
            Slot.Text = AText;
            Slot.Width = AMeasure(AText);
            Slot.Known = true;
        }
        return Slot.Width;
    }

private:
    static constexpr size_t CSlots = 1 << 12;
    struct TSlot {
        QString Text;
        double Width = 0;
        bool Known = false;
    };
    std::vector<TSlot> FSlots;
};

} // namespace

TWidthCalculator::TWidthCalculator() : FTextWidthMemo(std::make_unique<TfrxMemoView>())
{
    // The printed cells carry their display's frame; measuring with a full frame keeps its lines out of
    // the text's room.
    FTextWidthMemo->Frame.Edit().Typ = ftAll;
    if (Messenger)
        Messenger->AddReceiver(this);
    SetCalculatedWidthSource(CalculatedWidth);
}

TWidthCalculator::~TWidthCalculator()
{
    SetCalculatedWidthSource(nullptr);
    if (Messenger)
        Messenger->RemoveReceiver(this);
}

void TWidthCalculator::OnMessage(const TMsgInfo &AMsg)
{
    if (AMsg.Msg != msgCalcColumnWidths)
        return;
    // Only the outermost computation lets events in; one asked for from inside them runs through.
    if (Calculate(FDepth == 0 ? FEventPump : TEventPump()) && Messenger)
        Messenger->InformReceivers(msgColumnWidthsCalculated);
}

double TWidthCalculator::GetWidth(TFileProperty AFileProperty) const
{
    return FColWidthInfoDict.value(int(AFileProperty), 0.0);
}

bool TWidthCalculator::ShortCsvPass() const
{
    return FShortCsvPass.value_or(ParamManager && ParamManager->ParamType() == ptCmdMode);
}

double TWidthCalculator::MeasureText(const TfrxFont &AFont, const QString &AText)
{
    if (AText.isEmpty())
        return 0;
    FTextWidthMemo->Font = AFont;
    FTextWidthMemo->SetText(AText);
    const double Width = FTextWidthMemo->CalcWidth();
    // Whole millimetres, with a little room for the noise of the unit's conversion.
    const double MM = std::max(0.0, std::ceil(Width / frUnitsPerMM - 1e-9));
    return MM * frUnitsPerMM;
}

bool TWidthCalculator::Calculate(const TEventPump &APump)
{
    const uint64_t Run = ++FRuns;
    ++FDepth;
    QHash<int, double> Widths;
    bool Done = false;
    try {
        Done = Compute(Widths, APump);
    } catch (...) {
        --FDepth;
        throw;
    }
    --FDepth;
    // A computation that finished while this one let events in saw the newer profile.
    if (Done && Run == FRuns)
        FColWidthInfoDict = std::move(Widths);
    return Done;
}

bool TWidthCalculator::Compute(QHash<int, double> &AWidths, const TEventPump &APump)
{
    if (!Profile)
        return true;
    const TProfile &P = *Profile;
    const TColumnInfoList &Columns = P.Columns();
    const TPeInfoDict &Pe = P.PeInfoDict();
    const TExportType Type = P.ExportType();
    const bool Styles = Settings && Settings->FrExport().ShowStyle(Type);
    const TfrxFont DefaultFont = TfrxMemoView().Font;

    auto &Items = Profile->Filter().FilterInfo().ValidItems();
    std::vector<TFMInfo *> List;
    List.reserve(Items.size());
    for (const auto &Item : Items)
        List.push_back(Item.get());
    const int MaxFolderLevel = SourceInfoRoot ? SourceInfoRoot->GetMaxFolderLevel(List) : 0;

    // Which properties need a width, and whether as the first column.
    QHash<int, bool> Wanted;
    for (int i = 0; i < Columns.Count(); ++i) {
        const TColumnInfo &Column = *Columns.Items(i);
        if (Type == expCsv)
            Wanted.insert(Column.Kind(), false);
        else if (Column.AutoWidth())
            Wanted.insert(Column.Kind(), i == 0);
    }
    if (Wanted.isEmpty())
        return true;

    const TfrxFont HeaderFont = Styles ? ToFrxFont(Pe.PeInfoColumnHeader()->Display().Font()) : DefaultFont;
    const TfrxFont FolderFont = Styles ? ToFrxFont(Pe.PeInfoFolderInfo()->Display().Font()) : DefaultFont;
    const TfrxFont FileFont = Styles ? ToFrxFont(Pe.PeInfoFileInfo()->Display().Font()) : DefaultFont;
    const bool FolderRows = Pe.PeInfoFolderInfo()->Checked();
    const bool FileRows = Pe.PeInfoFileInfo()->Checked();

    QHash<int, double> Header;
    if (Pe.PeInfoColumnHeader()->Checked())
        for (auto It = Wanted.constBegin(); It != Wanted.constEnd(); ++It)
            if (const TColumnInfo *Column = Columns.FindColumn(TFileProperty(It.key())))
                Header.insert(It.key(), MeasureText(HeaderFont, It.key() == sokWhiteSpace ? QStringLiteral(" ")
                                                                                          : Column->Caption()));

    // The rows are walked through the report's own value texts, in the order the report prints them, so
    // numbering, sizes, counts and formats are measured exactly as they appear.
    TRowWidths Rows;
    // The columns still measured, with the names their values are asked for by.
    struct TMeasured {
        int Key;
        QString Name;
    };
    std::vector<TMeasured> Measuring;
    for (auto It = Wanted.keyBegin(); It != Wanted.keyEnd(); ++It)
        Measuring.push_back({*It, GetPropertyName(TFileProperty(*It))});
    // A CSV file's bytes do not depend on how wide its columns are, only on which of them are 0 wide (all
    // their texts empty) and on whether the columns set the paper's width, which the title spans. Where no
    // preview shows the widths, a column is no longer measured once it is known to be wider than 0 and the
    // columns measured so far already set the paper's width (or no title spans it); the others are measured
    // through all rows, so those two answers come out as a full measurement gives them.
    const bool Short = Type == expCsv && ShortCsvPass();
    const bool TitleSpansPaper = Pe.PeInfoTitle()->Checked();
    auto SoFar = [&](int AKey) {
        return std::max({Header.value(AKey, 0.0), Rows.Folder.value(AKey, 0.0), Rows.File.value(AKey, 0.0)});
    };
    auto Settle = [&] {
        if (TitleSpansPaper) {
            double Sum = 0;
            for (auto It = Wanted.constBegin(); It != Wanted.constEnd(); ++It)
                Sum += SoFar(It.key());
            const double SumMM = Sum / ReportUnitsPerMillimetre;
            if (FittedPaperWidth(SumMM, 2 * CCsvMarginMM) != SumMM + 2 * CCsvMarginMM)
                return;
        }
        std::erase_if(Measuring, [&](const TMeasured &AColumn) { return SoFar(AColumn.Key) > 0; });
    };
    if (Short)
        Settle();
    if (!List.empty() && (FolderRows || FileRows) && !Measuring.empty()) {
        TfrxUserDataSet MasterDs, DetailDs;
        QList<TFMInfo *> Folders(List.begin(), List.end());
        TMasterNavigator Master(&MasterDs, Folders);
        TDetailsNavigator Details(&DetailDs, &Master);
        TWidthCache FolderWidths, FileWidths;
        auto Measure = [&](TfrxUserDataSet &ADs, const TfrxFont &AFont, TWidthCache &ACache,
                           QHash<int, double> &AWidths) {
            bool Grew = false;
            for (const TMeasured &Column : Measuring) {
                const double W = ACache.Width(ADs.DisplayText(Column.Name),
                                              [&](const QString &AText) { return MeasureText(AFont, AText); });
                if (W > AWidths.value(Column.Key, 0.0)) {
                    AWidths.insert(Column.Key, W);
                    Grew = true;
                }
            }
            // What is settled changes only with a width.
            if (Short && Grew)
                Settle();
        };
        // The list is not changed while events are let in: the report build this computation serves is
        // running, and the scheduler starts nothing else meanwhile.
        constexpr int CRowsBetweenEvents = 256;
        int Counted = 0;
        auto Continue = [&] { return !APump || ++Counted % CRowsBetweenEvents != 0 || APump(); };
        MasterDs.First();
        while (!MasterDs.Eof() && !Measuring.empty()) {
            if (FolderRows)
                Measure(MasterDs, FolderFont, FolderWidths, Rows.Folder);
            if (!Continue())
                return false;
            DetailDs.First();
            while (!DetailDs.Eof() && !Measuring.empty()) {
                if (FileRows)
                    Measure(DetailDs, FileFont, FileWidths, Rows.File);
                if (!Continue())
                    return false;
                DetailDs.Next();
            }
            MasterDs.Next();
        }
    }

    const bool FolderIcon = Pe.PeInfoFolderInfo()->ShowIcon() && ReportHelper && ReportHelper->CanShowIcon();
    const bool FileIcon = Pe.PeInfoFileInfo()->ShowIcon() && ReportHelper && ReportHelper->CanShowIcon();
    const double Html = Type == expHtml ? 10 : 0;
    for (auto It = Wanted.constBegin(); It != Wanted.constEnd(); ++It) {
        const double H = Header.value(It.key(), 0.0);
        double F = Rows.Folder.value(It.key(), 0.0);
        double D = Rows.File.value(It.key(), 0.0);
        if (It.value()) {
            // The first column also holds the indentation and the row's picture, which is as wide as the
            // row is high.
            F += double(P.Indent()) * MaxFolderLevel;
            D += double(P.Indent()) * (MaxFolderLevel + 1);
            if (FolderIcon)
                F += ReportHelper->GetRowHeight(Pe.PeInfoFolderInfo()->Display().Font()) + Html;
            if (FileIcon)
                D += ReportHelper->GetRowHeight(Pe.PeInfoFileInfo()->Display().Font()) + Html;
        } else if (FolderIcon && Type == expHtml) {
            F += 10;
            D += 10;
        }
        AWidths.insert(It.key(), std::max({H, F, D}));
    }
    return true;
}

void CreateWidthCalculator()
{
    if (!WidthCalculator)
        WidthCalculator = new TWidthCalculator();
}

void FreeWidthCalculator()
{
    delete WidthCalculator;
    WidthCalculator = nullptr;
}
