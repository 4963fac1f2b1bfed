#include "uProfileHistory.h"

#include "QEM.RTL.IO.Utils.h"
#include "QEM.RTL.TextEncoding.h"
#include "QEM.RTL.Translation.h"
#include "uPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

TProfileHistory *ProfileHistory = nullptr;

namespace {

QString FolderOf(const QString &APath)
{
    const int Slash = APath.lastIndexOf(QLatin1Char('/'));
    return APath.left(Slash + 1);
}

QString NameOf(const QString &APath) { return APath.mid(APath.lastIndexOf(QLatin1Char('/')) + 1); }

} // namespace

QString TProfileHistoryInfo::GetName() const { return NameOf(FFullPath); }

TProfileHistory::TProfileHistory() { Reload(); }

void TProfileHistory::SetLastProfileName(const QString &AValue) { FLastProfileName = NameOf(AValue); }

QString TProfileHistory::GetDisplayName(int AIndex) const
{
    const TProfileHistoryInfo &Info = GetItem(AIndex);
    return FDifferentPathesCount < 2 ? Info.GetName() : Info.FullPath();
}

QString TProfileHistory::FileName() const
{
    if (!FFileName.isEmpty())
        return FFileName;
    TPathes Pathes;
    GetPathes(Pathes);
    return Pathes.OfFile.RecentlyUsedProfiles;
}

void TProfileHistory::Reload()
{
    FList.clear();
    QString Text;
    if (ReadTextFile(FileName(), Text)) {
        for (QString Line : Text.split(QLatin1Char('\n'))) {
            if (Line.endsWith(QLatin1Char('\r')))
                Line.chop(1);
            if (!Line.isEmpty() && QFileInfo::exists(Line))
                FList.push_back(std::make_unique<TProfileHistoryInfo>(Line));
        }
    }
    CountFolders();
}

void TProfileHistory::Add(const QString &AFullPath)
{
    auto Found =
        std::find_if(FList.begin(), FList.end(), [&](const auto &Item) { return Item->FullPath() == AFullPath; });
    if (Found != FList.end()) {
        std::rotate(FList.begin(), Found, Found + 1);
    } else {
        FList.insert(FList.begin(), std::make_unique<TProfileHistoryInfo>(AFullPath));
        if (FList.size() > size_t(MaxCount))
            FList.resize(size_t(MaxCount));
    }
    WriteFile();
    CountFolders();
}

void TProfileHistory::WriteFile() const
{
    const QString Name = FileName();
    QString Text;
    for (const auto &Item : FList)
        Text += Item->FullPath() + QLatin1String("\r\n");
    // A list that stands in the file as it is (the usual case when a profile is opened again, as every
    // command-mode run does) is not written again: writing means syncing the file to the disk.
    QFile Current(Name);
    if (Current.open(QIODevice::ReadOnly) && Current.size() < (qint64(1) << 20) &&
        Current.readAll() == TextToFileBytes(Text))
        return;
    Current.close();
    // The save file replaces the old list only once the new one is completely written.
    if (QDir().mkpath(QFileInfo(Name).absolutePath()))
        WriteTextFile(Name, Text);
}

void TProfileHistory::CountFolders()
{
    QSet<QString> Folders;
    for (const auto &Item : FList)
        Folders.insert(FolderOf(Item->FullPath()));
    FDifferentPathesCount = int(Folders.size());
}

void CreateProfileHistory()
{
    // The caption of the profile menu's template entries.
    LanguageManager->Add(QStringLiteral("Beispiele"));
    ProfileHistory = new TProfileHistory();
}

void FreeProfileHistory()
{
    delete ProfileHistory;
    ProfileHistory = nullptr;
}
