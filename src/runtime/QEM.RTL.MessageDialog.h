#pragma once

// System message boxes: the caption is the translated name of the dialog type, the buttons come from a
// closed set, and the result is the system's code of the pressed button. The caller passes the message
// already translated. Boxes go through a replaceable service so tests can answer them; without a display
// (command mode) they write their text to standard error and take their default answer.

#include <QList>
#include <QString>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgButtonKind {
    mbkAbortRetryIgnore,
    mbkCancelTryContinue,
    mbkOk,
    mbkOkCancel,
    mbkRetryCancel,
    mbkYesNo,
    mbkYesNoCancel
};

// The system's codes of the pressed button.
enum : int { idOk = 1, idCancel = 2, idAbort = 3, idRetry = 4, idIgnore = 5, idYes = 6, idNo = 7 };

enum TMsgBoxIcon { mbiNone, mbiWarning, mbiError, mbiInformation, mbiQuestion };

// One box as it is to be shown.
struct TMessageBoxRequest {
    QString Text;
    QString Caption;
    TMsgDlgType DlgType = mtCustom;
    TMsgBoxIcon Icon = mbiNone;
    QList<int> Buttons;    // button codes in the order shown
    int DefaultButton = 0; // the first button, taken by Enter and in command mode without a display
    int EscapeButton = 0;  // taken by Escape and the close button; 0: both do nothing
};

class IMessageBoxService {
public:
    virtual ~IMessageBoxService() = default;
    // Shows the box and returns the code of the pressed button.
    virtual int ShowMessageBox(const TMessageBoxRequest &ARequest) = 0;
};

// Replaces the service (not owned) and returns the previous one; null restores Qt's message boxes.
IMessageBoxService *SetMessageBoxService(IMessageBoxService *AService);

// Set by command mode when there is no display: boxes never wait then.
void SetNoDisplayMode(bool AValue);
bool NoDisplayMode();

class TMessageHelper {
public:
    int GetMessageBoxResult(const QString &AMessage, TMsgDlgType ADlgType, TMsgButtonKind AButtonKind);
    static TMessageBoxRequest BuildRequest(const QString &AMessage, TMsgDlgType ADlgType, TMsgButtonKind AButtonKind);
};

int ShowMessageBox(const QString &AMessage, TMsgDlgType ADlgType, TMsgButtonKind AButtonKind);

// The standard message dialog for warnings, errors and notes: the already translated text, the
// translated caption of the type, and an OK button.
int ShowMessageDlg(const QString &AText, TMsgDlgType ADlgType);

// Registers the unit's German texts with the language manager (start-up table).
void RegisterMessageDialogTexts();
