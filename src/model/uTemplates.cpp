/*
 * Lists the template files and serves them by index. FillList reads the files directly in
 * Folder(), which is the folder set with SetFolder or else the one GetPathes gives. It sorts them
 * and keeps their full paths for GetTemplatePath and GetTemplateFileName.
 */
#include "uTemplates.h"

#include "uPaths.h"

#include <QDir>

#include <algorithm>

TTemplates *Templates = nullptr;

namespace {

// Names in the order a Windows folder lists them: code units compared after upper-casing each one.
bool NameLess(const QString &A, const QString &B)
{
    const qsizetype N = std::min(A.size(), B.size());
    for (qsizetype I = 0; I < N; ++I) {
        const char16_t CA = A[I].toUpper().unicode();
        const char16_t CB = B[I].toUpper().unicode();
        if (CA != CB)
            return CA < CB;
    }
    // When one name is a prefix of the other, the shorter comes first: "ab" before "ABC".
    return A.size() < B.size();
}

} // namespace

TTemplates::TTemplates() { FillList(); }

QString TTemplates::Folder() const
{
    if (!FFolder.isEmpty())
        return FFolder;
    TPathes Pathes;
    GetPathes(Pathes);
    return Pathes.OfFolder.Templates;
}

void TTemplates::FillList()
{
    FList.clear();
    const QString Path = Folder();
    const QDir Dir(Path);
    if (!Dir.exists())
        return;
    QStringList Names = Dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    // Stable, so names equal after upper-casing, such as "a" and "A", keep the order the folder
    // listed them in.
    std::stable_sort(Names.begin(), Names.end(), NameLess);
    for (const QString &Name : Names)
        FList.append(Dir.filePath(Name));
}

QString TTemplates::GetTemplateFileName(int AIndex) const
{
    const QString Path = GetTemplatePath(AIndex);
    // Without a '/', lastIndexOf gives -1, so the whole path is returned.
    return Path.mid(Path.lastIndexOf(QLatin1Char('/')) + 1);
}

void CreateTemplates() { Templates = new TTemplates(); }

void FreeTemplates()
{
    delete Templates;
    Templates = nullptr;
}
