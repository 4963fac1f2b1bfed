#pragma once

// The export grid: turns the free-floating views of prepared pages into a rectangular cell grid for the
// table-like writers (CSV, plain text, HTML, Excel XML, XLS). A writer switches the settings once, adds the
// views of a page with AddObject (and the page with AddPage when it collects several pages), calls Prepare
// and then walks the cells. Coordinates are report units.

#include "ReportModel.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <limits>
#include <memory>
#include <vector>

class TfrxReport;

// The look of a grid object; grid objects share styles by index.
class TfrxIEMStyle {
public:
    TfrxFont Font;
    double LineSpacing = 0;
    TfrxVAlign VAlign = vaTop;
    TfrxHAlign HAlign = haLeft;
    int FrameTyp = 0; // TfrxFrameType bits
    double FrameWidth = 1;
    int32_t FrameColor = frxClBlack;
    TfrxFrameStyle FrameStyle = fsSolid;
    int32_t Color = frxClNone; // fill
    int Rotation = 0;
    TfrxBrushStyle BrushStyle = bsSolid;
    double ParagraphGap = 0, GapX = 0, GapY = 0, CharSpacing = 0;
    bool WordBreak = false;
    int Charset = 0;
    TfrxDisplayFormat DisplayFormat;
    bool WordWrap = false;

    void Assign(const TfrxIEMStyle &ASource) { *this = ASource; }
    // Equality over every field a writer can tell apart.
    bool SameLook(const TfrxIEMStyle &AOther) const;
};

// One object placed in the grid.
class TfrxIEMObject {
public:
    QString Name;
    QStringList Memo;
    QString URL;
    int StyleIndex = -1;
    TfrxIEMStyle *Style = nullptr; // shared, not owned
    bool IsText = true;
    bool IsRichText = false;
    bool IsDialogObject = false;
    double Left = 0, Top = 0, Width = 0, Height = 0;
    QImage Image;                    // a picture of a non-text view (24-bit)
    TfrxIEMObject *Parent = nullptr; // the object this piece was cut from
    int Counter = 0;                 // set by a writer once it has written the object
    TfrxComponent *Link = nullptr;   // the originating dialog control
    bool RTL = false;
    bool Header = false, Footer = false;
    bool HTMLTags = false;
    bool Anchor = false;
    bool Cached = false;
};

// A placement: the object's start cell and span.
class TfrxIEMObjectList {
public:
    TfrxIEMObject *Obj = nullptr; // owned by the grid
    int x = 0, y = 0, dx = 1, dy = 1;
    bool Exist = false;
};

struct TfrxIEMPos {
    double Value = 0;
};

class TfrxIEMPage {
public:
    double Value = 0; // the page break
    TPrinterOrientation Orientation = poPortrait;
    double Width = 0, Height = 0;
    double LeftMargin = 0, TopMargin = 0, BottomMargin = 0, RightMargin = 0;
    bool MirrorMargin = false;
    bool PrintOnPreviousPage = false;
    QString PageName;
};

class TfrxIEMatrix {
public:
    // Both arguments are accepted for the writers' sake and have no effect.
    explicit TfrxIEMatrix(bool UseFileCache = false, const QString &TempDir = QString());
    ~TfrxIEMatrix();
    TfrxIEMatrix(const TfrxIEMatrix &) = delete;
    TfrxIEMatrix &operator=(const TfrxIEMatrix &) = delete;

    // Settings.
    bool ShowProgress = true;
    double MaxCellHeight = 0;
    double MaxCellWidth = 0;
    double Inaccuracy = 0;
    bool RotatedAsImage = false;
    bool RichText = false;
    bool PlainRich = true;
    bool AreaFill = false;
    bool CropAreaFill = false;
    bool FramesOptimization = false;
    bool DeleteHTMLTags = false;
    bool BackgroundImage = false;
    bool Background = false;
    bool Printable = true;
    bool Images = true;
    bool WrapText = false;
    bool EmptyLines = true;
    bool BrushAsBitmap = true;
    bool EMFPictures = false; // metafiles do not exist here: pictures are always bitmaps
    bool DotMatrix = false;
    TfrxReport *Report = nullptr; // resolves "#" anchors in URLs; not owned

    // Frees every object, placement, style, coordinate and page; keeps the settings, the seeds and the running
    // extents.
    void Clear();
    // Copies the settings (and the report and band references) of another grid.
    void AssignSettings(const TfrxIEMatrix &ASource);
    void AddObject(TfrxComponent *AObj);
    void AddDialogObject(TfrxComponent *AObj);
    void AddPage(TPrinterOrientation AOrientation, double AWidth, double AHeight, double ALeftMargin, double ATopMargin,
                 double ARightMargin, double ABottomMargin, bool AMirrorMargins, int AIndex);
    void Prepare();

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    double MaxWidth() const { return FMaxWidth; }
    double MaxHeight() const { return FMaxHeight; }
    double MinLeft() const { return FMinLeft; }
    double MinTop() const { return FMinTop; }
    double Left() const { return FLeft; }
    double Top() const { return FTop; }

