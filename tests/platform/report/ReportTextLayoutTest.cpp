#include "ReportTextLayout.h"
#include "ReportModel.h"

#include "FontService.h"
#include "platform/fonts/TestFonts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>

TEST(ReportTextLayoutTest, CalcWidthIsTheExactInverseOfTheLayout)
{
    const QString Texts[] = {QStringLiteral("Dateiname.txt"), QStringLiteral("Größe 1.234.567 Bytes"),
                             QStringLiteral("kurz\r\nein längerer Text mit Wörtern"), QStringLiteral("W A V E")};
    struct TStyle {
        const char *Font;
        double Size;
        int Style;
        int Frame;
        double GapX, CharSpacing;
    };
    const TStyle Styles[] = {{"Arial", 10, 0, 0, 2, 0},
                             {"Arial", 8, fsBold, ftAll, 2, 0},
                             {"Times New Roman", 12, fsItalic, ftLeft, 5, 0.5},
                             {"DejaVu Sans", 9, 0, ftRight, 0, 0}};
    for (const TStyle &S : Styles)
        for (const QString &Text : Texts) {
            SCOPED_TRACE(std::string(S.Font) + " " + Text.toStdString());
            TfrxMemoView Memo;
            Memo.Font.Edit().Name = QString::fromLatin1(S.Font);
            Memo.Font.Edit().Size = S.Size;
            Memo.Font.Edit().Style = S.Style;
            Memo.Frame.Edit().Typ = S.Frame;
            Memo.Frame.Edit().SetWidth(2);
            Memo.GapX = S.GapX;
            Memo.CharSpacing = S.CharSpacing;
            Memo.WordWrap = true;
            Memo.WordBreak = true;
            Memo.SetText(Text);
            Memo.Width = Memo.CalcWidth();
            // At its measured width nothing is broken, and the box is exactly as wide as the widest line.
            EXPECT_EQ(Memo.WrapText(), Memo.Memo);
            double Widest = 0;
            for (const QString &Line : Memo.Memo)
                Widest = std::max(Widest, frxLayout::LineWidth(Memo.Font, Line, Memo.CharSpacing));
            EXPECT_NEAR(frxMemoTextRect(Memo, false).width(), Widest, 1e-9);
            // A hair narrower and the widest line no longer fits.
            Memo.Width -= 0.01;
            EXPECT_NE(Memo.WrapText(), Memo.Memo);
        }
}

TEST(ReportTextLayoutTest, LinesFollowTheFontServiceAt96Dpi)
{
    TfrxFont Font; // Arial 10 by default
    const TFontInstancePtr Instance = TFontService::Instance().Font(QStringLiteral("Arial"), 10, false, false);
    EXPECT_DOUBLE_EQ(frxLayout::LineWidth(Font, QStringLiteral("ßA9g\\")),
                     Instance->TextWidth(QStringLiteral("ßA9g\\")));
    EXPECT_DOUBLE_EQ(frxLayout::FontHeight(Font), Instance->LineHeight());
    EXPECT_DOUBLE_EQ(frxLayout::LineHeight(Font, 2), Instance->LineHeight() + 2);
    EXPECT_DOUBLE_EQ(frxLayout::LineWidth(Font, QStringLiteral("abc"), 1.5),
                     Instance->TextWidth(QStringLiteral("abc")) + 4.5);
}

TEST(ReportTextLayoutTest, WithoutWordWrapTheLinesAreExactlyTheMemo)
{
    TfrxMemoView Memo;
    Memo.WordWrap = false;
    Memo.Width = 5; // far too narrow for any of it
    const struct {
        QString Text;
        QStringList Lines;
    } Cases[] = {
        {QStringLiteral("a b  c "), {QStringLiteral("a b  c ")}},
        {QStringLiteral("eins\r\nzwei\ndrei\rvier"), {"eins", "zwei", "drei", "vier"}},
        {QStringLiteral("\r\n\r\nx"), {"", "", "x"}},
        {QStringLiteral("end\r\n"), {"end"}},
        {QStringLiteral("\n"), {""}},
        {QStringLiteral("\r\rx\n\ny\n"), {"", "", "x", "", "y"}},
        {QString(), {}},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Text.toStdString());
        Memo.SetText(C.Text);
        EXPECT_EQ(Memo.Memo, C.Lines);
        EXPECT_EQ(Memo.WrapText(), C.Lines);
    }
}

