#pragma once

// The editable list of filter criteria (TZYQFilter) and its rows (TFilterListItem).
//
// A row shows one criterion in three strips: the check box that switches it on or off, the link that
// chooses the file property and the plus and minus buttons; the link that chooses how it is compared
// (with a second link choosing between a text and a character class for the contains, starts and ends
// comparisons); and the value editor that fits the property and the comparison: an edit, a
// character-class choice, a number with a size unit or a unit caption, or a date and a time.
//
// The list control holds at least one row. It reads its rows into a TFilterItemList and builds them
// from one; every edit, insert and delete raises changed() once, and so does writing a whole list.
// Plus and minus never change the list inside their own click: the click queues the insert or delete,
// which runs once the click has returned.

#include "QEM.RTL.FileProperties.Filter.h"
#include "ZYQDropDownButton.h"
#include "ZYQLabel.h"
#include "ZYQPanel.h"
#include "ZYQSpinEdit.h"
#include "ZyqEdit.h"
#include "ZyqLvButton.h"

#include <QPointer>
#include <QScrollArea>

#include <memory>
#include <vector>

class QCheckBox;
class QDateEdit;
class QTimeEdit;
class TFilterListView;

// The colours and defaults the list hands to its rows.
class TItemSettings {
public:
    TItemSettings();
    TItemSettings(const TItemSettings &) = delete;
    TItemSettings &operator=(const TItemSettings &) = delete;

    TColor InnerBorder() const { return FInnerBorder; }
    void SetInnerBorder(TColor AValue) { FInnerBorder = AValue; }
    TColor OuterBorder() const { return FOuterBorder; }
    void SetOuterBorder(TColor AValue) { FOuterBorder = AValue; }
    TColor CtrlBorder() const { return FCtrlBorder; }
    void SetCtrlBorder(TColor AValue) { FCtrlBorder = AValue; }
    TColor BgColor1() const { return FBgColor1; }
    void SetBgColor1(TColor AValue) { FBgColor1 = AValue; }
    TColor BgColor2() const { return FBgColor2; }
    void SetBgColor2(TColor AValue) { FBgColor2 = AValue; }
    TColor BgColor3() const { return FBgColor3; }
    void SetBgColor3(TColor AValue) { FBgColor3 = AValue; }
    // The file property (its ordinal) of a new row.
    int DefaultTextId() const { return FDefaultTextId; }
    void SetDefaultTextId(int AValue) { FDefaultTextId = AValue; }
    // The gradients of the plus and minus buttons; writing copies.
    TGradients &BtnGradients() { return FBtnGradients; }
    const TGradients &BtnGradients() const { return FBtnGradients; }
    void SetBtnGradients(const TGradients &AValue) { FBtnGradients.Assign(AValue); }
    // The gradients of the size and character-class choices; writing copies.
    TGradients &DBtnGradients() { return FDBtnGradients; }
    const TGradients &DBtnGradients() const { return FDBtnGradients; }
    void SetDBtnGradients(const TGradients &AValue) { FDBtnGradients.Assign(AValue); }

    // Copies the seven plain values and both gradient sets.
    void Assign(const TItemSettings &ASource);
    // The colours and gradients both filter pages give their lists.
    void SetPageColors();

private:
    TColor FInnerBorder = 14866379;
    TColor FOuterBorder = 14338746;
    TColor FCtrlBorder = 12497833;
    TColor FBgColor1 = 16118509;
    TColor FBgColor2 = 16316919;
    TColor FBgColor3 = 16053234;
    int FDefaultTextId = 0;
    TGradients FBtnGradients;
    TGradients FDBtnGradients;
};

// One row: shows and edits one criterion.
class TFilterListItem : public TGradientPanel {
    Q_OBJECT
public:
    // AList gives the settings and the width; the row becomes a child of AParent (the list's content).
    TFilterListItem(TFilterListView *AList, QWidget *AParent);
    ~TFilterListItem() override;

    // A new criterion built from the row; the caller owns it.
    std::unique_ptr<TFilterItem> FilterItem() const;
    // Shows the criterion; raises no changed().
    void SetFilterItem(const TFilterItem &AValue);
    // Loads the default criterion: the list's DefaultTextId, "Enthält", the rest at their defaults.
    void ResetToDefault();

    // The items of the property link (IDs are property ordinals) and of the compare link.
    TPmItemDataList &CriteriaDataList();
    TPmItemDataList &CompareDataList();
    int CriteriaTextId() const;
    void SetCriteriaTextId(int AValue);
    int CompareTextId() const;
    void SetCompareTextId(int AValue);
    bool ShowDelBtn() const;
    void SetShowDelBtn(bool AValue);
    bool IsLoading() const { return FIsLoading; }
    // The row's place in the keyboard order of the list.
    int TabOrder() const { return FTabOrder; }

    // Rebuilds the compare items for the chosen property and chooses the editors.
    void UpdateCompareList();
    // Shows the editors that fit the chosen property and comparison.
    void UpdateEditors();
    // Translates the compare items, the character classes and the two compare-type items again; the
    // chosen identifiers stay.
    void UpdateLanguage();
    // Takes the width the list offers and sizes the links and buttons of the top strip; the row grows beyond its
    // designed height where the text field would otherwise be shorter than its font's line.
    void Remeasure();
    // The height at which the value area holds the text field whole.
    int FittingHeight() const;

