/*
 * Implements the report's object model: helpers for fonts and frames, the component tree with its
 * ownership and naming, the drawing of each kind of view onto a QPainter, and paper sizes for
 * pages. A component owns its children through unique_ptr entries in FObjects, and SetParent,
 * Detach and the destructor keep a child's parent pointer and its parent's list in step. Each Draw
 * takes geometry in report units, maps it to the device by scale and offset, and draws background,
 * content and frame in turn. Colours are packed integers with red in the low byte.
 */
#include "ReportModel.h"

#include "ReportEngine.h"
#include "ReportTextLayout.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

// Reads the packed layout 0x00BBGGRR; for example 0x0000FF gives pure red.
QColor frxToQColor(int32_t AColor) { return QColor(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF); }

// ---- fonts and frames ----------------------------------------------------------------------------------------

void TfrxFont::AssignFont(const QFont &AFont)
{
    Name = AFont.family();
    // A font set in pixels has no point size (pointSizeF is not positive), so its pixel size is
    // taken at 96 pixels per inch: 16 px gives 12 pt.
    Size = AFont.pointSizeF() > 0 ? AFont.pointSizeF() : AFont.pixelSize() * 72.0 / 96.0;
    // Any weight from DemiBold upward counts as bold.
    Style = (AFont.weight() >= QFont::DemiBold ? fsBold : 0) | (AFont.italic() ? fsItalic : 0) |
            (AFont.underline() ? fsUnderline : 0) | (AFont.strikeOut() ? fsStrikeOut : 0);
}

QFont TfrxFont::ToQFont() const
{
    QFont Result(Name);
    // A size of zero or below becomes 1 point, since QFont does not accept a point size that is
    // not positive.
    Result.setPointSizeF(Size > 0 ? Size : 1);
    Result.setBold(Style & fsBold);
    Result.setItalic(Style & fsItalic);
    Result.setUnderline(Style & fsUnderline);
    Result.setStrikeOut(Style & fsStrikeOut);
    return Result;
}

void TfrxFrame::SetColor(int32_t AValue)
{
    FColor = AValue;
    // Setting the frame's colour overwrites each side's own colour, so per-side colours must be
    // set after it; SetStyle and SetWidth below do the same for style and width.
    TopLine.Color = RightLine.Color = BottomLine.Color = LeftLine.Color = AValue;
}

void TfrxFrame::SetStyle(TfrxFrameStyle AValue)
{
    FStyle = AValue;
    TopLine.Style = RightLine.Style = BottomLine.Style = LeftLine.Style = AValue;
}

void TfrxFrame::SetWidth(double AValue)
{
    FWidth = AValue;
    TopLine.Width = RightLine.Width = BottomLine.Width = LeftLine.Width = AValue;
}

// ---- components ----------------------------------------------------------------------------------------------

TfrxComponent::TfrxComponent(TfrxComponent *AParent) { SetParent(AParent); }

// Copies only the name, the geometry and Visible; the copy's parent and children are not taken
// from AOther.
TfrxComponent::TfrxComponent(const TfrxComponent &AOther)
    : Name(AOther.Name), Left(AOther.Left), Top(AOther.Top), Width(AOther.Width), Height(AOther.Height),
      Visible(AOther.Visible)
{
}

TfrxComponent::~TfrxComponent()
{
    // Children go first; ClearObjects clears their parent pointers so their destructors do not
    // call Detach on this object while it is being destroyed.
    ClearObjects();
    if (FParent)
        FParent->Detach(this);
}

void TfrxComponent::ClearObjects()
{
    // Children must not find themselves in the list while it is being torn down.
    std::vector<std::unique_ptr<TfrxComponent>> Objects;
    // The swap empties FObjects before any child is deleted; the children are deleted when Objects
    // goes out of scope, each with FParent already null, so none of them reaches back into this
    // list.
    Objects.swap(FObjects);
    for (auto &Obj : Objects)
        Obj->FParent = nullptr;
}

void TfrxComponent::Detach(TfrxComponent *AChild)
{
    auto It = std::find_if(FObjects.begin(), FObjects.end(), [AChild](const auto &P) { return P.get() == AChild; });
    if (It != FObjects.end()) {
        // Releasing before erasing drops ownership without deleting the child; the caller,
        // SetParent or the child's own destructor, goes on with the child.
        It->release();
        FObjects.erase(It);
    }
}

