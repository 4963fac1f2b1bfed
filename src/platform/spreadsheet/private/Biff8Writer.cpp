/*
 * Turns one workbook and its single worksheet into the bytes of a BIFF8 workbook stream, and wraps
 * that stream in a compound file as the stream "Workbook". TBiff8Writer first gathers fonts,
 * palette colours, style XFs, cell XFs and shared strings from the styles and cells
 * (PrepareFormats, then PrepareCells). Only then does it write the globals substream, which needs
 * all of those tables, and after it the sheet substream. TBody builds a record's little-endian
 * data, and TStream frames each record with a four-byte header. The globals patch the sheet's
 * stream offset into their BOUNDSHEET record once their own length is known.
 */
#include "private/Biff8Writer.h"

#include "CompoundFile.h"
#include "Spreadsheet.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace {

// Record identifiers.
enum : uint16_t {
    rtEof = 0x000A,
    rtSelection = 0x001D,
    rtLeftMargin = 0x0026,
    rtRightMargin = 0x0027,
    rtTopMargin = 0x0028,
    rtBottomMargin = 0x0029,
    rtFont = 0x0031,
    rtContinue = 0x003C,
    rtWindow1 = 0x003D,
    rtCodePage = 0x0042,
    rtColInfo = 0x007D,
    rtBoundSheet8 = 0x0085,
    rtPalette = 0x0092,
    rtSetup = 0x00A1,
    rtXf = 0x00E0,
    rtMergeCells = 0x00E5,
    rtSst = 0x00FC,
    rtLabelSst = 0x00FD,
    rtExtSst = 0x00FF,
    rtDimensions = 0x0200,
    rtBlank = 0x0201,
    rtRow = 0x0208,
    rtWindow2 = 0x023E,
    rtStyle = 0x0293,
    rtBof = 0x0809,
};

// The largest data part of one record; longer data, as in the shared strings, goes on in CONTINUE
// records.
constexpr int CMaxRecordData = 8224;
// CellXf throws when a new cell XF would get index 4050 or more, and PrepareCells throws when the
// style XFs alone reach past it.
constexpr int CMaxXfCount = 4050;
// 1026 ranges of 8 bytes plus the 2-byte count make 8210 bytes, which is within CMaxRecordData.
constexpr int CMaxMergesPerRecord = 1026;
constexpr int CFirstStyleXf = 16; // XF 0-14 are style XFs, 15 the default cell XF
constexpr int CDefaultCellXf = 15;
constexpr uint16_t CAutoColor = 0x7FFF;
// Palette indexes handed out start at 8: FEntries[I] is palette index 8 + I.
constexpr int CPaletteBase = 8;
constexpr int CPaletteSize = 56;
// The maximum digit width of the "Normal" font (10 pt Arial) in pixels; column widths count in these digits
// plus a padding of 5 pixels.
constexpr double CDigitWidth = 7;

// The standard colours of entries 8 … 63, as 0xRRGGBB.
constexpr uint32_t CDefaultPalette[CPaletteSize] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// A record's data, little-endian.
class TBody {
public:
    // Keeps only the low byte; U16, U32 and F64 build on it, low byte first.
    TBody &U8(unsigned AValue)
    {
        FData.append(char(AValue & 0xFF));
        return *this;
    }
    TBody &U16(unsigned AValue) { return U8(AValue).U8(AValue >> 8); }
    TBody &U32(uint32_t AValue) { return U16(AValue & 0xFFFF).U16(AValue >> 16); }
    TBody &F64(double AValue)
    {
        uint64_t Bits = 0;
        // Copies the double's bit pattern and writes it as two little-endian words, the low word
        // first.
        std::memcpy(&Bits, &AValue, sizeof Bits);
        return U32(uint32_t(Bits)).U32(uint32_t(Bits >> 32));
    }
    TBody &Chars(const QString &AText, qsizetype AFrom = 0, qsizetype ACount = -1)
    {
        // A negative count means up to the end of the text.
        const qsizetype End = ACount < 0 ? AText.size() : AFrom + ACount;
        for (qsizetype I = AFrom; I < End; ++I)
            U16(AText.at(I).unicode());
        return *this;
    }
    // A text with a one-byte length (fonts, sheet names), always stored as UTF-16.
    TBody &ShortText(const QString &AText) { return U8(unsigned(AText.size())).U8(1).Chars(AText); }
    // A text with a two-byte length (style names).
    TBody &Text(const QString &AText) { return U16(unsigned(AText.size())).U8(1).Chars(AText); }
    qsizetype Size() const { return FData.size(); }
    const QByteArray &Data() const { return FData; }

private:
    QByteArray FData;
};

