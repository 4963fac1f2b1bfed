#pragma once

// The font program a PDF embeds for one font: a subset of the face that keeps every glyph at its number, so the
// glyph codes in the page contents stay valid.

#include <QByteArray>
#include <QVector>

#include <cstdint>

struct hb_face_t;

struct TfrxPDFFontProgram {
    QByteArray Data;  // an OpenType file
    bool CFF = false; // CFF outlines (embedded as an OpenType font program) instead of TrueType outlines
};

// The face cut down to the given glyphs (glyph 0 is always kept), or, with AWholeFont, with every glyph of the
// face. False when the face cannot be cut (a damaged or unsupported font file).
bool frxBuildFontProgram(hb_face_t *AFace, const QVector<uint16_t> &AGlyphs, bool AWholeFont,
                         TfrxPDFFontProgram &AProgram);