TEST(ReportTextLayoutTest, WordWrapBreaksAtBlanksAndInsideWordsOnlyWithWordBreak)
{
    TfrxFont Font;
    const double W = frxLayout::LineWidth(Font, QStringLiteral("alpha beta"));
    const QStringList Para = {QStringLiteral("alpha beta gamma")};
    EXPECT_EQ(frxLayout::Wrap(Font, Para, W, true, false), QStringList({"alpha beta", "gamma"}));
    EXPECT_EQ(frxLayout::Wrap(Font, Para, W, false, false), Para);

    const double Narrow = frxLayout::LineWidth(Font, QStringLiteral("abc"));
    const QStringList Long = {QStringLiteral("abcdefgh")};
    EXPECT_EQ(frxLayout::Wrap(Font, Long, Narrow, true, false), Long);
    const QStringList Broken = frxLayout::Wrap(Font, Long, Narrow, true, true);
    EXPECT_GT(Broken.size(), 1);
    EXPECT_EQ(Broken.join(QString()), Long[0]);
    for (const QString &Piece : Broken)
        EXPECT_LE(frxLayout::LineWidth(Font, Piece), Narrow + 1e-6);
    // A box narrower than one character still makes progress.
    EXPECT_EQ(frxLayout::Wrap(Font, Long, 0.5, true, true).size(), 8);
}

TEST(ReportTextLayoutTest, TheSharedDrawTextLaysAMemoOutLikeTheMemo)
{
    TfrxMemoView Memo;
    Memo.SetBounds(10, 20, 60, 40);
    Memo.Frame.Edit().Typ = ftAll;
    Memo.Frame.Edit().SetWidth(2);
    Memo.SetText(QStringLiteral("ein längerer Text zum Umbrechen"));
    TfrxDrawText &DrawText = frxDrawText();
    DrawText.Lock();
    DrawText.SetMemo(Memo);
    EXPECT_EQ(DrawText.WrappedText(), Memo.WrapText());
    EXPECT_GT(DrawText.WrappedText().size(), 1);
    EXPECT_EQ(DrawText.TextRect(), QRectF(10 + 1 + 2, 20 + 1 + 1, 60 - 2 - 4, 40 - 2 - 2));
    EXPECT_DOUBLE_EQ(DrawText.LineHeight(), frxLayout::LineHeight(Memo.Font, Memo.LineSpacing));
    DrawText.Unlock();
}

// Liberation Sans (Arial) at 12 pt is 16 pixels to the em of 2048 units: "A" advances 1366 units (10.671875),
// the cell is 1854 + 434 units high (ascent 14.484375, height 17.875), so lines step 19.875 with the spacing 2.
TEST(ReportTextLayoutTest, MemoLinesStandWhereTheAlignmentPutsThem)
{
    struct TCase {
        TfrxHAlign H;
        TfrxVAlign V;
        double Left, Baseline;
    };
    // The memo at (10, 20), 100 × 20, with gaps 2 and 1: its text box is (12, 21) to (108, 39).
    const TCase Cases[] = {
        {haLeft, vaTop, 12, 35.484375},           {haRight, vaTop, 97.328125, 35.484375},
        {haCenter, vaTop, 54.6640625, 35.484375}, {haBlock, vaBottom, 12, 35.609375},
        {haLeft, vaCenter, 12, 35.546875},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(int(C.H) * 10 + int(C.V));
        TfrxMemoView Memo;
        Memo.SetBounds(10, 20, 100, 20);
        Memo.Font.Edit().Size = 12;
        Memo.HAlign = C.H;
        Memo.VAlign = C.V;
        Memo.SetText(QStringLiteral("A"));
        const QVector<TfrxTextLine> Lines = frxMemoLines(Memo, frxMemoTextRect(Memo, true));
        ASSERT_EQ(Lines.size(), 1);
        EXPECT_EQ(Lines[0].Text, QStringLiteral("A"));
        EXPECT_DOUBLE_EQ(Lines[0].Width, 10.671875);
        EXPECT_DOUBLE_EQ(Lines[0].Left, C.Left);
        EXPECT_DOUBLE_EQ(Lines[0].Baseline, C.Baseline);
    }
    // Lines follow each other by the line height; an empty memo has none.
    TfrxMemoView Memo;
    Memo.SetBounds(10, 20, 100, 60);
    Memo.Font.Edit().Size = 12;
    Memo.SetText(QStringLiteral("A\nA"));
    const QVector<TfrxTextLine> Lines = frxMemoLines(Memo, frxMemoTextRect(Memo, true));
    ASSERT_EQ(Lines.size(), 2);
    EXPECT_DOUBLE_EQ(Lines[1].Baseline, 55.359375);
    Memo.Memo.clear();
    EXPECT_TRUE(frxMemoLines(Memo, frxMemoTextRect(Memo, true)).isEmpty());
}

