#pragma once

// The user's choices outside the profile (global Options, file Options.xml in the program data
// folder): language, exclusions, length unit, update check, opening exported files, reading
// metadata and Office owner files.

#include "QEM.RTL.FastReport.Export.h"
#include "QEM.RTL.Metrics.h"
#include "QEM.RTL.Translation.h"

#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QRect>
#include <QString>

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>

class TXmlNode;

enum TActiveExcl : int { aexPaths, aexNames, aexExts };

// A set of TActiveExcl, one bit per ordinal.
class TActiveExcls {
public:
    constexpr TActiveExcls() = default;
    constexpr TActiveExcls(std::initializer_list<TActiveExcl> AMembers)
    {
        for (TActiveExcl M : AMembers)
            FBits |= Bit(M);
    }
    constexpr bool Contains(TActiveExcl AMember) const { return (FBits & Bit(AMember)) != 0; }
    constexpr void Include(TActiveExcl AMember) { FBits |= Bit(AMember); }
    constexpr void Exclude(TActiveExcl AMember) { FBits &= uint8_t(~Bit(AMember)); }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr bool operator==(const TActiveExcls &) const = default;

private:
    static constexpr uint8_t Bit(TActiveExcl AMember) { return uint8_t(1u << unsigned(AMember)); }
    uint8_t FBits = 0;
};

class TOptions {
    Q_GADGET
    Q_PROPERTY(int Version READ Version WRITE SetVersion)
    Q_PROPERTY(TLanguageType LanguageType READ LanguageType WRITE SetLanguageType)
    Q_PROPERTY(bool LanguageChosen READ LanguageChosen WRITE SetLanguageChosen)
    Q_PROPERTY(TActiveExcls ActiveExcls READ ActiveExcls WRITE SetActiveExcls)
    Q_PROPERTY(QString ExclPaths READ ExclPaths WRITE SetExclPaths)
    Q_PROPERTY(QString ExclNames READ ExclNames WRITE SetExclNames)
    Q_PROPERTY(QString ExclExts READ ExclExts WRITE SetExclExts)
    Q_PROPERTY(TTypeUnit TypeUnit READ TypeUnit WRITE SetTypeUnit)
    Q_PROPERTY(bool CheckForUpdates READ CheckForUpdates WRITE SetCheckForUpdates)
    Q_PROPERTY(bool OpenAfterExport READ OpenAfterExport WRITE SetOpenAfterExport)
    Q_PROPERTY(bool ReadMetadata READ ReadMetadata WRITE SetReadMetadata)
    Q_PROPERTY(bool ReadOwnerFiles READ ReadOwnerFiles WRITE SetReadOwnerFiles)

public:
    TOptions();
    TOptions(const TOptions &) = delete;
    TOptions &operator=(const TOptions &) = delete;

    // Reads Options.xml when it exists; otherwise (or for a file that cannot be read) nothing changes. Of a
    // damaged file the values that can be read are applied (of one whose root element is not "Options", none),
    // and the first save keeps the file beside as "Options.xml.damaged" (or the next free "….damaged.N": an
    // older copy is never written over) before it writes over it, saying so on standard error.
    void Load();
    void Load(const QString &AFileName);
    // Writes Options.xml, creating its folder. A failed write leaves the previous file as it was;
    // nothing is reported to the user, the result only tells the caller.
    bool Save() const;
    bool Save(const QString &AFileName) const;

    static QString FileName();

    int Version() const { return FVersion; }
    void SetVersion(int AValue) { FVersion = AValue; }
    TLanguageType LanguageType() const { return FLanguageType; }
    void SetLanguageType(TLanguageType AValue) { FLanguageType = AValue; }
    bool LanguageChosen() const { return FLanguageChosen; }
    void SetLanguageChosen(bool AValue) { FLanguageChosen = AValue; }
    TActiveExcls ActiveExcls() const { return FActiveExcls; }
    void SetActiveExcls(TActiveExcls AValue) { FActiveExcls = AValue; }
    // The excluded parts, one per line, as Base64 of the UTF-8 bytes of the multi-line text.
    QString ExclPaths() const { return FExclPaths; }
    void SetExclPaths(const QString &AValue) { FExclPaths = AValue; }
    QString ExclNames() const { return FExclNames; }
    void SetExclNames(const QString &AValue) { FExclNames = AValue; }
    QString ExclExts() const { return FExclExts; }
    void SetExclExts(const QString &AValue) { FExclExts = AValue; }
    TTypeUnit TypeUnit() const { return FTypeUnit; }
    void SetTypeUnit(TTypeUnit AValue) { FTypeUnit = AValue; }
    bool CheckForUpdates() const { return FCheckForUpdates; }
    void SetCheckForUpdates(bool AValue) { FCheckForUpdates = AValue; }
    bool OpenAfterExport() const { return FOpenAfterExport; }
    void SetOpenAfterExport(bool AValue) { FOpenAfterExport = AValue; }
    // Read by the scan thread while the options dialog may change them.
    bool ReadMetadata() const { return FReadMetadata.load(std::memory_order_relaxed); }
    void SetReadMetadata(bool AValue) { FReadMetadata.store(AValue, std::memory_order_relaxed); }
    // Not stored: every start begins without owner files.
    bool ReadOwnerFiles() const { return FReadOwnerFiles.load(std::memory_order_relaxed); }
    void SetReadOwnerFiles(bool AValue) { FReadOwnerFiles.store(AValue, std::memory_order_relaxed); }

private:
    int FVersion = 0;
    TLanguageType FLanguageType = lngDe;
    bool FLanguageChosen = false;
    TActiveExcls FActiveExcls;
    QString FExclPaths;
    QString FExclNames;
    QString FExclExts;
    TTypeUnit FTypeUnit = typMillimeter;
    bool FCheckForUpdates = true;
    bool FOpenAfterExport = true;
    std::atomic<bool> FReadMetadata{true};
    std::atomic<bool> FReadOwnerFiles{false};
    mutable QString FDamagedFile; // read from a file that did not load cleanly, not yet kept
};

