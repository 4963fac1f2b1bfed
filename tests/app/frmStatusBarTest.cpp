#include "frmStatusBar.h"

#include "PageTestKit.h"
#include "QEM.RTL.IO.NameLock.h"
#include "QEM.RTL.IO.NativeFiles.h"
#include "QEM.RTL.Strings.EncdDecd.h"
#include "QEM.RTL.Translation.h"
#include "ZYQButton.h"
#include "ZYQDropDownButton.h"
#include "ZYQLabel.h"
#include "ZYQPanel.h"
#include "ZYQSpinEdit.h"
#include "frmFolderSelection.h"
#include "frmMain.h"
#include "frmOutputType.h"
#include "frxExportFile.h"
#include "uFilter.h"
#include "uHintDisplay.h"
#include "uHints.h"
#include "uIOInfo.h"
#include "uModelRequests.h"
#include "uPageServices.h"
#include "uProfileHistory.h"
#include "uReportGenerator.h"
#include "uSerialization.h"
#include "uSources.h"
#include "uUser.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <stdexcept>

namespace {

class StatusBarTest : public PageTest {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    QString MakeFolder(const QString &AName)
    {
        QDir().mkpath(Dir.filePath(AName));
        return Dir.filePath(AName);
    }
    void MakeFile(const QString &AName)
    {
        QFile File(Dir.filePath(AName));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write("x");
    }
    // The main window as the user gets it; the status bar makes its text line when it is first shown.
    static void ShowWindow()
    {
        FormMain->ShowMainWindow();
        QCoreApplication::processEvents();
        ASSERT_NE(FormStatusBar->HintDisplay(), nullptr);
    }
    static QString Line() { return FormStatusBar->lblDescr->Caption(); }

    QTemporaryDir Dir;
};

TEST_F(StatusBarTest, TheBarSitsInTheMainWindowWithItsPartsInOrder)
{
    StartPages();
    ShowWindow();
    EXPECT_EQ(FormStatusBar->parentWidget(), FormMain->pnlStatusBar);
    FormStatusBar->OnMessage(TMsgInfo{msgColumnsTooWide, QVariant::fromValue(qint64(12))});
    QCoreApplication::processEvents();
    // From the left: the warning, the status, the filter count, the preview switch at the right end.
    const int Warning = FormStatusBar->pnlWarnings->x();
    const int Status = FormStatusBar->pnlStatus->x();
    const int Filter = FormStatusBar->pnlFilter->x();
    const int Preview = FormStatusBar->dbtnPreview->x();
    EXPECT_LT(Warning, Status);
    EXPECT_LT(Status, Filter);
    EXPECT_LT(Filter, Preview);
    EXPECT_LE(FormStatusBar->dbtnPreview->geometry().right(), FormStatusBar->width());
    EXPECT_GT(FormStatusBar->dbtnPreview->geometry().right(), FormStatusBar->width() - 20);
    EXPECT_EQ(FormStatusBar->lblFilterCount->Caption(), QStringLiteral("Filter: 0"));
    EXPECT_TRUE(FormStatusBar->btnCancel->isHidden());
}

TEST_F(StatusBarTest, DuringAScanTheLineCountsAndCancelEmptiesTheTree)
{
    Start();
    Settings->SetRealtimePreview(false);
    ShowWindow();
    const QString In = MakeFolder(QStringLiteral("in"));
    for (const char *Sub : {"s1", "s2", "s3"}) {
        MakeFolder(QStringLiteral("in/%1").arg(QLatin1String(Sub)));
        MakeFile(QStringLiteral("in/%1/a.txt").arg(QLatin1String(Sub)));
        MakeFile(QStringLiteral("in/%1/b.txt").arg(QLatin1String(Sub)));
    }
    MakeFile(QStringLiteral("in/top.txt"));
    // The scan lists its folders one at a time as the test lets it: "in", then "in/s1", …
    std::atomic<int> Allowed{0};
    std::atomic<int> Calls{0};
    Planner->SetFolderLister([&](const QString &AFolder, std::vector<TListedEntry> &AEntries, int &AError) {
        const int Call = ++Calls;
        QElapsedTimer Clock;
        Clock.start();
        while (Call > Allowed.load() && !ActionStates->Cancel() && Clock.elapsed() < 20000)
            QThread::msleep(1);
        return ListFolderEntries(AFolder, AEntries, AError);
    });
    BookFolders({In});

    Allowed = 1;
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return Line() == QStringLiteral("Daten werden eingelesen - Inhalt: 1 Ordner und 0 Dateien"); }, 10000))
        << Line().toStdString();
    EXPECT_TRUE(FormStatusBar->btnCancel->isVisible());
    EXPECT_FALSE(FormStatusBar->imgProgress->isHidden());
    EXPECT_EQ(FormStatusBar->imgProgress->width(), THintDisplay::CImageWidth);
    Allowed = 2;
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return Line() == QStringLiteral("Daten werden eingelesen - Inhalt: 2 Ordner und 2 Dateien"); }, 10000))
        << Line().toStdString();

    QTest::mouseClick(FormStatusBar->btnCancel, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            return !Planner->IsScanning() && ActionStates->ActionToExecute().isEmpty() &&
                   !ActionStates->ClearList.NeedsUpdate();
        },
        10000));
    EXPECT_EQ(SourceInfoRoot->Count(), 0);
    EXPECT_TRUE(FormStatusBar->btnCancel->isHidden());
    EXPECT_FALSE(ReadErrorDialogOpen());
    EXPECT_EQ(IOReader->Count(), 0);
    EXPECT_TRUE(Boxes.Asked.isEmpty());
}

