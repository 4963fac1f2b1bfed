#pragma once

#include "ZyqBalloonHint.h"
#include "ZyqInnerControl.h"

#include <QLineEdit>
#include <QPointer>

// The plain line edit without a frame, with two input filters (file-name characters only, letters A to Z
// only) that remove a refused character and explain it in a balloon.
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
