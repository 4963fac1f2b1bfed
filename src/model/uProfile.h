#pragma once

// The profile: everything that decides how the scanned folders become a list. The current profile
// (Profile) exists for the whole run; settings pages edit it directly, profile loads replace its
// contents with Assign.

#include "QEM.RTL.FastReport.Page.h"
#include "QEM.RTL.FastReport.Types.h"
#include "uColumns.h"
#include "uFilter.h"
#include "uOtherSettings.h"
#include "uPeInfoDict.h"
#include "uSort.h"
#include "uTypes.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <mutex>

class TProfile {
    Q_GADGET
    Q_PROPERTY(TExportType ExportType READ ExportType WRITE SetExportType)
    Q_PROPERTY(int VerticalPESpace READ VerticalPESpace WRITE SetVerticalPESpace)
    Q_PROPERTY(int Indent READ Indent WRITE SetIndent)
    Q_PROPERTY(int VSpaceBetweenFolders READ VSpaceBetweenFolders WRITE SetVSpaceBetweenFolders)
    Q_PROPERTY(TFileKind FileKind READ FileKind WRITE SetFileKind)

public:
    // The defaults: reset sort settings, a new filter, the nine page elements, default value formats,
    // A4 portrait with margins 10, PDF, and the columns name (110), extension (20), creation date (40)
    // and size (20). The lengths are millimetres, whatever the options' unit.
    TProfile();
    ~TProfile();
    TProfile(const TProfile &) = delete;
    TProfile &operator=(const TProfile &) = delete;

    // Copies every part of ASource into this profile's own parts (deep copies); ASource is unchanged.
    void Assign(const TProfile &ASource);
    // Converts the lengths that follow the length unit (column widths, margins, a custom paper's size) from one
    // unit to another, each rounded half to even.
    void ConvertLengths(TTypeUnit AFromUnit, TTypeUnit AToUnit);

    TSortSettings &Sort() { return *FSortSettings; }
    const TSortSettings &Sort() const { return *FSortSettings; }
    TFilter &Filter() { return *FFilter; }
    const TFilter &Filter() const { return *FFilter; }
    TPeInfoDict &PeInfoDict() { return *FPeInfoDict; }
    const TPeInfoDict &PeInfoDict() const { return *FPeInfoDict; }
    TOtherSettings &OtherSettings() { return *FOtherSettings; }
    const TOtherSettings &OtherSettings() const { return *FOtherSettings; }
    TPageInfo &Page() { return *FPage; }
    const TPageInfo &Page() const { return *FPage; }
    TColumnInfoList &Columns() { return *FColumns; }
    const TColumnInfoList &Columns() const { return *FColumns; }

    TExportType ExportType() const { return FExportType; }
    void SetExportType(TExportType AValue) { FExportType = AValue; }
    // Report units.
    int32_t VerticalPESpace() const { return FVerticalPESpace; }
    void SetVerticalPESpace(int32_t AValue) { FVerticalPESpace = AValue; }
    int32_t Indent() const { return FIndent; }
    void SetIndent(int32_t AValue) { FIndent = AValue; }
    int32_t VSpaceBetweenFolders() const { return FVSpaceBetweenFolders; }
    void SetVSpaceBetweenFolders(int32_t AValue) { FVSpaceBetweenFolders = AValue; }
    // The scan thread reads it while the main thread may load a profile: both go through Lock().
    TFileKind FileKind() const;
    void SetFileKind(TFileKind AValue);

    // The profile's own lock. The scan thread holds it while it copies FileKind; the folder
    // selection and filter pages hold it while they work on the profile. A thread may take it again
    // while holding it.
    std::recursive_mutex &Lock() const { return FLock; }

    // True when folders are sorted as one flat list and folder rows are not output: the report is
    // then one list of all files.
    bool GetIsFileListWithIgnoredFolderDepth() const;
    TPeInfo *GetPeInfo(TPageElement APageElement) const;

private:
    void AddDefaultColumns();

    std::unique_ptr<TSortSettings> FSortSettings;
    std::unique_ptr<TFilter> FFilter;
    std::unique_ptr<TPeInfoDict> FPeInfoDict;
    std::unique_ptr<TOtherSettings> FOtherSettings;
    std::unique_ptr<TPageInfo> FPage;
    std::unique_ptr<TColumnInfoList> FColumns;
    TExportType FExportType = expPdf;
    int32_t FVerticalPESpace = 10;
    int32_t FIndent = 0;
    int32_t FVSpaceBetweenFolders = 0;
    TFileKind FFileKind = flkAllFiles;
    mutable std::recursive_mutex FLock;
};

extern TProfile *Profile;

void CreateProfile();
void FreeProfile();

QString GetFileKindName(TFileKind AKind);
TFileKind FileKindFromName(const QString &AName, bool *AOk = nullptr);