TEST_F(StatusBarTest, TheWarningGivesAScanItsRoomAndComesBackAfterIt)
{
    Start();
    Settings->SetRealtimePreview(false);
    ShowWindow();
    // The size at which the German line lost its file count beside the warning.
    FormMain->resize(945, 623);
    const QString In = MakeFolder(QStringLiteral("in"));
    MakeFolder(QStringLiteral("in/s1"));
    MakeFile(QStringLiteral("in/s1/a.txt"));
    // The scan holds before its second folder until the test lets it go on.
    std::atomic<bool> Held{true};
    std::atomic<int> Calls{0};
    Planner->SetFolderLister([&](const QString &AFolder, std::vector<TListedEntry> &AEntries, int &AError) {
        QElapsedTimer Clock;
        Clock.start();
        if (++Calls > 1)
            while (Held && !ActionStates->Cancel() && Clock.elapsed() < 20000)
                QThread::msleep(1);
        return ListFolderEntries(AFolder, AEntries, AError);
    });
    TZYQPanel *Warning = FormStatusBar->pnlWarnings;
    TZYQLabel *Label = FormStatusBar->lblDescr;
    Messenger->InformReceivers(TMsgInfo{msgColumnsTooWide, QVariant::fromValue(qint64(25))});
    QCoreApplication::processEvents();
    ASSERT_TRUE(Warning->isVisible());

    BookFolders({In});
    const QString Progress = QStringLiteral("Daten werden eingelesen - Inhalt: 1 Ordner und 0 Dateien");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Line() == Progress; }, 10000)) << Line().toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Warning->isHidden());
    EXPECT_EQ(Label->ShownText(), Progress);
    // Asked for again while the scan runs, it still waits.
    Messenger->InformReceivers(TMsgInfo{msgColumnsTooWide, QVariant::fromValue(qint64(25))});
    QCoreApplication::processEvents();
    EXPECT_TRUE(Warning->isHidden());

    Held = false;
    ASSERT_TRUE(
        QTest::qWaitFor([] { return !Planner->IsScanning() && ActionStates->ActionToExecute().isEmpty(); }, 10000));
    EXPECT_TRUE(Warning->isVisible());
    EXPECT_TRUE(FormStatusBar->btnCancel->isHidden());
}

TEST_F(StatusBarTest, TheFilterCountIsWhatCriteriaAndExclusionsRemoved)
{
    Start();
    Settings->SetRealtimePreview(false);
    const QString In = MakeFolder(QStringLiteral("in"));
    for (const char *Name : {"keep.txt", "old1.txt", "old2.txt", "skip.log"})
        MakeFile(QStringLiteral("in/%1").arg(QLatin1String(Name)));
    // The exclusions remove the .log file, a file criterion the two old files.
    Options->SetActiveExcls({aexExts});
    Options->SetExclExts(EncodeBase64(QStringLiteral(".log")));
    Messenger->InformReceivers(msgOptionsChanged);
    TDisplayFilter &Files = Profile->Filter().FileFilter();
    TFilterItem *Rule = Files.Items().Add();
    Rule->SetFileProperty(sokName);
    Rule->SetCompareType(cmpContainsNotStr);
    Rule->SetText(QStringLiteral("old"));
    Files.SetFilterListEnabled(true);

    Bus.Messages.clear();
    BookFolders({In});
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return Bus.Messages.contains(msgFilterApplied) && ActionStates->ActionToExecute().isEmpty(); },
        10000));
    EXPECT_EQ(Profile->Filter().FilteredCount(), 3);
    EXPECT_EQ(FormStatusBar->lblFilterCount->Caption(), QStringLiteral("Filter: 3"));
}

