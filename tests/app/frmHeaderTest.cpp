/*
 * Checks the main window's header: button order and captions, which buttons each export type
 * enables, printing, exporting to a file or the clipboard, the profile and main menus, help and
 * update checks. The fixture routes URL opening into a recorder. StartProgram starts the whole
 * program with a running scheduler, and StartHeader builds only the pages with a loaded profile.
 * File dialogs and message boxes are answered by the test doubles Dialogs and Boxes, whose Asked
 * lists record the requests. ScanSample writes two files into a temporary folder, books it and
 * waits for the scheduler to settle, so that a report exists before any export or print. Tests
 * that switch language or environment variables put them back before they end.
 */
#include "frmHeader.h"

#include "LoopbackHttpServer.h"
#include "PageTestKit.h"
#include "QEM.RTL.Client.Connections.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.TextEncoding.h"
#include "QEM.RTL.Translation.h"
#include "TestSupport.h"
#include "ZYQButton.h"
#include "ZYQDropDownButton.h"
#include "frmMain.h"
#include "frmOptions.h"
#include "modData.h"
#include "uModelRequests.h"
#include "uPaths.h"
#include "uProfileHistory.h"
#include "uReportGenerator.h"
#include "uSerialization.h"
#include "uSources.h"
#include "uTemplates.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Stands in for the shell. It keeps every URL it is asked to open and reports success, so callers
// proceed as if the open worked.
struct TOpenRecorder : IShellOpener {
    QList<QUrl> Opened;
    bool OpenUrl(const QUrl &AUrl) override
    {
        Opened << AUrl;
        return true;
    }
};

class HeaderTest : public PageTest {
protected:
    void SetUp() override
    {
        // Every sample file, profile and export below is written inside this temporary folder.
        ASSERT_TRUE(Dir.isValid());
        // Installed before the program starts, so any URL the header opens lands in the recorder.
        SetShellOpener(&Opener);
    }

    // The program as the user starts it: the scheduler keeps running, so a booked folder is scanned, filtered
    // and previewed.
    void StartProgram()
    {
        Start();
        // Drops the start-up messages so each test counts only the ones its own actions send.
        Bus.Messages.clear();
        // The file dialog double is installed after Start, so every file dialog the header shows
        // is answered from Dialogs.Answers.
        SetFileDialogService(&Dialogs);
        ASSERT_NE(FormHeader, nullptr);
    }

    // The main window's header with the profile as a user has just loaded it.
    void StartHeader()
    {
        StartPages();
        ASSERT_NE(FormHeader, nullptr);
    }

    // True when no action is queued and none of the four action states needs an update or is
    // running. At least one AddItems run must also be done; without that check, the state before
    // the booked scan had even begun would count as quiet.
    static bool SchedulerQuiet()
    {
        if (!ActionStates->ActionToExecute().isEmpty())
            return false;
        for (const TActionState *State : {&ActionStates->AddItems, &ActionStates->GenerateReport,
                                          &ActionStates->ClearList, &ActionStates->UpdateFilter})
            if (State->NeedsUpdate() || State->IsRunning())
                return false;
        return ActionStates->AddItems.Executed() > 0;
    }

    // A folder with two files, scanned and listed with the name and size columns.
    void ScanSample(TExportType AType)
    {
        QDir().mkpath(Dir.filePath(QStringLiteral("in")));
        // The second name has a non-ASCII letter; later tests look for both names in the exported
        // output.
        for (const char *Name : {"Bericht.txt", "Übersicht.csv"}) {
            QFile File(Dir.filePath(QStringLiteral("in/") + QString::fromUtf8(Name)));
            ASSERT_TRUE(File.open(QIODevice::WriteOnly));
            File.write("Quillon");
        }
        // The columns are set to name and size, and the type change is announced before the folder
        // is booked, so the scan and the report are built with them.
        Profile->SetExportType(AType);
        Profile->Columns().Clear();
        Profile->Columns().Add(sokName);
        Profile->Columns().Add(sokSize);
        Messenger->InformReceivers(msgExportTypeChanged);
        BookFolders({Dir.filePath(QStringLiteral("in"))});
        // Fails the test if the scan, filter and report never settle.
        ASSERT_TRUE(ProcessEventsUntil(SchedulerQuiet));
    }

    void ChangeExportType(TExportType AType)
    {
        Profile->SetExportType(AType);
        Messenger->InformReceivers(msgExportTypeChanged);
    }

    // Saves the current profile with the export type AType to AFileName and puts the profile back.
    void SaveProfileAs(const QString &AFileName, TExportType AType)
    {
        // A full copy of the profile is taken before the export type is changed, so only the saved
        // file carries AType. Afterwards the live profile is exactly as before.
        TProfile Kept;
        Kept.Assign(*Profile);
        Profile->SetExportType(AType);
        ASSERT_TRUE(Serializer->Save(AFileName));
        Profile->Assign(Kept);
    }

