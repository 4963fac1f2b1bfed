#include "FontService.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ot.h>
#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>

// A face fontconfig ranks for a font's characters that its own face lacks.
struct TFallbackCandidate {
    FcCharSet *Chars = nullptr; // owned by the ranking
    TFontFace Face;
    int FaceIndex = 0; // the face's number among the font's fallback faces once chosen (0: not chosen yet)
};

// The parts of a font file shared by every size of it.
struct TLoadedFace {
    hb_blob_t *Blob = nullptr;
    hb_face_t *Face = nullptr;
    hb_font_t *Font = nullptr; // scaled to font units; sizes only scale the results
    TFontFileInfo Info;
    QString PostScriptName;
    TFontService *Owner = nullptr;
    TFontFace Described; // the face as fontconfig described it

    // Advance sums of whole texts in font units. Lists measure the same texts (paths, sizes, dates) over and over,
    // and shaping is by far the dearest part of measuring; the map is emptied when it grows beyond its bound.
    static constexpr int WidthCacheLimit = 16384;
    std::mutex WidthLock;
    QHash<QString, double> Widths, RightToLeftWidths;

    // Fallback faces: fontconfig's ranking of the usable faces for this face's family and style, made when a
    // character is first missing; per character the first face of the ranking that has it (-1: none has); the
    // faces chosen so far, numbered from 1 in the order they were first needed.
    std::mutex FallbackLock;
    bool Ranked = false;
    FcFontSet *Ranking = nullptr;
    std::vector<TFallbackCandidate> Candidates;
    QHash<char32_t, int> FirstCandidate;
    std::vector<std::shared_ptr<TLoadedFace>> Fallbacks;
    std::vector<TFontFace> FallbackFaces;

    // The faces for a group of characters this face lacks, one per character (0: no face has it). The group
    // keeps to one face where one of the faces ranked first for its characters has all of them.
    void Resolve(const std::vector<char32_t> &AChars, std::vector<int> &AFaces);
    std::shared_ptr<TLoadedFace> FallbackFace(int AFace);
    TFontFace FallbackDescription(int AFace);

    ~TLoadedFace()
    {
        if (Ranking)
            FcFontSetDestroy(Ranking);
        hb_font_destroy(Font);
        hb_face_destroy(Face);
        hb_blob_destroy(Blob);
    }

private:
    void RankLocked();
    int FirstCandidateLocked(char32_t AChar);
    int FaceIndexLocked(int ACandidate);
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
    hb_buffer_add_utf16(Buffer, reinterpret_cast<const uint16_t *>(AText.constData()), int(AText.size()), 0,
                        int(AText.size()));
    hb_buffer_guess_segment_properties(Buffer);
    hb_shape(AFont, Buffer, nullptr, 0);
    return Buffer;
}

// A UTF-16 unit that may make a character run from the right, or steer the direction: the blocks of the
// right-to-left scripts (with the high surrogates of those beyond the first plane), the Arabic presentation
// forms, and the directional marks, embeddings and isolates.
bool IsBidiUnit(char16_t AUnit)
{
    return (AUnit >= 0x0590 && AUnit <= 0x08FF) || AUnit == 0x200E || AUnit == 0x200F ||
           (AUnit >= 0x202A && AUnit <= 0x202E) || (AUnit >= 0x2066 && AUnit <= 0x2069) ||
           (AUnit >= 0xFB1D && AUnit <= 0xFDFF) || (AUnit >= 0xFE70 && AUnit <= 0xFEFF) || AUnit == 0xD802 ||
           AUnit == 0xD803 || AUnit == 0xD83A || AUnit == 0xD83B;
}

bool HasBidiUnits(const QString &AText)
{
    const auto *Units = reinterpret_cast<const char16_t *>(AText.constData());
    return std::any_of(Units, Units + AText.size(), IsBidiUnit);
}

// Texts of these units alone run from the left and one buffer shapes them: Latin, Greek, Cyrillic and Armenian
// (with their extensions) share one shaper, and punctuation, currency signs and symbols belong to no script.
bool IsPlainText(const QString &AText)
{
    for (const QChar C : AText) {
        const char16_t U = C.unicode();
        if (U < 0x0590 || (U >= 0x1D00 && U <= 0x1FFF) || (U >= 0x2010 && U <= 0x2027) ||
            (U >= 0x2030 && U <= 0x205E) || (U >= 0x20A0 && U <= 0x2BFF))
            continue;
        return false;
    }
    return true;
}

