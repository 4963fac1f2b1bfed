/*
 * The header bar across the top of the main window: a left-to-right row of buttons for the profile
 * menu, print, export, clipboard, the main menu and an update button that stays hidden at first.
 * The constructor builds every control through the shared helpers, registers the translatable
 * texts and joins the message bus. OnMessage then enables print and clipboard to match the
 * profile's export type, and shows the update button when an update is announced. Both drop-down
 * menus are rebuilt in their beforePopup handlers, and the click handlers map item IDs back to
 * actions by ID range. Export and clipboard hand a file name to ExportCurrentReport and report the
 * outcome from its callback, while the update check runs through the owned downloader FHttpFile.
 */
#include "frmHeader.h"

#include "FileDialogService.h"
#include "QEM.RTL.App.Version.h"
#include "QEM.RTL.Client.Connections.h"
#include "QEM.RTL.MessageDialog.h"
#include "QEM.RTL.System.Version.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.TextEncoding.h"
#include "QEM.RTL.Translation.h"
#include "ZYQButton.h"
#include "ZYQDropDownButton.h"
#include "ZYQPanel.h"
#include "ZYQ_ImageList.h"
#include "frmMain.h"
#include "modData.h"
#include "private/PageLooks.h"
#include "uDesignSize.h"
#include "uModelRequests.h"
#include "uPageServices.h"
#include "uPaths.h"
#include "uProfile.h"
#include "uProfileHistory.h"
#include "uReportGenerator.h"
#include "uSerialization.h"
#include "uStyler.h"
#include "uTemplates.h"
#include "uUser.h"
#include "uVclAlignLayout.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryFile>

TFormHeader *FormHeader = nullptr;

