#pragma once

// A fresh temporary folder for a test fixture and the file helpers the fixtures use in it. A fixture derives
// from this beside its test base and asserts Dir.isValid() in its SetUp; names are relative to the folder.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>

// The whole content of AFile; empty when it cannot be read.
inline QByteArray FileContent(const QString &AFile)
{
    QFile File(AFile);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

class TTempFolderFixture {
protected:
    QString Path(const QString &ARelative) const { return Dir.filePath(ARelative); }
    // Creates the folders (with the folders on their way).
    void MakeFolders(std::initializer_list<const char *> ARelatives) const
    {
        for (const char *Relative : ARelatives)
            QDir().mkpath(Path(QString::fromUtf8(Relative)));
    }
    // Writes AContent into a new or emptied file; the test stops when the file cannot be opened.
    void Write(const QString &ARelative, const QByteArray &AContent) const
    {
        QFile File(Path(ARelative));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly)) << ARelative.toStdString();
        File.write(AContent);
    }
    QByteArray Read(const QString &ARelative) const { return FileContent(Path(ARelative)); }

    QTemporaryDir Dir;
};
