#pragma once

// The "Design" page: font, frame and background of the report's page elements. The user selects one or
// more elements in the list; the controls show what the selection has in common and every change applies
// to all selected elements at once. Docked into the output page's tab; hidden for export types without a
// design.

#include "QEM.RTL.FastReport.Types.h"
#include "uDisplay.h"
#include "uMessages.h"
#include "uRegisteredForm.h"

#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class TZYQLabel;
class TZYQPanel;

// A row of the element list: the page element it stands for.
class TPEListItem : public QTreeWidgetItem {
public:
    TPEListItem(QTreeWidget *AList, TPageElement AElement);
    TPageElement PageElement() const { return FPageElement; }

private:
    TPageElement FPageElement;
};

class TFormDesign : public TRegisteredForm<QWidget>, public IReceiveMessages {
    Q_OBJECT
public:
    // Asks the user for a colour, starting from AInitial; no value when the user cancels.
    using TColorPicker = std::function<std::optional<TColor>(TColor AInitial)>;

    explicit TFormDesign(QWidget *AParent = nullptr);

    // msgExportTypeChanged: the page is there only for export types with a design; msgProfileLoaded:
    // nothing is selected.
    void OnMessage(const TMsgInfo &AMsg) override;

    // Replaces the colour dialog (an empty picker restores it).
    void SetColorPicker(TColorPicker APicker);

    // The elements of the selected rows.
    TPageElements PageElements() const { return FPageElements; }

    QLabel *lblPageElements = nullptr;
    QTreeWidget *lvPageElements = nullptr;
    QWidget *pnlSettings = nullptr;

    QWidget *pnlFont = nullptr;
    QLabel *lblFont = nullptr;
    QComboBox *cbFontNames = nullptr;
    QComboBox *cbFontSizes = nullptr;
    TZYQPanel *pnlFontColor = nullptr;
    TZYQLabel *lblFontColor = nullptr;
    QCheckBox *chkBold = nullptr;
    QCheckBox *chkItalic = nullptr;

    QWidget *pnlBorder = nullptr;
    QLabel *lblBorder = nullptr;
    TZYQPanel *pnlFrameColor = nullptr;
    TZYQLabel *lblFrameColor = nullptr;
    QCheckBox *chkFrame = nullptr;

    QWidget *pnlBg = nullptr;
    QLabel *lblBg = nullptr;
    TZYQPanel *pnlBgColor = nullptr;
    TZYQLabel *lblBgColor = nullptr;
    TZYQPanel *pnlAlternateBgColor = nullptr;
    TZYQLabel *lblAlternateBgColor = nullptr;

    QLabel *lblInfo = nullptr;

protected:
    void showEvent(QShowEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    enum TColorTarget { ctFont, ctFrame, ctBg, ctAlternateBg };

    void UpdateTexts();
    void FillList();
    void ShowSelection();
    void SelectionChanged();
    void FontNameChanged();
    // The size as it is typed: applied at once when it lies in the range.
    void FontSizeChanged();
    // Enter, the focus leaving the field or a choice from the list: a size outside the range is clamped,
    // written back and applied.
    void FontSizeFinished();
    void ApplyFontSize(int ASize);
    void FontStyleChanged(TFont::TFontStyle AStyle, bool AOn);
    void FrameChanged();
    void ChooseColor(TColorTarget ATarget);
    void DisplayChanged();
    void ReportRequest();
    void PlaceInfo();
    // Runs AChange on the display format of every selected element.
    void ForEachDisplay(const std::function<void(TDisplay &)> &AChange);

    TPageElements FPageElements;
    bool FLoading = false;
    TColorPicker FColorPicker;
};

extern TFormDesign *FormDesign;
