#pragma once

// The "Ausgabe" page: the profile's output type, paper, orientation, margins and the vertical space of the
// page elements, with the settings of the chosen output type below the type (the export pages dock into
// pnlOutputSettings). Every change is written into the profile at once and a new preview requested.

#include "uMessages.h"
#include "uRegisteredForm.h"

#include <QWidget>

class QLabel;
class TZYQCheckBoxStyler;
class TZYQDropDownButton;
class TZYQImageList;
class TZYQImgCheckBox;
class TZYQSpinEdit;

class TFormOutputType : public TRegisteredForm<QWidget>, public IReceiveMessages {
    Q_OBJECT
public:
    explicit TFormOutputType(QWidget *AParent = nullptr);

    // msgProfileLoaded: the profile into the page. msgExportTypeChanged: the page settings only for types
    // that have pages. msgLanguageChanged, msgTypeUnitChanged: unit suffixes and both menus anew; after a
    // unit change also the profile's converted paper size and margins, and the length fields' ranges in it.
    void OnMessage(const TMsgInfo &AMsg) override;

    // A spin edit or an orientation tile changed: write and request a preview.
    void spedtChange();
    void chkOrientationClick();
    // A paper (256: the custom size, shown with the smallest size, 130 × 130 mm in the options' unit, until the
    // user enters one).
    void dbtnPaperSizeClick(int AID);
    // An output type: written without a preview of its own, its settings page shown, the change announced,
    // then one preview requested.
    void dbtnOutputTypeClick(int AID);

    QWidget *pnlPage = nullptr;
    QLabel *lblMargins = nullptr;
    QLabel *lblLeftMargin = nullptr;
    QLabel *lblRightMargin = nullptr;
    QLabel *lblTopMargin = nullptr;
    QLabel *lblBottomMargin = nullptr;
    TZYQSpinEdit *spedtLeftMargin = nullptr;
    TZYQSpinEdit *spedtRightMargin = nullptr;
    TZYQSpinEdit *spedtTopMargin = nullptr;
    TZYQSpinEdit *spedtBottomMargin = nullptr;
    QLabel *lblOrientation = nullptr;
    QWidget *pnlOrientation = nullptr;
    TZYQImgCheckBox *chkPortrait = nullptr;
    TZYQImgCheckBox *chkLandscape = nullptr;
    QLabel *lblPortrait = nullptr;
    QLabel *lblLandscape = nullptr;
    QLabel *lblPaperSize = nullptr;
    TZYQDropDownButton *dbtnPaperSize = nullptr;
    QWidget *pnlCustomSize = nullptr;
    QLabel *lblPaperWidth = nullptr;
    QLabel *lblPaperHeight = nullptr;
    TZYQSpinEdit *spedtPaperWidth = nullptr;
    TZYQSpinEdit *spedtPaperHeight = nullptr;
    QLabel *lblVSpace = nullptr;
    TZYQSpinEdit *spedtVSpace = nullptr;

    QWidget *pnlOutputSettings = nullptr;
    QWidget *pnlOutputType = nullptr;
    QLabel *lblOutputType = nullptr;
    TZYQDropDownButton *dbtnOutputType = nullptr;

    TZYQImageList *imgl36 = nullptr;
    TZYQImageList *imglOrientation = nullptr;
    TZYQImageList *imglOrientationOff = nullptr;
    TZYQCheckBoxStyler *CheckBoxStyler = nullptr;

    // True while the page shows the profile.
    bool Loading() const { return FLoading; }

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    void BuildMenus();
    void UpdateUnitSuffixes();
    void UpdatePageVisibility();
    void ShowProfile();
    // The ranges of the paper and margin fields: millimetre bounds in the options' unit.
    void ApplyLengthRanges();
    // The profile's paper size and margins into their fields (with the fields' ranges first).
    void ShowLengths();
    void WritePage(bool ARequestReport);

    bool FLoading = false;
};

extern TFormOutputType *FormOutputType;
