/*
 * Builds the export grid. Views added one by one become objects with a shared style, and each
 * object's left, right, top and bottom become column and row edges; AddPage records page breaks
 * and moves later pages' objects below the earlier ones. Prepare turns this into cells: it sorts
 * and merges the edges, maps each object onto a range of cells, fills the cell array with object
 * indexes, drops empty rows, splits objects that later ones partly cover into pieces, and joins
 * neighbouring frames. The reading methods then give cells, objects, styles, edges and pages by
 * index. Objects live in fixed chunks so their addresses never change as more are made, and
 * equal-looking styles are stored once. Everything is added before Prepare and read after it.
 */
#include "frxExportMatrix.h"

#include "QEM.RTL.Rounding.h"
#include "ReportEngine.h"
#include "ReportTextLayout.h"

#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Any brush other than solid and clear counts as hatched.
bool IsHatched(TfrxBrushStyle AStyle) { return AStyle != bsSolid && AStyle != bsClear; }

// A line view with zero width or zero height; a diagonal line is not straight.
bool IsStraightLine(const TfrxView *AView)
{
    return dynamic_cast<const TfrxLineView *>(AView) && (AView->Width == 0 || AView->Height == 0);
}

// Rectangle shapes and gradient views are both treated as rectangles.
bool IsRectangleShape(const TfrxView *AView)
{
    const auto *Shape = dynamic_cast<const TfrxShapeView *>(AView);
    return (Shape && Shape->Shape == skRectangle) || dynamic_cast<const TfrxGradientView *>(AView);
}

// The tags a memo may carry when it allows HTML tags.
QStringList WithoutHTMLTags(const QStringList &ALines)
{
    // Only these tags are removed, opening or closing, with or without attributes, in any case:
    // "<B>x</b><br>" gives "x<br>".
    static const QRegularExpression Tag(QStringLiteral("</?(b|i|u|s|sub|sup|font)(\\s[^>]*)?>"),
                                        QRegularExpression::CaseInsensitiveOption);
    QStringList Result;
    Result.reserve(ALines.size());
    for (const QString &Line : ALines)
        Result << QString(Line).remove(Tag);
    return Result;
}

// The index of the first value not below AValue.
int LowerBound(const std::vector<TfrxIEMPos> &AList, double AValue)
{
    // The list must be sorted; a value above every position gives the list's size.
    auto It = std::lower_bound(AList.begin(), AList.end(), AValue,
                               [](const TfrxIEMPos &APos, double AV) { return APos.Value < AV; });
    return int(It - AList.begin());
}

} // namespace

// ---- style ---------------------------------------------------------------------------------------------------

bool TfrxIEMStyle::SameLook(const TfrxIEMStyle &AOther) const
{
    // AddUniqueStyle reuses the first stored style that passes this test, so two views that differ
    // only in fields not compared here share one style.
    return Font.Size == AOther.Font.Size && HAlign == AOther.HAlign && VAlign == AOther.VAlign &&
           Font.Color == AOther.Font.Color && Font.Name == AOther.Font.Name && Font.Style == AOther.Font.Style &&
           FrameTyp == AOther.FrameTyp && FrameWidth == AOther.FrameWidth && FrameColor == AOther.FrameColor &&
           FrameStyle == AOther.FrameStyle && Color == AOther.Color && DisplayFormat == AOther.DisplayFormat &&
           LineSpacing == AOther.LineSpacing && GapX == AOther.GapX && GapY == AOther.GapY &&
           ParagraphGap == AOther.ParagraphGap && CharSpacing == AOther.CharSpacing && Charset == AOther.Charset &&
           WordBreak == AOther.WordBreak && Rotation == AOther.Rotation && WordWrap == AOther.WordWrap &&
           BrushStyle == AOther.BrushStyle;
}

// ---- matrix: adding ------------------------------------------------------------------------------------------

TfrxIEMatrix::TfrxIEMatrix(bool UseFileCache, const QString &TempDir)
{
    (void)UseFileCache;
    (void)TempDir;
}

TfrxIEMatrix::~TfrxIEMatrix() = default;

namespace {

// The number of objects in each chunk.
constexpr size_t CObjectChunk = 256;

} // namespace

// A new chunk is added only when every slot made so far is used; objects never move, so pointers
// to them stay valid until Clear. Object number 256 is the first of chunk 1.
TfrxIEMObject *TfrxIEMatrix::NewObject()
{
    if (FObjectsMade == FObjectChunks.size() * CObjectChunk)
        FObjectChunks.push_back(std::make_unique<TfrxIEMObject[]>(CObjectChunk));
    TfrxIEMObject *Obj = &FObjectChunks[FObjectsMade / CObjectChunk][FObjectsMade % CObjectChunk];
    ++FObjectsMade;
    return Obj;
}

// Copies the switches, the report and the page header and footer bands, but no objects, styles,
// edges or pages.
void TfrxIEMatrix::AssignSettings(const TfrxIEMatrix &ASource)
{
    ShowProgress = ASource.ShowProgress;
    MaxCellHeight = ASource.MaxCellHeight;
    MaxCellWidth = ASource.MaxCellWidth;
    Inaccuracy = ASource.Inaccuracy;
    RotatedAsImage = ASource.RotatedAsImage;
    RichText = ASource.RichText;
    PlainRich = ASource.PlainRich;
    AreaFill = ASource.AreaFill;
    CropAreaFill = ASource.CropAreaFill;
    FramesOptimization = ASource.FramesOptimization;
    DeleteHTMLTags = ASource.DeleteHTMLTags;
    BackgroundImage = ASource.BackgroundImage;
    Background = ASource.Background;
    Printable = ASource.Printable;
    Images = ASource.Images;
    WrapText = ASource.WrapText;
    EmptyLines = ASource.EmptyLines;
    BrushAsBitmap = ASource.BrushAsBitmap;
    EMFPictures = ASource.EMFPictures;
    DotMatrix = ASource.DotMatrix;
    Report = ASource.Report;
    FPageHeader = ASource.FPageHeader;
    FPageFooter = ASource.FPageFooter;
}

