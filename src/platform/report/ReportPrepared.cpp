/*
 * Stores the pages of a prepare run compactly and rebuilds report objects from them on request.
 * During a build, BeginPage, AddBand and the Add…View calls append a TPage whose bands and cells
 * refer to shared prototypes by number. Their texts are either packed 64-bit handles into a
 * chunked byte store or indexes into a side table of line lists, and ProtoFor and StoreText reuse
 * earlier prototypes and texts through lookup tables that EndBuild drops. Readers then go through
 * ForEachBand, ForEachLook or Page, which clone prototypes into bands and fill in the texts. Once
 * Page has built a page whole, every reader uses that kept tree instead.
 */
#include "ReportPrepared.h"

#include "ReportTextLayout.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// Chunks of the text store grow from the first size to the last, so a small report keeps a small store.
constexpr size_t CFirstChunkBytes = size_t(1) << 13;
// Capacities double from 8 KiB up to this 2 MiB cap (8192, 16384, 32768 …), and a single text
// larger than the current step gets a chunk of exactly its own size, e.g. a 10000-character wide
// text needing 20000 bytes after an 8192-byte chunk.
constexpr size_t CLastChunkBytes = size_t(1) << 21;
// Longer texts go to the side table.
constexpr size_t CLongText = 1 << 16;
// A stored text's length and its place in its chunk fit the bits they have.
static_assert(CLongText <= 0x10000 && 2 * CLongText <= CLastChunkBytes && CLastChunkBytes <= (size_t(1) << 22));
// Slots of the recently stored texts (a power of two).
constexpr size_t CRecentSlots = 1 << 13;

} // namespace

TfrxPreparedPages::TfrxPreparedPages() = default;

TfrxPreparedPages::~TfrxPreparedPages() = default;

// Drops every page, prototype, line list, text chunk and anchor; the EndBuild call also empties
// the build lookups, which hold prototype numbers and text handles that would otherwise point into
// the emptied tables.
void TfrxPreparedPages::Clear()
{
    FPages.clear();
    FProtos.clear();
    FLines.clear();
    FChunks.clear();
    FChunkUsed = 0;
    FAnchors.clear();
    EndBuild();
}

void TfrxPreparedPages::AddAnchor(const QString &AName, int APage, double ATop)
{
    // Only the first place given for a name is kept; later calls with the same name change
    // nothing.
    if (!FAnchors.contains(AName))
        FAnchors.insert(AName, {APage, ATop});
}

bool TfrxPreparedPages::FindAnchor(const QString &AName, int &APage, double &ATop) const
{
    const auto It = FAnchors.constFind(AName);
    if (It == FAnchors.constEnd())
        return false;
    APage = It->Page;
    ATop = It->Top;
    return true;
}

// After this FRecent is empty, so StoreText no longer looks for repeats, and shrink_to_fit gives
// back the slot table's memory; BeginPage refills it when a new build starts.
void TfrxPreparedPages::EndBuild()
{
    FProtosOf.clear();
    FRecent.clear();
    FRecent.shrink_to_fit();
}

// A hand-added page has a Tree but no Properties, Bands or Cells, so every reader takes its Tree
// branch.
void TfrxPreparedPages::Add(std::unique_ptr<TfrxReportPage> APage)
{
    auto Page = std::make_unique<TPage>();
    Page->Tree = std::move(APage);
    FPages.push_back(std::move(Page));
}

const TfrxReportPage *TfrxPreparedPages::PageProperties(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return nullptr;
    const TPage &Page = *FPages[size_t(AIndex)];
    // A page built whole answers its tree, which carries the cloned properties and background;
    // otherwise the stored properties page, which has no bands.
    return Page.Tree ? Page.Tree.get() : Page.Properties.get();
}

std::unique_ptr<TfrxReportPage> TfrxPreparedPages::BuildProperties(const TPage &APage) const
{
    // Copies the properties page and then each of its objects, the background added by BeginPage
    // among them, parenting the copies to the new page.
    std::unique_ptr<TfrxReportPage> Result(static_cast<TfrxReportPage *>(APage.Properties->Clone()));
    for (const auto &Obj : APage.Properties->Objects())
        Obj->Clone()->SetParent(Result.get());
    return Result;
}

