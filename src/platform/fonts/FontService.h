#pragma once

// Report text metrics and shaping. Every report measurement, the preview, printing and the PDF writer go through
// this one service, so a text measures the same everywhere and never depends on the screen: sizes are points, and
// results are pixels at 96 dpi (which is one report unit).

#include <QFont>
#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

struct hb_face_t;

class TFontInstance;
using TFontInstancePtr = std::shared_ptr<const TFontInstance>;

// The font file that stands behind a family and style.
struct TFontFace {
    QString File;   // absolute path of the font file
    int Index = 0;  // face index inside the file (0 for single-face files)
    QString Family; // the family actually found (e.g. "Liberation Sans" for "Arial")
    QString PostScriptName;
    bool Bold = false;             // the face itself is bold
    bool Italic = false;           // the face itself is italic or oblique
    bool TrueType = true;          // glyf outlines (false: CFF outlines)
    bool SynthesizeBold = false;   // bold was asked for but the face found is not bold
    bool SynthesizeItalic = false; // italic was asked for but the face found is upright
};

// Values of the face's tables in font units, for writers that describe the font themselves (PDF).
struct TFontFileInfo {
    int UnitsPerEm = 1000;
    int WinAscent = 0, WinDescent = 0;       // OS/2 usWinAscent/usWinDescent (hhea values without OS/2)
    int TypoAscender = 0, TypoDescender = 0; // OS/2 sTypoAscender/sTypoDescender (descender negative)
    int LineGap = 0;                         // hhea line gap
    int ExternalLeading = 0;                 // what the hhea line spacing has over the win cell
    int CapHeight = 0;
    int XAvgCharWidth = 0;
    int WeightClass = 400;
    int FsType = 0; // embedding permissions
    int AdvanceWidthMax = 0;
    double ItalicAngle = 0; // degrees
    int BBoxXMin = 0, BBoxYMin = 0, BBoxXMax = 0, BBoxYMax = 0;
    bool IsTrueType = true; // glyf outlines (false: CFF)
};

// One shaped glyph; lengths in pixels at 96 dpi.
struct TShapedGlyph {
    uint32_t Glyph = 0;
    uint32_t Cluster = 0; // index of the first UTF-16 unit of the text this glyph stands for
    double XAdvance = 0, YAdvance = 0;
    double XOffset = 0, YOffset = 0;
    // The face the glyph comes from: 0 the font's own face, k > 0 its fallback face k (TFontInstance::Fallback),
    // which has characters the font's own face lacks.
    uint16_t Face = 0;
    bool RightToLeft = false; // the glyph belongs to a right-to-left run (its cluster's glyphs stand reversed)
};

// A stretch of a line laid out as one unit: in the direction of its own first strong character, as if it stood
// between U+2068 and U+2069, whatever stands around it. Positions are UTF-16 units of the line.
struct TTextIsolate {
    int Start = 0;
    int Length = 0;
    bool operator==(const TTextIsolate &) const = default;
};
using TTextIsolates = QVector<TTextIsolate>;

struct TShapedText {
    QVector<TShapedGlyph> Glyphs; // in visual order
    double Width = 0;             // sum of the advances
};

// A face at one size. Immutable and safe to use from several threads at once.
class TFontInstance : public std::enable_shared_from_this<TFontInstance> {
public:
    ~TFontInstance();
    TFontInstance(const TFontInstance &) = delete;
    TFontInstance &operator=(const TFontInstance &) = delete;

    const TFontFace &Face() const { return FFace; }
    const TFontFileInfo &FileInfo() const { return FInfo; }
    double PointSize() const { return FPointSize; }
    double PixelSize() const { return FPixelSize; } // the em at 96 dpi

    // Line metrics in pixels at 96 dpi: the cell above and below the base line, as the system's text metrics give
    // them (win ascent and descent), their sum, and the extra gap the font recommends between lines.
    double Ascent() const { return FAscent; }
    double Descent() const { return FDescent; }
    double LineHeight() const { return FAscent + FDescent; }
    double ExternalLeading() const { return FExternalLeading; }

