/*
 * Tests the application's start-up and shut-down through the AppTest fixture, whose Start()
 * creates the forms and the data module and connects them to the Messenger bus. The fixture's Bus,
 * Boxes and CrashDialog are read as the recorded bus messages, the asked message boxes and the
 * crash dialog calls. Helper functions turn bus receivers into names. With them, the tests check
 * the fixed join order, that each deleted form takes exactly its own receivers off the bus, and
 * the order of start messages. Other tests cover conversion of the built-in layout into points,
 * the German crash texts, the handling of out-of-memory versus other exceptions, and the complete
 * release of forms on shut-down.
 */
#include "uQuillonMain.h"

#include "AppTestFixture.h"
#include "QEM.RTL.Translation.h"
#include "frmAbout.h"
#include "frmAvailableColumns.h"
#include "frmBatchScriptGenerator.h"
#include "frmDesign.h"
#include "frmExceptionInfo.h"
#include "frmExplorerFavorites.h"
#include "frmExport.h"
#include "frmExportCsv.h"
#include "frmExportHtml.h"
#include "frmExportPdf.h"
#include "frmExportXls.h"
#include "frmExportXml.h"
#include "frmFileFilter.h"
#include "frmFolderFilter.h"
#include "frmFolderSelection.h"
#include "frmFormat.h"
#include "frmHeader.h"
#include "frmLayoutColumns.h"
#include "frmLayoutPageElements.h"
#include "frmMain.h"
#include "frmOptions.h"
#include "frmOutput.h"
#include "frmOutputType.h"
#include "frmPreviewFR.h"
#include "frmSortSettings.h"
#include "frmStatusBar.h"
#include "modData.h"
#include "uFormDocking.h"
#include "uPaths.h"
#include "uProfile.h"
#include "uUser.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTreeWidget>

#include "ReportEngine.h"
#include "XmlDocument.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <typeinfo>

