/*
 * Checks the message-box front end in two ways. MessageDialogTest installs TAnsweringService in
 * place of the real box: each call's caption, icon, buttons, default and escape codes can then be
 * read from the recorded request, and the answer is scripted. MessageDialogQt installs no service,
 * so a real QMessageBox appears, and a TModalAnswer callback inspects it and presses a button
 * while it is modal. Each fixture puts back the service that was installed before.
 * MessageDialogTest also turns no-display mode off and sets the language back to German, so later
 * tests start from the same state.
 */
#include "QEM.RTL.MessageDialog.h"

#include "QEM.RTL.Translation.h"
#include "TestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Answers every box with a fixed code and keeps what it was asked.
struct TAnsweringService : IMessageBoxService {
    // The code returned for every box. Tests set it before each call.
    int Answer = idOk;
    // Every request in call order. Tests inspect the last one.
    QList<TMessageBoxRequest> Asked;
    int ShowMessageBox(const TMessageBoxRequest &ARequest) override
    {
        Asked.append(ARequest);
        return Answer;
    }
};

class MessageDialogTest : public ::testing::Test {
protected:
    TAnsweringService Service;
    IMessageBoxService *Previous = nullptr;
    // SetMessageBoxService returns the service it replaces, which is kept so TearDown can
    // reinstall it.
    void SetUp() override { Previous = SetMessageBoxService(&Service); }
    void TearDown() override
    {
        SetMessageBoxService(Previous);
        SetNoDisplayMode(false);
        LanguageManager->SetLanguage(lngDe);
    }
};

// Qt's own boxes, answered by the tests.
class MessageDialogQt : public ::testing::Test {
protected:
    // A null service means no replacement, so the real QMessageBox is shown.
    void SetUp() override { Previous = SetMessageBoxService(nullptr); }
    void TearDown() override { SetMessageBoxService(Previous); }
    IMessageBoxService *Previous = nullptr;
};

} // namespace

TEST_F(MessageDialogTest, CaptionIconAndButtonsPerTypeAndKind)
{
    struct TTypeCase {
        TMsgDlgType Type;
        QString Caption;
        TMsgBoxIcon Icon;
    };
    // Captions are German because that is the language in effect. Confirmation shares the
    // information icon, and a custom box has neither caption nor icon.
    const TTypeCase Types[] = {
        {mtWarning, "Warnung", mbiWarning},
        {mtError, "Fehler", mbiError},
        {mtInformation, "Information", mbiInformation},
        {mtConfirmation, "Bestätigen", mbiInformation},
        {mtCustom, "", mbiNone},
    };
    for (const TTypeCase &Case : Types) {
        Service.Answer = idYes;
        EXPECT_EQ(ShowMessageBox("Text", Case.Type, mbkYesNo), idYes);
        const TMessageBoxRequest &Asked = Service.Asked.last();
        EXPECT_EQ(Asked.Caption, Case.Caption);
        EXPECT_EQ(Asked.Icon, Case.Icon) << Case.Caption.toStdString();
        EXPECT_EQ(Asked.Text, QStringLiteral("Text"));
    }

    struct TKindCase {
        TMsgButtonKind Kind;
        QList<int> Buttons;
        int Escape;
    };
    // The default is always the first button. An escape code of 0 marks kinds without a
    // cancel-like button, which Escape cannot close. mbkCancelTryContinue comes down to a single
    // Ok.
    const TKindCase Kinds[] = {
        {mbkAbortRetryIgnore, {idAbort, idRetry, idIgnore}, 0},
        {mbkCancelTryContinue, {idOk}, idOk},
        {mbkOk, {idOk}, idOk},
        {mbkOkCancel, {idOk, idCancel}, idCancel},
        {mbkRetryCancel, {idRetry, idCancel}, idCancel},
        {mbkYesNo, {idYes, idNo}, 0},
        {mbkYesNoCancel, {idYes, idNo, idCancel}, idCancel},
    };
    for (const TKindCase &Case : Kinds) {
        // Answering with the last button shows that the service's answer is returned unchanged.
        Service.Answer = Case.Buttons.last();
        EXPECT_EQ(ShowMessageBox("Text", mtWarning, Case.Kind), Case.Buttons.last());
        const TMessageBoxRequest &Asked = Service.Asked.last();
        EXPECT_EQ(Asked.Buttons, Case.Buttons) << Case.Kind;
        EXPECT_EQ(Asked.DefaultButton, Case.Buttons.first()) << Case.Kind;
        EXPECT_EQ(Asked.EscapeButton, Case.Escape) << Case.Kind;
    }
}

TEST_F(MessageDialogTest, CaptionsFollowTheLanguage)
{
    // "Bestätigen" is already a registered text before any language file is loaded.
    ASSERT_TRUE(LanguageManager->Texts().contains(QStringLiteral("Bestätigen")));
    LanguageManager->Load(QStringLiteral(QUILLON_SOURCE_DIR "/resources/languages.xml"));
    LanguageManager->SetLanguage(lngEn);
    ShowMessageBox("Text", mtConfirmation, mbkOk);
    EXPECT_EQ(Service.Asked.last().Caption, QStringLiteral("Confirm"));
    ShowMessageDlg("Text", mtError);
    EXPECT_EQ(Service.Asked.last().Caption, QStringLiteral("Error"));
    // Switching back gives German captions again without reloading the file.
    LanguageManager->SetLanguage(lngDe);
    ShowMessageDlg("Text", mtError);
    EXPECT_EQ(Service.Asked.last().Caption, QStringLiteral("Fehler"));
}