void TfrxComponent::SetParent(TfrxComponent *AParent)
{
    // Without this check, setting the same parent again would append the child to its list a
    // second time.
    if (AParent == FParent)
        return;
    if (FParent)
        FParent->Detach(this);
    FParent = AParent;
    if (AParent)
        AParent->FObjects.emplace_back(this);
}

void TfrxComponent::SetBounds(double ALeft, double ATop, double AWidth, double AHeight)
{
    Left = ALeft;
    Top = ATop;
    Width = AWidth;
    Height = AHeight;
}

void TfrxComponent::CreateUniqueName()
{
    // The base comes from the class name without the "Tfrx" prefix and the "View" suffix:
    // "TfrxMemoView" gives "Memo".
    QString Base = ClassName();
    if (Base.startsWith(QLatin1String("Tfrx")))
        Base = Base.mid(4);
    if (Base.endsWith(QLatin1String("View")))
        Base.chop(4);
    const TfrxComponent *Root = this;
    // The walk starts at the root, so the name is unique across the whole tree, not only among
    // siblings.
    while (Root->FParent)
        Root = Root->FParent;
    // One walk over the tree marks the numbers other components hold after this base, so a report of
    // thousands of objects is not searched once per number tried.
    std::vector<bool> Taken;
    std::vector<const TfrxComponent *> Pending{Root};
    while (!Pending.empty()) {
        const TfrxComponent *C = Pending.back();
        Pending.pop_back();
        for (const auto &Child : C->FObjects)
            Pending.push_back(Child.get());
        // This component's own name is skipped, so its current number counts as free and may be
        // given back to it.
        if (C == this || C->Name.size() <= Base.size() || !C->Name.startsWith(Base))
            continue;
        bool Ok = false;
        // With base "Memo", the name "Memo12" gives the digits "12" and the number 12; "MemoX"
        // fails to convert and is ignored.
        const QStringView Digits = QStringView(C->Name).mid(Base.size());
        const uint Number = Digits.toUInt(&Ok);
        // Only the form this function writes ("Memo12", not "Memo012") takes a number.
        if (Ok && Number > 0 && Digits.front() != QLatin1Char('0') && Digits.front() != QLatin1Char('+') &&
            Number < 0x1000000) {
            if (Taken.size() <= Number)
                Taken.resize(size_t(Number) + 1);
            Taken[Number] = true;
        }
    }
    // Free is the first unmarked number: with 1, 2 and 4 taken it is 3; when every number below
    // Taken's size is taken, it is one past the largest.
    size_t Free = 1;
    while (Free < Taken.size() && Taken[Free])
        ++Free;
    // With no matching names Taken stays empty and the result is base plus 1, as in "Memo1".
    Name = Base + QString::number(Free);
}

// Adds Left of each ancestor up to the root, so a view on a band on a page includes the band's and
// the page's Left; AbsTop does the same with Top.
double TfrxComponent::AbsLeft() const { return FParent ? FParent->AbsLeft() + Left : Left; }

double TfrxComponent::AbsTop() const { return FParent ? FParent->AbsTop() + Top : Top; }

TfrxReport *TfrxComponent::Report() const
{
    // Starts at this component itself and answers the first TfrxReport on the way to the root, or
    // null for a tree without a report.
    for (const TfrxComponent *C = this; C; C = C->FParent)
        if (auto *R = dynamic_cast<TfrxReport *>(const_cast<TfrxComponent *>(C)))
            return R;
    return nullptr;
}

// Searches depth first: a child's own descendants are searched before its later siblings, the
// first match wins, and this component's own name is not compared.
TfrxComponent *TfrxComponent::FindObject(const QString &AName) const
{
    for (const auto &Obj : FObjects) {
        if (Obj->Name == AName)
            return Obj.get();
        if (TfrxComponent *Found = Obj->FindObject(AName))
            return Found;
    }
    return nullptr;
}

// ---- views ---------------------------------------------------------------------------------------------------

TfrxBand *TfrxView::ParentBand() const { return dynamic_cast<TfrxBand *>(Parent()); }

QRectF TfrxView::GetRealBounds() const { return QRectF(AbsLeft(), AbsTop(), Width, Height); }