    int GetCell(int x, int y) const;
    TfrxIEMObject *GetObject(int x, int y) const;
    TfrxIEMStyle *GetStyle(int x, int y) const;
    TfrxIEMObject *GetObjectById(int AObjIndex) const;
    TfrxIEMStyle *GetStyleById(int AStyleIndex) const;
    void GetObjectPos(int AObjIndex, int &x, int &y, int &dx, int &dy) const;
    void GetObjectBounds(const TfrxIEMObject *AObj, double &ALeft, double &ATop, double &ARight, double &ABottom) const;
    double GetCellXPos(int x) const { return GetXPosById(x); }
    double GetCellYPos(int y) const { return GetYPosById(y); }
    double GetXPosById(int x) const;
    double GetYPosById(int y) const;
    int GetObjectsCount() const { return int(FObjects.size()); }
    int GetStylesCount() const { return int(FStyles.size()); }
    int GetPagesCount() const { return int(FPages.size()); }

    double GetPageBreak(int APage) const;
    double GetPageWidth(int APage) const;
    double GetPageHeight(int APage) const;
    double GetPageLMargin(int APage) const;
    double GetPageTMargin(int APage) const;
    double GetPageRMargin(int APage) const;
    double GetPageBMargin(int APage) const;
    bool GetPageMirrorMargin(int APage) const;
    TPrinterOrientation GetPageOrientation(int APage) const;
    TfrxIEMPage *GetPage(int APage) const;

    void DeleteMatrixLine(int y);
    // The character set of a font whose set is "default". Linux fonts carry no Windows character set, so this
    // is always the ANSI set (0).
    int GetFontCharset(const TfrxFont &AFont);

    void SetPageHeader(TfrxBand *ABand) { FPageHeader = ABand; }
    void SetPageFooter(TfrxBand *ABand) { FPageFooter = ABand; }

    // Seeds, for writers that write a long page in slices of rows: Prepare adds them to the coordinates it
    // finds. The column edges of the whole page (a slice's grid then has the page's columns), and the row edge
    // the slice before ended at (a gap before the slice's first row stays a row of its own).
    void SetColumnSeeds(std::vector<double> AValues) { FColumnSeeds = std::move(AValues); }
    void SetRowSeed(double AValue) { FRowSeeds.assign(1, AValue); }
    void ClearSeeds();
    // The column edges the objects added so far give, before Prepare sorts and merges them.
    std::vector<double> ColumnEdges() const;
    // The lowest edge of the objects added since Clear (-infinity without objects).
    double ObjectsBottom() const { return FObjectsBottom; }

private:
    int AddStyle(const TfrxIEMStyle &AStyle);
    int AddUniqueStyle(const TfrxIEMStyle &AStyle);
    // False for a view without a style of its own (a rectangle shape).
    bool BuildStyle(TfrxView *AView, TfrxIEMStyle &AStyle);
    // A new object from the grid's own store; it lives until Clear.
    TfrxIEMObject *NewObject();
    // Switches the object to a registered copy of its style changed by AChange.
    template <class F> void RestyleObject(TfrxIEMObject *AObj, F AChange);
    void AddMemoPiece(TfrxView *AView, double ALeft, double ATop, double AWidth, double AHeight, int32_t AFill,
                      const QString &AName, bool AFrame);
    void AddPlacedObject(TfrxIEMObject *AObj);
    static void AddPos(std::vector<TfrxIEMPos> &AList, double AValue);
    void SortPositions(std::vector<TfrxIEMPos> &AList, double AMaxCell);
    void PlaceObjects();
    void BuildCellMatrix();
    void DeleteEmptyRows();
    void SplitOverlaps();
    void MergeFrames();
    int &Cell(int x, int y) { return FMatrix[size_t(y) * size_t(FWidth) + size_t(x)]; }

    std::vector<TfrxIEMObjectList> FObjects;
    // The objects themselves, in chunks that never move.
    std::vector<std::unique_ptr<TfrxIEMObject[]>> FObjectChunks;
    size_t FObjectsMade = 0;
    std::vector<double> FColumnSeeds, FRowSeeds;
    double FObjectsBottom = -std::numeric_limits<double>::infinity();
    std::vector<std::unique_ptr<TfrxIEMStyle>> FStyles;
    std::vector<TfrxIEMPos> FXPos, FYPos;
    std::vector<std::unique_ptr<TfrxIEMPage>> FPages;
    std::vector<int> FMatrix;
    int FWidth = 0, FHeight = 0;
    double FMaxWidth = 0, FMaxHeight = 0;
    double FMinLeft = 100000, FMinTop = 100000;
    double FLeft = 0, FTop = 0;
    double FDeltaY = 0; // the current page's offset
    TfrxBand *FPageHeader = nullptr, *FPageFooter = nullptr;
};