TEST(ReportTextLayoutTest, TurnedTextIsLaidOutInItsOwnDirectionAboutTheCentre)
{
    struct TCase {
        int Rotation;
        double Left, Top, Width, Height;
        double CentreX, CentreY;
        QRectF Box;
    };
    // Gaps 2 and 1. At a right angle the centre is the view's; otherwise the turned box's bounding rectangle
    // starts at the view's corner: 100 × 40 turned by 30° spans 100 × cos 30° + 40 × sin 30° = 106.60 across
    // and 100 × sin 30° + 40 × cos 30° = 84.64 down. Between 45° and 135° the text runs along the height: a
    // view 40 × 100 turned by 120° lays its text out 100 long, and the box spans 84.64 across, 106.60 down.
    const TCase Cases[] = {
        {90, 10, 20, 20, 100, 20, 70, QRectF(-48, -9, 96, 18)},
        {-270, 10, 20, 20, 100, 20, 70, QRectF(-48, -9, 96, 18)},
        {180, 10, 20, 100, 40, 60, 40, QRectF(-48, -19, 96, 38)},
        {30, 0, 0, 100, 40, 53.30127, 42.32051, QRectF(-48, -19, 96, 38)},
        {120, 0, 0, 40, 100, 42.32051, 53.30127, QRectF(-48, -19, 96, 38)},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Rotation);
        TfrxMemoView Memo;
        Memo.SetBounds(C.Left, C.Top, C.Width, C.Height);
        Memo.Rotation = C.Rotation;
        QPointF Centre;
        QRectF Box;
        ASSERT_TRUE(frxMemoRotation(Memo, Memo.Width, Memo.Height, Centre, Box));
        EXPECT_NEAR(Centre.x(), C.CentreX, 1e-4);
        EXPECT_NEAR(Centre.y(), C.CentreY, 1e-4);
        EXPECT_EQ(Box, C.Box);
    }
    TfrxMemoView Straight;
    QPointF Centre;
    QRectF Box;
    for (int Rotation : {0, 360, -720}) {
        Straight.Rotation = Rotation;
        EXPECT_FALSE(frxMemoRotation(Straight, 10, 10, Centre, Box)) << Rotation;
    }
}

TEST(ReportTextLayoutTest, RuledLinesFollowTheLineHeightDownTheView)
{
    // Arial 12 lines step 17.875 + 2: three fit into 60 units, each below the top gap and one unit more.
    TfrxMemoView Memo;
    Memo.SetBounds(10, 20, 100, 60);
    Memo.Font.Edit().Size = 12;
    EXPECT_TRUE(frxMemoRules(Memo).isEmpty());
    Memo.Underlines = true;
    EXPECT_EQ(frxMemoRules(Memo), (QVector<double>{41.875, 61.75, 81.625}));
    Memo.Height = 19;
    EXPECT_TRUE(frxMemoRules(Memo).isEmpty());
}

namespace {

// A one-line memo's text painted black on white at four times the report's scale, cut to the ink.
QImage PaintedInk(const QString &AText, bool ARightToLeft = false, const QVector<TfrxTextUnit> &AUnits = {})
{
    TfrxMemoView Memo;
    Memo.Font.Edit().Size = 12;
    Memo.SetBounds(0, 0, 400, 30);
    Memo.WordWrap = false;
    Memo.RTLReading = ARightToLeft;
    Memo.Units = AUnits;
    Memo.SetText(AText);
    QImage Image(1600, 120, QImage::Format_RGB32);
    Image.fill(Qt::white);
    {
        QPainter Painter(&Image);
        frxDrawMemoText(&Painter, Memo, 4, 4, 0, 0);
    }
    QRect Ink;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Image.pixel(x, y) != qRgb(255, 255, 255))
                Ink |= QRect(x, y, 1, 1);
    return Image.copy(Ink);
}

} // namespace

