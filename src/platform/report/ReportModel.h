#pragma once

#include "ReportTypes.h"

// The report model: the report's pages, their bands and the views on them. The same classes make up the
// prepared pages that the preview, the printer and the export filters read. Geometry is in report units
// (1/96 inch, millimetres × frUnitsPerMM) with positions relative to the parent; paper sizes and margins are
// in millimetres. Colours are TColor integers (0x00BBGGRR), frxClNone meaning transparent.

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

class QPainter;
class TfrxReport;
class TfrxDataSet;

constexpr double frUnitsPerMM = 3.77953;
constexpr int32_t frxClNone = 0x1FFFFFFF;
constexpr int32_t frxClBlack = 0;
constexpr int32_t frxClWhite = 0xFFFFFF;

QColor frxToQColor(int32_t AColor);

// ---- fonts, frames, formats ----------------------------------------------------------------------------------

enum TfrxFontStyle : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TfrxFont {
    QString Name = QStringLiteral("Arial");
    double Size = 10; // points
    int Style = 0;    // TfrxFontStyle bits
    int32_t Color = frxClBlack;
    int Charset = 1; // the "default" character set

    bool Bold() const { return Style & fsBold; }
    bool Italic() const { return Style & fsItalic; }
    // Family, size and style of a QFont; the colour stays.
    void AssignFont(const QFont &AFont);
    QFont ToQFont() const;
    bool operator==(const TfrxFont &) const = default;
};

enum TfrxFrameType : int { ftLeft = 1, ftRight = 2, ftTop = 4, ftBottom = 8 };
constexpr int ftAll = ftLeft | ftRight | ftTop | ftBottom;

enum TfrxFrameStyle { fsSolid, fsDash, fsDot, fsDashDot, fsDashDotDot, fsDouble, fsAltDot, fsSquare };

struct TfrxFrameLine {
    int32_t Color = frxClBlack;
    TfrxFrameStyle Style = fsSolid;
    double Width = 1;
    bool operator==(const TfrxFrameLine &) const = default;
};

// A view's frame. Colour, style and width apply to all four sides; each side may then be changed on its own.
class TfrxFrame {
public:
    int Typ = 0; // TfrxFrameType bits
    bool DropShadow = false;
    double ShadowWidth = 4;
    int32_t ShadowColor = frxClBlack;
    TfrxFrameLine TopLine, RightLine, BottomLine, LeftLine;

    int32_t Color() const { return FColor; }
    TfrxFrameStyle Style() const { return FStyle; }
    double Width() const { return FWidth; }
    void SetColor(int32_t AValue);
    void SetStyle(TfrxFrameStyle AValue);
    void SetWidth(double AValue);
    bool HasSide(TfrxFrameType ASide) const { return Typ & ASide; }
    void SetSide(TfrxFrameType ASide, bool AOn) { Typ = AOn ? (Typ | ASide) : (Typ & ~ASide); }
    bool operator==(const TfrxFrame &) const = default;

private:
    int32_t FColor = frxClBlack;
    TfrxFrameStyle FStyle = fsSolid;
    double FWidth = 1;
};

enum TfrxFormatKind { fkText, fkNumeric, fkDateTime, fkBoolean };

struct TfrxDisplayFormat {
    TfrxFormatKind Kind = fkText;
    QString DecimalSeparator;
    QString FormatStr;
    bool operator==(const TfrxDisplayFormat &) const = default;
};

struct TfrxHighlight {
    bool Active = false;
    TfrxFont Font;
    int32_t Color = frxClNone;
    bool operator==(const TfrxHighlight &) const = default;
};

enum TfrxAlign { baNone, baLeft, baRight, baCenter, baWidth, baBottom, baClient };
enum TfrxHAlign { haLeft, haRight, haCenter, haBlock };
enum TfrxVAlign { vaTop, vaBottom, vaCenter };
enum TfrxBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

// A style value shared between copies of a view until one of them changes it. Prepared pages hold one copy of
// a template view per printed row, so fonts, frames and formats are shared instead of copied. Read through
// `->` or `*`; change through Edit(), which unshares first.
template <class T> class TfrxShared {
public:
    TfrxShared() : d(new TNode) {}
    TfrxShared(const T &AValue) : d(new TNode{{}, AValue}) {}
    TfrxShared &operator=(const T &AValue)
    {
        d = new TNode{{}, AValue};
        return *this;
    }
    const T &operator*() const { return d->Value; }
    const T *operator->() const { return &d->Value; }
    operator const T &() const { return d->Value; }
    T &Edit() { return d->Value; } // the non-const access unshares
    bool operator==(const TfrxShared &AOther) const { return d == AOther.d || d->Value == AOther.d->Value; }

private:
    struct TNode : QSharedData {
        T Value;
    };
    QSharedDataPointer<TNode> d;
};