    QStringList RecentProfiles() const
    {
        // Reads the history anew, so the list reflects what has been stored rather than an earlier
        // state.
        ProfileHistory->Reload();
        QStringList Paths;
        for (int I = 0; I < ProfileHistory->Count(); ++I)
            Paths << ProfileHistory->GetItem(I).FullPath();
        return Paths;
    }

    // The captions of a menu level as the user sees them ("-" for a separator).
    static QStringList Captions(const QMenu *AMenu)
    {
        QStringList Result;
        for (const QAction *Action : AMenu->actions())
            Result << (Action->isSeparator() ? QStringLiteral("-") : Action->text());
        return Result;
    }

    // Left click at the control's centre, as a user would press it.
    static void Click(QWidget *AControl) { QTest::mouseClick(AControl, Qt::LeftButton, {}, AControl->rect().center()); }

    // Opens the drop-down button's menu as a click does and answers it; the menu is closed again.
    static QMenu *OpenMenu(TZYQDropDownButton *AButton)
    {
        // The click is what builds the drop-down's menu. It is hidden again so it does not stay
        // open over later steps. Returns null if the button has no menu.
        Click(AButton);
        QMenu *Menu = AButton->menu();
        if (Menu)
            Menu->hide();
        return Menu;
    }

    // Null when no action with that caption carries a submenu.
    static const QMenu *SubMenu(const QMenu *AMenu, const QString &ACaption)
    {
        for (const QAction *Action : AMenu->actions())
            if (Action->menu() && Action->text() == ACaption)
                return Action->menu();
        return nullptr;
    }

    QTemporaryDir Dir;
    TOpenRecorder Opener;
};

TEST_F(HeaderTest, DocksIntoTheMainWindowWithItsButtonsInOrderAndTheUpdateButtonHidden)
{
    StartHeader();
    FormMain->show();
    // Waits for the layout after show; until it has run, the buttons sit at x 0 and the order
    // check would mean nothing.
    ASSERT_TRUE(ProcessEventsUntil([] { return FormHeader->btnSave->geometry().left() > 0; }));
    EXPECT_EQ(FormHeader->parentWidget(), FormMain->pnlHeader);
    const QList<QWidget *> Order = {FormHeader->dbtnProfile, FormHeader->btnPrint, FormHeader->btnSave,
                                    FormHeader->btnClipboard, FormHeader->dbtnMainMenu};
    // Each button must end to the left of where the next one starts.
    for (int I = 1; I < Order.size(); ++I)
        EXPECT_LT(Order[I - 1]->geometry().right(), Order[I]->geometry().left()) << I;
    EXPECT_EQ(FormHeader->dbtnProfile->Caption(), QStringLiteral("Profil"));
    EXPECT_EQ(FormHeader->dbtnMainMenu->Caption(), QStringLiteral("Menü"));
    EXPECT_EQ(FormHeader->btnSave->Caption(), QStringLiteral("Exportieren..."));
    // The update button stays hidden until an update has been announced.
    EXPECT_FALSE(FormHeader->btnUpdate->isVisibleTo(FormHeader));
    // The drop-downs keep their captions whatever is chosen (the options dialog it opens is closed again).
    QTimer::singleShot(0, [] { FormOptions->reject(); });
    // The single shot is queued before the choice. It therefore runs inside the options dialog's
    // own event loop and closes the dialog, letting chooseItem return.
    FormHeader->dbtnMainMenu->chooseItem(TFormHeader::mmOptions);
    EXPECT_EQ(FormHeader->dbtnMainMenu->Caption(), QStringLiteral("Menü"));

    // Announcing an update shows the button. It must then sit between Save and Clipboard.
    Messenger->InformReceivers(msgUpdateAvailable);
    EXPECT_TRUE(FormHeader->btnUpdate->isVisibleTo(FormHeader));
    ASSERT_TRUE(ProcessEventsUntil([] { return FormHeader->btnUpdate->geometry().left() > 0; }));
    EXPECT_LT(FormHeader->btnSave->geometry().right(), FormHeader->btnUpdate->geometry().left());
    EXPECT_LT(FormHeader->btnUpdate->geometry().right(), FormHeader->btnClipboard->geometry().left());
}

TEST_F(HeaderTest, PrintIsOfferedForPdfAndTheClipboardForCsvAndText)
{
    StartHeader();
    struct TCase {
        TExportType Type;
        bool Print;
        bool Clipboard;
    };
    // Only PDF enables printing, and only CSV and text enable the clipboard; the other three types
    // enable neither button.
    const TCase Cases[] = {{expPdf, true, false},  {expCsv, false, true},   {expTxt, false, true},
                           {expXls, false, false}, {expHtml, false, false}, {expXml, false, false}};
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(int(Case.Type));
        ChangeExportType(Case.Type);
        EXPECT_EQ(FormHeader->btnPrint->isEnabled(), Case.Print);
        EXPECT_EQ(FormHeader->btnClipboard->isEnabled(), Case.Clipboard);
    }
    // A loaded profile brings its type along.
    const QString File = Dir.filePath(QStringLiteral("pdf.qnlp"));
    // Saved with PDF and loaded straight back, so the buttons follow a type that comes in through
    // loading rather than through a change message.
    SaveProfileAs(File, expPdf);
    ASSERT_TRUE(Serializer->Load(File));
    EXPECT_TRUE(FormHeader->btnPrint->isEnabled());
    EXPECT_FALSE(FormHeader->btnClipboard->isEnabled());
}

