#include "FontService.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ot.h>
#include <hb.h>

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>

// The parts of a font file shared by every size of it.
struct TLoadedFace {
    hb_blob_t *Blob = nullptr;
    hb_face_t *Face = nullptr;
    hb_font_t *Font = nullptr; // scaled to font units; sizes only scale the results
    TFontFileInfo Info;
    QString PostScriptName;

    // Advance sums of whole texts in font units. Lists measure the same texts (paths, sizes, dates) over and over,
    // and shaping is by far the dearest part of measuring; the map is emptied when it grows beyond its bound.
    static constexpr int WidthCacheLimit = 16384;
    std::mutex WidthLock;
    QHash<QString, int64_t> Widths;

    ~TLoadedFace()
    {
        hb_font_destroy(Font);
        hb_face_destroy(Face);
        hb_blob_destroy(Blob);
    }
};

namespace {

constexpr double PixelsPerPoint = 96.0 / 72.0;

QString FcString(FcPattern *APattern, const char *AObject)
{
    FcChar8 *Value = nullptr;
    if (FcPatternGetString(APattern, AObject, 0, &Value) != FcResultMatch || !Value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(Value));
}

int FcInt(FcPattern *APattern, const char *AObject, int ADefault)
{
    int Value = ADefault;
    if (FcPatternGetInteger(APattern, AObject, 0, &Value) != FcResultMatch)
        return ADefault;
    return Value;
}

TFontFace FaceFromPattern(FcPattern *APattern, bool ABold, bool AItalic)
{
    TFontFace Face;
    Face.File = FcString(APattern, FC_FILE);
    Face.Index = FcInt(APattern, FC_INDEX, 0);
    Face.Family = FcString(APattern, FC_FAMILY);
    Face.PostScriptName = FcString(APattern, FC_POSTSCRIPT_NAME);
    Face.Bold = FcInt(APattern, FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_DEMIBOLD;
    Face.Italic = FcInt(APattern, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    const QString Format = FcString(APattern, FC_FONTFORMAT);
    Face.TrueType = Format.isEmpty() || Format == QLatin1String("TrueType");
    Face.SynthesizeBold = ABold && !Face.Bold;
    Face.SynthesizeItalic = AItalic && !Face.Italic;
    return Face;
}

std::string KeyOf(const QString &AFamily, bool ABold, bool AItalic)
{
    return AFamily.toLower().toStdString() + (ABold ? "|b" : "|-") + (AItalic ? "i" : "-");
}

void ReadFileInfo(FT_Face AFace, TFontFileInfo &AInfo)
{
    AInfo.UnitsPerEm = AFace->units_per_EM > 0 ? AFace->units_per_EM : 1000;
    AInfo.BBoxXMin = int(AFace->bbox.xMin);
    AInfo.BBoxYMin = int(AFace->bbox.yMin);
    AInfo.BBoxXMax = int(AFace->bbox.xMax);
    AInfo.BBoxYMax = int(AFace->bbox.yMax);
    const char *Format = FT_Get_Font_Format(AFace);
    AInfo.IsTrueType = Format && std::strcmp(Format, "TrueType") == 0;

    int HheaAscender = AFace->ascender, HheaDescender = AFace->descender;
    if (auto *Hhea = static_cast<TT_HoriHeader *>(FT_Get_Sfnt_Table(AFace, FT_SFNT_HHEA))) {
        HheaAscender = Hhea->Ascender;
        HheaDescender = Hhea->Descender;
        AInfo.LineGap = Hhea->Line_Gap;
        AInfo.AdvanceWidthMax = Hhea->advance_Width_Max;
    } else {
        AInfo.AdvanceWidthMax = int(AFace->max_advance_width);
    }
    AInfo.WinAscent = HheaAscender;
    AInfo.WinDescent = -HheaDescender;
    AInfo.TypoAscender = HheaAscender;
    AInfo.TypoDescender = HheaDescender;
    auto *Os2 = static_cast<TT_OS2 *>(FT_Get_Sfnt_Table(AFace, FT_SFNT_OS2));
    if (Os2 && Os2->version != 0xFFFF) {
        if (Os2->usWinAscent + Os2->usWinDescent > 0) {
            AInfo.WinAscent = Os2->usWinAscent;
            AInfo.WinDescent = Os2->usWinDescent;
        }
        AInfo.TypoAscender = Os2->sTypoAscender;
        AInfo.TypoDescender = Os2->sTypoDescender;
        AInfo.XAvgCharWidth = Os2->xAvgCharWidth;
        AInfo.WeightClass = Os2->usWeightClass;
        AInfo.FsType = Os2->fsType;
        if (Os2->version >= 2)
            AInfo.CapHeight = Os2->sCapHeight;
    }
    if (AInfo.CapHeight == 0)
        AInfo.CapHeight = AInfo.TypoAscender;
    if (auto *Post = static_cast<TT_Postscript *>(FT_Get_Sfnt_Table(AFace, FT_SFNT_POST)))
        AInfo.ItalicAngle = double(Post->italicAngle) / 65536.0;
    const int CellUnits = AInfo.WinAscent + AInfo.WinDescent;
    const int HheaSpacing = HheaAscender - HheaDescender + AInfo.LineGap;
    AInfo.ExternalLeading = std::max(0, HheaSpacing - CellUnits);
}

// One line shaped with the default features; the caller destroys the buffer.
hb_buffer_t *ShapedBuffer(hb_font_t *AFont, const QString &AText)
{
    hb_buffer_t *Buffer = hb_buffer_create();
    hb_buffer_add_utf16(Buffer, reinterpret_cast<const uint16_t *>(AText.utf16()), int(AText.size()), 0,
                        int(AText.size()));
    hb_buffer_guess_segment_properties(Buffer);
    hb_shape(AFont, Buffer, nullptr, 0);
    return Buffer;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

TFontInstance::~TFontInstance() = default;

TShapedText TFontInstance::Shape(const QString &AText) const
{
    TShapedText Result;
    if (AText.isEmpty())
        return Result;
    hb_buffer_t *Buffer = ShapedBuffer(FLoaded->Font, AText);
    unsigned Count = 0;
    const hb_glyph_info_t *Infos = hb_buffer_get_glyph_infos(Buffer, &Count);
    const hb_glyph_position_t *Positions = hb_buffer_get_glyph_positions(Buffer, &Count);
    Result.Glyphs.resize(int(Count));
    // Sum in font units and scale once, so a text's width equals the sum of its pieces' widths up to rounding.
    int64_t Units = 0;
    for (unsigned i = 0; i < Count; ++i) {
        TShapedGlyph &G = Result.Glyphs[int(i)];
        G.Glyph = Infos[i].codepoint;
        G.Cluster = Infos[i].cluster;
        G.XAdvance = Positions[i].x_advance * FScale;
        G.YAdvance = Positions[i].y_advance * FScale;
        G.XOffset = Positions[i].x_offset * FScale;
        G.YOffset = Positions[i].y_offset * FScale;
        Units += Positions[i].x_advance;
    }
    Result.Width = double(Units) * FScale;
    hb_buffer_destroy(Buffer);
    return Result;
}

double TFontInstance::TextWidth(const QString &AText) const
{
    if (AText.isEmpty())
        return 0;
    TLoadedFace &Loaded = *FLoaded;
    {
        std::lock_guard<std::mutex> Guard(Loaded.WidthLock);
        const auto It = Loaded.Widths.constFind(AText);
        if (It != Loaded.Widths.constEnd())
            return double(It.value()) * FScale;
    }
    hb_buffer_t *Buffer = ShapedBuffer(Loaded.Font, AText);
    unsigned Count = 0;
    const hb_glyph_position_t *Positions = hb_buffer_get_glyph_positions(Buffer, &Count);
    int64_t Units = 0;
    for (unsigned i = 0; i < Count; ++i)
        Units += Positions[i].x_advance;
    hb_buffer_destroy(Buffer);
    std::lock_guard<std::mutex> Guard(Loaded.WidthLock);
    if (Loaded.Widths.size() >= TLoadedFace::WidthCacheLimit)
        Loaded.Widths.clear();
    Loaded.Widths.insert(AText, Units);
    return double(Units) * FScale;
}

double TFontInstance::GlyphAdvance(uint32_t AGlyph) const { return GlyphAdvanceUnits(AGlyph) * FScale; }

int TFontInstance::GlyphAdvanceUnits(uint32_t AGlyph) const
{
    return int(hb_font_get_glyph_h_advance(FLoaded->Font, AGlyph));
}

hb_face_t *TFontInstance::HbFace() const { return FLoaded->Face; }

// ---------------------------------------------------------------------------------------------------------------

TFontService &TFontService::Instance()
{
    static TFontService Service;
    return Service;
}

TFontService::TFontService()
{
    FcInit();
    FT_Library Library = nullptr;
    if (FT_Init_FreeType(&Library) == 0)
        FFreeType = Library;
}

TFontService::~TFontService()
{
    FInstances.clear();
    FFaces.clear();
    if (FFreeType)
        FT_Done_FreeType(static_cast<FT_Library>(FFreeType));
}

TFontFace TFontService::Match(const QString &AFamily, bool ABold, bool AItalic)
{
    std::lock_guard<std::mutex> Guard(FLock);
    return MatchLocked(AFamily, ABold, AItalic);
}

TFontFace TFontService::MatchLocked(const QString &AFamily, bool ABold, bool AItalic)
{
    const std::string Key = KeyOf(AFamily, ABold, AItalic);
    if (auto It = FMatches.find(Key); It != FMatches.end())
        return It->second;

    FcPattern *Pattern = FcPatternCreate();
    const QByteArray Family = AFamily.trimmed().toUtf8();
    if (!Family.isEmpty())
        FcPatternAddString(Pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(Family.constData()));
    FcPatternAddInteger(Pattern, FC_WEIGHT, ABold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(Pattern, FC_SLANT, AItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(Pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, Pattern, FcMatchPattern);
    FcDefaultSubstitute(Pattern);

    TFontFace Face;
    FcResult Result = FcResultNoMatch;
    if (FcPattern *Best = FcFontMatch(nullptr, Pattern, &Result)) {
        Face = FaceFromPattern(Best, ABold, AItalic);
        FcPatternDestroy(Best);
    }
    // The same family and style may also exist as a face that serves every reader better: TrueType outlines
    // (PDF files embed them as they are; CFF outlines need a newer PDF version) in a file of its own (painters
    // that read only the first face of a file draw the same glyphs).
    auto Score = [](const TFontFace &AFace) { return (AFace.TrueType ? 2 : 0) + (AFace.Index == 0 ? 1 : 0); };
    if (!Face.File.isEmpty() && Score(Face) < 3) {
        if (FcFontSet *Sorted = FcFontSort(nullptr, Pattern, FcFalse, nullptr, &Result)) {
            for (int i = 0; i < Sorted->nfont; ++i) {
                const TFontFace Candidate = FaceFromPattern(Sorted->fonts[i], ABold, AItalic);
                if (Candidate.Family == Face.Family && Candidate.Bold == Face.Bold && Candidate.Italic == Face.Italic &&
                    !Candidate.File.isEmpty() && Score(Candidate) > Score(Face))
                    Face = Candidate;
            }
            FcFontSetDestroy(Sorted);
        }
    }
    FcPatternDestroy(Pattern);
    FMatches.emplace(Key, Face);
    return Face;
}

std::shared_ptr<TLoadedFace> TFontService::LoadFace(const TFontFace &AFace)
{
    const std::string Key = AFace.File.toStdString() + "#" + std::to_string(AFace.Index);
    if (auto It = FFaces.find(Key); It != FFaces.end())
        return It->second;

    auto Loaded = std::make_shared<TLoadedFace>();
    const QByteArray Path = AFace.File.toLocal8Bit();
    Loaded->Blob = Path.isEmpty() ? hb_blob_get_empty() : hb_blob_create_from_file(Path.constData());
    Loaded->Face = hb_face_create(Loaded->Blob, unsigned(std::max(0, AFace.Index)));
    Loaded->Font = hb_font_create(Loaded->Face);
    hb_font_make_immutable(Loaded->Font);

    FT_Face FtFace = nullptr;
    if (FFreeType && !Path.isEmpty() &&
        FT_New_Face(static_cast<FT_Library>(FFreeType), Path.constData(), AFace.Index, &FtFace) == 0) {
        ReadFileInfo(FtFace, Loaded->Info);
        if (const char *Name = FT_Get_Postscript_Name(FtFace))
            Loaded->PostScriptName = QString::fromLatin1(Name);
        FT_Done_Face(FtFace);
    } else {
        Loaded->Info.UnitsPerEm = int(std::max(1u, hb_face_get_upem(Loaded->Face)));
    }
    FFaces.emplace(Key, Loaded);
    return Loaded;
}

TFontInstancePtr TFontService::Font(const QString &AFamily, double APointSize, bool ABold, bool AItalic)
{
    if (!(APointSize >= 0.1))
        APointSize = 0.1;
    const std::string Key = KeyOf(AFamily, ABold, AItalic) + "|" + std::to_string(std::llround(APointSize * 1000.0));
    std::lock_guard<std::mutex> Guard(FLock);
    if (auto It = FInstances.find(Key); It != FInstances.end())
        return It->second;

    std::shared_ptr<TFontInstance> Instance(new TFontInstance());
    Instance->FFace = MatchLocked(AFamily, ABold, AItalic);
    Instance->FLoaded = LoadFace(Instance->FFace);
    Instance->FInfo = Instance->FLoaded->Info;
    if (Instance->FFace.PostScriptName.isEmpty())
        Instance->FFace.PostScriptName = Instance->FLoaded->PostScriptName;
    Instance->FPointSize = APointSize;
    Instance->FPixelSize = APointSize * PixelsPerPoint;
    Instance->FScale = Instance->FPixelSize / Instance->FInfo.UnitsPerEm;
    Instance->FAscent = Instance->FInfo.WinAscent * Instance->FScale;
    Instance->FDescent = Instance->FInfo.WinDescent * Instance->FScale;
    Instance->FExternalLeading = Instance->FInfo.ExternalLeading * Instance->FScale;
    FInstances.emplace(Key, Instance);
    return Instance;
}

TFontInstancePtr TFontService::Font(const QFont &AFont)
{
    double Size = AFont.pointSizeF();
    if (Size <= 0 && AFont.pixelSize() > 0)
        Size = AFont.pixelSize() / PixelsPerPoint;
    return Font(AFont.family(), Size, AFont.weight() >= QFont::DemiBold, AFont.style() != QFont::StyleNormal);
}

double TFontService::TextWidth(const QFont &AFont, const QString &AText) { return Font(AFont)->TextWidth(AText); }