namespace {

class StartUpTest : public AppTest {};

// Lets a test raise any exception from inside Qt's event delivery. An event of type QEvent::User
// or above reaches customEvent, which runs Throw, so Throw must be set before the event is posted.
class TThrowingObject : public QObject {
public:
    std::function<void()> Throw;

protected:
    void customEvent(QEvent *) override { Throw(); }
};

// Throws std::bad_alloc only while the scheduler is executing the UpdateFilter action. Any other
// state change during the tick passes quietly.
struct TThrowingReceiver : IReadStateInfo {
    void OnStateChanged() override
    {
        if (ActionStates->ActionToExecute() == ActionStates->UpdateFilter.Description())
            throw std::bad_alloc();
    }
};

QString DesktopReportFile()
{
    // The report file name is appended to Paths.Desktop as it is. No separator is added here.
    TSystemPaths Paths;
    GetSystemPaths(Paths);
    return Paths.Desktop + QStringLiteral("Quillon Fehlerbericht.txt");
}

// A bus receiver by name: a form's (or the data module's) object name, else its class.
QString ReceiverName(IReceiveMessages *AReceiver)
{
    // Forms and the data module are QObjects and are named by objectName. Any other receiver, such
    // as the report generator, is named by its demangled class, e.g. "TReportGenerator".
    if (auto *Object = dynamic_cast<QObject *>(AReceiver))
        return Object->objectName();
    const char *Mangled = typeid(*AReceiver).name();
    int Status = 0;
    // __cxa_demangle returns malloc'd memory, so the unique_ptr frees it with std::free. On
    // failure Status is non-zero and the mangled name is used instead.
    const std::unique_ptr<char, decltype(&std::free)> Plain(abi::__cxa_demangle(Mangled, nullptr, nullptr, &Status),
                                                            &std::free);
    return QString::fromLatin1(Status == 0 ? Plain.get() : Mangled);
}

// The receivers the forms and the data module added to the bus, in the order a broadcast reaches them.
QStringList FormReceivers(int AReceiversBeforeForms)
{
    QStringList Names;
    const std::vector<IReceiveMessages *> &Receivers = Messenger->Receivers();
    // Starts at the fixture's count of receivers present before the forms. With 2 earlier
    // receivers, index 2 is the first one a form added.
    for (size_t I = size_t(AReceiversBeforeForms); I < Receivers.size(); ++I)
        Names << ReceiverName(Receivers[I]);
    return Names;
}

QStringList PostReceiverNames(int32_t AMsg)
{
    QStringList Names;
    // Only QObject receivers register for posted delivery, so each is named by its objectName.
    for (QObject *Receiver : Messenger->PostReceivers(AMsg))
        Names << Receiver->objectName();
    return Names;
}

template <class TForm> std::function<const QObject *()> GlobalOf(TForm *&AGlobal)
{
    // The lambda holds a reference to the global pointer variable, not its value, so calling it
    // after a delete shows whether the form reset its global to null.
    return [&AGlobal] { return static_cast<const QObject *>(AGlobal); };
}

TEST_F(StartUpTest, FormsJoinTheBusInTheirFixedOrderAndEachLeavesItWithItsOwnReceivers)
{
    Start();
    // Who hears a broadcast first decides what the later receivers find: the order is part of the contract.
    const QStringList Joined = {QStringLiteral("FormMain"),
                                QStringLiteral("FormPreviewFR"),
                                QStringLiteral("TReportGenerator"),
                                QStringLiteral("FormHeader"),
                                QStringLiteral("FormStatusBar"),
                                QStringLiteral("FormOutput"),
                                QStringLiteral("FormFolderSelection"),
                                QStringLiteral("FormFolderFilter"),
                                QStringLiteral("FormLayoutColumns"),
                                QStringLiteral("FormFormat"),
                                QStringLiteral("FormLayoutPageElements"),
                                QStringLiteral("FormOutputType"),
                                QStringLiteral("FormSortSettings"),
                                QStringLiteral("FormExportCsv"),
                                QStringLiteral("FormExportPdf"),
                                QStringLiteral("FormExportHtml"),
                                QStringLiteral("FormAvailableColumns"),
                                QStringLiteral("FormDesign"),
                                QStringLiteral("FormFileFilter"),
                                QStringLiteral("dmData")};
    EXPECT_EQ(FormReceivers(ReceiversBeforeForms), Joined);
    // Of all the forms, only FormMain and FormExceptionInfo take msgAddingFinished as a posted
    // message. FormExceptionInfo is not a broadcast receiver at all.
    EXPECT_EQ(PostReceiverNames(msgAddingFinished),
              (QStringList{QStringLiteral("FormMain"), QStringLiteral("FormExceptionInfo")}));

    // The table also covers forms that never join the bus (FormOptions, FormExport, FormAbout, …),
    // because every created form is deleted below and its global checked.
    const QHash<QString, std::function<const QObject *()>> Globals = {
        {QStringLiteral("FormMain"), GlobalOf(FormMain)},
        {QStringLiteral("FormPreviewFR"), GlobalOf(FormPreviewFR)},
        {QStringLiteral("FormHeader"), GlobalOf(FormHeader)},
        {QStringLiteral("FormStatusBar"), GlobalOf(FormStatusBar)},
        {QStringLiteral("FormOutput"), GlobalOf(FormOutput)},
        {QStringLiteral("FormOptions"), GlobalOf(FormOptions)},
        {QStringLiteral("FormFolderSelection"), GlobalOf(FormFolderSelection)},
        {QStringLiteral("FormFolderFilter"), GlobalOf(FormFolderFilter)},
        {QStringLiteral("FormLayoutColumns"), GlobalOf(FormLayoutColumns)},
        {QStringLiteral("FormFormat"), GlobalOf(FormFormat)},
        {QStringLiteral("FormLayoutPageElements"), GlobalOf(FormLayoutPageElements)},
        {QStringLiteral("FormOutputType"), GlobalOf(FormOutputType)},
        {QStringLiteral("FormExport"), GlobalOf(FormExport)},
        {QStringLiteral("FormSortSettings"), GlobalOf(FormSortSettings)},
        {QStringLiteral("FormExportCsv"), GlobalOf(FormExportCsv)},
        {QStringLiteral("FormExportPdf"), GlobalOf(FormExportPdf)},
        {QStringLiteral("FormExportXls"), GlobalOf(FormExportXls)},
        {QStringLiteral("FormExportHtml"), GlobalOf(FormExportHtml)},
        {QStringLiteral("FormExportXml"), GlobalOf(FormExportXml)},
        {QStringLiteral("FormAvailableColumns"), GlobalOf(FormAvailableColumns)},
        {QStringLiteral("FormDesign"), GlobalOf(FormDesign)},
        {QStringLiteral("FormExceptionInfo"), GlobalOf(FormExceptionInfo)},
        {QStringLiteral("FormAbout"), GlobalOf(FormAbout)},
        {QStringLiteral("FormExplorerFavorites"), GlobalOf(FormExplorerFavorites)},
        {QStringLiteral("FormFileFilter"), GlobalOf(FormFileFilter)},
        {QStringLiteral("FormBatchScriptGenerator"), GlobalOf(FormBatchScriptGenerator)},
        {QStringLiteral("dmData"), GlobalOf(dmData)}};

    // Receivers a form makes for itself leave with it.
    const QHash<QString, QString> InnerOwner = {{QStringLiteral("TReportGenerator"), QStringLiteral("FormPreviewFR")}};
    // A receiver not listed in InnerOwner owns itself. TReportGenerator is expected to disappear
    // when FormPreviewFR is deleted.
    const auto OwnerOf = [&](const QString &AName) { return InnerOwner.value(AName, AName); };
    // Destroyed one by one in reverse creation order, as the shut-down does: each takes exactly its own receivers
    // off the bus and the others keep their order.
    SetApplicationDestroying(true);
    QSet<QString> Gone;
    QStringList Created = CreatedFormNames();
    std::reverse(Created.begin(), Created.end());
    for (const QString &Name : std::as_const(Created)) {
        // The data module is taken from its global rather than from FindForm.
        QObject *Form = Name == QLatin1String("dmData") ? static_cast<QObject *>(dmData) : FindForm(Name);
        ASSERT_NE(Form, nullptr) << Name.toStdString();
        ASSERT_TRUE(Globals.contains(Name)) << Name.toStdString();
        // Before the delete, the registry entry and the global must point at the same object.
        EXPECT_EQ(Globals.value(Name)(), Form) << Name.toStdString();
        delete Form;
        // Gone from the registry and from its global as well.
        EXPECT_EQ(FindForm(Name), nullptr) << Name.toStdString();
        EXPECT_EQ(Globals.value(Name)(), nullptr) << Name.toStdString();
        Gone.insert(Name);
        // The expected list is rebuilt from Joined after each delete. For example, once dmData and
        // FormFileFilter (created last) are gone, it ends at FormDesign, with the rest in their
        // original order.
        QStringList Expected;
        for (const QString &Receiver : Joined)
            if (!Gone.contains(OwnerOf(Receiver)))
                Expected << Receiver;
        EXPECT_EQ(FormReceivers(ReceiversBeforeForms), Expected) << "after " << Name.toStdString();
    }
    SetApplicationDestroying(false);
    // Once every form is gone, no posted receiver for msgAddingFinished is left and the registry
    // is empty.
    EXPECT_TRUE(PostReceiverNames(msgAddingFinished).isEmpty());
    EXPECT_TRUE(CreatedFormNames().isEmpty());
}

TEST_F(StartUpTest, FormsAreMadeInOrderAndDockedAndTheSchedulerRuns)
{
    Start();
    const QStringList Names = CreatedFormNames();
    // At least three names are needed so that the first, the second and the last are distinct
    // entries.
    ASSERT_GE(Names.size(), 3);
    EXPECT_EQ(Names.first(), QStringLiteral("FormMain"));
    EXPECT_EQ(Names.at(1), QStringLiteral("FormPreviewFR"));
    EXPECT_EQ(Names.last(), QStringLiteral("dmData"));
    ASSERT_NE(FormMain, nullptr);
    ASSERT_NE(FormPreviewFR, nullptr);
    // The preview form is docked into the main form's pnlPreview panel and is visible relative to
    // the main form.
    EXPECT_EQ(FormPreviewFR->parentWidget(), FormMain->findChild<QWidget *>(QStringLiteral("pnlPreview")));
    EXPECT_TRUE(FormPreviewFR->isVisibleTo(FormMain));
    EXPECT_EQ(FormPreviewFR->frxReport1()->Author, QStringLiteral("Quillon"));
    // The loop shows the window; making it does not.
    EXPECT_FALSE(FormMain->isVisible());
    EXPECT_FALSE(FormMain->CommandMode());
    EXPECT_EQ(FormMain->windowTitle(), QStringLiteral("Quillon"));
    // After Start, the action scheduler is enabled and its timer is running, without any event
    // loop.
    EXPECT_TRUE(ActionHandler->Enabled());
    EXPECT_TRUE(ActionHandler->TimerActive());
}

TEST_F(StartUpTest, StartWithoutFilesSendsTheStartMessagesInOrder)
{
    Start();
    // No settings file exists in this run, so msgSettingsLoaded is never sent.
    EXPECT_FALSE(Bus.Messages.contains(msgSettingsLoaded));
    // The default profile is missing; the load is announced all the same, before the start messages.
    ASSERT_TRUE(Bus.Messages.contains(msgProfileLoaded));
    EXPECT_LT(Bus.Messages.indexOf(msgProfileLoaded), Bus.Messages.indexOf(msgLanguageChanged));
    // Receivers answer some of them with messages of their own, which arrive in between.
    const QList<int32_t> Start = {msgLanguageChanged, msgOptionsChanged, msgAdjustLayout};
    // Only the three start messages are kept, so answers that arrive in between do not matter.
    // Seen must equal Start exactly, which means each is sent once and in this order.
    QList<int32_t> Seen;
    for (int32_t Msg : Bus.Messages)
        if (Start.contains(Msg))
            Seen << Msg;
    EXPECT_EQ(Seen, Start);
    // Without saved options the language is German, and the help file is taken from the lngDe
    // folder.
    EXPECT_EQ(LanguageManager->Language(), lngDe);
    EXPECT_TRUE(dmData->HelpFile().endsWith(QStringLiteral("/Languages/lngDe/help-de.chm")))
        << dmData->HelpFile().toStdString();
    EXPECT_EQ(TCrashReporter::ReportFileName(), DesktopReportFile());
}

// The options are read before the default profile: the built-in layout (millimetres) and a default profile saved
// without a unit are shown in the options' unit from the start, at the size they print.
TEST_F(StartUpTest, UnderPointsTheBuiltInLayoutAndTheDefaultProfileStartInPoints)
{
    {
        // The options are saved with points as the unit before Start, so the first start already
        // reads them.
        TOptions Chosen;
        Chosen.SetTypeUnit(typPoint);
        ASSERT_TRUE(Chosen.Save());
    }
    Start();
    std::vector<int> Widths;
    for (int I = 0; I < Profile->Columns().Count(); ++I)
        Widths.push_back(Profile->Columns().Items(I)->Width());
    // 110, 20, 40 and 20 mm; margins of 10 mm.
    EXPECT_EQ(Widths, (std::vector<int>{312, 57, 113, 57}));
    // 10 mm gives 28.3 points, stored as 28.
    EXPECT_EQ(Profile->Page().Margins().Left(), 28);
    EXPECT_EQ(Profile->Page().Margins().Bottom(), 28);
    ASSERT_GE(FormLayoutColumns->lvDisplayed->topLevelItemCount(), 1);
    // The displayed-columns list shows the width in its third column, already in points.
    EXPECT_EQ(FormLayoutColumns->lvDisplayed->topLevelItem(0)->text(2), QStringLiteral("312"));

    TPathes Pathes;
    GetPathes(Pathes);
    {
        QFile File(Pathes.OfFile.DefaultProfile);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        // The profile has no unit and sets only the left margin, so every other value must come
        // from the built-in layout.
        File.write("<Quillon-Profile><Sort/><Page><Margins><Left>25</Left></Margins></Page>"
                   "<Export><ExportType>expPdf</ExportType></Export></Quillon-Profile>");
    }
    // The first start's forms are freed and the Bus receiver is taken off the bus before the
    // second Start reads the new profile.
    SetApplicationDestroying(true);
    FreeApplicationForms();
    SetApplicationDestroying(false);
    Messenger->RemoveReceiver(&Bus);
    Start();
    // The unit-less 25 is read as millimetres: 25 × 72 / 25.4 = 70.9, so 71. The unset top margin
    // keeps the built-in 10 mm, which is 28.
    EXPECT_EQ(Profile->Page().Margins().Left(), 71);
    EXPECT_EQ(Profile->Page().Margins().Top(), 28);
    EXPECT_EQ(Profile->Columns().Items(0)->Width(), 312);
}

TEST_F(StartUpTest, CrashTextsStayGermanWhenTheLanguageIsEnglish)
{
    {
        // LanguageChosen is set along with the type, and English is what Start then selects.
        TOptions English;
        English.SetLanguageType(lngEn);
        English.SetLanguageChosen(true);
        ASSERT_TRUE(English.Save());
    }
    Start();
    EXPECT_EQ(LanguageManager->Language(), lngEn);
    EXPECT_TRUE(dmData->HelpFile().endsWith(QStringLiteral("/Languages/lngEn/help-en.chm")))
        << dmData->HelpFile().toStdString();
    // The report file name does not depend on the language.
    EXPECT_EQ(TCrashReporter::ReportFileName(), DesktopReportFile());
    // Whatever the language, the crash dialog's texts are the fixed German ones.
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
    // A report left on the desktop from earlier is removed, so the final check that none exists
    // tests this run only.
    QFile::remove(DesktopReportFile());
    // The box text is COutOfMemoryText passed through LanguageManager, in whatever language is
    // active.
    const QString Expected = LanguageManager->Get(QString::fromUtf8(COutOfMemoryText));

    // From an event.
    TThrowingObject Target;
    Target.Throw = [] { throw std::bad_alloc(); };
    QCoreApplication::postEvent(&Target, new QEvent(QEvent::User));
    // sendPostedEvents delivers the event at once, so the exception has been raised and handled
    // before the next assertion.
    QCoreApplication::sendPostedEvents(&Target);
    ASSERT_EQ(Boxes.Asked.size(), 1);
    EXPECT_EQ(Boxes.Asked.last().Text, Expected);
    EXPECT_EQ(Boxes.Asked.last().DlgType, mtError);
    // The box is an error box with a single OK button.
    EXPECT_EQ(Boxes.Asked.last().Buttons, QList<int>{idOk});

    // From an action of the scheduler, which goes on ticking.
    TThrowingReceiver Receiver;
    ActionHandler->AddReceiver(&Receiver);
    // Marks UpdateFilter as planned so that the next TimerTick executes it, and the receiver's
    // check matches.
    ActionStates->UpdateFilter.MarkAsPlanned();
    ActionHandler->TimerTick();
    // The receiver is removed before any ASSERT, so a failing assertion cannot leave this stack
    // object registered with the scheduler.
    ActionHandler->RemoveReceiver(&Receiver);
    ASSERT_EQ(Boxes.Asked.size(), 2);
    EXPECT_EQ(Boxes.Asked.last().Text, Expected);
    EXPECT_TRUE(ActionHandler->TimerActive());

    // Out of memory produces only the message box: no crash dialog and no report file.
    EXPECT_EQ(CrashDialog.Shown, 0);
    EXPECT_FALSE(QFile::exists(DesktopReportFile()));
}

TEST_F(StartUpTest, OtherExceptionsWriteTheDesktopReportAndOfferTheCrashDialog)
{
    Start();
    QFile::remove(DesktopReportFile());
    TThrowingObject Target;
    // The exception's German message must show up in the report text, which is read back as UTF-8.
    Target.Throw = [] { throw std::runtime_error("Wert außerhalb des Bereichs"); };
    QCoreApplication::postEvent(&Target, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&Target);
    EXPECT_EQ(CrashDialog.Shown, 1);
    EXPECT_EQ(CrashDialog.Texts.CloseButton, QStringLiteral("Programm beenden"));
    // Other exceptions show no message box; the crash dialog is shown once instead, with its
    // German texts.
    EXPECT_TRUE(Boxes.Asked.isEmpty());
    QFile Report(DesktopReportFile());
    ASSERT_TRUE(Report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(Report.readAll()).contains(QStringLiteral("Wert außerhalb des Bereichs")));
    Report.close();
    // The report is removed again so it does not stay on the desktop after the test.
    QFile::remove(DesktopReportFile());
}

TEST_F(StartUpTest, EveryTextRegisteredAtStartHasAnEnglishEntry)
{
    Start();
    TXmlDocument Doc;
    QString Error;
    ASSERT_TRUE(Doc.TryLoadFromFile(QStringLiteral(QUILLON_SOURCE_DIR "/resources/languages.xml"), &Error))
        << Error.toStdString();
    // Collects the German key of every item with a non-empty English text. Items with an empty
    // lngEn count as untranslated.
    QSet<QString> Translated;
    for (const TXmlNode &Item : Doc.Root().Children())
        if (!Item.ReadValue(QStringLiteral("lngEn")).isEmpty())
            Translated.insert(Item.ReadValue(QStringLiteral("lngDe")));
    QStringList Missing;
    // The check runs after Start, so it covers every text registered during start-up.
    for (const QString &Text : LanguageManager->Texts())
        if (!Translated.contains(Text))
            Missing << Text;
    // On failure, each untranslated text is printed on its own line.
    EXPECT_TRUE(Missing.isEmpty()) << Missing.join(QStringLiteral("\n")).toStdString();
}

TEST_F(StartUpTest, ShutDownFreesTheDataModuleAndTheFormsAndLeavesTheBus)
{
    Start();
    // Start must have added receivers beyond those present before the forms.
    EXPECT_GT(Messenger->ReceiverCount(), ReceiversBeforeForms);
    SetApplicationDestroying(true);
    FreeApplicationForms();
    SetApplicationDestroying(false);
    EXPECT_EQ(FormMain, nullptr);
    EXPECT_EQ(FormPreviewFR, nullptr);
    EXPECT_EQ(dmData, nullptr);
    EXPECT_TRUE(CreatedFormNames().isEmpty());
    // After the shut-down the bus has exactly its earlier receivers again.
    EXPECT_EQ(Messenger->ReceiverCount(), ReceiversBeforeForms);
}

} // namespace
