#pragma once

// The owner-drawn label: a one-line or wrapped caption with paddings and alignments, shortened with
// "..." when too long (the full caption then becomes its tooltip), sized to its caption, and a link
// kind with hover colours, underline and the hand cursor.
//
// Caption and Hint are the texts the language manager translates (by object name). Kind sets the font
// colour, so set Kind before an explicit font colour. Auto-size and the automatic hint are paint-time
// rules: they run before the first paint and whenever the caption, font, paddings, the label's own
// geometry or its parent's size change (never inside paintEvent).

#include "ZYQ_Canvas.h"
#include "ZYQ_CompUtils.h"
#include "ZYQ_FontOptions.h"
#include "ZYQ_GraphicTypes.h"
#include "ZYQ_LeftClick.h"
#include "ZYQ_PaintTime.h"

#include <QStringList>
#include <QWidget>

// Colours of a link label of its own; without Enabled the default link colours apply.
class TCustomLinkColors {
public:
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue);
    TColor Active() const { return FActive; }
    void SetActive(TColor AValue);
    TColor Inactive() const { return FInactive; }
    void SetInactive(TColor AValue);
    TColor Disabled() const { return FDisabled; }
    void SetDisabled(TColor AValue);

    TNotifyEvent OnChange;

    void Assign(const TCustomLinkColors &ASource);

private:
    void Changed();

    bool FEnabled = false;
    TColor FActive = 0;
    TColor FInactive = 0;
    TColor FDisabled = 8421504;
};

class TCustomZYQLabel : public QWidget, public IControlLoading {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
public:
    enum TLabelKind { lkInfo, lkDescription, lkValue, lkLink, lkCustom };

    // 65 × 17, caption "--------", no tab stop.
    explicit TCustomZYQLabel(QWidget *AParent = nullptr);
    ~TCustomZYQLabel() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &AValue);
    // The caption split into lines; writing joins the trimmed lines without a separator.
    QStringList Lines() const;
    void SetLines(const QStringList &AValue);
    THAlignment HorzAlignment() const { return FHorzAlignment; }
    void SetHorzAlignment(THAlignment AValue);
    TVAlignment VertAlignment() const { return FVertAlignment; }
    void SetVertAlignment(TVAlignment AValue);
    int HorzTextPadding() const { return FHorzTextPadding; }
    void SetHorzTextPadding(int AValue);
    int VertTextPadding() const { return FVertTextPadding; }
    void SetVertTextPadding(int AValue);
    // The width follows the caption (never beyond the parent; a right-aligned label keeps its right edge).
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool AValue);
    bool Trim() const { return FTrim; }
    void SetTrim(bool AValue);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool AValue);
    // lkInfo, lkDescription, lkValue and lkLink set the font colour; lkCustom leaves it.
    TLabelKind Kind() const { return FKind; }
    void SetKind(TLabelKind AValue);
    TFontOptions &FontOptions() { return FFontOptions; }
    TCustomLinkColors &CustomLinkColors() { return FCustomLinkColors; }
    void SetCustomLinkColors(const TCustomLinkColors &AValue);
    // The caption becomes the hint, shown as a tooltip only while it does not fit.
    bool AutoHint() const { return FAutoHint; }
    void SetAutoHint(bool AValue);

    // The background colour; ParentColor (the default) shows the parent's painting instead.
    TColor Color() const;
    void SetColor(TColor AValue);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool AValue);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor AValue);
    QString Hint() const { return FHint; }
    void SetHint(const QString &AValue);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool AValue);

    // The caption's width plus both paddings plus 1: the width auto-size aims at.
    int GetCaptionWidth() const;
    // The text a paint at the current size draws: the caption, or what is left of it with "..." (the lines of
    // a wrapped caption joined by line breaks).
    QString ShownText() const;

    void loaded() override {}

signals:
    void clicked();
    void resized();

protected:
    // The paint-time writes: font options, auto-size, the automatic hint.
    virtual void PrePaint();
    virtual void Paint(TCanvas &ACanvas);
    // The colour the caption is drawn in now.
    TColor TextColor() const;
    // A left click (press and release inside): clicked().
    virtual void Click();
    // Underline and hand cursor while a link is enabled and under the pointer.
    void UpdateLinkState();
    void Invalidate();
    void RunPrePaint();

    bool event(QEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void moveEvent(QMoveEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;
    void enterEvent(QEnterEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;

private:
    void ApplyAutoSize();
    void ApplyAutoHint();
    void UpdateToolTip();
    // Where the caption starts (x) and the top of its first line (y).
    QPoint TextOrigin(int ACaptionWidth, int ALineHeight) const;
    // The caption as it fits the label, in the canvas's colour and font.
    void DrawCaption(ITextCanvas &ACanvas) const;

    QString FCaption = QStringLiteral("--------");
    THAlignment FHorzAlignment = haLeft;
    TVAlignment FVertAlignment = vaCenter;
    int FHorzTextPadding = 5;
    int FVertTextPadding = 5;
    bool FAutoSize = true;
    bool FTrim = true;
    bool FWordWrap = false;
    TLabelKind FKind = lkInfo;
    TFontOptions FFontOptions;
    TCustomLinkColors FCustomLinkColors;
    bool FAutoHint = true;
    TColor FColor;
    bool FParentColor = true;
    TColor FFontColor = 0;
    QString FHint;
    bool FShowHint = false;
    TLeftClick FLeftClick;
    TPaintTimeWrites FPaintTime;
};

class TZYQLabel : public TCustomZYQLabel {
    Q_OBJECT
public:
    using TCustomZYQLabel::TCustomZYQLabel;
};
