#include "uQuillonMain.h"

#include "AppTestFixture.h"
#include "QEM.RTL.Translation.h"
#include "frmMain.h"
#include "frmPreviewFR.h"
#include "modData.h"
#include "uPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QSet>

#include "ReportEngine.h"
#include "XmlDocument.h"

#include <new>
#include <stdexcept>

namespace {

class StartUpTest : public AppTest {};

class TThrowingObject : public QObject {
public:
    std::function<void()> Throw;

protected:
    void customEvent(QEvent *) override { Throw(); }
};

struct TThrowingReceiver : IReadStateInfo {
    void OnStateChanged() override
    {
        if (ActionStates->ActionToExecute() == ActionStates->UpdateFilter.Description())
            throw std::bad_alloc();
    }
};

QString DesktopReportFile()
{
    TSystemPaths Paths;
    GetSystemPaths(Paths);
    return Paths.Desktop + QStringLiteral("Quillon Fehlerbericht.txt");
}

TEST_F(StartUpTest, FormsAreMadeInOrderAndDockedAndTheSchedulerRuns)
{
    Start();
    const QStringList Names = CreatedFormNames();
    ASSERT_GE(Names.size(), 3);
    EXPECT_EQ(Names.first(), QStringLiteral("FormMain"));
    EXPECT_EQ(Names.at(1), QStringLiteral("FormPreviewFR"));
    EXPECT_EQ(Names.last(), QStringLiteral("dmData"));
    ASSERT_NE(FormMain, nullptr);
    ASSERT_NE(FormPreviewFR, nullptr);
    EXPECT_EQ(FormPreviewFR->parentWidget(), FormMain->findChild<QWidget *>(QStringLiteral("pnlPreview")));
    EXPECT_TRUE(FormPreviewFR->isVisibleTo(FormMain));
    EXPECT_EQ(FormPreviewFR->frxReport1()->Author, QStringLiteral("Quillon"));
    // The loop shows the window; making it does not.
    EXPECT_FALSE(FormMain->isVisible());
    EXPECT_FALSE(FormMain->CommandMode());
    EXPECT_EQ(FormMain->windowTitle(), QStringLiteral("Quillon"));
    EXPECT_TRUE(ActionHandler->Enabled());
    EXPECT_TRUE(ActionHandler->TimerActive());
}

TEST_F(StartUpTest, StartWithoutFilesSendsTheStartMessagesInOrder)
{
    Start();
    EXPECT_FALSE(Bus.Messages.contains(msgSettingsLoaded));
    // The default profile is missing; the load is announced all the same, before the start messages.
    ASSERT_TRUE(Bus.Messages.contains(msgProfileLoaded));
    EXPECT_LT(Bus.Messages.indexOf(msgProfileLoaded), Bus.Messages.indexOf(msgLanguageChanged));
    // Receivers answer some of them with messages of their own, which arrive in between.
    const QList<int32_t> Start = {msgLanguageChanged, msgOptionsChanged, msgAdjustLayout};
    QList<int32_t> Seen;
    for (int32_t Msg : Bus.Messages)
        if (Start.contains(Msg))
            Seen << Msg;
    EXPECT_EQ(Seen, Start);
    EXPECT_EQ(LanguageManager->Language(), lngDe);
    EXPECT_TRUE(dmData->HelpFile().endsWith(QStringLiteral("/Languages/lngDe/help-de.chm")))
        << dmData->HelpFile().toStdString();
    EXPECT_EQ(TCrashReporter::ReportFileName(), DesktopReportFile());
}

TEST_F(StartUpTest, CrashTextsStayGermanWhenTheLanguageIsEnglish)
{
    {
        TOptions English;
        English.SetLanguageType(lngEn);
        English.SetLanguageChosen(true);
        ASSERT_TRUE(English.Save());
    }
    Start();
    EXPECT_EQ(LanguageManager->Language(), lngEn);
    EXPECT_TRUE(dmData->HelpFile().endsWith(QStringLiteral("/Languages/lngEn/help-en.chm")))
        << dmData->HelpFile().toStdString();
    EXPECT_EQ(TCrashReporter::ReportFileName(), DesktopReportFile());
    const TCrashDialogTexts Texts = TCrashReporter::DialogTexts();
    EXPECT_EQ(Texts.Message, QStringLiteral("Im Programm ist ein Fehler aufgetreten. Bitte senden Sie uns den "
                                            "Fehlerbericht, damit wir den Fehler schnellstmöglich beheben können!"));
    EXPECT_EQ(Texts.SendButton, QStringLiteral("Fehlerbericht senden"));
    EXPECT_EQ(Texts.ShowButton, QStringLiteral("Fehlerbericht zeigen"));
    EXPECT_EQ(Texts.ContinueButton, QStringLiteral("Anwendung fortsetzen"));
    EXPECT_EQ(Texts.RestartButton, QStringLiteral("Programm neustarten"));
    EXPECT_EQ(Texts.CloseButton, QStringLiteral("Programm beenden"));
    // Other texts follow the language.
    EXPECT_EQ(LanguageManager->Get(QStringLiteral("Programm beenden")), QStringLiteral("Close program"));
}

TEST_F(StartUpTest, OutOfMemoryShowsItsBoxAndTheProgramGoesOn)
{
    Start();
    QFile::remove(DesktopReportFile());
    const QString Expected = LanguageManager->Get(QString::fromUtf8(COutOfMemoryText));

    // From an event.
    TThrowingObject Target;
    Target.Throw = [] { throw std::bad_alloc(); };
    QCoreApplication::postEvent(&Target, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&Target);
    ASSERT_EQ(Boxes.Asked.size(), 1);
    EXPECT_EQ(Boxes.Asked.last().Text, Expected);
    EXPECT_EQ(Boxes.Asked.last().DlgType, mtError);
    EXPECT_EQ(Boxes.Asked.last().Buttons, QList<int>{idOk});

    // From an action of the scheduler, which goes on ticking.
    TThrowingReceiver Receiver;
    ActionHandler->AddReceiver(&Receiver);
    ActionStates->UpdateFilter.MarkAsPlanned();
    ActionHandler->TimerTick();
    ActionHandler->RemoveReceiver(&Receiver);
    ASSERT_EQ(Boxes.Asked.size(), 2);
    EXPECT_EQ(Boxes.Asked.last().Text, Expected);
    EXPECT_TRUE(ActionHandler->TimerActive());

    EXPECT_EQ(CrashDialog.Shown, 0);
    EXPECT_FALSE(QFile::exists(DesktopReportFile()));
}

TEST_F(StartUpTest, OtherExceptionsWriteTheDesktopReportAndOfferTheCrashDialog)
{
    Start();
    QFile::remove(DesktopReportFile());
    TThrowingObject Target;
    Target.Throw = [] { throw std::runtime_error("Wert außerhalb des Bereichs"); };
    QCoreApplication::postEvent(&Target, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&Target);
    EXPECT_EQ(CrashDialog.Shown, 1);
    EXPECT_EQ(CrashDialog.Texts.CloseButton, QStringLiteral("Programm beenden"));
    EXPECT_TRUE(Boxes.Asked.isEmpty());
    QFile Report(DesktopReportFile());
    ASSERT_TRUE(Report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(Report.readAll()).contains(QStringLiteral("Wert außerhalb des Bereichs")));
    Report.close();
    QFile::remove(DesktopReportFile());
}

TEST_F(StartUpTest, EveryTextRegisteredAtStartHasAnEnglishEntry)
{
    Start();
    TXmlDocument Doc;
    QString Error;
    ASSERT_TRUE(Doc.TryLoadFromFile(QStringLiteral(QUILLON_SOURCE_DIR "/resources/languages.xml"), &Error))
        << Error.toStdString();
    QSet<QString> Translated;
    for (const TXmlNode &Item : Doc.Root().Children())
        if (!Item.ReadValue(QStringLiteral("lngEn")).isEmpty())
            Translated.insert(Item.ReadValue(QStringLiteral("lngDe")));
    QStringList Missing;
    for (const QString &Text : LanguageManager->Texts())
        if (!Translated.contains(Text))
            Missing << Text;
    EXPECT_TRUE(Missing.isEmpty()) << Missing.join(QStringLiteral("\n")).toStdString();
}

TEST_F(StartUpTest, ShutDownFreesTheDataModuleAndTheFormsAndLeavesTheBus)
{
    Start();
    EXPECT_GT(Messenger->ReceiverCount(), ReceiversBeforeForms);
    SetApplicationDestroying(true);
    FreeApplicationForms();
    SetApplicationDestroying(false);
    EXPECT_EQ(FormMain, nullptr);
    EXPECT_EQ(FormPreviewFR, nullptr);
    EXPECT_EQ(dmData, nullptr);
    EXPECT_TRUE(CreatedFormNames().isEmpty());
    EXPECT_EQ(Messenger->ReceiverCount(), ReceiversBeforeForms);
}

} // namespace