TEST_F(HeaderTest, PrintAsksTheReportForItsPrintout)
{
    StartProgram();
    ScanSample(expPdf);
    Bus.Messages.clear();
    // The report answers with its print dialog, which the user cancels.
    TModalAnswer<QDialog> Cancel([](QDialog *ADialog) { ADialog->reject(); });
    Click(FormHeader->btnPrint);
    // The print request reaches the report exactly once. The dialog it raises is answered by the
    // rejecting TModalAnswer.
    EXPECT_EQ(Bus.Messages.count(msgPrintReport), 1);
    EXPECT_TRUE(Cancel.Answered());
}

TEST_F(HeaderTest, TheExportDialogOffersTheTypesFilterAndSuffix)
{
    struct TCase {
        TExportType Type;
        const char *Filter;
        const char *Suffix;
    };
    const TCase Cases[] = {
        {expCsv, "CSV-Datei (*.csv)", "csv"},   {expPdf, "PDF-Datei (*.pdf)", "pdf"},
        {expXls, "XLS-Datei (*.xls)", "xls"},   {expTxt, "Textdatei (*.txt)", "txt"},
        {expHtml, "HTML-Datei (*.htm)", "htm"}, {expXml, "Excel XML-Datei (*.xml)", "xml"},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Filter);
        QString Filter, Suffix;
        ASSERT_TRUE(TFormHeader::ExportFileFilter(Case.Type, Filter, Suffix));
        EXPECT_EQ(Filter, QString::fromUtf8(Case.Filter));
        EXPECT_EQ(Suffix, QString::fromUtf8(Case.Suffix));
    }
    QString Filter = QStringLiteral("unchanged"), Suffix;
    // No export type has no filter, so the call reports failure.
    EXPECT_FALSE(TFormHeader::ExportFileFilter(expNone, Filter, Suffix));
    // A description without the pattern in parentheses gets it, so the dialog still filters.
    TFormHeader::SplitFilterText(QStringLiteral("Tabelle|*.csv"), Filter, Suffix);
    EXPECT_EQ(Filter, QStringLiteral("Tabelle (*.csv)"));
    // The suffix is the pattern's extension, without the "*.".
    EXPECT_EQ(Suffix, QStringLiteral("csv"));

    // The filter description is translated along with the language.
    LanguageManager->Load(QStringLiteral(QUILLON_BINARY_DIR "/languages.xml"));
    LanguageManager->SetLanguage(lngEn);
    ASSERT_TRUE(TFormHeader::ExportFileFilter(expCsv, Filter, Suffix));
    EXPECT_EQ(Filter, QStringLiteral("CSV file (*.csv)"));
    EXPECT_EQ(Suffix, QStringLiteral("csv"));
    LanguageManager->SetLanguage(lngDe);
}

TEST_F(HeaderTest, ExportWritesTheFileWhereChosenAndRemembersIt)
{
    StartProgram();
    ScanSample(expCsv);
    Options->SetOpenAfterExport(false);
    // The remembered path lies in a folder that does not exist. The dialog still opens in that
    // folder and offers the base name without its suffix, as the checks below show.
    Settings->SetLastExportPath(Dir.filePath(QStringLiteral("old/Liste.csv")));
    const QString Chosen = Dir.filePath(QStringLiteral("Neue Liste.csv"));
    // Queued answer for the next file dialog; a list with one path means the user chose that path.
    Dialogs.Answers << QStringList{Chosen};
    Click(FormHeader->btnSave);
    ASSERT_EQ(Dialogs.Asked.size(), 1);
    const TFileDialogRequest &Asked = Dialogs.Asked.first();
    EXPECT_EQ(Asked.Kind, fdkSaveFile);
    EXPECT_EQ(Asked.Directory, Dir.filePath(QStringLiteral("old")));
    EXPECT_EQ(Asked.FileName, QStringLiteral("Liste"));
    EXPECT_EQ(Asked.Filter, QStringLiteral("CSV-Datei (*.csv)"));
    EXPECT_EQ(Asked.DefaultSuffix, QStringLiteral("csv"));
    EXPECT_EQ(Settings->LastExportPath(), Chosen);
    QString Written;
    ASSERT_TRUE(ReadTextFile(Chosen, Written));
    EXPECT_TRUE(Written.contains(QStringLiteral("Übersicht.csv"))) << Written.toStdString();
    EXPECT_TRUE(Written.contains(QStringLiteral("Bericht.txt")));
    // Opening after export is switched off, so nothing reaches the recorder.
    EXPECT_TRUE(Opener.Opened.isEmpty());
    EXPECT_TRUE(Boxes.Asked.isEmpty());

    // Cancelled: nothing written, the last path stays.
    Dialogs.Answers << QStringList{};
    // The empty answer queued above is a cancel. The remembered path must not change.
    Click(FormHeader->btnSave);
    EXPECT_EQ(Settings->LastExportPath(), Chosen);
}