class TStream {
public:
    void Add(uint16_t AId, const TBody &ABody = TBody())
    {
        // Checked only in debug builds; the shared strings and the merge list split their data
        // themselves to stay within the limit.
        Q_ASSERT(ABody.Size() <= CMaxRecordData);
        TBody Head;
        // The header holds the record id, then the data length, each as two little-endian bytes.
        Head.U16(AId).U16(unsigned(ABody.Size()));
        FData += Head.Data();
        FData += ABody.Data();
    }
    qsizetype Size() const { return FData.size(); }
    QByteArray &Data() { return FData; }

private:
    QByteArray FData;
};

// A text cut to at most AMax code units without splitting a surrogate pair.
QString Cut(const QString &AText, qsizetype AMax)
{
    if (AText.size() <= AMax)
        return AText;
    // If the last kept unit would be a high surrogate, the whole pair is dropped: cutting to 31
    // with a high surrogate at index 30 keeps 30 units.
    return AText.left(AText.at(AMax - 1).isHighSurrogate() ? AMax - 1 : AMax);
}

// The palette: the first 56 distinct colours take entries 8 … 63 in turn; later ones share the nearest entry.
class TPalette {
public:
    TPalette() { std::copy(std::begin(CDefaultPalette), std::end(CDefaultPalette), FEntries); }

    // AColor is 0x00BBGGRR.
    uint16_t Index(int32_t AColor)
    {
        // Reorders 0x00BBGGRR into 0xRRGGBB, so 0x0000FF becomes 0xFF0000.
        const uint32_t Rgb =
            ((uint32_t(AColor) & 0xFF) << 16) | (uint32_t(AColor) & 0xFF00) | ((uint32_t(AColor) >> 16) & 0xFF);
        // A colour seen before keeps the index it was given.
        const auto It = FIndex.find(Rgb);
        if (It != FIndex.end())
            return It->second;
        // New colours overwrite the default entries in order: the first distinct colour replaces
        // index 8, the second index 9. A colour equal to a default one still takes a new entry,
        // because FIndex starts empty.
        if (FUsed < CPaletteSize) {
            FEntries[FUsed] = Rgb;
            const uint16_t Index = uint16_t(CPaletteBase + FUsed++);
            FIndex.emplace(Rgb, Index);
            return Index;
        }
        // Once all 56 entries are taken, the entry with the smallest squared RGB distance wins,
        // the first one on ties. Such a colour is not added to FIndex, so the search runs again on
        // each request.
        int Best = 0;
        long BestDistance = -1;
        for (int I = 0; I < CPaletteSize; ++I) {
            const long DR = long((FEntries[I] >> 16) & 0xFF) - long((Rgb >> 16) & 0xFF);
            const long DG = long((FEntries[I] >> 8) & 0xFF) - long((Rgb >> 8) & 0xFF);
            const long DB = long(FEntries[I] & 0xFF) - long(Rgb & 0xFF);
            const long Distance = DR * DR + DG * DG + DB * DB;
            if (BestDistance < 0 || Distance < BestDistance) {
                BestDistance = Distance;
                Best = I;
            }
        }
        return uint16_t(CPaletteBase + Best);
    }

    TBody Record() const
    {
        TBody Body;
        // The entry count comes first, then four bytes per entry: red, green, blue and a zero
        // byte.
        Body.U16(CPaletteSize);
        for (uint32_t Rgb : FEntries)
            Body.U8(Rgb >> 16).U8(Rgb >> 8).U8(Rgb).U8(0);
        return Body;
    }

private:
    uint32_t FEntries[CPaletteSize];
    int FUsed = 0;
    std::map<uint32_t, uint16_t> FIndex;
};

struct TFontKey {
    QString Name;
    int Height; // twips
    bool Bold, Italic, Underline;
    uint16_t Color;
    // Orders fonts field by field; FontIndex treats two keys as equal when neither is less than
    // the other.
    bool operator<(const TFontKey &A) const
    {
        return std::tie(Name, Height, Bold, Italic, Underline, Color) <
               std::tie(A.Name, A.Height, A.Bold, A.Italic, A.Underline, A.Color);
    }
};