void TfrxView::DrawBackground(QPainter *ACanvas, const QRectF &ARect) const
{
    // No colour or a clear brush means no background at all.
    if (Color == frxClNone || BrushStyle == bsClear)
        return;
    // The brush is solid unless a hatch is chosen; a hatch draws only its lines in the colour and
    // leaves the gaps unpainted.
    QBrush Brush(frxToQColor(Color));
    switch (BrushStyle) {
    case bsHorizontal:
        Brush.setStyle(Qt::HorPattern);
        break;
    case bsVertical:
        Brush.setStyle(Qt::VerPattern);
        break;
    case bsFDiagonal:
        Brush.setStyle(Qt::FDiagPattern);
        break;
    case bsBDiagonal:
        Brush.setStyle(Qt::BDiagPattern);
        break;
    case bsCross:
        Brush.setStyle(Qt::CrossPattern);
        break;
    case bsDiagCross:
        Brush.setStyle(Qt::DiagCrossPattern);
        break;
    default:
        break;
    }
    ACanvas->fillRect(ARect, Brush);
}

namespace {

Qt::PenStyle PenStyleOf(TfrxFrameStyle AStyle)
{
    switch (AStyle) {
    case fsDash:
        return Qt::DashLine;
    case fsDot:
    // Qt has no pen of its own for alternating dots, so fsAltDot draws as a dotted line.
    case fsAltDot:
        return Qt::DotLine;
    case fsDashDot:
        return Qt::DashDotLine;
    case fsDashDotDot:
        return Qt::DashDotDotLine;
    // Every style without a case of its own, fsSolid among them, draws as a solid line.
    default:
        return Qt::SolidLine;
    }
}

} // namespace

void TfrxView::DrawFrame(QPainter *ACanvas, const QRectF &ARect, double AScale) const
{
    // A Typ of zero means no side is framed.
    if (!Frame->Typ || Frame->Color() == frxClNone)
        return;
    auto Side = [&](const TfrxFrameLine &ALine, QPointF A, QPointF B) {
        QPen Pen(frxToQColor(ALine.Color));
        // Every side's width is scaled by the horizontal scale only; a negative width becomes 0,
        // which Qt draws as a one-pixel line.
        Pen.setWidthF(std::max(ALine.Width * AScale, 0.0));
        Pen.setStyle(PenStyleOf(ALine.Style));
        // Square caps reach half the pen width past each end, so two sides meeting at a corner
        // close it without a notch.
        Pen.setCapStyle(Qt::SquareCap);
        ACanvas->setPen(Pen);
        ACanvas->drawLine(A, B);
    };
    // Saving and restoring leaves the caller's pen as it was.
    ACanvas->save();
    if (Frame->HasSide(ftTop))
        Side(Frame->TopLine, ARect.topLeft(), ARect.topRight());
    if (Frame->HasSide(ftRight))
        Side(Frame->RightLine, ARect.topRight(), ARect.bottomRight());
    if (Frame->HasSide(ftBottom))
        Side(Frame->BottomLine, ARect.bottomLeft(), ARect.bottomRight());
    if (Frame->HasSide(ftLeft))
        Side(Frame->LeftLine, ARect.topLeft(), ARect.bottomLeft());
    ACanvas->restore();
}

void TfrxView::Draw(QPainter *ACanvas, double AScaleX, double AScaleY, double AOffsetX, double AOffsetY)
{
    // Report units map to the device by scale and offset: AbsLeft 10, AScaleX 2 and AOffsetX 5
    // give a left edge of 25.
    const QRectF R(AbsLeft() * AScaleX + AOffsetX, AbsTop() * AScaleY + AOffsetY, Width * AScaleX, Height * AScaleY);
    DrawBackground(ACanvas, R);
    DrawFrame(ACanvas, R, AScaleX);
}

// ---- memo ----------------------------------------------------------------------------------------------------

TfrxMemoView::TfrxMemoView(TfrxComponent *AParent) : TfrxView(AParent) {}

// The lines are joined with CR LF.
QString TfrxMemoView::Text() const { return Memo.join(QStringLiteral("\r\n")); }

void TfrxMemoView::SetText(const QString &AText) { Memo = frxLayout::SplitLines(AText); }

namespace {

double FrameInset(const TfrxFrame &AFrame, TfrxFrameType ASide)
{
    return AFrame.HasSide(ASide) ? AFrame.Width() / 2 : 0;
}

} // namespace

