#pragma once

// The owner-drawn panels every form is laid out with. TGradientPanel paints a background colour or a
// vertical gradient and a border; with a rounded border its corner pixels stay unpainted, so the
// parent's own painting shows through them. Children are placed by its TVclAlignLayout (see
// uVclAlignLayout.h), inside its BorderWidth and Padding.
//
// Building a panel in code (there is no form definition):
// - set only what differs from the defaults below;
// - the first SetBgColor is the one a form definition would store: it keeps UseParentColor as it is,
//   and such a panel takes its parent's colour once when it is first painted and keeps that colour.
//   Every later SetBgColor switches UseParentColor off. Call SetUseParentColor(false) where the form
//   does not follow its parent;
// - pass every designed length through DesignValue (uDesignSize.h); end the form with finishLoading.
//
// Paint-time rules (taking the parent's colour here, auto-size and hints in the label) run in
// PrePaint, never inside paintEvent: before the first paint (when the widget is polished) and, after
// that, with every repaint the control asks for (Invalidate) and when the parent's colour changes.

#include "ZYQ_Canvas.h"
#include "ZYQ_CompUtils.h"
#include "ZYQ_GraphicTypes.h"
#include "ZYQ_LeftClick.h"
#include "ZYQ_PaintTime.h"

#include <QMargins>
#include <QWidget>

class TVclAlignLayout;

// A control whose painting its rounded children show through. Qt composes every widget over its
// parent's painting, so this only marks the panels as such.
class IBackgroundProvider {
public:
    virtual ~IBackgroundProvider() = default;
};

class TGradientPanel : public QWidget, public IBackgroundProvider, public IControlLoading {
    Q_OBJECT
public:
    explicit TGradientPanel(QWidget *AParent = nullptr);
    ~TGradientPanel() override;

    // 0 until set or taken from the parent.
    TColor BgColor() const { return FBgColor; }
    // Also the control colour (children that follow their parent take it) and the gradient's end colour.
    virtual void SetBgColor(TColor AValue);
    // Default: colour 15385770, square, width 1, enabled.
    TBorder &Border() { return FBorder; }
    const TBorder &Border() const { return FBorder; }
    virtual void SetBorder(const TBorder &AValue);
    // Default: not enabled, white to 15780518 over 25 %.
    TGradient &Gradient() { return FGradient; }
    const TGradient &Gradient() const { return FGradient; }
    virtual void SetGradient(const TGradient &AValue);
    // Default true: the panel takes its parent's colour (see the header comment for when it stops).
    bool UseParentColor() const { return FUseParentColor; }
    void SetUseParentColor(bool AValue);
    // Writing it (either way) sets BgColor 16445931.
    bool UseDefaultColor() const { return FUseDefaultColor; }
    void SetUseDefaultColor(bool AValue);
    // The control colour: what children that follow their parent take.
    TColor Color() const { return FColor; }
    // The colour of the font (black unless set); the controls that draw a caption use it.
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor AValue);

    // Inner spacing between the panel's edge and its aligned children (not the drawn border).
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int AValue);
    QMargins Padding() const { return FPadding; }
    void SetPadding(const QMargins &AValue);
    // Whether Tab reaches the panel.
    bool TabStop() const { return FTabStop; }
    virtual void SetTabStop(bool AValue);

    TVclAlignLayout *AlignLayout() const { return FLayout; }

    void loaded() override {}

signals:
    void clicked();
    void resized();

protected:
    // The paint-time writes; called through RunPrePaint only. Derived controls add theirs and call this.
    virtual void PrePaint();
    // Paints the panel: the background inside the border, then the border. Derived controls paint over it.
    virtual void Paint(TCanvas &ACanvas);
    // Asks for a repaint; once the control has been polished the paint-time writes run first.
    void Invalidate();
    // Runs PrePaint unless it is already running.
    void RunPrePaint();
    // Sets the control colour without the BgColor rules.
    void SetControlColor(TColor AValue);
    // A construction default of BgColor (and the control colour): not a stored colour, so the first
    // SetBgColor afterwards still counts as the stored one.
    void SetInitialBgColor(TColor AValue);

    bool event(QEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;

private:
    void UpdateContentsMargins();

    TColor FBgColor;
    TColor FColor;
    TColor FFontColor = 0;
    TBorder FBorder;
    TGradient FGradient;
    bool FUseParentColor = true;
    bool FUseDefaultColor = false;
    bool FColorAssigned = false;
    int FBorderWidth = 0;
    QMargins FPadding;
    bool FTabStop = false;
    TLeftClick FLeftClick;
    TPaintTimeWrites FPaintTime;
    TVclAlignLayout *FLayout;
};

class TZYQPanel : public TGradientPanel {
    Q_OBJECT
public:
    using TGradientPanel::TGradientPanel;
};

// The panel beside a splitter; it behaves as any panel.
class TZYQSplitterPanel : public TZYQPanel {
    Q_OBJECT
public:
    using TZYQPanel::TZYQPanel;
};