// ---- components ----------------------------------------------------------------------------------------------

// Base of everything in a report. A component made with a parent is owned by it (the parent deletes it);
// one made without a parent belongs to its creator.
class TfrxComponent {
public:
    explicit TfrxComponent(TfrxComponent *AParent = nullptr);
    virtual ~TfrxComponent();
    TfrxComponent &operator=(const TfrxComponent &) = delete;

    virtual QString ClassName() const { return QStringLiteral("TfrxComponent"); }
    // A copy of the component's own properties, without parent and children.
    virtual TfrxComponent *Clone() const = 0;
    // Whether AOther is of the same class and has the same properties (every property a clone copies);
    // parents and children are not compared.
    virtual bool SameAs(const TfrxComponent &AOther) const = 0;
    // The properties this class adds to its base are compared by each class's own operator==.
    bool operator==(const TfrxComponent &AOther) const
    {
        return Name == AOther.Name && Left == AOther.Left && Top == AOther.Top && Width == AOther.Width &&
               Height == AOther.Height && Visible == AOther.Visible;
    }

    QString Name;
    double Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;

    void SetBounds(double ALeft, double ATop, double AWidth, double AHeight);
    // Names the component after its class and the first free number in its report ("Memo1", "Memo2", ...).
    void CreateUniqueName();
    double AbsLeft() const;
    double AbsTop() const;

    TfrxComponent *Parent() const { return FParent; }
    void SetParent(TfrxComponent *AParent); // moves ownership to the new parent (none: to the caller)
    TfrxReport *Report() const;             // the report the component lives in, or none
    int ObjectCount() const { return int(FObjects.size()); }
    TfrxComponent *Object(int AIndex) const { return FObjects[size_t(AIndex)].get(); }
    const std::vector<std::unique_ptr<TfrxComponent>> &Objects() const { return FObjects; }
    void ClearObjects();
    TfrxComponent *FindObject(const QString &AName) const; // this component and all below it

protected:
    TfrxComponent(const TfrxComponent &AOther); // copies properties, not parent and children

private:
    void Detach(TfrxComponent *AChild);
    TfrxComponent *FParent = nullptr;
    std::vector<std::unique_ptr<TfrxComponent>> FObjects;
};

// SameAs for a class with a defaulted operator== over its own and its bases' properties.
template <class T> bool frxSameAs(const T &AThis, const TfrxComponent &AOther)
{
    return typeid(AThis) == typeid(AOther) && AThis == static_cast<const T &>(AOther);
}

class TfrxBand;

// A visible element on a band.
class TfrxView : public TfrxComponent {
public:
    using TfrxComponent::TfrxComponent;
    QString ClassName() const override { return QStringLiteral("TfrxView"); }

    TfrxAlign Align = baNone;
    bool Printable = true;
    int32_t Color = frxClNone; // fill
    TfrxShared<TfrxFont> Font;
    TfrxShared<TfrxFrame> Frame;
    TfrxBrushStyle BrushStyle = bsSolid;
    QString URL;
    TfrxDataSet *DataSet = nullptr; // not owned
    QString DataField;

    bool IsDataField() const { return DataSet && !DataField.isEmpty(); }
    TfrxBand *ParentBand() const;
    bool operator==(const TfrxView &) const = default;

    // The rectangle the view paints (absolute); frame lines may reach half their width beyond the bounds.
    virtual QRectF GetRealBounds() const;
    // Paints the view onto a canvas: positions are multiplied by the scales and shifted by the offsets.
    virtual void Draw(QPainter *ACanvas, double AScaleX, double AScaleY, double AOffsetX, double AOffsetY);

protected:
    TfrxView(const TfrxView &) = default;
    void DrawBackground(QPainter *ACanvas, const QRectF &ARect) const;
    void DrawFrame(QPainter *ACanvas, const QRectF &ARect, double AScale) const;
};

// A stretch of a text view's text that the layout keeps together as one unit (TfrxMemoView::Units).
struct TfrxTextUnit {
    int Line = -1;   // the line of the text it stands in; -1: every line
    int Start = 0;   // its first UTF-16 unit in the line
    int Length = -1; // -1: to the end of the line
    bool operator==(const TfrxTextUnit &) const = default;
};

// A text view.
class TfrxMemoView : public TfrxView {
public:
    explicit TfrxMemoView(TfrxComponent *AParent = nullptr);
    QString ClassName() const override { return QStringLiteral("TfrxMemoView"); }
    TfrxComponent *Clone() const override { return new TfrxMemoView(*this); }
    bool SameAs(const TfrxComponent &AOther) const override { return frxSameAs(*this, AOther); }
    bool operator==(const TfrxMemoView &) const = default;

