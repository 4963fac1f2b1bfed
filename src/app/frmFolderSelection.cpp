/*
 * Builds the page where the folders to scan are chosen, together with the subfolder depth and
 * which files to read, with file and folder filter tabs beside the list. Each row holds a folder's
 * name and its parent path, and Folders joins them back into full paths. Every change of the rows
 * ends in BookList, which hands the whole list to BookFolders. Scan choices are written into the
 * profile's file filter or file kind under the profile's lock. Messages refresh the scan choices,
 * the tab icons, the stored layout and the header texts.
 */
#include "frmFolderSelection.h"

#include "FileDialogService.h"
#include "QEM.RTL.App.Dpi.h"
#include "QEM.RTL.MessageDialog.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.TextEncoding.h"
#include "QEM.RTL.Translation.h"
#include "ZYQButton.h"
#include "ZYQDropDownButton.h"
#include "ZYQPanel.h"
#include "ZYQSpinEdit.h"
#include "ZYQ_ImageList.h"
#include "frmMain.h"
#include "frmOutput.h"
#include "private/PageLooks.h"
#include "uActionHandler.h"
#include "uDesignSize.h"
#include "uExtensionImages.h"
#include "uFilter.h"
#include "uFolderHistory.h"
#include "uFormDocking.h"
#include "uModelRequests.h"
#include "uProfile.h"
#include "uUser.h"
#include "uVclAlignLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <mutex>

TFormFolderSelection *FormFolderSelection = nullptr;