TfrxReportPage *TfrxPreparedPages::Page(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return nullptr;
    const TPage &Page = *FPages[size_t(AIndex)];
    // Built once and kept in the mutable Tree; from then on ForEachBand, ForEachLook and
    // PageProperties all use this tree, so edits made to it are what they show.
    if (!Page.Tree) {
        std::unique_ptr<TfrxReportPage> Tree = BuildProperties(Page);
        for (size_t b = 0; b < Page.Bands.size(); ++b)
            BuildBand(Page, b).release()->SetParent(Tree.get());
        Page.Tree = std::move(Tree);
    }
    return Page.Tree.get();
}

std::unique_ptr<TfrxBand> TfrxPreparedPages::BuildBand(const TPage &APage, size_t ABand) const
{
    const TBand &Band = APage.Bands[ABand];
    std::unique_ptr<TfrxBand> Result(static_cast<TfrxBand *>(FProtos[Band.Proto].Object->Clone()));
    Result->Top = Band.Top;
    // A band's cells run from its FirstCell to the next band's FirstCell, or to the page's last
    // cell for the final band; e.g. bands with FirstCell 0, 3, 7 on a page of 9 cells own cells
    // 0–2, 3–6 and 7–8.
    const size_t End = ABand + 1 < APage.Bands.size() ? APage.Bands[ABand + 1].FirstCell : APage.Cells.size();
    for (size_t c = Band.FirstCell; c < End; ++c) {
        const TCell &Cell = APage.Cells[c];
        TfrxComponent *View = FProtos[Cell.Proto].Object->Clone();
        View->SetParent(Result.get());
        // CNoText has every bit set, bit 63 included, so it must be tested before CLines; such a
        // view keeps the lines its cloned prototype already has.
        if (Cell.Text == CNoText)
            continue;
        auto *Memo = static_cast<TfrxMemoView *>(View);
        if (Cell.Text & CLines)
            Memo->Memo = FLines[size_t(Cell.Text & ~CLines)];
        else
            Memo->Memo = frxLayout::SplitLines(StoredText(Cell.Text));
    }
    return Result;
}

void TfrxPreparedPages::ForEachBand(int AIndex, const std::function<void(TfrxBand &)> &AVisit, double ATop,
                                    double ABottom) const
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    const TPage &Page = *FPages[size_t(AIndex)];
    // Equal ATop and ABottom, as with the defaults 0 and 0, mean no range, and every band is
    // visited.
    const bool Range = ATop < ABottom;
    if (Page.Tree) {
        for (TfrxBand *Band : Page.Tree->Bands())
            AVisit(*Band);
        return;
    }
    size_t From = 0;
    if (Range && Page.Ordered) {
        // The first band that may reach ATop: tops below ATop - Reach cannot.
        const double Lowest = ATop - Page.Reach;
        From = size_t(std::lower_bound(Page.Bands.begin(), Page.Bands.end(), Lowest,
                                       [](const TBand &B, double AValue) { return B.Top < AValue; }) -
                      Page.Bands.begin());
        From = From > 0 ? From - 1 : 0;
    }
    for (size_t b = From; b < Page.Bands.size(); ++b) {
        const double Top = Page.Bands[b].Top;
        if (Range) {
            // With ordered tops no later band can start above ABottom, so the walk stops;
            // unordered pages are scanned to the end with the same test skipping bands.
            if (Page.Ordered && Top >= ABottom)
                break;
            if (Top >= ABottom || Top + Page.Reach < ATop)
                continue;
        }
        VisitBand(Page, b, AVisit);
    }
}

// Parents the fresh band to the stored properties page so its views' positions resolve against the
// page. TDetach is declared after Band and so is destroyed before it: it unparents the band when
// AVisit returns or throws, before the unique_ptr frees it.
void TfrxPreparedPages::VisitBand(const TPage &APage, size_t ABand, const std::function<void(TfrxBand &)> &AVisit) const
{
    std::unique_ptr<TfrxBand> Band = BuildBand(APage, ABand);
    Band->SetParent(APage.Properties.get());
    struct TDetach {
        std::unique_ptr<TfrxBand> &B;
        ~TDetach() { B->SetParent(nullptr); }
    } Detach{Band};
    AVisit(*Band);
}