// Seeds are extra edges that Prepare adds to the objects' own.
void TfrxIEMatrix::ClearSeeds()
{
    FColumnSeeds.clear();
    FRowSeeds.clear();
}

// The X edge values; they are sorted only after Prepare.
std::vector<double> TfrxIEMatrix::ColumnEdges() const
{
    std::vector<double> Result;
    Result.reserve(FXPos.size());
    for (const TfrxIEMPos &Pos : FXPos)
        Result.push_back(Pos.Value);
    return Result;
}

void TfrxIEMatrix::Clear()
{
    FObjects.clear();
    FObjectChunks.clear();
    FObjectsMade = 0;
    // Minus infinity, so that the next object sets the lowest bottom.
    FObjectsBottom = -std::numeric_limits<double>::infinity();
    FStyles.clear();
    FXPos.clear();
    FYPos.clear();
    FPages.clear();
    FMatrix.clear();
    FWidth = FHeight = 0;
    FDeltaY = 0;
}

// Gives 0 for every font; BuildStyle asks only for a font whose charset is 1.
int TfrxIEMatrix::GetFontCharset(const TfrxFont &AFont)
{
    (void)AFont;
    return 0;
}

void TfrxIEMatrix::AddPos(std::vector<TfrxIEMPos> &AList, double AValue)
{
    // Objects arrive roughly in order, so a duplicate is nearly always among the last values: they are
    // looked at from the newest back.
    const size_t From = AList.size() > 100 ? AList.size() - 100 : 0;
    // An equal value further back than the last 100 is added again; the merging in SortPositions
    // removes equal values when Inaccuracy is above zero.
    for (size_t i = AList.size(); i > From; --i)
        if (AList[i - 1].Value == AValue)
            return;
    AList.push_back({AValue});
}

int TfrxIEMatrix::AddUniqueStyle(const TfrxIEMStyle &AStyle)
{
    // A linear search over all stored styles; the index found becomes the object's StyleIndex.
    for (size_t i = 0; i < FStyles.size(); ++i)
        if (FStyles[i]->SameLook(AStyle))
            return int(i);
    FStyles.push_back(std::make_unique<TfrxIEMStyle>(AStyle));
    return int(FStyles.size()) - 1;
}

int TfrxIEMatrix::AddStyle(const TfrxIEMStyle &AStyle) { return AddUniqueStyle(AStyle); }

// Changes a copy of the object's style (a default style when it has none) and points the object at
// the stored style that looks the same, adding one when needed; the shared style itself is
// untouched, so other objects keep their look.
template <class F> void TfrxIEMatrix::RestyleObject(TfrxIEMObject *AObj, F AChange)
{
    TfrxIEMStyle Copy = AObj->Style ? *AObj->Style : TfrxIEMStyle();
    AChange(Copy);
    AObj->StyleIndex = AddStyle(Copy);
    AObj->Style = FStyles[size_t(AObj->StyleIndex)].get();
}

// Fills AStyle from the view. Returns false for rectangles and gradients, which get no style;
// every other view gets one.
bool TfrxIEMatrix::BuildStyle(TfrxView *AView, TfrxIEMStyle &AStyle)
{
    TfrxIEMStyle *Style = &AStyle;
    auto CopyFrame = [&] {
        Style->FrameTyp = AView->Frame->Typ;
        Style->FrameWidth = AView->Frame->Width();
        Style->FrameColor = AView->Frame->Color();
        Style->FrameStyle = AView->Frame->Style();
    };
    if (auto *Memo = frxAs<TfrxMemoView>(AView)) {
        // An active highlight gives its font and fill colour instead of the memo's.
        if (Memo->Highlight->Active) {
            Style->Font = Memo->Highlight->Font;
            Style->Color = Memo->Highlight->Color;
        } else {
            Style->Font = Memo->Font;
            Style->Color = Memo->Color;
        }
        Style->DisplayFormat = Memo->DisplayFormat;
        Style->HAlign = Memo->HAlign;
        Style->VAlign = Memo->VAlign;
        Style->LineSpacing = Memo->LineSpacing;
        Style->GapX = Memo->GapX;
        Style->GapY = Memo->GapY;
        Style->CharSpacing = Memo->CharSpacing;
        Style->ParagraphGap = Memo->ParagraphGap;
        Style->WordBreak = Memo->WordBreak;
        Style->WordWrap = Memo->WordWrap;
        Style->Rotation = Memo->Rotation;
        Style->BrushStyle = Memo->BrushStyle;
        CopyFrame();
        // A font whose charset is 1 gets the charset from GetFontCharset.
        Style->Charset = Style->Font.Charset == 1 ? GetFontCharset(Style->Font) : Style->Font.Charset;
    } else if (IsStraightLine(AView)) {
        Style->Color = AView->Color;
        CopyFrame();
        // A vertical line (width 0) is drawn as the left border of its cells, a horizontal one as
        // the top border.
        Style->FrameTyp = AView->Width == 0 ? ftLeft : ftTop;
        Style->Font.Name = QStringLiteral("Arial");
        Style->Font.Size = 1;
    } else if (IsRectangleShape(AView)) {
        return false;
    } else {
        // Other views keep font, colour and frame; a diagonal line has its frame removed.
        Style->Font = AView->Font;
        Style->Color = AView->Color;
        CopyFrame();
        if (dynamic_cast<TfrxLineView *>(AView))
            Style->FrameTyp = 0;
    }
    // DotMatrix gives every style a 9-point font.
    if (DotMatrix)
        Style->Font.Size = 9;
    return true;
}