TEST_F(MessageDialogTest, StandardDialogShowsOkOnly)
{
    for (TMsgDlgType Type : {mtWarning, mtError, mtInformation}) {
        Service.Answer = idOk;
        EXPECT_EQ(ShowMessageDlg(QStringLiteral("Datei fehlt"), Type), idOk);
        EXPECT_EQ(Service.Asked.last().Buttons, QList<int>{idOk});
        EXPECT_EQ(Service.Asked.last().Text, QStringLiteral("Datei fehlt"));
    }
}

TEST_F(MessageDialogTest, WithoutDisplayTheTextGoesToStandardErrorAndTheDefaultIsTaken)
{
    // In no-display mode the service is never asked. The default button is returned (Yes for a
    // Yes/No box), and "Caption: Text" goes to standard error.
    SetNoDisplayMode(true);
    // Capture must start before the calls. GetCapturedStderr ends it and returns everything
    // written in between.
    testing::internal::CaptureStderr();
    const int YesNo = ShowMessageBox(QStringLiteral("Überschreiben?"), mtConfirmation, mbkYesNo);
    const int Ok = ShowMessageDlg(QStringLiteral("Profil fehlt"), mtError);
    const std::string Err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(YesNo, idYes);
    EXPECT_EQ(Ok, idOk);
    EXPECT_TRUE(Service.Asked.isEmpty());
    EXPECT_NE(Err.find("Bestätigen: Überschreiben?"), std::string::npos) << Err;
    EXPECT_NE(Err.find("Fehler: Profil fehlt"), std::string::npos) << Err;
}

TEST_F(MessageDialogQt, PressedButtonGivesTheSystemCode)
{
    struct TCase {
        TMsgButtonKind Kind;
        QMessageBox::StandardButton Press;
        int Expected;
        int ButtonCount;
    };
    // Kinds that offer a single Ok or two buttons are included, so the button count shown is
    // checked as well as the code.
    const TCase Cases[] = {
        {mbkYesNoCancel, QMessageBox::No, idNo, 3},
        {mbkYesNoCancel, QMessageBox::Yes, idYes, 3},
        {mbkYesNoCancel, QMessageBox::Cancel, idCancel, 3},
        {mbkAbortRetryIgnore, QMessageBox::Retry, idRetry, 3},
        {mbkAbortRetryIgnore, QMessageBox::Ignore, idIgnore, 3},
        {mbkCancelTryContinue, QMessageBox::Ok, idOk, 1},
        {mbkRetryCancel, QMessageBox::Retry, idRetry, 2},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Kind);
        QString Title;
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        int ButtonCount = 0;
        // The callback records the title, icon and button count, then presses the requested
        // button. If that button is missing, done(0) closes the box, so the test cannot hang.
        TModalAnswer<QMessageBox> Answer([&](QMessageBox *Box) {
            Title = Box->windowTitle();
            Icon = Box->icon();
            ButtonCount = int(Box->buttons().size());
            if (QAbstractButton *Button = Box->button(Case.Press))
                Button->click();
            else
                Box->done(0);
        });
        EXPECT_EQ(ShowMessageBox(QStringLiteral("Text"), mtConfirmation, Case.Kind), Case.Expected);
        // Answered confirms the callback ran; otherwise the recorded values would still be their
        // initial ones.
        ASSERT_TRUE(Answer.Answered());
        EXPECT_EQ(Title, QStringLiteral("Bestätigen"));
        EXPECT_EQ(Icon, QMessageBox::Information);
        EXPECT_EQ(ButtonCount, Case.ButtonCount);
    }
}

TEST_F(MessageDialogQt, EscapeClosesOnlyBoxesWithCancelOrASingleOk)
{
    // Yes/No: Escape and the close button are ignored, the box waits for an answer.
    bool StillOpen = false;
    {
        TModalAnswer<QMessageBox> Answer([&](QMessageBox *Box) {
            QTest::keyClick(Box, Qt::Key_Escape);
            Box->close();
            // The box is still visible after both Escape and close, which shows that both were
            // ignored.
            StillOpen = Box->isVisible();
            // Pressing No then ends the box, so the call returns.
            Box->button(QMessageBox::No)->click();
        });
        EXPECT_EQ(ShowMessageBox(QStringLiteral("Text"), mtWarning, mbkYesNo), idNo);
        EXPECT_TRUE(StillOpen);
    }
    // With a Cancel button Escape gives idCancel, and with a single Ok it gives idOk.
    for (const auto &[Kind, Expected] : {std::pair{mbkYesNoCancel, int(idCancel)}, std::pair{mbkOk, int(idOk)}}) {
        TModalAnswer<QMessageBox> Answer([](QMessageBox *Box) { QTest::keyClick(Box, Qt::Key_Escape); });
        EXPECT_EQ(ShowMessageBox(QStringLiteral("Text"), mtWarning, Kind), Expected) << Kind;
    }
}