    QStringList Memo;                   // the lines
    QString Text() const;               // the lines joined with CR LF
    void SetText(const QString &AText); // split at CR LF, CR or LF

    TfrxHAlign HAlign = haLeft;
    TfrxVAlign VAlign = vaTop;
    double GapX = 2, GapY = 1;
    double LineSpacing = 2;
    double CharSpacing = 0;
    double ParagraphGap = 0;
    bool WordWrap = true;
    bool WordBreak = false;
    bool AllowHTMLTags = false;
    bool AllowExpressions = true; // "[Page#]" and "[TotalPages#]" in the text are replaced
    bool RTLReading = false;
    // Stretches of the text laid out each as one unit, in the direction of its own first strong character,
    // whatever stands around them; the text itself stays as it is. A value formatted the way the user's locale
    // writes it (a date with marks of direction and a right-to-left day period, a month name) reads right in a
    // line of the other direction only so.
    QVector<TfrxTextUnit> Units;
    bool Underlines = false;
    int Rotation = 0; // degrees
    TfrxShared<TfrxDisplayFormat> DisplayFormat;
    TfrxShared<TfrxHighlight> Highlight;

    // The width that shows every line unclipped: the exact inverse of the layout.
    double CalcWidth() const;
    // The height of all lines as laid out at the view's width.
    double CalcHeight() const;
    // The lines as laid out at the view's width. With word wrap off these are exactly the memo's lines.
    QStringList WrapText(bool AWrapWords = true) const;

    void Draw(QPainter *ACanvas, double AScaleX, double AScaleY, double AOffsetX, double AOffsetY) override;

protected:
    TfrxMemoView(const TfrxMemoView &) = default;
};

// Casts for the paths walked once per cell: nearly every view there is a text view, which its type tells at
// once; any other component goes through the full cast.
template <class T> T *frxAs(TfrxComponent *AObj)
{
    if (AObj && typeid(*AObj) == typeid(T))
        return static_cast<T *>(AObj);
    return dynamic_cast<T *>(AObj);
}

inline TfrxView *frxAsView(TfrxComponent *AObj)
{
    if (AObj && typeid(*AObj) == typeid(TfrxMemoView))
        return static_cast<TfrxMemoView *>(AObj);
    return dynamic_cast<TfrxView *>(AObj);
}

class TfrxPictureView : public TfrxView {
public:
    explicit TfrxPictureView(TfrxComponent *AParent = nullptr);
    QString ClassName() const override { return QStringLiteral("TfrxPictureView"); }
    TfrxComponent *Clone() const override { return new TfrxPictureView(*this); }
    bool SameAs(const TfrxComponent &AOther) const override { return frxSameAs(*this, AOther); }
    bool operator==(const TfrxPictureView &) const = default;

    QImage Picture;
    bool Stretched = true;
    bool KeepAspectRatio = true;
    bool Center = false;
    bool Transparent = false;
    int32_t TransparentColor = frxClNone;

    QRectF GetRealBounds() const override;
    void Draw(QPainter *ACanvas, double AScaleX, double AScaleY, double AOffsetX, double AOffsetY) override;

protected:
    TfrxPictureView(const TfrxPictureView &) = default;
};

class TfrxLineView : public TfrxView {
public:
    explicit TfrxLineView(TfrxComponent *AParent = nullptr);
    QString ClassName() const override { return QStringLiteral("TfrxLineView"); }
    TfrxComponent *Clone() const override { return new TfrxLineView(*this); }
    bool SameAs(const TfrxComponent &AOther) const override { return frxSameAs(*this, AOther); }
    bool operator==(const TfrxLineView &) const = default;

    bool Diagonal = false;
    bool ArrowStart = false, ArrowEnd = false, ArrowSolid = false;
    double ArrowLength = 20, ArrowWidth = 5; // the head's length along the line and half its width

    // The line from its top-left corner to the corner Width, Height away, with its arrow heads.
    void Draw(QPainter *ACanvas, double AScaleX, double AScaleY, double AOffsetX, double AOffsetY) override;

protected:
    TfrxLineView(const TfrxLineView &) = default;
};

// The base corners of an arrow head whose tip is ATip on a line coming from AFrom: ALength back along the line
// and AHalfWidth to either side of it. Answers false for a line without length, which has no direction.
bool frxArrowHead(QPointF AFrom, QPointF ATip, double ALength, double AHalfWidth, QPointF &ACorner1, QPointF &ACorner2);

