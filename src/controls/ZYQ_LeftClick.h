#pragma once

// The click the owner-drawn panel and label report: a left press on the control followed by a left release
// inside it. The control takes the press, so the release comes back to it and its parent never sees the click.

#include <QMouseEvent>
#include <QWidget>

class TLeftClick {
public:
    // From the control's mousePressEvent().
    void Press(QMouseEvent *AEvent)
    {
        FLeftPressed = AEvent->button() == Qt::LeftButton;
        AEvent->accept();
    }
    // From the control's mouseReleaseEvent(): whether this release completes a click on AControl.
    bool Release(const QWidget &AControl, QMouseEvent *AEvent)
    {
        const bool Clicked = FLeftPressed && AEvent->button() == Qt::LeftButton &&
                             AControl.rect().contains(AEvent->position().toPoint());
        FLeftPressed = false;
        AEvent->accept();
        return Clicked;
    }

private:
    bool FLeftPressed = false;
};