QRectF frxMemoTextRect(const TfrxMemoView &AMemo, bool AAbsolute)
{
    // The text area is inset by half the frame width on each framed side plus the gap: Width 100
    // with a left and right frame of width 2 and GapX 3 gives W = 100 - 1 - 1 - 6 = 92.
    const double L = (AAbsolute ? AMemo.AbsLeft() : 0) + FrameInset(AMemo.Frame, ftLeft) + AMemo.GapX;
    const double T = (AAbsolute ? AMemo.AbsTop() : 0) + FrameInset(AMemo.Frame, ftTop) + AMemo.GapY;
    const double W = AMemo.Width - FrameInset(AMemo.Frame, ftLeft) - FrameInset(AMemo.Frame, ftRight) - 2 * AMemo.GapX;
    const double H = AMemo.Height - FrameInset(AMemo.Frame, ftTop) - FrameInset(AMemo.Frame, ftBottom) - 2 * AMemo.GapY;
    return QRectF(L, T, W, H);
}

double TfrxMemoView::CalcWidth() const
{
    double Widest = 0;
    for (int i = 0; i < Memo.size(); ++i)
        Widest = std::max(Widest, frxLayout::LineWidth(Font, Memo[i], CharSpacing) + ParagraphGap);
    return Widest + 2 * GapX + FrameInset(Frame, ftLeft) + FrameInset(Frame, ftRight);
}

double TfrxMemoView::CalcHeight() const
{
    // The height is the number of wrapped lines times the line height, plus the gaps and the frame
    // insets, so it follows the wrapping WrapText does at the current width.
    const qsizetype Lines = WrapText().size();
    return Lines * frxLayout::LineHeight(Font, LineSpacing) + 2 * GapY + FrameInset(Frame, ftTop) +
           FrameInset(Frame, ftBottom);
}

QStringList TfrxMemoView::WrapText(bool AWrapWords) const
{
    // Wrapping uses the width of the text area, which does not depend on where the view sits;
    // AWrapWords false turns wrapping off even when WordWrap is set.
    return frxLayout::Wrap(Font, Memo, frxMemoTextRect(*this, false).width(), WordWrap && AWrapWords, WordBreak,
                           CharSpacing, ParagraphGap);
}

void TfrxMemoView::Draw(QPainter *ACanvas, double AScaleX, double AScaleY, double AOffsetX, double AOffsetY)
{
    TfrxView::Draw(ACanvas, AScaleX, AScaleY, AOffsetX, AOffsetY);
    const QVector<double> Rules = frxMemoRules(*this);
    // Rules are drawn only when frxMemoRules gives positions and the frame has a colour to draw
    // them in.
    if (!Rules.isEmpty() && Frame->Color() != frxClNone) {
        // Ruled lines like a writing pad, in the frame's colour and width, as far as the view and its frame reach.
        const double F = Frame->Width();
        ACanvas->save();
        // The clip reaches one frame width beyond the view on each side and is intersected with
        // the caller's clip, so rules never draw outside what the caller allows.
        ACanvas->setClipRect(QRectF((AbsLeft() - F) * AScaleX + AOffsetX, (AbsTop() - F) * AScaleY + AOffsetY,
                                    (Width + 2 * F) * AScaleX, (Height + 2 * F) * AScaleY),
                             Qt::IntersectClip);
        QPen Pen(frxToQColor(Frame->Color()));
        // The rules run horizontally, so their width is scaled by the vertical scale.
        Pen.setWidthF(std::max(F * AScaleY, 0.0));
        ACanvas->setPen(Pen);
        for (double Y : Rules)
            ACanvas->drawLine(QPointF(AbsLeft() * AScaleX + AOffsetX, Y * AScaleY + AOffsetY),
                              QPointF((AbsLeft() + Width) * AScaleX + AOffsetX, Y * AScaleY + AOffsetY));
        ACanvas->restore();
    }
    // The text comes last so it lies over background, frame and rules.
    frxDrawMemoText(ACanvas, *this, AScaleX, AScaleY, AOffsetX, AOffsetY);
}

// ---- picture -------------------------------------------------------------------------------------------------

TfrxPictureView::TfrxPictureView(TfrxComponent *AParent) : TfrxView(AParent) {}