TBody FontRecord(const TFontKey &AFont)
{
    TBody Body;
    // The bold bit repeats the weight for older readers.
    const unsigned Flags = (AFont.Bold ? 0x0001 : 0) | (AFont.Italic ? 0x0002 : 0);
    // Writes the height in twips, the flags, the palette index of the colour, then the weight.
    Body.U16(unsigned(AFont.Height)).U16(Flags).U16(AFont.Color).U16(AFont.Bold ? 700 : 400);
    // Underline is written as 1 or 0. ShortText's one-byte length bounds the name, and
    // PrepareFormats cuts it to 31 units.
    Body.U16(0).U8(AFont.Underline ? 1 : 0).U8(0).U8(0).U8(0).ShortText(AFont.Name);
    return Body;
}

// The settings of one XF record before encoding; style XFs and cell XFs both use it.
struct TXf {
    int Font = 0;
    bool IsStyle = false;
    int Parent = 0; // a cell XF's style XF
    // Written as the last attribute byte. The built-in style XFs take 0xF4, except XF 0, which
    // takes 0; cell XFs take 0xFC.
    unsigned Used = 0;
    // These defaults equal what HorizontalCode and VerticalCode give for general and bottom
    // alignment.
    unsigned HAlign = 0, VAlign = 2;
    bool Wrap = false;
    uint8_t Borders = 0;
    int Fill = -1; // palette index of a solid fill
};

TBody XfRecord(const TXf &AXf)
{
    TBody Body;
    Body.U16(unsigned(AXf.Font)).U16(0);
    // Style XFs carry bit 0x0004 and 0xFFF in the parent field; cell XFs carry their parent XF
    // index shifted left by 4.
    Body.U16(0x0001 | (AXf.IsStyle ? 0x0004 : 0) | (unsigned(AXf.IsStyle ? 0xFFF : AXf.Parent) << 4));
    // The horizontal code sits in the low bits, the wrap bit is 0x08, and the vertical code starts
    // at bit 4.
    Body.U8(AXf.HAlign | (AXf.Wrap ? 0x08 : 0) | (AXf.VAlign << 4)).U8(0).U8(0).U8(AXf.Used);
    auto Line = [&AXf](uint8_t ABit) { return (AXf.Borders & ABit) ? 1u : 0u; };
    auto LineColor = [&AXf](uint8_t ABit) { return (AXf.Borders & ABit) ? 64u : 0u; };
    // Each edge set in Borders gets line style 1 in its 4-bit field and 64 in its 7-bit colour
    // field; edges that are not set stay 0.
    Body.U32(Line(CXlBorderLeft) | Line(CXlBorderRight) << 4 | Line(CXlBorderTop) << 8 | Line(CXlBorderBottom) << 12 |
             LineColor(CXlBorderLeft) << 16 | LineColor(CXlBorderRight) << 23);
    // Writes the top and bottom colours, and sets bit 26 when the XF has a fill.
    Body.U32(LineColor(CXlBorderTop) | LineColor(CXlBorderBottom) << 7 | (AXf.Fill >= 0 ? 1u : 0u) << 26);
    // With a fill, the fill's palette index goes into the low 7 bits with 64 above it; without
    // one, the two fields hold 64 and 65.
    Body.U16(AXf.Fill >= 0 ? unsigned(AXf.Fill) | 64u << 7 : 64u | 65u << 7);
    return Body;
}

unsigned HorizontalCode(int AAlign)
{
    switch (AAlign) {
    case xlHAlignLeft:
        return 1;
    case xlHAlignCenter:
        return 2;
    case xlHAlignRight:
        return 3;
    case xlHAlignJustify:
        return 5;
    default:
        // Any value not listed, xlHAlignGeneral included, gives 0.
        return 0;
    }
}

unsigned VerticalCode(int AAlign)
{
    switch (AAlign) {
    case xlVAlignTop:
        return 0;
    // xlVAlignCenter has the same value as xlHAlignCenter.
    case xlVAlignCenter:
        return 1;
    default:
        // Bottom and any unknown value give 2, the TXf default.
        return 2;
    }
}

// The shared strings, split over CONTINUE records where a record is full; a string whose characters go on in
// the next record repeats its option byte there.
class TSharedStrings {
public:
    int Add(const QString &AText)
    {
        // Every call is counted, duplicates included, for the SST total; only a first occurrence
        // gets a new index. Adding "a", "b", "a" gives indexes 0, 1, 0, a total of 3 and 2 unique
        // strings.
        ++FTotal;
        const auto It = FIndex.constFind(AText);
        if (It != FIndex.constEnd())
            return It.value();
        const int Index = int(FTexts.size());
        FIndex.insert(AText, Index);
        FTexts.push_back(AText);
        return Index;
    }

