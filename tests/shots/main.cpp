// Photographs the program's window and its settings pages. Starts the program as the user does (the
// same start-up, the given folders on its command line), shows the main window at 1400 × 900 pixels,
// waits until the folders are scanned and the preview is built, then writes
//   <outdir>/tab-<name>.png   the whole window with each tab of the settings area selected in turn,
//   <outdir>/<row>.png        one picture per row of GShots below (a dialog, an opened menu, ...).
// Pictures are taken from the screen, so open menus and other pop-ups are in them as the user sees them.
// Usage: quillon_page_shots [--lang de|en] [--size default|max|<w>x<h>] [--only <name>]... <outdir> [folder ...]
//   --lang   German or English texts and formats (default: the system's language, as the program)
//   --size   the window's size: the program's own first size, maximised (the whole screen), or w × h pixels
//            (default: 1400x900)
//   --only   only the tabs and rows of these names (a tab by its page name, e.g. tbsSorting)

#include "FileDialogService.h"
#include "ProgramDriving.h"
#include "QEM.RTL.IO.NameLock.h"
#include "QEM.RTL.Translation.h"
#include "ZYQButton.h"
#include "ZYQDropDownButton.h"
#include "ZYQFilter.h"
#include "ZYQLabel.h"
#include "ZYQSpinEdit.h"
#include "ZyqEdit.h"
#include "frmAbout.h"
#include "frmAvailableColumns.h"
#include "frmBatchScriptGenerator.h"
#include "frmDesign.h"
#include "frmExportCsv.h"
#include "frmExportPdf.h"
#include "frmFileFilter.h"
#include "frmFolderSelection.h"
#include "frmHeader.h"
#include "frmLayoutColumns.h"
#include "frmMain.h"
#include "frmOptions.h"
#include "frmOutput.h"
#include "frmOutputType.h"
#include "frmSortSettings.h"
#include "frmStatusBar.h"
#include "frxExportFile.h"
#include "uActionHandler.h"
#include "uFolderHistory.h"
#include "uHintDisplay.h"
#include "uHints.h"
#include "uModelRequests.h"
#include "uPageServices.h"
#include "uProfileHistory.h"
#include "uQuillonMain.h"
#include "uSerialization.h"
#include "uSources.h"
#include "uUser.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolTip>
#include <QTreeWidget>
#include <QWindow>

#include <atomic>
#include <memory>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// ---- Helpers for the rows

void Pause(int AMilliseconds)
{
    Settle([] { return false; }, AMilliseconds);
}

// Waits until the scheduler has stayed quiet for half a second (at most 30 seconds).
void WaitUntilQuiet()
{
    QDeadlineTimer Deadline(30000);
    int QuietFor = 0;
    while (QuietFor < 500 && !Deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        Pause(50);
        QuietFor = SchedulerQuiet() ? QuietFor + 50 : 0;
    }
}

// Selects the settings tab AName (its page's object name).
void SelectTab(const char *AName)
{
    if (QWidget *Page = FormOutput->pcSettings->findChild<QWidget *>(QString::fromLatin1(AName)))
        FormOutput->pcSettings->setCurrentWidget(Page);
    WaitUntilQuiet();
}

// Clicks a drop-down button and waits for its menu; opens the menu's AGroup-th sub-menu beside it when
// AGroup is not negative.
void OpenMenu(TBasicButton *AButton, int AGroup = -1)
{
    QTest::mouseClick(AButton, Qt::LeftButton, {}, AButton->rect().center());
    QMenu *Menu = AButton->menu();
    if (!Settle([Menu] { return Menu && Menu->isVisible(); }, 3000) || AGroup < 0)
        return;
    int Found = 0;
    for (QAction *Action : Menu->actions()) {
        if (!Action->menu() || Found++ != AGroup)
            continue;
        Menu->setActiveAction(Action);
        QMenu *Sub = Action->menu();
        Sub->popup(Menu->mapToGlobal(Menu->actionGeometry(Action).topRight()));
        Settle([Sub] { return Sub->isVisible(); }, 3000);
        break;
    }
}

// The status bar while a scan runs: the folders are scanned again, and the scan holds before its second
// folder until the next picture lets it go on.
std::atomic<bool> GScanHeld{false};