void TfrxPreparedPages::ForEachLook(int AIndex, const std::function<void(TfrxBand &)> &AVisit) const
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    const TPage &Page = *FPages[size_t(AIndex)];
    if (Page.Tree) {
        for (TfrxBand *Band : Page.Tree->Bands())
            AVisit(*Band);
        return;
    }
    // A look: the band's prototype followed by its views' prototypes.
    std::unordered_map<size_t, std::vector<std::vector<uint32_t>>> Seen;
    std::vector<uint32_t> Look;
    for (size_t b = 0; b < Page.Bands.size(); ++b) {
        const size_t End = b + 1 < Page.Bands.size() ? Page.Bands[b + 1].FirstCell : Page.Cells.size();
        Look.assign(1, Page.Bands[b].Proto);
        size_t Hash = Page.Bands[b].Proto;
        for (size_t c = Page.Bands[b].FirstCell; c < End; ++c) {
            Look.push_back(Page.Cells[c].Proto);
            Hash = Hash * 1000003u ^ Page.Cells[c].Proto;
        }
        std::vector<std::vector<uint32_t>> &Known = Seen[Hash];
        // Only the first band of each look is built and visited; e.g. 50 rows that all use the
        // same band and view prototypes yield one visit.
        if (std::find(Known.begin(), Known.end(), Look) != Known.end())
            continue;
        Known.push_back(Look);
        VisitBand(Page, b, AVisit);
    }
}

// ---- building --------------------------------------------------------------------------------------------------

void TfrxPreparedPages::BeginPage(const TfrxReportPage &ATemplate, double AWidth, double AHeight)
{
    // The page keeps a copy of the template's properties, moved to 0, 0 and sized AWidth by
    // AHeight, with a picture view named "_pagebackground" covering it in the template's colour.
    auto Page = std::make_unique<TPage>();
    Page->Properties.reset(static_cast<TfrxReportPage *>(ATemplate.Clone()));
    TfrxReportPage &P = *Page->Properties;
    P.Left = P.Top = 0;
    P.Width = AWidth;
    P.Height = AHeight;
    auto *Background = new TfrxPictureView(&P);
    Background->Name = QStringLiteral("_pagebackground");
    Background->SetBounds(0, 0, AWidth, AHeight);
    Background->Printable = true;
    Background->Color = ATemplate.Color;
    FPages.push_back(std::move(Page));
    // FRecent is empty before the first page of a build and after EndBuild or Clear, so the slot
    // table is allocated once per build.
    if (FRecent.empty())
        FRecent.assign(CRecentSlots, TRecent());
}

// Only valid after BeginPage, since it dereferences the last page's Properties, which a page from
// Add does not have.
TfrxReportPage &TfrxPreparedPages::CurrentPage() { return *FPages.back()->Properties; }

// Reuses an earlier prototype of the same template object at the same ALeft and AWidth whose
// Source snapshot is still SameAs the template. A template changed during the run thus gets a new
// prototype, while unchanged rows share one.
uint32_t TfrxPreparedPages::ProtoFor(const TfrxComponent &ATemplate, double ALeft, double AWidth, bool AIsBand)
{
    std::vector<uint32_t> &Candidates = FProtosOf[&ATemplate];
    for (size_t i = 0; i < Candidates.size(); ++i) {
        const TProto &Proto = FProtos[Candidates[i]];
        if (Proto.Object->Left != ALeft || Proto.Object->Width != AWidth || !Proto.Source->SameAs(ATemplate))
            continue;
        const uint32_t Found = Candidates[i];
        // The latest match is tried first next time: rows mostly repeat the row before.
        std::rotate(Candidates.begin(), Candidates.begin() + ptrdiff_t(i), Candidates.begin() + ptrdiff_t(i) + 1);
        return Found;
    }
    TProto Proto;
    // Source keeps the template as it was, for later SameAs tests; Object is the copy that is
    // moved and cloned into printed bands.
    Proto.Source.reset(ATemplate.Clone());
    Proto.Object.reset(ATemplate.Clone());
    Proto.Object->Left = ALeft;
    Proto.Object->Width = AWidth;
    if (AIsBand)
        Proto.Object->Top = 0;
    else {
        static_cast<TfrxView &>(*Proto.Object).Align = baNone;
        // Bottom is the view's lowest edge and never lies above its Top: Top 5 with Height 12
        // gives 17, and a negative Height gives 5.
        Proto.Bottom = std::max(Proto.Object->Top + Proto.Object->Height, Proto.Object->Top);
    }
    FProtos.push_back(std::move(Proto));
    Candidates.insert(Candidates.begin(), uint32_t(FProtos.size() - 1));
    return uint32_t(FProtos.size() - 1);
}