TEST_F(StatusBarTest, TheWarningShowsWhileTheColumnsDoNotFitAndExplainsItself)
{
    StartPages();
    ShowWindow();
    EXPECT_TRUE(FormStatusBar->pnlWarnings->isHidden());
    Messenger->InformReceivers(TMsgInfo{msgColumnsTooWide, QVariant::fromValue(qint64(25))});
    EXPECT_TRUE(FormStatusBar->pnlWarnings->isVisible());
    EXPECT_EQ(FormStatusBar->lblWarnings->Caption(), QStringLiteral("Seitenbreite unzureichend"));

    QTest::mouseClick(FormStatusBar->lblWarnings, Qt::LeftButton);
    ASSERT_EQ(Boxes.Asked.size(), 1);
    EXPECT_EQ(Boxes.Asked[0].DlgType, mtWarning);
    EXPECT_EQ(Boxes.Asked[0].Text,
              QStringLiteral("Die zur Verfügung stehende Seitenbreite reicht nicht aus, um alle Spalten komplett "
                             "darzustellen. Versuchen Sie, die Anzahl der Spalten bzw. die Spaltenbreite zu "
                             "verringern, um alle Informationen korrekt anzuzeigen."));

    Messenger->InformReceivers(msgColumnsFit);
    EXPECT_TRUE(FormStatusBar->pnlWarnings->isHidden());
}

// Margins that leave no room for a line, across or down the page, bring up the page warning with their own
// caption; its click names the paper and the margins, as export and print do when they refuse the page.
TEST_F(StatusBarTest, ThePageWarningSaysWhenTheMarginsLeaveNoRoomForALine)
{
    StartPages();
    ShowWindow();
    FormOutputType->dbtnOutputType->chooseItem(int(expPdf));
    TZYQPanel *Warning = FormStatusBar->pnlWarnings;
    EXPECT_TRUE(Warning->isHidden());
    struct TCase {
        int Left, Right, Top, Bottom;
        const char *Caption; // none: the warning is hidden
    };
    const TCase Cases[] = {
        {150, 100, 10, 10, "Kein Platz für eine Zeile"},
        // Too tall was not warned of at all; the columns fit across.
        {10, 10, 150, 150, "Kein Platz für eine Zeile"},
        {10, 10, 10, 10, nullptr},
        // Room for a line, not for the columns.
        {80, 80, 10, 10, "Seitenbreite unzureichend"},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Left << ", " << C.Right << ", " << C.Top << ", " << C.Bottom);
        FormOutputType->spedtLeftMargin->SetValue(C.Left);
        FormOutputType->spedtRightMargin->SetValue(C.Right);
        FormOutputType->spedtTopMargin->SetValue(C.Top);
        FormOutputType->spedtBottomMargin->SetValue(C.Bottom);
        if (!C.Caption) {
            EXPECT_TRUE(Warning->isHidden());
            continue;
        }
        ASSERT_TRUE(Warning->isVisible());
        EXPECT_EQ(FormStatusBar->lblWarnings->Caption(), QString::fromUtf8(C.Caption));
        Boxes.Asked.clear();
        QTest::mouseClick(FormStatusBar->lblWarnings, Qt::LeftButton);
        ASSERT_EQ(Boxes.Asked.size(), 1);
        EXPECT_EQ(Boxes.Asked[0].DlgType, mtWarning);
        if (QString::fromUtf8(C.Caption) == QStringLiteral("Kein Platz für eine Zeile"))
            EXPECT_EQ(Boxes.Asked[0].Text, PageWithoutRoomText());
        else
            EXPECT_TRUE(Boxes.Asked[0].Text.startsWith(QStringLiteral("Die zur Verfügung stehende Seitenbreite")));
    }
    // A list without pages has no margins to warn of.
    FormOutputType->spedtLeftMargin->SetValue(150);
    FormOutputType->dbtnOutputType->chooseItem(int(expCsv));
    EXPECT_TRUE(Warning->isHidden());
}