    // The parts, for the list and for tests.
    QCheckBox *ChkActive() const { return FChkActive; }
    TBasicLabel *LblCriteria() const { return FLblCriteria; }
    TBasicLabel *LblCompare() const { return FLblCompare; }
    TBasicLabel *LblCompareType() const { return FLblCompareType; }
    TLvButton *BtnAdd() const { return FBtnAdd; }
    TLvButton *BtnDel() const { return FBtnDel; }
    TGradientPanel *PnlCriteria() const { return FPnlCriteria; }
    TGradientPanel *PnlCompare() const { return FPnlCompare; }
    TGradientPanel *PnlValue() const { return FPnlValue; }
    TZYQEdit *Edit() const { return FEdit; }
    TZYQSpinEdit *SpinEdit() const { return FSpinEdit; }
    TZYQLabel *LblUnit() const { return FLblUnit; }
    TZYQDropDownButton *DBtnSize() const { return FDBtnSize; }
    TZYQDropDownButton *DBtnCharType() const { return FDBtnCharType; }
    QDateEdit *DatePicker() const { return FDatePicker; }
    QTimeEdit *TimePicker() const { return FTimePicker; }

    void loaded() override;

signals:
    // The user changed the criterion (not raised while the row is being loaded).
    void changed();
    // The plus or the minus button was clicked.
    void addClicked();
    void delClicked();

private:
    friend class TFilterListView;

    void PlaceButtons();
    void NotifyRowChange();
    void CriteriaChosen(int AID);
    void CompareChosen();
    void FillCompareTypeItems();
    void FillCharTypeItems();
    bool ValueKept() const { return FKeepValue; }
    void SetTabOrderIndex(int AValue) { FTabOrder = AValue; }

    TFilterListView *FList;
    TGradientPanel *FPnlCriteria;
    QCheckBox *FChkActive;
    TBasicLabel *FLblCriteria;
    TLvButton *FBtnAdd;
    TLvButton *FBtnDel;
    TGradientPanel *FPnlCompare;
    TBasicLabel *FLblCompare;
    TBasicLabel *FLblCompareType;
    TGradientPanel *FPnlValue;
    TZYQEdit *FEdit;
    TZYQSpinEdit *FSpinEdit;
    TZYQLabel *FLblUnit;
    TZYQDropDownButton *FDBtnSize;
    TZYQDropDownButton *FDBtnCharType;
    QDateEdit *FDatePicker;
    QTimeEdit *FTimePicker;
    bool FIsLoading = false;
    int FTabOrder = 0;
    // A criterion whose comparison its property does not offer: there is nothing to edit its value
    // with, so the row gives back the value it was loaded with until the user chooses anew.
    bool FKeepValue = false;
    TCompareType FKeptCompare = cmpUnknown;
    QString FKeptText;
    TSizeUnit FKeptSizeUnit = suByte;
    TCharType FKeptCharType = chtDigit;
};

// The list of criterion rows in a vertically scrolling box.
class TFilterListView : public QScrollArea, public IControlLoading {
    Q_OBJECT
public:
    explicit TFilterListView(QWidget *AParent = nullptr);
    ~TFilterListView() override;

    int Count() const { return int(FList.size()); }
    TFilterListItem *Items(int AIndex) const { return FList.at(size_t(AIndex)); }
    // The last row; null when there is none.
    TFilterListItem *Last() const { return FList.empty() ? nullptr : FList.back(); }
    // The file properties the rows offer (ID = ordinal); the page fills it.
    TPmItemDataList &DataList() { return FDataList; }
    TItemSettings &ItemSettings() { return FItemSettings; }
    void SetItemSettings(const TItemSettings &AValue) { FItemSettings.Assign(AValue); }

    // The criteria of the rows, in row order. The list stays the control's and is valid until the next
    // read or write.
    TFilterItemList &FilterItemList();
    // Shows a copy of the criteria (one default row for an empty list); raises changed() once.
    void SetFilterItemList(const TFilterItemList &AValue);
    void LoadFromStringList(const QStringList &AList);
    void SaveToStringList(QStringList &AList, const QStringList &AProps);

    // Appends a new default row; raises changed().
    void AddItem();
    // Leaves one new default row; raises nothing.
    void Clear();
    void UpdateLanguage();
    // Gives every row the offered properties again and resets its choices to DefaultTextId.
    void UpdateCaptions();
    // Lays the rows out one below the other.
    void UpdatePositions();

    // The content widget that holds the rows.
    QWidget *Content() const { return FContent; }

    // After the form is built: an empty list gets its default row.
    void loaded() override;

signals:
    void changed();

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
    // A new font changes the rows' heights: they are laid out again.
    void changeEvent(QEvent *AEvent) override;

private:
    friend class TFilterListItem;

    TFilterListItem *CreateRow();
    void NotifyRowChange();
    void InsertRow(const QPointer<TLvButton> &AButton, bool AWithButton);
    void DeleteRow(const QPointer<TLvButton> &AButton);
    int RowOfButton(const TLvButton *AButton) const;
    void BuildRows();
    void FreeRows();

    QWidget *FContent;
    std::vector<TFilterListItem *> FList;
    TPmItemDataList FDataList;
    TFilterItemList FFilterItemList;
    TItemSettings FItemSettings;
};

class TZYQFilter : public TFilterListView {
    Q_OBJECT
public:
    using TFilterListView::TFilterListView;
};