    // Gives 0 for a text that was never added; WriteRows only looks up values that PrepareCells
    // added.
    int IndexOf(const QString &AText) const { return FIndex.value(AText, 0); }

    void Write(TStream &AStream) const
    {
        std::vector<TBody> Records(1);
        // The first record starts with the total count and the unique count.
        Records[0].U32(FTotal).U32(uint32_t(FTexts.size()));
        struct TPlace {
            size_t Record;
            qsizetype Offset;
        };
        std::vector<TPlace> Places;
        Places.reserve(FTexts.size());
        for (const QString &Text : FTexts) {
            // The header and the first character (both units of a surrogate pair) share a record.
            const qsizetype Needed = Text.isEmpty() ? 3 : Text.at(0).isHighSurrogate() ? 7 : 5;
            // The length and option byte take 3 bytes, one unit more makes 5, and a surrogate pair
            // makes 7. A string header that would not fit starts a new CONTINUE record, with no
            // repeated option byte.
            if (CMaxRecordData - Records.back().Size() < Needed)
                Records.emplace_back();
            // Records where the string's header lands, for the EXTSST index.
            Places.push_back({Records.size() - 1, Records.back().Size()});
            // Option byte 1 means the characters are stored as UTF-16.
            Records.back().U16(unsigned(Text.size())).U8(1);
            qsizetype Done = 0;
            while (Done < Text.size()) {
                // Readers decode each piece on its own, so a surrogate pair is never split between two.
                const bool Pair = Text.at(Done).isHighSurrogate() && Done + 1 < Text.size();
                // The whole units still free in the current record: with 8221 bytes used, that is
                // 1.
                qsizetype Room = (CMaxRecordData - Records.back().Size()) / 2;
                // A full record, or room for one unit in front of a pair, opens a CONTINUE record.
                // Its first byte repeats the option byte, which leaves (8224 - 1) / 2 = 4111
                // units.
                if (Room == 0 || (Room == 1 && Pair)) {
                    Records.emplace_back();
                    Records.back().U8(1);
                    Room = (CMaxRecordData - 1) / 2;
                }
                qsizetype Take = std::min(Room, Text.size() - Done);
                // A piece that would end on a high surrogate leaves that unit to the next piece; a
                // piece of a single unit is never cut to 0.
                if (Take > 1 && Done + Take < Text.size() && Text.at(Done + Take - 1).isHighSurrogate())
                    --Take;
                Records.back().Chars(Text, Done, Take);
                Done += Take;
            }
        }
        std::vector<qsizetype> Starts;
        for (size_t I = 0; I < Records.size(); ++I) {
            // The stream offset of each record's header, taken before the record is added.
            Starts.push_back(AStream.Size());
            AStream.Add(I == 0 ? rtSst : rtContinue, Records[I]);
        }
        // Every dsst-th string is found through the index that follows.
        const int PerBucket = std::max(8, int(FTexts.size() / 128) + 1);
        // At least 8 strings go into each bucket, more for large tables: 2000 unique strings give
        // 2000 / 128 + 1 = 16.
        TBody Index;
        Index.U16(unsigned(PerBucket));
        for (size_t I = 0; I < Places.size(); I += size_t(PerBucket)) {
            const TPlace &P = Places[I];
            // Writes the stream offset of the string's header (record start, plus 4 header bytes,
            // plus the offset inside the data), then its offset from the record start, then a
            // zero.
            Index.U32(uint32_t(Starts[P.Record] + 4 + P.Offset)).U16(unsigned(4 + P.Offset)).U16(0);
        }
        AStream.Add(rtExtSst, Index);
    }

private:
    uint32_t FTotal = 0;
    QHash<QString, int> FIndex;
    std::vector<QString> FTexts;
};

TBody BofRecord(unsigned AType)
{
    TBody Body;
    Body.U16(0x0600).U16(AType).U16(0x0DBB).U16(0x07CC).U32(0).U32(6);
    return Body;
}

// Writes one workbook with its one sheet. Preparation appends to the writer's tables, so each
// writer serves one Write call.
class TBiff8Writer {
public:
    TBiff8Writer(const TXlWorkbook &ABook, const TXlWorksheet &ASheet) : FBook(ABook), FSheet(ASheet) {}