void TfrxPreparedPages::AddBand(const TfrxBand &ATemplate, double ALeft, double ATop, double AWidth)
{
    TPage &Page = *FPages.back();
    // One band placed above the previous one marks the page unordered for good, which turns off
    // the binary search and the early stop in ForEachBand.
    if (!Page.Bands.empty() && ATop < Page.Bands.back().Top)
        Page.Ordered = false;
    TBand Band;
    Band.Proto = ProtoFor(ATemplate, ALeft, AWidth, true);
    // Cells added after this band, up to the next AddBand, belong to it through this index.
    Band.FirstCell = uint32_t(Page.Cells.size());
    Band.Top = ATop;
    Page.Bands.push_back(Band);
    // Reach grows with the tallest band and, in AddCell, the lowest view bottom, so it bounds how
    // far below a band's top anything of it extends.
    Page.Reach = std::max(Page.Reach, ATemplate.Height);
}

int TfrxPreparedPages::AddCell(const TfrxView &ATemplate, double ALeft, double AWidth, uint64_t AText)
{
    TPage &Page = *FPages.back();
    TCell Cell;
    Cell.Proto = ProtoFor(ATemplate, ALeft, AWidth, false);
    Cell.Text = AText;
    Page.Reach = std::max(Page.Reach, FProtos[Cell.Proto].Bottom);
    Page.Cells.push_back(Cell);
    // This index is the view's number for Lines and SetLines.
    return int(Page.Cells.size()) - 1;
}

int TfrxPreparedPages::AddView(const TfrxView &ATemplate, double ALeft, double AWidth)
{
    return AddCell(ATemplate, ALeft, AWidth, CNoText);
}

int TfrxPreparedPages::AddDataView(const TfrxMemoView &ATemplate, double ALeft, double AWidth, const QString &AText)
{
    // A stored text's length has 16 bits, so texts of 65536 characters or more are split into
    // lines once and go to the side table.
    if (size_t(AText.size()) >= CLongText) {
        FLines.push_back(frxLayout::SplitLines(AText));
        return AddCell(ATemplate, ALeft, AWidth, CLines | uint64_t(FLines.size() - 1));
    }
    return AddCell(ATemplate, ALeft, AWidth, StoreText(AText));
}

int TfrxPreparedPages::AddLinesView(const TfrxMemoView &ATemplate, double ALeft, double AWidth,
                                    const QStringList &ALines)
{
    // The cell is first added without text so that its prototype is known; only lines that differ
    // from that prototype's take a side-table entry.
    const int Index = AddCell(ATemplate, ALeft, AWidth, CNoText);
    TCell &Cell = FPages.back()->Cells[size_t(Index)];
    // Lines as the template has them are the prototype's own.
    if (!(ALines == static_cast<const TfrxMemoView &>(*FProtos[Cell.Proto].Object).Memo)) {
        FLines.push_back(ALines);
        Cell.Text = CLines | uint64_t(FLines.size() - 1);
    }
    return Index;
}

QStringList TfrxPreparedPages::Lines(int APage, int AView) const
{
    // Neither number is range-checked: both must be a page and view number from this build.
    const TCell &Cell = FPages[size_t(APage)]->Cells[size_t(AView)];
    if (Cell.Text == CNoText)
        return static_cast<const TfrxMemoView &>(*FProtos[Cell.Proto].Object).Memo;
    if (Cell.Text & CLines)
        return FLines[size_t(Cell.Text & ~CLines)];
    return frxLayout::SplitLines(StoredText(Cell.Text));
}