namespace {

using PageLooks::NewChoiceButton;

const char *const CFiles = "Dateien";
const char *const CFolders = "Ordner";
const char *const CBoth = "Beides";
const char *const CLoad = "Laden";
const char *const CSave = "Speichern";
const char *const CClear = "Leeren";
const char *const CRemoveSelected = "Ausgewählte Einträge entfernen";
const char *const CSaveError = "Fehler beim Speichern";
const char *const CAddFavorite = "Zu Ordner-Favoriten hinzufügen";
const char *const CManageFavorites = "Ordner-Favoriten verwalten";
const char *const CFolderNotFound = "Das gewählte Verzeichnis konnte nicht gefunden werden!";
const char *const CChooseFolder = "Auszugebenden Ordner wählen";
const char *const CAllLevels = "Unterordner einlesen (alle Ebenen)";
const char *const CUpToLevel = "Unterordner einlesen (bis Ebene)";
const char *const CNoSubFolders = "Unterordner nicht einlesen";
const char *const CNoRecentFolders = "Noch keine kürzlich verwendeten Ordner verfügbar";
const char *const CAllFiles = "Alle enthaltenden Dateien einlesen";
const char *const CFirst10 = "Die ersten 10 Dateien jeden Ordners einlesen";
const char *const CLast10 = "Die letzten 10 Dateien jeden Ordners einlesen";
const char *const CNoFiles = "Keine Dateien einlesen";

const char *const CName = "Name";
const char *const CPath = "Pfad";

// The file dialog filter for saved folder lists; AskFolderListFile also sets "fsl" as the default
// suffix.
const QString CFolderListFilter = QStringLiteral("Folder Selection List (*.fsl)");

// Designed sizes.
constexpr int BarHeight = 40;
// FilterMinWidth, FilterMaxWidth and FilterWidth go through ScaleValue, the others through
// DesignValue or DesignSize; TabHeight is used both unscaled and scaled.
constexpr int ButtonHeight = 27;
constexpr int NameWidth = 200;
constexpr int PathWidth = 300;
constexpr int FilterMinWidth = 220;
constexpr int FilterMaxWidth = 380;
constexpr int FilterWidth = 350;
constexpr int TabHeight = 26;

// The colours of the page: the light page, the bar's line and the choice buttons' look.
constexpr TColor CPageColor = 16513784;
constexpr TColor CBarColor = 16316664;
constexpr TColor CBarLineColor = 14208972;

// The images of the top bar (FToolImages) and of the filter tabs (FTabImages).
enum { tiList, tiFolderAdd, tiSubFolders, tiHistory, tiFiles };
// These indices must follow the order in which the constructor adds the icons: list, folder-add,
// subfolders, recent, files for the tool images, then filter-off and filter for the tab images.
enum { tiFilterOff, tiFilterOn };

QString Text(const char *AText) { return LanguageManager->Get(QString::fromUtf8(AText)); }

// A choice-menu caption: the translated text with its first letter upper-cased, after a blank.
QString ChoiceCaption(const char *AText)
{
    return QStringLiteral(" ") + LanguageManager->GetAsUpCase(QString::fromUtf8(AText));
}

// A folder-list menu caption: the translated text with its first letter upper-cased and "...".
QString MenuCaption(const char *AText)
{
    return LanguageManager->GetAsUpCase(QString::fromUtf8(AText)) + QStringLiteral("...");
}

// The look every choice button of the pages has.
TZYQDropDownButton *MakeChoiceButton(QWidget *AParent, const char *AName, TCustomImageList *AImages, int AImage)
{
    // Every choice button is 100 by ButtonHeight design units, aligned left, with a 6-unit margin
    // above, below and to the right. The image is set only when a list and a non-negative index
    // are given.
    auto *Button = NewChoiceButton(AParent, QString::fromLatin1(AName));
    Button->resize(DesignValue(100), DesignValue(ButtonHeight));
    if (AImages && AImage >= 0) {
        TCaptionSettings Caption;
        Caption.SetImages(AImages);
        Caption.SetImageIndex(AImage);
        Button->SetCaptionSettings(Caption);
    }
    SetAlign(Button, alLeft);
    SetAlignWithMargins(Button, true);
    SetMargins(Button, DesignMargins(0, 6, 6, 6));
    return Button;
}

// The parent of a path with its trailing "/" ("/" for the root's children) and its last element.
QString ParentOf(const QString &APath)
{
    // For "/home/a/b" this gives "/home/a/", and for "/home" it gives "/". A path without any "/"
    // gives an empty parent.
    const int Slash = APath.lastIndexOf(QLatin1Char('/'));
    return Slash < 0 ? QString() : APath.left(Slash + 1);
}

// Returns everything after the last "/". With no "/", lastIndexOf gives -1, so the whole path is
// returned; "/" itself gives an empty name.
QString NameOf(const QString &APath) { return APath.mid(APath.lastIndexOf(QLatin1Char('/')) + 1); }

// A folder path as the list keeps it: "/" delimiters, no trailing "/" (except the root's own).
QString CleanFolder(const QString &APath)
{
    // An empty path stays empty, so callers can skip it.
    if (APath.isEmpty())
        return APath;
    // Native separators become "/", and cleanPath drops doubled separators, "." elements,
    // resolvable ".." elements and a trailing "/". For example, "/data//x/../y/" becomes
    // "/data/y".
    return QDir::cleanPath(QDir::fromNativeSeparators(APath));
}

// The rows' order: letter case ignored; paths that differ only in letter case are different folders
// (they follow each other, in code-unit order).
bool RowLess(const QString &A, const QString &B)
{
    // "abc" and "ABD" are ordered by their letters alone. "Abc" and "abc" tie without case, so
    // code units decide and "Abc" comes first, because 'A' is below 'a'.
    const int Result = A.compare(B, Qt::CaseInsensitive);
    return Result != 0 ? Result < 0 : A < B;
}

// Asks for a folder-list file beside the last one and remembers its folder; empty when nothing was chosen.
QString AskFolderListFile(TFileDialogKind AKind)
{
    // The dialog is owned by the main form and opens at the remembered folder-list path.
    TFileDialogRequest Request;
    Request.Kind = AKind;
    Request.Owner = FormMain;
    Request.Directory = Settings ? Settings->LastFolderSelPath() : QString();
    Request.Filter = CFolderListFilter;
    Request.DefaultSuffix = QStringLiteral("fsl");
    const QStringList Chosen = ShowFileDialog(Request);
    // Only the first chosen file is used.
    if (Chosen.isEmpty())
        return QString();
    const QString FileName = Chosen.first();
    if (Settings)
        Settings->SetLastFolderSelPath(QFileInfo(FileName).absolutePath() + QLatin1Char('/'));
    return FileName;
}

} // namespace

// Adds the page's German texts to the language manager; the constructor adds CName and CPath
// separately.
void RegisterFolderSelectionTexts()
{
    for (const char *Text : {CFiles,           CFolders,        CBoth,      CLoad,        CSave,
                             CClear,           CRemoveSelected, CSaveError, CAddFavorite, CManageFavorites,
                             CFolderNotFound,  CChooseFolder,   CAllLevels, CUpToLevel,   CNoSubFolders,
                             CNoRecentFolders, CAllFiles,       CFirst10,   CLast10,      CNoFiles})
        LanguageManager->Add(QString::fromUtf8(Text));
}

