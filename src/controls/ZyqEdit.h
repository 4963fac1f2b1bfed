#pragma once

// The single-line edits of the forms.
// - TBasicEdit: the plain line edit without a frame, with two input filters (file-name characters
//   only, letters A to Z only) that remove a refused character and explain it in a balloon.
// - TPaneledEdit: a TBasicEdit centred vertically on a white panel, as high as its font needs.
// - TBorderedEdit / TZYQEdit: that panel inside a rounded border that turns blue (15451550) while the
//   edit has the focus or the pointer, and back to BorderColor afterwards.
//
// Building one in code: create a TZYQEdit, give it its object name (the hint component and the
// language manager find it by that name), its design size, BorderColor and Color where the form sets
// them, then connect changed() and keyUp(). Hint and TextHint are the texts the language manager
// translates. The inner parts have no names: the hint component reports the outer edit.
//
// Signals: changed() follows every change of the text, also one made by a program (as
// QLineEdit::textChanged does; SetText with the current text is no change); a filter that removes a
// character changes the text once more. keyUp(key, modifiers) comes with every key released in the
// edit (not for the releases of a held key's repeats).

#include "ZYQPanel.h"

#include <QLineEdit>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QTimer>

// Marks the inner parts of composite controls, so the hint component reports the outer control.
class IInnerControl {
public:
    virtual ~IInnerControl() = default;
};

// The hint a refused character opens: a bold title and a description in a box above a screen position,
// its tip pointing down at it (below it, pointing up, when there is no room above). It appears Delay
// milliseconds after ShowHint and goes HideAfter milliseconds later, when its owner is hidden, or on a
// click.
class TBalloonHint final : public QWidget {
    Q_OBJECT
public:
    // Delay 100 ms, hidden after 4000 ms. The balloon belongs to AOwner and goes when AOwner is hidden.
    explicit TBalloonHint(QWidget *AOwner);

    QString Title() const { return FTitle; }
    void SetTitle(const QString &AValue);
    // Lines are separated by "\n"; a closing line break adds no empty line.
    QString Description() const { return FDescription; }
    void SetDescription(const QString &AValue);
    int Delay() const { return FDelayTimer.interval(); }
    int HideAfter() const { return FHideTimer.interval(); }
    // The screen position the tip points at.
    QPoint Anchor() const { return FAnchor; }
    // Whether the balloon waits for its delay to end.
    bool Pending() const { return FDelayTimer.isActive(); }

    // Shows the balloon at AAnchor (screen coordinates) after the delay; an open balloon goes first.
    void ShowHint(const QPoint &AAnchor);
    void HideHint();
    // The outline of the box and its tip, in the balloon's own coordinates (also its window mask).
    QRegion Shape() const;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;

private:
    void Popup();
    QPainterPath Outline() const;
    QSize TextSize() const;
    QStringList Lines() const;

    QString FTitle;
    QString FDescription;
    QPoint FAnchor;
    // The tip at the box's top edge (the balloon below its anchor).
    bool FTipAbove = false;
    int FTipX = 0;
    QTimer FDelayTimer;
    QTimer FHideTimer;
};

class TBasicEdit : public QLineEdit, public IInnerControl {
    Q_OBJECT
public:
    explicit TBasicEdit(QWidget *AParent = nullptr);

    // Removes the characters a file name cannot hold (\ / : * ? " < > | and control characters).
    bool OnlyFileNames() const { return FOnlyFileNames; }
    void SetOnlyFileNames(bool AValue);
    // Keeps only the letters A to Z and a to z (without OnlyFileNames).
    bool OnlyLetters() const { return FOnlyLetters; }
    void SetOnlyLetters(bool AValue);
    // Typing accepts digits only.
    bool OnlyNumbers() const;
    void SetOnlyNumbers(bool AValue);
    // A character in its place hides the text (the system's password character is shown); 0 shows it.
    QChar PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(QChar AValue);
    // Kept for the forms that set it; Tab always moves the focus on.
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool AValue) { FWantTabs = AValue; }

    // The balloon of the last refused character: title " " + "Unzulässiges Zeichen" (translated), the
    // description naming what the edit accepts. Null until a character was refused.
    TBalloonHint *BalloonHint() const { return FBalloonHint; }
    QString BalloonTitle() const;
    QString BalloonDescription() const;