    QByteArray Write()
    {
        // Preparation fills the fonts, palette, XFs and strings that WriteGlobals writes, so it
        // must run before the globals are written.
        PrepareFormats();
        PrepareCells();
        TStream Globals;
        WriteGlobals(Globals);
        TStream Sheet;
        WriteSheet(Sheet);
        // The globals come first, so the sheet offset patched into BOUNDSHEET equals the length of
        // the globals.
        QByteArray Result = Globals.Data() + Sheet.Data();
        // Streams shorter than 4096 bytes are padded with zeros to that size: a 3000-byte stream
        // gains 1096 zero bytes.
        if (Result.size() < 4096)
            Result.append(QByteArray(4096 - Result.size(), '\0'));
        return Result;
    }

private:
    void PrepareFormats()
    {
        // Arial at 200 twips (10 pt) in the automatic colour fills the four fixed font slots.
        const TFontKey Normal{QStringLiteral("Arial"), 200, false, false, false, CAutoColor};
        FFonts.assign(4, Normal);
        const TXlStyles &Styles = FBook.Styles();
        for (int I = 0; I < Styles.Count(); ++I) {
            const TXlStyle &Style = Styles.Item(I);
            TFontKey Key;
            // The name is trimmed, cut to 31 units and trimmed again; an empty result falls back
            // to Arial.
            const QString Name = Cut(Style.Font.Name.trimmed(), 31).trimmed();
            Key.Name = Name.isEmpty() ? QStringLiteral("Arial") : Name;
            // The size is clamped to 1 .. 409 points, then turned into twips: 10.3 pt gives 206,
            // and 0.5 pt gives 20.
            Key.Height = int(std::lround(std::clamp(Style.Font.Size, 1.0, 409.0) * 20));
            Key.Bold = Style.Font.Bold;
            Key.Italic = Style.Font.Italic;
            Key.Underline = Style.Font.Underline;
            // Colours get palette entries in style order, so earlier styles claim the free entries
            // first.
            Key.Color = FPalette.Index(Style.Font.Color);
            TXf Xf;
            Xf.IsStyle = true;
            Xf.Font = FontIndex(Key);
            Xf.HAlign = HorizontalCode(Style.HorizontalAlignment);
            Xf.VAlign = VerticalCode(Style.VerticalAlignment);
            if (Style.Interior.HasFill())
                Xf.Fill = FPalette.Index(Style.Interior.Color);
            FStyleXfs.push_back(Xf);
        }
    }

    // Font indexes skip 4: the fifth font record is font 5.
    int FontIndex(const TFontKey &AKey)
    {
        // Only fonts from index 4 on are compared, so a style font never matches a fixed slot.
        for (size_t I = 4; I < FFonts.size(); ++I)
            if (!(FFonts[I] < AKey) && !(AKey < FFonts[I]))
                return int(I) + 1;
        FFonts.push_back(AKey);
        return int(FFonts.size());
    }

    // The XF of a cell, or -1 for a cell that needs no record (no text, nothing but the default look).
    int CellXf(const TXlCell &ACell)
    {
        // When the whole sheet wraps, every cell wraps.
        const bool Wrap = ACell.Wrap || FSheet.WrapAll();
        // A cell with no style, no borders and the sheet's own wrap setting uses the default cell
        // XF 15, whose wrap bit follows WrapAll.
        if (ACell.Style < 0 && ACell.Borders == 0 && Wrap == FSheet.WrapAll())
            return ACell.Value.isEmpty() ? -1 : CDefaultCellXf;
        // Style + 1 (0 for none) goes from bit 8 up, the border bits into bits 1-4, and wrap into
        // bit 0. Style 0 with left and top borders, wrapped, gives 256 + 10 + 1 = 267.
        const uint32_t Key = uint32_t(ACell.Style + 1) << 8 | uint32_t(ACell.Borders) << 1 | (Wrap ? 1 : 0);
        const auto It = FCellXfIndex.find(Key);
        if (It != FCellXfIndex.end())
            return It->second;
        // A styled cell starts from its style's XF; an unstyled one starts from the TXf defaults,
        // with font 0 and no fill.
        TXf Xf = ACell.Style >= 0 ? FStyleXfs[size_t(ACell.Style)] : TXf();
        Xf.IsStyle = false;
        Xf.Parent = ACell.Style >= 0 ? CFirstStyleXf + ACell.Style : 0;
        Xf.Used = 0xFC;
        Xf.Wrap = Wrap;
        Xf.Borders = ACell.Borders;
        // Cell XFs follow the style XFs: with two styles, the first cell XF is 18.
        const int Index = CFirstStyleXf + int(FStyleXfs.size() + FCellXfs.size());
        if (Index >= CMaxXfCount)
            throw TXlError("the sheet needs more cell formats than an .xls file can hold");
        FCellXfs.push_back(Xf);
        FCellXfIndex.emplace(Key, Index);
        return Index;
    }