TFormFolderSelection::TFormFolderSelection(QWidget *AParent) : TRegisteredForm(AParent)
{
    setObjectName(QStringLiteral("FormFolderSelection"));
    RegisterFolderSelectionTexts();
    LanguageManager->Add(QString::fromUtf8(CName));
    LanguageManager->Add(QString::fromUtf8(CPath));
    Register(FormFolderSelection);

    FToolImages = new TZYQImageList(16, 16, this);
    FToolImages->AddIcons({QStringLiteral("list"), QStringLiteral("folder-add"), QStringLiteral("subfolders"),
                           QStringLiteral("recent"), QStringLiteral("files")});
    FTabImages = new TZYQImageList(16, 16, this);
    FTabImages->AddIcons({QStringLiteral("filter-off"), QStringLiteral("filter")});

    new TVclAlignLayout(this);
    resize(DesignSize(1100, 330));
    // The top bar across the page.
    pnlSettings1 = new TZYQPanel(this);
    pnlSettings1->setObjectName(QStringLiteral("pnlSettings1"));
    pnlSettings1->SetBgColor(CBarColor);
    pnlSettings1->SetUseParentColor(false);
    pnlSettings1->Border().SetColor(CBarLineColor);
    pnlSettings1->Border().SetEnabledLines({TBorder::elBottom});
    pnlSettings1->SetPadding(DesignMargins(6, 0, 6, 0));
    pnlSettings1->resize(DesignValue(700), DesignValue(BarHeight));
    SetAlign(pnlSettings1, alTop);

    dbtnFolderListMenu = MakeChoiceButton(pnlSettings1, "dbtnFolderListMenu", FToolImages, tiList);
    {
        TCaptionSettings Caption(dbtnFolderListMenu->CaptionSettings());
        Caption.SetAllowChange(false);
        Caption.SetCaption(QStringLiteral("Liste"));
        dbtnFolderListMenu->SetCaptionSettings(Caption);
    }
    dbtnFolderListMenu->SetAutosize(true);

    btnAddFolders = new TZYQButton(pnlSettings1);
    btnAddFolders->setObjectName(QStringLiteral("btnAddFolders"));
    btnAddFolders->SetCaption(QStringLiteral("Ordner hinzufügen..."));
    btnAddFolders->ImgInfo().SetImages(FToolImages);
    btnAddFolders->ImgInfo().SetActiveIndex(tiFolderAdd);
    btnAddFolders->ImgInfo().SetInactiveIndex(tiFolderAdd);
    btnAddFolders->ImgInfo().SetDisabledIndex(tiFolderAdd);
    btnAddFolders->resize(DesignValue(160), DesignValue(ButtonHeight));
    btnAddFolders->SetAutosize(true);
    btnAddFolders->SetTabStop(true);
    SetAlign(btnAddFolders, alLeft);
    SetAlignWithMargins(btnAddFolders, true);
    SetMargins(btnAddFolders, DesignMargins(0, 6, 6, 6));

    dbtnSubFolders = MakeChoiceButton(pnlSettings1, "dbtnSubFolders", FToolImages, tiSubFolders);
    dbtnSubFolders->SetAutosize(true);

    spedtLevel = new TZYQSpinEdit(pnlSettings1);
    spedtLevel->setObjectName(QStringLiteral("spedtLevel"));
    // Levels run from 1 to 255. Depth 0 is chosen through the "no subfolders" item instead; see
    // dbtnSubFoldersClick.
    spedtLevel->SetMaxValue(255);
    spedtLevel->SetMinValue(1);
    spedtLevel->SetValue(1);
    spedtLevel->SetTabStop(true);
    spedtLevel->resize(DesignValue(58), DesignValue(ButtonHeight));
    SetAlign(spedtLevel, alLeft);
    SetAlignWithMargins(spedtLevel, true);
    SetMargins(spedtLevel, DesignMargins(0, 6, 6, 6));

    dbtnRecentlyUsedFolders = MakeChoiceButton(pnlSettings1, "dbtnRecentlyUsedFolders", FToolImages, tiHistory);
    {
        TCaptionSettings Caption(dbtnRecentlyUsedFolders->CaptionSettings());
        Caption.SetAllowChange(false);
        dbtnRecentlyUsedFolders->SetCaptionSettings(Caption);
    }
    dbtnRecentlyUsedFolders->SetAutosize(true);

    dbtnFiles = MakeChoiceButton(pnlSettings1, "dbtnFiles", FToolImages, tiFiles);
    dbtnFiles->SetAutosize(true);

    // Below it the list, and beside it the file and folder filters.
    Splitter2 = new QSplitter(Qt::Horizontal, this);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setChildrenCollapsible(false);
    Splitter2->setHandleWidth(DesignValue(5));
    SetAlign(Splitter2, alClient);
    lvSelection = new QTreeWidget(Splitter2);
    lvSelection->setObjectName(QStringLiteral("lvSelection"));
    lvSelection->setRootIsDecorated(false);
    lvSelection->setUniformRowHeights(true);
    lvSelection->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvSelection->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvSelection->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvSelection->setFrameShape(QFrame::NoFrame);
    lvSelection->setColumnCount(2);
    lvSelection->setColumnWidth(0, DesignValue(NameWidth));
    lvSelection->setColumnWidth(1, DesignValue(PathWidth));
    lvSelection->header()->setStretchLastSection(true);
    // The event filter catches the Delete key on the list and removes the selected rows.
    lvSelection->installEventFilter(this);
    UpdateHeader();

    // The right side: the file and folder filters.
    pnlFilter = new TZYQPanel(Splitter2);
    pnlFilter->setObjectName(QStringLiteral("pnlFilter"));
    pnlFilter->Border().SetEnabled(false);
    pnlFilter->SetBgColor(CPageColor);
    pnlFilter->SetUseParentColor(false);
    // The same scaled limits bound a stored width in ApplyLayoutSettings.
    pnlFilter->setMinimumWidth(ScaleValue(FilterMinWidth));
    pnlFilter->setMaximumWidth(ScaleValue(FilterMaxWidth));
    pcMain = new QTabWidget(pnlFilter);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->setDocumentMode(true);
    pcMain->tabBar()->setDrawBase(false);
    // The tab style starts from the unscaled TabHeight; the first show sets it again with
    // ScaleValue(TabHeight).
    SetPagerStyleSheet(pcMain, SettingsPagerStyleSheet(TabHeight, true));
    tbsFiles = new QWidget;
    tbsFiles->setObjectName(QStringLiteral("tbsFiles"));
    pcMain->addTab(tbsFiles, QString::fromUtf8(CFiles));
    tbsFolders = new QWidget;
    tbsFolders->setObjectName(QStringLiteral("tbsFolders"));
    pcMain->addTab(tbsFolders, QString::fromUtf8(CFolders));
    pcMain->setIconSize(QSize(16, 16));
    SetAlign(pcMain, alClient);

    Splitter2->addWidget(lvSelection);
    Splitter2->addWidget(pnlFilter);
    // Only the list grows with the page; the filter panel keeps its width.
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);
    FFilterWidth = ScaleValue(FilterWidth);
    // width() is the designed width set above, so the list gets whatever is left after the
    // filter's share.
    Splitter2->setSizes({width() - FFilterWidth, FFilterWidth});
    finishLoading(this);

    // FFilterWidth follows every drag of the splitter, so StoreLayout saves the width the user
    // chose.
    connect(Splitter2, &QSplitter::splitterMoved, this, [this] { FFilterWidth = Splitter2->sizes().value(1); });
    connect(dbtnFolderListMenu, &TZYQDropDownButton::beforePopup, this, &TFormFolderSelection::BuildFolderListMenu);
    connect(dbtnFolderListMenu, &TZYQDropDownButton::itemClicked, this, &TFormFolderSelection::dbtnFolderListMenuClick);
    connect(btnAddFolders, &TZYQButton::clicked, this, &TFormFolderSelection::btnAddFoldersClick);
    connect(dbtnSubFolders, &TZYQDropDownButton::beforePopup, this, &TFormFolderSelection::BuildSubFoldersMenu);
    connect(dbtnSubFolders, &TZYQDropDownButton::itemClicked, this, &TFormFolderSelection::dbtnSubFoldersClick);
    connect(spedtLevel, &TZYQSpinEdit::changed, this, &TFormFolderSelection::spedtLevelChange);
    connect(dbtnRecentlyUsedFolders, &TZYQDropDownButton::beforePopup, this,
            &TFormFolderSelection::BuildRecentlyUsedFoldersMenu);
    connect(dbtnRecentlyUsedFolders, &TZYQDropDownButton::itemClicked, this,
            &TFormFolderSelection::dbtnRecentlyUsedFoldersClick);
    connect(dbtnFiles, &TZYQDropDownButton::beforePopup, this, &TFormFolderSelection::BuildFilesMenu);
    connect(dbtnFiles, &TZYQDropDownButton::itemClicked, this, &TFormFolderSelection::dbtnFilesClick);

    DockForm(this);
    pcMain->tabBar()->setFont(font());
    // FLoading keeps the level box's change signal from writing the value it was just given back
    // into the profile.
    FLoading = true;
    if (Profile)
        spedtLevel->SetValue(Profile->Filter().FileFilter().Level());
    FLoading = false;
    JoinBus(this);
    // The level box stays hidden until the subfolder choice is "up to level"; ShowScanChoices and
    // dbtnSubFoldersClick show it.
    spedtLevel->hide();
    // The buttons show their choice from the start, before the page is first shown.
    BuildSubFoldersMenu();
    BuildFilesMenu();
    ShowFilterStates();
}