namespace {

using PageLooks::NewChoiceButton;

// Each text has the form "description|pattern", which SplitFilterText turns into a Qt filter and a
// default suffix; a translation has to keep the bar and the pattern.
const char *const CCsvFilter = "CSV-Datei (*.csv)|*.csv";
const char *const CPdfFilter = "PDF-Datei (*.pdf)|*.pdf";
const char *const CXlsFilter = "XLS-Datei (*.xls)|*.xls";
const char *const CTxtFilter = "Textdatei (*.txt)|*.txt";
const char *const CHtmlFilter = "HTML-Datei (*.htm)|*.htm";
const char *const CXmlFilter = "Excel XML-Datei (*.xml)|*.xml";
const char *const CProfileFilter = "Quillon Profil (*.qnlp)|*.qnlp";
const char *const CLoad = "Laden";
const char *const CSave = "Speichern";
const char *const CRecentlyUsed = "Zuletzt verwendet";
const char *const CTemplates = "Vorlagen";
const char *const CDefaultProfile = "Standard-/Startprofil";
const char *const CLoadDefault = "Standardprofil laden";
const char *const CSetAsDefault = "als Standard festlegen";
const char *const CHelp = "Programmhilfe";
const char *const COptions = "Optionen...";
const char *const CCheckForUpdates = "Auf Updates prüfen";
const char *const CAbout = "Über...";
const char *const CUpToDate = "Ihre Version von Quillon ist auf dem neuesten Stand!";
const char *const CNewVersion = "Eine neue Version von Quillon ist verfügbar!";
const char *const CBatchScript = "Batch-Skript-Generator...";

// Designed sizes: the bar is as high as the main window's header area.
constexpr int BarHeight = 52;
// Serves both as the panel's left and right padding and as every control's right margin, so
// neighbouring buttons sit one gap apart.
constexpr int ButtonGap = 6;
constexpr int ButtonHeight = 30;

// The places of the icons in imgl16.
enum {
    // The order must match the names passed to AddIcons in the constructor, because these values
    // are used as positions in imgl16; a new icon goes into both lists at the same place.
    iiOpen,
    iiSave,
    iiRecent,
    iiHelp,
    iiOptions,
    iiUpdate,
    iiAbout,
    iiScript,
    iiPrint,
    iiExport,
    iiClipboard,
    iiProfile,
    iiMenu
};

// The lookup key is the UTF-8 source text, which is the same string RegisterHeaderTexts adds.
QString Tr(const char *AText) { return LanguageManager->Get(QString::fromUtf8(AText)); }

void PlaceOnBar(QWidget *AControl)
{
    // With 52 and 30 this gives 11 above and 52 - 30 - 11 = 11 below; for an odd difference the
    // extra pixel goes to the bottom margin.
    const int Vertical = (BarHeight - ButtonHeight) / 2;
    AControl->resize(AControl->width(), DesignValue(ButtonHeight));
    // Left alignment stacks the controls in creation order, which makes the order of the Make
    // calls the order shown on the bar.
    SetAlign(AControl, alLeft);
    SetAlignWithMargins(AControl, true);
    SetMargins(AControl, DesignMargins(0, Vertical, ButtonGap, BarHeight - ButtonHeight - Vertical));
}

TZYQButton *MakeButton(QWidget *AParent, const char *AName, const char *ACaption, TCustomImageList *AImages, int AImage)
{
    auto *Button = new TZYQButton(AParent);
    Button->setObjectName(QString::fromLatin1(AName));
    Button->SetCaption(QString::fromUtf8(ACaption));
    // Each of the three states uses the same icon, so a disabled button keeps its picture.
    Button->ImgInfo().SetImages(AImages);
    Button->ImgInfo().SetActiveIndex(AImage);
    Button->ImgInfo().SetInactiveIndex(AImage);
    Button->ImgInfo().SetDisabledIndex(AImage);
    // The width of 120 is only a starting value, because autosize then sizes the button to its
    // caption.
    Button->resize(DesignValue(120), DesignValue(ButtonHeight));
    Button->SetAutosize(true);
    Button->SetTabStop(true);
    PlaceOnBar(Button);
    return Button;
}

TZYQDropDownButton *MakeMenuButton(QWidget *AParent, const char *AName, const char *ACaption, TCustomImageList *AImages,
                                   int AImage)
{
    auto *Button = NewChoiceButton(AParent, QString::fromLatin1(AName));
    Button->SetImages(AImages);
    TCaptionSettings Caption;
    // A fixed caption keeps the button showing its name and icon after an item is picked, so it
    // behaves as a menu and not as a selector.
    Caption.SetAllowChange(false);
    Caption.SetCaption(QString::fromUtf8(ACaption));
    Caption.SetImages(AImages);
    Caption.SetImageIndex(AImage);
    Button->SetCaptionSettings(Caption);
    Button->resize(DesignValue(100), DesignValue(ButtonHeight));
    Button->SetAutosize(true);
    PlaceOnBar(Button);
    return Button;
}

// A file dialog for profiles, in the folder of the last one when that folder exists.
TFileDialogRequest ProfileDialogRequest(TFileDialogKind AKind)
{
    TFileDialogRequest Request;
    Request.Kind = AKind;
    Request.Owner = FormMain;
    TFormHeader::SplitFilterText(Tr(CProfileFilter), Request.Filter, Request.DefaultSuffix);
    // With no Settings object, or no stored path, no directory is set and the dialog opens in its
    // own default folder.
    const QString Folder = Settings ? Settings->LastProfilePath() : QString();
    // A stored folder that no longer exists is left out rather than handed to the dialog.
    if (!Folder.isEmpty() && QFileInfo(Folder).isDir())
        Request.Directory = Folder;
    return Request;
}

QString DefaultProfileFile()
{
    // The path set is filled again on each call, so the result follows the current path settings.
    TPathes Pathes;
    GetPathes(Pathes);
    return Pathes.OfFile.DefaultProfile;
}

// The lines of a text file as one text: every line followed by "\n".
bool ReadLinesAsText(const QString &AFileName, QString &AText)
{
    QString Content;
    if (!ReadTextFile(AFileName, Content))
        return false;
    // "\r\n" comes first in the alternation, so a Windows break becomes one "\n" rather than two;
    // for example "a\r\nb\rc" becomes "a\nb\nc" and then "a\nb\nc\n".
    static const QRegularExpression LineBreak(QStringLiteral("\r\n|\r"));
    Content.replace(LineBreak, QStringLiteral("\n"));
    // An empty file stays empty instead of turning into a single "\n".
    if (!Content.isEmpty() && !Content.endsWith(QLatin1Char('\n')))
        Content += QLatin1Char('\n');
    AText = Content;
    return true;
}

} // namespace

void RegisterHeaderTexts()
{
    // Every constant that this file passes to Tr appears here, so each one has an entry with the
    // language manager before the first lookup.
    for (const char *Text :
         {CCsvFilter, CPdfFilter, CXlsFilter,       CTxtFilter, CHtmlFilter,     CXmlFilter,   CProfileFilter,
          CLoad,      CSave,      CRecentlyUsed,    CTemplates, CDefaultProfile, CLoadDefault, CSetAsDefault,
          CHelp,      COptions,   CCheckForUpdates, CAbout,     CUpToDate,       CNewVersion,  CBatchScript})
        LanguageManager->Add(QString::fromUtf8(Text));
}