QWidget *ArrangeStatusBarDuringScan()
{
    GScanHeld = true;
    auto Listed = std::make_shared<std::atomic<int>>(0);
    Planner->SetFolderLister([Listed](const QString &AFolder, std::vector<TListedEntry> &AEntries, int &AError) {
        if (++*Listed > 1)
            while (GScanHeld && !ActionStates->Cancel())
                QThread::msleep(5);
        return ListFolderEntries(AFolder, AEntries, AError);
    });
    BookFolders(SelectedFolders());
    Settle([] { return FormStatusBar->btnCancel->isVisible() && FormStatusBar->imgProgress->width() > 0; }, 10000);
    // A few frames of the animation.
    Pause(500);
    return FormMain->pnlStatusBar;
}

// The status bar once the scan is done: the current profile's line is back at its full colour.
QWidget *ArrangeStatusBarAfterScan()
{
    GScanHeld = false;
    WaitUntilQuiet();
    THintDisplay *Display = FormStatusBar->HintDisplay();
    Settle([Display] { return Display && FormStatusBar->lblDescr->Caption() == Display->DefaultText(); }, 10000);
    Pause(800);
    return FormMain->pnlStatusBar;
}

// Shows the "Ausgabe" tab with AType chosen as the user chooses it, once its preview is built.
QWidget *ChooseOutputType(TExportType AType)
{
    SelectTab("tbsOutPut");
    FormOutputType->dbtnOutputType->chooseItem(int(AType));
    WaitUntilQuiet();
    return FormMain;
}

// Shows a dialog of the program without waiting for it to close (the picture is taken while it is up).
QWidget *ShowDialog(QWidget *ADialog)
{
    ADialog->show();
    ADialog->raise();
    ADialog->activateWindow();
    Settle([ADialog] { return ADialog->windowHandle() && ADialog->windowHandle()->isExposed(); }, 3000);
    return ADialog;
}

QWidget *ShowOptionsPage(int APage)
{
    FormOptions->pcOptions->setCurrentIndex(APage);
    ShowDialog(FormOptions);
    if (APage == 2) {
        // A list as a user keeps it; shown only, not stored.
        FormOptions->chkExclNames->setChecked(true);
        FormOptions->memoNames->setPlainText(QStringLiteral("Thumbs.db\n~$"));
        FormOptions->chkExclExts->setChecked(true);
        FormOptions->memoExts->setPlainText(QStringLiteral("tmp\nbak"));
    }
    return FormOptions;
}