void TFormFolderSelection::OnMessage(const TMsgInfo &AMsg)
{
    switch (AMsg.Msg) {
    case msgProfileLoaded:
        // A new profile brings its own level limit and file kind.
        ShowScanChoices();
        break;
    case msgFilterStateChanged:
        // The filter pages send msgFilterStateChanged after every write of their state, so the tab
        // icons follow them.
        ShowFilterStates();
        break;
    case msgSettingsLoaded:
        // Restores the splitter width and the column widths stored in the settings.
        ApplyLayoutSettings();
        break;
    case msgLanguageChanged:
        UpdateHeader();
        break;
    default:
        break;
    }
}

void TFormFolderSelection::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    if (!FShownOnce) {
        // Only the first show starts the list afresh: the page is shown again whenever its tab is chosen,
        // and rows emptied then would leave their folders booked.
        FShownOnce = true;
        // The icon size follows the folder image list, and is 16 by 16 when there is none.
        lvSelection->setIconSize(QSize(ExtImages ? ExtImages->FolderSelList().Width() : 16,
                                       ExtImages ? ExtImages->FolderSelList().Height() : 16));
        lvSelection->clear();
        pcMain->setStyleSheet(SettingsPagerStyleSheet(ScaleValue(TabHeight), true));
    }
    // ChoiceCaption translates when the menus are built, so rebuilding them on each show picks up
    // the current language.
    BuildSubFoldersMenu();
    BuildFilesMenu();
}