    void PrepareCells()
    {
        // The style XFs alone must fit: 16 plus at most 4034 styles.
        if (CFirstStyleXf + int(FStyleXfs.size()) > CMaxXfCount)
            throw TXlError("the workbook has more styles than an .xls file can hold");
        for (int R = 1; R <= FSheet.RowCount(); ++R) {
            const std::vector<TXlCell> &Cells = FSheet.RowCells(R);
            for (size_t C = 0; C < Cells.size(); ++C) {
                // Every cell XF is created here so WriteGlobals can write them all. The later
                // calls from CellSpan and WriteRows find the same key and get the same index.
                const int Xf = CellXf(Cells[C]);
                if (Xf < 0)
                    continue;
                // Formatted empty cells take no shared string.
                if (!Cells[C].Value.isEmpty())
                    FStrings.Add(Cells[C].Value);
                // Tracks the 1-based bounding box of the written cells for DIMENSIONS; it keeps
                // its start values when no cell is written.
                FFirstRow = std::min(FFirstRow, R);
                FLastRow = std::max(FLastRow, R);
                FFirstColumn = std::min(FFirstColumn, int(C) + 1);
                FLastColumn = std::max(FLastColumn, int(C) + 1);
            }
        }
    }

    void WriteGlobals(TStream &AStream)
    {
        AStream.Add(rtBof, BofRecord(0x0005));
        AStream.Add(rtCodePage, TBody().U16(1200));
        AStream.Add(rtWindow1,
                    TBody().U16(0x01E0).U16(0x005A).U16(0x3FCF).U16(0x2A4E).U16(0x0038).U16(0).U16(0).U16(1).U16(600));
        // Writes the four fixed fonts, then the style fonts in order of first use.
        for (size_t I = 0; I < FFonts.size(); ++I)
            AStream.Add(rtFont, FontRecord(FFonts[I]));
        // The built-in style XFs: "Normal", then the ones Excel keeps for its outline styles.
        for (int I = 0; I < CFirstStyleXf - 1; ++I) {
            TXf Xf;
            Xf.IsStyle = true;
            // Built-in XFs 1 and 2 use font 1, XFs 3 and 4 use font 2, and the others use font 0.
            Xf.Font = I == 1 || I == 2 ? 1 : I == 3 || I == 4 ? 2 : 0;
            Xf.Used = I == 0 ? 0 : 0xF4;
            AStream.Add(rtXf, XfRecord(Xf));
        }
        // The default cell XF 15 has default alignment and font 0, and it wraps when the sheet
        // wraps all cells.
        TXf Default;
        Default.Used = 0xFC;
        Default.Wrap = FSheet.WrapAll();
        AStream.Add(rtXf, XfRecord(Default));
        for (const TXf &Xf : FStyleXfs)
            AStream.Add(rtXf, XfRecord(Xf));
        for (const TXf &Xf : FCellXfs)
            AStream.Add(rtXf, XfRecord(Xf));
        AStream.Add(rtStyle, TBody().U16(0x8000).U8(0).U8(0xFF));
        // Each named style's STYLE record links its name to XF 16 + I.
        for (int I = 0; I < FBook.Styles().Count(); ++I)
            AStream.Add(rtStyle, TBody().U16(unsigned(CFirstStyleXf + I)).Text(FBook.Styles().Item(I).Name()));
        AStream.Add(rtPalette, FPalette.Record());
        // The position of the first field of the BOUNDSHEET data, just past its 4-byte header; it
        // is written as zero and patched below.
        const qsizetype SheetOffsetAt = AStream.Size() + 4;
        AStream.Add(rtBoundSheet8, TBody().U32(0).U8(0).U8(0).ShortText(FSheet.Name()));
        // The shared strings follow the sheet entry and come before the globals' EOF.
        FStrings.Write(AStream);
        AStream.Add(rtEof);
        // The sheet follows the globals directly.
        const uint32_t Offset = uint32_t(AStream.Size());
        // Writes Offset little-endian over the zero placeholder.
        for (int I = 0; I < 4; ++I)
            AStream.Data()[SheetOffsetAt + I] = char((Offset >> (8 * I)) & 0xFF);
    }

