/*
 * Tests the drawing helpers on two kinds of canvas. TImageCanvas paints into a white RGB32 image
 * through a QPainter. Its LinePixels collects every pixel in CLine and fails on any pixel that is
 * neither that colour nor white, while Row, Column and Join build the expected point sets.
 * TFixedCanvas measures text as 10 pixels per character and 10 per line, and records each TextOut,
 * so fitting, ellipsis and wrapping are checked as exact strings at exact positions. An image test
 * must end the painter before reading pixels, which LinePixels does.
 */
#include "ZYQ_DesignUtils.h"

#include "ControlTestPrinters.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

const TColor CLine = 14474460; // 220, 220, 220

// A white image and a canvas on it, as a control paints into its own bitmap.
struct TImageCanvas {
    QImage Image;
    QPainter Painter;
    TCanvas Canvas;
    // Members are built in declaration order, so Image exists before Painter opens it, and Painter
    // before Canvas wraps it. The comma expression fills the image white before the painter
    // starts.
    TImageCanvas(int AWidth, int AHeight)
        : Image(AWidth, AHeight, QImage::Format_RGB32), Painter((Image.fill(Qt::white), &Image)), Canvas(Painter)
    {
    }
    // The points in the border colour, after painting has ended.
    std::set<std::pair<int, int>> LinePixels()
    {
        // Ends the painter so all drawing has reached the image. The fixture cannot draw after
        // this call.
        Painter.end();
        std::set<std::pair<int, int>> Result;
        // Checking every other pixel against white also catches stray blended or filled pixels.
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X)
                if (Image.pixelColor(X, Y) == ColorToQColor(CLine))
                    Result.insert({X, Y});
                else
                    EXPECT_EQ(Image.pixelColor(X, Y), QColor(Qt::white)) << X << "," << Y;
        return Result;
    }
};

// Row and Column include both ends; for example, Row(0, 2, 4) gives (2,0), (3,0) and (4,0).
std::set<std::pair<int, int>> Row(int AY, int AFrom, int ATo)
{
    std::set<std::pair<int, int>> Result;
    for (int X = AFrom; X <= ATo; ++X)
        Result.insert({X, AY});
    return Result;
}

std::set<std::pair<int, int>> Column(int AX, int AFrom, int ATo)
{
    std::set<std::pair<int, int>> Result;
    for (int Y = AFrom; Y <= ATo; ++Y)
        Result.insert({AX, Y});
    return Result;
}

std::set<std::pair<int, int>> Join(std::initializer_list<std::set<std::pair<int, int>>> AParts)
{
    std::set<std::pair<int, int>> Result;
    for (const auto &Part : AParts)
        Result.insert(Part.begin(), Part.end());
    return Result;
}

TEST(ZYQDesignUtils, SquareBorderCoversTheOuterPixelsExactly)
{
    TImageCanvas C(10, 5);
    TBorder Border;
    Border.SetRounded(false);
    // The right and bottom edges of TRect{0, 0, 10, 5} lie outside it, so the border sits on
    // columns 0 and 9 and rows 0 and 4.
    DrawBorder(C.Canvas, TRect{0, 0, 10, 5}, Border);
    EXPECT_EQ(C.LinePixels(), Join({Row(0, 0, 9), Row(4, 0, 9), Column(0, 0, 4), Column(9, 0, 4)}));
}

TEST(ZYQDesignUtils, RoundedBorderCutsTheCorners)
{
    TImageCanvas C(20, 10);
    // The default TBorder draws the rounded form: straight runs begin two pixels in from each
    // corner.
    DrawBorder(C.Canvas, TRect{0, 0, 20, 10}, TBorder());
    // Straight runs plus one diagonal pixel per corner; the corner pixels themselves stay white.
    EXPECT_EQ(
        C.LinePixels(),
        Join({Row(0, 2, 17), Row(9, 2, 17), Column(0, 2, 7), Column(19, 2, 7), {{1, 1}, {18, 1}, {18, 8}, {1, 8}}}));
}

TEST(ZYQDesignUtils, RoundedBorderBelowFullLengthDrawsCentredSegments)
{
    TImageCanvas C(100, 20);
    TBorder Border;
    Border.SetLengthInPercent(50);
    DrawBorder(C.Canvas, TRect{0, 0, 100, 20}, Border);
    // On 100 by 20 the horizontal runs are 45 pixels long (27..71 and 28..72) and the vertical
    // ones 5 (7..11 and 8..12). Opposite sides are offset by one pixel.
    EXPECT_EQ(C.LinePixels(), Join({Row(0, 27, 71), Row(19, 28, 72), Column(99, 7, 11), Column(0, 8, 12)}));
}