// Adds a temporary memo with the given bounds and fill and a 1-point font, with AView's frame on
// all four sides and no shadow when AFrame is set; AddObject takes what it needs from it before it
// goes.
void TfrxIEMatrix::AddMemoPiece(TfrxView *AView, double ALeft, double ATop, double AWidth, double AHeight,
                                int32_t AFill, const QString &AName, bool AFrame)
{
    TfrxMemoView Piece;
    Piece.Name = AName;
    Piece.SetBounds(ALeft, ATop, AWidth, AHeight);
    Piece.Color = AFill;
    Piece.Font.Edit().Size = 1;
    if (AFrame) {
        Piece.Frame = AView->Frame;
        Piece.Frame.Edit().Typ = ftAll;
        Piece.Frame.Edit().DropShadow = false;
    }
    AddObject(&Piece);
}

void TfrxIEMatrix::AddObject(TfrxComponent *AObj)
{
    auto *View = frxAsView(AObj);
    if (!View)
        return;
    // The page background view is kept only with Background, or when both Printable and the view's
    // own Printable are false.
    const bool IsBackground = View->Name == QLatin1String("_pagebackground");
    if (IsBackground && !(Background || (!Printable && !View->Printable)))
        return;
    auto *Memo = frxAs<TfrxMemoView>(View);

    // The memo is added shrunk by the shadow width and without a shadow, then the shadow as two
    // strips in its colour. With L = T = 0, W = 100, H = 50 and a width of 5: the memo is 95 × 45,
    // the right strip is at (95, 5) and 5 × 45, the bottom strip at (5, 45) and 95 × 5. TRestore
    // puts back the size and the shadow when the block is left, also by an exception.
    if (Memo && Memo->Frame->DropShadow) {
        const double SW = Memo->Frame->ShadowWidth;
        const double L = Memo->AbsLeft(), T = Memo->AbsTop(), W = Memo->Width, H = Memo->Height;
        Memo->Width = W - SW;
        Memo->Height = H - SW;
        Memo->Frame.Edit().DropShadow = false;
        struct TRestore {
            TfrxMemoView *M;
            double W, H;
            ~TRestore()
            {
                M->Width = W;
                M->Height = H;
                M->Frame.Edit().DropShadow = true;
            }
        } Restore{Memo, W, H};
        AddObject(Memo);
        const QString Shadow = QStringLiteral("Shadow");
        AddMemoPiece(Memo, L + W - SW, T + SW, SW, H - SW, Memo->Frame->ShadowColor, Shadow, false);
        AddMemoPiece(Memo, L + SW, T + H - SW, W - SW, SW, Memo->Frame->ShadowColor, Shadow, false);
        return;
    }

    // A rich view is found by its class name. With RichText and PlainRich it is replaced by a
    // plain memo with the same name and bounds that holds the lines of its plain text.
    auto *Rich = View->ClassName() == QLatin1String("TfrxRichView") ? dynamic_cast<TfrxRichView *>(View) : nullptr;
    if (Rich && RichText && PlainRich) {
        TfrxMemoView Plain;
        Plain.Name = Rich->Name;
        Plain.SetBounds(Rich->AbsLeft(), Rich->AbsTop(), Rich->Width, Rich->Height);
        Plain.Memo = frxLayout::SplitLines(Rich->PlainText);
        AddObject(&Plain);
        return;
    }

    // A text is never a shape: the common case is told apart without asking the view's kind again.
    if (!Memo && IsRectangleShape(View)) {
        const double L = View->AbsLeft(), T = View->AbsTop(), W = View->Width, H = View->Height;
        // Without a fill the rectangle becomes four straight lines carrying its frame, each a
        // border of its cells; with a fill it becomes one memo piece with that fill and the frame
        // on all sides.
        if (View->Color == frxClNone) {
            auto Line = [&](double ALeft, double ATop, double AWidth, double AHeight) {
                TfrxLineView Edge;
                Edge.Name = View->Name;
                Edge.SetBounds(ALeft, ATop, AWidth, AHeight);
                Edge.Frame = View->Frame;
                Edge.Frame.Edit().DropShadow = false;
                AddObject(&Edge);
            };
            Line(L, T, W, 0);
            Line(L, T + H, W, 0);
            Line(L, T, 0, H);
            Line(L + W, T, 0, H);
        } else {
            AddMemoPiece(View, L, T, W, H, View->Color, QStringLiteral("Rect"), true);
        }
        return;
    }

    TfrxIEMObject *Obj = NewObject();
    Obj->Name = View->Name;
    TfrxIEMStyle Style;
    const bool HasStyle = BuildStyle(View, Style);
    Obj->URL = View->URL;
    // A link to an anchor ("#name") becomes "@" and the anchor's one-based page number, or "@0"
    // when the report has no such anchor; the HTML writer turns "@3" into "#PageN3".
    if (Report && Obj->URL.startsWith(QLatin1Char('#'))) {
        int PageIndex = -1;
        double AnchorTop = 0;
        const bool Found = Report->FindAnchor(Obj->URL.mid(1), PageIndex, AnchorTop);
        Obj->URL = QLatin1Char('@') + QString::number(Found ? PageIndex + 1 : 0);
    }
    const double AbsLeft = View->AbsLeft(), AbsTop = View->AbsTop();
    // A negative left becomes 0 and a negative top the page's offset; otherwise the top moves down
    // by FDeltaY so that each page lies below the earlier ones.
    Obj->Left = AbsLeft < 0 ? 0 : AbsLeft;
    Obj->Top = AbsTop < 0 ? FDeltaY : AbsTop + FDeltaY;
    Obj->Width = View->Width;
    Obj->Height = View->Height;

    // A memo is written as text unless its hatched brush is to be a bitmap or its rotated text an
    // image; those go to the picture branch.
    const bool TextView =
        Memo && !(IsHatched(Memo->BrushStyle) && BrushAsBitmap) && !(Memo->Rotation != 0 && RotatedAsImage);
    if (TextView) {
        const bool Tags = Memo->AllowHTMLTags;
        // The tags are removed from a clone, so that the view keeps its own text.
        if (DeleteHTMLTags && Tags) {
            std::unique_ptr<TfrxComponent> Copy(Memo->Clone());
            auto *Plain = static_cast<TfrxMemoView *>(Copy.get());
            Plain->Memo = WithoutHTMLTags(Memo->Memo);
            Obj->Memo = Plain->WrapText(true);
        } else if (WrapText) {
            Obj->Memo = Memo->WrapText(true);
        } else {
            Obj->Memo = Memo->Memo;
        }
        // HTMLTags is set only when the tags are kept in the text.
        if (!DeleteHTMLTags)
            Obj->HTMLTags = Tags;
        Obj->IsText = true;
        Obj->IsRichText = false;
        Obj->RTL = Memo->RTLReading;
    } else if (Rich && RichText) {
        Obj->IsText = true;
        Obj->IsRichText = true;
        Obj->Memo = frxLayout::SplitLines(Rich->RichText);
    } else if (IsStraightLine(View)) {
        Obj->IsText = true;
        if (Obj->Width < 0) {
            Obj->Left += Obj->Width;
            Obj->Width = -Obj->Width;
        }
        if (Obj->Height < 0) {
            Obj->Top += Obj->Height;
            Obj->Height = -Obj->Height;
        }
    } else if (Images && (!IsBackground || BackgroundImage)) {
        Obj->IsText = false;
        Obj->IsRichText = false;
        const QRectF Real = View->GetRealBounds();
        double RL = Real.left(), RT = Real.top(), RW = Real.width(), RH = Real.height();
        // Where the painted area is wider than the view (a frame half outside), the view is drawn shifted so
        // that the painted area starts at the bitmap's origin.
        double ShiftX = 0, ShiftY = 0;
        // Shift example: a view at 10 with width 100 whose real bounds run from 9 to 111 (102
        // wide) is shifted by (102 − 100) / 2 = 1; with real bounds from 9 to 110, whose right
        // edge matches the view's, the shift is 102 − 100... more exactly 101 − 100 = 1, all of
        // the extra width.
        if (RW != View->Width && AbsLeft != RL)
            ShiftX = RL + RW != AbsLeft + View->Width ? (RW - View->Width) / 2 : RW - View->Width;
        if (RH != View->Height && AbsTop != RT)
            ShiftY = RT + RH != AbsTop + View->Height ? (RH - View->Height) / 2 : RH - View->Height;
        if (RW < 0) {
            RL += RW;
            RW = -RW;
        }
        if (RH < 0) {
            RT += RH;
            RH = -RH;
        }
        // A size that rounds to 0 becomes 1, so every picture has at least one pixel and one cell.
        if (Round(RW) == 0)
            RW = 1;
        if (Round(RH) == 0)
            RH = 1;
        Obj->Left = RL;
        Obj->Top = RT + FDeltaY;
        Obj->Width = RW;
        Obj->Height = RH;
        // The bitmap is one pixel larger than the rounded size in each direction.
        QImage Bitmap(int(Round(RW)) + 1, int(Round(RH)) + 1, QImage::Format_RGB888);
        // A picture the memory cannot hold is left out.
        if (!Bitmap.isNull()) {
            Bitmap.fill(Qt::white);
            QPainter Canvas(&Bitmap);
            // The offset puts the view's left and top at the shift in the bitmap.
            View->Draw(&Canvas, 1, 1, -AbsLeft + ShiftX, -AbsTop + ShiftY);
        }
        Obj->Image = std::move(Bitmap);
    }

    // An object of the page header or footer band set for this grid is marked as such.
    if (FPageHeader || FPageFooter) {
        if (const TfrxBand *Band = View->ParentBand()) {
            Obj->Header = Band == FPageHeader;
            Obj->Footer = Band == FPageFooter;
        }
    }
    // An object without a style keeps a null Style.
    if (HasStyle) {
        Obj->StyleIndex = AddUniqueStyle(Style);
        Obj->Style = FStyles[size_t(Obj->StyleIndex)].get();
    }
    AddPlacedObject(Obj);
}