// The export over a name puts whatever stands there when the export is committed into the trash: the file the user
// agreed to replace, or one that another run put there while the dialog was open. Nothing is lost.
TEST_F(HeaderTest, AnExportPutsWhatStandsAtItsNameIntoTheTrash)
{
    // Answers with the name; another run's export arrives there while the dialog is open.
    struct TArrivingMeanwhile : IFileDialogService {
        QString Answer;
        QByteArray Arrives;
        // The other run's content is written to a side file and then renamed onto the answered
        // name, so it appears there whole in a single step, just as the dialog returns.
        QStringList ShowFileDialog(const TFileDialogRequest &) override
        {
            if (!Arrives.isEmpty()) {
                QFile File(Answer + QStringLiteral(".other"));
                EXPECT_TRUE(File.open(QIODevice::WriteOnly) && File.write(Arrives) == Arrives.size());
                File.close();
                // ::rename with the file-system encoding of both names, so the replacement happens
                // at the OS level, outside Qt.
                EXPECT_EQ(
                    ::rename(QFile::encodeName(File.fileName()).constData(), QFile::encodeName(Answer).constData()), 0);
            }
            return {Answer};
        }
    } Meanwhile;
    const struct {
        const char *Name;
        const char *Old;     // what stood at the name before the dialog ("" nothing)
        const char *Arrives; // what another run put there while the dialog was open ("" nothing)
    } Cases[] = {
        {"a file the user agreed to replace", "the old list", ""},
        {"another run's export where nothing stood", "", "another run's list"},
    };
    StartProgram();
    ScanSample(expCsv);
    Options->SetOpenAfterExport(false);
    SetFileDialogService(&Meanwhile);
    // The user trash in the freedesktop layout, below the generic data location.
    const QDir Trash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/Trash/files"));
    int Run = 0;
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        // A numbered name for each case, so the cases' files and their trash entries never
        // collide.
        Meanwhile.Answer = Dir.filePath(QStringLiteral("Liste %1.csv").arg(++Run));
        Meanwhile.Arrives = C.Arrives;
        // A non-empty Old string means a file stood at the name before the export.
        if (*C.Old) {
            QFile Old(Meanwhile.Answer);
            ASSERT_TRUE(Old.open(QIODevice::WriteOnly) && Old.write(C.Old) > 0);
        }
        Click(FormHeader->btnSave);
        QString Written;
        ASSERT_TRUE(ReadTextFile(Meanwhile.Answer, Written));
        EXPECT_TRUE(Written.contains(QStringLiteral("Bericht.txt"))) << Written.toStdString();
        // What should be in the trash: the content that arrived during the dialog if there was
        // any, otherwise the old file's content.
        const QString Replaced = QString::fromUtf8(*C.Arrives ? C.Arrives : C.Old);
        // The trashed file keeps the exported file's name.
        QFile InTrash(Trash.filePath(QFileInfo(Meanwhile.Answer).fileName()));
        ASSERT_TRUE(InTrash.open(QIODevice::ReadOnly)) << InTrash.fileName().toStdString();
        EXPECT_EQ(QString::fromUtf8(InTrash.readAll()), Replaced);
    }
    EXPECT_TRUE(Boxes.Asked.isEmpty());
    // Puts the shared dialog double back for the tests that follow.
    SetFileDialogService(&Dialogs);
}