TEST(ZYQDesignUtils, OnlyTheEnabledLinesAreDrawn)
{
    TImageCanvas Rounded(20, 10);
    TBorder Border;
    Border.SetEnabledLines({TBorder::elBottom});
    DrawBorder(Rounded.Canvas, TRect{0, 0, 20, 10}, Border);
    // With the bottom line alone, the rounded run covers 3..17, not the 2..17 drawn when all lines
    // are on.
    EXPECT_EQ(Rounded.LinePixels(), Row(9, 3, 17));

    TImageCanvas Square(10, 5);
    Border.SetRounded(false);
    Border.SetEnabledLines({TBorder::elTop, TBorder::elLeft});
    DrawBorder(Square.Canvas, TRect{0, 0, 10, 5}, Border);
    EXPECT_EQ(Square.LinePixels(), Join({Row(0, 0, 9), Column(0, 0, 4)}));

    TImageCanvas None(10, 5);
    Border.SetEnabled(false);
    // A disabled border draws nothing, whatever lines are enabled.
    DrawBorder(None.Canvas, TRect{0, 0, 10, 5}, Border);
    EXPECT_TRUE(None.LinePixels().empty());
}

TEST(ZYQDesignUtils, GradientCoversItsShareFromTheTop)
{
    TImageCanvas C(4, 40);
    TGradient Gradient;
    Gradient.SetEnabled(true);
    Gradient.SetStartColor(0xFFFFFF);
    Gradient.SetEndColor(0x804020); // red 32, green 64, blue 128
    // At this height the blend covers rows 0..9, a quarter of 40, and the end colour fills rows
    // 10..39.
    FillGradient(C.Canvas, TRect{0, 0, 4, 40}, Gradient);
    C.Painter.end();
    const QColor End = ColorToQColor(0x804020);
    for (int Y = 10; Y < 40; ++Y)
        EXPECT_EQ(C.Image.pixelColor(2, Y), End) << Y;
    const QColor Top = C.Image.pixelColor(2, 0);
    // The top pixel is only required to be within 8 of white in each channel.
    EXPECT_GE(Top.red(), 247);
    EXPECT_GE(Top.green(), 247);
    EXPECT_GE(Top.blue(), 247);
    EXPECT_NE(C.Image.pixelColor(2, 9), End);

    // Not enabled: the end colour only.
    TImageCanvas Flat(4, 10);
    Gradient.SetEnabled(false);
    FillGradient(Flat.Canvas, TRect{0, 0, 4, 10}, Gradient);
    Flat.Painter.end();
    EXPECT_EQ(Flat.Image.pixelColor(0, 0), End);
}

// Every character 10 pixels wide, lines 10 pixels high; records what is drawn where.
class TFixedCanvas : public ITextCanvas {
public:
    struct TOut {
        int X, Y;
        QString Text;
        // The defaulted comparison lets vectors of recorded calls be compared directly.
        bool operator==(const TOut &) const = default;
    };
    std::vector<TOut> Drawn;
    int TextWidth(const QString &AText) override { return 10 * int(AText.size()); }
    int TextHeight(const QString &) override { return 10; }
    void TextOut(int AX, int AY, const QString &AText) override { Drawn.push_back({AX, AY, AText}); }
};

TEST(ZYQDesignUtils, FittedTextIsWholeShortenedOrNothing)
{
    struct TCase {
        int Width;
        bool Whole;
        std::vector<TFixedCanvas::TOut> Drawn;
    } Cases[] = {
        {5, false, {}},               // narrower than the text and than 10 pixels
        {31, true, {{2, 3, "abc"}}},  // wider than the text
        {30, false, {{2, 3, "..."}}}, // exactly as wide: shortened
        {45, true, {{2, 3, "abc"}}},
    };
    for (const TCase &C : Cases) {
        TFixedCanvas Canvas;
        // "abc" measures 30. A width of 31 or more draws it whole, exactly 30 draws "...", and 5
        // draws nothing. The result tells whether the whole text was drawn.
        EXPECT_EQ(DrawTextFitted(Canvas, TRect{2, 3, 2 + C.Width, 20}, QStringLiteral("abc")), C.Whole) << C.Width;
        EXPECT_EQ(Canvas.Drawn, C.Drawn) << C.Width;
    }
}