// Extends the bounds of everything added and records the object's four edges; its cell position is
// set by PlaceObjects.
void TfrxIEMatrix::AddPlacedObject(TfrxIEMObject *AObj)
{
    const double L = AObj->Left, T = AObj->Top, R = L + AObj->Width, B = T + AObj->Height;
    FMaxWidth = std::max(FMaxWidth, R);
    FMaxHeight = std::max(FMaxHeight, B);
    FMinLeft = std::min(FMinLeft, L);
    FMinTop = std::min(FMinTop, T);
    // Both top and bottom count, so a negative height cannot lower the objects' bottom.
    FObjectsBottom = std::max({FObjectsBottom, T, B});
    // A zero FLeft or FTop counts as not set: the first object sets it and later ones only lower
    // it.
    if (FLeft == 0 || L < FLeft)
        FLeft = L;
    if (FTop == 0 || T < FTop)
        FTop = T;
    AddPos(FXPos, L);
    AddPos(FXPos, R);
    AddPos(FYPos, T);
    AddPos(FYPos, B);
    TfrxIEMObjectList Placement;
    Placement.Obj = AObj;
    FObjects.push_back(Placement);
}

// Only dialog controls are added, each with style 0 and as a picture object linked to the control.
void TfrxIEMatrix::AddDialogObject(TfrxComponent *AObj)
{
    if (!dynamic_cast<TfrxDialogControl *>(AObj))
        return;
    TfrxIEMObject *Obj = NewObject();
    Obj->Name = AObj->Name;
    Obj->IsText = false;
    Obj->Link = AObj;
    Obj->StyleIndex = 0;
    Obj->Style = GetStyleById(0);
    Obj->Left = AObj->AbsLeft();
    Obj->Top = AObj->AbsTop() + FDeltaY;
    Obj->Width = AObj->Width;
    Obj->Height = AObj->Height;
    AddPlacedObject(Obj);
}

