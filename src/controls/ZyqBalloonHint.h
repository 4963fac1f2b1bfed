#pragma once

#include <QPainterPath>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// The hint a refused character opens: a bold title and a description in a box above a screen position,
// its tip pointing down at it (below it, pointing up, when there is no room above). It appears Delay
// milliseconds after ShowHint and goes HideAfter milliseconds later, when its owner is hidden, or on a
// click.
class TBalloonHint final : public QWidget {
    Q_OBJECT
public:
    // Delay 100 ms, hidden after 4000 ms. The balloon belongs to AOwner and goes when AOwner is hidden.
    explicit TBalloonHint(QWidget *AOwner);

    QString Title() const { return FTitle; }
    void SetTitle(const QString &AValue);
    // Lines are separated by "\n"; a closing line break adds no empty line.
    QString Description() const { return FDescription; }
    void SetDescription(const QString &AValue);
    int Delay() const { return FDelayTimer.interval(); }
    int HideAfter() const { return FHideTimer.interval(); }
    // The screen position the tip points at.
    QPoint Anchor() const { return FAnchor; }
    // Whether the balloon waits for its delay to end.
    bool Pending() const { return FDelayTimer.isActive(); }

    // Shows the balloon at AAnchor (screen coordinates) after the delay; an open balloon goes first.
    void ShowHint(const QPoint &AAnchor);
    void HideHint();
    // The outline of the box and its tip, in the balloon's own coordinates (also its window mask).
    QRegion Shape() const;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;

private:
    void Popup();
    QPainterPath Outline() const;
    QSize TextSize() const;
    QStringList Lines() const;

    QString FTitle;
    QString FDescription;
    QPoint FAnchor;
    // The tip at the box's top edge (the balloon below its anchor).
    bool FTipAbove = false;
    int FTipX = 0;
    QTimer FDelayTimer;
    QTimer FHideTimer;
};