// Opens the dialog of "Ordner hinzufügen..." the way the page does, with the last sample folder as the last
// used one, without waiting for an answer (the page gets none), and types AText into its name field as a user
// does, once the dialog lists its folder.
QWidget *TypeIntoAddFoldersDialog(const QString &AText)
{
    struct TShownDialog final : IFileDialogService {
        QFileDialog *Dialog = nullptr;
        QStringList ShowFileDialog(const TFileDialogRequest &ARequest) override
        {
            Dialog = CreateFileDialog(ARequest).release();
            Dialog->setAttribute(Qt::WA_DeleteOnClose);
            ShowDialog(Dialog);
            return {};
        }
    } Shown;
    const QStringList Folders = SelectedFolders();
    if (!Folders.isEmpty())
        FolderHistory->Add(Folders.last());
    IFileDialogService *Previous = SetFileDialogService(&Shown);
    FormFolderSelection->btnAddFoldersClick();
    SetFileDialogService(Previous);
    QFileDialog *Dialog = Shown.Dialog;
    if (!Dialog)
        return nullptr;
    auto *Field = Dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *Model = Dialog->findChild<QFileSystemModel *>();
    if (!Field || !Model)
        return Dialog;
    const QString Folder = Dialog->directory().absolutePath();
    const int Listed = int(QDir(Folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    Settle([&] { return Model->rowCount(Model->index(Folder)) == Listed; }, 5000);
    Field->setFocus();
    QTest::keyClick(Field, Qt::Key_A, Qt::ControlModifier);
    for (const QChar Key : AText) {
        // Keys go to the name completion's pop-up while it is open, as from a keyboard.
        QWidget *Popup = QApplication::activePopupWidget();
        QTest::keyClicks(Popup ? Popup : Field, QString(Key));
    }
    Settle([] { return QApplication::activePopupWidget() != nullptr; }, 3000);
    Pause(300);
    return Dialog;
}

// ---- The extra pictures: one row per dialog or state. Arrange puts the program into the state and
// answers the widget to photograph (the main window for a menu opened in it). After the picture every
// pop-up is closed, and a window other than the main window is closed too (give a dialog made here
// Qt::WA_DeleteOnClose). Rows run in this order, after the tabs.

struct TShot {
    const char *Name;
    QWidget *(*Arrange)();
};

// Two profiles in a folder of the run's home, used recently, so the profile menu lists them beside the
// program's templates.
void MakeRecentProfiles()
{
    const QString Folder = QDir::homePath() + QStringLiteral("/Profile");
    QDir().mkpath(Folder);
    for (const char *Name : {"Fotos nach Datum.qnlp", "Dokumente mit Größe.qnlp"}) {
        const QString File = Folder + QLatin1Char('/') + QString::fromUtf8(Name);
        if (!QFile::exists(File) && Serializer->Save(File))
            ProfileHistory->Add(File);
    }
}

const TShot GShots[] = {
    {"columns-selected",
     []() -> QWidget * {
         SelectTab("tbsColumns");
         FormLayoutColumns->lvDisplayed->topLevelItem(0)->setSelected(true);
         // Two offered columns of the first group.
         if (QTreeWidgetItem *Group = FormAvailableColumns->lvAvailable->topLevelItem(0))
             for (int I = 1; I < 3 && I < Group->childCount(); ++I)
                 Group->child(I)->setSelected(true);
         WaitUntilQuiet();
         return FormMain;
     }},
    {"statusbar-scan", ArrangeStatusBarDuringScan},
    // The page-width warning while a scan runs: it gives the progress line its room until the scan ends.
    {"statusbar-scan-warning",
     []() -> QWidget * {
         Messenger->InformReceivers(TMsgInfo{msgColumnsTooWide, QVariant::fromValue(qint64(25))});
         return ArrangeStatusBarDuringScan();
     }},
    {"statusbar-idle", ArrangeStatusBarAfterScan},
    {"menu-file-sort-key",
     []() -> QWidget * {
         SelectTab("tbsSorting");
         OpenMenu(FormSortSettings->dbtnFileSorting[1], 1);
         return FormMain;
     }},
    {"design-file-rows",
     []() -> QWidget * {
         SelectTab("tbsDesign");
         // "Dateizeilen": font, the swatches and the second background.
         FormDesign->lvPageElements->topLevelItem(5)->setSelected(true);
         WaitUntilQuiet();
         return FormMain;
     }},
    // The header's profile menu, with each of its sub-menus open in turn.
    {"header-profile-menu-default",
     []() -> QWidget * {
         MakeRecentProfiles();
         OpenMenu(FormHeader->dbtnProfile, 0);
         return FormMain;
     }},
    {"header-profile-menu-templates",
     []() -> QWidget * {
         MakeRecentProfiles();
         OpenMenu(FormHeader->dbtnProfile, 1);
         return FormMain;
     }},
    {"header-profile-menu-recent",
     []() -> QWidget * {
         MakeRecentProfiles();
         OpenMenu(FormHeader->dbtnProfile, 2);
         return FormMain;
     }},
    {"header-main-menu",
     []() -> QWidget * {
         OpenMenu(FormHeader->dbtnMainMenu);
         return FormMain;
     }},
    // The output page: the output type's menu, then each type with its settings below the type.
    {"menu-output-type",
     []() -> QWidget * {
         ChooseOutputType(expPdf);
         OpenMenu(FormOutputType->dbtnOutputType);
         return FormMain;
     }},
    {"output-pdf-description",
     []() -> QWidget * {
         ChooseOutputType(expPdf);
         FormExportPdf->pcPdf->setCurrentWidget(FormExportPdf->tbsDescription);
         return FormMain;
     }},
    {"output-pdf-display",
     []() -> QWidget * {
         ChooseOutputType(expPdf);
         FormExportPdf->pcPdf->setCurrentWidget(FormExportPdf->tbsDisplay);
         return FormMain;
     }},
    {"output-pdf-advanced",
     []() -> QWidget * {
         ChooseOutputType(expPdf);
         FormExportPdf->pcPdf->setCurrentWidget(FormExportPdf->tbsAdvanced);
         return FormMain;
     }},
    {"output-csv",
     []() -> QWidget * {
         ChooseOutputType(expCsv);
         FormExportCsv->dbtnDelim->chooseItem(cdtOther);
         FormExportCsv->edtDelim->SetText(QStringLiteral("|"));
         return FormMain;
     }},
    {"output-txt", []() -> QWidget * { return ChooseOutputType(expTxt); }},
    {"output-xls", []() -> QWidget * { return ChooseOutputType(expXls); }},
    {"output-html", []() -> QWidget * { return ChooseOutputType(expHtml); }},
    {"output-xml", []() -> QWidget * { return ChooseOutputType(expXml); }},
    {"output-custom-paper",
     []() -> QWidget * {
         ChooseOutputType(expPdf);
         FormExportPdf->pcPdf->setCurrentWidget(FormExportPdf->tbsSettings);
         FormOutputType->dbtnPaperSize->chooseItem(256);
         WaitUntilQuiet();
         return FormMain;
     }},
    // The file filter with two criteria (type exactly "pdf", changed after a day) entered as the user does:
    // the state turns on and the preview lists only the matching files.
    {"filter-files",
     []() -> QWidget * {
         SelectTab("tbsFolders");
         FormFolderSelection->pcMain->setCurrentWidget(FormFolderSelection->tbsFiles);
         TFilterItemList Items;
         TFilterItem *Type = Items.Add();
         Type->SetFileProperty(sokExtension);
         Type->SetCompareType(cmpIsEqualToStr);
         Type->SetText(QStringLiteral("pdf"));
         TFilterItem *Changed = Items.Add();
         Changed->SetFileProperty(sokModificationDate);
         Changed->SetCompareType(cmpGreaterThan);
         Changed->SetText(QStringLiteral("20240301T083000"));
         FormFileFilter->propFilter->SetFilterItemList(Items);
         WaitUntilQuiet();
         return FormMain;
     }},
    // A name criterion whose text has letters reaching below the line and an underscore, as typed into the field.
    {"filter-descenders",
     []() -> QWidget * {
         SelectTab("tbsFolders");
         FormFolderSelection->pcMain->setCurrentWidget(FormFolderSelection->tbsFiles);
         TFilterItemList Items;
         TFilterItem *Name = Items.Add();
         Name->SetFileProperty(sokNameWithoutExt);
         Name->SetCompareType(cmpContainsStr);
         FormFileFilter->propFilter->SetFilterItemList(Items);
         if (auto *Edit = FormFileFilter->propFilter->findChild<TZYQEdit *>(QStringLiteral("edtValue"))) {
             Edit->setFocus();
             QTest::keyClicks(Edit->Edit(), QStringLiteral("gjpqy_ notiz_00"));
         }
         WaitUntilQuiet();
         return FormMain;
     }},
    // The folder filter as it starts: one empty row, the state off.
    {"filter-folders",
     []() -> QWidget * {
         SelectTab("tbsFolders");
         FormFolderSelection->pcMain->setCurrentWidget(FormFolderSelection->tbsFolders);
         WaitUntilQuiet();
         return FormMain;
     }},
    // The page-width warning with the export button's hint, too long to show beside it: the hint takes the
    // warning's room while it shows.
    {"statusbar-warning-hint",
     []() -> QWidget * {
         Messenger->InformReceivers(TMsgInfo{msgColumnsTooWide, QVariant::fromValue(qint64(25))});
         const QString Hint = GetControlHint(QStringLiteral("btnSave"));
         ShowStatusHint(Hint);
         Settle([Hint] { return FormStatusBar->lblDescr->Caption() == Hint; }, 3000);
         Pause(800);
         return FormMain->pnlStatusBar;
     }},
    // An export that finds no private place for its lock says so on the line, and why.
    {"statusbar-export-without-turn",
     []() -> QWidget * {
         // Both places open to others, as a user could have made them.
         QTemporaryDir Work;
         TNameLockSettings Settings;
         for (const char *Place : {"tmp/quillon-1000", "home/.cache/quillon/locks"}) {
             const QString Open = Work.filePath(QLatin1String(Place));
             QDir().mkpath(Open);
             QFile::setPermissions(Open, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
             Settings.Places << QFile::encodeName(Open);
         }
         const TNameLockSettingsOverride Refused(Settings);
         TfrxExportFile File;
         File.Open(Work.filePath(QStringLiteral("Liste.csv")));
         File.Write(QByteArray("Quillon"));
         File.Commit();
         // Longer than the line: the pointer on it shows it whole.
         QToolTip::showText(FormStatusBar->lblDescr->mapToGlobal(QPoint(0, 0)), FormStatusBar->lblDescr->toolTip(),
                            FormStatusBar->lblDescr);
         Pause(800);
         return FormMain;
     }},
    {"dialog-options-program", []() -> QWidget * { return ShowOptionsPage(0); }},
    {"dialog-options-general", []() -> QWidget * { return ShowOptionsPage(1); }},
    {"dialog-options-exclusion", []() -> QWidget * { return ShowOptionsPage(2); }},
    {"dialog-about", []() -> QWidget * { return ShowDialog(FormAbout); }},
    {"dialog-batch-script",
     []() -> QWidget * {
         // Filled in as a user would: the sample folders, a profile that exists, an export path.
         const QString Home = QDir::homePath();
         FormBatchScriptGenerator->mmoSource->setPlainText(
             QApplication::arguments().mid(1).filter(QRegularExpression(QStringLiteral("^/"))).join(QLatin1Char('\n')));
         QDir().mkpath(Home + QStringLiteral("/Profile"));
         QFile Profile(Home + QStringLiteral("/Profile/Fotos.qnlp"));
         Profile.open(QIODevice::WriteOnly);
         Profile.close();
         FormBatchScriptGenerator->edtProfile->SetText(Profile.fileName());
         FormBatchScriptGenerator->edtExportFileName->SetText(Home + QStringLiteral("/Listen/Fotos.pdf"));
         FormBatchScriptGenerator->chkAddNumbering->setChecked(true);
         return ShowDialog(FormBatchScriptGenerator);
     }},
    // The folder dialog of "Ordner hinzufügen..." beside the last used folder, with a folder typed into its
    // name field: the typed folder is what the dialog adds.
    {"dialog-add-folders-typed",
     []() -> QWidget * {
         SelectTab("tbsFolders");
         return TypeIntoAddFoldersDialog(QStringLiteral("/usr"));
     }},
    // Top and bottom margins that leave no room for a line on A4: the status bar's page warning says so.
    {"output-page-no-room",
     []() -> QWidget * {
         ChooseOutputType(expPdf);
         FormOutputType->dbtnPaperSize->chooseItem(9);
         FormOutputType->spedtTopMargin->SetValue(150);
         FormOutputType->spedtBottomMargin->SetValue(150);
         WaitUntilQuiet();
         return FormMain;
     }},
    // The custom paper after the length unit was switched to points in the options dialog: the paper size
    // and the margins show the converted numbers. Last, since it changes the stored options.
    {"output-unit-points",
     []() -> QWidget * {
         ChooseOutputType(expPdf);
         FormOutputType->spedtTopMargin->SetValue(10);
         FormOutputType->spedtBottomMargin->SetValue(10);
         FormOutputType->dbtnPaperSize->chooseItem(256);
         FormOptions->show();
         FormOptions->dbtnTypeUnits->chooseItem(typPoint);
         FormOptions->btnOkClick();
         WaitUntilQuiet();
         return FormMain;
     }},
};

// ---- Taking the pictures

QStringList GOnly;
// The language asked for on the command line; empty: the program's own choice.
QString GLanguage;
// The window size asked for: "default", "max" or "<w>x<h>".
QString GSize = QStringLiteral("1400x900");

// Shows the main window at the size asked for.
bool ShowAtSize()
{
    if (GSize == QLatin1String("max")) {
        FormMain->showMaximized();
        // Without a window manager nobody maximises the window: it takes the screen's free area itself.
        QScreen *Screen = FormMain->screen();
        if (Screen && !Settle([Screen] { return FormMain->frameGeometry() == Screen->availableGeometry(); }, 1000))
            FormMain->setGeometry(Screen->availableGeometry());
        return true;
    }
    if (GSize != QLatin1String("default")) {
        const QStringList Parts = GSize.split(QLatin1Char('x'));
        if (Parts.size() != 2 || Parts[0].toInt() <= 0 || Parts[1].toInt() <= 0)
            return false;
        FormMain->resize(Parts[0].toInt(), Parts[1].toInt());
    }
    FormMain->move(0, 0);
    FormMain->show();
    return true;
}

bool Wanted(const QString &AName) { return GOnly.isEmpty() || GOnly.contains(AName); }

// What the screen shows of AWidget, written to AFile.
bool WriteShot(QWidget *AWidget, const QString &AFile)
{
    Pause(300);
    const QRect Area =
        AWidget->isWindow() ? AWidget->frameGeometry() : QRect(AWidget->mapToGlobal(QPoint(0, 0)), AWidget->size());
    QScreen *Screen = AWidget->screen();
    const QPixmap Picture = Screen->grabWindow(0, Area.x(), Area.y(), Area.width(), Area.height());
    if (Picture.isNull() || !Picture.save(AFile)) {
        std::fprintf(stderr, "quillon_page_shots: cannot write %s\n", qPrintable(AFile));
        return false;
    }
    std::printf("%s\n", qPrintable(AFile));
    return true;
}

void CloseAfterShot(QWidget *AShown)
{
    while (QWidget *Popup = QApplication::activePopupWidget())
        Popup->close();
    if (AShown && AShown != FormMain && AShown->isWindow())
        AShown->close();
    Pause(100);
}

int TakeShots(const QString &AOutDir)
{
    if (!FormMain || !FormOutput || !FormOutput->pcSettings)
        return 1;
    // Options stored by an earlier run may name the other language: switch as the options dialog does.
    const TLanguageType Language = GLanguage == QLatin1String("en") ? lngEn : lngDe;
    if (!GLanguage.isEmpty() && Options->LanguageType() != Language) {
        Options->SetLanguageType(Language);
        LanguageManager->SetLanguage(Language);
        Messenger->InformReceivers(msgLanguageChanged);
    }
    if (!ShowAtSize()) {
        std::fprintf(stderr, "quillon_page_shots: no such size: %s\n", qPrintable(GSize));
        return 1;
    }
    if (!Settle([] { return FormMain->windowHandle() && FormMain->windowHandle()->isExposed(); }, 10000)) {
        std::fprintf(stderr, "quillon_page_shots: the window is not shown (no display?)\n");
        return 1;
    }
    FormMain->activateWindow();
    WaitUntilQuiet();

    bool Ok = true;
    QTabWidget *Tabs = FormOutput->pcSettings;
    for (int I = 0; I < Tabs->count(); ++I) {
        const QString Name = Tabs->widget(I)->objectName();
        if (!Tabs->isTabVisible(I) || !Wanted(Name))
            continue;
        Tabs->setCurrentIndex(I);
        WaitUntilQuiet();
        Ok = WriteShot(FormMain, AOutDir + QStringLiteral("/tab-") + Name + QStringLiteral(".png")) && Ok;
    }
    for (const TShot &Shot : GShots) {
        const QString Name = QString::fromLatin1(Shot.Name);
        if (!Wanted(Name))
            continue;
        QWidget *Shown = Shot.Arrange();
        if (!Shown) {
            std::fprintf(stderr, "quillon_page_shots: %s shows nothing\n", Shot.Name);
            Ok = false;
            continue;
        }
        Ok = WriteShot(Shown, AOutDir + QLatin1Char('/') + Name + QStringLiteral(".png")) && Ok;
        CloseAfterShot(Shown);
    }
    FormMain->close();
    return Ok ? 0 : 1;
}

int Usage()
{
    std::fprintf(stderr, "Usage: quillon_page_shots [--lang de|en] [--size default|max|<w>x<h>] [--only <name>]... "
                         "<outdir> [folder ...]\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    std::vector<char *> ProgramArgs{argv[0]};
    QString OutDir;
    for (int I = 1; I < argc; ++I) {
        const char *Arg = argv[I];
        if (OutDir.isEmpty() && std::strcmp(Arg, "--lang") == 0 && I + 1 < argc) {
            GLanguage = QString::fromLatin1(std::strcmp(argv[++I], "en") == 0 ? "en" : "de");
            const char *Locale = GLanguage == QLatin1String("en") ? "en_US.UTF-8" : "de_DE.UTF-8";
            // The program takes its language and formats from the system's locale.
            setenv("LC_ALL", Locale, 1);
            setenv("LANG", Locale, 1);
            unsetenv("LANGUAGE");
        } else if (OutDir.isEmpty() && std::strcmp(Arg, "--size") == 0 && I + 1 < argc) {
            GSize = QString::fromLocal8Bit(argv[++I]);
        } else if (OutDir.isEmpty() && std::strcmp(Arg, "--only") == 0 && I + 1 < argc) {
            GOnly << QString::fromLocal8Bit(argv[++I]);
        } else if (OutDir.isEmpty() && Arg[0] != '-') {
            OutDir = QString::fromLocal8Bit(Arg);
        } else if (!OutDir.isEmpty()) {
            ProgramArgs.push_back(argv[I]);
        } else {
            return Usage();
        }
    }
    if (OutDir.isEmpty())
        return Usage();
    if (!QDir().mkpath(OutDir)) {
        std::fprintf(stderr, "quillon_page_shots: cannot make %s\n", qPrintable(OutDir));
        return 1;
    }
    ProgramArgs.push_back(nullptr);
    int ProgramArgc = int(ProgramArgs.size()) - 1;
    const QString Dir = QDir(OutDir).absolutePath();
    return QuillonMain(ProgramArgc, ProgramArgs.data(), [Dir] { return TakeShots(Dir); });
}