extern TOptions *Options;

// The length unit the user works in; millimetres while no options exist.
TTypeUnit CurrentTypeUnit();

void CreateOptions();
void FreeOptions();

// ---------------------------------------------------------------------------------------------
// What the program remembers between runs (global Settings, file Settings.xml in the program
// data folder).

enum TWindowState : int { wsNormal, wsMinimized, wsMaximized };

// How the main window is placed when no bounds are held: centred on the screen (no Settings.xml was
// read) or where the platform puts new windows.
enum TWindowPosition : int { wpScreenCenter, wpDefault };

// The main window's placement as read from Settings.xml or handed in by the window before saving.
struct TMainWindowValues {
    TWindowPosition Position = wpScreenCenter;
    TWindowState WindowState = wsNormal;
    // The outer frame's, held only when stored (Left and Top also when the stored frame was moved onto a screen); a
    // maximized window's bounds are not read.
    std::optional<int> Left, Top, Width, Height;
    // The frame the window has before stored bounds are applied, and keeps where a bound is not stored. The window
    // sets it when it is made, so that reading the settings judges the frame the window will really have.
    QRect DefaultFrame;

    bool HasBounds() const { return Left || Top || Width || Height; }
};

// The folder selection page's filter-panel width and list-column widths (column index -> width).
struct TFolderSelectionValues {
    std::optional<int> FilterWidth;
    QMap<int, int> ColumnWidths;
};

class TSettings {
    Q_GADGET
    Q_PROPERTY(QString LastFolderSelPath READ LastFolderSelPath WRITE SetLastFolderSelPath)
    Q_PROPERTY(QString LastProfilePath READ LastProfilePath WRITE SetLastProfilePath)
    Q_PROPERTY(QString LastExportPath READ LastExportPath WRITE SetLastExportPath)
    Q_PROPERTY(bool RealtimePreview READ RealtimePreview WRITE SetRealtimePreview)

public:
    // Creates the default folders "Folder selection" and "Profiles" in the program data folder. The export
    // driver's CSV preset follows the options' language as it stands now.
    TSettings();
    ~TSettings();
    TSettings(const TSettings &) = delete;
    TSettings &operator=(const TSettings &) = delete;

    // Reads Settings.xml when it exists and sends msgSettingsLoaded; a missing or unreadable file leaves the
    // defaults (the main window then opens centred) and sends nothing. Answers whether a file was read. Of a
    // damaged file the values that can be read are applied (of one whose root element is not "Settings", none:
    // it counts as unreadable), and the first save keeps the file beside as "Settings.xml.damaged" (or the next
    // free "….damaged.N") before it writes over it, saying so on standard error.
    bool Load();
    bool Load(const QString &AFileName);
    // Writes Settings.xml, creating its folder. A failed write leaves the previous file as it was; nothing is
    // reported to the user, the result only tells the caller.
    bool Save() const;
    bool Save(const QString &AFileName) const;

    static QString FileName();

    QString LastFolderSelPath() const { return FLastFolderSelPath; }
    void SetLastFolderSelPath(const QString &AValue) { FLastFolderSelPath = AValue; }
    QString LastProfilePath() const { return FLastProfilePath; }
    void SetLastProfilePath(const QString &AValue) { FLastProfilePath = AValue; }
    QString LastExportPath() const { return FLastExportPath; }
    void SetLastExportPath(const QString &AValue) { FLastExportPath = AValue; }
    TFRExport &FrExport() { return *FFrExport; }
    const TFRExport &FrExport() const { return *FFrExport; }
    bool RealtimePreview() const { return FRealtimePreview; }
    void SetRealtimePreview(bool AValue) { FRealtimePreview = AValue; }

    // Read by the main window and the folder selection page (on msgSettingsLoaded or when they are made);
    // they hand their current values back before the settings are saved.
    TMainWindowValues MainWindow;
    TFolderSelectionValues FolderSelection;

private:
    void ReadPositionsAndDimensions(const TXmlNode &AElement);

    QString FLastFolderSelPath;
    QString FLastProfilePath;
    QString FLastExportPath;
    std::unique_ptr<TFRExport> FFrExport;
    bool FRealtimePreview = true;
    mutable QString FDamagedFile; // read from a file that did not load cleanly, not yet kept
};

extern TSettings *Settings;

void CreateSettings();
void FreeSettings();
