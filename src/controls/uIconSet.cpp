#include "uIconSet.h"

#include <QDir>
#include <QFile>

namespace {

QString IconPath(const QString &AName) { return QStringLiteral(":/icons/") + AName + QStringLiteral(".svg"); }

} // namespace

QIcon GetIconSetIcon(const QString &AName)
{
    const QString Path = IconPath(AName);
    if (AName.isEmpty() || !QFile::exists(Path))
        return {};
    return QIcon(Path);
}

QStringList IconSetNames()
{
    QStringList Names;
    const QStringList Files = QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")}, QDir::Files);
    for (const QString &File : Files)
        Names << File.chopped(4);
    Names.sort();
    return Names;
}
