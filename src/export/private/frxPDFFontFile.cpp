/*
 * Builds the font program a PDF embeds by subsetting a HarfBuzz face. The glyph set is filled from
 * the caller's list or from the whole face, shaping tables are dropped and glyph numbers are
 * retained. The subset is then copied into a byte array and checked for CFF outlines.
 */
#include "frxPDFFontFile.h"

#include <hb-subset.h>
#include <hb.h>

bool frxBuildFontProgram(hb_face_t *AFace, const QVector<uint16_t> &AGlyphs, bool AWholeFont,
                         TfrxPDFFontProgram &AProgram)
{
    // The output is cleared first, so a false return leaves it empty.
    AProgram = {};
    if (!AFace || hb_face_get_glyph_count(AFace) == 0)
        return false;
    hb_subset_input_t *Input = hb_subset_input_create_or_fail();
    if (!Input)
        return false;
    hb_set_t *Glyphs = hb_subset_input_glyph_set(Input);
    // Glyph 0 is added in every case, even when the list is empty.
    hb_set_add(Glyphs, 0);
    if (AWholeFont)
        hb_set_add_range(Glyphs, 0, hb_face_get_glyph_count(AFace) - 1);
    for (uint16_t Glyph : AGlyphs)
        hb_set_add(Glyphs, Glyph);
    // Nothing is taken in through the character map: exactly the glyphs the pages show.
    hb_set_clear(hb_subset_input_unicode_set(Input));
    // A PDF reader draws glyphs by number and needs no shaping tables.
    hb_set_t *Drop = hb_subset_input_set(Input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char *Tag : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "kern", "morx", "kerx", "DSIG"})
        hb_set_add(Drop, hb_tag_from_string(Tag, 4));
    // Retaining glyph ids keeps every kept glyph at its original number, and the notdef flag keeps
    // the outline of glyph 0.
    hb_subset_input_set_flags(Input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);

    hb_face_t *Subset = hb_subset_or_fail(AFace, Input);
    // The input is freed before the result is checked, so it is released on both paths.
    hb_subset_input_destroy(Input);
    if (!Subset)
        return false;
    hb_blob_t *Blob = hb_face_reference_blob(Subset);
    unsigned Length = 0;
    const char *Data = hb_blob_get_data(Blob, &Length);
    // The bytes are copied because the blob that owns them is destroyed on the next line.
    if (Data && Length > 0)
        AProgram.Data = QByteArray(Data, int(Length));
    hb_blob_destroy(Blob);
    // CFF outlines: a 'CFF ' table and no 'glyf' table.
    hb_blob_t *Cff = hb_face_reference_table(Subset, HB_TAG('C', 'F', 'F', ' '));
    hb_blob_t *Glyf = hb_face_reference_table(Subset, HB_TAG('g', 'l', 'y', 'f'));
    AProgram.CFF = hb_blob_get_length(Cff) > 0 && hb_blob_get_length(Glyf) == 0;
    hb_blob_destroy(Cff);
    hb_blob_destroy(Glyf);
    hb_face_destroy(Subset);
    return !AProgram.Data.isEmpty();
}
