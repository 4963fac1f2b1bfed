#pragma once

// The single-line edits of the forms: TBorderedEdit / TZYQEdit, a TPaneledEdit (ZyqPaneledEdit.h: a
// TBasicEdit centred vertically on a white panel, as high as its font needs) inside a rounded border that
// turns blue (15451550) while the edit has the focus or the pointer, and back to BorderColor afterwards.
// The input filters and their balloon belong to the TBasicEdit inside (ZyqBasicEdit.h).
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
#include "ZyqPaneledEdit.h"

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
    // The height at which the text line shows whole inside the border and padding.
    int FittingHeight() const;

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

// The name the forms use; kept beside TBorderedEdit, whose every member it publishes unchanged.
class TZYQEdit : public TBorderedEdit {
    Q_OBJECT
public:
    using TBorderedEdit::TBorderedEdit;
};
