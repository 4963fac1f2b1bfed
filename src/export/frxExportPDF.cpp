/*
 * Writes a report's pages as a PDF file, sending objects out as each one is finished and keeping
 * every object's byte offset for the cross-reference table. Start opens the target, writes the
 * header and reserves object 1 for the page tree. For each page, StartPage resets the page's
 * buffers, ExportObject sends each printable view through DrawView to a drawing method that
 * appends operators to FContent, and FinishPage writes that content stream and the page object.
 * Text is shaped and mapped by TfrxPDFFont to 16-bit codes that carry widths and copyable text.
 * The fonts used are written only in Finish, together with the page tree, info, link annotations,
 * catalog, table and trailer. Pictures become JPEG image objects that are written at once and
 * shared within a page.
 */
#include "frxExportPDF.h"

#include "ReportEngine.h"
#include "ReportTextLayout.h"
#include "frxCrypto.h"
#include "frxExportFile.h"
#include "frxmd5.h"
#include "private/frxJPEG.h"
#include "private/frxPDFFontFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QUuid>

#include <hb.h>
#include <unicode/uchar.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <stdexcept>

namespace {

// Every line ends in these two bytes, so each entry of the cross-reference table is exactly twenty
// bytes long, as that table's format needs.
constexpr const char *CRLF = "\r\n";

// Fonts that have no bold and italic faces of their own: the writer draws those styles, and the name stays plain.
bool IsSimulatedFont(const QString &AName)
{
    static const QStringList Names = {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ Ｐゴシック"),
                                      QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ Ｐ明朝"),
                                      QStringLiteral("MS UI Gothic")};
    // An exact, case-sensitive comparison against whole names.
    return Names.contains(AName);
}

// The writers' text lock: text layout for one text view at a time, process-wide.
std::mutex &TextLock()
{
    // Built once on first use; initialising a function-local static is thread-safe.
    static std::mutex Lock;
    return Lock;
}

// A real number with two decimals and ".", whatever the locale; what is no number (a view of undefined size)
// is written as 0.
QByteArray Num(double AValue)
{
    // Values beyond a trillion also count as no number, so the text never grows past a few digits:
    // 1e15 is written as "0.00".
    if (!std::isfinite(AValue) || std::fabs(AValue) > 1e12)
        AValue = 0;
    char Buffer[64];
    // Fixed notation with two decimals, independent of the locale: 3.14159 gives "3.14" and 2
    // gives "2.00".
    const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, AValue, std::chars_format::fixed, 2);
    QByteArray Text(Buffer, int(Result.ptr - Buffer));
    // A small negative value such as -0.004 rounds to "-0.00", which is written as "0.00" instead.
    if (Text == "-0.00")
        Text = "0.00";
    return Text;
}

// The decimal digits of a 64-bit integer, used for object numbers, lengths and counts.
QByteArray Int(int64_t AValue) { return QByteArray::number(qlonglong(AValue)); }

