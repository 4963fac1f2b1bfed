#pragma once

// The about dialog: the program version, the copyright line with the current year, and links to the
// maker's home page, support page and product overview in the language of the options.

#include "uRegisteredForm.h"

#include <QDialog>

class QLabel;
class TZYQLabel;
class TZYQPanel;
class TZYQSingleCmdButton;

class TFormAbout : public TRegisteredForm<QDialog> {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget *AParent = nullptr);

    TZYQPanel *pnlDialogTop = nullptr;
    QLabel *imgDialog = nullptr;
    TZYQLabel *lblDialogStatus = nullptr;
    TZYQPanel *pnlDialogCenter = nullptr;
    TZYQLabel *lblVersion = nullptr;
    TZYQLabel *lblCopyRight = nullptr;
    TZYQLabel *lblLinks = nullptr;
    TZYQLabel *lblHomepage = nullptr;
    TZYQLabel *lblSupportPage = nullptr;
    TZYQLabel *lblProducts = nullptr;
    TZYQPanel *pnlDialogBottomLine = nullptr;
    TZYQPanel *pnlDialogBottom = nullptr;
    TZYQSingleCmdButton *btnOk = nullptr;

    void lblHomepageClick();
    void lblSupportPageClick();
    void lblProductsClick();

protected:
    void showEvent(QShowEvent *AEvent) override;
};

extern TFormAbout *FormAbout;