    // Shapes one line with the default features (kerning, standard ligatures). Line breaks are the caller's: a text
    // holding them is shaped as one line. The line is split into runs of one direction, script and face: the
    // Unicode bidirectional algorithm orders the runs visually, the paragraph running from the left unless
    // ARightToLeft, and a character the font's own face lacks is taken from the first fallback face fontconfig
    // ranks for the font that has it. A character no installed face has stays glyph 0 of the font's own face.
    // The stretches AIsolates names are each ordered as a unit of their own (stretches that overlap one before
    // them are left out).
    TShapedText Shape(const QString &AText, bool ARightToLeft = false, const TTextIsolates &AIsolates = {}) const;
    // The width of the shaped line, remembered per text.
    double TextWidth(const QString &AText, bool ARightToLeft = false, const TTextIsolates &AIsolates = {}) const;
    // The face a shaped glyph names (0: this instance), at this instance's size. Valid for every index a shaping
    // of this instance has given out.
    TFontInstancePtr Fallback(int AFace) const;

    // Advance of a single glyph without context, in pixels at 96 dpi and in font units.
    double GlyphAdvance(uint32_t AGlyph) const;
    int GlyphAdvanceUnits(uint32_t AGlyph) const;

    // The HarfBuzz face, for subsetting. Owned by the service; valid as long as the instance lives.
    hb_face_t *HbFace() const;

private:
    friend class TFontService;
    TFontInstance() = default;

    // The advances of a line in units of this face, with the glyphs when AResult is given.
    double Layout(const QString &AText, bool ARightToLeft, const TTextIsolates &AIsolates, TShapedText *AResult) const;

    TFontFace FFace;
    TFontFileInfo FInfo;
    double FPointSize = 0, FPixelSize = 0;
    double FAscent = 0, FDescent = 0, FExternalLeading = 0;
    std::shared_ptr<struct TLoadedFace> FLoaded;
    double FScale = 1; // pixels per font unit
    mutable std::mutex FFallbackLock;
    mutable std::vector<std::shared_ptr<const TFontInstance>> FFallbacks; // by face index - 1, made on first use
};

class TFontService {
public:
    // The process-wide service, made on first use.
    static TFontService &Instance();

    TFontService();
    ~TFontService();
    TFontService(const TFontService &) = delete;
    TFontService &operator=(const TFontService &) = delete;

    // The face fontconfig chooses for a family and style. Single-face files are preferred where an equal face
    // exists, so that painters which read only the first face of a file draw the same glyphs.
    TFontFace Match(const QString &AFamily, bool ABold, bool AItalic);

    // A face at a size; cached per family, style and size. Never null: an unknown family gets fontconfig's
    // substitute, and a size below a tenth of a point is taken as a tenth.
    TFontInstancePtr Font(const QString &AFamily, double APointSize, bool ABold, bool AItalic);
    // The same for a QFont (family, point size, bold from the weight, italic). A font set in pixels is converted
    // at 96 dpi.
    TFontInstancePtr Font(const QFont &AFont);

    double TextWidth(const QFont &AFont, const QString &AText);

private:
    friend class TFontInstance;
    friend struct TLoadedFace;
    // LoadFace takes the service's lock; the Locked forms expect it held.
    TFontFace MatchLocked(const QString &AFamily, bool ABold, bool AItalic);
    std::shared_ptr<TLoadedFace> LoadFace(const TFontFace &AFace);
    std::shared_ptr<TLoadedFace> LoadFaceLocked(const TFontFace &AFace);
    // A fallback face at a size, cached like the fonts asked for by family.
    TFontInstancePtr FaceInstance(const TFontFace &AFace, double APointSize);
    TFontInstancePtr MakeInstance(const std::string &AKey, const TFontFace &AFace, double APointSize);

    std::mutex FLock;
    std::unordered_map<std::string, TFontFace> FMatches;
    std::unordered_map<std::string, std::shared_ptr<TLoadedFace>> FFaces;
    std::unordered_map<std::string, TFontInstancePtr> FInstances;
    void *FFreeType = nullptr; // FT_Library
};
