#pragma once

// The recently used profiles (file "RecentlyUsedProfiles.txt" in the version data folder: one full path
// a line, newest first, at most 15) and the name of the current profile that the status bar shows.
// Paths are compared as they stand: two paths that differ in letter case are two profiles.

#include <QString>

#include <memory>
#include <vector>

class TProfileHistoryInfo {
public:
    TProfileHistoryInfo() = default;
    explicit TProfileHistoryInfo(const QString &AFullPath) : FFullPath(AFullPath) {}
    void Assign(const TProfileHistoryInfo &ASource) { FFullPath = ASource.FFullPath; }

    QString FullPath() const { return FFullPath; }
    // The file-name part of FullPath.
    QString GetName() const;

private:
    QString FFullPath;
};

class TProfileHistory {
public:
    static constexpr int MaxCount = 15;

    TProfileHistory();

    int Count() const { return int(FList.size()); }
    QString LastProfileName() const { return FLastProfileName; }
    // Keeps the file-name part of the given path.
    void SetLastProfileName(const QString &AValue);
    const TProfileHistoryInfo &GetItem(int AIndex) const { return *FList.at(size_t(AIndex)); }
    // The file name while all entries lie in one folder, else the full path.
    QString GetDisplayName(int AIndex) const;

    // Reads the file again; lines naming files that no longer exist are left out (the file stays as it is).
    void Reload();
    // Puts the path at the top (moving it when it is listed already) and rewrites the file. A file that
    // cannot be written is left as it was; nothing is reported.
    void Add(const QString &AFullPath);

    // The history file (the version data folder's by default).
    QString FileName() const;
    void SetFileName(const QString &AFileName) { FFileName = AFileName; }

private:
    void CountFolders();
    void WriteFile() const;

    std::vector<std::unique_ptr<TProfileHistoryInfo>> FList;
    int FDifferentPathesCount = 0;
    QString FLastProfileName;
    QString FFileName;
};

extern TProfileHistory *ProfileHistory;

void CreateProfileHistory();
void FreeProfileHistory();