bool TFormFolderSelection::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Delete on the list removes the selected rows and is consumed; every other event goes on as
    // usual.
    if (AWatched == lvSelection && AEvent->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Delete) {
        RemoveSelectedRows();
        return true;
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

// Called at construction and after each language change.
void TFormFolderSelection::UpdateHeader() { lvSelection->setHeaderLabels({Text(CName), Text(CPath)}); }

// ---- Rows

void TFormFolderSelection::AppendRow(const QString &APath)
{
    // The row keeps the name and the parent separately. The icon is the first image of the folder
    // selection list, when that list has one.
    auto *Item = new QTreeWidgetItem(lvSelection);
    Item->setText(0, NameOf(APath));
    Item->setText(1, ParentOf(APath));
    if (ExtImages && ExtImages->FolderSelList().Count() > 0)
        Item->setIcon(0, QIcon(QPixmap::fromImage(ExtImages->FolderSelList().Image(0))));
}

QStringList TFormFolderSelection::Folders() const
{
    QStringList Paths;
    for (int I = 0; I < lvSelection->topLevelItemCount(); ++I) {
        const QTreeWidgetItem *Item = lvSelection->topLevelItem(I);
        // Parent plus name restores the full path, because ParentOf keeps the trailing "/":
        // "/home/a/" and "b" give "/home/a/b".
        Paths << Item->text(1) + Item->text(0);
    }
    return Paths;
}

void TFormFolderSelection::SortRows()
{
    // Sorts the full paths with RowLess, then rewrites the first rows in that order and deletes
    // the surplus rows from the end. Icons stay with row positions, and every row has the same
    // icon.
    QStringList Paths = Folders();
    std::sort(Paths.begin(), Paths.end(), RowLess);
    // std::unique drops only exact neighbours, which sorting has placed side by side; "/A" and
    // "/a" both stay.
    Paths.erase(std::unique(Paths.begin(), Paths.end()), Paths.end());
    for (int I = 0; I < Paths.size(); ++I) {
        QTreeWidgetItem *Item = lvSelection->topLevelItem(I);
        Item->setText(0, NameOf(Paths[I]));
        Item->setText(1, ParentOf(Paths[I]));
    }
    while (lvSelection->topLevelItemCount() > Paths.size())
        delete lvSelection->takeTopLevelItem(lvSelection->topLevelItemCount() - 1);
}

// Hands every folder shown to BookFolders; it is called after each change of the rows.
void TFormFolderSelection::BookList() { BookFolders(Folders()); }

void TFormFolderSelection::AddFoldersToLv(const QStringList &AFolders)
{
    for (const QString &Folder : AFolders) {
        // Entries that clean to an empty path are skipped.
        const QString Path = CleanFolder(Folder);
        if (Path.isEmpty())
            continue;
        AppendRow(Path);
        // Each added folder also goes into the folder history.
        if (FolderHistory)
            FolderHistory->Add(Path);
    }
    SortRows();
    BookList();
}

// Replaces the rows with the given folders in their order, without sorting, duplicate removal or
// history entries, and then books them.
void TFormFolderSelection::LoadFromParams(const QStringList &AFolders)
{
    lvSelection->clear();
    for (const QString &Folder : AFolders)
        if (const QString Path = CleanFolder(Folder); !Path.isEmpty())
            AppendRow(Path);
    BookList();
}

void TFormFolderSelection::RemoveSelectedRows()
{
    const QList<QTreeWidgetItem *> Selected = lvSelection->selectedItems();
    // With nothing selected, nothing is removed or booked.
    if (Selected.isEmpty())
        return;
    // Deleting a QTreeWidgetItem takes it out of its tree, so deleting the items is enough to
    // remove the rows.
    qDeleteAll(Selected);
    BookList();
}

// ---- Adding folders

void TFormFolderSelection::btnAddFoldersClick()
{
    const QString Last = FolderHistory ? FolderHistory->GetLastUsedPath() : QString();
    TFileDialogRequest Request;
    Request.Kind = fdkFolders;
    Request.Owner = FormMain;
    Request.Caption = Text(CChooseFolder);
    if (!Last.isEmpty()) {
        // The dialog opens in the last used folder's parent with that folder's name preset; for
        // example, "/home/a/b" opens "/home/a/" with "b".
        Request.Directory = Last == QLatin1String("/") ? Last : ParentOf(Last);
        Request.FileName = NameOf(Last);
    }
    const QStringList Chosen = ShowFileDialog(Request);
    if (Chosen.isEmpty())
        return;
    AddFoldersToLv(Chosen);
    // From the last to the first, so the first chosen folder ends at the top of the history.
    if (FolderHistory)
        for (auto It = Chosen.crbegin(); It != Chosen.crend(); ++It)
            if (const QString Path = CleanFolder(*It); !Path.isEmpty())
                FolderHistory->Add(Path);
}

void TFormFolderSelection::dbtnRecentlyUsedFoldersClick(int AID)
{
    // IDs are positions in the history list. The disabled placeholder item has ID -1 and is
    // rejected here, as is any position the history no longer holds.
    if (!FolderHistory || AID < 0 || AID >= FolderHistory->List().size())
        return;
    AddFoldersToLv({FolderHistory->List().at(AID)});
}

// ---- The folder-list menu

void TFormFolderSelection::dbtnFolderListMenuClick(int AID)
{
    // Loading and clearing book the new rows here, removing books inside RemoveSelectedRows, and
    // saving changes no rows. A cancelled load still books the unchanged list.
    switch (AID) {
    case flmLoad:
        LoadFolderList();
        BookList();
        break;
    case flmSave:
        SaveFolderList();
        break;
    case flmClear:
        lvSelection->clear();
        BookList();
        break;
    case flmRemoveSelected:
        RemoveSelectedRows();
        break;
    default:
        break;
    }
}

void TFormFolderSelection::LoadFolderList()
{
    const QString FileName = AskFolderListFile(fdkOpenFile);
    if (FileName.isEmpty())
        return;
    QStringList Lines;
    // On a read failure, the file is opened again only to get an error text for the message.
    if (!ReadTextLines(FileName, Lines)) {
        QFile File(FileName);
        File.open(QIODevice::ReadOnly);
        ShowMessageBox(File.errorString(), mtError, mbkOkCancel);
        return;
    }
    lvSelection->clear();
    for (QString Line : std::as_const(Lines)) {
        const int Star = Line.indexOf(QLatin1Char('*'));
        if (Star >= 0)
            Line.remove(Star, 1);
        // Lines that clean to empty are skipped. The rows are neither sorted nor freed of
        // duplicates, and booking is left to the caller.
        if (const QString Path = CleanFolder(Line); !Path.isEmpty())
            AppendRow(Path);
    }
}

void TFormFolderSelection::SaveFolderList()
{
    const QString FileName = AskFolderListFile(fdkSaveFile);
    if (FileName.isEmpty())
        return;
    QString Lines;
    // Writes one full path per line, each ended by CR LF.
    for (const QString &Path : Folders())
        Lines += Path + QLatin1String("\r\n");
    if (!WriteTextFile(FileName, Lines))
        ShowMessageBox(Text(CSaveError), mtError, mbkOk);
}

// ---- Scan choices

void TFormFolderSelection::dbtnSubFoldersClick(int AID)
{
    // The level box's visibility follows the choice even while loading.
    spedtLevel->setVisible(AID == sfmUpToLevel);
    if (FLoading || !Profile)
        return;
    {
        std::lock_guard<std::recursive_mutex> Guard(Profile->Lock());
        TDisplayFilter &Filter = Profile->Filter().FileFilter();
        // Any choice but "all levels" limits the depth: "no subfolders" sets level 0 and "up to
        // level" sets the box's value. With "all levels" the stored level stays as it was.
        Filter.SetLimitLevel(AID != sfmAllLevels);
        if (AID == sfmNoSubFolders)
            Filter.SetLevel(0);
        else if (AID == sfmUpToLevel)
            Filter.SetLevel(int32_t(spedtLevel->Value()));
    }
    // The filter run is only planned; the action handler carries it out.
    ActionStates->UpdateFilter.MarkAsPlanned();
}

void TFormFolderSelection::spedtLevelChange()
{
    if (FLoading || !Profile)
        return;
    {
        std::lock_guard<std::recursive_mutex> Guard(Profile->Lock());
        // Only the level is written; the limit itself was set by the subfolder choice.
        Profile->Filter().FileFilter().SetLevel(int32_t(spedtLevel->Value()));
    }
    ActionStates->UpdateFilter.MarkAsPlanned();
}

void TFormFolderSelection::dbtnFilesClick(int AID)
{
    // Only IDs from flkAllFiles to flkLast10 are taken.
    if (FLoading || !Profile || AID < flkAllFiles || AID > flkLast10)
        return;
    const auto Kind = TFileKind(AID);
    {
        std::lock_guard<std::recursive_mutex> Guard(Profile->Lock());
        // Choosing the kind already set changes and books nothing; the guard releases the lock on
        // this return.
        if (Profile->FileKind() == Kind)
            return;
        Profile->SetFileKind(Kind);
    }
    // The scan reads the files anew.
    BookList();
}

void TFormFolderSelection::ShowScanChoices()
{
    if (!Profile)
        return;
    FLoading = true;
    const TDisplayFilter &Filter = Profile->Filter().FileFilter();
    // The choice is derived from the filter: no limit means all levels, a limit with a level above
    // 0 means up to that level, and a limit at level 0 means no subfolders. For example,
    // LimitLevel true with Level 3 shows "up to level" with 3 in the box.
    const int Mode = !Filter.LimitLevel() ? sfmAllLevels : Filter.Level() > 0 ? sfmUpToLevel : sfmNoSubFolders;
    dbtnSubFolders->SetTextId(Mode);
    spedtLevel->setVisible(Mode == sfmUpToLevel);
    if (Mode == sfmUpToLevel)
        spedtLevel->SetValue(Filter.Level());
    // FileKind values double as the files menu's IDs.
    dbtnFiles->SetTextId(Profile->FileKind());
    FLoading = false;
}

void TFormFolderSelection::ShowFilterStates()
{
    if (!Profile)
        return;
    // Each tab shows the filter icon while its filter list is enabled and the off icon otherwise.
    const bool FilesOn = Profile->Filter().FileFilter().FilterListEnabled();
    const bool FoldersOn = Profile->Filter().FolderFilter().FilterListEnabled();
    pcMain->setTabIcon(pcMain->indexOf(tbsFiles), FTabImages->Icon(FilesOn ? tiFilterOn : tiFilterOff));
    pcMain->setTabIcon(pcMain->indexOf(tbsFolders), FTabImages->Icon(FoldersOn ? tiFilterOn : tiFilterOff));
}

// ---- Menus

void TFormFolderSelection::BuildFolderListMenu()
{
    // Built before each popup, so the enabled states match the rows and the selection at that
    // moment: clearing and saving need rows, and removing needs a selection.
    TPmItemDataList &Items = dbtnFolderListMenu->Items();
    Items.Clear();
    const bool HasRows = lvSelection->topLevelItemCount() > 0;
    Items.Add(flmClear, MenuCaption(CClear)).Enabled = HasRows;
    Items.Add(flmRemoveSelected, MenuCaption(CRemoveSelected)).Enabled = !lvSelection->selectedItems().isEmpty();
    Items.AddDelimiter();
    Items.Add(flmLoad, MenuCaption(CLoad));
    Items.Add(flmSave, MenuCaption(CSave)).Enabled = HasRows;
}

void TFormFolderSelection::BuildSubFoldersMenu()
{
    TPmItemDataList &Items = dbtnSubFolders->Items();
    Items.Clear();
    Items.Add(sfmAllLevels, ChoiceCaption(CAllLevels));
    Items.Add(sfmUpToLevel, ChoiceCaption(CUpToLevel));
    Items.Add(sfmNoSubFolders, ChoiceCaption(CNoSubFolders));
    // A negative TextId means no choice is shown yet, and then "all levels" is shown; a choice
    // already shown is kept.
    if (dbtnSubFolders->TextId() < 0)
        dbtnSubFolders->SetTextId(sfmAllLevels);
    dbtnSubFolders->update();
}

void TFormFolderSelection::BuildFilesMenu()
{
    TPmItemDataList &Items = dbtnFiles->Items();
    Items.Clear();
    Items.Add(flkAllFiles, ChoiceCaption(CAllFiles));
    Items.Add(flkFirst10, ChoiceCaption(CFirst10));
    Items.Add(flkLast10, ChoiceCaption(CLast10));
    Items.Add(flkNoFiles, ChoiceCaption(CNoFiles));
    // Without a shown choice, the profile's file kind is shown, or all files when there is no
    // profile.
    if (dbtnFiles->TextId() < 0)
        dbtnFiles->SetTextId(Profile ? Profile->FileKind() : flkAllFiles);
    dbtnFiles->update();
}

void TFormFolderSelection::BuildRecentlyUsedFoldersMenu()
{
    TPmItemDataList &Items = dbtnRecentlyUsedFolders->Items();
    Items.Clear();
    const QStringList History = FolderHistory ? FolderHistory->List() : QStringList();
    // Each item's ID is its position in the history, which dbtnRecentlyUsedFoldersClick reads
    // back.
    for (int I = 0; I < History.size(); ++I)
        Items.Add(I, History[I]);
    // An empty history gives one disabled item with ID -1.
    if (History.isEmpty())
        Items.Add(-1, Text(CNoRecentFolders)).Enabled = false;
}

// ---- Layout in the settings

void TFormFolderSelection::ApplyLayoutSettings()
{
    if (!Settings)
        return;
    const TFolderSelectionValues &Values = Settings->FolderSelection;
    // Only a stored width moves the splitter, and it is clamped to the panel's scaled limits. The
    // total keeps the list at least 1 pixel wide: a total of 300 with a width of 350 becomes 351,
    // giving sizes 1 and 350.
    if (Values.FilterWidth) {
        FFilterWidth = std::clamp(*Values.FilterWidth, ScaleValue(FilterMinWidth), ScaleValue(FilterMaxWidth));
        const QList<int> Sizes = Splitter2->sizes();
        const int Total = std::max(Sizes.value(0) + Sizes.value(1), FFilterWidth + 1);
        Splitter2->setSizes({Total - FFilterWidth, FFilterWidth});
    }
    // Stored column widths apply only to existing columns, and only when they are positive.
    for (auto It = Values.ColumnWidths.cbegin(); It != Values.ColumnWidths.cend(); ++It)
        if (It.key() >= 0 && It.key() < lvSelection->columnCount() && It.value() > 0)
            lvSelection->setColumnWidth(It.key(), It.value());
}

void TFormFolderSelection::StoreLayout() const
{
    // Without settings nothing is stored.
    if (!Settings)
        return;
    TFolderSelectionValues &Values = Settings->FolderSelection;
    Values.FilterWidth = FFilterWidth;
    // The stored column widths are replaced by the current width of every column.
    Values.ColumnWidths.clear();
    for (int I = 0; I < lvSelection->columnCount(); ++I)
        Values.ColumnWidths.insert(I, lvSelection->columnWidth(I));
}