TFormHeader::TFormHeader(QWidget *AParent) : TRegisteredForm(AParent)
{
    setObjectName(QStringLiteral("FormHeader"));
    // Runs before any menu or dialog can ask Tr for these texts.
    RegisterHeaderTexts();
    Register(FormHeader);

    // Has to exist before the buttons, because every Make call hands it to the new control.
    imgl16 = new TZYQImageList(16, 16, this);
    imgl16->setObjectName(QStringLiteral("imgl16"));
    imgl16->AddIcons({QStringLiteral("open"), QStringLiteral("save"), QStringLiteral("recent"), QStringLiteral("help"),
                      QStringLiteral("options"), QStringLiteral("update"), QStringLiteral("about"),
                      QStringLiteral("script"), QStringLiteral("print"), QStringLiteral("export"),
                      QStringLiteral("clipboard"), QStringLiteral("profile"), QStringLiteral("menu")});

    // The align layout sizes pnlMain through alClient and lays out the buttons inside it by their
    // alignments.
    new TVclAlignLayout(this);
    resize(DesignSize(1132, BarHeight));
    pnlMain = new TZYQPanel(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->Border().SetEnabled(false);
    pnlMain->SetBgColor(MainPagerTabBackground());
    pnlMain->SetUseParentColor(false);
    pnlMain->SetPadding(DesignMargins(ButtonGap, 0, ButtonGap, 0));
    SetAlign(pnlMain, alClient);

    // Together, these creation calls set the bar's order from left to right: profile, print,
    // export, clipboard, main menu and update.
    dbtnProfile = MakeMenuButton(pnlMain, "dbtnProfile", "Profil", imgl16, iiProfile);
    btnPrint = MakeButton(pnlMain, "btnPrint", "Drucken...", imgl16, iiPrint);
    btnSave = MakeButton(pnlMain, "btnSave", "Exportieren...", imgl16, iiExport);
    btnClipboard = MakeButton(pnlMain, "btnClipboard", "Zwischenablage", imgl16, iiClipboard);
    dbtnMainMenu = MakeMenuButton(pnlMain, "dbtnMainMenu", "Menü", imgl16, iiMenu);
    btnUpdate = MakeButton(pnlMain, "btnUpdate", "Update verfügbar...", imgl16, iiUpdate);
    // Stays hidden until ShowUpdateButton runs.
    btnUpdate->hide();

    connect(dbtnProfile, &TZYQDropDownButton::beforePopup, this, &TFormHeader::dbtnProfileBeforePopup);
    connect(dbtnProfile, &TZYQDropDownButton::itemClicked, this, &TFormHeader::dbtnProfileClick);
    connect(btnPrint, &TZYQButton::clicked, this, &TFormHeader::btnPrintClick);
    connect(btnSave, &TZYQButton::clicked, this, &TFormHeader::btnSaveClick);
    connect(btnClipboard, &TZYQButton::clicked, this, &TFormHeader::btnClipboardClick);
    connect(dbtnMainMenu, &TZYQDropDownButton::beforePopup, this, &TFormHeader::dbtnMainMenuBeforePopup);
    connect(dbtnMainMenu, &TZYQDropDownButton::itemClicked, this, &TFormHeader::dbtnMainMenuClick);
    connect(btnUpdate, &TZYQButton::clicked, this, &TFormHeader::btnUpdateClick);

    DockAndJoinBus(this);
    FHttpFile = new THttpFileDownloader(this);
    // Called last so that print and clipboard match the export type of a profile that is already
    // loaded.
    UpdateButtonStates();
}

TFormHeader::~TFormHeader()
{
    // Leaving the bus first means no message can reach the form while it is being torn down.
    LeaveBus();
    // A manual check still under way ends here, without reporting back.
    delete FHttpFile;
    FHttpFile = nullptr;
}

void TFormHeader::OnMessage(const TMsgInfo &AMsg)
{
    switch (AMsg.Msg) {
    case msgProfileLoaded:
    case msgExportTypeChanged:
        UpdateButtonStates();
        break;
    case msgUpdateAvailable:
        ShowUpdateButton();
        break;
    case msgLanguageChanged:
        UpdateColors();
        break;
    default:
        break;
    }
}

void TFormHeader::UpdateColors()
{
    // The bar takes the background of the settings pager's tabs, as the window frame does.
    pnlMain->SetBgColor(MainPagerTabBackground());
}

void TFormHeader::UpdateButtonStates()
{
    // Print is enabled only for PDF, and clipboard only for CSV or TXT. XLS, HTML and XML disable
    // both, and so does having no profile, through expNone.
    const TExportType Type = Profile ? Profile->ExportType() : expNone;
    const bool Print = Type == expPdf;
    const bool Clipboard = Type == expCsv || Type == expTxt;
    // Each setter runs only when the state actually changes.
    if (btnPrint->isEnabled() != Print)
        btnPrint->setEnabled(Print);
    if (btnClipboard->isEnabled() != Clipboard)
        btnClipboard->setEnabled(Clipboard);
}

void TFormHeader::ShowUpdateButton()
{
    // Moves the button to just after export, between export and clipboard. With any other layout
    // the button is only shown, at the end where it was created.
    if (auto *Layout = qobject_cast<TVclAlignLayout *>(pnlMain->layout()))
        Layout->SetControlIndex(btnUpdate, Layout->ControlIndex(btnSave) + 1);
    btnUpdate->show();
}

// ---- Print, export, clipboard

void TFormHeader::btnPrintClick() { Messenger->InformReceivers(msgPrintReport); }

void TFormHeader::SplitFilterText(const QString &AText, QString &AFilter, QString &ASuffix)
{
    // For example, "CSV-Datei (*.csv)|*.csv" gives the description "CSV-Datei (*.csv)" and the
    // pattern "*.csv". The description already holds "(*.csv)", so the filter stays the same and
    // the suffix is "csv". "Text|*.txt" would give "Text (*.txt)" and "txt".
    const int Bar = AText.indexOf(QLatin1Char('|'));
    const QString Description = Bar < 0 ? AText : AText.left(Bar);
    const QString Pattern = Bar < 0 ? QString() : AText.mid(Bar + 1).trimmed();
    // Qt reads the patterns from the description's parentheses; a description without them gets them.
    AFilter = Pattern.isEmpty() || Description.contains(QLatin1Char('(') + Pattern + QLatin1Char(')'))
                  ? Description
                  : Description + QStringLiteral(" (") + Pattern + QLatin1Char(')');
    // Text with no bar, or with a pattern such as "*", gives an empty suffix.
    ASuffix = Pattern.startsWith(QLatin1String("*.")) ? Pattern.mid(2) : QString();
}

// Returns false for expNone and for any type not listed, leaving AFilter and ASuffix untouched.
bool TFormHeader::ExportFileFilter(TExportType AType, QString &AFilter, QString &ASuffix)
{
    const char *Text = nullptr;
    switch (AType) {
    case expCsv:
        Text = CCsvFilter;
        break;
    case expPdf:
        Text = CPdfFilter;
        break;
    case expXls:
        Text = CXlsFilter;
        break;
    case expTxt:
        Text = CTxtFilter;
        break;
    case expHtml:
        Text = CHtmlFilter;
        break;
    case expXml:
        Text = CXmlFilter;
        break;
    case expNone:
        return false;
    }
    if (!Text)
        return false;
    SplitFilterText(Tr(Text), AFilter, ASuffix);
    return true;
}

void TFormHeader::btnSaveClick()
{
    TFileDialogRequest Request;
    Request.Kind = fdkSaveFile;
    Request.Owner = FormMain;
    // The result is not checked, so with no export type the dialog opens with whatever filter the
    // request already holds.
    ExportFileFilter(Profile ? Profile->ExportType() : expNone, Request.Filter, Request.DefaultSuffix);
    const QString Last = Settings ? Settings->LastExportPath() : QString();
    if (!Last.isEmpty()) {
        const QFileInfo LastInfo(Last);
        Request.Directory = LastInfo.absolutePath();
        // completeBaseName drops only the last suffix, so "/x/report.2.csv" opens in "/x" with the
        // name "report.2".
        Request.FileName = LastInfo.completeBaseName();
    }
    const QStringList Chosen = ShowFileDialog(Request);
    if (Chosen.isEmpty())
        return;
    const QString FileName = Chosen.first();
    // The path is remembered as soon as a file is chosen, before the export has run or succeeded.
    if (Settings)
        Settings->SetLastExportPath(FileName);
    // An export asked for while the report is built runs once the build has unwound, and says then how it went.
    // Whatever stands at the name when the export is committed goes to the trash: the file the user agreed to
    // replace, or one that another run put there since.
    ExportCurrentReport(FileName, TReportGenerator::otgFile, eefTrash, [](bool AExported, const QStringList &AErrors) {
        if (!AExported && !AErrors.isEmpty())
            ShowMessageDlg(AErrors.join(QLatin1Char('\n')), mtError);
    });
}

void TFormHeader::btnClipboardClick()
{
    QString FileName;
    {
        // Creating the temporary file reserves a unique name on disk. Auto-remove is turned off,
        // so closing the file at the end of this block leaves it in place for the export to fill.
        QTemporaryFile Reserved(QDir::tempPath() + QStringLiteral("/tmpXXXXXX"));
        Reserved.setAutoRemove(false);
        if (!Reserved.open())
            return;
        FileName = Reserved.fileName();
    }
    // Only the read and the copy have their own message; a failed export says nothing here.
    ExportCurrentReport(FileName, TReportGenerator::otgClipboard, eefReplace,
                        [FileName](bool AExported, const QStringList &) {
                            if (AExported) {
                                QString Text;
                                if (ReadLinesAsText(FileName, Text)) {
                                    QGuiApplication::clipboard()->setText(Text);
                                } else {
                                    QFile File(FileName);
                                    // The file is opened again only to get an error text for the
                                    // message.
                                    File.open(QIODevice::ReadOnly);
                                    ShowMessageBox(File.errorString(), mtError, mbkOkCancel);
                                }
                            }
                            // The temporary file is removed in every case, whether the export
                            // failed or the read failed.
                            QFile::remove(FileName);
                        });
}

// ---- The profile menu

void TFormHeader::dbtnProfileBeforePopup()
{
    // The menu is rebuilt on each popup, so templates and history are read fresh every time it
    // opens.
    TPmItemDataList &Items = dbtnProfile->Items();
    Items.Clear();
    Items.Add(pmLoad, Tr(CLoad) + QStringLiteral("...")).ImageIndex = iiOpen;
    Items.Add(pmSave, Tr(CSave) + QStringLiteral("...")).ImageIndex = iiSave;
    Items.AddDelimiter();
    // Entries that open a submenu get ID -1, which none of the click branches handle.
    TPmItemData &Default = Items.Add(-1, Tr(CDefaultProfile));
    Default.List.Add(pmLoadDefault, Tr(CLoadDefault));
    Default.List.Add(pmSaveAsDefault, Tr(CSetAsDefault));
    Items.AddDelimiter();
    TPmItemData &TemplateMenu = Items.Add(-1, Tr(CTemplates));
    if (Templates) {
        Templates->FillList();
        // Only as many templates are listed as the reserved ID range holds; any beyond it are left
        // out.
        const int Count = std::min(Templates->Count(), pmTemplateLast - pmTemplateFirst + 1);
        for (int I = 0; I < Count; ++I)
            TemplateMenu.List.Add(pmTemplateFirst + I, Templates->GetTemplateFileName(I));
    }
    // An empty submenu is shown disabled rather than hidden.
    TemplateMenu.Enabled = TemplateMenu.List.Count() > 0;
    Items.AddDelimiter();
    TPmItemData &Recent = Items.Add(-1, Tr(CRecentlyUsed));
    Recent.ImageIndex = iiRecent;
    if (ProfileHistory) {
        ProfileHistory->Reload();
        const int Count = std::min(ProfileHistory->Count(), pmRecentLast - pmRecentFirst + 1);
        for (int I = 0; I < Count; ++I)
            Recent.List.Add(pmRecentFirst + I, ProfileHistory->GetDisplayName(I));
    }
    Recent.Enabled = Recent.List.Count() > 0;
}

// Recent entries are added to the history again, while template and default loads leave it
// unchanged.
void TFormHeader::dbtnProfileClick(int AID)
{
    if (AID == pmLoad) {
        LoadProfileDialog();
    } else if (AID == pmSave) {
        SaveProfileDialog();
    } else if (AID == pmLoadDefault) {
        LoadProfile(DefaultProfileFile(), false);
    } else if (AID == pmSaveAsDefault) {
        SaveProfile(DefaultProfileFile(), false);
    } else if (AID >= pmRecentFirst && AID <= pmRecentLast) {
        const int Index = AID - pmRecentFirst;
        // The index is checked against the current count, so an ID from a list that has since
        // shrunk does nothing.
        if (ProfileHistory && Index < ProfileHistory->Count())
            LoadProfile(ProfileHistory->GetItem(Index).FullPath(), true);
    } else if (AID >= pmTemplateFirst && AID <= pmTemplateLast) {
        const int Index = AID - pmTemplateFirst;
        if (Templates && Index < Templates->Count())
            LoadProfile(Templates->GetTemplatePath(Index), false);
    }
}

void TFormHeader::LoadProfileDialog()
{
    const QStringList Chosen = ShowFileDialog(ProfileDialogRequest(fdkOpenFile));
    if (Chosen.isEmpty())
        return;
    const QString FileName = Chosen.first();
    if (Settings)
        Settings->SetLastProfilePath(QFileInfo(FileName).absolutePath());
    LoadProfile(FileName, true);
}

void TFormHeader::SaveProfileDialog()
{
    const QStringList Chosen = ShowFileDialog(ProfileDialogRequest(fdkSaveFile));
    if (Chosen.isEmpty())
        return;
    const QString FileName = Chosen.first();
    if (Settings)
        Settings->SetLastProfilePath(QFileInfo(FileName).absolutePath());
    SaveProfile(FileName, true);
}

void TFormHeader::LoadProfile(const QString &AFileName, bool AAddToRecent)
{
    if (ProfileHistory)
        ProfileHistory->SetLastProfileName(AFileName);
    // The reader reports a profile it cannot read.
    LoadProfileFile(AFileName);
    // Adding to the history does not depend on how LoadProfileFile went.
    if (AAddToRecent && ProfileHistory)
        ProfileHistory->Add(AFileName);
}

void TFormHeader::SaveProfile(const QString &AFileName, bool AAddToRecent)
{
    // With no Serializer the method returns without saving and without a message.
    if (!Serializer)
        return;
    QString Error;
    if (!Serializer->Save(AFileName, &Error)) {
        ShowMessageDlg(Error, mtError);
        return;
    }
    // The name goes into the history only after a successful save.
    if (AAddToRecent && ProfileHistory) {
        ProfileHistory->SetLastProfileName(AFileName);
        ProfileHistory->Add(AFileName);
    }
}

// ---- The main menu

void TFormHeader::dbtnMainMenuBeforePopup()
{
    // Rebuilt on each popup, so the texts follow the current language.
    TPmItemDataList &Items = dbtnMainMenu->Items();
    Items.Clear();
    Items.Add(mmHelp, Tr(CHelp)).ImageIndex = iiHelp;
    Items.AddDelimiter();
    Items.Add(mmOptions, Tr(COptions)).ImageIndex = iiOptions;
    Items.AddDelimiter();
    Items.Add(mmBatchScript, Tr(CBatchScript)).ImageIndex = iiScript;
    Items.AddDelimiter();
    Items.Add(mmCheckForUpdates, Tr(CCheckForUpdates)).ImageIndex = iiUpdate;
    Items.Add(mmAbout, Tr(CAbout)).ImageIndex = iiAbout;
}

void TFormHeader::dbtnMainMenuClick(int AID)
{
    switch (AID) {
    case mmHelp:
        if (dmData)
            dmData->ShowHelp();
        break;
    case mmOptions:
        ShowOptions(-1);
        break;
    case mmBatchScript:
        ShowBatchScriptGenerator();
        break;
    case mmCheckForUpdates:
        FHttpFile->DownloadFile(THttpFileDownloader::UpdateInfoUrl(), 0,
                                [this](THttpFileDownloader *ASender) { UpdateCheckFinished(ASender); });
        break;
    case mmAbout:
        ShowAbout();
        break;
    default:
        break;
    }
}

// ---- Updates

void TFormHeader::UpdateCheckFinished(THttpFileDownloader *ASender)
{
    const QString Content = ASender->Content();
    // An empty answer is reported as an unreachable server.
    if (Content.isEmpty()) {
        ShowMessageDlg(Tr(CServerNotReachableText), mtInformation);
    } else if (IsNewerVersionOffered(Content)) {
        ShowMessageDlg(Tr(CNewVersion), mtInformation);
        // This form also receives the broadcast, and its OnMessage shows the update button.
        Messenger->InformReceivers(msgUpdateAvailable);
    } else {
        ShowMessageDlg(Tr(CUpToDate), mtInformation);
    }
}

QString TFormHeader::DownloadPageAddress()
{
    // German is used when there is no Options object.
    return GetMakerPage(Options ? Options->LanguageType() : lngDe, QStringLiteral("/download.aspx"));
}

void TFormHeader::btnUpdateClick()
{
    const QString Address = DownloadPageAddress();
    // An empty address does nothing.
    if (!Address.isEmpty())
        ExecuteFile(Address);
}