enum TfrxShapeKind { skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond, skDiagonal1, skDiagonal2 };

class TfrxShapeView : public TfrxView {
public:
    explicit TfrxShapeView(TfrxComponent *AParent = nullptr);
    QString ClassName() const override { return QStringLiteral("TfrxShapeView"); }
    TfrxComponent *Clone() const override { return new TfrxShapeView(*this); }
    bool SameAs(const TfrxComponent &AOther) const override { return frxSameAs(*this, AOther); }
    bool operator==(const TfrxShapeView &) const = default;

    TfrxShapeKind Shape = skRectangle;
    double Curve = 0; // corner size of a rounded rectangle; 0 is the default corner

    // The corner radius of a rounded rectangle, at most half its shorter side.
    double CornerRadius() const;
    void Draw(QPainter *ACanvas, double AScaleX, double AScaleY, double AOffsetX, double AOffsetY) override;

protected:
    TfrxShapeView(const TfrxShapeView &) = default;
};

class TfrxGradientView : public TfrxView {
public:
    using TfrxView::TfrxView;
    QString ClassName() const override { return QStringLiteral("TfrxGradientView"); }
    TfrxComponent *Clone() const override { return new TfrxGradientView(*this); }
    bool SameAs(const TfrxComponent &AOther) const override { return frxSameAs(*this, AOther); }
    bool operator==(const TfrxGradientView &) const = default;

    int32_t BeginColor = frxClWhite, EndColor = frxClBlack;

protected:
    TfrxGradientView(const TfrxGradientView &) = default;
};

class TfrxCheckBoxView : public TfrxView {
public:
    using TfrxView::TfrxView;
    QString ClassName() const override { return QStringLiteral("TfrxCheckBoxView"); }
    TfrxComponent *Clone() const override { return new TfrxCheckBoxView(*this); }
    bool SameAs(const TfrxComponent &AOther) const override { return frxSameAs(*this, AOther); }
    bool operator==(const TfrxCheckBoxView &) const = default;

    bool Checked = true;

    // A checked box shows its tick in the frame colour at twice the frame width, and with all four frame sides a
    // box around it; an unchecked one shows nothing.
    void Draw(QPainter *ACanvas, double AScaleX, double AScaleY, double AOffsetX, double AOffsetY) override;
    // The tick's three points and the box, for a check box at ABounds.
    static void CheckMark(const QRectF &ABounds, QPointF (&ATick)[3], QRectF &ABox);

protected:
    TfrxCheckBoxView(const TfrxCheckBoxView &) = default;
};

class TfrxRichView : public TfrxView {
public:
    using TfrxView::TfrxView;
    QString ClassName() const override { return QStringLiteral("TfrxRichView"); }
    TfrxComponent *Clone() const override { return new TfrxRichView(*this); }
    bool SameAs(const TfrxComponent &AOther) const override { return frxSameAs(*this, AOther); }
    bool operator==(const TfrxRichView &) const = default;

    QString RichText;  // the document as stored
    QString PlainText; // its text without formatting

protected:
    TfrxRichView(const TfrxRichView &) = default;
};

class TfrxBarCodeView : public TfrxView {
public:
    using TfrxView::TfrxView;
    QString ClassName() const override { return QStringLiteral("TfrxBarCodeView"); }
    TfrxComponent *Clone() const override { return new TfrxBarCodeView(*this); }
    bool SameAs(const TfrxComponent &AOther) const override { return frxSameAs(*this, AOther); }
    bool operator==(const TfrxBarCodeView &) const = default;

    QString Text;

protected:
    TfrxBarCodeView(const TfrxBarCodeView &) = default;
};

// A control of a dialog page; reports never hold one, the export grid still knows the kind.
class TfrxDialogControl : public TfrxView {
public:
    using TfrxView::TfrxView;
    QString ClassName() const override { return QStringLiteral("TfrxDialogControl"); }
    TfrxComponent *Clone() const override { return new TfrxDialogControl(*this); }
    bool SameAs(const TfrxComponent &AOther) const override { return frxSameAs(*this, AOther); }
    bool operator==(const TfrxDialogControl &) const = default;

protected:
    TfrxDialogControl(const TfrxDialogControl &) = default;
};

// ---- bands ---------------------------------------------------------------------------------------------------

enum TfrxBandKind { bkReportTitle, bkColumnHeader, bkMasterData, bkDetailData, bkPageHeader, bkPageFooter };

class TfrxBand : public TfrxComponent {
public:
    using TfrxComponent::TfrxComponent;
    virtual TfrxBandKind Kind() const = 0;
    bool IsDataBand() const { return Kind() == bkMasterData || Kind() == bkDetailData; }