// A character that goes with the one before it: marks, joiners, variation selectors and emoji modifiers.
bool JoinsPrevious(char32_t AChar)
{
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), AChar)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        return true;
    default:
        break;
    }
    return AChar == 0x200C || AChar == 0x200D || (AChar >= 0xFE00 && AChar <= 0xFE0F) ||
           (AChar >= 0xE0100 && AChar <= 0xE01EF) || (AChar >= 0x1F3FB && AChar <= 0x1F3FF);
}

// What the shaper hides (joiners, directional marks, soft hyphens …) needs no glyph of a face.
bool IsIgnorable(char32_t AChar) { return u_hasBinaryProperty(UChar32(AChar), UCHAR_DEFAULT_IGNORABLE_CODE_POINT); }

bool IsRealScript(hb_script_t AScript)
{
    return AScript != HB_SCRIPT_COMMON && AScript != HB_SCRIPT_INHERITED && AScript != HB_SCRIPT_UNKNOWN &&
           AScript != HB_SCRIPT_INVALID;
}

// A glyph as HarfBuzz placed it, at AScale pixels per font unit.
TShapedGlyph GlyphOf(const hb_glyph_info_t &AInfo, const hb_glyph_position_t &APosition, double AScale)
{
    TShapedGlyph G;
    G.Glyph = AInfo.codepoint;
    G.Cluster = AInfo.cluster;
    G.XAdvance = APosition.x_advance * AScale;
    G.YAdvance = APosition.y_advance * AScale;
    G.XOffset = APosition.x_offset * AScale;
    G.YOffset = APosition.y_offset * AScale;
    return G;
}

// One run of a line: the UTF-16 units [Start, Start + Length) of one level, script and face.
struct TTextRun {
    int Start = 0, Length = 0;
    UBiDiLevel Level = 0;
    hb_script_t Script = HB_SCRIPT_COMMON;
    int Face = 0;
};

// One character of a line and the face that draws it.
struct TLineChar {
    int Start = 0;
    char32_t Code = 0;
    int Face = 0;
};

} // namespace

// ---- fallback faces ------------------------------------------------------------------------------------------