QRectF TfrxPictureView::GetRealBounds() const { return QRectF(AbsLeft(), AbsTop(), Width, Height); }

void TfrxPictureView::Draw(QPainter *ACanvas, double AScaleX, double AScaleY, double AOffsetX, double AOffsetY)
{
    const QRectF R(AbsLeft() * AScaleX + AOffsetX, AbsTop() * AScaleY + AOffsetY, Width * AScaleX, Height * AScaleY);
    DrawBackground(ACanvas, R);
    // A null picture leaves only background and frame.
    if (!Picture.isNull()) {
        ACanvas->save();
        ACanvas->setClipRect(R);
        if (Stretched) {
            QRectF Target = R;
            if (KeepAspectRatio && Picture.width() > 0 && Picture.height() > 0) {
                // K is the smaller of the two ratios, so the whole picture fits: a 200 x 100 box
                // and a 400 x 100 picture give K = 0.5 and a 200 x 50 target.
                const double K = std::min(R.width() / Picture.width(), R.height() / Picture.height());
                Target.setSize(QSizeF(Picture.width() * K, Picture.height() * K));
                // Without Center the scaled picture stays at the box's top left.
                if (Center)
                    Target.moveCenter(R.center());
            }
            ACanvas->drawImage(Target, Picture);
        } else {
            // Unstretched, each picture pixel counts as one report unit and is scaled like the
            // geometry; the clip cuts off what overflows the box.
            QRectF Target(R.topLeft(), QSizeF(Picture.width() * AScaleX, Picture.height() * AScaleY));
            if (Center)
                Target.moveCenter(R.center());
            ACanvas->drawImage(Target, Picture);
        }
        ACanvas->restore();
    }
    // The frame is drawn after the picture so the picture cannot cover it.
    DrawFrame(ACanvas, R, AScaleX);
}

// ---- line and shape ------------------------------------------------------------------------------------------

TfrxLineView::TfrxLineView(TfrxComponent *AParent) : TfrxView(AParent) { Frame.Edit().Typ = ftTop; }

bool frxArrowHead(QPointF AFrom, QPointF ATip, double ALength, double AHalfWidth, QPointF &ACorner1, QPointF &ACorner2)
{
    const QPointF Along = ATip - AFrom;
    const double Length = std::hypot(Along.x(), Along.y());
    // A zero or non-finite length gives no direction, so no head is made.
    if (!(Length > 0) || !std::isfinite(Length))
        return false;
    const QPointF Unit = Along / Length;
    const QPointF Across(-Unit.y(), Unit.x());
    // Base lies ALength back from the tip along the line, and the corners lie AHalfWidth to either
    // side: from (0,0) to (10,0) with length 4 and half width 2 the corners are (6,2) and (6,-2).
    const QPointF Base = ATip - Unit * ALength;
    ACorner1 = Base + Across * AHalfWidth;
    ACorner2 = Base - Across * AHalfWidth;
    return true;
}

void TfrxLineView::Draw(QPainter *ACanvas, double AScaleX, double AScaleY, double AOffsetX, double AOffsetY)
{
    if (Frame->Color() == frxClNone)
        return;
    auto Device = [&](QPointF AAt) { return QPointF(AAt.x() * AScaleX + AOffsetX, AAt.y() * AScaleY + AOffsetY); };
    const QPointF A(AbsLeft(), AbsTop());
    // The line runs from the top-left corner of the bounds to Left + Width, Top + Height, so
    // negative sizes point it in other directions.
    const QPointF B(AbsLeft() + Width, AbsTop() + Height);
    const QColor Colour = frxToQColor(Frame->Color());
    QPen Pen(Colour);
    Pen.setWidthF(Frame->Width() * AScaleX);
    Pen.setStyle(PenStyleOf(Frame->Style()));
    ACanvas->save();
    ACanvas->setPen(Pen);
    ACanvas->drawLine(Device(A), Device(B));
    auto Head = [&](QPointF AFrom, QPointF ATip) {
        QPointF C1, C2;
        // Arrow length and width are in report units and are mapped to the device through Device
        // like the line's ends.
        if (!frxArrowHead(AFrom, ATip, ArrowLength, ArrowWidth, C1, C2))
            return;
        QPen HeadPen(Colour);
        HeadPen.setWidthF(Frame->Width() * AScaleX);
        if (ArrowSolid) {
            HeadPen.setJoinStyle(Qt::RoundJoin);
            ACanvas->setPen(HeadPen);
            ACanvas->setBrush(Colour);
            const QPointF Triangle[] = {Device(ATip), Device(C1), Device(C2)};
            ACanvas->drawPolygon(Triangle, 3);
        } else {
            ACanvas->setPen(HeadPen);
            const QPointF Open[] = {Device(C1), Device(ATip), Device(C2)};
            ACanvas->drawPolyline(Open, 3);
        }
    };
    // ArrowEnd puts a head at B pointing away from A; ArrowStart puts one at A pointing away from
    // B.
    if (ArrowEnd)
        Head(A, B);
    if (ArrowStart)
        Head(B, A);
    ACanvas->restore();
}