void TfrxPreparedPages::SetLines(int APage, int AView, const QStringList &ALines)
{
    TCell &Cell = FPages[size_t(APage)]->Cells[size_t(AView)];
    // CNoText also has bit 63 set, so it is excluded before the cell's own side-table entry is
    // reused. Any other cell gets a new entry, and a stored text it had stays in the store.
    if (Cell.Text != CNoText && (Cell.Text & CLines)) {
        FLines[size_t(Cell.Text & ~CLines)] = ALines;
        return;
    }
    FLines.push_back(ALines);
    Cell.Text = CLines | uint64_t(FLines.size() - 1);
}

uint64_t TfrxPreparedPages::StoreText(QStringView AText)
{
    const size_t Length = size_t(AText.size());
    // Texts repeat (a folder's path on each of its files, sizes, dates of one minute): one copy each.
    TRecent *Slot = nullptr;
    // Each text hashes to one slot: a hit returns the earlier handle so equal texts share bytes,
    // and a miss later overwrites the slot with this text's handle.
    if (!FRecent.empty()) {
        Slot = &FRecent[qHash(AText) & (CRecentSlots - 1)];
        if (Slot->Text != CNoText && StoredTextIs(Slot->Text, AText))
            return Slot->Text;
    }
    // One character above 255 makes the whole text two bytes per character; e.g. "abc" takes 3
    // bytes, "ab€" takes 6.
    const bool Wide = std::any_of(AText.begin(), AText.end(), [](QChar C) { return C.unicode() > 0xFF; });
    const size_t Bytes = Wide ? Length * 2 : Length;
    // A wide text starts at an even place.
    size_t At = FChunks.empty() ? 0 : (FChunkUsed + (Wide ? FChunkUsed % 2 : 0));
    // A new chunk is made only when the text does not fit. Earlier chunks are never reallocated,
    // so handles already given out stay valid.
    if (FChunks.empty() || At + Bytes > FChunks.back().Capacity) {
        const size_t Capacity = std::max(
            Bytes, FChunks.empty() ? CFirstChunkBytes : std::min(CLastChunkBytes, FChunks.back().Capacity * 2));
        // The chunk number has 18 bits (CChunkMask), so one more chunk could not be named in a
        // handle.
        if (FChunks.size() > CChunkMask)
            throw std::length_error("the prepared pages' text store is full");
        FChunks.push_back({std::make_unique_for_overwrite<char[]>(Capacity), Capacity});
        At = 0;
    }
    char *Target = FChunks.back().Bytes.get() + At;
    if (Wide)
        std::memcpy(Target, AText.constData(), Bytes);
    else
        for (size_t i = 0; i < Length; ++i)
            Target[i] = char(AText[qsizetype(i)].unicode());
    FChunkUsed = At + Bytes;
    // E.g. 5 narrow characters at place 100 of chunk 2 pack to (2 << 22) | (5 << 40) | 100.
    const uint64_t Text =
        (uint64_t(FChunks.size() - 1) << CChunkShift) | (uint64_t(Length) << CLengthShift) | At | (Wide ? CWide : 0);
    if (Slot)
        Slot->Text = Text;
    return Text;
}

const char *TfrxPreparedPages::StoredBytes(uint64_t AStored) const
{
    // Unpacks the chunk number and the place in that chunk from the handle.
    return FChunks[size_t((AStored >> CChunkShift) & CChunkMask)].Bytes.get() + (AStored & CPlaceMask);
}

QString TfrxPreparedPages::StoredText(uint64_t AStored) const
{
    const qsizetype Length = StoredLength(AStored);
    if (Length == 0)
        return QString();
    const char *Bytes = StoredBytes(AStored);
    if (AStored & CWide)
        return QString(reinterpret_cast<const QChar *>(Bytes), Length);
    return QString::fromLatin1(Bytes, Length);
}

bool TfrxPreparedPages::StoredTextIs(uint64_t AStored, QStringView AText) const
{
    const qsizetype Length = StoredLength(AStored);
    if (AText.size() != Length)
        return false;
    if (Length == 0)
        return true;
    const char *Bytes = StoredBytes(AStored);
    if (AStored & CWide)
        return QStringView(reinterpret_cast<const QChar *>(Bytes), Length) == AText;
    for (qsizetype i = 0; i < Length; ++i)
        if (AText[i].unicode() != uchar(Bytes[i]))
            return false;
    return true;
}