    void WriteSheet(TStream &AStream)
    {
        AStream.Add(rtBof, BofRecord(0x0010));
        const TXlPageSetup &Setup = FSheet.PageSetup();
        // Margins go from points to inches: the default 54 becomes 0.75, and 72 becomes 1.
        AStream.Add(rtLeftMargin, TBody().F64(Setup.LeftMargin / 72));
        AStream.Add(rtRightMargin, TBody().F64(Setup.RightMargin / 72));
        AStream.Add(rtTopMargin, TBody().F64(Setup.TopMargin / 72));
        AStream.Add(rtBottomMargin, TBody().F64(Setup.BottomMargin / 72));
        // Every orientation except xlLandscape sets bit 0x0002 of the option word.
        const unsigned Portrait = Setup.Orientation == xlLandscape ? 0 : 0x0002;
        AStream.Add(
            rtSetup,
            TBody().U16(0).U16(100).U16(1).U16(1).U16(1).U16(Portrait).U16(600).U16(600).F64(0.5).F64(0.5).U16(1));
        for (const auto &[Column, Width] : FSheet.ColumnWidths()) {
            // Takes the width in digits, adds 5 pixels of padding, turns it back into digits and
            // multiplies by 256. 10 characters give (70 + 5) / 7 * 256 = 2742.86, stored as 2742;
            // results above 65535 are held at 65535.
            const unsigned Units =
                Width <= 0 ? 0 : unsigned(std::min(65535.0, std::trunc((Width * CDigitWidth + 5) / CDigitWidth * 256)));
            AStream.Add(rtColInfo, TBody()
                                       .U16(unsigned(Column - 1))
                                       .U16(unsigned(Column - 1))
                                       .U16(Units)
                                       .U16(CDefaultCellXf)
                                       .U16(Width <= 0 ? 0x0003 : 0x0002)
                                       .U16(0));
        }
        // FLastRow stays 0 when PrepareCells found no cell to write.
        const bool HasCells = FLastRow > 0;
        // Writes the zero-based first row and column and one past the last ones: cells in rows 2
        // .. 5 give 1 and 5.
        AStream.Add(rtDimensions, TBody()
                                      .U32(HasCells ? uint32_t(FFirstRow - 1) : 0)
                                      .U32(HasCells ? uint32_t(FLastRow) : 0)
                                      .U16(HasCells ? unsigned(FFirstColumn - 1) : 0)
                                      .U16(HasCells ? unsigned(FLastColumn) : 0)
                                      .U16(0));
        WriteRows(AStream);
        // Showing gridlines adds bit 0x0002 to the option word.
        const unsigned Window = 0x06B4 | (FSheet.DisplayGridlines ? 0x0002 : 0);
        AStream.Add(rtWindow2, TBody().U16(Window).U16(0).U16(0).U16(64).U16(0).U16(0).U16(0).U32(0));
        const TXlArea &Sel = FSheet.Selection();
        // Writes one selection range whose active cell is its top-left corner; the range's columns
        // are single bytes, enough for 256 columns.
        AStream.Add(rtSelection, TBody()
                                     .U8(3)
                                     .U16(unsigned(Sel.Row - 1))
                                     .U16(unsigned(Sel.Column - 1))
                                     .U16(0)
                                     .U16(1)
                                     .U16(unsigned(Sel.Row - 1))
                                     .U16(unsigned(Sel.LastRow() - 1))
                                     .U8(unsigned(Sel.Column - 1))
                                     .U8(unsigned(Sel.LastColumn() - 1)));
        const std::vector<TXlArea> &Merged = FSheet.MergedAreas();
        // Merged areas are written in chunks: 2000 merges make one record of 1026 and one of 974.
        for (size_t First = 0; First < Merged.size(); First += CMaxMergesPerRecord) {
            const size_t Count = std::min(Merged.size() - First, size_t(CMaxMergesPerRecord));
            TBody Body;
            Body.U16(unsigned(Count));
            for (size_t I = First; I < First + Count; ++I)
                Body.U16(unsigned(Merged[I].Row - 1))
                    .U16(unsigned(Merged[I].LastRow() - 1))
                    .U16(unsigned(Merged[I].Column - 1))
                    .U16(unsigned(Merged[I].LastColumn() - 1));
            AStream.Add(rtMergeCells, Body);
        }
        AStream.Add(rtEof);
    }

