#pragma once

// The recently used folders (file "RecentlyUsedFolders.txt" in the version data folder: one path a line,
// newest first, at most 15) and the folder favourites ("ExplorerFavorites.txt" there). Paths are compared
// as they stand: two paths that differ in letter case are two folders.

#include <QString>
#include <QStringList>

class TFolderHistory {
public:
    static constexpr int MaxCount = 15;

    // Reads the file when it exists, keeping only the entries that are existing folders.
    TFolderHistory();
    explicit TFolderHistory(const QString &AFileName);

    // Most recent first.
    const QStringList &List() const { return FList; }
    // Puts APath at the top (moving it when it is listed already), keeps at most MaxCount entries and saves.
    void Add(const QString &APath);
    // Drops the entries that are no existing folders and writes the file (creating its folder); a file that
    // cannot be written is left as it was, nothing is reported.
    void Save();
    // The top entry, or empty.
    QString GetLastUsedPath() const;

    QString FileName() const { return FFileName; }

private:
    void Load();

    QString FFileName;
    QStringList FList;
};

extern TFolderHistory *FolderHistory;

void CreateFolderHistory();
void FreeFolderHistory();

// Reads the lines of a text file (a byte-order mark, UTF-8, else Windows-1252; CR LF or LF); empty lines are
// left out. False when the file cannot be read.
bool ReadTextLines(const QString &AFileName, QStringList &ALines);