TEST_F(HeaderTest, TheEnterThatConfirmsTheExportDialogDoesNotOpenItAgain)
{
    // The save dialog is a real modal dialog over the shown window; Enter (pressed in the name field)
    // confirms it through its default button.
    struct TModalDialog : IFileDialogService {
        QString Answer;
        int Shown = 0;
        QStringList ShowFileDialog(const TFileDialogRequest &) override
        {
            ++Shown;
            // A real modal dialog owned by the main window, built anew for each request. Shown
            // counts how many times the header asked for one.
            QDialog Dialog(FormMain);
            auto *Name = new QLineEdit(&Dialog);
            auto *Save = new QPushButton(QStringLiteral("Speichern"), &Dialog);
            Save->setDefault(true);
            auto *Layout = new QVBoxLayout(&Dialog);
            Layout->addWidget(Name);
            Layout->addWidget(Save);
            QObject::connect(Save, &QPushButton::clicked, &Dialog, &QDialog::accept);
            // Queued before exec, so it runs inside the dialog's event loop. It waits for the
            // dialog to become active, then presses Return in the name field, which fires the
            // default button.
            QTimer::singleShot(0, &Dialog, [&Dialog, Name] {
                if (!QTest::qWaitForWindowActive(&Dialog)) {
                    ADD_FAILURE() << "the dialog did not become active";
                    // Rejecting lets exec return, so the test fails instead of hanging.
                    Dialog.reject();
                    return;
                }
                Name->setFocus();
                QTest::keyPress(Dialog.windowHandle(), Qt::Key_Return);
            });
            return Dialog.exec() == QDialog::Accepted ? QStringList{Answer} : QStringList{};
        }
    } Modal;
    StartProgram();
    ScanSample(expCsv);
    Options->SetOpenAfterExport(false);
    FormMain->ShowMainWindow();
    FormMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FormMain));
    Modal.Answer = Dir.filePath(QStringLiteral("Liste.csv"));
    SetFileDialogService(&Modal);

    // The dialog consumes only the key press. The matching release is still outstanding when the
    // dialog closes.
    Click(FormHeader->btnSave);
    ASSERT_EQ(Modal.Shown, 1);
    EXPECT_TRUE(QFile::exists(Modal.Answer));
    // The window gets the focus back (from the window manager; the test platform has none), and with it the
    // export button that opened the dialog: there the key comes up.
    FormMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FormMain));
    ASSERT_EQ(QApplication::focusWidget(), FormHeader->btnSave);
    // The release of the Return that confirmed the dialog arrives at the export button. It must
    // not open the dialog a second time.
    QTest::keyRelease(FormMain->windowHandle(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Modal.Shown, 1);

    // Enter pressed and released on the focused button still exports.
    Modal.Answer = Dir.filePath(QStringLiteral("Liste 2.csv"));
    FormMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FormMain));
    // A full press and release on the focused button is a real activation and exports to the new
    // name.
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(Modal.Shown, 2);
    EXPECT_TRUE(QFile::exists(Modal.Answer));
    SetFileDialogService(&Dialogs);
}

TEST_F(HeaderTest, AnExportThatFailsSaysWhy)
{
    StartProgram();
    ScanSample(expCsv);
    Options->SetOpenAfterExport(false);
    // The folder does not exist, so writing fails, and the failure must produce a single error box
    // with a reason.
    Dialogs.Answers << QStringList{Dir.filePath(QStringLiteral("missing/folder/x.csv"))};
    Click(FormHeader->btnSave);
    ASSERT_EQ(Boxes.Asked.size(), 1);
    EXPECT_EQ(Boxes.Asked.first().DlgType, mtError);
    EXPECT_FALSE(Boxes.Asked.first().Text.isEmpty());
}

TEST_F(HeaderTest, APageWithoutRoomForALineIsNeitherExportedNorPrintedAndSaysWhy)
{
    StartProgram();
    ScanSample(expPdf);
    Options->SetOpenAfterExport(false);
    // Top and bottom margins of 150 leave no room for a single line. The column-width message
    // makes the report be laid out again with these margins.
    Profile->Page().Margins().SetTop(150);
    Profile->Page().Margins().SetBottom(150);
    Messenger->InformReceivers(msgColumnWidthChanged);
    // The text that both refusals below must show word for word.
    const QString Reason = PageWithoutRoomText();
    ASSERT_FALSE(Reason.isEmpty());

    const QString Chosen = Dir.filePath(QStringLiteral("Liste.pdf"));
    Dialogs.Answers << QStringList{Chosen};
    Click(FormHeader->btnSave);
    ASSERT_EQ(Boxes.Asked.size(), 1);
    EXPECT_EQ(Boxes.Asked[0].DlgType, mtError);
    EXPECT_EQ(Boxes.Asked[0].Text, Reason);
    // The refused export must not leave a file behind.
    EXPECT_FALSE(QFile::exists(Chosen));

    // The print dialog does not come up.
    Boxes.Asked.clear();
    // Print shows the same refusal, and no print dialog opens.
    Click(FormHeader->btnPrint);
    ASSERT_EQ(Boxes.Asked.size(), 1);
    EXPECT_EQ(Boxes.Asked[0].Text, Reason);
}

