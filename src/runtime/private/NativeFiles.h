#pragma once

// Small operations on native paths and open files that the trash and the export's commit share. Each answers 0 or
// the system's error number where it can fail.

#include <QByteArray>

// The folder that holds APath: "/" for a name in the root, "." for a bare name.
QByteArray ParentOf(const QByteArray &APath);

// Writes every byte to AFd, going on after an interrupted or partial write.
int WriteAll(int AFd, const char *AData, qint64 ASize);

// Renames AFrom to ATo unless something stands at ATo already.
int RenameNoReplace(const QByteArray &AFrom, const QByteArray &ATo);