void TfrxIEMatrix::AddPage(TPrinterOrientation AOrientation, double AWidth, double AHeight, double ALeftMargin,
                           double ATopMargin, double ARightMargin, double ABottomMargin, bool AMirrorMargins,
                           int AIndex)
{
    // The page's break is the bottom of everything added so far; the next page's objects are moved
    // down by it.
    FDeltaY = FMaxHeight;
    auto Page = std::make_unique<TfrxIEMPage>();
    Page->Value = FMaxHeight;
    Page->Orientation = AOrientation;
    Page->Width = AWidth;
    Page->Height = AHeight;
    Page->TopMargin = ATopMargin;
    Page->BottomMargin = ABottomMargin;
    // Mirrored margins swap on the second, fourth and later even pages: AIndex 1 gives (1 + 1) % 2
    // == 0.
    const bool Swap = AMirrorMargins && (AIndex + 1) % 2 == 0;
    Page->LeftMargin = Swap ? ARightMargin : ALeftMargin;
    Page->RightMargin = Swap ? ALeftMargin : ARightMargin;
    Page->MirrorMargin = Swap;
    FPages.push_back(std::move(Page));
}

// ---- matrix: building the cells -----------------------------------------------------------------------------

void TfrxIEMatrix::Prepare()
{
    // The progress window has five steps, one tick after each phase.
    TfrxProgress *Progress = ShowProgress && Report ? Report->Progress() : nullptr;
    if (Progress)
        Progress->Execute(5, frxGet(QStringLiteral("ProgressWait")), true, true);
    auto Tick = [Progress] {
        if (Progress)
            Progress->Tick();
    };
    // A white, frameless object over the whole area, put first so that every other object's cells
    // overwrite it; CropAreaFill starts it at the smallest left and top, otherwise at 0.
    if (AreaFill) {
        TfrxIEMObject *Fill = NewObject();
        TfrxIEMStyle Style;
        Style.Color = frxClWhite;
        Style.FrameTyp = 0;
        Fill->StyleIndex = AddStyle(Style);
        Fill->Style = FStyles[size_t(Fill->StyleIndex)].get();
        Fill->Left = CropAreaFill ? FMinLeft : 0;
        Fill->Top = CropAreaFill ? FMinTop : 0;
        Fill->Width = FMaxWidth;
        Fill->Height = FMaxHeight;
        TfrxIEMObjectList Placement;
        Placement.Obj = Fill;
        FObjects.insert(FObjects.begin(), Placement);
        AddPos(FXPos, 0);
        AddPos(FYPos, 0);
    }
    // Seeds join the edges before sorting, so they are merged like the objects' edges.
    for (double X : FColumnSeeds)
        AddPos(FXPos, X);
    for (double Y : FRowSeeds)
        AddPos(FYPos, Y);
    SortPositions(FXPos, MaxCellWidth);
    SortPositions(FYPos, MaxCellHeight);
    Tick();
    PlaceObjects();
    Tick();
    BuildCellMatrix();
    Tick();
    // Empty rows go before overlaps are split, since the split pieces take their bounds from the
    // remaining edges.
    DeleteEmptyRows();
    SplitOverlaps();
    Tick();
    if (FramesOptimization)
        MergeFrames();
    Tick();
    if (Progress)
        Progress->Hide();
}

