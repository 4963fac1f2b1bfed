/*
 * Builds message boxes from a dialog type and a button kind and shows them in one of three ways.
 * BuildRequest turns them into a TMessageBoxRequest with a translated caption, an icon, button
 * codes and default and escape choices. In no-display mode Show writes the text to stderr and
 * answers the default button. Otherwise an installed IMessageBoxService shows the request, or else
 * a QMessageBox subclass made for the call. The service pointer and the mode flag are process-wide
 * and are read anew by each Show.
 */
#include "QEM.RTL.MessageDialog.h"

#include "QEM.RTL.Translation.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace {

// Not owned here: SetMessageBoxService swaps it and hands back the previous pointer for the caller
// to restore.
IMessageBoxService *GService = nullptr;
bool GNoDisplay = false;

// mtCustom gets an empty caption, which Translated leaves empty and the stderr line of Show then
// omits.
QString CaptionOf(TMsgDlgType AType)
{
    switch (AType) {
    case mtWarning:
        return QStringLiteral("Warnung");
    case mtError:
        return QStringLiteral("Fehler");
    case mtInformation:
        return QStringLiteral("Information");
    case mtConfirmation:
        return QStringLiteral("Bestätigen");
    case mtCustom:
        break;
    }
    return QString();
}

QString Translated(const QString &AText)
{
    // Without a LanguageManager, or for empty text, the text stays as given.
    return LanguageManager && !AText.isEmpty() ? LanguageManager->Get(AText) : AText;
}

QList<int> ButtonsOf(TMsgButtonKind AKind)
{
    switch (AKind) {
    case mbkAbortRetryIgnore:
        return {idAbort, idRetry, idIgnore};
    case mbkCancelTryContinue: // shown as a single OK button
    case mbkOk:
        return {idOk};
    case mbkOkCancel:
        return {idOk, idCancel};
    case mbkRetryCancel:
        return {idRetry, idCancel};
    case mbkYesNo:
        return {idYes, idNo};
    case mbkYesNoCancel:
        return {idYes, idNo, idCancel};
    }
    // Fallback for a value outside the enumeration: a single OK.
    return {idOk};
}