TEST_F(StatusBarTest, AHintTheWarningWouldCutShowsWholeAndTheWarningComesBackAfterIt)
{
    StartPages();
    ShowWindow();
    THintDisplay *Display = FormStatusBar->HintDisplay();
    int64_t Clock = 1000000;
    Display->SetManualTimers(true);
    Display->SetClock([&Clock] { return Clock; });
    TZYQPanel *Warning = FormStatusBar->pnlWarnings;
    TZYQLabel *Label = FormStatusBar->lblDescr;
    const auto ShowHint = [Display](const QString &AHint) {
        ShowStatusHint(AHint);
        Display->TextTimerTick();
        Display->FadeTimerTick();
        QCoreApplication::processEvents();
    };
    const auto FadeOut = [&] {
        for (int Step = 0; Step < 200 && Label->Caption() != Display->DefaultText(); ++Step) {
            Clock += 50;
            if (Display->TextTimerOn())
                Display->TextTimerTick();
            if (Display->FadeTimerOn())
                Display->FadeTimerTick();
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(Label->Caption(), Display->DefaultText());
    };
    // The export button's hint, one of the longest; the warning's own caption is short.
    const QString Long = QStringLiteral(
        "Öffnet einen \"Datei speichern\"-Dialog und exportiert den Bericht in das aktuelle Ausgabeformat.");
    const QString Short = QStringLiteral("Den Ausgabetyp auswählen");

    Messenger->InformReceivers(TMsgInfo{msgColumnsTooWide, QVariant::fromValue(qint64(25))});
    QCoreApplication::processEvents();
    ASSERT_TRUE(Warning->isVisible());
    ASSERT_GT(Label->fontMetrics().horizontalAdvance(Long), Label->width())
        << "the hint must not fit beside the warning";

    // A short hint fits beside the warning.
    ShowHint(Short);
    EXPECT_EQ(Label->ShownText(), Short);
    EXPECT_TRUE(Warning->isVisible());

    // A long one takes the warning's room, also when the warning is asked for again meanwhile.
    ShowHint(Long);
    EXPECT_EQ(Label->ShownText(), Long);
    EXPECT_TRUE(Warning->isHidden());
    Messenger->InformReceivers(TMsgInfo{msgColumnsTooWide, QVariant::fromValue(qint64(25))});
    QCoreApplication::processEvents();
    EXPECT_EQ(Label->ShownText(), Long);
    EXPECT_TRUE(Warning->isHidden());

    // Once it has faded out the warning is back, the profile's line beside it.
    FadeOut();
    EXPECT_TRUE(Warning->isVisible());
    EXPECT_EQ(Label->ShownText(), Display->DefaultText());

    // The columns fitting while a long hint shows keep the warning away after it.
    ShowHint(Long);
    Messenger->InformReceivers(msgColumnsFit);
    FadeOut();
    EXPECT_TRUE(Warning->isHidden());
}

TEST_F(StatusBarTest, ThePreviewSwitchFollowsTheSettingAndRebuildsOnlyWhenSwitchedOn)
{
    StartPages();
    // A stored "off" is shown from the first show on.
    Settings->SetRealtimePreview(false);
    ShowWindow();
    TZYQDropDownButton *Button = FormStatusBar->dbtnPreview;
    ASSERT_EQ(Button->Items().Count(), 2);
    EXPECT_EQ(Button->Items().Items(0).ID, 0);
    EXPECT_EQ(Button->Items().Items(0).Caption, QStringLiteral("VORSCHAU (AN)"));
    EXPECT_EQ(Button->Items().Items(0).ImageIndex, 8);
    EXPECT_EQ(Button->Items().Items(1).ID, 1);
    EXPECT_EQ(Button->Items().Items(1).Caption, QStringLiteral("VORSCHAU (AUS)"));
    EXPECT_EQ(Button->Items().Items(1).ImageIndex, 9);
    EXPECT_EQ(Button->TextId(), 1);
    EXPECT_EQ(Button->Text(), QStringLiteral("VORSCHAU (AUS)"));

    // Loaded settings decide once the menu exists.
    Settings->SetRealtimePreview(true);
    Messenger->InformReceivers(msgSettingsLoaded);
    EXPECT_EQ(Button->TextId(), 0);

    Bus.Messages.clear();
    Button->chooseItem(1);
    EXPECT_FALSE(Settings->RealtimePreview());
    EXPECT_EQ(ActionStates->GenerateReport.Planned(), 0);
    EXPECT_FALSE(Bus.Messages.contains(msgAbortReport));

    Button->chooseItem(0);
    EXPECT_TRUE(Settings->RealtimePreview());
    EXPECT_TRUE(ActionStates->GenerateReport.NeedsUpdate());
    EXPECT_EQ(Bus.Messages.count(msgAbortReport), 1);

    LanguageManager->SetLanguage(lngEn);
    Messenger->InformReceivers(msgLanguageChanged);
    EXPECT_EQ(Button->Text(), QStringLiteral("PREVIEW (ON)"));
    EXPECT_EQ(FormStatusBar->lblFilterCount->Caption(), QStringLiteral("Filter: 0"));
    EXPECT_EQ(FormStatusBar->HintDisplay()->DefaultText(), QStringLiteral("Current profile: DefaultProfile.qnlp"));
    LanguageManager->SetLanguage(lngDe);
}

TEST_F(StatusBarTest, TheLineNamesTheCurrentProfileAndFollowsAProfileLoad)
{
    StartPages();
    ShowWindow();
    THintDisplay *Display = FormStatusBar->HintDisplay();
    EXPECT_EQ(Display->DefaultText(), QStringLiteral("Aktuelles Profil: DefaultProfile.qnlp"));
    const QString File = Dir.filePath(QStringLiteral("p.qnlp"));
    ASSERT_TRUE(Serializer->Save(File));
    ProfileHistory->SetLastProfileName(File);
    ASSERT_TRUE(LoadProfileFile(File));
    EXPECT_EQ(Display->DefaultText(), QStringLiteral("Aktuelles Profil: p.qnlp"));

    // A hint shows at once, and the profile's line is back once it has faded.
    int64_t Clock = 1000000;
    Display->SetManualTimers(true);
    Display->SetClock([&Clock] { return Clock; });
    ShowStatusHint(QStringLiteral("Den Ausgabetyp auswählen"));
    Display->TextTimerTick();
    EXPECT_EQ(Line(), QStringLiteral("Den Ausgabetyp auswählen"));
    for (int Step = 0; Step < 200 && Line() != Display->DefaultText(); ++Step) {
        Clock += 50;
        if (Display->TextTimerOn())
            Display->TextTimerTick();
        if (Display->FadeTimerOn())
            Display->FadeTimerTick();
    }
    EXPECT_EQ(Line(), QStringLiteral("Aktuelles Profil: p.qnlp"));
    EXPECT_GE(Clock, 1000000 + THintDisplay::CHintDuration);
}

TEST_F(StatusBarTest, HoveringAControlShowsItsHintInTheRunningWindow)
{
    StartPages();
    ShowWindow();
    // From a point off the button, so the pointer enters it even where an earlier test left it on it.
    QTest::mouseMove(FormStatusBar->lblDescr, FormStatusBar->lblDescr->rect().center());
    QTest::mouseMove(FormFolderSelection->btnAddFolders, FormFolderSelection->btnAddFolders->rect().center());
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return Line() == QStringLiteral("Einen oder mehrere Ordner zum Auflisten hinzufügen"); }, 5000))
        << Line().toStdString();
    EXPECT_TRUE(FormStatusBar->lblDescr->isVisible());
}