void TfrxIEMatrix::SortPositions(std::vector<TfrxIEMPos> &AList, double AMaxCell)
{
    // Objects arrive top to bottom, so the positions mostly come in order already: only the ones after the
    // first out of order are sorted, then merged in.
    auto Sort = [&AList] {
        const auto Less = [](const TfrxIEMPos &A, const TfrxIEMPos &B) { return A.Value < B.Value; };
        const auto Sorted = std::is_sorted_until(AList.begin(), AList.end(), Less);
        if (Sorted == AList.end())
            return;
        std::sort(Sorted, AList.end(), Less);
        std::inplace_merge(AList.begin(), Sorted, AList.end(), Less);
    };
    Sort();
    // Values closer than the inaccuracy merge into the larger one: each value replaces the last kept one
    // while it lies that close to it.
    size_t Kept = 0;
    for (size_t i = 0; i < AList.size(); ++i) {
        // A chain of close values shrinks to its last one: with Inaccuracy 0.5, the values 10,
        // 10.3, 10.6 and 20 give 10.6 and 20, since each value is compared to the one kept before
        // it.
        if (Kept > 0 && AList[i].Value - AList[Kept - 1].Value < Inaccuracy)
            AList[Kept - 1] = AList[i];
        else
            AList[Kept++] = AList[i];
    }
    AList.resize(Kept);
    // A maximum cell size of zero or less adds no edges.
    if (AMaxCell <= 0)
        return;
    const size_t Count = AList.size();
    const size_t Before = Count;
    // A gap wider than the maximum gets an edge every AMaxCell from its start: edges 0 and 250
    // with a maximum of 100 gain 100 and 200.
    for (size_t i = 0; i + 1 < Count; ++i) {
        const double A = AList[i].Value, Gap = AList[i + 1].Value - A;
        if (Gap <= AMaxCell)
            continue;
        const auto Steps = int64_t(std::floor(Gap / AMaxCell));
        for (int64_t k = 1; k <= Steps; ++k)
            AddPos(AList, A + double(k) * AMaxCell);
    }
    // The added edges are appended at the end, so Sort only sorts them and merges them in.
    if (AList.size() != Before)
        Sort();
}

// An object's column is the first edge not left of its left side, its span the index of the first
// edge not left of its right side, capped at the last edge, minus that column: edges 0, 10, 20 and
// an object at 10 with width 10 give x 1 and dx 1. A zero width or height spans nothing, and such
// an object fills no cells.
void TfrxIEMatrix::PlaceObjects()
{
    const int CountX = int(FXPos.size()), CountY = int(FYPos.size());
    for (TfrxIEMObjectList &P : FObjects) {
        const TfrxIEMObject &O = *P.Obj;
        P.x = LowerBound(FXPos, O.Left);
        P.dx = O.Width == 0 ? 0 : std::min(LowerBound(FXPos, O.Left + O.Width), CountX - 1) - P.x;
        P.y = LowerBound(FYPos, O.Top);
        P.dy = O.Height == 0 ? 0 : std::min(LowerBound(FYPos, O.Top + O.Height), CountY - 1) - P.y;
        P.dx = std::max(P.dx, 0);
        P.dy = std::max(P.dy, 0);
    }
    // Width and height are edge counts, one more than the cells that objects can fill.
    FWidth = CountX;
    FHeight = CountY;
}

void TfrxIEMatrix::BuildCellMatrix()
{
    // -1 marks an empty cell; objects fill their cells in list order, so a later object overwrites
    // an earlier one where they overlap.
    FMatrix.assign(size_t(FWidth) * size_t(FHeight), -1);
    for (size_t i = 0; i < FObjects.size(); ++i) {
        TfrxIEMObjectList &P = FObjects[i];
        // An object starting past the last edge fills no cells.
        if (P.x >= FWidth || P.y >= FHeight)
            continue;
        TfrxIEMObject *Obj = P.Obj;
        // A transparent object over a filled one takes that fill as a new style, judged by its
        // top-left cell alone and before it overwrites it, unless the fill equals its font colour.
        if (Obj->Style && Obj->Style->Color == frxClNone) {
            const int Under = Cell(P.x, P.y);
            if (Under != -1 && Under != int(i)) {
                const TfrxIEMStyle *UnderStyle = FObjects[size_t(Under)].Obj->Style;
                if (UnderStyle && UnderStyle->Color != frxClNone && UnderStyle->Color != Obj->Style->Font.Color) {
                    const int32_t Fill = UnderStyle->Color;
                    RestyleObject(Obj, [Fill](TfrxIEMStyle &S) { S.Color = Fill; });
                }
            }
        }
        const int XEnd = std::min(P.x + P.dx, FWidth), YEnd = std::min(P.y + P.dy, FHeight);
        for (int y = P.y; y < YEnd; ++y)
            std::fill(&Cell(P.x, y), &Cell(P.x, y) + (XEnd - P.x), int(i));
    }
}

// Removes rows with no object in a single pass and moves later edges up by the removed height.
// Edges 0, 10, 30 and 40 with the row from 10 to 30 empty become 0, 10 and 20. The last edge row
// is never removed. Placements are not moved here; SplitOverlaps sets their positions again from
// the cells.
void TfrxIEMatrix::DeleteEmptyRows()
{
    if (EmptyLines || FHeight == 0)
        return;
    // One compaction pass: a removed row's height is taken off every later row boundary, as removing the rows
    // one by one from the top would do.
    double Removed = 0;
    int Out = 0;
    for (int y = 0; y < FHeight; ++y) {
        const int *Row = &Cell(0, y);
        const bool Empty = y < FHeight - 1 && std::all_of(Row, Row + FWidth, [](int C) { return C == -1; });
        if (Empty) {
            Removed += FYPos[size_t(y) + 1].Value - FYPos[size_t(y)].Value;
            continue;
        }
        FYPos[size_t(Out)].Value = FYPos[size_t(y)].Value - Removed;
        if (Out != y)
            std::copy(Row, Row + FWidth, &Cell(0, Out));
        ++Out;
    }
    FYPos.resize(size_t(Out));
    FMatrix.resize(size_t(Out) * size_t(FWidth));
    FHeight = Out;
}