TfrxShapeView::TfrxShapeView(TfrxComponent *AParent) : TfrxView(AParent) {}

double TfrxShapeView::CornerRadius() const
{
    // A Curve of 0 counts as 2, and each unit is 3.74 report units, so the default radius is 7.48;
    // the radius is capped at half the smaller side, taken without sign, so corners never overlap.
    const double Radius = (Curve == 0 ? 2 : Curve) * 3.74;
    return std::max(0.0, std::min({Radius, std::fabs(Width) / 2, std::fabs(Height) / 2}));
}

void TfrxShapeView::Draw(QPainter *ACanvas, double AScaleX, double AScaleY, double AOffsetX, double AOffsetY)
{
    const QRectF R(AbsLeft() * AScaleX + AOffsetX, AbsTop() * AScaleY + AOffsetY, Width * AScaleX, Height * AScaleY);
    QPainterPath Path;
    switch (Shape) {
    case skRectangle:
        Path.addRect(R);
        break;
    case skRoundRectangle: {
        const double Radius = CornerRadius();
        // The radius is in report units, scaled separately on each axis.
        Path.addRoundedRect(R, Radius * AScaleX, Radius * AScaleY);
        break;
    }
    case skEllipse:
        Path.addEllipse(R);
        break;
    case skTriangle:
        Path.moveTo(R.center().x(), R.top());
        Path.lineTo(R.bottomRight());
        Path.lineTo(R.bottomLeft());
        Path.closeSubpath();
        break;
    case skDiamond:
        Path.moveTo(R.center().x(), R.top());
        Path.lineTo(R.right(), R.center().y());
        Path.lineTo(R.center().x(), R.bottom());
        Path.lineTo(R.left(), R.center().y());
        Path.closeSubpath();
        break;
    // The diagonals are single open lines, so the brush has no area to fill and only the pen
    // shows.
    case skDiagonal1:
        Path.moveTo(R.bottomLeft());
        Path.lineTo(R.topRight());
        break;
    case skDiagonal2:
        Path.moveTo(R.topLeft());
        Path.lineTo(R.bottomRight());
        break;
    }
    ACanvas->save();
    if (Frame->Color() == frxClNone) {
        // Without a frame colour the shape is filled with no outline.
        ACanvas->setPen(Qt::NoPen);
    } else {
        QPen Pen(frxToQColor(Frame->Color()));
        Pen.setWidthF(Frame->Width() * AScaleX);
        Pen.setStyle(PenStyleOf(Frame->Style()));
        ACanvas->setPen(Pen);
    }
    ACanvas->setBrush(Color == frxClNone ? QBrush(Qt::NoBrush) : QBrush(frxToQColor(Color)));
    ACanvas->drawPath(Path);
    ACanvas->restore();
}

// ---- check box -----------------------------------------------------------------------------------------------

void TfrxCheckBoxView::CheckMark(const QRectF &ABounds, QPointF (&ATick)[3], QRectF &ABox)
{
    const double L = ABounds.left(), T = ABounds.top(), W = ABounds.width(), H = ABounds.height();
    // The tick's points are fractions of the bounds: a 16 x 16 box at (0,0) gives (2,8), (5.33,12)
    // and (12,2.29).
    ATick[0] = QPointF(L + W / 8, T + H / 2);
    ATick[1] = QPointF(L + W / 3, T + H - H / 4);
    ATick[2] = QPointF(L + W - W / 4, T + H / 7);
    // The box's bottom edge stops 3 report units above the bottom of the bounds.
    ABox = QRectF(QPointF(L, T), QPointF(L + W, T + H - 3));
}

