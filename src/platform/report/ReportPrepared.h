#pragma once

// The pages a prepare run made, held compactly. A prepared band is mostly a copy of its template band's
// views with new texts, so the pages keep each distinct copy once (a prototype: a view or band as the
// template looked when it was printed, at its place in the band) and per printed view only the prototype's
// number and its text. The texts of data fields lie in one text store per report. Pages, bands and views are
// built as objects only when somebody asks: the preview, printing and the export run build one band at a
// time; Page builds a whole page (and keeps it, so that changes made to it are what the others see).

#include "ReportModel.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TfrxPreparedPages {
public:
    TfrxPreparedPages();
    ~TfrxPreparedPages();
    TfrxPreparedPages(const TfrxPreparedPages &) = delete;
    TfrxPreparedPages &operator=(const TfrxPreparedPages &) = delete;

    int Count() const { return int(FPages.size()); }
    // The whole page with its bands and views, built on the first request and kept until the pages are
    // cleared. For callers that look at a page or two; the preview, printing and export go band by band.
    TfrxReportPage *Page(int AIndex) const;
    // The page's own properties (size, paper, margins, colour) and its background view "_pagebackground"
    // (its first object), without the bands.
    const TfrxReportPage *PageProperties(int AIndex) const;
    void Clear();
    // Appends a page built by hand, for callers that assemble prepared pages without a prepare run.
    void Add(std::unique_ptr<TfrxReportPage> APage);

    // Calls AVisit for the bands of a page in print order, each built with its views and placed on the page
    // (so absolute positions are right), and freed again after the call. With ATop < ABottom only bands whose
    // views may reach into that vertical range (report units from the page's top) are visited.
    void ForEachBand(int AIndex, const std::function<void(TfrxBand &)> &AVisit, double ATop = 0,
                     double ABottom = 0) const;

    // Calls AVisit, as ForEachBand does, for one band of each look on the page: bands whose band and views are
    // of the same prototypes lie the same way and differ only in their texts. Every band of a page built whole.
    void ForEachLook(int AIndex, const std::function<void(TfrxBand &)> &AVisit) const;

    // Building, for the prepare run. A page starts as a copy of its template's properties with the given size;
    // bands follow in print order. AddBand copies the band (as its template now is) to ALeft, ATop with
    // AWidth; AddView adds a view to the last band at ALeft with AWidth (its template's other properties as
    // they now are). A memo's printed lines are given either as the raw text of a data field (split into lines
    // as the memo's text is) or as ready lines. Answers the view's number on its page, for SetLines.
    void BeginPage(const TfrxReportPage &ATemplate, double AWidth, double AHeight);
    TfrxReportPage &CurrentPage();
    void AddBand(const TfrxBand &ATemplate, double ALeft, double ATop, double AWidth);
    int AddView(const TfrxView &ATemplate, double ALeft, double AWidth);
    int AddDataView(const TfrxMemoView &ATemplate, double ALeft, double AWidth, const QString &AText);
    int AddLinesView(const TfrxMemoView &ATemplate, double ALeft, double AWidth, const QStringList &ALines);
    // The lines of a view added with AddLinesView, and their replacement.
    QStringList Lines(int APage, int AView) const;
    void SetLines(int APage, int AView, const QStringList &ALines);
    // Ends the build: the lookup tables of the run are dropped.
    void EndBuild();

    // Named places that links lead to: a page (counted from 0) and a top on it (report units from the paper's
    // top). A name given twice keeps its first place.
    void AddAnchor(const QString &AName, int APage, double ATop);
    bool FindAnchor(const QString &AName, int &APage, double &ATop) const;

private:
    // A view's printed text: none (the prototype's own lines), a data text in the store, or lines of the side
    // table.
    // Packed: a page holds one for every printed view.
    struct [[gnu::packed]] TCell {
        uint64_t Text = 0; // CNoText, CLines with the side table's index, or a stored text
        uint32_t Proto = 0;
    };
    struct TBand {
        uint32_t Proto = 0;
        uint32_t FirstCell = 0; // index into the page's cells
        double Top = 0;
    };
    struct TProto {
        std::unique_ptr<TfrxComponent> Source; // the template as it was
        std::unique_ptr<TfrxComponent> Object; // the copy as it is printed
        double Bottom = 0;                     // views: the lowest edge within the band
    };
    struct TPage {
        std::unique_ptr<TfrxReportPage> Properties;
        mutable std::unique_ptr<TfrxReportPage> Tree; // hand-added, or built by Page
        // Chunked: a long page grows without copying what it holds.
        std::deque<TBand> Bands;
        std::deque<TCell> Cells;
        double Reach = 0;    // how far below its top any band's views reach
        bool Ordered = true; // band tops never decrease
    };

    static constexpr uint64_t CNoText = ~uint64_t(0);
    static constexpr uint64_t CLines = uint64_t(1) << 63;

    uint32_t ProtoFor(const TfrxComponent &ATemplate, double ALeft, double AWidth, bool AIsBand);
    int AddCell(const TfrxView &ATemplate, double ALeft, double AWidth, uint64_t AText);
    uint64_t StoreText(QStringView AText);
    const char *StoredBytes(uint64_t AStored) const;
    static qsizetype StoredLength(uint64_t AStored) { return qsizetype((AStored >> CLengthShift) & 0xFFFF); }
    QString StoredText(uint64_t AStored) const;
    bool StoredTextIs(uint64_t AStored, QStringView AText) const;
    std::unique_ptr<TfrxBand> BuildBand(const TPage &APage, size_t ABand) const;
    void VisitBand(const TPage &APage, size_t ABand, const std::function<void(TfrxBand &)> &AVisit) const;
    std::unique_ptr<TfrxReportPage> BuildProperties(const TPage &APage) const;

    std::vector<std::unique_ptr<TPage>> FPages;
    std::vector<TProto> FProtos;
    std::vector<QStringList> FLines;
    // The text store: chunks of bytes (at most 2 MiB each) that never move once made. A stored text is
    // known by its place in its chunk (bits 0-21), its chunk's number (bits 22-39), its length (bits 40-55,
    // stored texts are shorter than 64 Ki characters) and the flag CWide. A text of characters below 256
    // takes a byte each, any other two (CWide).
    static constexpr uint64_t CPlaceMask = (uint64_t(1) << 22) - 1;
    static constexpr int CChunkShift = 22;
    static constexpr uint64_t CChunkMask = (uint64_t(1) << 18) - 1;
    static constexpr int CLengthShift = 40;
    static constexpr uint64_t CWide = uint64_t(1) << 61;
    struct TChunk {
        std::unique_ptr<char[]> Bytes;
        size_t Capacity = 0;
    };
    std::vector<TChunk> FChunks;
    size_t FChunkUsed = 0;
    // Build-time lookups: the prototypes made from each template (latest match first), and recently
    // stored texts by hash.
    std::unordered_map<const TfrxComponent *, std::vector<uint32_t>> FProtosOf;
    struct TRecent {
        uint64_t Text = CNoText;
    };
    std::vector<TRecent> FRecent;
    struct TAnchor {
        int Page = 0;
        double Top = 0;
    };
    QHash<QString, TAnchor> FAnchors;
};