    // Rows in blocks of 32: the ROW records of a block, then its cells.
    void WriteRows(TStream &AStream)
    {
        const std::map<int, double> &Heights = FSheet.RowHeights();
        // The rows to cover run to the last row holding cells or the last row with a set height,
        // whichever is later.
        int LastRow = FSheet.RowCount();
        if (!Heights.empty())
            LastRow = std::max(LastRow, Heights.rbegin()->first);
        // Blocks of 32 rows: with a height on row 100, blocks start at 1, 33, 65 and 97, and the
        // last ends at 100.
        for (int BlockStart = 1; BlockStart <= LastRow; BlockStart += 32) {
            const int BlockEnd = std::min(LastRow, BlockStart + 31);
            for (int R = BlockStart; R <= BlockEnd; ++R) {
                int First = 0, Last = 0;
                CellSpan(R, First, Last);
                const auto Height = Heights.find(R);
                // A row with neither a written cell nor a set height gets no ROW record.
                if (First == 0 && Height == Heights.end())
                    continue;
                // Without a set height, the row gets 0x00FF and no flags. With one, it gets the
                // height in twips and flag 0x40, plus 0x20 for a zero height; 15 pt gives 300.
                unsigned Twips = 0x00FF, Flags = 0;
                if (Height != Heights.end()) {
                    Twips = unsigned(std::lround(Height->second * 20));
                    Flags = Twips == 0 ? 0x60 : 0x40;
                }
                // The column span is the zero-based first column and one past the last, or 0 and 0
                // for a row that has only a height.
                AStream.Add(rtRow, TBody()
                                       .U16(unsigned(R - 1))
                                       .U16(First ? unsigned(First - 1) : 0)
                                       .U16(First ? unsigned(Last) : 0)
                                       .U16(Twips)
                                       .U16(0)
                                       .U16(0)
                                       .U8(Flags)
                                       .U8(0x01)
                                       .U16(CDefaultCellXf));
            }
            // Rows past RowCount have no cells, so the cell pass stops there.
            for (int R = BlockStart; R <= std::min(BlockEnd, FSheet.RowCount()); ++R) {
                const std::vector<TXlCell> &Cells = FSheet.RowCells(R);
                for (size_t C = 0; C < Cells.size(); ++C) {
                    // Gets the same XF that PrepareCells created, through FCellXfIndex.
                    const int Xf = CellXf(Cells[C]);
                    if (Xf < 0)
                        continue;
                    // A formatted empty cell becomes a BLANK record; a text cell refers to its
                    // shared string by index.
                    if (Cells[C].Value.isEmpty())
                        AStream.Add(rtBlank, TBody().U16(unsigned(R - 1)).U16(unsigned(C)).U16(unsigned(Xf)));
                    else
                        AStream.Add(rtLabelSst, TBody()
                                                    .U16(unsigned(R - 1))
                                                    .U16(unsigned(C))
                                                    .U16(unsigned(Xf))
                                                    .U32(uint32_t(FStrings.IndexOf(Cells[C].Value))));
                }
            }
        }
    }

    // The first and last column (from 1) of a row's written cells; 0 for a row without any.
    void CellSpan(int ARow, int &AFirst, int &ALast)
    {
        AFirst = ALast = 0;
        // Rows past RowCount exist only through their heights.
        if (ARow > FSheet.RowCount())
            return;
        const std::vector<TXlCell> &Cells = FSheet.RowCells(ARow);
        for (size_t C = 0; C < Cells.size(); ++C)
            if (CellXf(Cells[C]) >= 0) {
                if (!AFirst)
                    AFirst = int(C) + 1;
                ALast = int(C) + 1;
            }
    }

    const TXlWorkbook &FBook;
    const TXlWorksheet &FSheet;
    TPalette FPalette;
    std::vector<TFontKey> FFonts;
    std::vector<TXf> FStyleXfs;
    std::vector<TXf> FCellXfs;
    std::map<uint32_t, int> FCellXfIndex;
    TSharedStrings FStrings;
    // The start values lie beyond the sheet, so the first written cell sets each minimum; FLastRow
    // 0 marks that no cell was written.
    int FFirstRow = CXlMaxRows + 1, FLastRow = 0, FFirstColumn = CXlMaxColumns + 1, FLastColumn = 0;
};

} // namespace

// Returns the bare workbook stream, without the compound file around it.
QByteArray WriteBiff8Stream(const TXlWorkbook &ABook, const TXlWorksheet &ASheet)
{
    return TBiff8Writer(ABook, ASheet).Write();
}

QByteArray WriteBiff8File(const TXlWorkbook &ABook, const TXlWorksheet &ASheet)
{
    std::vector<TCompoundOutStream> Streams;
    // The BIFF8 data is the file's only stream, named "Workbook".
    Streams.push_back({QStringLiteral("Workbook"), WriteBiff8Stream(ABook, ASheet)});
    QByteArray File;
    // A false result from BuildCompoundFile becomes a TXlError.
    if (!BuildCompoundFile(Streams, File))
        throw TXlError("the compound file could not be built");
    return File;
}