QMessageBox::StandardButton QtButton(int ACode)
{
    switch (ACode) {
    case idOk:
        return QMessageBox::Ok;
    case idCancel:
        return QMessageBox::Cancel;
    case idAbort:
        return QMessageBox::Abort;
    case idRetry:
        return QMessageBox::Retry;
    case idIgnore:
        return QMessageBox::Ignore;
    case idYes:
        return QMessageBox::Yes;
    case idNo:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

// Reverse lookup that tries each code from idOk to idNo; a button with no code in that range
// answers 0.
int CodeOf(QMessageBox::StandardButton AButton)
{
    for (int Code = idOk; Code <= idNo; ++Code)
        if (QtButton(Code) == AButton)
            return Code;
    return 0;
}

// A box without an escape button ignores Escape and the close button, as the system's box does
// (Qt would otherwise pick "No" or "Abort" for them).
class TBox : public QMessageBox {
public:
    // Set from the request: true when it names no escape button.
    bool NoEscape = false;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override
    {
        // Only the cancel key sequence is swallowed; every other key goes on to QMessageBox.
        if (NoEscape && AEvent->matches(QKeySequence::Cancel))
            return;
        QMessageBox::keyPressEvent(AEvent);
    }
    void closeEvent(QCloseEvent *AEvent) override
    {
        if (NoEscape) {
            // Ignoring the close event keeps the box open until a button is clicked.
            AEvent->ignore();
            return;
        }
        QMessageBox::closeEvent(AEvent);
    }
};

class TQtMessageBoxService : public IMessageBoxService {
public:
    int ShowMessageBox(const TMessageBoxRequest &ARequest) override
    {
        TBox Box;
        Box.setWindowTitle(ARequest.Caption);
        Box.setText(ARequest.Text);
        switch (ARequest.Icon) {
        case mbiNone:
            Box.setIcon(QMessageBox::NoIcon);
            break;
        case mbiWarning:
            Box.setIcon(QMessageBox::Warning);
            break;
        case mbiError:
            Box.setIcon(QMessageBox::Critical);
            break;
        case mbiInformation:
            Box.setIcon(QMessageBox::Information);
            break;
        case mbiQuestion:
            Box.setIcon(QMessageBox::Question);
            break;
        }
        for (int Code : ARequest.Buttons)
            Box.addButton(QtButton(Code));
        // Box.button finds only added buttons, so a default that is not among Buttons leaves no
        // default set.
        if (QAbstractButton *Default = Box.button(QtButton(ARequest.DefaultButton)))
            Box.setDefaultButton(static_cast<QPushButton *>(Default));
        if (ARequest.EscapeButton)
            Box.setEscapeButton(QtButton(ARequest.EscapeButton));
        Box.NoEscape = ARequest.EscapeButton == 0;
        Box.exec();
        // clickedButton is null when the box ended without a click, and CodeOf answers 0 for a
        // button it does not know.
        const int Code = Box.clickedButton() ? CodeOf(Box.standardButton(Box.clickedButton())) : 0;
        // Without a known click the escape code is the answer, else the default one.
        return Code ? Code : (ARequest.EscapeButton ? ARequest.EscapeButton : ARequest.DefaultButton);
    }
};

int Show(const TMessageBoxRequest &ARequest)
{
    if (GNoDisplay) {
        // One line, "Caption: Text", or the text alone when there is no caption.
        const QString Line =
            ARequest.Caption.isEmpty() ? ARequest.Text : ARequest.Caption + QStringLiteral(": ") + ARequest.Text;
        std::fprintf(stderr, "%s\n", qUtf8Printable(Line));
        std::fflush(stderr);
        // No one can choose, so the default, which BuildRequest sets to the first button, is the
        // answer.
        return ARequest.DefaultButton;
    }
    if (GService)
        return GService->ShowMessageBox(ARequest);
    // A fresh service on the stack for each call when none is installed.
    TQtMessageBoxService Qt;
    return Qt.ShowMessageBox(ARequest);
}

} // namespace

IMessageBoxService *SetMessageBoxService(IMessageBoxService *AService)
{
    IMessageBoxService *Previous = GService;
    GService = AService;
    return Previous;
}

void SetNoDisplayMode(bool AValue) { GNoDisplay = AValue; }

bool NoDisplayMode() { return GNoDisplay; }

TMessageBoxRequest TMessageHelper::BuildRequest(const QString &AMessage, TMsgDlgType ADlgType,
                                                TMsgButtonKind AButtonKind)
{
    TMessageBoxRequest Request;
    Request.Text = AMessage;
    Request.Caption = Translated(CaptionOf(ADlgType));
    Request.DlgType = ADlgType;
    switch (ADlgType) {
    case mtWarning:
        Request.Icon = mbiWarning;
        break;
    case mtError:
        Request.Icon = mbiError;
        break;
    case mtInformation:
    case mtConfirmation: // the information icon, not the question mark
        Request.Icon = mbiInformation;
        break;
    case mtCustom:
        Request.Icon = mbiNone;
        break;
    }
    Request.Buttons = ButtonsOf(AButtonKind);
    // ButtonsOf never answers an empty list, so first() has an element: idYes for mbkYesNo,
    // idAbort for mbkAbortRetryIgnore.
    Request.DefaultButton = Request.Buttons.first();
    // Cancel is the escape wherever it is present, and a lone OK is its own escape; mbkYesNo and
    // mbkAbortRetryIgnore get no escape button here.
    if (Request.Buttons.contains(idCancel))
        Request.EscapeButton = idCancel;
    else if (Request.Buttons == QList<int>{idOk})
        Request.EscapeButton = idOk;
    return Request;
}

int TMessageHelper::GetMessageBoxResult(const QString &AMessage, TMsgDlgType ADlgType, TMsgButtonKind AButtonKind)
{
    return Show(BuildRequest(AMessage, ADlgType, AButtonKind));
}

int ShowMessageBox(const QString &AMessage, TMsgDlgType ADlgType, TMsgButtonKind AButtonKind)
{
    // BuildRequest is static; the helper object only carries the call.
    TMessageHelper Helper;
    return Helper.GetMessageBoxResult(AMessage, ADlgType, AButtonKind);
}

int ShowMessageDlg(const QString &AText, TMsgDlgType ADlgType)
{
    TMessageBoxRequest Request = TMessageHelper::BuildRequest(AText, ADlgType, mbkOk);
    // Unlike BuildRequest's mapping, a confirmation here shows the question icon; the buttons stay
    // a single OK.
    if (ADlgType == mtConfirmation)
        Request.Icon = mbiQuestion;
    return Show(Request);
}

void RegisterMessageDialogTexts()
{
    // LanguageManager is used directly, so it must be set before this call.
    for (const char *Text : {"Auf alle anwenden", "Warnung", "Fehler", "Information", "Bestätigen"})
        LanguageManager->Add(QString::fromUtf8(Text));
}