TEST(ZYQDesignUtils, EllipsisKeepsWhatFits)
{
    TFixedCanvas Canvas;
    DrawTextEllipsis(Canvas, TRect{0, 0, 65, 10}, QStringLiteral("abcdefgh"));
    // 65 pixels hold six characters, so "abc..." fits. At 20 pixels "..." is still drawn, although
    // it measures 30.
    DrawTextEllipsis(Canvas, TRect{0, 0, 20, 10}, QStringLiteral("abcdefgh"));
    EXPECT_EQ(Canvas.Drawn, (std::vector<TFixedCanvas::TOut>{{0, 0, "abc..."}, {0, 0, "..."}}));
}

TEST(ZYQDesignUtils, WrappedTextBreaksAtBlanks)
{
    TFixedCanvas Canvas;
    EXPECT_TRUE(DrawTextWrapped(Canvas, TRect{0, 0, 50, 100}, QStringLiteral("aa bb cc")));
    EXPECT_EQ(Canvas.Drawn, (std::vector<TFixedCanvas::TOut>{{0, 0, "aa"}, {0, 10, "bb"}, {0, 20, "cc"}}));
    EXPECT_EQ(CountWrappedLines(Canvas, TRect{0, 0, 50, 100}, QStringLiteral("aa bb cc")), 3);
    // "aa bb" measures 50, and a line must be narrower than the width: at 50 each word gets its
    // own line, at 51 two lines suffice.
    EXPECT_EQ(CountWrappedLines(Canvas, TRect{0, 0, 51, 100}, QStringLiteral("aa bb cc")), 2);
    // Counted from top 0 whatever the rectangle's top.
    EXPECT_EQ(CountWrappedLines(Canvas, TRect{0, 70, 51, 100}, QStringLiteral("aa bb cc")), 2);
    // A text that fits is one line.
    EXPECT_EQ(CountWrappedLines(Canvas, TRect{0, 0, 51, 100}, QStringLiteral("aa")), 1);
}

TEST(ZYQDesignUtils, OverlongWordIsShortenedAndTheRestOfItDropped)
{
    TFixedCanvas Canvas;
    // "abcdefgh" (80) is wider than 50, so "ab..." is drawn and the rest of the word is skipped.
    // Wrapping goes on with "ij", and false reports the shortening.
    EXPECT_FALSE(DrawTextWrapped(Canvas, TRect{0, 0, 50, 100}, QStringLiteral("abcdefgh ij")));
    EXPECT_EQ(Canvas.Drawn, (std::vector<TFixedCanvas::TOut>{{0, 0, "ab..."}, {0, 10, "ij"}}));
}

TEST(ZYQDesignUtils, WrappedTextEndsWithEllipsisWhenOutOfRoom)
{
    TFixedCanvas Canvas;
    // Room for two lines: the second full line is shortened.
    EXPECT_FALSE(DrawTextWrapped(Canvas, TRect{0, 0, 50, 25}, QStringLiteral("aa bb cc dd")));
    EXPECT_EQ(Canvas.Drawn, (std::vector<TFixedCanvas::TOut>{{0, 0, "aa"}, {0, 10, "bb..."}}));

    TFixedCanvas Narrow;
    // 9 pixels are narrower than one character, so nothing is drawn and no line is counted.
    EXPECT_FALSE(DrawTextWrapped(Narrow, TRect{0, 0, 9, 100}, QStringLiteral("aa")));
    EXPECT_TRUE(Narrow.Drawn.empty());
    EXPECT_EQ(CountWrappedLines(Narrow, TRect{0, 0, 9, 100}, QStringLiteral("aa")), 0);
}

TEST(ZYQDesignUtils, CanvasLinesLeaveOutTheirEndPoint)
{
    TImageCanvas C(10, 10);
    C.Canvas.SetPenColor(CLine);
    C.Canvas.MoveTo(1, 1);
    C.Canvas.LineTo(4, 4); // diagonal: (1,1) … (3,3)
    C.Canvas.MoveTo(8, 2);
    C.Canvas.LineTo(5, 2); // leftwards: 8 … 6
    EXPECT_EQ(C.LinePixels(), Join({{{1, 1}, {2, 2}, {3, 3}}, Row(2, 6, 8)}));

    TImageCanvas R(10, 10);
    R.Canvas.SetPenColor(CLine);
    R.Canvas.SetBrushColor(0xFFFFFF);
    // The white brush fills the inside, so only the outline differs from the background.
    R.Canvas.Rectangle(TRect{2, 2, 6, 5}); // covers 2 … 5 by 2 … 4
    EXPECT_EQ(R.LinePixels(), Join({Row(2, 2, 5), Row(4, 2, 5), Column(2, 2, 4), Column(5, 2, 4)}));
}

} // namespace