// An export that waits for another run's export into the same folder says so on the line while it waits; once the
// wait is over the line shows what it showed before. An export without a turn says so on the line until a hint
// takes it.
TEST_F(StatusBarTest, AnExportSaysOnTheLineWhileItWaitsAndWhenItHasNoTurn)
{
    StartPages();
    ShowWindow();
    THintDisplay *Display = FormStatusBar->HintDisplay();
    int64_t Clock = 1000000;
    Display->SetManualTimers(true);
    Display->SetClock([&Clock] { return Clock; });
    const QString Before = Line();
    const QString Target = Dir.filePath(QStringLiteral("list.csv"));
    const auto Export = [&Target] {
        TfrxExportFile File;
        EXPECT_TRUE(File.Open(Target));
        File.Write(QByteArray("NEW"));
        File.Commit();
    };

    TNameLockSettings Settings;
    Settings.Places = {QFile::encodeName(Dir.filePath(QStringLiteral("locks")))};
    Settings.NoticeAfterMs = 0;
    Settings.GiveUpAfterMs = 100;
    {
        const TNameLockSettingsOverride Quick(Settings);
        TNameLock Other;
        ASSERT_EQ(Other.Take(QFile::encodeName(Dir.path())), TNameLock::nlHeld);
        // What the line shows while the export waits, each time it tries for its turn again.
        struct TWatch final : TNativeCalls {
            QStringList Seen;
            TNativeCallsOverride Override{*this};
            int Flock(int AFd, int AOperation) override
            {
                Seen << FormStatusBar->lblDescr->Caption();
                return TNativeCalls::Flock(AFd, AOperation);
            }
        } Watch;
        EXPECT_THROW(Export(), std::runtime_error);
        EXPECT_TRUE(Watch.Seen.contains(QStringLiteral("Ein anderer Export an denselben Ort wie %1 läuft gerade; "
                                                       "dieser Export wartet, bis er fertig ist.")
                                            .arg(Target)))
            << Watch.Seen.join(u'|').toStdString();
        EXPECT_EQ(Line(), Before);
    }

    // No place for the locks serves: a folder that others may change.
    const QString Open = MakeFolder(QStringLiteral("open"));
    ASSERT_TRUE(QFile::setPermissions(Open, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther |
                                                QFileDevice::ExeOther));
    Settings.Places = {QFile::encodeName(Open)};
    const TNameLockSettingsOverride Refused(Settings);
    // The export button's hint still runs when the export is done.
    ShowStatusHint(GetControlHint(QStringLiteral("btnSave")));
    Display->TextTimerTick();
    ASSERT_EQ(Line(), GetControlHint(QStringLiteral("btnSave")));
    EXPECT_NO_THROW(Export());
    const QString Said = Line();
    EXPECT_TRUE(Said.startsWith(
        QStringLiteral("Die Datei %1 wird ohne Sperre gegen gleichzeitige Exporte geschrieben: ").arg(Target)))
        << Said.toStdString();
    EXPECT_TRUE(Said.contains(QStringLiteral("%1 ist kein privater Ordner des Benutzers.").arg(Open)))
        << Said.toStdString();
    // It stays while nothing else comes, also once the hint's time is over, and goes when a hint comes.
    for (int Step = 0; Step < 400; ++Step) {
        Clock += 50;
        if (Display->TextTimerOn())
            Display->TextTimerTick();
        if (Display->FadeTimerOn())
            Display->FadeTimerTick();
    }
    EXPECT_EQ(Line().toStdString(), Said.toStdString());
    EXPECT_TRUE(FormStatusBar->lblDescr->isVisible());
    // Longer than the line: read whole under the pointer.
    EXPECT_EQ(FormStatusBar->lblDescr->toolTip(), Said);
    ShowStatusHint(QStringLiteral("Den Ausgabetyp auswählen"));
    Display->TextTimerTick();
    EXPECT_EQ(Line(), QStringLiteral("Den Ausgabetyp auswählen"));
    EXPECT_EQ(FormStatusBar->lblDescr->toolTip(), QString());
}

