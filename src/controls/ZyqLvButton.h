#pragma once

// The small list buttons that draw their own symbol: an arrow up or down, a plus or a minus (the filter
// rows use plus and minus to add and remove rows). The symbols are sized by the screen's resolution.

#include "ZYQCmdImage.h"

enum TLvButtonKind { lbkUp, lbkDown, lbkPlus, lbkMinus };

class TLvButton : public TZYQImageButton {
    Q_OBJECT
public:
    TLvButton(TLvButtonKind AKind, QWidget *AParent = nullptr);
    ~TLvButton() override;

    TLvButtonKind Kind() const { return FKind; }
    // The button's gradients per state; writing the set (or one of its members) gives the image button's
    // three gradients the same colours.
    TGradients &Gradients() { return FGradients; }
    void SetGradients(const TGradients &AValue);
    // The control text; the button does not draw it.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &AValue) { FCaption = AValue; }

protected:
    void Paint(TCanvas &ACanvas) override;

private:
    void CopyGradients();

    TLvButtonKind FKind;
    TGradients FGradients;
    QString FCaption;
};
