#include "uUser.h"

#include "QEM.RTL.IO.NativeFiles.h"
#include "QEM.RTL.PublishedProperties.h"
#include "uMessages.h"
#include "uPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRectF>
#include <QScreen>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>

#include <unistd.h>

TOptions *Options = nullptr;

TTypeUnit CurrentTypeUnit() { return Options ? Options->TypeUnit() : typMillimeter; }

namespace {

const char *const ActiveExclNames[] = {"aexPaths", "aexNames", "aexExts"};

// The "General" children of Options.xml, in the order they are written.
const QStringList GeneralProperties = {
    QStringLiteral("LanguageType"), QStringLiteral("LanguageChosen"),  QStringLiteral("ActiveExcls"),
    QStringLiteral("ExclPaths"),    QStringLiteral("ExclNames"),       QStringLiteral("ExclExts"),
    QStringLiteral("TypeUnit"),     QStringLiteral("CheckForUpdates"), QStringLiteral("OpenAfterExport"),
    QStringLiteral("ReadMetadata"),
};

const int OptionsFileVersion = 1;

const char *const CDamagedKept = "Die beschädigte Datei %s1 wurde als %s2 aufbewahrt.";

void RegisterDamagedFileText()
{
    if (LanguageManager)
        LanguageManager->Add(QString::fromUtf8(CDamagedKept));
}

// Reads one of our own files as far as it can be read. A file that did not load cleanly is remembered in
// ADamaged, so that the first write over it keeps it first. A well-formed file whose root element is not ARoot is
// not ours, or not any more: nothing of it is applied, and it is kept like a broken one.
bool LoadOwnFile(TXmlDocument &ADoc, const QString &AFileName, const QString &ARoot, QString &ADamaged)
{
    const TXmlDocument::TLoadResult Result = ADoc.LoadReadablePartFromFile(AFileName);
    const bool Foreign = Result != TXmlDocument::xlFailed && ADoc.Root().Name() != ARoot;
    ADamaged = Result == TXmlDocument::xlClean && !Foreign ? QString() : AFileName;
    return Result != TXmlDocument::xlFailed && !Foreign;
}

// Copies AFileName to the first free name of "<name>.damaged", "<name>.damaged.1", ...: an older copy is never
// written over. The copy takes its name complete, and only a name that nothing holds. False when it could not be
// made; AKept receives its name.
bool CopyToFreeDamagedName(const QString &AFileName, QString &AKept)
{
    QFile Source(AFileName);
    if (!Source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray Bytes = Source.readAll();
    if (Source.error() != QFileDevice::NoError)
        return false;
    QTemporaryFile Copy(AFileName + QStringLiteral(".damaged-XXXXXX"));
    if (!Copy.open() || Copy.write(Bytes) != Bytes.size() || !Copy.flush())
        return false;
    // Closed before it is renamed: on NFS a rename may be a link and an unlink, and an open file that is unlinked
    // leaves a ".nfs…" file behind.
    Copy.close();
    const QByteArray Work = QFile::encodeName(Copy.fileName());
    for (int N = 0; N < CFreeNameTries; ++N) {
        const QString Candidate =
            AFileName + QStringLiteral(".damaged") + (N == 0 ? QString() : QLatin1Char('.') + QString::number(N));
        const int Error = RenameNoReplace(Work, QFile::encodeName(Candidate));
        if (!Error) {
            Copy.setAutoRemove(false);
            AKept = Candidate;
            return true;
        }
        if (Error != EEXIST)
            return false;
    }
    return false;
}

// Before the first write over a file that did not load cleanly, the file is kept beside it under a free
// "<name>.damaged" name, and standard error says so once. False when it could not be kept: then nothing may be
// written over it.
bool KeepDamagedFile(QString &ADamaged, const QString &AFileName)
{
    if (ADamaged.isEmpty() || ADamaged != AFileName)
        return true;
    if (QFileInfo::exists(AFileName)) {
        QString Kept;
        if (!CopyToFreeDamagedName(AFileName, Kept))
            return false;
        const QString Text = QString::fromUtf8(CDamagedKept);
        const QString Shown =
            LanguageManager
                ? LanguageManager->GetWithParam(Text, AFileName, Kept)
                : QString(Text).replace(QLatin1String("%s1"), AFileName).replace(QLatin1String("%s2"), Kept);
        std::fprintf(stderr, "%s\n", qUtf8Printable(Shown));
        std::fflush(stderr);
    }
    ADamaged.clear();
    return true;
}

void RegisterOptionTextForms()
{
    static std::once_flag Once;
    std::call_once(Once, [] {
        RegisterSetTextForm<TActiveExcls, TActiveExcl>(ActiveExclNames, 3);
        RegisterPropertyTextForm(QMetaType::fromType<TLanguageType>(),
                                 {[](const QVariant &AValue) {
                                      return TLanguageManager::GetLanguageTypeName(AValue.value<TLanguageType>());
                                  },
                                  [](const QString &AText, QVariant &AValue) {
                                      for (TLanguageType Type : {lngDe, lngEn})
                                          if (AText.trimmed().compare(TLanguageManager::GetLanguageTypeName(Type),
                                                                      Qt::CaseInsensitive) == 0) {
                                              AValue = QVariant::fromValue(Type);
                                              return true;
                                          }
                                      return false;
                                  }});
        RegisterPropertyTextForm(
            QMetaType::fromType<TTypeUnit>(),
            {[](const QVariant &AValue) { return GetTypeUnitValueName(AValue.value<TTypeUnit>()); },
             [](const QString &AText, QVariant &AValue) {
                 bool Ok = false;
                 const TTypeUnit Unit = TypeUnitFromName(AText.trimmed(), &Ok);
                 if (Ok)
                     AValue = QVariant::fromValue(Unit);
                 return Ok;
             }});
    });
}

} // namespace

TOptions::TOptions() : FLanguageType(TLanguageManager::GetSystemLanguageType()) { RegisterOptionTextForms(); }

QString TOptions::FileName() { return GetProgramDataFolder() + QStringLiteral("Options.xml"); }

void TOptions::Load() { Load(FileName()); }

void TOptions::Load(const QString &AFileName)
{
    if (!QFileInfo::exists(AFileName))
        return;
    TXmlDocument Doc;
    // Of a damaged file, what can be read is applied; the other values in memory hold.
    if (!LoadOwnFile(Doc, AFileName, QStringLiteral("Options"), FDamagedFile))
        return;
    const TXmlNode Root = Doc.Root();
    TPublishedObject Self(*this);
    ReadPublishedProperty(Root.Child(QStringLiteral("Info")), Self, QStringLiteral("Version"));
    ReadPublishedProperties(Root.Child(QStringLiteral("General")), Self, GeneralProperties);
}

bool TOptions::Save() const { return Save(FileName()); }

bool TOptions::Save(const QString &AFileName) const
{
    const QString Folder = QFileInfo(AFileName).absolutePath();
    if (!QDir().mkpath(Folder) || !KeepDamagedFile(FDamagedFile, AFileName))
        return false;
    TXmlDocument Doc;
    TXmlNode Root = Doc.CreateRoot(QStringLiteral("Options"));
    Root.AddChild(QStringLiteral("Info")).WriteChild(QStringLiteral("Version"), QString::number(OptionsFileVersion));
    // The property access needs a writable object; writing reads the properties only.
    WritePublishedProperties(Root.AddChild(QStringLiteral("General")), TPublishedObject(const_cast<TOptions &>(*this)),
                             GeneralProperties);
    try {
        Doc.SaveToFile(AFileName);
        return true;
    } catch (const TXmlError &) {
        return false;
    }
}

void CreateOptions()
{
    RegisterDamagedFileText();
    if (!Options)
        Options = new TOptions();
}

void FreeOptions()
{
    delete Options;
    Options = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Settings

TSettings *Settings = nullptr;

namespace {

const char *const WindowStateNames[] = {"wsNormal", "wsMinimized", "wsMaximized"};

const QString FolderSelectionColPrefix = QStringLiteral("FolderSelectionLv_Col");

std::optional<int> ReadInt(const TXmlNode &AElement, const QString &AName)
{
    bool Ok = false;
    const int Value = AElement.ReadValue(AName).trimmed().toInt(&Ok);
    return Ok ? std::optional<int>(Value) : std::nullopt;
}

void WriteInt(TXmlNode AElement, const QString &AName, const std::optional<int> &AValue)
{
    if (AValue)
        AElement.WriteChild(AName, QString::number(*AValue));
}

// How much of the top of the window's frame must lie on a screen: the title bar, enough of it to grab the window by.
constexpr int CGrabStripHeight = 40;

// Whether the strip along the top of the frame the window will open with touches a screen's working area. In
// floating point, so that far-off stored values cannot overflow.
bool GrabStripOnAScreen(const TMainWindowValues &AValues)
{
    const QRect &Default = AValues.DefaultFrame;
    // Below its minimum size the window is made larger, so even a width stored below one pixel leaves it its
    // left edge.
    const QRectF Strip(AValues.Left.value_or(Default.x()), AValues.Top.value_or(Default.y()),
                       std::max(1, AValues.Width.value_or(Default.width())), CGrabStripHeight);
    const QList<QScreen *> Screens = QGuiApplication::screens();
    return std::any_of(Screens.cbegin(), Screens.cend(),
                       [&Strip](const QScreen *AScreen) { return Strip.intersects(AScreen->availableGeometry()); });
}

} // namespace

TSettings::TSettings()
    : FLastFolderSelPath(GetProgramDataFolder() + QStringLiteral("Folder selection")),
      FLastProfilePath(GetProgramDataFolder() + QStringLiteral("Profiles")),
      FFrExport(
          std::make_unique<TFRExport>(Options ? Options->LanguageType() : TLanguageManager::GetSystemLanguageType()))
{
    FFrExport->PdfInfo().Description().Producer = QStringLiteral("Quillon");
    QDir().mkpath(FLastFolderSelPath);
    QDir().mkpath(FLastProfilePath);
}

TSettings::~TSettings() = default;

QString TSettings::FileName() { return GetProgramDataFolder() + QStringLiteral("Settings.xml"); }

bool TSettings::Load() { return Load(FileName()); }

bool TSettings::Load(const QString &AFileName)
{
    if (!QFileInfo::exists(AFileName))
        return false;
    TXmlDocument Doc;
    // Of a damaged file, what can be read is applied; one that cannot be read at all counts as missing.
    if (!LoadOwnFile(Doc, AFileName, QStringLiteral("Settings"), FDamagedFile))
        return false;
    const TXmlNode Root = Doc.Root();

    MainWindow.Position = wpDefault;
    ReadPositionsAndDimensions(Root.Child(QStringLiteral("PositionsAndDimensions")));

    TPublishedObject Self(*this);
    ReadPublishedProperty(Root.Child(QStringLiteral("General")), Self, QStringLiteral("RealtimePreview"));
    ReadPublishedProperties(
        Root.Child(QStringLiteral("History")), Self,
        {QStringLiteral("LastFolderSelPath"), QStringLiteral("LastProfilePath"), QStringLiteral("LastExportPath")});

    const TXmlNode Export = Root.Child(QStringLiteral("Export"));
    if (Export) {
        ReadPublishedProperties(
            Export.Child(QStringLiteral("CSV")), TPublishedObject(FFrExport->CSVInfo()),
            {QStringLiteral("DelimType"), QStringLiteral("Delimiter"), QStringLiteral("ForcedQuotes")});
        const TXmlNode Pdf = Export.Child(QStringLiteral("PDF"));
        if (Pdf) {
            TPdfInfo &PdfInfo = FFrExport->PdfInfo();
            ReadPublishedProperties(Pdf.Child(QStringLiteral("Description")), TPublishedObject(PdfInfo.Description()),
                                    {QStringLiteral("Creator"), QStringLiteral("Keywords"), QStringLiteral("Subject"),
                                     QStringLiteral("Title"), QStringLiteral("Producer")});
            ReadPublishedProperties(Pdf.Child(QStringLiteral("Display")), TPublishedObject(PdfInfo.Display()),
                                    {QStringLiteral("FitWindow"), QStringLiteral("CenterWindow"),
                                     QStringLiteral("HideMenubar"), QStringLiteral("HideToolbar"),
                                     QStringLiteral("HideWindowUI")});
            ReadPublishedProperty(Pdf.Child(QStringLiteral("OtherSettings")), TPublishedObject(PdfInfo.OtherSettings()),
                                  QStringLiteral("Compressed"));
        }
        ReadPublishedProperties(
            Export.Child(QStringLiteral("XLS")), TPublishedObject(FFrExport->XLSInfo()),
            {QStringLiteral("ExportStyles"), QStringLiteral("GridLines"), QStringLiteral("PageBreaks")});
        ReadPublishedProperties(Export.Child(QStringLiteral("HTML")), TPublishedObject(FFrExport->HTMLInfo()),
                                {QStringLiteral("Centered"), QStringLiteral("ExportStyles")});
        ReadPublishedProperty(Export.Child(QStringLiteral("XML")), TPublishedObject(FFrExport->XMLInfo()),
                              QStringLiteral("ExportStyles"));
    }

    if (Messenger)
        Messenger->InformReceivers(msgSettingsLoaded);
    return true;
}

void TSettings::ReadPositionsAndDimensions(const TXmlNode &AElement)
{
    if (AElement.IsNull())
        return;
    const TXmlNode Main = AElement.Child(QStringLiteral("MainWindow"));
    if (Main) {
        const QString StateText = Main.ReadValue(QStringLiteral("WindowState"), CNoDataMarker);
        const int State = IndexOfValueName(StateText.trimmed(), WindowStateNames, 3);
        // A window must never come back minimized.
        if (State >= 0)
            MainWindow.WindowState = State == wsMaximized ? wsMaximized : wsNormal;
        if (State != wsMaximized) {
            for (auto [Name, Field] : {std::pair{QStringLiteral("Left"), &TMainWindowValues::Left},
                                       std::pair{QStringLiteral("Top"), &TMainWindowValues::Top},
                                       std::pair{QStringLiteral("Width"), &TMainWindowValues::Width},
                                       std::pair{QStringLiteral("Height"), &TMainWindowValues::Height}})
                if (const std::optional<int> Value = ReadInt(Main, Name))
                    MainWindow.*Field = Value;
            // Keep the window on the screen.
            const QScreen *Screen = QGuiApplication::primaryScreen();
            if (Screen) {
                const QSize Size = Screen->geometry().size();
                if (MainWindow.Left && *MainWindow.Left < 0)
                    MainWindow.Left = 0;
                if (MainWindow.Width && *MainWindow.Width > Size.width())
                    MainWindow.Width = Size.width() - 50;
                if (MainWindow.Top && *MainWindow.Top < 0)
                    MainWindow.Top = 0;
                if (MainWindow.Height && *MainWindow.Height > Size.height())
                    MainWindow.Height = Size.height() - 100;
                // A window whose title bar is on no screen could not be dragged back, and closing would store it
                // there again.
                if (MainWindow.HasBounds() && !GrabStripOnAScreen(MainWindow)) {
                    const QPoint Corner = Screen->availableGeometry().topLeft();
                    MainWindow.Left = Corner.x();
                    MainWindow.Top = Corner.y();
                }
            }
        }
    }

    if (const std::optional<int> Width =
            ReadInt(AElement.Child(QStringLiteral("FolderSelectionFilter")), QStringLiteral("Width")))
        FolderSelection.FilterWidth = Width;
    // Every stored column is held, whatever the page's list has; the page applies those it has.
    for (const TXmlNode &Column : AElement.Child(QStringLiteral("FolderSelectionLv")).Children()) {
        const QString Name = Column.Name();
        if (!Name.startsWith(FolderSelectionColPrefix))
            continue;
        bool Ok = false;
        const int Index = Name.mid(FolderSelectionColPrefix.size()).toInt(&Ok);
        if (!Ok || Index < 0)
            continue;
        if (const std::optional<int> Width = ReadInt(Column, QStringLiteral("Width")))
            FolderSelection.ColumnWidths.insert(Index, *Width);
    }
}

bool TSettings::Save() const { return Save(FileName()); }

bool TSettings::Save(const QString &AFileName) const
{
    if (!QDir().mkpath(QFileInfo(AFileName).absolutePath()) || !KeepDamagedFile(FDamagedFile, AFileName))
        return false;
    TXmlDocument Doc;
    TXmlNode Root = Doc.CreateRoot(QStringLiteral("Settings"));

    TXmlNode Positions = Root.AddChild(QStringLiteral("PositionsAndDimensions"));
    if (MainWindow.HasBounds() || MainWindow.WindowState != wsNormal) {
        TXmlNode Main = Positions.AddChild(QStringLiteral("MainWindow"));
        WriteInt(Main, QStringLiteral("Left"), MainWindow.Left);
        WriteInt(Main, QStringLiteral("Top"), MainWindow.Top);
        WriteInt(Main, QStringLiteral("Width"), MainWindow.Width);
        WriteInt(Main, QStringLiteral("Height"), MainWindow.Height);
        Main.WriteChild(QStringLiteral("WindowState"), QString::fromLatin1(WindowStateNames[MainWindow.WindowState]));
    }
    if (FolderSelection.FilterWidth)
        WriteInt(Positions.AddChild(QStringLiteral("FolderSelectionFilter")), QStringLiteral("Width"),
                 FolderSelection.FilterWidth);
    if (!FolderSelection.ColumnWidths.isEmpty()) {
        TXmlNode Columns = Positions.AddChild(QStringLiteral("FolderSelectionLv"));
        for (auto It = FolderSelection.ColumnWidths.cbegin(); It != FolderSelection.ColumnWidths.cend(); ++It)
            Columns.AddChild(FolderSelectionColPrefix + QString::number(It.key()))
                .WriteChild(QStringLiteral("Width"), QString::number(It.value()));
    }

    // The property access needs writable objects; writing reads the properties only.
    TSettings &Self = const_cast<TSettings &>(*this);
    WritePublishedProperty(Root.AddChild(QStringLiteral("General")), TPublishedObject(Self),
                           QStringLiteral("RealtimePreview"));
    WritePublishedProperties(
        Root.AddChild(QStringLiteral("History")), TPublishedObject(Self),
        {QStringLiteral("LastFolderSelPath"), QStringLiteral("LastProfilePath"), QStringLiteral("LastExportPath")});

    TFRExport &FrExport = *Self.FFrExport;
    TXmlNode Export = Root.AddChild(QStringLiteral("Export"));
    WritePublishedProperties(
        Export.AddChild(QStringLiteral("CSV")), TPublishedObject(FrExport.CSVInfo()),
        {QStringLiteral("DelimType"), QStringLiteral("Delimiter"), QStringLiteral("ForcedQuotes")});
    TXmlNode Pdf = Export.AddChild(QStringLiteral("PDF"));
    WritePublishedProperties(Pdf.AddChild(QStringLiteral("Description")),
                             TPublishedObject(FrExport.PdfInfo().Description()),
                             {QStringLiteral("Creator"), QStringLiteral("Keywords"), QStringLiteral("Subject"),
                              QStringLiteral("Title"), QStringLiteral("Producer")});
    WritePublishedProperties(Pdf.AddChild(QStringLiteral("Display")), TPublishedObject(FrExport.PdfInfo().Display()),
                             {QStringLiteral("FitWindow"), QStringLiteral("CenterWindow"),
                              QStringLiteral("HideMenubar"), QStringLiteral("HideToolbar"),
                              QStringLiteral("HideWindowUI")});
    WritePublishedProperty(Pdf.AddChild(QStringLiteral("OtherSettings")),
                           TPublishedObject(FrExport.PdfInfo().OtherSettings()), QStringLiteral("Compressed"));
    WritePublishedProperties(
        Export.AddChild(QStringLiteral("XLS")), TPublishedObject(FrExport.XLSInfo()),
        {QStringLiteral("ExportStyles"), QStringLiteral("GridLines"), QStringLiteral("PageBreaks")});
    WritePublishedProperties(Export.AddChild(QStringLiteral("HTML")), TPublishedObject(FrExport.HTMLInfo()),
                             {QStringLiteral("Centered"), QStringLiteral("ExportStyles")});
    WritePublishedProperty(Export.AddChild(QStringLiteral("XML")), TPublishedObject(FrExport.XMLInfo()),
                           QStringLiteral("ExportStyles"));
    try {
        Doc.SaveToFile(AFileName);
        return true;
    } catch (const TXmlError &) {
        return false;
    }
}

void CreateSettings()
{
    RegisterDamagedFileText();
    if (!Settings)
        Settings = new TSettings();
}

void FreeSettings()
{
    delete Settings;
    Settings = nullptr;
}