// Command mode: no text line, no scheduler notifications, hints ignored.
class StatusBarCommandModeTest : public StatusBarTest {};

TEST_F(StatusBarCommandModeTest, HasNoTextLineAndIgnoresHints)
{
    struct TCase {
        const char *Name;
        bool CommandMode;
    };
    for (const TCase &Case : {TCase{"interactive", false}, TCase{"command mode", true}}) {
        SCOPED_TRACE(Case.Name);
        QStringList Arguments;
        if (Case.CommandMode) {
            const QString In = MakeFolder(QStringLiteral("in"));
            ASSERT_TRUE(Serializer->Save(Dir.filePath(QStringLiteral("p.qnlp"))));
            Arguments = {In, QStringLiteral("/profilefilename"), Dir.filePath(QStringLiteral("p.qnlp")),
                         QStringLiteral("/exportfilename"), Dir.filePath(QStringLiteral("out.csv"))};
        }
        Start(Arguments);
        ASSERT_EQ(FormMain->CommandMode(), Case.CommandMode);
        if (!Case.CommandMode)
            ShowWindow();
        EXPECT_EQ(FormStatusBar->HintDisplay() != nullptr, !Case.CommandMode);
        ShowStatusHint(QStringLiteral("Einen oder mehrere Ordner zum Auflisten hinzufügen"));
        if (Case.CommandMode) {
            EXPECT_EQ(Line(), QString());
        }
        // Only outside command mode is the bar one of the scheduler's receivers.
        const int Receivers = ActionHandler->ReceiverCount();
        delete FormStatusBar;
        EXPECT_EQ(ActionHandler->ReceiverCount(), Case.CommandMode ? Receivers : Receivers - 1);
        ResetProgramState();
    }
}

} // namespace