void TLoadedFace::RankLocked()
{
    Ranked = true;
    FcPattern *Pattern = FcPatternCreate();
    const QByteArray Family = Described.Family.toUtf8();
    if (!Family.isEmpty())
        FcPatternAddString(Pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(Family.constData()));
    FcPatternAddInteger(Pattern, FC_WEIGHT, Described.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(Pattern, FC_SLANT, Described.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(Pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, Pattern, FcMatchPattern);
    FcDefaultSubstitute(Pattern);
    FcResult Result = FcResultNoMatch;
    Ranking = FcFontSort(nullptr, Pattern, FcFalse, nullptr, &Result);
    FcPatternDestroy(Pattern);
    if (!Ranking)
        return;
    for (int i = 0; i < Ranking->nfont; ++i) {
        FcPattern *Font = Ranking->fonts[i];
        // Only faces every reader takes as they are: outlines for the shaper, the painters and the PDF, no
        // colour bitmaps.
        FcBool Outline = FcFalse, Colour = FcFalse;
        FcPatternGetBool(Font, FC_OUTLINE, 0, &Outline);
        FcPatternGetBool(Font, FC_COLOR, 0, &Colour);
        const QString Format = FcString(Font, FC_FONTFORMAT);
        FcCharSet *Chars = nullptr;
        if (!Outline || Colour || (Format != QLatin1String("TrueType") && Format != QLatin1String("CFF")) ||
            FcPatternGetCharSet(Font, FC_CHARSET, 0, &Chars) != FcResultMatch || !Chars)
            continue;
        TFallbackCandidate Candidate;
        Candidate.Chars = Chars;
        Candidate.Face = FaceFromPattern(Font, Described.Bold, Described.Italic);
        if (Candidate.Face.File.isEmpty() ||
            (Candidate.Face.File == Described.File && Candidate.Face.Index == Described.Index))
            continue;
        Candidates.push_back(Candidate);
    }
}

int TLoadedFace::FirstCandidateLocked(char32_t AChar)
{
    if (const auto It = FirstCandidate.constFind(AChar); It != FirstCandidate.constEnd())
        return *It;
    if (!Ranked)
        RankLocked();
    int Found = -1;
    for (size_t i = 0; i < Candidates.size() && Found < 0; ++i)
        if (FcCharSetHasChar(Candidates[i].Chars, AChar))
            Found = int(i);
    FirstCandidate.insert(AChar, Found);
    return Found;
}

int TLoadedFace::FaceIndexLocked(int ACandidate)
{
    TFallbackCandidate &Candidate = Candidates[size_t(ACandidate)];
    if (Candidate.FaceIndex == 0) {
        Fallbacks.push_back(Owner->LoadFace(Candidate.Face));
        FallbackFaces.push_back(Candidate.Face);
        Candidate.FaceIndex = int(Fallbacks.size());
    }
    return Candidate.FaceIndex;
}

void TLoadedFace::Resolve(const std::vector<char32_t> &AChars, std::vector<int> &AFaces)
{
    std::lock_guard<std::mutex> Guard(FallbackLock);
    std::vector<int> First(AChars.size());
    std::vector<int> Tried;
    for (size_t i = 0; i < AChars.size(); ++i) {
        First[i] = FirstCandidateLocked(AChars[i]);
        if (First[i] >= 0)
            Tried.push_back(First[i]);
    }
    std::sort(Tried.begin(), Tried.end());
    Tried.erase(std::unique(Tried.begin(), Tried.end()), Tried.end());
    int Common = Tried.size() == 1 ? Tried[0] : -1;
    for (size_t k = 0; k < Tried.size() && Common < 0; ++k) {
        bool All = true;
        for (size_t i = 0; i < AChars.size() && All; ++i)
            All = First[i] < 0 || FcCharSetHasChar(Candidates[size_t(Tried[k])].Chars, AChars[i]);
        if (All)
            Common = Tried[k];
    }
    AFaces.resize(AChars.size());
    for (size_t i = 0; i < AChars.size(); ++i)
        AFaces[i] = First[i] < 0 ? 0 : FaceIndexLocked(Common >= 0 ? Common : First[i]);
}

std::shared_ptr<TLoadedFace> TLoadedFace::FallbackFace(int AFace)
{
    std::lock_guard<std::mutex> Guard(FallbackLock);
    return AFace >= 1 && size_t(AFace) <= Fallbacks.size() ? Fallbacks[size_t(AFace - 1)] : nullptr;
}

TFontFace TLoadedFace::FallbackDescription(int AFace)
{
    std::lock_guard<std::mutex> Guard(FallbackLock);
    return AFace >= 1 && size_t(AFace) <= FallbackFaces.size() ? FallbackFaces[size_t(AFace - 1)] : TFontFace();
}

// ---------------------------------------------------------------------------------------------------------------

TFontInstance::~TFontInstance() = default;

double TFontInstance::Layout(const QString &AText, bool ARightToLeft, const TTextIsolates &AIsolates,
                             TShapedText *AResult) const
{
    TLoadedFace &Own = *FLoaded;
    // Most texts run from the left in a script the face has every character of: one buffer shapes them.
    if (!ARightToLeft && IsPlainText(AText)) {
        hb_buffer_t *Buffer = ShapedBuffer(Own.Font, AText);
        unsigned Count = 0;
        const hb_glyph_info_t *Infos = hb_buffer_get_glyph_infos(Buffer, &Count);
        const hb_glyph_position_t *Positions = hb_buffer_get_glyph_positions(Buffer, &Count);
        const bool Complete =
            std::none_of(Infos, Infos + Count, [](const hb_glyph_info_t &AInfo) { return AInfo.codepoint == 0; });
        if (Complete) {
            // Summed in font units and scaled once, so a text's width equals the sum of its pieces' widths up
            // to rounding.
            int64_t Sum = 0;
            if (AResult)
                AResult->Glyphs.resize(int(Count));
            for (unsigned i = 0; i < Count; ++i) {
                Sum += Positions[i].x_advance;
                if (AResult)
                    AResult->Glyphs[int(i)] = GlyphOf(Infos[i], Positions[i], FScale);
            }
            hb_buffer_destroy(Buffer);
            return double(Sum);
        }
        hb_buffer_destroy(Buffer);
    }

    // constData(), not utf16(): utf16() re-allocates a string of static data (a literal) to end it with a
    // zero, which races when several threads measure one shared string. Every use below passes the length.
    const int Length = int(AText.size());
    const auto *Units = reinterpret_cast<const UChar *>(AText.constData());

    // The embedding level of every unit.
    std::vector<UBiDiLevel> Levels(size_t(Length), ARightToLeft ? 1 : 0);
    if (ARightToLeft || HasBidiUnits(AText)) {
        // The stretches laid out as units of their own get isolates around them in a copy that only the
        // bidirectional algorithm sees; the text shaped and measured stays as it is.
        std::vector<UChar> Isolated;
        std::vector<int32_t> Place; // of every unit of the text in the copy
        int End = 0;
        for (const TTextIsolate &I : AIsolates) {
            const int Start = std::clamp(I.Start, 0, Length), Stop = std::clamp(I.Start + I.Length, Start, Length);
            if (Start == Stop || Start < End)
                continue;
            if (Isolated.empty())
                Place.resize(size_t(Length));
            for (; End < Start; ++End) {
                Place[size_t(End)] = int32_t(Isolated.size());
                Isolated.push_back(Units[End]);
            }
            Isolated.push_back(0x2068);
            for (; End < Stop; ++End) {
                Place[size_t(End)] = int32_t(Isolated.size());
                Isolated.push_back(Units[End]);
            }
            Isolated.push_back(0x2069);
        }
        if (!Isolated.empty()) {
            for (; End < Length; ++End) {
                Place[size_t(End)] = int32_t(Isolated.size());
                Isolated.push_back(Units[End]);
            }
        }
        const UChar *Para = Isolated.empty() ? Units : Isolated.data();
        const int32_t ParaLength = Isolated.empty() ? Length : int32_t(Isolated.size());
        UErrorCode Error = U_ZERO_ERROR;
        UBiDi *Bidi = ubidi_openSized(ParaLength, 0, &Error);
        if (U_SUCCESS(Error))
            ubidi_setPara(Bidi, Para, ParaLength, ARightToLeft ? UBIDI_RTL : UBIDI_LTR, nullptr, &Error);
        const UBiDiLevel *Found = U_SUCCESS(Error) ? ubidi_getLevels(Bidi, &Error) : nullptr;
        if (Found && U_SUCCESS(Error)) {
            for (int i = 0; i < Length; ++i)
                Levels[size_t(i)] = Found[Isolated.empty() ? i : Place[size_t(i)]];
        }
        if (Bidi)
            ubidi_close(Bidi);
    }

    // The characters and the face of each: the font's own where it has the character, else a fallback face for
    // each group of characters it lacks. Marks and joiners go with the character before them.
    std::vector<TLineChar> Chars;
    Chars.reserve(size_t(Length));
    for (int i = 0; i < Length;) {
        const int Start = i;
        UChar32 Code = 0;
        U16_NEXT(Units, i, Length, Code);
        Chars.push_back({Start, char32_t(Code), 0});
    }
    std::vector<char32_t> Missing;
    std::vector<size_t> MissingAt;
    std::vector<int> Faces;
    auto ResolveMissing = [&] {
        if (Missing.empty())
            return;
        Own.Resolve(Missing, Faces);
        for (size_t k = 0; k < Missing.size(); ++k)
            Chars[MissingAt[k]].Face = Faces[k];
        Missing.clear();
        MissingAt.clear();
    };
    hb_codepoint_t Glyph = 0;
    for (size_t i = 0; i < Chars.size(); ++i) {
        const char32_t Code = Chars[i].Code;
        if (i > 0 && (JoinsPrevious(Code) || IsIgnorable(Code)))
            continue;
        if (IsIgnorable(Code) || hb_font_get_nominal_glyph(Own.Font, Code, &Glyph)) {
            ResolveMissing();
            continue;
        }
        Missing.push_back(Code);
        MissingAt.push_back(i);
    }
    ResolveMissing();
    for (size_t i = 1; i < Chars.size(); ++i)
        if (JoinsPrevious(Chars[i].Code) || IsIgnorable(Chars[i].Code))
            Chars[i].Face = Chars[i - 1].Face;

    // Runs of one level, face and script; characters of no script of their own join the run they stand in.
    std::vector<TTextRun> Runs;
    hb_unicode_funcs_t *Unicode = hb_unicode_funcs_get_default();
    for (const TLineChar &C : Chars) {
        const UBiDiLevel Level = Levels[size_t(C.Start)];
        const hb_script_t Script = hb_unicode_script(Unicode, C.Code);
        const int Size = C.Code > 0xFFFF ? 2 : 1;
        if (!Runs.empty()) {
            TTextRun &Last = Runs.back();
            if (Last.Level == Level && Last.Face == C.Face &&
                (!IsRealScript(Script) || !IsRealScript(Last.Script) || Last.Script == Script)) {
                if (!IsRealScript(Last.Script))
                    Last.Script = Script;
                Last.Length = C.Start + Size - Last.Start;
                continue;
            }
        }
        Runs.push_back({C.Start, Size, Level, Script, C.Face});
    }

    // The runs in visual order.
    std::vector<int32_t> Order(Runs.size());
    std::vector<UBiDiLevel> RunLevels(Runs.size());
    for (size_t k = 0; k < Runs.size(); ++k)
        RunLevels[k] = Runs[k].Level;
    if (!Runs.empty())
        ubidi_reorderVisual(RunLevels.data(), int32_t(Runs.size()), Order.data());

    double Sum = 0;
    for (const int32_t Index : Order) {
        const TTextRun &Run = Runs[size_t(Index)];
        std::shared_ptr<TLoadedFace> Face = Run.Face == 0 ? FLoaded : Own.FallbackFace(Run.Face);
        if (!Face)
            Face = FLoaded;
        const bool RightToLeft = Run.Level & 1;
        hb_buffer_t *Buffer = hb_buffer_create();
        hb_buffer_add_utf16(Buffer, reinterpret_cast<const uint16_t *>(Units), Length, unsigned(Run.Start), Run.Length);
        hb_buffer_set_direction(Buffer, RightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        if (IsRealScript(Run.Script))
            hb_buffer_set_script(Buffer, Run.Script);
        hb_buffer_guess_segment_properties(Buffer);
        hb_shape(Face->Font, Buffer, nullptr, 0);
        unsigned Count = 0;
        const hb_glyph_info_t *Infos = hb_buffer_get_glyph_infos(Buffer, &Count);
        const hb_glyph_position_t *Positions = hb_buffer_get_glyph_positions(Buffer, &Count);
        // Advances in units of the font's own face, so widths add up across faces of other em squares.
        const double Ratio = double(FInfo.UnitsPerEm) / Face->Info.UnitsPerEm;
        const double Scale = FScale * Ratio;
        for (unsigned i = 0; i < Count; ++i) {
            Sum += Run.Face == 0 ? double(Positions[i].x_advance) : Positions[i].x_advance * Ratio;
            if (!AResult)
                continue;
            TShapedGlyph G = GlyphOf(Infos[i], Positions[i], Scale);
            G.Face = uint16_t(Run.Face);
            G.RightToLeft = RightToLeft;
            AResult->Glyphs << G;
        }
        hb_buffer_destroy(Buffer);
    }
    return Sum;
}

TShapedText TFontInstance::Shape(const QString &AText, bool ARightToLeft, const TTextIsolates &AIsolates) const
{
    TShapedText Result;
    if (AText.isEmpty())
        return Result;
    Result.Width = Layout(AText, ARightToLeft, AIsolates, &Result) * FScale;
    return Result;
}

double TFontInstance::TextWidth(const QString &AText, bool ARightToLeft, const TTextIsolates &AIsolates) const
{
    if (AText.isEmpty())
        return 0;
    // Units of their own change how a text of both directions is ordered, and so where kerning applies; such
    // texts are rare enough to be measured afresh.
    if (!AIsolates.isEmpty() && HasBidiUnits(AText))
        return Layout(AText, ARightToLeft, AIsolates, nullptr) * FScale;
    TLoadedFace &Loaded = *FLoaded;
    QHash<QString, double> &Widths = ARightToLeft ? Loaded.RightToLeftWidths : Loaded.Widths;
    {
        std::lock_guard<std::mutex> Guard(Loaded.WidthLock);
        const auto It = Widths.constFind(AText);
        if (It != Widths.constEnd())
            return It.value() * FScale;
    }
    const double Units = Layout(AText, ARightToLeft, {}, nullptr);
    std::lock_guard<std::mutex> Guard(Loaded.WidthLock);
    if (Widths.size() >= TLoadedFace::WidthCacheLimit)
        Widths.clear();
    Widths.insert(AText, Units);
    return Units * FScale;
}

TFontInstancePtr TFontInstance::Fallback(int AFace) const
{
    if (AFace <= 0)
        return shared_from_this();
    std::lock_guard<std::mutex> Guard(FFallbackLock);
    if (size_t(AFace) <= FFallbacks.size() && FFallbacks[size_t(AFace - 1)])
        return FFallbacks[size_t(AFace - 1)];
    const TFontFace Face = FLoaded->FallbackDescription(AFace);
    if (Face.File.isEmpty())
        return shared_from_this();
    if (FFallbacks.size() < size_t(AFace))
        FFallbacks.resize(size_t(AFace));
    FFallbacks[size_t(AFace - 1)] = FLoaded->Owner->FaceInstance(Face, FPointSize);
    return FFallbacks[size_t(AFace - 1)];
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
    // Faces may be each other's fallbacks.
    for (auto &Face : FFaces)
        Face.second->Fallbacks.clear();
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
    std::lock_guard<std::mutex> Guard(FLock);
    return LoadFaceLocked(AFace);
}

std::shared_ptr<TLoadedFace> TFontService::LoadFaceLocked(const TFontFace &AFace)
{
    const std::string Key = AFace.File.toStdString() + "#" + std::to_string(AFace.Index);
    if (auto It = FFaces.find(Key); It != FFaces.end())
        return It->second;

    auto Loaded = std::make_shared<TLoadedFace>();
    Loaded->Owner = this;
    Loaded->Described = AFace;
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

    return MakeInstance(Key, MatchLocked(AFamily, ABold, AItalic), APointSize);
}

TFontInstancePtr TFontService::FaceInstance(const TFontFace &AFace, double APointSize)
{
    // Appended piece by piece into one string: GCC 12 at -O3 reports a false -Wrestrict inside the operator+ of a
    // chain of temporaries here.
    std::string Key = "@";
    Key += AFace.File.toStdString();
    Key += '#';
    Key += std::to_string(AFace.Index);
    Key += '|';
    Key += std::to_string(std::llround(APointSize * 1000.0));
    std::lock_guard<std::mutex> Guard(FLock);
    if (auto It = FInstances.find(Key); It != FInstances.end())
        return It->second;
    return MakeInstance(Key, AFace, APointSize);
}

TFontInstancePtr TFontService::MakeInstance(const std::string &AKey, const TFontFace &AFace, double APointSize)
{
    std::shared_ptr<TFontInstance> Instance(new TFontInstance());
    Instance->FFace = AFace;
    Instance->FLoaded = LoadFaceLocked(Instance->FFace);
    Instance->FInfo = Instance->FLoaded->Info;
    if (Instance->FFace.PostScriptName.isEmpty())
        Instance->FFace.PostScriptName = Instance->FLoaded->PostScriptName;
    Instance->FPointSize = APointSize;
    Instance->FPixelSize = APointSize * PixelsPerPoint;
    Instance->FScale = Instance->FPixelSize / Instance->FInfo.UnitsPerEm;
    Instance->FAscent = Instance->FInfo.WinAscent * Instance->FScale;
    Instance->FDescent = Instance->FInfo.WinDescent * Instance->FScale;
    Instance->FExternalLeading = Instance->FInfo.ExternalLeading * Instance->FScale;
    FInstances.emplace(AKey, Instance);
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
