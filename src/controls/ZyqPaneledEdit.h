#pragma once

#include "ZYQPanel.h"
#include "ZyqBasicEdit.h"
#include "ZyqInnerControl.h"

// A TBasicEdit (Edit) on a borderless white panel: the edit spans the panel's width, is as high as its
// font needs and sits in the vertical middle. A click on the panel puts the caret at the end of the text.
class TPaneledEdit : public TGradientPanel, public IInnerControl {
    Q_OBJECT
public:
    explicit TPaneledEdit(QWidget *AParent = nullptr);
    ~TPaneledEdit() override;

    TBasicEdit *Edit() const { return FEdit; }
    // Focuses the edit (when it can take the focus) and puts the caret at the end.
    void FocusEdit();

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void AdjustEditHeight();
    void PlaceEdit();

    TBasicEdit *FEdit;
};