TEST_F(HeaderTest, TheClipboardGetsTheLinesOfTheExportAndNoFileIsLeftBehind)
{
    StartProgram();
    ScanSample(expCsv);
    // Opening after an export never applies to the clipboard.
    Options->SetOpenAfterExport(true);
    const QDir Temp(QDir::tempPath());
    // The temp folder's listing before and after the copy must be the same, so the clipboard path
    // leaves no file behind.
    const QStringList TempBefore = Temp.entryList(QDir::Files | QDir::Hidden);
    QGuiApplication::clipboard()->clear();
    Click(FormHeader->btnClipboard);
    const QString Copied = QGuiApplication::clipboard()->text();
    EXPECT_EQ(Temp.entryList(QDir::Files | QDir::Hidden), TempBefore);
    EXPECT_TRUE(Opener.Opened.isEmpty());

    Options->SetOpenAfterExport(false);
    const QString File = Dir.filePath(QStringLiteral("same.csv"));
    // The same report exported to a file, as the reference for the clipboard text.
    ASSERT_TRUE(ExportCurrentReport(File, TReportGenerator::otgFile));
    QString Exported;
    ASSERT_TRUE(ReadTextFile(File, Exported));
    // The file's lines end in CR LF. Its trailing line break leaves an empty last item after the
    // split, and that item is dropped.
    QStringList Lines = Exported.split(QStringLiteral("\r\n"));
    if (Lines.last().isEmpty())
        Lines.removeLast();
    ASSERT_GE(Lines.size(), 3);
    // Each export builds the report anew, and its title says when: the times may differ by a second.
    static const QRegularExpression Time(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d"));
    const auto WithoutTime = [](QString AText) { return AText.replace(Time, QStringLiteral("<Zeit>")); };
    // The clipboard holds the file's lines joined with LF, plus a final LF, once the timestamps in
    // both are masked.
    EXPECT_EQ(WithoutTime(Copied), WithoutTime(Lines.join(QLatin1Char('\n')) + QLatin1Char('\n')));
    EXPECT_TRUE(Copied.contains(QStringLiteral("Übersicht.csv")));
    EXPECT_TRUE(Boxes.Asked.isEmpty());
}

TEST_F(HeaderTest, LoadingAndSavingThroughTheMenuRememberTheProfile)
{
    StartHeader();
    const QString Folder = Dir.filePath(QStringLiteral("profiles"));
    QDir().mkpath(Folder);
    const QString Loaded = Folder + QStringLiteral("/Bilder.qnlp");
    SaveProfileAs(Loaded, expHtml);

    // The open dialog starts in the remembered folder. After loading, the remembered folder
    // becomes the loaded file's folder.
    Settings->SetLastProfilePath(Dir.path());
    Dialogs.Answers << QStringList{Loaded};
    FormHeader->dbtnProfile->chooseItem(TFormHeader::pmLoad);
    ASSERT_EQ(Dialogs.Asked.size(), 1);
    EXPECT_EQ(Dialogs.Asked[0].Kind, fdkOpenFile);
    EXPECT_EQ(Dialogs.Asked[0].Directory, Dir.path());
    EXPECT_EQ(Dialogs.Asked[0].Filter, QStringLiteral("Quillon Profil (*.qnlp)"));
    EXPECT_EQ(Dialogs.Asked[0].DefaultSuffix, QStringLiteral("qnlp"));
    EXPECT_EQ(Profile->ExportType(), expHtml);
    EXPECT_EQ(Settings->LastProfilePath(), Folder);
    EXPECT_EQ(ProfileHistory->LastProfileName(), QStringLiteral("Bilder.qnlp"));
    // A profile loaded through the dialog enters the recent list.
    EXPECT_EQ(RecentProfiles(), QStringList{Loaded});

    const QString Saved = Dir.filePath(QStringLiteral("Neu.qnlp"));
    Profile->SetExportType(expXml);
    Dialogs.Answers << QStringList{Saved};
    // The save dialog starts in the folder remembered from the load. Saving then remembers Dir,
    // where the new file lies, and puts the file first in the recent list.
    FormHeader->dbtnProfile->chooseItem(TFormHeader::pmSave);
    ASSERT_EQ(Dialogs.Asked.size(), 2);
    EXPECT_EQ(Dialogs.Asked[1].Kind, fdkSaveFile);
    EXPECT_EQ(Dialogs.Asked[1].Directory, Folder);
    EXPECT_TRUE(QFile::exists(Saved));
    EXPECT_EQ(Settings->LastProfilePath(), Dir.path());
    EXPECT_EQ(RecentProfiles(), (QStringList{Saved, Loaded}));

    // A recent profile loads and moves to the top.
    Profile->SetExportType(expCsv);
    // pmRecentFirst + 1 is the second recent entry, the loaded profile. Loading it brings back its
    // HTML type and moves it to the top.
    FormHeader->dbtnProfile->chooseItem(TFormHeader::pmRecentFirst + 1);
    EXPECT_EQ(Profile->ExportType(), expHtml);
    EXPECT_EQ(RecentProfiles(), (QStringList{Loaded, Saved}));
    EXPECT_TRUE(Boxes.Asked.isEmpty());
}

TEST_F(HeaderTest, ASaveThatFailsSaysWhyAndIsNotRemembered)
{
    StartHeader();
    // A plain file used as a folder below, so the save must fail.
    const QString Blocker = Dir.filePath(QStringLiteral("file"));
    QFile Block(Blocker);
    ASSERT_TRUE(Block.open(QIODevice::WriteOnly));
    Block.close();
    Dialogs.Answers << QStringList{Blocker + QStringLiteral("/x.qnlp")};
    FormHeader->dbtnProfile->chooseItem(TFormHeader::pmSave);
    ASSERT_EQ(Boxes.Asked.size(), 1);
    EXPECT_EQ(Boxes.Asked.first().DlgType, mtError);
    // The failed save is not added to the recent profiles.
    EXPECT_TRUE(RecentProfiles().isEmpty());
}

TEST_F(HeaderTest, TheDefaultProfileIsWrittenAndLoadedWithoutTouchingTheRecentProfiles)
{
    StartHeader();
    TPathes Pathes;
    GetPathes(Pathes);
    // Removed first, so the existence check proves this save wrote it.
    QFile::remove(Pathes.OfFile.DefaultProfile);
    Profile->SetExportType(expTxt);
    FormHeader->dbtnProfile->chooseItem(TFormHeader::pmSaveAsDefault);
    EXPECT_TRUE(QFile::exists(Pathes.OfFile.DefaultProfile));
    Profile->SetExportType(expPdf);
    FormHeader->dbtnProfile->chooseItem(TFormHeader::pmLoadDefault);
    EXPECT_EQ(Profile->ExportType(), expTxt);
    // The default profile counts as the last profile, yet it neither enters the recent list nor
    // asks for a file.
    EXPECT_EQ(ProfileHistory->LastProfileName(), QStringLiteral("DefaultProfile.qnlp"));
    EXPECT_TRUE(RecentProfiles().isEmpty());
    EXPECT_TRUE(Dialogs.Asked.isEmpty());
}

TEST_F(HeaderTest, TemplatesAreListedAfreshAndLoadWithoutJoiningTheRecentProfiles)
{
    StartHeader();
    const QString Folder = Dir.filePath(QStringLiteral("Templates/"));
    QDir().mkpath(Folder);
    Templates->SetFolder(Folder);
    // 49 templates; in listing order the 49th is the only PDF one.
    for (int I = 0; I < 49; ++I)
        SaveProfileAs(Folder + QStringLiteral("Vorlage %1.qnlp").arg(I, 2, 10, QLatin1Char('0')),
                      I == 48 ? expPdf : expCsv);
    // Opening the menu is what fills it, so it lists the 49 templates saved above.
    QMenu *Menu = OpenMenu(FormHeader->dbtnProfile);
    ASSERT_NE(Menu, nullptr);
    EXPECT_EQ(Captions(Menu), (QStringList{QStringLiteral("Laden..."), QStringLiteral("Speichern..."), "-",
                                           QStringLiteral("Standard-/Startprofil"), "-", QStringLiteral("Vorlagen"),
                                           "-", QStringLiteral("Zuletzt verwendet")}));
    const QMenu *Default = SubMenu(Menu, QStringLiteral("Standard-/Startprofil"));
    ASSERT_NE(Default, nullptr);
    EXPECT_EQ(Captions(Default),
              (QStringList{QStringLiteral("Standardprofil laden"), QStringLiteral("als Standard festlegen")}));
    const QMenu *Listed = SubMenu(Menu, QStringLiteral("Vorlagen"));
    ASSERT_NE(Listed, nullptr);
    // All 49 templates sit in a single submenu, in listing order.
    ASSERT_EQ(Listed->actions().size(), 49);
    EXPECT_EQ(Listed->actions()[48]->text(), QStringLiteral("Vorlage 48.qnlp"));

    // pmTemplateFirst + 48 is the 49th template, the only PDF one.
    FormHeader->dbtnProfile->chooseItem(TFormHeader::pmTemplateFirst + 48);
    EXPECT_EQ(Profile->ExportType(), expPdf);
    EXPECT_EQ(ProfileHistory->LastProfileName(), QStringLiteral("Vorlage 48.qnlp"));
    EXPECT_TRUE(RecentProfiles().isEmpty());
    EXPECT_TRUE(Dialogs.Asked.isEmpty());

    // A template added since the last popup is there at the next one.
    SaveProfileAs(Folder + QStringLiteral("Vorlage 49.qnlp"), expCsv);
    // Reopening rebuilds the list, so the 50th template saved after the last popup appears at the
    // end.
    Menu = OpenMenu(FormHeader->dbtnProfile);
    ASSERT_NE(Menu, nullptr);
    Listed = SubMenu(Menu, QStringLiteral("Vorlagen"));
    ASSERT_NE(Listed, nullptr);
    EXPECT_EQ(Listed->actions().size(), 50);
    EXPECT_EQ(Listed->actions().last()->text(), QStringLiteral("Vorlage 49.qnlp"));
}

TEST_F(HeaderTest, TheMainMenuListsItsItemsAndHelpSaysWhereItsMissingFileBelongs)
{
    StartHeader();
    QMenu *Menu = OpenMenu(FormHeader->dbtnMainMenu);
    ASSERT_NE(Menu, nullptr);
    EXPECT_EQ(Captions(Menu), (QStringList{QStringLiteral("Programmhilfe"), "-", QStringLiteral("Optionen..."), "-",
                                           QStringLiteral("Batch-Skript-Generator..."), "-",
                                           QStringLiteral("Auf Updates prüfen"), QStringLiteral("Über...")}));
    // Every item except the separators carries an icon.
    for (const QAction *Action : Menu->actions()) {
        if (!Action->isSeparator()) {
            EXPECT_FALSE(Action->icon().isNull()) << Action->text().toStdString();
        }
    }
    // No help file ships: the menu item and F1 each say so, naming the file that is looked for.
    ASSERT_FALSE(QFile::exists(dmData->HelpFile()));
    // Help from the menu, then F1 in the active main window, each raise one information box and
    // open nothing.
    FormHeader->dbtnMainMenu->chooseItem(TFormHeader::mmHelp);
    FormMain->show();
    FormMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FormMain));
    QTest::keyClick(FormMain, Qt::Key_F1);
    EXPECT_TRUE(Opener.Opened.isEmpty());
    ASSERT_EQ(Boxes.Asked.size(), 2);
    for (const TMessageBoxRequest &Asked : std::as_const(Boxes.Asked)) {
        EXPECT_EQ(Asked.DlgType, mtInformation);
        EXPECT_TRUE(Asked.Text.startsWith(QStringLiteral("Die Hilfedatei ist nicht installiert.")))
            << Asked.Text.toStdString();
        EXPECT_TRUE(Asked.Text.endsWith(dmData->HelpFile())) << Asked.Text.toStdString();
    }

    // A help file that is there is opened, without a box.
    Boxes.Asked.clear();
    // An empty file is enough: opening the help passes its local file URL to the shell opener.
    const QString Installed = Dir.filePath(QStringLiteral("help-de.chm"));
    QFile Help(Installed);
    ASSERT_TRUE(Help.open(QIODevice::WriteOnly));
    Help.close();
    TdmData::OpenHelpFile(Installed);
    EXPECT_EQ(Opener.Opened, QList<QUrl>{QUrl::fromLocalFile(Installed)});
    EXPECT_TRUE(Boxes.Asked.isEmpty());
}