    bool PrintOnFirstPage = true;    // page header and footer
    bool PrintOnLastPage = true;     // page footer
    bool PrintIfDetailEmpty = false; // data bands
    TfrxDataSet *DataSet = nullptr;  // data bands; not owned
    bool operator==(const TfrxBand &) const = default;

protected:
    TfrxBand(const TfrxBand &) = default;
};

#define QUILLON_FRX_BAND(Class, AKind)                                                                                 \
    class Class : public TfrxBand {                                                                                    \
    public:                                                                                                            \
        using TfrxBand::TfrxBand;                                                                                      \
        QString ClassName() const override { return QStringLiteral(#Class); }                                          \
        TfrxComponent *Clone() const override { return new Class(*this); }                                             \
        bool SameAs(const TfrxComponent &AOther) const override { return frxSameAs(*this, AOther); }                   \
        bool operator==(const Class &) const = default;                                                                \
        TfrxBandKind Kind() const override { return AKind; }                                                           \
                                                                                                                       \
    protected:                                                                                                         \
        Class(const Class &) = default;                                                                                \
    };

QUILLON_FRX_BAND(TfrxReportTitle, bkReportTitle)
QUILLON_FRX_BAND(TfrxColumnHeader, bkColumnHeader)
QUILLON_FRX_BAND(TfrxMasterData, bkMasterData)
QUILLON_FRX_BAND(TfrxDetailData, bkDetailData)
QUILLON_FRX_BAND(TfrxPageHeader, bkPageHeader)
QUILLON_FRX_BAND(TfrxPageFooter, bkPageFooter)
#undef QUILLON_FRX_BAND

// ---- pages ---------------------------------------------------------------------------------------------------

class TfrxPage : public TfrxComponent {
public:
    using TfrxComponent::TfrxComponent;
    bool operator==(const TfrxPage &) const = default;

protected:
    TfrxPage(const TfrxPage &) = default;
};

// Holds the data sets of a report in the designer's sense; the engine needs nothing of it but its place.
class TfrxDataPage : public TfrxPage {
public:
    using TfrxPage::TfrxPage;
    QString ClassName() const override { return QStringLiteral("TfrxDataPage"); }
    TfrxComponent *Clone() const override { return new TfrxDataPage(*this); }
    bool SameAs(const TfrxComponent &AOther) const override { return frxSameAs(*this, AOther); }
    bool operator==(const TfrxDataPage &) const = default;

protected:
    TfrxDataPage(const TfrxDataPage &) = default;
};

// Paper codes with a size of their own (millimetres, portrait); 256 is a custom size.
constexpr int DMPAPER_USER = 256;

// A page template, and also the form of a prepared page: then Width and Height are the page's size in report
// units (already turned for landscape; with endless height the height of its content), its bands lie at
// absolute positions from the paper's top-left corner, margins included, and it has a page background view.
class TfrxReportPage : public TfrxPage {
public:
    explicit TfrxReportPage(TfrxComponent *AParent = nullptr);
    QString ClassName() const override { return QStringLiteral("TfrxReportPage"); }
    TfrxComponent *Clone() const override { return new TfrxReportPage(*this); }
    bool SameAs(const TfrxComponent &AOther) const override { return frxSameAs(*this, AOther); }
    bool operator==(const TfrxReportPage &) const = default;

    // Default paper (A4 portrait), 10 mm margins, no endless sizes, title before header.
    void SetDefaults();

    int PaperSize() const { return FPaperSize; }
    // A code with a size of its own sets the paper width and height (turned for landscape).
    void SetPaperSize(int AValue);
    double PaperWidth = 210, PaperHeight = 297; // mm
    TPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation AValue); // swaps paper width and height when it changes
    double LeftMargin = 10, TopMargin = 10, RightMargin = 10, BottomMargin = 10; // mm
    bool MirrorMargins = false;
    bool EndlessWidth = false, EndlessHeight = false;
    bool TitleBeforeHeader = true;
    bool PrintOnPreviousPage = false;
    int32_t Color = frxClNone;

    // The width between the margins, in report units.
    double PrintableWidth() const { return (PaperWidth - LeftMargin - RightMargin) * frUnitsPerMM; }
    // The bands on the page (a prepared page: in print order).
    std::vector<TfrxBand *> Bands() const;
    // The page background view "_pagebackground" of a prepared page (its first object), else none.
    TfrxPictureView *Background() const;

protected:
    TfrxReportPage(const TfrxReportPage &) = default;

private:
    int FPaperSize = 9;
    TPrinterOrientation FOrientation = poPortrait;
};
