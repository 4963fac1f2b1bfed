#pragma once

// The "Formatierung" page: the value formats of the current profile (sizes, dates, numbering, durations
// and audio track numbers). Every change stores all of them at once and asks for a new preview. Docked
// into the output page's tab.

#include "uMessages.h"
#include "uRegisteredForm.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;
class TZYQDropDownButton;
class TZYQEdit;
class TZYQLabel;
class TZYQSpinEdit;

class TFormFormat : public TRegisteredForm<QWidget>, public IReceiveMessages {
    Q_OBJECT
public:
    explicit TFormFormat(QWidget *AParent = nullptr);

    void OnMessage(const TMsgInfo &AMsg) override;

    QWidget *pnlSize = nullptr;
    QWidget *pnlSizeLeft = nullptr;
    QWidget *pnlSizeRight = nullptr;
    QLabel *lblSizeDescr = nullptr;
    QLabel *lblDecimalSeparator = nullptr;
    QLabel *lblDigits = nullptr;
    QLabel *lblThousandsSeparator = nullptr;
    TZYQDropDownButton *dbtnSizeUnit = nullptr;
    TZYQDropDownButton *dbtnDigits = nullptr;
    TZYQDropDownButton *dbtnThousandsSeparator = nullptr;
    TZYQDropDownButton *dbtnDecimalSeparator = nullptr;

    QWidget *pnlDate = nullptr;
    QLabel *lblDate = nullptr;
    TZYQEdit *edtDateFormat = nullptr;
    TZYQLabel *lblResetDateFormat = nullptr;

    QWidget *pnlNumbering = nullptr;
    QLabel *lblNumbering = nullptr;
    QCheckBox *chkAddLeadingZerosToNumbers = nullptr;
    QRadioButton *rbtnAutomatic = nullptr;
    QRadioButton *rbtnFixed = nullptr;
    QLabel *lblNumberingDigits = nullptr;
    TZYQSpinEdit *spedtNumberingDigits = nullptr;

    QWidget *pnlDuration = nullptr;
    QLabel *lblDuration = nullptr;
    QCheckBox *chkAddLeadingZerosToDuration = nullptr;
    QRadioButton *rbtnDurationInHours = nullptr;
    QRadioButton *rbtnDurationInMinutes = nullptr;

    QWidget *pnlOther = nullptr;
    QLabel *lblOther = nullptr;
    QCheckBox *chkAudioTrackWithLeadingZero = nullptr;

    // Lays out the size panel from its labels' widths, places the other panels after it and rebuilds
    // the four menus, keeping what each button shows.
    void UpdateLayoutAndMenus();
    // "Zurücksetzen": the locale's date and time format becomes the custom format.
    void lblResetDateFormatClick();

protected:
    void showEvent(QShowEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void ShowProfile();
    void StoreAll();
    void BuildMenus();
    void PlacePanels();

    bool FLoading = false;
};

extern TFormFormat *FormFormat;