// Rounded half to even; values beyond the int range are held at its ends, and NaN gives 0.
int RoundInt(double AValue)
{
    if (std::isnan(AValue))
        return 0;
    // Rounds in the current rounding mode, which by default goes to nearest with ties to even: 2.5
    // gives 2 and 3.5 gives 4.
    const double Rounded = std::nearbyint(AValue);
    if (Rounded >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (Rounded <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(Rounded);
}

// Four upper-case hexadecimal digits of the low 16 bits. For example, 0x3A9 gives "03A9", and
// 0x1F600 gives "F600" because the higher bits fall away.
QByteArray Hex4(uint32_t AValue)
{
    static const char Digits[] = "0123456789ABCDEF";
    QByteArray Text(4, '0');
    // The digits are filled from the right, lowest nibble first.
    for (int i = 3; i >= 0; --i) {
        Text[i] = Digits[AValue & 0xF];
        AValue >>= 4;
    }
    return Text;
}

// A text as UTF-16BE hexadecimal with the byte-order mark: "<FEFF" … ">".
QByteArray Utf16Hex(const QString &AText)
{
    // Each UTF-16 unit becomes four digits, so a surrogate pair stays two units. "Ab" gives
    // "<FEFF00410062>" and an empty text gives "<FEFF>".
    QByteArray Result = "<FEFF";
    for (QChar C : AText)
        Result += Hex4(C.unicode());
    return Result + ">";
}

// A URI as a PDF literal string. URIs are 7-bit ASCII: every other character goes percent-encoded as UTF-8, and
// so do control characters; the string's own delimiters and its escape character are escaped.
QByteArray UriLiteral(const QString &AURI)
{
    static const char Digits[] = "0123456789ABCDEF";
    QByteArray Result = "(";
    // Works on the UTF-8 bytes. "é" (bytes C3 A9) becomes "%C3%A9", a blank (0x20) is kept as is,
    // and a(b) becomes "(a\(b\))".
    for (const char C : AURI.toUtf8()) {
        const auto Byte = uint8_t(C);
        if (Byte < 0x20 || Byte >= 0x7F) {
            Result += '%';
            Result += Digits[Byte >> 4];
            Result += Digits[Byte & 0xF];
        } else {
            if (C == '(' || C == ')' || C == '\\')
                Result += '\\';
            Result += C;
        }
    }
    return Result + ")";
}

QByteArray Deflate(const QByteArray &AData)
{
    // The most that deflate can need for this input, so compress2 never runs out of room; the
    // buffer is cut to the real size afterwards.
    uLongf Size = compressBound(uLong(AData.size()));
    QByteArray Result(int(Size), Qt::Uninitialized);
    // Level 1 is the fastest level. A failure throws, and inside Finish that exception cancels the
    // file.
    if (compress2(reinterpret_cast<Bytef *>(Result.data()), &Size, reinterpret_cast<const Bytef *>(AData.constData()),
                  uLong(AData.size()), 1) != Z_OK)
        throw std::runtime_error("PDF stream could not be compressed");
    Result.resize(int(Size));
    return Result;
}

// Unpaired surrogates stand for nothing a reader could copy.
QString WellFormed(const QString &AText)
{
    // A high surrogate followed by a low one is a pair, and both are kept. Any other surrogate
    // becomes U+FFFD, so "a", a lone D800 and "b" give "a", U+FFFD, "b".
    QString Result = AText;
    for (qsizetype i = 0; i < Result.size(); ++i) {
        const QChar C = Result[i];
        if (C.isHighSurrogate() && i + 1 < Result.size() && Result[i + 1].isLowSurrogate())
            ++i;
        else if (C.isSurrogate())
            Result[i] = QChar(QChar::ReplacementCharacter);
    }
    return Result;
}

// Whether a text has a character that shows something by itself: marks of direction, isolates, joiners,
// variation selectors, soft hyphens and the like show nothing.
bool ShowsSomething(const QString &AText)
{
    // A surrogate pair is joined into one code point before ICU's default-ignorable property is
    // checked. An empty text shows nothing.
    for (qsizetype i = 0; i < AText.size(); ++i) {
        char32_t Code = AText[i].unicode();
        if (AText[i].isHighSurrogate() && i + 1 < AText.size() && AText[i + 1].isLowSurrogate()) {
            Code = QChar::surrogateToUcs4(AText[i], AText[i + 1]);
            ++i;
        }
        if (!u_hasBinaryProperty(UChar32(Code), UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
            return true;
    }
    return false;
}

// The first code above a face's glyph numbers. A font with CFF outlines picks its glyphs by their numbers
// alone: it has no codes to spare.
int FirstSpareCode(const TFontInstance &AFace)
{
    // For TrueType outlines this is the glyph count, so a face with 300 glyphs makes extra codes
    // from 300 on. Otherwise it is 0x10000, which CodeFor takes to mean there are no spare codes.
    return AFace.FileInfo().IsTrueType ? int(hb_face_get_glyph_count(AFace.HbFace())) : 0x10000;
}

// The characters of a text one by one (a surrogate pair is one character).
QStringList Characters(const QString &AText)
{
    // A lone surrogate stays a one-unit character of its own; "a" followed by a surrogate pair
    // gives two entries.
    QStringList Result;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        if (AText[i].isHighSurrogate() && i + 1 < AText.size() && AText[i + 1].isLowSurrogate()) {
            Result << AText.mid(i, 2);
            ++i;
        } else {
            Result << AText.mid(i, 1);
        }
    }
    return Result;
}

// A dash pattern for a line style of width AWidth (report units).
QByteArray DashText(TfrxFrameStyle AStyle, double AWidth)
{
    // Dash and gap lengths are multiples of the width. For width 1, a dash gives "[6.00 ] 0 d" and
    // a dot gives "[2.00 6.00 ] 0 d"; any other style, solid among them, clears the pattern.
    const QByteArray A = Num(6 * AWidth) + " ", B = Num(2 * AWidth) + " ";
    switch (AStyle) {
    case fsDash:
        return "[" + A + "] 0 d";
    case fsDot:
        return "[" + B + A + "] 0 d";
    case fsDashDot:
        return "[" + A + A + B + A + "] 0 d";
    case fsDashDotDot:
        return "[" + A + A + B + A + B + A + "] 0 d";
    default:
        return "[] 0 d";
    }
}

// The subset tag of a font program: six capital letters from the digest of the glyph list.
QByteArray SubsetTag(const QVector<uint16_t> &AGlyphs)
{
    // Each glyph number goes into the digest as two bytes, high byte first, in the list's order.
    // The same glyph list therefore always gives the same tag.
    TfrxMD5 MD5;
    for (uint16_t Glyph : AGlyphs) {
        const uint8_t Bytes[2] = {uint8_t(Glyph >> 8), uint8_t(Glyph)};
        MD5.Update(Bytes, 2);
    }
    MD5.Finalize();
    QByteArray Tag;
    for (int i = 0; i < 6; ++i)
        Tag += char('A' + MD5.Digest()[size_t(i)] % 26);
    return Tag;
}

// Holds a text layout's lock for one scope: Lock runs in the constructor and Unlock in the
// destructor, so the lock is released on every path, exceptions included. Copying is deleted so
// that Unlock runs only once.
class TLayoutLock {
public:
    explicit TLayoutLock(TfrxDrawText &ALayout) : FLayout(ALayout) { FLayout.Lock(); }
    ~TLayoutLock() { FLayout.Unlock(); }
    TLayoutLock(const TLayoutLock &) = delete;
    TLayoutLock &operator=(const TLayoutLock &) = delete;

private:
    TfrxDrawText &FLayout;
};

} // namespace

// ---- TfrxPDFRun ----------------------------------------------------------------------------------------------

bool TfrxPDFRun::Nominal() const
{
    // True when no glyph is shifted or raised; DrawGlyphs then writes the run as one plain hex
    // string.
    return std::all_of(Shift.begin(), Shift.end(), [](int S) { return S == 0; }) &&
           std::all_of(Rise.begin(), Rise.end(), [](int R) { return R == 0; });
}

// ---- TfrxPDFFont ---------------------------------------------------------------------------------------------

TfrxPDFFont::TfrxPDFFont(const TfrxFont &AFont)
    : FFont(AFont), FInstance(TFontService::Instance().Font(AFont.Name, AFont.Size, AFont.Bold(), AFont.Italic()))
{
    // The face comes from the font service by name, size, bold and italic. Extra codes start at
    // the first spare code: FFirstMoreCode keeps that start while FNextCode moves on.
    FFirstMoreCode = FNextCode = FirstSpareCode(*FInstance);
}

TfrxPDFFont::TfrxPDFFont(const TfrxFont &AFont, TFontInstancePtr AFace)
    : FFont(AFont), FInstance(std::move(AFace)), FFallback(true)
{
    // A fallback font is named after its face's family, not after the view's font.
    FFont.Name = FInstance->Face().Family;
    FFirstMoreCode = FNextCode = FirstSpareCode(*FInstance);
}

// True when bold is asked for and the font is on the simulated list; DrawText then strokes the
// outlines itself.
bool TfrxPDFFont::SimulatesBold() const { return FFont.Bold() && IsSimulatedFont(FFont.Name); }

// Likewise for italic; DrawText slants the text matrix for these fonts.
bool TfrxPDFFont::SimulatesItalic() const { return FFont.Italic() && IsSimulatedFont(FFont.Name); }

// Each glyph appears once, in the order it first got a code, even if it has several codes.
// WriteFont builds the embedded subset and its tag from this list.
QVector<uint16_t> TfrxPDFFont::Glyphs() const
{
    QVector<uint16_t> Result;
    Result.reserve(int(FCodes.size()));
    // Guards against listing a glyph twice when it has extra codes.
    QSet<uint16_t> Seen;
    for (const TCode &C : FCodes)
        if (!Seen.contains(C.Glyph)) {
            Seen.insert(C.Glyph);
            Result << C.Glyph;
        }
    return Result;
}

// True when the glyph's own code exists and reads as exactly this text. RemapString then uses the
// glyph number as the code without calling CodeFor.
bool TfrxPDFFont::ReadsAs(uint16_t AGlyph, QStringView AText) const
{
    const auto Own = FGlyphCodes.constFind(AGlyph);
    return Own != FGlyphCodes.constEnd() && FCodes[size_t(*Own)].Text == AText;
}

// Codes are appended in the order they are made; FGlyphCodes and FMoreCodes store their index
// here.
void TfrxPDFFont::AddCode(uint16_t ACode, uint16_t AGlyph, const QString &AText, int AWidth)
{
    FCodes.push_back({ACode, AGlyph, AWidth, AText});
}

// Returns a code that draws AGlyph at width AWidthUnits (in font units, negative for the glyph's
// own advance) and reads as AText. The glyph's own number serves as the code when the width is
// nominal and that code is either unclaimed or already reads as this text. Otherwise one extra
// code is made per distinct glyph, width and text, numbered from FNextCode.
uint16_t TfrxPDFFont::CodeFor(uint16_t AGlyph, const QString &AText, bool AVisible, int AWidthUnits)
{
    // Glyph 0 is what a face draws for a character it lacks: it stands for no text a reader could copy.
    const QString Text = AGlyph == 0 ? QString() : AText;
    // Widths are kept in thousandths of an em. With 2048 units per em, an advance of 1229 gives
    // 600; a requested width of 1300 gives 635, which differs and so takes an extra code.
    const double PerMille = 1000.0 / FInstance->FileInfo().UnitsPerEm;
    const int Nominal = RoundInt(FInstance->GlyphAdvanceUnits(AGlyph) * PerMille);
    const int Width = AWidthUnits < 0 ? Nominal : RoundInt(AWidthUnits * PerMille);
    if (Width == Nominal) {
        const auto Own = FGlyphCodes.constFind(AGlyph);
        if (Own != FGlyphCodes.constEnd() && FCodes[size_t(*Own)].Text == Text)
            return AGlyph;
        // The glyph's own code is claimed only for text that shows something, or by glyph 0 with
        // its empty text. A glyph first met with ignorable text alone, such as a joiner, leaves
        // its own code free for visible text later.
        if (Own == FGlyphCodes.constEnd() && (AVisible || AGlyph == 0)) {
            FGlyphCodes.insert(AGlyph, int(FCodes.size()));
            AddCode(AGlyph, AGlyph, Text, Width);
            return AGlyph;
        }
    }
    // The same glyph, width and text share one extra code.
    const TCodeKey Key{AGlyph, Width, Text};
    if (const auto More = FMoreCodes.constFind(Key); More != FMoreCodes.constEnd())
        return FCodes[size_t(*More)].Code;
    // Codes are 16 bits wide. A face with nearly as many glyphs, or one with CFF outlines, has none to spare:
    // there the glyph's own number stands in, with whatever text and width it has.
    if (FNextCode > 0xFFFF) {
        // The glyph's own code is entered once at the nominal width. Later requests reuse it
        // whatever their text or width, so the first text given stays the one readers copy.
        if (!FGlyphCodes.contains(AGlyph)) {
            FGlyphCodes.insert(AGlyph, int(FCodes.size()));
            AddCode(AGlyph, AGlyph, Text, Nominal);
        }
        return AGlyph;
    }
    // For example, in a face of 300 glyphs the first extra code is 300 and the next is 301.
    const auto Code = uint16_t(FNextCode++);
    FMoreCodes.insert(Key, int(FCodes.size()));
    AddCode(Code, AGlyph, Text, Width);
    return Code;
}

// Shapes one line and splits its glyphs into spans of one PDF font each. Every glyph gets a code,
// a shift (the font units the pen must move right before it) and a rise, plus a whole text
// wherever the glyph codes alone cannot give the cluster's characters. Glyphs the shaping takes
// from fallback faces are drawn through fonts that AFallback supplies.
std::vector<TfrxPDFSpan> TfrxPDFFont::RemapString(const QString &AText, bool ARightToLeft,
                                                  const TFallbackFonts &AFallback, const TTextIsolates &AIsolates)
{
    std::vector<TfrxPDFSpan> Spans;
    if (AText.isEmpty())
        return Spans;
    // Each shaped glyph carries its cluster (a character index), face index, offsets, advance and
    // direction. Count may differ from the length of the text.
    const TShapedText Shaped = FInstance->Shape(AText, ARightToLeft, AIsolates);
    const int Count = int(Shaped.Glyphs.size());

    // Per face of the shaping: the PDF font that takes its glyphs and its pixels per font unit at the size
    // shaped.
    struct TFaceFont {
        TfrxPDFFont *Font = nullptr;
        double Scale = 1;
    };
    // Looked up once per face index and kept for the whole line.
    QHash<int, TFaceFont> Faces;
    auto FaceOf = [&](int AFace) {
        auto It = Faces.find(AFace);
        if (It != Faces.end())
            return *It;
        const TFontInstancePtr Face = FInstance->Fallback(AFace);
        // Face 0 is the font's own face. Without a fallback callback, or when the callback returns
        // none, that face's glyphs go into this font.
        TfrxPDFFont *Font = AFace == 0 || !AFallback ? this : AFallback(Face);
        // Scale is pixels per font unit, so dividing a pixel value by it gives font units of that
        // face.
        return *Faces.insert(AFace, {Font ? Font : this, Face->PixelSize() / Face->FileInfo().UnitsPerEm});
    };

    // Each glyph stands for the text of its cluster: from its cluster's first character to the next cluster's.
    QVector<uint32_t> Starts;
    for (const TShapedGlyph &G : Shaped.Glyphs)
        Starts << G.Cluster;
    // Sorted and without duplicates, the cluster starts mark where each cluster's text ends.
    std::sort(Starts.begin(), Starts.end());
    Starts.erase(std::unique(Starts.begin(), Starts.end()), Starts.end());
    // For example, in "e", U+0301, "x" shaped into clusters 0 and 2, cluster 0 stands for "e" with
    // its accent, and cluster 2 stands for "x" up to the end of the text.
    auto ClusterSource = [&](uint32_t ACluster) {
        const auto Next = std::upper_bound(Starts.begin(), Starts.end(), ACluster);
        const qsizetype End = Next == Starts.end() ? AText.size() : qsizetype(*Next);
        return QStringView(AText).mid(qsizetype(ACluster), End - qsizetype(ACluster));
    };

    // The glyph drawn before, where it does not move the pen: its place in the current span, the glyph and its
    // text.
    struct TMark {
        qsizetype At = -1;
        uint16_t Glyph = 0;
        QString Text;
    };
    // Set after a glyph with zero advance and cleared on a new span, so only a mark drawn right
    // before the current glyph, in the same span, gets widened.
    TMark Mark;
    // How far the shaping's pen stands ahead of the PDF's (which moves by the widths the font lists), in units
    // of the face drawing the next glyph.
    int Ahead = 0;
    // The scale that Ahead was last measured in; it stays 0 until the first cluster.
    double LastScale = 0;
    for (int i = 0; i < Count;) {
        // One cluster: the glyphs i .. j - 1, all of one face.
        int j = i + 1;
        while (j < Count && Shaped.Glyphs[j].Cluster == Shaped.Glyphs[i].Cluster)
            ++j;
        const int Size = j - i;
        const TFaceFont Face = FaceOf(Shaped.Glyphs[i].Face);
        TfrxPDFFont &Font = *Face.Font;
        // Rounds pixels to the nearest font unit of this cluster's face.
        auto Units = [&Face](double APixels) { return int(std::lround(APixels / Face.Scale)); };
        const QStringView Source = ClusterSource(Shaped.Glyphs[i].Cluster);
        // Where each glyph stands from the cluster's start, and the order they are drawn in: from the left, so
        // readers meet them as they stand (a mark placed beyond its base comes after it). Glyphs placed away
        // from the pen are marks over, under or beside their base.
        QVector<int> Place(Size), Order(Size);
        int Advance = 0;
        bool Placed = false;
        for (int k = 0; k < Size; ++k) {
            const TShapedGlyph &G = Shaped.Glyphs[i + k];
            Place[k] = Advance + Units(G.XOffset);
            Advance += Units(G.XAdvance);
            Order[k] = k;
            // Any non-zero offset in font units makes the cluster placed; an offset under half a
            // unit rounds to 0 and does not count.
            Placed = Placed || Units(G.XOffset) != 0 || Units(G.YOffset) != 0;
        }
        // The sort is stable, so glyphs at the same place keep the shaper's order.
        if (Placed)
            std::stable_sort(Order.begin(), Order.end(), [&Place](int A, int B) { return Place[A] < Place[B]; });
        // What each glyph drawn stands for. Most clusters are one glyph for one character, known with it already.
        QStringList Pieces;
        QString SpanText; // the cluster's text where its glyphs alone do not give it to readers
        // A glyph number above 0xFFFF is held at 0xFFFF so that it fits a 16-bit code.
        const uint16_t First = uint16_t(std::min<uint32_t>(Shaped.Glyphs[i].Glyph, 0xFFFF));
        // The common case is one glyph with no offsets whose own code already reads as the
        // cluster's text. In that case no new code and no pieces are worked out.
        const bool Known = Size == 1 && !Placed && Font.ReadsAs(First, Source);
        if (!Known) {
            // Readers lay a glyph's characters out from its left edge and turn a right-to-left run's characters
            // round: there a cluster's characters are given as they stand, from the left.
            QStringList Chars = Characters(WellFormed(Source.toString()));
            // For example, a right-to-left cluster of "x" and "y" is given as "y", "x".
            if (Shaped.Glyphs[i].RightToLeft)
                std::reverse(Chars.begin(), Chars.end());
            // Each glyph takes one character in the order the glyphs are drawn, the last glyph the rest: copied
            // from the left they give the cluster's text, whichever glyph draws what. Where the glyphs outnumber
            // the characters (a vowel drawn in two parts around its consonant), the glyphs left over stand for
            // nothing; such a cluster, and one with glyphs placed away from the pen (which readers take for
            // words or lines of their own), gives its text as a whole besides.
            for (int k = 0; k < Size; ++k)
                Pieces << (k >= Chars.size() ? QString()
                           : k == Size - 1   ? QStringList(Chars.mid(k)).join(QString())
                                             : Chars[k]);
            // Three glyphs over "ab" give the pieces "a", "b" and an empty one, and also give "ab"
            // as a whole, because the glyphs outnumber the characters. Two glyphs over "abc" give
            // "a" and "bc", and give no whole text unless the cluster is placed.
            if ((Chars.size() < Size || Placed) && !Chars.isEmpty())
                SpanText = Chars.join(QString());
        }
        // A new span starts wherever the font changes, and the mark from the previous span is
        // forgotten; consecutive clusters of one font share a span.
        if (Spans.empty() || Spans.back().Font != &Font) {
            Spans.push_back({&Font, {}});
            Spans.back().Run.Glyphs.reserve(Count - i);
            Mark = TMark();
        }
        // Ahead is kept in the previous face's units. With 100 units at 0.01 pixels per unit, a
        // next face of 0.02 pixels per unit gets 50.
        if (LastScale != 0 && LastScale != Face.Scale)
            Ahead = int(std::lround(Ahead * LastScale / Face.Scale));
        LastScale = Face.Scale;
        TfrxPDFRun &Run = Spans.back().Run;
        // The whole text covers the cluster's Size glyphs starting at the run's current end;
        // DrawGlyphs wraps them in a marked-content span.
        if (!SpanText.isEmpty())
            Run.Texts.push_back({int(Run.Glyphs.size()), Size, SpanText});
        for (int n = 0; n < Size; ++n) {
            const int k = Order[n];
            const TShapedGlyph &G = Shaped.Glyphs[i + k];
            const uint16_t Glyph = uint16_t(std::min<uint32_t>(G.Glyph, 0xFFFF));
            // How far right of the PDF pen this glyph must stand: the pen gap Ahead plus the
            // glyph's place in the cluster.
            int Shift = Ahead + Place[k];
            // A glyph that does not move the pen but stands away from it (a mark) would leave readers a gap up
            // to the next glyph, which they take for a blank: its code gets the width that reaches there.
            if (Shift > 0 && Mark.At == Run.Glyphs.size() - 1) {
                // The mark's code is swapped for one whose width is the mark's nominal advance
                // plus the gap. The pen then lands where this glyph stands, and the glyph needs no
                // shift of its own; for example, an advance of 0 and a gap of 250 units give a
                // code 250 units wide.
                Run.Glyphs[Mark.At] = Font.CodeFor(Mark.Glyph, Mark.Text, ShowsSomething(Mark.Text),
                                                   Font.FInstance->GlyphAdvanceUnits(Mark.Glyph) + Shift);
                Shift = 0;
            }
            const QString Piece = Known ? QString() : Pieces[n];
            // A piece that shows nothing is passed as invisible, so CodeFor keeps it off the
            // glyph's own code.
            Run.Glyphs << (Known ? First : Font.CodeFor(Glyph, Piece, ShowsSomething(Piece)));
            Run.Shift << Shift;
            Run.Rise << Units(G.YOffset);
            // A glyph with zero advance becomes the mark that the next glyph may widen. The mark
            // keeps the text its code stands for, so the wider code reads the same.
            Mark = Units(G.XAdvance) == 0 ? TMark{Run.Glyphs.size() - 1, Glyph, Known ? Source.toString() : Piece}
                                          : TMark();
            // After this glyph, the PDF pen stands Place[k] plus the glyph's nominal advance past
            // the cluster's start, while the shaping pen is still at that start. Ahead is
            // therefore the negative of that distance: place 0 and advance 500 give -500.
            Ahead = -(Place[k] + Font.FInstance->GlyphAdvanceUnits(Glyph));
        }
        // The shaping pen now moves on by the cluster's whole advance. If kerning shortens a
        // 500-unit glyph's advance to 480, Ahead ends at -20, and the next glyph takes that as a
        // shift to the left.
        Ahead += Advance;
        i = j;
    }
    return Spans;
}

// The base font name is the face's family, or the view's font name when the family is empty.
// Styled fonts not on the simulated list get ",Bold", ",Italic" or ",BoldItalic" appended, and the
// result is then escaped as a PDF name.
QByteArray TfrxPDFFont::GetFontName() const
{
    QString Name = FInstance->Face().Family;
    if (Name.isEmpty())
        Name = FFont.Name;
    if (!IsSimulatedFont(FFont.Name) && (FFont.Bold() || FFont.Italic()))
        Name += QLatin1Char(',') + QLatin1String(FFont.Bold() ? "Bold" : "") +
                QLatin1String(FFont.Italic() ? "Italic" : "");
    QByteArray Result;
    static const char Digits[] = "0123456789ABCDEF";
    for (const char C : Name.toUtf8()) {
        const auto Byte = uint8_t(C);
        // Blanks, delimiters, "#" and every byte outside printable ASCII are written as "#" and two digits.
        if (Byte < 33 || Byte > 126 || std::strchr("()<>[]{}/%#", C)) {
            // For example, "Foo Bar,Bold" becomes "Foo#20Bar,Bold"; a non-ASCII character is
            // escaped byte by byte from its UTF-8.
            Result += '#';
            Result += Digits[Byte >> 4];
            Result += Digits[Byte & 0xF];
        } else {
            Result += C;
        }
    }
    return Result;
}

// ---- TfrxPDFExport: the file frame ---------------------------------------------------------------------------

TfrxPDFExport::TfrxPDFExport() = default;
TfrxPDFExport::~TfrxPDFExport() = default;

// Opens FFile through the shared export helper; Start counts an FFile that is still empty
// afterwards as a failure.
void TfrxPDFExport::OpenTarget() { OpenExportFile(*this, FFile); }

// Appends bytes to the pending buffer and advances FOffset, the logical offset of the next byte in
// the file. ReserveObject and StartObject record FOffset for the cross-reference table.
void TfrxPDFExport::Emit(const QByteArray &ABytes)
{
    FPending += ABytes;
    FOffset += uint64_t(ABytes.size());
    // The buffer goes to the file once it reaches 1 MiB (1 << 20 bytes); whatever remains waits
    // for CloseTarget.
    if (FPending.size() >= (1 << 20)) {
        FFile->Write(FPending);
        FPending.clear();
    }
}

void TfrxPDFExport::EmitLine(const QByteArray &ALine)
{
    Emit(ALine);
    Emit(CRLF);
}

void TfrxPDFExport::CloseTarget(bool AComplete)
{
    if (!FFile)
        return;
    // FFile is moved out first, so a second call returns at once; the pending bytes are taken
    // along with it.
    std::unique_ptr<TfrxExportFile> File = std::move(FFile);
    QByteArray Pending;
    Pending.swap(FPending);
    // A file without its cross-reference table is of no use to anybody: it never takes its name, and an old
    // file of that name stays.
    if (!AComplete) {
        // Cancelling also drops the pending bytes unwritten.
        File->Cancel();
        return;
    }
    if (!Pending.isEmpty())
        File->Write(Pending);
    // Hands the flushed file to the shared finishing helper, together with OpenAfterExport.
    FinishExportFile(*this, File, OpenAfterExport);
}

// Numbers objects from 1 in the order they are reserved. The current offset is only a placeholder
// until StartObject records the real one; object 1, the page tree, is reserved by Start.
int TfrxPDFExport::ReserveObject()
{
    FXRef.push_back(FOffset);
    return int(FXRef.size());
}

void TfrxPDFExport::StartObject(int ANumber)
{
    // ANumber must come from ReserveObject. Its table entry, at index ANumber - 1, gets the offset
    // where the object header begins.
    FXRef[size_t(ANumber - 1)] = FOffset;
    EmitLine(Int(ANumber) + " 0 obj");
}

// Writes the rest of an object whose header StartObject has already written: the dictionary with
// the stream's length after any deflating, then the data and the closing keywords. ALength1 adds
// the unpacked length, which an embedded TrueType program needs.
void TfrxPDFExport::EmitStream(const QByteArray &ADictionaryStart, const QByteArray &AData, bool ADeflate,
                               bool ALength1)
{
    const QByteArray Data = ADeflate ? Deflate(AData) : AData;
    QByteArray Dictionary = "<< " + ADictionaryStart;
    if (ADeflate)
        Dictionary += "/Filter /FlateDecode ";
    Dictionary += "/Length " + Int(Data.size());
    if (ALength1)
        Dictionary += " /Length1 " + Int(AData.size());
    EmitLine(Dictionary + " >>");
    EmitLine("stream");
    Emit(Data);
    // An empty line puts a line break before "endstream".
    EmitLine("");
    EmitLine("endstream");
    EmitLine("endobj");
}

// Starts a run: resets whatever a previous run left, opens the target and writes the header.
// Returns false when there is neither a file name nor a stream, or when the target could not be
// opened.
bool TfrxPDFExport::Start()
{
    if (FileName.isEmpty() && !Stream)
        return false;
    FXRef.clear();
    FPageObjects.clear();
    FPageFrames.clear();
    FPageFonts.clear();
    FPictureObjects.clear();
    FPagePictures.clear();
    FPageImages.clear();
    FAnnotations.clear();
    FPageAnnotations.clear();
    FFonts.clear();
    FContent.clear();
    FPending.clear();
    FOffset = 0;
    FLastColor = -1;
    FNeedsVersion16 = false;
    // Errors already in the report are counted, so that Finish reacts only to errors added during
    // this run.
    FErrorsAtStart = Report ? Report->Errors.size() : 0;
    OpenTarget();
    if (!FFile)
        return false;
    // The file identifier is an MD5 digest, in hexadecimal, of a fresh UUID; both entries of the
    // trailer's /ID use it.
    FFileID = MD5HexOfText(QUuid::createUuid().toString(QUuid::WithBraces).toUpper().toLatin1());
    EmitLine("%PDF-1.5");
    ReserveObject(); // 1: the page tree, written at the end
    return true;
}

// Sets up a page: its size and margins, an empty content buffer, empty picture, image and link
// lists, and the page background when the page has a colour.
void TfrxPDFExport::StartPage(TfrxReportPage *APage, int AIndex)
{
    (void)AIndex;
    // Report lengths are scaled by 0.75, the same factor used for every size this writer outputs.
    FPageWidth = APage->Width * 0.75;
    FPageHeight = APage->Height * 0.75;
    FMarginLeft = APage->LeftMargin * 0.05;
    FMarginTop = APage->TopMargin * 0.05;
    // Kept for each page, so a link on any page can compute a destination height on this page.
    FPageFrames.push_back({FPageHeight, FMarginTop});
    FContent.clear();
    FPagePictures.clear();
    FPageImages.clear();
    FPageAnnotations.clear();
    // The colour cache is reset because each content stream starts from the default graphics
    // state.
    FLastColor = -1;
    if (APage->Color != frxClNone)
        WritePageBackground(*APage);
}

// Fills and strokes the area inside the page margins with the page colour, using its own rounding
// of the colour components.
void TfrxPDFExport::WritePageBackground(const TfrxReportPage &APage)
{
    // This one place writes colour components as "0.", then the whole part of c × 100 / 256 in two digits.
    auto Component = [](int AValue) -> QByteArray {
        if (AValue == 0)
            return "0";
        if (AValue == 255)
            return "1";
        // For example, 128 gives 128 × 100 / 256 = 50, written "0.50", and 5 gives 1, written
        // "0.01". Only 0 and 255 are written as "0" and "1".
        return "0." + QByteArray::number(AValue * 100 / 256).rightJustified(2, '0');
    };
    // The lowest byte is red, then green, then blue.
    const int32_t C = APage.Color;
    const QByteArray Colour =
        Component(C & 0xFF) + " " + Component((C >> 8) & 0xFF) + " " + Component((C >> 16) & 0xFF);
    constexpr double M = 2.8346456692913384; // points per millimetre
    const double Left = APage.LeftMargin * M, Bottom = APage.BottomMargin * M;
    const double Right = FPageWidth - APage.RightMargin * M, Top = FPageHeight - APage.TopMargin * M;
    FContent += "0.00 w" + QByteArray(CRLF);
    FContent += Colour + " RG" + CRLF;
    FContent += Colour + " rg" + CRLF;
    FContent += Num(Left) + " " + Num(Bottom) + " m" + CRLF;
    FContent += Num(Right) + " " + Num(Bottom) + " l" + CRLF;
    FContent += Num(Right) + " " + Num(Top) + " l" + CRLF;
    FContent += Num(Left) + " " + Num(Top) + " l" + CRLF;
    // "h" closes the path and "B" fills and strokes it.
    FContent += QByteArray("h") + CRLF + "B" + CRLF;
}

// Only views are drawn, and a non-printable view only when ExportNotPrintable is set.
void TfrxPDFExport::ExportObject(TfrxComponent *AObj)
{
    auto *View = dynamic_cast<TfrxView *>(AObj);
    if (View && (View->Printable || ExportNotPrintable))
        DrawView(*View);
}

// Writes the page's content stream, then the page object, which refers to that stream, its fonts,
// its pictures and its links.
void TfrxPDFExport::FinishPage(TfrxReportPage *APage, int AIndex)
{
    (void)APage;
    (void)AIndex;
    // The content object is numbered and written before the page object, so its number is known
    // for /Contents.
    const int Content = ReserveObject();
    StartObject(Content);
    if (Compressed) {
        const QByteArray Data = Deflate(FContent);
        EmitLine("<< /Filter /FlateDecode /Length " + Int(Data.size()) + " /Length1 " + Int(FContent.size()) + " >>");
        EmitLine("stream");
        Emit(Data);
        EmitLine("");
    } else {
        EmitLine("<< /Length " + Int(FContent.size()) + " >>");
        EmitLine("stream");
        Emit(FContent);
    }
    EmitLine("endstream");
    EmitLine("endobj");
    FContent.clear();

    for (TfrxPDFFont *Font : FPageFonts)
        if (Font->ObjectNumber == 0)
            Font->ObjectNumber = ReserveObject();

    // Fonts are written only in Finish. Each font in FPageFonts got its object number just above,
    // so the /Font resources can refer to objects not yet written.
    const int PageObject = ReserveObject();
    FPageObjects.push_back(PageObject);
    StartObject(PageObject);
    EmitLine("<<");
    EmitLine("/Type /Page");
    // Object 1 is the page tree, reserved by Start and written by Finish.
    EmitLine("/Parent 1 0 R");
    EmitLine("/MediaBox [0 0 " + Num(FPageWidth) + " " + Num(FPageHeight) + " ]");
    if (!FPageAnnotations.empty()) {
        EmitLine("/Annots [");
        for (int Annotation : FPageAnnotations)
            EmitLine(Int(Annotation) + " 0 R");
        EmitLine("]");
    }
    EmitLine("/Resources <<");
    QByteArray Fonts = "/Font << ";
    for (const TfrxPDFFont *Font : FPageFonts)
        Fonts += Font->Name + " " + Int(Font->ObjectNumber) + " 0 R ";
    EmitLine(Fonts + ">>");
    if (!FPageImages.empty()) {
        // Each picture once: a name given twice in one dictionary is a damaged file.
        QByteArray Images = "/XObject << ";
        for (int Index : FPageImages)
            Images += "/Im" + Int(Index) + " " + Int(FPictureObjects[size_t(Index)]) + " 0 R ";
        EmitLine(Images + ">>");
    }
    EmitLine("/ProcSet [/PDF /Text /ImageC ]");
    EmitLine(">>");
    EmitLine("/Contents " + Int(Content) + " 0 R");
    EmitLine(">>");
    EmitLine("endobj");

    // Pictures are shared within a page only.
    FPagePictures.clear();
    // The image and link lists start empty for the next page; StartPage clears them as well.
    FPageImages.clear();
    FPageAnnotations.clear();
}

// Writes everything that waits for the end of the run (fonts, page tree, info, links, catalog,
// table and trailer), then closes the file. Nothing is written when no file is open.
void TfrxPDFExport::Finish()
{
    if (!FFile)
        return;
    // A run that failed or was stopped on the way leaves no file behind.
    if (RunFailed() || (Report && Report->Errors.size() > FErrorsAtStart)) {
        // The file is cancelled, so no partial file takes the name.
        CloseTarget(false);
        return;
    }
    try {
        // Fonts come first; any font not yet numbered is numbered now.
        for (auto &Font : FFonts) {
            if (Font->ObjectNumber == 0)
                Font->ObjectNumber = ReserveObject();
            WriteFont(*Font);
        }

        // Object 1's table entry gets the offset where the page tree begins.
        FXRef[0] = FOffset;
        EmitLine("1 0 obj");
        EmitLine("<<");
        EmitLine("/Type /Pages");
        QByteArray Kids = "/Kids [";
        for (int Page : FPageObjects)
            Kids += Int(Page) + " 0 R ";
        EmitLine(Kids + "]");
        // /Count is the number of pages finished.
        EmitLine("/Count " + Int(int64_t(FPageObjects.size())));
        EmitLine(">>");
        EmitLine("endobj");

        const int Info = ReserveObject();
        WriteInfo(Info);

        for (const TAnnotation &Annotation : FAnnotations)
            WriteAnnotation(Annotation);

        // The catalog comes last, after the links written just above. Those links were numbered
        // when drawn, and their destinations need every page object to exist.
        const int Catalog = ReserveObject();
        StartObject(Catalog);
        EmitLine("<<");
        EmitLine("/Type /Catalog");
        // Set by WriteFont when a CFF program was embedded as an OpenType stream.
        if (FNeedsVersion16)
            EmitLine("/Version /1.6");
        EmitLine("/Pages 1 0 R");
        EmitLine("/PageMode /UseNone");
        EmitLine("/ViewerPreferences <<");
        if (!Title.isEmpty())
            EmitLine("/DisplayDocTitle true");
        if (HideToolbar)
            EmitLine("/HideToolbar true");
        if (HideMenubar)
            EmitLine("/HideMenubar true");
        if (HideWindowUI)
            EmitLine("/HideWindowUI true");
        if (FitWindow)
            EmitLine("/FitWindow true");
        if (CenterWindow)
            EmitLine("/CenterWindow true");
        if (!PrintScaling)
            EmitLine("/PrintScaling /None");
        EmitLine(">>");
        EmitLine(">>");
        EmitLine("endobj");

        // The table starts at the current offset, which "startxref" gives to the reader.
        const uint64_t XRefStart = FOffset;
        // One entry more than the objects reserved, because entry 0 is the free head of the list.
        const int Size = int(FXRef.size()) + 1;
        EmitLine("xref");
        EmitLine("0 " + Int(Size));
        // Each entry is ten offset digits, five generation digits and a keyword, plus CRLF, twenty
        // bytes in all: an object at offset 1234 gives "0000001234 00000 n".
        EmitLine("0000000000 65535 f");
        for (uint64_t Offset : FXRef)
            EmitLine(QByteArray::number(qulonglong(Offset)).rightJustified(10, '0') + " 00000 n");
        EmitLine("trailer");
        EmitLine("<<");
        EmitLine("/Size " + Int(Size));
        EmitLine("/Root " + Int(Catalog) + " 0 R");
        EmitLine("/Info " + Int(Info) + " 0 R");
        EmitLine("/ID [<" + FFileID + "><" + FFileID + ">]");
        EmitLine(">>");
        EmitLine("startxref");
        EmitLine(QByteArray::number(qulonglong(XRefStart)));
        EmitLine("%%EOF");
    } catch (...) {
        // On any exception the file is cancelled and the font lists are dropped before the
        // exception is rethrown.
        CloseTarget(false);
        FFonts.clear();
        FPageFonts.clear();
        throw;
    }
    // After a complete file, the document-wide lists are released.
    CloseTarget(true);
    FFonts.clear();
    FPageFonts.clear();
    FXRef.clear();
    FPageObjects.clear();
    FAnnotations.clear();
    FPictureObjects.clear();
}

// Writes the document information: text fields as UTF-16 hex strings and dates in local time,
// without a time zone.
void TfrxPDFExport::WriteInfo(int ANumber)
{
    StartObject(ANumber);
    EmitLine("<<");
    EmitLine("/Title " + Utf16Hex(Title));
    EmitLine("/Author " + Utf16Hex(Author));
    EmitLine("/Subject " + Utf16Hex(Subject));
    EmitLine("/Keywords " + Utf16Hex(Keywords));
    EmitLine("/Creator " + Utf16Hex(Creator));
    EmitLine("/Producer " + Utf16Hex(Producer));
    // One reading of the clock serves both dates, so the two are always equal.
    const QByteArray Now = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    EmitLine("/CreationDate (D:" + Now + ")");
    EmitLine("/ModDate (D:" + Now + ")");
    EmitLine(">>");
    EmitLine("endobj");
}

// ---- fonts ---------------------------------------------------------------------------------------------------

TfrxPDFFont *TfrxPDFExport::PageFont(const TfrxFont &AFont)
{
    // This lookup tells fonts apart by bold, italic, underline and strike-out, although only bold
    // and italic change the font's name.
    constexpr int StyleBits = fsBold | fsItalic | fsUnderline | fsStrikeOut;
    // The view's own font is matched by name and style bits, or by name alone for fonts on the
    // simulated list, whose styles the writer draws itself.
    return EnterPageFont(
        [&AFont](const TfrxPDFFont *AKnown) {
            return !AKnown->IsFallback() && AKnown->Font().Name == AFont.Name &&
                   (IsSimulatedFont(AFont.Name) || (AKnown->Font().Style & StyleBits) == (AFont.Style & StyleBits));
        },
        [&AFont] { return std::make_unique<TfrxPDFFont>(AFont); });
}

TfrxPDFFont *TfrxPDFExport::PageFallbackFont(const TfrxFont &AFont, const TFontInstancePtr &AFace)
{
    // One font per face and style: the style names the font.
    constexpr int StyleBits = fsBold | fsItalic;
    // Fallback fonts are matched by face file, face index, bold and italic.
    return EnterPageFont(
        [&](const TfrxPDFFont *AKnown) {
            return AKnown->IsFallback() && AKnown->Instance()->Face().File == AFace->Face().File &&
                   AKnown->Instance()->Face().Index == AFace->Face().Index &&
                   (AKnown->Font().Style & StyleBits) == (AFont.Style & StyleBits);
        },
        [&] { return std::make_unique<TfrxPDFFont>(AFont, AFace); });
}

// Finds a font with ASame, first among FPageFonts and then among all the document's fonts, and
// makes one with AMake only when neither list has it. A font found in or made for the document is
// appended to FPageFonts.
TfrxPDFFont *TfrxPDFExport::EnterPageFont(const std::function<bool(const TfrxPDFFont *)> &ASame,
                                          const std::function<std::unique_ptr<TfrxPDFFont>()> &AMake)
{
    for (TfrxPDFFont *Font : FPageFonts)
        if (ASame(Font))
            return Font;
    TfrxPDFFont *Found = nullptr;
    for (const auto &Font : FFonts)
        if (ASame(Font.get())) {
            Found = Font.get();
            break;
        }
    if (!Found) {
        std::unique_ptr<TfrxPDFFont> Font = AMake();
        // Resource names count the document's fonts: the first is /F0 and the next /F1.
        Font->Name = "/F" + Int(int64_t(FFonts.size()));
        Found = Font.get();
        FFonts.push_back(std::move(Font));
    }
    FPageFonts.push_back(Found);
    return Found;
}

// Writes one font as a Type 0 font with Identity-H encoding. The parts are written in order: the
// embedded program if any, its descriptor, the text map, the system info, a code-to-glyph map if
// needed, the descendant font, and last the font object numbered earlier.
void TfrxPDFExport::WriteFont(TfrxPDFFont &AFont)
{
    const TFontFileInfo &Info = AFont.Instance()->FileInfo();
    const double PerMille = 1000.0 / Info.UnitsPerEm;
    // Converts font units into thousandths of an em, rounded.
    auto Metric = [PerMille](double AUnits) { return Int(RoundInt(AUnits * PerMille)); };

    // The face's own permissions decide: a restricted face, or one that may be embedded as bitmaps only, stays
    // out; one that must not be cut is embedded whole.
    const int Licence = Info.FsType & 0x000F;
    // These are bits of the OpenType fsType field. Licence value 2 means restricted, bit 0x0200
    // allows bitmaps only, and bit 0x0100 forbids subsetting.
    const bool Forbidden = Licence == 0x0002 || (Info.FsType & 0x0200);
    const bool Whole = Info.FsType & 0x0100;
    TfrxPDFFontProgram Program;
    // Embedding also needs EmbeddedFonts set and a program successfully built from the glyphs
    // used. When the build fails, the font is written without a program.
    const bool Embedded =
        EmbeddedFonts && !Forbidden && frxBuildFontProgram(AFont.Instance()->HbFace(), AFont.Glyphs(), Whole, Program);
    // A subset gets the six-letter tag and "+" before its name, as in "ABCDEF+Foo"; a whole
    // program does not.
    QByteArray Name = AFont.GetFontName();
    if (Embedded && !Whole)
        Name = SubsetTag(AFont.Glyphs()) + "+" + Name;

    int FontFile = 0;
    if (Embedded) {
        FontFile = ReserveObject();
        StartObject(FontFile);
        // CFF programs go into an OpenType stream, which needs version 1.6 in the catalog;
        // TrueType programs take /Length1 instead.
        if (Program.CFF) {
            FNeedsVersion16 = true;
            EmitStream("/Subtype /OpenType ", Program.Data, Compressed, false);
        } else {
            EmitStream(QByteArray(), Program.Data, Compressed, true);
        }
    }

    const int Descriptor = ReserveObject();
    StartObject(Descriptor);
    EmitLine("<<");
    EmitLine("/Type /FontDescriptor");
    EmitLine("/FontName /" + Name);
    EmitLine("/FontFamily /" + Name);
    // Flag value 32 marks the font as nonsymbolic.
    EmitLine("/Flags 32");
    EmitLine("/FontBBox [" + Metric(Info.BBoxXMin) + " " + Metric(Info.BBoxYMin) + " " + Metric(Info.BBoxXMax) + " " +
             Metric(Info.BBoxYMax) + " ]");
    EmitLine("/ItalicAngle " + Int(RoundInt(Info.ItalicAngle)));
    EmitLine("/Ascent " + Metric(Info.TypoAscender));
    EmitLine("/Descent " + Metric(Info.TypoDescender));
    EmitLine("/Leading " + Metric(Info.WinAscent + Info.WinDescent - Info.UnitsPerEm));
    EmitLine("/CapHeight " + Metric(Info.WinAscent + Info.WinDescent));
    // For weight class 400: 400 / 65 ≈ 6.15, which squared is 37.87 and rounds to 38, giving
    // /StemV 88. Weight class 700 gives 166.
    const double Weight = Info.WeightClass / 65.0;
    EmitLine("/StemV " + Int(RoundInt(Weight * Weight) + 50));
    EmitLine("/AvgWidth " + Metric(Info.XAvgCharWidth));
    EmitLine("/MxWidth " + Metric(Info.AdvanceWidthMax));
    EmitLine("/MissingWidth " + Metric(Info.XAvgCharWidth));
    if (Embedded)
        EmitLine(QByteArray(Program.CFF ? "/FontFile3 " : "/FontFile2 ") + Int(FontFile) + " 0 R");
    EmitLine(">>");
    EmitLine("endobj");

    // The text map: every code with the characters it stands for, a hundred entries to a block.
    QByteArray Map;
    auto MapLine = [&Map](const QByteArray &ALine) { Map += ALine + CRLF; };
    MapLine("/CIDInit /ProcSet findresource begin");
    MapLine("12 dict begin");
    MapLine("begincmap");
    MapLine("/CIDSystemInfo");
    MapLine("<< /Registry (Adobe)");
    MapLine("/Ordering (UCS)");
    MapLine("/Ordering (Identity)");
    MapLine("/Supplement 0");
    MapLine(">> def");
    MapLine("/CMapName /" + QByteArray(Name).replace(',', '+') + " def");
    MapLine("/CMapType 2 def");
    MapLine("1 begincodespacerange");
    MapLine("<0000> <FFFF>");
    MapLine("endcodespacerange");
    // Codes with empty text, such as glyph 0 or the glyphs left over in a cluster, stay out of the
    // map, so readers copy nothing for them.
    QVector<int> Mapped;
    for (int i = 0; i < AFont.CodeCount(); ++i)
        if (!AFont.Text(i).isEmpty())
            Mapped << i;
    // At most 100 entries go in one bfchar block, as the format limits; 250 mapped codes make
    // blocks of 100, 100 and 50.
    for (qsizetype Begin = 0; Begin < Mapped.size(); Begin += 100) {
        const qsizetype End = std::min(Mapped.size(), Begin + 100);
        MapLine(Int(End - Begin) + " beginbfchar");
        for (qsizetype k = Begin; k < End; ++k) {
            // Code 0x0041 reading as "A" gives "<0041> <0041>"; a text of two UTF-16 units gives
            // eight digits.
            QByteArray Line = "<" + Hex4(AFont.Code(Mapped[k])) + "> <";
            for (QChar C : AFont.Text(Mapped[k]))
                Line += Hex4(C.unicode());
            MapLine(Line + ">");
        }
        MapLine("endbfchar");
    }
    MapLine("endcmap");
    MapLine("CMapName currentdict /CMap defineresource pop");
    MapLine("end");
    MapLine("end");
    const int ToUnicode = ReserveObject();
    StartObject(ToUnicode);
    if (Compressed) {
        const QByteArray Data = Deflate(Map);
        EmitLine("<< /Length " + Int(Data.size()) + "  /Filter /FlateDecode /Length1 " + Int(Map.size()) + " >>");
        EmitLine("stream");
        Emit(Data);
        EmitLine("");
    } else {
        EmitLine("<< /Length " + Int(Map.size()) + " /Length1 " + Int(Map.size()) + " >>");
        EmitLine("stream");
        Emit(Map);
    }
    EmitLine("endstream");
    EmitLine("endobj");

    const int SystemInfo = ReserveObject();
    StartObject(SystemInfo);
    EmitLine("<<");
    EmitLine("/Registry (Adobe) /Ordering (Identity) /Supplement 0");
    EmitLine(">>");
    EmitLine("endobj");

    // Codes beyond the glyph numbers draw the glyph the map from codes to glyphs gives (two bytes a code);
    // every other code draws the glyph of its own number.
    int CodeMap = 0;
    // Needed only when extra codes were made. Codes that equal their glyph number are entered in
    // the map as well.
    if (AFont.HasMoreCodes()) {
        int Last = 0;
        for (int i = 0; i < AFont.CodeCount(); ++i)
            Last = std::max<int>(Last, AFont.Code(i));
        // Two bytes per code, high byte first, from code 0 up to the highest code; any code not
        // entered stays glyph 0.
        QByteArray Map(2 * (Last + 1), '\0');
        for (int i = 0; i < AFont.CodeCount(); ++i) {
            Map[2 * AFont.Code(i)] = char(AFont.Glyph(i) >> 8);
            Map[2 * AFont.Code(i) + 1] = char(AFont.Glyph(i) & 0xFF);
        }
        CodeMap = ReserveObject();
        StartObject(CodeMap);
        EmitStream(QByteArray(), Map, Compressed, false);
    }

    const int Descendant = ReserveObject();
    StartObject(Descendant);
    EmitLine("<<");
    EmitLine("/Type /Font");
    EmitLine(QByteArray(Embedded && Program.CFF ? "/Subtype /CIDFontType0" : "/Subtype /CIDFontType2"));
    EmitLine("/BaseFont /" + Name);
    EmitLine("/CIDSystemInfo " + Int(SystemInfo) + " 0 R");
    EmitLine("/FontDescriptor " + Int(Descriptor) + " 0 R");
    // Each code's width is listed on its own, in thousandths of an em, for example "/W [ 36 [600]
    // 300 [635] ]".
    QByteArray Widths = "/W [ ";
    for (int i = 0; i < AFont.CodeCount(); ++i)
        Widths += Int(AFont.Code(i)) + " [" + Int(AFont.Width(i)) + "] ";
    EmitLine(Widths + "]");
    if (CodeMap)
        EmitLine("/CIDToGIDMap " + Int(CodeMap) + " 0 R");
    EmitLine(">>");
    EmitLine("endobj");

    // The font object itself takes the number reserved by FinishPage or Finish, which the pages
    // already refer to.
    StartObject(AFont.ObjectNumber);
    EmitLine("<<");
    EmitLine("/Type /Font");
    EmitLine("/Subtype /Type0");
    EmitLine("/BaseFont /" + Name);
    EmitLine("/Encoding /Identity-H");
    EmitLine("/DescendantFonts [" + Int(Descendant) + " 0 R]");
    EmitLine("/ToUnicode " + Int(ToUnicode) + " 0 R");
    EmitLine(">>");
    EmitLine("endobj");
}

// ---- drawing -------------------------------------------------------------------------------------------------

QByteArray TfrxPDFExport::ColorText(int32_t AColor)
{
    // Returns AColor's components as text, reusing the last result when the colour repeats;
    // StartPage resets the cache to -1.
    if (AColor == FLastColor)
        return FLastColorText;
    FLastColor = AColor;
    // Black is compared in full, white by its low 24 bits only. For example, 0x0000FF (red in the
    // lowest byte) gives "1.00 0.00 0.00".
    if (AColor == frxClBlack)
        FLastColorText = "0 0 0";
    else if ((AColor & 0xFFFFFF) == frxClWhite)
        FLastColorText = "1 1 1";
    else
        FLastColorText = Num((AColor & 0xFF) / 255.0) + " " + Num(((AColor >> 8) & 0xFF) / 255.0) + " " +
                         Num(((AColor >> 16) & 0xFF) / 255.0);
    return FLastColorText;
}

// Chooses how a view is drawn: plain memos as text; lines, shapes and check boxes as vector paths;
// anything else that has a size as a rendered picture.
TfrxPDFExport::TBranch TfrxPDFExport::BranchOf(const TfrxView &AView) const
{
    if (const auto *Memo = dynamic_cast<const TfrxMemoView *>(&AView)) {
        // A memo whose text may carry tags, with tags enabled for this export, goes the picture
        // way; so does a memo with a patterned brush.
        const bool Tagged = Memo->AllowHTMLTags && HTMLTags && Memo->Text().contains(QLatin1Char('<'));
        if ((Memo->BrushStyle == bsSolid || Memo->BrushStyle == bsClear) && !Tagged)
            return brText;
    }
    if (dynamic_cast<const TfrxLineView *>(&AView))
        return brLine;
    if (dynamic_cast<const TfrxShapeView *>(&AView))
        return brShape;
    if (dynamic_cast<const TfrxCheckBoxView *>(&AView))
        return brCheckBox;
    // The page background view becomes a picture only when Background is set. A view without
    // positive width and height draws nothing but its link.
    if (AView.Width > 0 && AView.Height > 0 && (Background || AView.Name != QLatin1String("_pagebackground")))
        return brPicture;
    return brNone;
}

// The view's box in report units (L, T, W, H) and in output units (xl, xr, yt, yb, w, h); the
// width and height are scaled by 0.75.
TfrxPDFExport::TBox TfrxPDFExport::BoxOf(const TfrxView &AView) const
{
    TBox B;
    B.L = AView.AbsLeft();
    B.T = AView.AbsTop();
    B.W = AView.Width;
    B.H = AView.Height;
    B.xl = X(B.L);
    B.yt = Y(B.T);
    B.xr = X(B.L + B.W);
    B.yb = Y(B.T + B.H);
    B.w = B.W * 0.75;
    B.h = B.H * 0.75;
    return B;
}

void TfrxPDFExport::DrawView(TfrxView &AView)
{
    const TBox Box = BoxOf(AView);
    // The link is entered before any drawing, whichever branch follows.
    DrawLink(AView, Box);
    switch (BranchOf(AView)) {
    case brText:
        DrawText(static_cast<TfrxMemoView &>(AView), Box);
        break;
    case brLine:
        DrawLine(static_cast<const TfrxLineView &>(AView), Box);
        break;
    case brShape:
        DrawShape(static_cast<const TfrxShapeView &>(AView), Box);
        break;
    case brCheckBox:
        DrawCheckBox(static_cast<const TfrxCheckBoxView &>(AView), Box);
        break;
    case brPicture:
        DrawPicture(AView, Box);
        break;
    case brNone:
        break;
    }
}

// ---- links ---------------------------------------------------------------------------------------------------

void TfrxPDFExport::DrawLink(const TfrxView &AView, const TBox &ABox)
{
    // Enters a link annotation for a view that has a URL. "#name" jumps to a named place, "@n" to
    // the top of page n, and anything else is a URI; a link whose target cannot be found is
    // dropped.
    if (AView.URL.isEmpty())
        return;
    TAnnotation Link;
    const int PageCount = Report ? Report->PreviewPages()->Count() : 0;
    if (AView.URL.startsWith(QLatin1Char('#'))) {
        // A place named in the report; an unknown name links nowhere.
        int Page = -1;
        double Top = 0;
        // The anchor's page must lie among the preview's pages.
        if (!Report || !Report->FindAnchor(AView.URL.mid(1), Page, Top) || Page < 0 || Page >= PageCount)
            return;
        Link.TargetPage = Page;
        Link.TargetTop = Top;
    } else if (AView.URL.startsWith(QLatin1Char('@'))) {
        // The top of a page by its number from 1.
        bool Ok = false;
        // "@3" targets page index 2. "@0", a page past the count, or a text that is no number
        // drops the link.
        const int Number = AView.URL.mid(1).toInt(&Ok);
        if (!Ok || Number < 1 || Number > PageCount)
            return;
        Link.TargetPage = Number - 1;
    } else {
        Link.URI = AView.URL;
    }
    // The rectangle is given as left, bottom, right, top.
    Link.Rect = Num(ABox.xl) + " " + Num(ABox.yb) + " " + Num(ABox.xr) + " " + Num(ABox.yt);
    // Numbered now so that the page's /Annots can list it; the object itself waits for Finish.
    Link.Object = ReserveObject();
    FPageAnnotations.push_back(Link.Object);
    FAnnotations.push_back(Link);
}

// Writes one link, either a URI action with no border or a jump to a page object at a given
// height.
void TfrxPDFExport::WriteAnnotation(const TAnnotation &AAnnotation)
{
    StartObject(AAnnotation.Object);
    EmitLine("<<");
    EmitLine("/Type /Annot");
    EmitLine("/Subtype /Link");
    EmitLine("/Rect [" + AAnnotation.Rect + "]");
    if (AAnnotation.TargetPage < 0) {
        EmitLine("/BS << /W 0 >>");
        EmitLine("/A <<");
        EmitLine("/URI " + UriLiteral(AAnnotation.URI));
        EmitLine("/Type /Action");
        EmitLine("/S /URI");
        EmitLine(">>");
    } else {
        // A border array with width 0, so nothing is drawn around the link.
        EmitLine("/Border [16 16 0]");
        // A target on a page the run did not get to leaves the link without a destination.
        if (size_t(AAnnotation.TargetPage) < FPageObjects.size()) {
            const TPageFrame &Target = FPageFrames[size_t(AAnnotation.TargetPage)];
            // For example, page height 841.89, top margin 0.5 and target top 100 give 841.89 - 0.5
            // - 75 = 766.39, written as 766.
            const double Top = Target.Height - Target.MarginTop - AAnnotation.TargetTop * 0.75;
            EmitLine("/Dest [" + Int(FPageObjects[size_t(AAnnotation.TargetPage)]) + " 0 R /XYZ null " +
                     Int(RoundInt(std::isfinite(Top) ? Top : 0)) + " null]");
        }
    }
    EmitLine(">>");
    EmitLine("endobj");
}

// ---- lines, shapes and check marks ---------------------------------------------------------------------------

void TfrxPDFExport::StrokeStyle(TfrxFrameStyle AStyle, double AWidth, int32_t AColor)
{
    // Appends the dash pattern, the stroke colour and the line width scaled by 0.75, in that
    // order.
    FContent += DashText(AStyle, AWidth) + CRLF;
    FContent += ColorText(AColor) + " RG" + CRLF;
    FContent += Num(AWidth * 0.75) + " w" + CRLF;
}

// Draws a line view from the box's top-left corner to its bottom-right corner, then arrow heads at
// either end. Everything is inside q … Q so the dash and colours stay local.
void TfrxPDFExport::DrawLine(const TfrxLineView &ALine, const TBox &ABox)
{
    const TfrxFrame &Frame = *ALine.Frame;
    if (Frame.Color() == frxClNone)
        return;
    auto Point = [this](QPointF AAt) { return Num(X(AAt.x())) + " " + Num(Y(AAt.y())); };
    FContent += QByteArray("q") + CRLF;
    StrokeStyle(Frame.Style(), Frame.Width(), Frame.Color());
    FContent += Num(ABox.xl) + " " + Num(ABox.yt) + " m" + CRLF;
    FContent += Num(ABox.xr) + " " + Num(ABox.yb) + " l" + CRLF;
    FContent += QByteArray("S") + CRLF;
    const QPointF Start(ABox.L, ABox.T), End(ABox.L + ABox.W, ABox.T + ABox.H);
    bool Solid = false;
    // frxArrowHead gives the two outer corners of a head pointing at ATip; when it gives none, no
    // head is drawn.
    auto Head = [&](QPointF AFrom, QPointF ATip) {
        QPointF C1, C2;
        if (!frxArrowHead(AFrom, ATip, ALine.ArrowLength, ALine.ArrowWidth, C1, C2))
            return;
        if (!Solid) {
            // Heads are drawn whole, whatever the line's dashes.
            FContent += QByteArray("[] 0 d") + CRLF;
            // Solid heads are filled in the line colour with round joins; this setup is written
            // once, for both heads.
            if (ALine.ArrowSolid)
                FContent += ColorText(Frame.Color()) + " rg" + CRLF + "1 j" + CRLF;
            Solid = true;
        }
        // A solid head is a closed triangle, filled and stroked with "b"; an open head is two
        // strokes meeting at the tip.
        if (ALine.ArrowSolid) {
            FContent += Point(ATip) + " m" + CRLF;
            FContent += Point(C1) + " l" + CRLF;
            FContent += Point(C2) + " l" + CRLF;
            FContent += QByteArray("b") + CRLF;
        } else {
            FContent += Point(C1) + " m" + CRLF;
            FContent += Point(ATip) + " l" + CRLF;
            FContent += Point(C2) + " l" + CRLF;
            FContent += QByteArray("S") + CRLF;
        }
    };
    // ArrowEnd puts a head at the box's bottom-right point and ArrowStart at its top-left point.
    if (ALine.ArrowEnd)
        Head(Start, End);
    if (ALine.ArrowStart)
        Head(End, Start);
    FContent += QByteArray("Q") + CRLF;
}

// Draws a shape view as a path, filled with the shape's colour and stroked in its frame's style.
// Nothing is drawn when neither colour is set.
void TfrxPDFExport::DrawShape(const TfrxShapeView &AShape, const TBox &ABox)
{
    const TfrxFrame &Frame = *AShape.Frame;
    const bool Fill = AShape.Color != frxClNone, Stroke = Frame.Color() != frxClNone;
    if (!Fill && !Stroke)
        return;
    FContent += QByteArray("q") + CRLF;
    if (Stroke)
        StrokeStyle(Frame.Style(), Frame.Width(), Frame.Color());
    if (Fill)
        FContent += ColorText(AShape.Color) + " rg" + CRLF;

    auto P = [](double AX, double AY) { return Num(AX) + " " + Num(AY); };
    auto MoveTo = [&](double AX, double AY) { FContent += P(AX, AY) + " m" + CRLF; };
    auto LineTo = [&](double AX, double AY) { FContent += P(AX, AY) + " l" + CRLF; };
    auto CurveTo = [&](double AX1, double AY1, double AX2, double AY2, double AX3, double AY3) {
        FContent += P(AX1, AY1) + " " + P(AX2, AY2) + " " + P(AX3, AY3) + " c" + CRLF;
    };
    auto Close = [&] { FContent += QByteArray("h") + CRLF; };
    // The box with its left and bottom edges first, in points.
    const double X0 = std::min(ABox.xl, ABox.xr), X1 = std::max(ABox.xl, ABox.xr);
    const double Y0 = std::min(ABox.yb, ABox.yt), Y1 = std::max(ABox.yb, ABox.yt);
    const double CX = (ABox.xl + ABox.xr) / 2, CY = (ABox.yb + ABox.yt) / 2;
    switch (AShape.Shape) {
    case skRectangle:
        // A rectangle given by its bottom-left corner, width and height.
        FContent += Num(ABox.xl) + " " + Num(ABox.yb) + CRLF + Num(ABox.w) + " " + Num(ABox.h) + " re" + CRLF;
        break;
    case skRoundRectangle: {
        // The Bezier constant for a quarter circle: each control point lies K = Kappa × R from its
        // corner's end point. A radius of 10 gives R = 7.5 and K ≈ 4.14.
        constexpr double Kappa = 0.5522847498;
        const double R = AShape.CornerRadius() * 0.75, K = Kappa * R;
        MoveTo(X0 + R, Y0);
        LineTo(X1 - R, Y0);
        CurveTo(X1 - R + K, Y0, X1, Y0 + R - K, X1, Y0 + R);
        LineTo(X1, Y1 - R);
        CurveTo(X1, Y1 - R + K, X1 - R + K, Y1, X1 - R, Y1);
        LineTo(X0 + R, Y1);
        CurveTo(X0 + R - K, Y1, X0, Y1 - R + K, X0, Y1 - R);
        LineTo(X0, Y0 + R);
        CurveTo(X0, Y0 + R - K, X0 + R - K, Y0, X0 + R, Y0);
        Close();
        break;
    }
    case skEllipse: {
        // These are 1 - Kappa and 1 + Kappa, giving control points as fractions of the radii
        // measured from the box's lower and left edges; each quarter of the ellipse is one Bezier
        // curve.
        constexpr double Near = 0.4477152502, Far = 1.5522847498;
        const double RX = (X1 - X0) / 2, RY = (Y1 - Y0) / 2;
        MoveTo(X0, CY);
        CurveTo(X0, Y0 + RY * Far, X0 + RX * Near, Y1, CX, Y1);
        CurveTo(X0 + RX * Far, Y1, X1, Y0 + RY * Far, X1, CY);
        CurveTo(X1, Y0 + RY * Near, X0 + RX * Far, Y0, CX, Y0);
        CurveTo(X0 + RX * Near, Y0, X0, Y0 + RY * Near, X0, CY);
        Close();
        break;
    }
    // The apex is at the top centre and the base runs along the bottom.
    case skTriangle:
        MoveTo(CX, ABox.yt);
        LineTo(ABox.xr, ABox.yb);
        LineTo(ABox.xl, ABox.yb);
        Close();
        break;
    case skDiamond:
        MoveTo(CX, ABox.yt);
        LineTo(ABox.xr, CY);
        LineTo(CX, ABox.yb);
        LineTo(ABox.xl, CY);
        Close();
        break;
    case skDiagonal1:
        MoveTo(ABox.xl, ABox.yb);
        LineTo(ABox.xr, ABox.yt);
        break;
    case skDiagonal2:
        MoveTo(ABox.xl, ABox.yt);
        LineTo(ABox.xr, ABox.yb);
        break;
    }
    // Fill and stroke ("B"), fill only ("f") or stroke only ("S").
    FContent += QByteArray(Fill ? (Stroke ? "B" : "f") : "S") + CRLF;
    FContent += QByteArray("Q") + CRLF;
}

// Draws the tick of a checked box at twice the frame width, and the square around it only when the
// frame has all four sides.
void TfrxPDFExport::DrawCheckBox(const TfrxCheckBoxView &ACheckBox, const TBox &ABox)
{
    const TfrxFrame &Frame = *ACheckBox.Frame;
    if (!ACheckBox.Checked || Frame.Color() == frxClNone)
        return;
    QPointF Tick[3];
    QRectF Box;
    TfrxCheckBoxView::CheckMark(QRectF(ABox.L, ABox.T, ABox.W, ABox.H), Tick, Box);
    FContent += QByteArray("q") + CRLF;
    StrokeStyle(fsSolid, 2 * Frame.Width(), Frame.Color());
    FContent += Num(X(Tick[0].x())) + " " + Num(Y(Tick[0].y())) + " m" + CRLF;
    FContent += Num(X(Tick[1].x())) + " " + Num(Y(Tick[1].y())) + " l" + CRLF;
    FContent += Num(X(Tick[2].x())) + " " + Num(Y(Tick[2].y())) + " l" + CRLF;
    FContent += QByteArray("S") + CRLF;
    if ((Frame.Typ & ftAll) == ftAll)
        FContent += Num(X(Box.left())) + " " + Num(Y(Box.bottom())) + " " + Num(Box.width() * 0.75) + " " +
                    Num(Box.height() * 0.75) + " re" + CRLF + "S" + CRLF;
    FContent += QByteArray("Q") + CRLF;
}

// ---- pictures ------------------------------------------------------------------------------------------------

void TfrxPDFExport::DrawPicture(TfrxView &AView, const TBox &ABox)
{
    // Where the view really paints, and how far that lies left of (above) its bounds.
    const QRectF Real = AView.GetRealBounds();
    // Painted bounds that are not finite leave the picture out.
    double PW = Real.width(), PH = Real.height();
    if (!std::isfinite(PW) || !std::isfinite(PH) || !std::isfinite(Real.left()) || !std::isfinite(Real.top()))
        return;
    // How far the painting reaches before the view's start. It is 0 when the sizes or the starts
    // agree, half the excess when the ends differ too (centred), and all of it when the ends
    // agree. A view at 10 of width 100 painted from 0 to 120 gives 10; painted from -10 to 110 it
    // gives 20.
    auto Shift = [](double APainted, double ASize, double AStart, double APaintedStart, double APaintedEnd) {
        if (APainted == ASize || AStart == APaintedStart)
            return 0.0;
        return APaintedEnd != AStart + ASize ? (APainted - ASize) / 2 : APainted - ASize;
    };
    double DX = Shift(PW, ABox.W, ABox.L, Real.left(), Real.right());
    double DY = Shift(PH, ABox.H, ABox.T, Real.top(), Real.bottom());
    // A negative painted width is turned round, and the offset grows by that width.
    if (PW < 0) {
        PW = -PW;
        DX += PW;
    }
    if (PH < 0) {
        PH = -PH;
        DY += PH;
    }
    // A size that rounds to 0 pixels becomes 1.
    if (RoundInt(PW) == 0)
        PW = 1;
    if (RoundInt(PH) == 0)
        PH = 1;

    // The scale: text and (for print) everything at three times the screen's resolution, bar codes at twice.
    const bool IsText = dynamic_cast<const TfrxMemoView *>(&AView) != nullptr;
    const bool PlainBrush = AView.BrushStyle == bsSolid || AView.BrushStyle == bsClear;
    const bool BarCode = AView.ClassName() == QLatin1String("TfrxBarCodeView");
    // K is the number of picture pixels per report unit.
    double K = (PrintOptimized || IsText) && PlainBrush ? 3 : 1;
    double OffsetX = 0;
    // Bar codes for the screen get 2 pixels per unit and are moved 2 pixels right within the
    // picture.
    if (BarCode && !PrintOptimized) {
        K = 2;
        OffsetX = 2;
    }
    // A picture larger than any page could need is left out rather than risk the memory.
    constexpr double MaxSide = 65500, MaxPixels = 64.0 * 1024 * 1024;
    if (K * PW > MaxSide || K * PH > MaxSide)
        return;
    // One spare step of K pixels on each axis: width 100 at K = 3 gives 3 + 300 = 303 pixels.
    const double PixelsX = K + RoundInt(K * PW), PixelsY = K + RoundInt(K * PH);
    if (PixelsX > MaxSide || PixelsY > MaxSide || PixelsX * PixelsY > MaxPixels)
        return;
    QImage Image(int(PixelsX), int(PixelsY), QImage::Format_RGB32);
    if (Image.isNull())
        return;
    // A new image holds whatever the memory held: white first, so equal views give equal pictures.
    Image.fill(Qt::white);
    {
        // The frame is drawn as lines over the picture, not into it.
        const TfrxShared<TfrxFrame> Frame = AView.Frame;
        // The view's frame is emptied while painting and restored afterwards, so the picture
        // itself shows no frame.
        AView.Frame = TfrxFrame();
        QPainter Painter(&Image);
        Painter.setRenderHint(QPainter::Antialiasing, true);
        Painter.setRenderHint(QPainter::TextAntialiasing, true);
        Painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const double Left = std::min(Real.left(), Real.right()), Top = std::min(Real.top(), Real.bottom());
        try {
            // Scaled by K and shifted so that the painted area's top-left corner lands at the
            // picture's origin.
            AView.Draw(&Painter, K, K, -Left * K + OffsetX, -Top * K);
        } catch (...) {
            // What the view drew before it failed is kept.
        }
        Painter.end();
        AView.Frame = Frame;
    }
    const bool Sharp =
        BarCode || dynamic_cast<const TfrxLineView *>(&AView) || dynamic_cast<const TfrxShapeView *>(&AView);
    // Quality 95 for bar codes, lines and shapes, 90 for everything else; an empty result leaves
    // the picture out.
    const QByteArray Jpeg = frxEncodeJPEG(Image, Sharp ? 95 : 90);
    if (Jpeg.isEmpty())
        return;
    // Equal pictures on one page share one image object.
    const int Index = PictureIndex(Jpeg, Image.width(), Image.height());

    FContent += QByteArray("q") + CRLF;
    // The image's unit square is stretched to the painted size scaled by 0.75 and placed at the
    // painted area's left and bottom edges; T - DY + PH is that bottom edge in report units.
    FContent += Num(PW * 0.75) + " 0 0 " + Num(PH * 0.75) + " " + Num(X(ABox.L - DX)) + " " + Num(Y(ABox.T - DY + PH)) +
                " cm" + CRLF;
    FContent += "/Im" + Int(Index) + " Do" + CRLF;
    FContent += QByteArray("Q") + CRLF;
    const TfrxFrame &Frame = *AView.Frame;
    // The frame, which was kept out of the picture, is drawn over it as lines.
    if (Frame.Typ != 0 && Frame.Color() != frxClNone) {
        FContent += QByteArray("q") + CRLF;
        DrawFrame(Frame, ABox);
        FContent += QByteArray("Q") + CRLF;
    }
}

// Returns a picture's index, writing its image object the first time the picture is seen on this
// page. Pictures are matched by the MD5 digest of their JPEG bytes; FPagePictures is cleared for
// each page, so a picture used on two pages is written twice.
int TfrxPDFExport::PictureIndex(const QByteArray &AJpeg, int AWidth, int AHeight)
{
    TCryptoMD5 MD5;
    MD5.Push(AJpeg);
    const QByteArray Digest = MD5.Digest();
    const auto Known = FPagePictures.constFind(Digest);
    int Index = 0;
    if (Known != FPagePictures.constEnd()) {
        Index = *Known;
    } else {
        // A new picture goes into the file at once; the page only refers to it.
        const int Object = ReserveObject();
        StartObject(Object);
        EmitLine("<<");
        EmitLine("/Type /XObject");
        EmitLine("/Subtype /Image");
        EmitLine("/ColorSpace /DeviceRGB");
        EmitLine("/BitsPerComponent 8");
        EmitLine("/Filter /DCTDecode");
        EmitLine("/Width " + Int(AWidth));
        EmitLine("/Height " + Int(AHeight));
        EmitLine("/Length " + Int(AJpeg.size()));
        EmitLine(">>");
        EmitLine("stream");
        Emit(AJpeg);
        EmitLine("");
        EmitLine("endstream");
        EmitLine("endobj");
        // The index counts picture objects across the whole document, so image names stay unique
        // across pages.
        Index = int(FPictureObjects.size());
        FPictureObjects.push_back(Object);
        FPagePictures.insert(Digest, Index);
    }
    // A picture used twice on one page is listed once in that page's resources.
    if (std::find(FPageImages.begin(), FPageImages.end(), Index) == FPageImages.end())
        FPageImages.push_back(Index);
    return Index;
}

// Draws each side the frame has in that side's own colour, dash pattern and width, from corner to
// corner of the box.
void TfrxPDFExport::DrawFrame(const TfrxFrame &AFrame, const TBox &ABox)
{
    if (AFrame.Typ == 0 || AFrame.Color() == frxClNone)
        return;
    FContent += ColorText(AFrame.Color()) + " RG" + CRLF;
    auto Side = [&](const TfrxFrameLine &ALine, double AX1, double AY1, double AX2, double AY2) {
        FContent += ColorText(ALine.Color) + " RG" + CRLF;
        FContent += DashText(ALine.Style, ALine.Width) + CRLF;
        FContent += Num(ALine.Width * 0.75) + " w" + CRLF;
        FContent += Num(AX1) + " " + Num(AY1) + " m" + CRLF;
        FContent += Num(AX2) + " " + Num(AY2) + " l" + CRLF;
        FContent += QByteArray("S") + CRLF;
    };
    if (AFrame.HasSide(ftTop))
        Side(AFrame.TopLine, ABox.xl, ABox.yt, ABox.xr, ABox.yt);
    if (AFrame.HasSide(ftRight))
        Side(AFrame.RightLine, ABox.xr, ABox.yt, ABox.xr, ABox.yb);
    if (AFrame.HasSide(ftBottom))
        Side(AFrame.BottomLine, ABox.xl, ABox.yb, ABox.xr, ABox.yb);
    if (AFrame.HasSide(ftLeft))
        Side(AFrame.LeftLine, ABox.xl, ABox.yt, ABox.xl, ABox.yb);
}

// Draws a plain memo: a clip around the view, then shadow, fill, frame and rules, then each
// laid-out line as text in the view's font (using fallback fonts for characters it lacks), with
// underline or strike-out rules. Everything is inside q … Q, so the clip ends with the view.
void TfrxPDFExport::DrawText(TfrxMemoView &AMemo, TBox ABox)
{
    const TfrxFrame &Frame = *AMemo.Frame;
    const double F = Frame.Width();
    FContent += QByteArray("q") + CRLF;
    // The clip is the box grown by the frame width on every side, so a frame drawn along the edges
    // is not cut off.
    FContent += Num(X(ABox.L - F)) + " " + Num(Y(ABox.T + ABox.H + F)) + " " + Num((2 * F + ABox.W) * 0.75) + " " +
                Num((2 * F + ABox.H) * 0.75) + " re" + CRLF;
    // "W" sets the clip from the path, and "n" ends the path without painting it.
    FContent += QByteArray("W") + CRLF + "n" + CRLF;

    // The shadow takes its width off the box the text is laid out in.
    QRectF TextBox = frxMemoTextRect(AMemo, true);
    double TextWidth = ABox.W, TextHeight = ABox.H;
    // With a drop shadow, the box, the layout box and the text size all shrink by the shadow
    // width. The shadow itself is two strips, one to the right and one below, filled and stroked
    // in the shadow colour.
    if (Frame.DropShadow) {
        const double S = Frame.ShadowWidth;
        const double W = ABox.W - S, H = ABox.H - S;
        ABox.xr = X(ABox.L + W);
        ABox.yb = Y(ABox.T + H);
        ABox.w = W * 0.75;
        ABox.h = H * 0.75;
        TextBox.setWidth(TextBox.width() - S);
        TextBox.setHeight(TextBox.height() - S);
        TextWidth = W;
        TextHeight = H;
        const QByteArray Shadow = ColorText(Frame.ShadowColor);
        FContent += Shadow + " rg" + CRLF + Shadow + " RG" + CRLF;
        FContent += Num(X(ABox.L + W)) + " " + Num(Y(ABox.T + ABox.H)) + " " + Num(S * 0.75) + " " + Num(H * 0.75) +
                    " re" + CRLF + "B" + CRLF;
        FContent += Num(X(ABox.L + S)) + " " + Num(Y(ABox.T + ABox.H)) + " " + Num(W * 0.75) + " " + Num(S * 0.75) +
                    " re" + CRLF + "B" + CRLF;
    }

    {
        // The layout is shared with the preview; both locks are left on every path.
        TLayoutLock LayoutGuard(frxDrawText());
        // Taken after the layout lock and released before it.
        std::lock_guard<std::mutex> WriterGuard(TextLock());

        const bool Highlighted = AMemo.Highlight->Active;
        // An active highlight replaces both the font and the fill colour.
        const TfrxFont &Font = Highlighted ? AMemo.Highlight->Font : *AMemo.Font;
        const int32_t Fill = Highlighted ? AMemo.Highlight->Color : AMemo.Color;

        if (Fill != frxClNone) {
            FContent += ColorText(Fill) + " rg" + CRLF;
            FContent += Num(ABox.xl) + " " + Num(ABox.yb) + " " + Num(ABox.w) + " " + Num(ABox.h) + " re" + CRLF;
            FContent += QByteArray("f") + CRLF;
        }
        DrawFrame(Frame, ABox);

        // Rule positions in report units; they are drawn across the whole box, and only when the
        // frame has a colour.
        const QVector<double> Rules = frxMemoRules(AMemo);
        if (!Rules.isEmpty() && Frame.Color() != frxClNone) {
            // Ruled lines across the unturned view, also under turned text.
            FContent += ColorText(Frame.Color()) + " RG" + CRLF;
            FContent += QByteArray("[] 0 d") + CRLF;
            FContent += Num(F * 0.75) + " w" + CRLF;
            for (double Rule : Rules) {
                FContent += Num(ABox.xl) + " " + Num(Y(Rule)) + " m" + CRLF;
                FContent += Num(ABox.xr) + " " + Num(Y(Rule)) + " l" + CRLF;
                FContent += QByteArray("S") + CRLF;
            }
        }

        // Turned text: the coordinate system turns about the centre, and the lines are placed from there.
        QPointF Centre;
        QRectF RotatedBox;
        // When the text is turned, Centre is the turning point and RotatedBox is the layout box
        // around it.
        const bool Rotated = frxMemoRotation(AMemo, TextWidth, TextHeight, Centre, RotatedBox);
        if (Rotated) {
            const double Radians = frxNormalRotation(AMemo.Rotation) * M_PI / 180;
            // Four decimals: a turn written with two would also slant and stretch the text a little.
            auto Factor = [](double AValue) {
                // Near-zero factors are written as 0, so a 90-degree turn, whose cosine is about
                // 6e-17, gives "0.0000 1.0000 -1.0000 0.0000".
                return QByteArray::number(std::fabs(AValue) < 5e-5 ? 0.0 : AValue, 'f', 4);
            };
            const double C = std::cos(Radians), S = std::sin(Radians);
            FContent += Factor(C) + " " + Factor(S) + " " + Factor(-S) + " " + Factor(C) + " " + Num(X(Centre.x())) +
                        " " + Num(Y(Centre.y())) + " cm" + CRLF;
            TextBox = RotatedBox;
        }
        // Turned text is placed relative to the centre: x is scaled, and y is scaled and negated
        // because PDF's y axis points up.
        auto TextX = [&](double AX) { return Rotated ? AX * 0.75 : X(AX); };
        auto TextY = [&](double AY) { return Rotated ? -AY * 0.75 : Y(AY); };

        const QVector<TfrxTextLine> Lines = frxMemoLines(AMemo, TextBox);
        if (!Lines.isEmpty()) {
            // The font is entered for this page only when there is at least one line to draw.
            TfrxPDFFont *PdfFont = PageFont(Font);
            const double Size = Font.Size;
            // A font without a colour draws in black.
            const int32_t FontColor = Font.Color == frxClNone ? frxClBlack : Font.Color;
            FContent += PdfFont->Name + " " + Num(Size) + " Tf" + CRLF;
            FContent += ColorText(FontColor) + " rg" + CRLF;
            // Character spacing is written only when it is not zero.
            const double CharSpacing = AMemo.CharSpacing * 0.75;
            if (CharSpacing != 0)
                FContent += Num(CharSpacing) + " Tc" + CRLF;
            const bool Bold = PdfFont->SimulatesBold(), Italic = PdfFont->SimulatesItalic();
            auto Fallback = [&](const TFontInstancePtr &AFace) { return PageFallbackFont(Font, AFace); };
            for (const TfrxTextLine &Line : Lines) {
                if (Line.Text.isEmpty())
                    continue;
                const double TX = TextX(Line.Left), TY = TextY(Line.Baseline);
                const std::vector<TfrxPDFSpan> Spans =
                    PdfFont->RemapString(Line.Text, AMemo.RTLReading, Fallback, Line.Isolates);
                FContent += QByteArray("BT") + CRLF;
                FContent += Num(TX) + " " + Num(TY) + " Td" + CRLF;
                // Simulated italic: a text matrix slanted by 0.3333 at the same origin, which
                // replaces the Td just written.
                if (Italic)
                    FContent += "1 0 0.3333 1 " + Num(TX) + " " + Num(TY) + " Tm" + CRLF;
                // Simulated bold: render mode 2 fills and strokes the outlines, with a line width
                // of Size / 35 (0.29 for size 10) in the text colour.
                if (Bold)
                    FContent += "2 Tr " + Num(Size / 35) + " w " + ColorText(FontColor) + " RG" + CRLF;
                // Characters the font lacks are drawn in the fonts of their fallback faces, and the view's font
                // is set again after them.
                const TfrxPDFFont *Current = PdfFont;
                for (const TfrxPDFSpan &Span : Spans) {
                    if (Span.Font != Current)
                        FContent += Span.Font->Name + " " + Num(Size) + " Tf" + CRLF;
                    Current = Span.Font;
                    DrawGlyphs(*Span.Font, Size, Span.Run);
                }
                FContent += QByteArray("ET") + CRLF;
                // The font belongs to the graphics state and outlives ET, so after fallback spans
                // the view's font is set again for the next line.
                if (Current != PdfFont)
                    FContent += PdfFont->Name + " " + Num(Size) + " Tf" + CRLF;
                if (Bold)
                    FContent += QByteArray("0 Tr") + CRLF;
                // A rule under or through the line, Line.Width long and 0.08 × Size thick. For
                // size 10, the underline sits 1.2 below the baseline, the strike-out 2.8 above it,
                // and both are 0.80 thick.
                auto Rule = [&](double AY) {
                    FContent += ColorText(FontColor) + " RG" + CRLF;
                    FContent += Num(0.08 * Size) + " w" + CRLF;
                    FContent += Num(TX) + " " + Num(AY) + " m" + CRLF;
                    FContent += Num(TX + Line.Width * 0.75) + " " + Num(AY) + " l" + CRLF;
                    FContent += QByteArray("S") + CRLF;
                };
                if (Font.Style & fsUnderline)
                    Rule(TY - 0.12 * Size);
                if (Font.Style & fsStrikeOut)
                    Rule(TY + 0.28 * Size);
            }
        }
    }
    FContent += QByteArray("Q") + CRLF;
}

// Writes one run's glyph codes inside a text object. Plain runs become one Tj string; other runs
// become TJ arrays with shifts and rise changes, and clusters with their own text go inside
// ActualText spans.
void TfrxPDFExport::DrawGlyphs(const TfrxPDFFont &AFont, double ASize, const TfrxPDFRun &ARun)
{
    if (ARun.Glyphs.isEmpty())
        return;
    const bool Nominal = ARun.Nominal();
    // Kerned or positioned glyphs: the differences from the nominal advances go between the glyphs (in 1/1000
    // em, a positive number moving the next glyph left), and raised glyphs get their own text rise.
    const double PerMille = 1000.0 / AFont.Instance()->FileInfo().UnitsPerEm;
    // Shifts are converted from font units to thousandths of an em, and rises from font units to
    // text-space units at this size.
    const double RiseScale = ASize / AFont.Instance()->FileInfo().UnitsPerEm;
    // The rise in force, carried across the pieces that the Texts split the run into.
    int Rise = 0;
    auto Glyphs = [&](int AFirst, int AEnd) {
        if (Nominal) {
            QByteArray Text = "<";
            for (int i = AFirst; i < AEnd; ++i)
                Text += Hex4(ARun.Glyphs[i]);
            FContent += Text + "> Tj" + CRLF;
            return;
        }
        QByteArray Array;
        bool InHex = false;
        auto Flush = [&] {
            if (InHex)
                Array += ">";
            InHex = false;
            if (!Array.isEmpty())
                FContent += "[" + Array + "] TJ" + CRLF;
            Array.clear();
        };
        for (int i = AFirst; i < AEnd; ++i) {
            // A change of rise ends the current array, because Ts cannot appear inside one.
            if (ARun.Rise[i] != Rise) {
                Flush();
                Rise = ARun.Rise[i];
                FContent += Num(Rise * RiseScale) + " Ts" + CRLF;
            }
            // A shift of 10 units at 2048 units per em gives "[<0024> -4.88 <0025>] TJ"; the
            // negative number moves the next glyph to the right.
            if (ARun.Shift[i] != 0) {
                if (InHex)
                    Array += ">";
                InHex = false;
                Array += " " + Num(-ARun.Shift[i] * PerMille) + " ";
            }
            if (!InHex)
                Array += "<";
            InHex = true;
            Array += Hex4(ARun.Glyphs[i]);
        }
        Flush();
    };
    // Clusters whose glyphs cannot give their text stand in marked-content spans that carry it.
    int At = 0;
    // Texts come in glyph order and never overlap, since RemapString appends each cluster once at
    // the run's end; glyphs between them are written plainly.
    for (const TfrxPDFRun::TActualText &Text : ARun.Texts) {
        if (Text.First > At)
            Glyphs(At, Text.First);
        FContent += "/Span << /ActualText " + Utf16Hex(Text.Text) + " >> BDC" + CRLF;
        Glyphs(Text.First, Text.First + Text.Count);
        FContent += QByteArray("EMC") + CRLF;
        At = Text.First + Text.Count;
    }
    if (At < ARun.Glyphs.size())
        Glyphs(At, int(ARun.Glyphs.size()));
    // The rise is set back to 0 so that later text is not raised.
    if (Rise != 0)
        FContent += QByteArray("0 Ts") + CRLF;
}

// ---- the driver's writer -------------------------------------------------------------------------------------

std::unique_ptr<TfrxCustomExportFilter> CreatePdfExportFilter(const TfrxPDFSettings &ASettings)
{
    // Makes a PDF writer from the settings: document info, window options, compression and opening
    // after export are copied over, Creator and Producer get a fixed name, and no dialog is shown.
    auto Filter = std::make_unique<TfrxPDFExport>();
    Filter->Author = ASettings.Author;
    Filter->Creator = QStringLiteral("Quillon");
    Filter->Producer = QStringLiteral("Quillon");
    Filter->Keywords = ASettings.Keywords;
    Filter->Subject = ASettings.Subject;
    Filter->Title = ASettings.Title;
    Filter->FitWindow = ASettings.FitWindow;
    Filter->CenterWindow = ASettings.CenterWindow;
    Filter->HideMenubar = ASettings.HideMenubar;
    Filter->HideToolbar = ASettings.HideToolbar;
    Filter->HideWindowUI = ASettings.HideWindowUI;
    Filter->Compressed = ASettings.Compressed;
    Filter->OpenAfterExport = ASettings.OpenAfterExport;
    Filter->ShowDialog = false;
    return Filter;
}