void TfrxCheckBoxView::Draw(QPainter *ACanvas, double AScaleX, double AScaleY, double AOffsetX, double AOffsetY)
{
    // An unchecked box draws nothing, not even its outline.
    if (!Checked || Frame->Color() == frxClNone)
        return;
    QPointF Tick[3];
    QRectF Box;
    CheckMark(QRectF(AbsLeft(), AbsTop(), Width, Height), Tick, Box);
    auto Device = [&](QPointF AAt) { return QPointF(AAt.x() * AScaleX + AOffsetX, AAt.y() * AScaleY + AOffsetY); };
    QPen Pen(frxToQColor(Frame->Color()));
    // The tick's pen is twice the frame width.
    Pen.setWidthF(2 * Frame->Width() * AScaleX);
    ACanvas->save();
    ACanvas->setPen(Pen);
    ACanvas->setBrush(Qt::NoBrush);
    const QPointF Points[] = {Device(Tick[0]), Device(Tick[1]), Device(Tick[2])};
    ACanvas->drawPolyline(Points, 3);
    // The outline is drawn only when all four sides are set in Typ.
    if ((Frame->Typ & ftAll) == ftAll)
        ACanvas->drawRect(QRectF(Device(Box.topLeft()), Device(Box.bottomRight())));
    ACanvas->restore();
}

// ---- pages ---------------------------------------------------------------------------------------------------

bool frxPaperSizeOf(int APaperSize, double &AWidth, double &AHeight)
{
    struct TPaper {
        int Code;
        double Width, Height;
    };
    // Paper sizes in millimetres by paper code, as portrait width and height; a code not listed
    // answers false.
    static const TPaper Papers[] = {
        {1, 215.9, 279.4}, // Letter
        {5, 215.9, 355.6}, // Legal
        {8, 297, 420},     // A3
        {9, 210, 297},     // A4
        {11, 148, 210},    // A5
        {13, 182, 257},    // B5 (JIS)
        {66, 420, 594},    // A2
    };
    for (const TPaper &P : Papers)
        if (P.Code == APaperSize) {
            AWidth = P.Width;
            AHeight = P.Height;
            return true;
        }
    return false;
}

TfrxReportPage::TfrxReportPage(TfrxComponent *AParent) : TfrxPage(AParent) {}

void TfrxReportPage::SetDefaults()
{
    FOrientation = poPortrait;
    // Code 9 is A4 in the table, matching the 210 x 297 set below.
    FPaperSize = 9;
    PaperWidth = 210;
    PaperHeight = 297;
    LeftMargin = TopMargin = RightMargin = BottomMargin = 10;
    MirrorMargins = false;
    EndlessWidth = EndlessHeight = false;
    TitleBeforeHeader = true;
}

void TfrxReportPage::SetPaperSize(int AValue)
{
    FPaperSize = AValue;
    double W = 0, H = 0;
    // An unknown code is still stored but leaves PaperWidth and PaperHeight as they were.
    if (frxPaperSizeOf(AValue, W, H)) {
        // The table holds portrait sizes, so landscape swaps them.
        if (FOrientation == poLandscape)
            std::swap(W, H);
        PaperWidth = W;
        PaperHeight = H;
    }
}

void TfrxReportPage::SetOrientation(TPrinterOrientation AValue)
{
    // Only a real change of orientation swaps width and height; setting the current orientation
    // again leaves the paper unchanged.
    if (AValue == FOrientation)
        return;
    FOrientation = AValue;
    std::swap(PaperWidth, PaperHeight);
}

std::vector<TfrxBand *> TfrxReportPage::Bands() const
{
    std::vector<TfrxBand *> Result;
    // Only direct children that are bands, in child order; other children are skipped.
    for (const auto &Obj : Objects())
        if (auto *Band = dynamic_cast<TfrxBand *>(Obj.get()))
            Result.push_back(Band);
    return Result;
}

TfrxPictureView *TfrxReportPage::Background() const
{
    if (ObjectCount() == 0)
        return nullptr;
    // A background exists only when the first child is a picture named "_pagebackground".
    auto *Picture = dynamic_cast<TfrxPictureView *>(Object(0));
    return Picture && Picture->Name == QLatin1String("_pagebackground") ? Picture : nullptr;
}
