/*
 * Builds the standard frame onto a QDialog. MakeDialogFrame first gives the dialog the system font
 * and makes sure it has a layout. It then adds a title band with icon and status label, a bottom
 * button band with a line panel above it, and a client-filling centre, and returns their pointers
 * in a TDialogFrame. AddDialogButton places buttons into that returned frame's bottom band, so it
 * needs the frame built first.
 */
#include "uDialogFrame.h"

#include "QEM.RTL.System.h"
#include "ZYQCmdButton.h"
#include "ZYQLabel.h"
#include "ZYQPanel.h"
#include "uDesignSize.h"
#include "uIconSet.h"
#include "uStyler.h"
#include "uVclAlignLayout.h"

#include <QDialog>
#include <QLabel>

namespace {

// Unlike the shared panel maker, this one also sizes the panel: the full width of the parent and a
// height scaled by DesignValue.
TZYQPanel *MakePanel(QWidget *AParent, const char *AName, TAlign AAlign, TColor AColor, int AHeight)
{
    auto *Panel = new TZYQPanel(AParent);
    Panel->setObjectName(QString::fromLatin1(AName));
    Panel->Border().SetEnabled(false);
    Panel->SetBgColor(AColor);
    Panel->SetUseParentColor(false);
    Panel->resize(AParent->width(), DesignValue(AHeight));
    SetAlign(Panel, AAlign);
    return Panel;
}

} // namespace

TDialogFrame MakeDialogFrame(QDialog *ADialog, const QString &AIconName, const QString &AStatus)
{
    QFont Font = ADialog->font();
    AssignSystemFont(Font);
    ADialog->setFont(Font);
    // Adds the align layout only when the dialog has none; an existing layout is kept.
    if (!ADialog->layout())
        new TVclAlignLayout(ADialog);

    TDialogFrame Frame;
    Frame.pnlDialogTop = MakePanel(ADialog, "pnlDialogTop", alTop, CDialogTopColor, 50);
    // MakePanel switched the border off; the title band turns it back on with only its bottom line
    // drawn.
    Frame.pnlDialogTop->Border().SetEnabled(true);
    Frame.pnlDialogTop->Border().SetEnabledLines({TBorder::elBottom});
    Frame.pnlDialogTop->SetPadding(DesignMargins(12, 0, 12, 0));
    Frame.imgDialog = new QLabel(Frame.pnlDialogTop);
    Frame.imgDialog->setObjectName(QStringLiteral("imgDialog"));
    // The icon is drawn at a fixed 32x32 pixels, inside a label 44 design units wide that takes
    // the band's height and sits at its left.
    Frame.imgDialog->setPixmap(GetIconSetIcon(AIconName).pixmap(QSize(32, 32)));
    Frame.imgDialog->setAlignment(Qt::AlignCenter);
    Frame.imgDialog->resize(DesignValue(44), Frame.pnlDialogTop->height());
    SetAlign(Frame.imgDialog, alLeft);
    Frame.lblDialogStatus = new TZYQLabel(Frame.pnlDialogTop);
    Frame.lblDialogStatus->setObjectName(QStringLiteral("lblDialogStatus"));
    // Auto size is off so the client alignment sizes the label: the status text fills the band to
    // the right of the icon.
    Frame.lblDialogStatus->SetAutoSize(false);
    Frame.lblDialogStatus->SetKind(TCustomZYQLabel::lkCustom);
    Frame.lblDialogStatus->SetCaption(AStatus);
    SetAlign(Frame.lblDialogStatus, alClient);

    // The button band first: the line above it is the next bottom-aligned panel.
    Frame.pnlDialogBottom = MakePanel(ADialog, "pnlDialogBottom", alBottom, CDialogBottomColor, 49);
    Frame.pnlDialogBottom->SetPadding(DesignMargins(10, 8, 4, 8));
    Frame.pnlDialogBottomLine = MakePanel(ADialog, "pnlDialogBottomLine", alBottom, CDialogBottomLineColor, 3);
    // Created last so the client-aligned centre takes the room the top band, button band and line
    // leave over.
    Frame.pnlDialogCenter = MakePanel(ADialog, "pnlDialogCenter", alClient, CDialogCenterColor, 0);
    return Frame;
}

TZYQSingleCmdButton *AddDialogButton(const TDialogFrame &AFrame, const char *AName, const QString &ACaption, int AWidth)
{
    auto *Button = new TZYQSingleCmdButton(AFrame.pnlDialogBottom);
    Button->setObjectName(QString::fromLatin1(AName));
    Button->SetCaption(ACaption);
    Button->SetDescription(QString());
    // Buttons are 33 design units high with the given width (100 by default); the 6-unit right
    // margin keeps a gap to the button on their right.
    Button->resize(DesignValue(AWidth), DesignValue(33));
    Button->SetTabStop(true);
    SetAlignWithMargins(Button, true);
    SetMargins(Button, DesignMargins(0, 0, 6, 0));
    SetAlign(Button, alRight);
    return Button;
}
