#pragma once

// The spin edit: a whole number with a prefix and a suffix (the pages show lengths as "25 mm"), limits,
// arrow buttons that repeat faster and faster while held, and keyboard stepping.
//
// Value, MinValue, MaxValue and Increment are 64-bit, so a file size beyond 2 GiB survives a round trip
// through the filter rows. Equal limits (the defaults 0 and 0) mean no limits.
//
// While the edit has the focus it shows the bare number; otherwise Prefix + number + Suffix. Typing
// accepts digits and backspace; "-" typed at the start negates the value; every key released sets the
// value from the text (MinValue when the text is no number), the up and down keys step it. Leaving the
// edit takes the text the same way.
//
// Signals: changed() after every Value write that changes or clamps the value (also when the clamp
// gives back the old value); Reset is silent.
//
// Building one in code: create a TZYQSpinEdit, set its object name, MaxValue, MinValue, Suffix and
// TabStop where the form does, connect changed(). The spin edit itself never takes the focus: Tab and
// clicks reach its inner edit (its focus proxy). The inner parts have no names; the hint component
// reports the spin edit.

#include "ZYQCmdImage.h"
#include "ZyqInnerControl.h"
#include "ZyqPaneledEdit.h"

#include <QTimer>

#include <cstdint>

enum TDirKind { dkUp, dkDown };

// An arrow button of the spin edit.
class TUpDownButton : public TZYQImageButton, public IInnerControl {
    Q_OBJECT
public:
    TUpDownButton(TDirKind AKind, QWidget *AParent = nullptr);

    TDirKind Kind() const { return FKind; }

protected:
    // The image button, then a filled arrow in the middle.
    void Paint(TCanvas &ACanvas) override;

private:
    TDirKind FKind;
};

class TCustomSpinEdit : public TGradientPanel {
    Q_OBJECT
public:
    // 60 × 24, white, a rounded silver border.
    explicit TCustomSpinEdit(QWidget *AParent = nullptr);
    ~TCustomSpinEdit() override;

    int64_t Value() const { return FValue; }
    void SetValue(int64_t AValue);
    int64_t MinValue() const { return FMinValue; }
    void SetMinValue(int64_t AValue);
    int64_t MaxValue() const { return FMaxValue; }
    void SetMaxValue(int64_t AValue);
    // The step of the arrows and of the up and down keys (1).
    int64_t Increment() const { return FIncrement; }
    void SetIncrement(int64_t AValue) { FIncrement = AValue; }
    QString Prefix() const { return FPrefix; }
    void SetPrefix(const QString &AValue);
    QString Suffix() const { return FSuffix; }
    void SetSuffix(const QString &AValue);
    // False makes the edit read-only and refuses every typed character.
    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool AValue);
    // Whether Tab reaches the inner edit.
    void SetTabStop(bool AValue) override;

    // Value := MinValue without changed(), shown at once.
    void Reset();

    TPaneledEdit *PaneledEdit() const { return FPaneledEdit; }
    TBasicEdit *Edit() const { return FPaneledEdit->Edit(); }
    TUpDownButton *UpButton() const { return FUpButton; }
    TUpDownButton *DownButton() const { return FDownButton; }

    // The time to the next repeat of a held arrow (400 ms while none is held).
    int RepeatInterval() const { return FInterval; }
    // The repeat interval after AInterval: seven tenths of it, not below 100 ms, while an arrow is held
    // (ARepeating); 400 ms otherwise.
    static int NextRepeatInterval(int AInterval, bool ARepeating);

signals:
    void changed();

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    // The text as a number; MinValue when it is none.
    int64_t TextValue() const;
    // Adds ASteps increments (negative: subtracts), stopping at the ends of the 64-bit range.
    void Step(int ASteps);
    void ShowValue();
    void ShowText(const QString &AText);
    void AdjustInterval();
    void PlaceParts();
    void ArrowPressed(TDirKind AKind);
    void ArrowReleased(TDirKind AKind);
    bool KeyPress(QKeyEvent *AEvent);
    void KeyRelease(QKeyEvent *AEvent);

    int64_t FValue = 0;
    int64_t FMinValue = 0;
    int64_t FMaxValue = 0;
    int64_t FIncrement = 1;
    QString FPrefix;
    QString FSuffix;
    bool FEditorEnabled = true;
    bool FDestroying = false;
    int FInterval = 400;
    TPaneledEdit *FPaneledEdit;
    TUpDownButton *FUpButton;
    TUpDownButton *FDownButton;
    QTimer FUpTimer;
    QTimer FDownTimer;
};

class TZYQSpinEdit : public TCustomSpinEdit {
    Q_OBJECT
public:
    using TCustomSpinEdit::TCustomSpinEdit;
};
