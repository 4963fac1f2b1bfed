/*
 * Keeps the recent-folder list in a text file. The constructor loads it, dropping non-folders and
 * duplicates and cutting it to MaxCount. Add moves or prepends a path and saves at once. Save
 * prunes vanished folders before writing one CRLF line per path. CreateFolderHistory and
 * FreeFolderHistory make and free the global instance.
 */
#include "uFolderHistory.h"

#include "QEM.RTL.TextEncoding.h"
#include "uPaths.h"

#include <QDir>
#include <QFileInfo>

TFolderHistory *FolderHistory = nullptr;

namespace {

QString DefaultFileName()
{
    TPathes Pathes;
    GetPathes(Pathes);
    return Pathes.OfFile.RecentlyUsedFolders;
}

bool IsFolder(const QString &APath) { return !APath.isEmpty() && QFileInfo(APath).isDir(); }

} // namespace

bool ReadTextLines(const QString &AFileName, QStringList &ALines)
{
    ALines.clear();
    QString Text;
    if (!ReadTextFile(AFileName, Text))
        return false;
    // Splitting on LF and chopping a trailing CR accepts both line ends; for example "a\r\n\r\nb"
    // gives a and b, with the blank line dropped.
    for (QString Line : Text.split(QLatin1Char('\n'))) {
        if (Line.endsWith(QLatin1Char('\r')))
            Line.chop(1);
        if (!Line.isEmpty())
            ALines << Line;
    }
    return true;
}

TFolderHistory::TFolderHistory() : TFolderHistory(DefaultFileName()) {}

TFolderHistory::TFolderHistory(const QString &AFileName) : FFileName(AFileName) { Load(); }

void TFolderHistory::Load()
{
    FList.clear();
    QStringList Lines;
    if (!ReadTextLines(FFileName, Lines))
        return;
    for (const QString &Line : std::as_const(Lines))
        if (IsFolder(Line) && !FList.contains(Line))
            FList << Line;
    while (FList.size() > MaxCount)
        FList.removeLast();
}

void TFolderHistory::Add(const QString &APath)
{
    const int Found = FList.indexOf(APath);
    // A listed path is moved rather than added again, so the count cannot grow and no trimming is
    // needed.
    if (Found >= 0) {
        FList.move(Found, 0);
    } else {
        FList.prepend(APath);
        while (FList.size() > MaxCount)
            FList.removeLast();
    }
    Save();
}

void TFolderHistory::Save()
{
    QStringList Kept;
    for (const QString &Path : std::as_const(FList))
        if (IsFolder(Path))
            Kept << Path;
    // The in-memory list is pruned too, so folders that vanished since loading also leave List().
    FList = Kept;
    QString Text;
    for (const QString &Path : std::as_const(FList))
        Text += Path + QLatin1String("\r\n");
    if (QDir().mkpath(QFileInfo(FFileName).absolutePath()))
        WriteTextFile(FFileName, Text);
}

QString TFolderHistory::GetLastUsedPath() const { return FList.isEmpty() ? QString() : FList.first(); }

void CreateFolderHistory() { FolderHistory = new TFolderHistory(); }

void FreeFolderHistory()
{
    delete FolderHistory;
    FolderHistory = nullptr;
}