// Removes row y and its top edge; later edges move up by its height, which is 0 for the last edge
// row.
void TfrxIEMatrix::DeleteMatrixLine(int y)
{
    if (y < 0 || y >= FHeight)
        return;
    const double RowHeight = y < FHeight - 1 ? FYPos[size_t(y) + 1].Value - FYPos[size_t(y)].Value : 0;
    for (size_t i = size_t(y) + 1; i < FYPos.size(); ++i)
        FYPos[i].Value -= RowHeight;
    FYPos.erase(FYPos.begin() + y);
    FMatrix.erase(FMatrix.begin() + ptrdiff_t(y) * FWidth, FMatrix.begin() + ptrdiff_t(y + 1) * FWidth);
    --FHeight;
}

// Scans the cells row by row. An object whose first cells found form a rectangle of its full span
// is marked as existing at that position. Otherwise the largest rectangle from that cell becomes a
// new piece pointing at the original, and its cells are given to the piece; the original's
// remaining cells make further pieces as the scan reaches them.
void TfrxIEMatrix::SplitOverlaps()
{
    for (int y = 0; y < FHeight; ++y) {
        for (int x = 0; x < FWidth; ++x) {
            const int Index = Cell(x, y);
            if (Index == -1 || FObjects[size_t(Index)].Exist)
                continue;
            int RunX = 0;
            while (x + RunX < FWidth && Cell(x + RunX, y) == Index)
                ++RunX;
            int RunY = 1;
            while (y + RunY < FHeight && Cell(x, y + RunY) == Index) {
                int Run = 0;
                // A lower row extends the rectangle only if it has the object in all RunX columns.
                while (Run < RunX && x + Run < FWidth && Cell(x + Run, y + RunY) == Index)
                    ++Run;
                if (Run < RunX)
                    break;
                ++RunY;
            }
            TfrxIEMObjectList &P = FObjects[size_t(Index)];
            if (P.dx == RunX && P.dy == RunY) {
                P.x = x;
                P.y = y;
                P.Exist = true;
                continue;
            }
            // A partly covered object: the rectangle found here becomes a piece of its own.
            TfrxIEMObject *Orig = P.Obj;
            TfrxIEMObject *Piece = NewObject();
            Piece->StyleIndex = Orig->StyleIndex;
            Piece->Style = Orig->Style;
            Piece->Left = FXPos[size_t(x)].Value;
            Piece->Top = FYPos[size_t(y)].Value;
            Piece->Width = FXPos[size_t(x + RunX)].Value - Piece->Left;
            Piece->Height = FYPos[size_t(y + RunY)].Value - Piece->Top;
            Piece->Parent = Orig;
            Piece->IsText = Orig->IsText;
            Piece->IsRichText = Orig->IsRichText;
            Piece->HTMLTags = Orig->HTMLTags;
            // The content goes to the first piece that starts within the upper-left two thirds of
            // the object, and the original keeps an empty text, so later pieces are blank. With a
            // height of 30, a piece starting 25 below the top has 30 − 25 = 5, not above 10, and
            // stays blank.
            if (Orig->Top + Orig->Height - Piece->Top > Orig->Height / 3 &&
                Orig->Left + Orig->Width - Piece->Left > Orig->Width / 3) {
                Piece->Image = std::move(Orig->Image);
                Orig->Image = QImage();
                Piece->Link = Orig->Link;
                Piece->IsText = Orig->IsText;
                Piece->Memo = std::move(Orig->Memo);
                Orig->Memo.clear();
                Orig->IsText = true;
                Orig->Link = nullptr;
            }
            // A piece keeps only the frame sides that lie on the original's own edges.
            if (Orig->Style) {
                const int Typ = Orig->Style->FrameTyp;
                int Kept = 0;
                if ((Typ & ftTop) && Piece->Top == Orig->Top)
                    Kept |= ftTop;
                if ((Typ & ftLeft) && Piece->Left == Orig->Left)
                    Kept |= ftLeft;
                if ((Typ & ftBottom) && Piece->Top + Piece->Height == Orig->Top + Orig->Height)
                    Kept |= ftBottom;
                if ((Typ & ftRight) && Piece->Left + Piece->Width == Orig->Left + Orig->Width)
                    Kept |= ftRight;
                if (Kept != Typ)
                    RestyleObject(Piece, [Kept](TfrxIEMStyle &S) { S.FrameTyp = Kept; });
            }
            // The piece is added at the end of the list and marked as existing, so its cells are
            // skipped when the scan meets them again.
            const int PieceIndex = int(FObjects.size());
            TfrxIEMObjectList Placement;
            Placement.Obj = Piece;
            Placement.x = x;
            Placement.y = y;
            Placement.dx = RunX;
            Placement.dy = RunY;
            Placement.Exist = true;
            FObjects.push_back(std::move(Placement));
            for (int yy = y; yy < y + RunY; ++yy)
                for (int xx = x; xx < x + RunX; ++xx)
                    if (Cell(xx, yy) == Index)
                        Cell(xx, yy) = PieceIndex;
        }
    }
}