signals:
    // True when the edit gets the focus or the pointer; false when it loses the focus, and when the
    // pointer leaves while it has no focus.
    void stateChanged(bool AActive);
    void changed();
    void keyUp(int AKey, Qt::KeyboardModifiers AModifiers);

protected:
    void focusInEvent(QFocusEvent *AEvent) override;
    void focusOutEvent(QFocusEvent *AEvent) override;
    void enterEvent(QEnterEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;
    void keyReleaseEvent(QKeyEvent *AEvent) override;

private:
    void TextChanged();
    void ApplyInputFilters();
    // Puts AText in place of the text, the caret moved by the change in length.
    void ReplaceKeepingCaret(const QString &AText);
    void ShowBalloon(const QString &ADescription);

    bool FOnlyFileNames = false;
    bool FOnlyLetters = false;
    bool FWantTabs = false;
    QChar FPasswordChar;
    QPointer<TBalloonHint> FBalloonHint;
};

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

class TBorderedEdit : public TGradientPanel {
    Q_OBJECT
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(QString TextHint READ TextHint WRITE SetTextHint)
public:
    // 121 × 24, white, a rounded border in 14603725 with one pixel of border width and padding, a tab stop.
    explicit TBorderedEdit(QWidget *AParent = nullptr);
    ~TBorderedEdit() override;

    TPaneledEdit *PaneledEdit() const { return FPaneledEdit; }
    TBasicEdit *Edit() const { return FPaneledEdit->Edit(); }

    // The text's alignment in the edit.
    Qt::Alignment Alignment() const;
    void SetAlignment(Qt::Alignment AValue);
    bool OnlyFileNames() const { return Edit()->OnlyFileNames(); }
    void SetOnlyFileNames(bool AValue) { Edit()->SetOnlyFileNames(AValue); }
    bool OnlyLetters() const { return Edit()->OnlyLetters(); }
    void SetOnlyLetters(bool AValue) { Edit()->SetOnlyLetters(AValue); }
    bool OnlyNumbers() const { return Edit()->OnlyNumbers(); }
    void SetOnlyNumbers(bool AValue) { Edit()->SetOnlyNumbers(AValue); }
    // The border's colour while the edit has neither the focus nor the pointer. Writing it also brings
    // the active colour back to 15451550.
    TColor BorderColor() const { return FInactiveBorderColor; }
    void SetBorderColor(TColor AValue);
    TColor ActiveBorderColor() const { return FActiveBorderColor; }
    int MaxLength() const { return Edit()->maxLength(); }
    void SetMaxLength(int AValue) { Edit()->setMaxLength(AValue); }
    QChar PasswordChar() const { return Edit()->PasswordChar(); }
    void SetPasswordChar(QChar AValue) { Edit()->SetPasswordChar(AValue); }
    bool ReadOnly() const { return Edit()->isReadOnly(); }
    void SetReadOnly(bool AValue) { Edit()->setReadOnly(AValue); }
    // The background of the edit and of its panels (Color() reads it).
    void SetColor(TColor AValue);
    // Whether Tab reaches the edit; a click always does.
    void SetTabStop(bool AValue) override;
    QString Text() const { return Edit()->text(); }
    // Writes only a different text, so the caret stays where it is otherwise.
    void SetText(const QString &AValue);
    // Shown in grey while the edit is empty.
    QString TextHint() const { return Edit()->placeholderText(); }
    void SetTextHint(const QString &AValue) { Edit()->setPlaceholderText(AValue); }
    bool WantTabs() const { return Edit()->WantTabs(); }
    void SetWantTabs(bool AValue) { Edit()->SetWantTabs(AValue); }
    // The control's hint text; the status bar shows hints, so the edit shows no tooltip for it.
    QString Hint() const { return FHint; }
    void SetHint(const QString &AValue) { FHint = AValue; }

    void Clear() { Edit()->clear(); }
    void SelectAll() { Edit()->selectAll(); }

signals:
    void changed();
    void keyUp(int AKey, Qt::KeyboardModifiers AModifiers);

protected:
    void mousePressEvent(QMouseEvent *AEvent) override;

private:
    void EditStateChanged(bool AActive);

    TPaneledEdit *FPaneledEdit;
    TColor FInactiveBorderColor = 14603725;
    TColor FActiveBorderColor = 15451550;
    QString FHint;
};

class TZYQEdit : public TBorderedEdit {
    Q_OBJECT
public:
    using TBorderedEdit::TBorderedEdit;
};
