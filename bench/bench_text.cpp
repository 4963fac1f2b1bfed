// Times shaping of file names through the font service: plain left-to-right names in a face that has all their
// characters (the listing's common case, which must cost what one HarfBuzz buffer costs), and names in
// right-to-left and CJK scripts that take the bidirectional split and fallback faces.
//
//   bench_text [names]

#include "FontService.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStringList>

#include <hb.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Nanoseconds per name of the fastest of five rounds.
template <typename F> double Fastest(const QStringList &ANames, F AShape)
{
    qint64 Best = -1;
    for (int Round = 0; Round < 5; ++Round) {
        QElapsedTimer Timer;
        Timer.start();
        for (const QString &Name : ANames)
            AShape(Name);
        const qint64 Elapsed = Timer.nsecsElapsed();
        if (Best < 0 || Elapsed < Best)
            Best = Elapsed;
    }
    return double(Best) / double(ANames.size());
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication App(argc, argv);
    const int Count = argc > 1 ? std::atoi(argv[1]) : 20000;
    QStringList Plain, Mixed;
    const QString Scripts[] = {QStringLiteral("קובץ עברי %1.txt"), QStringLiteral("مرحبا %1.pdf"),
                               QStringLiteral("中文文件名 %1.doc"), QStringLiteral("Urlaub %1 😀.jpg")};
    for (int i = 0; i < Count; ++i) {
        Plain << QStringLiteral("Datei_%1_äöü – Kopie (2).txt").arg(i);
        Mixed << Scripts[i % 4].arg(i);
    }
    const TFontInstancePtr Font = TFontService::Instance().Font(QStringLiteral("Arial"), 10, false, false);

    // What shaping a line cost before directions and fallback faces: one buffer, properties guessed, shaped, and
    // the glyphs handed out.
    hb_font_t *Bare = hb_font_create(Font->HbFace());
    double Sink = 0;
    const double Scale = Font->PixelSize() / Font->FileInfo().UnitsPerEm;
    const double Baseline = Fastest(Plain, [&](const QString &AName) {
        hb_buffer_t *Buffer = hb_buffer_create();
        hb_buffer_add_utf16(Buffer, reinterpret_cast<const uint16_t *>(AName.utf16()), int(AName.size()), 0,
                            int(AName.size()));
        hb_buffer_guess_segment_properties(Buffer);
        hb_shape(Bare, Buffer, nullptr, 0);
        unsigned Length = 0;
        const hb_glyph_info_t *Infos = hb_buffer_get_glyph_infos(Buffer, &Length);
        const hb_glyph_position_t *Positions = hb_buffer_get_glyph_positions(Buffer, &Length);
        TShapedText Shaped;
        Shaped.Glyphs.resize(int(Length));
        int64_t Units = 0;
        for (unsigned i = 0; i < Length; ++i) {
            TShapedGlyph &G = Shaped.Glyphs[int(i)];
            G.Glyph = Infos[i].codepoint;
            G.Cluster = Infos[i].cluster;
            G.XAdvance = Positions[i].x_advance * Scale;
            G.YAdvance = Positions[i].y_advance * Scale;
            G.XOffset = Positions[i].x_offset * Scale;
            G.YOffset = Positions[i].y_offset * Scale;
            Units += Positions[i].x_advance;
        }
        Sink += double(Units) * Scale;
        hb_buffer_destroy(Buffer);
    });
    hb_font_destroy(Bare);
    const double PlainShape = Fastest(Plain, [&](const QString &AName) { Sink += Font->Shape(AName).Width; });
    const double MixedShape = Fastest(Mixed, [&](const QString &AName) { Sink += Font->Shape(AName).Width; });

    std::printf("names: %d (checksum %.0f)\n", Count, Sink);
    std::printf("one HarfBuzz buffer, plain names:       %8.0f ns per name\n", Baseline);
    std::printf("Shape, plain names:                     %8.0f ns per name (ratio %.2f, goal at most 1.10)\n",
                PlainShape, PlainShape / Baseline);
    std::printf("Shape, right-to-left, CJK, emoji names: %8.0f ns per name (ratio %.2f)\n", MixedShape,
                MixedShape / Baseline);
    return 0;
}