// A side is dropped when the object above (for the top) or on the left (for the left) has the
// facing side with the same width and colour, so that a shared border is written once, by that
// neighbour. The check runs for every cell of an object, against the neighbour of that cell.
void TfrxIEMatrix::MergeFrames()
{
    // Cells of one look lose the same side again and again: the look that is left is found once.
    std::map<std::pair<const TfrxIEMStyle *, int>, int> Without;
    for (int y = 0; y < FHeight; ++y) {
        for (int x = 0; x < FWidth; ++x) {
            const int Index = Cell(x, y);
            if (Index == -1)
                continue;
            TfrxIEMObject *Obj = FObjects[size_t(Index)].Obj;
            if (!Obj->Style)
                continue;
            auto Drop = [&](int ANeighbour, int ASide, int ANeighbourSide) {
                if (!(Obj->Style->FrameTyp & ASide) || ANeighbour == -1 || ANeighbour == Index)
                    return;
                const TfrxIEMStyle *Other = FObjects[size_t(ANeighbour)].Obj->Style;
                if (!Other || !(Other->FrameTyp & ANeighbourSide) || Other->FrameWidth != Obj->Style->FrameWidth ||
                    Other->FrameColor != Obj->Style->FrameColor)
                    return;
                // The key is the style before the side is dropped, and its value the index of the
                // style without that side.
                const auto Key = std::make_pair(static_cast<const TfrxIEMStyle *>(Obj->Style), ASide);
                if (const auto Known = Without.find(Key); Known != Without.end()) {
                    Obj->StyleIndex = Known->second;
                    Obj->Style = FStyles[size_t(Known->second)].get();
                    return;
                }
                RestyleObject(Obj, [ASide](TfrxIEMStyle &S) { S.FrameTyp &= ~ASide; });
                Without.emplace(Key, Obj->StyleIndex);
            };
            if (y > 0)
                Drop(Cell(x, y - 1), ftTop, ftBottom);
            if (x > 0)
                Drop(Cell(x - 1, y), ftLeft, ftRight);
        }
    }
}

// ---- matrix: reading -----------------------------------------------------------------------------------------

int TfrxIEMatrix::GetCell(int x, int y) const
{
    // Gives -1 outside the grid and before Prepare has filled the cells.
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight || FMatrix.empty())
        return -1;
    return FMatrix[size_t(y) * size_t(FWidth) + size_t(x)];
}

TfrxIEMObject *TfrxIEMatrix::GetObject(int x, int y) const { return GetObjectById(GetCell(x, y)); }

TfrxIEMStyle *TfrxIEMatrix::GetStyle(int x, int y) const
{
    const TfrxIEMObject *Obj = GetObject(x, y);
    return Obj ? Obj->Style : nullptr;
}

// Gives null for -1 and for any index outside the list, so an empty cell has no object.
TfrxIEMObject *TfrxIEMatrix::GetObjectById(int AObjIndex) const
{
    return AObjIndex >= 0 && AObjIndex < int(FObjects.size()) ? FObjects[size_t(AObjIndex)].Obj : nullptr;
}

TfrxIEMStyle *TfrxIEMatrix::GetStyleById(int AStyleIndex) const
{
    return AStyleIndex >= 0 && AStyleIndex < int(FStyles.size()) ? FStyles[size_t(AStyleIndex)].get() : nullptr;
}

void TfrxIEMatrix::GetObjectPos(int AObjIndex, int &x, int &y, int &dx, int &dy) const
{
    // An invalid index gives a position and span of zero.
    x = y = dx = dy = 0;
    if (AObjIndex < 0 || AObjIndex >= int(FObjects.size()))
        return;
    const TfrxIEMObjectList &P = FObjects[size_t(AObjIndex)];
    x = P.x;
    y = P.y;
    dx = P.dx;
    dy = P.dy;
}

void TfrxIEMatrix::GetObjectBounds(const TfrxIEMObject *AObj, double &ALeft, double &ATop, double &ARight,
                                   double &ABottom) const
{
    ALeft = AObj->Left;
    ATop = AObj->Top;
    ARight = AObj->Left + AObj->Width;
    ABottom = AObj->Top + AObj->Height;
}

// An edge outside the list gives 0.
double TfrxIEMatrix::GetXPosById(int x) const { return x >= 0 && x < int(FXPos.size()) ? FXPos[size_t(x)].Value : 0; }

double TfrxIEMatrix::GetYPosById(int y) const { return y >= 0 && y < int(FYPos.size()) ? FYPos[size_t(y)].Value : 0; }

TfrxIEMPage *TfrxIEMatrix::GetPage(int APage) const
{
    return APage >= 0 && APage < int(FPages.size()) ? FPages[size_t(APage)].get() : nullptr;
}

// A page's break is the grid's height when AddPage recorded it; an unknown page gives 0.
double TfrxIEMatrix::GetPageBreak(int APage) const { return GetPage(APage) ? GetPage(APage)->Value : 0; }
double TfrxIEMatrix::GetPageWidth(int APage) const { return GetPage(APage) ? GetPage(APage)->Width : 0; }
double TfrxIEMatrix::GetPageHeight(int APage) const { return GetPage(APage) ? GetPage(APage)->Height : 0; }
double TfrxIEMatrix::GetPageLMargin(int APage) const { return GetPage(APage) ? GetPage(APage)->LeftMargin : 0; }
double TfrxIEMatrix::GetPageTMargin(int APage) const { return GetPage(APage) ? GetPage(APage)->TopMargin : 0; }
double TfrxIEMatrix::GetPageRMargin(int APage) const { return GetPage(APage) ? GetPage(APage)->RightMargin : 0; }
double TfrxIEMatrix::GetPageBMargin(int APage) const { return GetPage(APage) ? GetPage(APage)->BottomMargin : 0; }
bool TfrxIEMatrix::GetPageMirrorMargin(int APage) const { return GetPage(APage) && GetPage(APage)->MirrorMargin; }

// An unknown page counts as portrait.
TPrinterOrientation TfrxIEMatrix::GetPageOrientation(int APage) const
{
    return GetPage(APage) ? GetPage(APage)->Orientation : poPortrait;
}