TEST_F(HeaderTest, TheManualCheckAnswersWithOneOfThreeBoxes)
{
    StartHeader();
    // Local HTTP server that takes the place of the update site for this test.
    TLoopbackHttpServer Server;
    ASSERT_TRUE(Server.Listen());
    // Points the update check at the local server while Env lives.
    TScopedEnv Env("QUILLON_UPDATE_URL", Server.BaseUrl().toUtf8());
    struct TCase {
        QByteArray Body;
        bool Stopped;
        const char *Box;
        bool Announced;
    };
    // The first answer gives the up-to-date box, and the second announces an update. In the third
    // case the server is closed before the check, giving the unreachable box.
    const TCase Cases[] = {
        {"Quillon;2.2.0.0\r\n", false, "Ihre Version von Quillon ist auf dem neuesten Stand!", false},
        {"Quillon;2.2.1.0\r\n", false, "Eine neue Version von Quillon ist verfügbar!", true},
        {{},
         true,
         "Der Server ist im Moment nicht zu erreichen. Bitte versuchen Sie es zu einem späteren Zeitpunkt noch "
         "einmal.",
         false},
    };
    // Once shown, the update button stays.
    bool Shown = false;
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Box);
        // The answer is set even in the stopped case; closing the server afterwards is what makes
        // that check fail.
        Server.SetAnswer("/downloads/updates.csv", {200, Case.Body, {}, false});
        if (Case.Stopped)
            Server.Close();
        Boxes.Asked.clear();
        Bus.Messages.clear();
        FormHeader->dbtnMainMenu->chooseItem(TFormHeader::mmCheckForUpdates);
        // The check runs asynchronously, so the test waits for its box to appear.
        ASSERT_TRUE(ProcessEventsUntil([&] { return !Boxes.Asked.isEmpty(); }));
        EXPECT_EQ(Boxes.Asked.size(), 1);
        EXPECT_EQ(Boxes.Asked.first().Text, QString::fromUtf8(Case.Box));
        EXPECT_EQ(Boxes.Asked.first().DlgType, mtInformation);
        EXPECT_EQ(Bus.Messages.contains(msgUpdateAvailable), Case.Announced);
        // Shown accumulates across cases: after the second case shows the button, the third case
        // must leave it visible.
        Shown = Shown || Case.Announced;
        EXPECT_EQ(FormHeader->btnUpdate->isVisibleTo(FormHeader), Shown);
    }
}

TEST_F(HeaderTest, TheUpdateButtonOpensTheDownloadPageOfTheOptionsLanguage)
{
    StartHeader();
    struct TCase {
        TLanguageType Language;
        const char *Site;
        const char *Opened;
    };
    const TCase Cases[] = {
        {lngDe, "https://www.example.de/", "https://www.example.de/download.aspx"},
        {lngEn, "https://www.example.com", "https://www.example.com/download.aspx"},
        {lngEn, "", nullptr},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Site);
        Options->SetLanguageType(Case.Language);
        // The site comes from the environment variable for the chosen language, and holds only for
        // this case.
        TScopedEnv Site(Case.Language == lngEn ? "QUILLON_SITE_EN" : "QUILLON_SITE_DE", Case.Site);
        Opener.Opened.clear();
        Messenger->InformReceivers(msgUpdateAvailable);
        Click(FormHeader->btnUpdate);
        // Whether or not the site ends in a slash, the download page is appended with exactly one.
        // An empty site opens nothing.
        if (Case.Opened)
            EXPECT_EQ(Opener.Opened, QList<QUrl>{QUrl(QString::fromUtf8(Case.Opened))});
        else
            EXPECT_TRUE(Opener.Opened.isEmpty());
    }
}

} // namespace