TEST(ReportTextLayoutTest, PaintedLinesStandInVisualOrderAndTakeMissingCharactersFromFallbackFaces)
{
    // Each line paints exactly as its characters do when forced from the left in the order they have to stand
    // (between a left-to-right override and its end).
    const QString Force = QStringLiteral("\u202D"), End = QStringLiteral("\u202C");
    for (const TBidiCase &C : BidiCases) {
        if (C.Joining)
            continue;
        SCOPED_TRACE(C.Text);
        const QImage Painted = PaintedInk(QString::fromUtf8(C.Text), C.RightToLeft);
        EXPECT_FALSE(Painted.isNull());
        EXPECT_EQ(Painted, PaintedInk(Force + QString::fromUtf8(C.Visual) + End));
        // The comparison sees the order: characters in another order paint otherwise.
        if (std::strcmp(C.Text, C.Visual) != 0) {
            EXPECT_NE(Painted, PaintedInk(Force + QString::fromUtf8(C.Text) + End));
        }
    }
    // Characters "Arial" lacks are painted from faces that have them, not as the same empty box each.
    const QImage Missing = PaintedInk(QStringLiteral("\u0378"));
    const QString Samples[] = {QStringLiteral("中"), QStringLiteral("文"), QStringLiteral("م"), QStringLiteral("😀"),
                               QStringLiteral("파")};
    for (const QString &Sample : Samples) {
        SCOPED_TRACE(Sample.toStdString());
        const QImage Painted = PaintedInk(Sample);
        EXPECT_NE(Painted, Missing);
        for (const QString &Other : Samples) {
            if (Other != Sample) {
                EXPECT_NE(Painted, PaintedInk(Other));
            }
        }
    }
}

TEST(ReportTextLayoutTest, UnitsFollowTheirTextOntoTheLinesItIsWrappedInto)
{
    TfrxMemoView Memo;
    Memo.SetText(QStringLiteral("alpha beta gamma\r\ndelta epsilon\r\nzeta"));
    Memo.WordWrap = true;
    Memo.SetBounds(0, 0, 60, 200); // one word a line
    const struct {
        QVector<TfrxTextUnit> Units;
        QVector<TTextIsolates> Lines; // per wrapped line
    } Cases[] = {
        // From the middle of a word to the end of its line; the whole of the second line from its start.
        {{{0, 8, -1}, {1, 0, 13}}, {{}, {{2, 2}}, {{0, 5}}, {{0, 5}}, {{0, 7}}, {}}},
        // Every line whole.
        {{TfrxTextUnit()}, {{{0, 5}}, {{0, 4}}, {{0, 5}}, {{0, 5}}, {{0, 7}}, {{0, 4}}}},
        // A stretch across the blank a line broke at, and one on a line the text does not have.
        {{{0, 3, 5}, {7, 0, -1}}, {{{3, 2}}, {{0, 2}}, {}, {}, {}, {}}},
    };
    for (const auto &C : Cases) {
        Memo.Units = C.Units;
        const QVector<TfrxTextLine> Lines = frxMemoLines(Memo, frxMemoTextRect(Memo, true));
        ASSERT_EQ(Lines.size(), 6);
        for (qsizetype i = 0; i < Lines.size(); ++i) {
            SCOPED_TRACE(Lines[i].Text.toStdString());
            EXPECT_EQ(Lines[i].Isolates, C.Lines[i]);
            // Measured as it is painted.
            EXPECT_DOUBLE_EQ(Lines[i].Width, TFontService::Instance()
                                                 .Font(QStringLiteral("Arial"), 10, false, false)
                                                 ->Shape(Lines[i].Text, false, Lines[i].Isolates)
                                                 .Width);
        }
    }
}

TEST(ReportTextLayoutTest, UnitsArePaintedEachInTheOrderOfItsOwnDirection)
{
    // An Arabic locale's date in a line of German words, and a Hebrew month name between digits: painted as
    // their characters forced from the left in the order they have to stand.
    const QString Force = QStringLiteral("\u202D"), End = QStringLiteral("\u202C");
    const QString Date = QStringLiteral("15\u200F/12\u200F/2026 2:04:52 م");
    const struct {
        QString Text;
        QVector<TfrxTextUnit> Units;
        QString Visual;
    } Cases[] = {
        {Date, {TfrxTextUnit()}, QStringLiteral("م 2:04:52 2026/12/15")},
        {QStringLiteral("Erstellt am ") + Date, {{0, 12, -1}}, QStringLiteral("Erstellt am م 2:04:52 2026/12/15")},
        {QStringLiteral("15 דצמבר 2026"), {TfrxTextUnit()}, QStringLiteral("2026 רבמצד 15")},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Text.toStdString());
        const QImage Painted = PaintedInk(C.Text, false, C.Units);
        EXPECT_FALSE(Painted.isNull());
        EXPECT_EQ(Painted, PaintedInk(Force + C.Visual + End));
        // Without its unit the line paints otherwise.
        EXPECT_NE(Painted, PaintedInk(C.Text));
    }
}
