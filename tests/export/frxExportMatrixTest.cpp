/*
 * Tests for TfrxIEMatrix, which turns report views into matrix objects and lays them on a grid of
 * cells. AddObject converts a view into one or more objects with shared styles. AddPage closes a
 * page, so objects added after it are moved down by that page's height. Prepare builds the row and
 * column boundaries and the cell table, and must run before GetCell, GetObjectPos or the boundary
 * getters are read. TGrid keeps the views alive for as long as the matrix that points at them.
 */
#include "frxExportMatrix.h"

#include "ReportEngine.h"

#include <gtest/gtest.h>

namespace {

// Views made on their own: their absolute position is their own.
TfrxMemoView *NewMemo(std::vector<std::unique_ptr<TfrxComponent>> &AOwned, double ALeft, double ATop, double AWidth,
                      double AHeight, const QString &AText = QString())
{
    // The memo is owned by AOwned and not by the matrix, which only keeps the raw pointer passed
    // to AddObject; word wrap is off for every memo made here.
    auto *Memo = new TfrxMemoView;
    Memo->SetBounds(ALeft, ATop, AWidth, AHeight);
    Memo->SetText(AText);
    Memo->WordWrap = false;
    AOwned.emplace_back(Memo);
    return Memo;
}

// Members are destroyed in reverse order, so Matrix goes before the views in Owned that it still
// points at.
struct TGrid {
    std::vector<std::unique_ptr<TfrxComponent>> Owned;
    TfrxIEMatrix Matrix;
    TGrid() { Matrix.ShowProgress = false; }
    TfrxMemoView *Memo(double ALeft, double ATop, double AWidth, double AHeight, const QString &AText = QString())
    {
        return NewMemo(Owned, ALeft, ATop, AWidth, AHeight, AText);
    }
    // The row boundaries after Prepare, from top to bottom, one more than the number of rows.
    std::vector<double> Ys() const
    {
        std::vector<double> Result;
        for (int y = 0; y < Matrix.Height(); ++y)
            Result.push_back(Matrix.GetCellYPos(y));
        return Result;
    }
    // The cell table in row-major order; -1 marks a cell that no object holds.
    std::vector<int> Cells() const
    {
        std::vector<int> Result;
        for (int y = 0; y < Matrix.Height(); ++y)
            for (int x = 0; x < Matrix.Width(); ++x)
                Result.push_back(Matrix.GetCell(x, y));
        return Result;
    }
};

// The first two memos differ in position, size and text yet share style 0; bold type alone is
// enough to make a second style.
TEST(ExportMatrixTest, ViewsThatLookAlikeShareOneStyle)
{
    TGrid G;
    G.Matrix.AddObject(G.Memo(0, 0, 50, 20, QStringLiteral("a")));
    G.Matrix.AddObject(G.Memo(60, 30, 80, 10, QStringLiteral("b")));
    TfrxMemoView *Bold = G.Memo(0, 40, 50, 20, QStringLiteral("a"));
    Bold->Font.Edit().Style = fsBold;
    G.Matrix.AddObject(Bold);
    EXPECT_EQ(G.Matrix.GetObjectById(0)->StyleIndex, 0);
    EXPECT_EQ(G.Matrix.GetObjectById(1)->StyleIndex, 0);
    EXPECT_EQ(G.Matrix.GetObjectById(2)->StyleIndex, 1);
    EXPECT_EQ(G.Matrix.GetStylesCount(), 2);
}

// A 16 × 16 picture gives a 17 × 17 RGB888 image, and the colour value 0x0000FF comes out as pure
// red at the centre pixel.
TEST(ExportMatrixTest, APictureIsDrawnOnePixelLarger)
{
    TGrid G;
    auto *Picture = new TfrxPictureView;
    G.Owned.emplace_back(Picture);
    Picture->SetBounds(10, 10, 16, 16);
    Picture->Color = 0x0000FF; // red
    G.Matrix.AddObject(Picture);
    const TfrxIEMObject *Obj = G.Matrix.GetObjectById(0);
    EXPECT_FALSE(Obj->IsText);
    EXPECT_EQ(Obj->Image.size(), QSize(17, 17));
    EXPECT_EQ(Obj->Image.format(), QImage::Format_RGB888);
    EXPECT_EQ(Obj->Image.pixelColor(8, 8), QColor(255, 0, 0));

    // Without pictures it stays an empty text object.
    TGrid NoImages;
    // The same view, still owned by G, is added again with pictures switched off.
    NoImages.Matrix.Images = false;
    NoImages.Matrix.AddObject(Picture);
    EXPECT_TRUE(NoImages.Matrix.GetObjectById(0)->IsText);
    EXPECT_TRUE(NoImages.Matrix.GetObjectById(0)->Image.isNull());
}

TEST(ExportMatrixTest, TheTextOfTextAndRichViews)
{
    TGrid G;
    TfrxMemoView *Tagged = G.Memo(0, 0, 100, 20, QStringLiteral("<b>fett</b> und <font color=\"red\">rot</font>"));
    Tagged->AllowHTMLTags = true;
    auto *Rich = new TfrxRichView;
    G.Owned.emplace_back(Rich);
    Rich->SetBounds(0, 20, 100, 20);
    Rich->RichText = QStringLiteral("{\\rtf1 eins}");
    Rich->PlainText = QStringLiteral("eins\nzwei");
    struct TCase {
        bool DeleteHTMLTags, RichText, PlainRich;
        QStringList TaggedMemo;
        bool TaggedHTML;
        QStringList RichMemo;
        bool RichIsRich;
    };
    const QStringList Raw{Tagged->Memo};
    const QStringList Plain{QStringLiteral("fett und rot")};
    // With DeleteHTMLTags the tags are stripped and HTMLTags is false; otherwise the raw text is
    // kept and HTMLTags is true. With RichText and PlainRich the rich view gives its plain text
    // split at the line break; with RichText alone it keeps the RTF and IsRichText is true;
    // without RichText its memo stays empty even when PlainRich is set.
    for (const TCase &C :
         {TCase{true, true, true, Plain, false, {QStringLiteral("eins"), QStringLiteral("zwei")}, false},
          TCase{false, true, false, Raw, true, {Rich->RichText}, true},
          TCase{false, false, true, Raw, true, {}, false}}) {
        TfrxIEMatrix Matrix;
        Matrix.DeleteHTMLTags = C.DeleteHTMLTags;
        Matrix.RichText = C.RichText;
        Matrix.PlainRich = C.PlainRich;
        Matrix.Images = false;
        Matrix.AddObject(Tagged);
        Matrix.AddObject(Rich);
        ASSERT_EQ(Matrix.GetObjectsCount(), 2);
        EXPECT_EQ(Matrix.GetObjectById(0)->Memo, C.TaggedMemo);
        EXPECT_EQ(Matrix.GetObjectById(0)->HTMLTags, C.TaggedHTML);
        EXPECT_EQ(Matrix.GetObjectById(1)->Memo, C.RichMemo);
        EXPECT_EQ(Matrix.GetObjectById(1)->IsRichText, C.RichIsRich);
        // Whatever the text settings, the rich view keeps its top of 20.
        EXPECT_EQ(Matrix.GetObjectById(1)->Top, 20);
    }
}

TEST(ExportMatrixTest, PositionsAndPagesStack)
{
    TGrid G;
    // A left of -5 is clamped to 0.
    G.Matrix.AddObject(G.Memo(-5, 10, 50, 90));
    EXPECT_EQ(G.Matrix.GetObjectById(0)->Left, 0);
    // The first page is 100 high, so every object added after this call is moved down by 100: the
    // memo at top 10 lands at 110.
    G.Matrix.AddPage(poPortrait, 300, 100, 10, 10, 20, 10, true, 0);
    G.Matrix.AddObject(G.Memo(0, 10, 50, 20));
    G.Matrix.AddObject(G.Memo(0, -3, 50, 2));
    G.Matrix.AddPage(poLandscape, 300, 100, 10, 10, 20, 10, true, 1);
    EXPECT_EQ(G.Matrix.GetObjectById(1)->Top, 110);
    EXPECT_EQ(G.Matrix.GetObjectById(2)->Top, 100); // a negative top is the page's offset
    EXPECT_EQ(G.Matrix.GetPageBreak(0), 100);
    // The second break, 130, equals the bottom of that page's lowest object (110 + 20), not 100 +
    // 100.
    EXPECT_EQ(G.Matrix.GetPageBreak(1), 130);
    EXPECT_EQ(G.Matrix.GetPageLMargin(0), 10);
    EXPECT_EQ(G.Matrix.GetPageLMargin(1), 20); // mirrored on even page numbers
    EXPECT_TRUE(G.Matrix.GetPageMirrorMargin(1));
    EXPECT_EQ(G.Matrix.GetPageOrientation(1), poLandscape);
    // Past the last page the break reads 0, and page -1 is null.
    EXPECT_EQ(G.Matrix.GetPageBreak(2), 0);
    EXPECT_EQ(G.Matrix.GetPage(-1), nullptr);
}

TEST(ExportMatrixTest, ThePageBackgroundIsAddedOnlyWhenAskedFor)
{
    // The one view on the stack is reused in every case, with only its Printable flag changed.
    TfrxPictureView Background;
    Background.Name = QStringLiteral("_pagebackground");
    Background.SetBounds(0, 0, 300, 400);
    struct TCase {
        bool Background, GridPrintable, ViewPrintable;
        int Expected;
    };
    // The background is added when Background is set; without Background it is added only when
    // neither the matrix nor the view is printable.
    for (const TCase C : {TCase{false, true, true, 0}, TCase{true, true, true, 1}, TCase{false, false, true, 0},
                          TCase{false, false, false, 1}, TCase{false, true, false, 0}}) {
        TfrxIEMatrix Matrix;
        Matrix.Background = C.Background;
        Matrix.Printable = C.GridPrintable;
        Background.Printable = C.ViewPrintable;
        Matrix.AddObject(&Background);
        EXPECT_EQ(Matrix.GetObjectsCount(), C.Expected) << C.Background << C.GridPrintable << C.ViewPrintable;
    }
}

TEST(ExportMatrixTest, RectanglesShadowsAndLines)
{
    TGrid G;
    // A shape without fill becomes four zero-width or zero-height lines, while the filled one
    // becomes a single "Rect" object framed on all sides.
    auto *Empty = new TfrxShapeView;
    G.Owned.emplace_back(Empty);
    Empty->SetBounds(0, 0, 40, 20);
    G.Matrix.AddObject(Empty); // four lines
    auto *Filled = new TfrxShapeView;
    G.Owned.emplace_back(Filled);
    Filled->SetBounds(0, 30, 40, 20);
    Filled->Color = 0x00FF00;
    G.Matrix.AddObject(Filled); // one "Rect"
    // With a shadow of 3 the body shrinks to 47 × 27. The right strip stands at x 100 + 47 = 147
    // from y 3, and the bottom strip at y 27 from x 103, each 3 thick.
    TfrxMemoView *Shadowed = G.Memo(100, 0, 50, 30, QStringLiteral("s"));
    Shadowed->Frame.Edit().DropShadow = true;
    Shadowed->Frame.Edit().ShadowWidth = 3;
    Shadowed->Frame.Edit().ShadowColor = 0x808080;
    G.Matrix.AddObject(Shadowed);

    // Four lines, one rectangle, and the body with its two shadow strips.
    ASSERT_EQ(G.Matrix.GetObjectsCount(), 4 + 1 + 3);
    for (int i = 0; i < 4; ++i) {
        const TfrxIEMObject *Line = G.Matrix.GetObjectById(i);
        EXPECT_TRUE(Line->Width == 0 || Line->Height == 0);
    }
    const TfrxIEMObject *Rect = G.Matrix.GetObjectById(4);
    EXPECT_EQ(Rect->Name, QStringLiteral("Rect"));
    EXPECT_EQ(Rect->Style->FrameTyp, ftAll);
    EXPECT_EQ(Rect->Style->Color, 0x00FF00);

    const TfrxIEMObject *Body = G.Matrix.GetObjectById(5);
    EXPECT_EQ(Body->Memo, QStringList{QStringLiteral("s")});
    EXPECT_EQ(Body->Width, 47);
    EXPECT_EQ(Body->Height, 27);
    EXPECT_EQ(Shadowed->Width, 50); // restored
    EXPECT_TRUE(Shadowed->Frame->DropShadow);
    const TfrxIEMObject *Right = G.Matrix.GetObjectById(6), *Bottom = G.Matrix.GetObjectById(7);
    EXPECT_EQ(Right->Name, QStringLiteral("Shadow"));
    EXPECT_EQ(QRectF(Right->Left, Right->Top, Right->Width, Right->Height), QRectF(147, 3, 3, 27));
    EXPECT_EQ(QRectF(Bottom->Left, Bottom->Top, Bottom->Width, Bottom->Height), QRectF(103, 27, 47, 3));
    EXPECT_EQ(Bottom->Style->Color, 0x808080);
    EXPECT_EQ(Bottom->Style->Font.Size, 1);

    // Ids 0 to 3 are the rectangle's lines.
    G.Matrix.Prepare();
    // The lines of the empty rectangle hold no cell.
    for (int Cell : G.Cells())
        EXPECT_TRUE(Cell == -1 || Cell >= 4) << Cell;
}

TEST(ExportMatrixTest, CloseCoordinatesMergeIntoTheLargerOne)
{
    TGrid G;
    // Left edges 10 and 10.3 lie within 0.5 of each other and become the single boundary 10.3, so
    // both memos start in the same column and each spans one column.
    G.Matrix.Inaccuracy = 0.5;
    G.Matrix.AddObject(G.Memo(10, 0, 40, 10, QStringLiteral("a")));
    G.Matrix.AddObject(G.Memo(10.3, 10, 39.9, 10, QStringLiteral("b")));
    G.Matrix.Prepare();
    int x0, y0, dx0, dy0, x1, y1, dx1, dy1;
    G.Matrix.GetObjectPos(0, x0, y0, dx0, dy0);
    G.Matrix.GetObjectPos(1, x1, y1, dx1, dy1);
    EXPECT_EQ(x0, x1);
    EXPECT_EQ(G.Matrix.GetCellXPos(x0), 10.3);
    EXPECT_EQ(G.Matrix.Width(), 2); // 10.3 and 50
    EXPECT_EQ(dx0, 1);
}

TEST(ExportMatrixTest, MaxCellHeightCutsTallRows)
{
    TGrid G;
    // The 30-high memo is cut at every 10 units, giving boundaries 0, 10, 20 and 30, and it spans
    // three rows.
    G.Matrix.MaxCellHeight = 10;
    G.Matrix.AddObject(G.Memo(0, 0, 40, 30, QStringLiteral("tall")));
    G.Matrix.Prepare();
    EXPECT_EQ(G.Ys(), (std::vector<double>{0, 10, 20, 30}));
    int x, y, dx, dy;
    G.Matrix.GetObjectPos(0, x, y, dx, dy);
    EXPECT_EQ(dy, 3);
}

// The transparent memo on top takes the yellow fill of the memo under it. When its own font is
// that same yellow it keeps frxClNone instead.
TEST(ExportMatrixTest, ATransparentObjectTakesTheFillUnderneath)
{
    for (const int32_t FontColor : {frxClBlack, 0x00FFFF}) {
        TGrid G;
        TfrxMemoView *Under = G.Memo(0, 0, 100, 20, QStringLiteral("u"));
        Under->Color = 0x00FFFF;
        G.Matrix.AddObject(Under);
        TfrxMemoView *Over = G.Memo(0, 0, 50, 20, QStringLiteral("o"));
        Over->Font.Edit().Color = FontColor;
        G.Matrix.AddObject(Over);
        G.Matrix.Prepare();
        const int32_t Expected = FontColor == 0x00FFFF ? frxClNone : 0x00FFFF;
        EXPECT_EQ(G.Matrix.GetObjectById(1)->Style->Color, Expected);
    }
}

// Removing the empty rows in one pass gives the same rows, boundaries and cells as removing them one by one.
TEST(ExportMatrixTest, EmptyRowsGoAsIfDeletedOneByOne)
{
    // Rows 10..20 and 30..50 hold no object. Removing the first moves the lower boundaries up by
    // 10, to 0, 10, 20, 40, 45, 55; then the row 20..40 goes, which leaves 0, 10, 20, 25, 35.
    auto Fill = [](TGrid &G) {
        G.Matrix.AddObject(G.Memo(0, 0, 50, 10, QStringLiteral("a")));
        G.Matrix.AddObject(G.Memo(0, 20, 50, 10, QStringLiteral("b"))); // gap 10..20
        G.Matrix.AddObject(G.Memo(50, 50, 50, 5, QStringLiteral("c"))); // gap 30..50
        G.Matrix.AddObject(G.Memo(0, 55, 100, 10, QStringLiteral("d")));
    };
    TGrid Kept, Removed;
    Fill(Kept);
    Fill(Removed);
    Removed.Matrix.EmptyLines = false;
    Kept.Matrix.Prepare();
    Removed.Matrix.Prepare();
    ASSERT_EQ(Kept.Ys(), (std::vector<double>{0, 10, 20, 30, 50, 55, 65}));
    // The last boundary opens no row. y only advances past a kept row, because a deletion moves
    // the next row into index y.
    for (int y = 0; y < Kept.Matrix.Height() - 1;) {
        bool Empty = true;
        for (int x = 0; x < Kept.Matrix.Width(); ++x)
            Empty = Empty && Kept.Matrix.GetCell(x, y) == -1;
        if (Empty)
            Kept.Matrix.DeleteMatrixLine(y);
        else
            ++y;
    }
    EXPECT_EQ(Removed.Ys(), (std::vector<double>{0, 10, 20, 25, 35}));
    EXPECT_EQ(Removed.Ys(), Kept.Ys());
    EXPECT_EQ(Removed.Cells(), Kept.Cells());
    int x, y, dx, dy;
    // "d" first stood at boundary 55, index 5; after two rows are removed it stands at index 3.
    Removed.Matrix.GetObjectPos(3, x, y, dx, dy); // re-anchored after the removal
    EXPECT_EQ(y, 3);
}

// The memo "over" covers the middle of "under" (0..30), so "under" is cut into pieces 0..10 and
// 20..30 whose Parent is the original object, giving four objects in all.
TEST(ExportMatrixTest, APartlyCoveredObjectIsCutIntoPieces)
{
    TGrid G;
    G.Matrix.AddObject(G.Memo(0, 0, 30, 10, QStringLiteral("under")));
    G.Matrix.AddObject(G.Memo(10, 0, 10, 10, QStringLiteral("over")));
    G.Matrix.Prepare();
    ASSERT_EQ(G.Matrix.GetObjectsCount(), 4);
    const TfrxIEMObject *Left = G.Matrix.GetObject(0, 0), *Middle = G.Matrix.GetObject(1, 0),
                        *Right = G.Matrix.GetObject(2, 0);
    EXPECT_EQ(Middle->Memo, QStringList{QStringLiteral("over")});
    const TfrxIEMObject *Orig = G.Matrix.GetObjectById(0);
    EXPECT_EQ(Left->Parent, Orig);
    EXPECT_EQ(Right->Parent, Orig);
    // The text goes to the piece in the first two thirds.
    EXPECT_EQ(Left->Memo, QStringList{QStringLiteral("under")});
    EXPECT_TRUE(Right->Memo.isEmpty());
    EXPECT_TRUE(Orig->Memo.isEmpty());
    EXPECT_EQ(Right->Left, 20);
    EXPECT_EQ(Right->Width, 10);
}

TEST(ExportMatrixTest, ANeighboursFrameSideIsNotDrawnTwice)
{
    // With optimization the lower memo drops its top side, because the upper memo's bottom side
    // already draws that shared edge; without it both keep all four sides.
    for (const bool Optimize : {false, true}) {
        TGrid G;
        G.Matrix.FramesOptimization = Optimize;
        TfrxMemoView *Upper = G.Memo(0, 0, 50, 10, QStringLiteral("u"));
        Upper->Frame.Edit().Typ = ftAll;
        TfrxMemoView *Lower = G.Memo(0, 10, 50, 10, QStringLiteral("l"));
        Lower->Frame.Edit().Typ = ftAll;
        G.Matrix.AddObject(Upper);
        G.Matrix.AddObject(Lower);
        G.Matrix.Prepare();
        EXPECT_EQ(G.Matrix.GetObjectById(0)->Style->FrameTyp, ftAll);
        EXPECT_EQ(G.Matrix.GetObjectById(1)->Style->FrameTyp, Optimize ? ftAll & ~ftTop : ftAll);
    }
}

} // namespace
