#pragma once

// The frame every dialog of the program is built in: a title band at the top (pnlDialogTop with an icon and
// the status line lblDialogStatus), the light centre (pnlDialogCenter) and the button band at the bottom
// (pnlDialogBottom under its line pnlDialogBottomLine). The colour styler gives these panels their colours
// and heights by name; the frame lays them out and places the buttons.

#include "ZYQ_GraphicTypes.h"

#include <QString>

class QDialog;
class QLabel;
class TZYQLabel;
class TZYQPanel;
class TZYQSingleCmdButton;

struct TDialogFrame {
    TZYQPanel *pnlDialogTop = nullptr;
    QLabel *imgDialog = nullptr;
    TZYQLabel *lblDialogStatus = nullptr;
    TZYQPanel *pnlDialogCenter = nullptr;
    TZYQPanel *pnlDialogBottomLine = nullptr;
    TZYQPanel *pnlDialogBottom = nullptr;
};

// Builds the frame on ADialog (which gets the align layout and the system font): the icon of the icon set
// named AIconName and the German status text AStatus in the title band.
TDialogFrame MakeDialogFrame(QDialog *ADialog, const QString &AIconName, const QString &AStatus);

// Puts the frame's panels into the dialog's fields of the same names.
template <class TDialog> void AssignDialogFrame(TDialog &ADialog, const TDialogFrame &AFrame)
{
    ADialog.pnlDialogTop = AFrame.pnlDialogTop;
    ADialog.imgDialog = AFrame.imgDialog;
    ADialog.lblDialogStatus = AFrame.lblDialogStatus;
    ADialog.pnlDialogCenter = AFrame.pnlDialogCenter;
    ADialog.pnlDialogBottomLine = AFrame.pnlDialogBottomLine;
    ADialog.pnlDialogBottom = AFrame.pnlDialogBottom;
}

// A command button of the button band, right-aligned after the buttons placed before it.
TZYQSingleCmdButton *AddDialogButton(const TDialogFrame &AFrame, const char *AName, const QString &ACaption,
                                     int AWidth = 100);
