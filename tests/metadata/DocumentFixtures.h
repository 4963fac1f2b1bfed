#pragma once

// Document files written by tests: PDF text with a computed cross-reference table, and zip packages.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// A PDF of the given version and page count. AInfo holds the document-information entries as written
// in the file, key and value token ("/Title", "(A:B)"); without any there is no information dictionary.
QByteArray MakePdf(const QList<QPair<QByteArray, QByteArray>> &AInfo, int APages = 1, const char *AVersion = "1.4");

// The same PDF encrypted with AES-256 under the owner password "o" and the given user password.
QByteArray EncryptPdf(const QByteArray &APdf, const char *AUserPassword = "u");

struct TZipPart {
    QString Name;
    QByteArray Data;
    // Stored with AES-256 under a password the reader does not know.
    bool Encrypted = false;
};

bool WriteZip(const QString &AFileName, const QList<TZipPart> &AParts);
bool WriteBytes(const QString &AFileName, const QByteArray &ABytes);
QByteArray ReadBytes(const QString &AFileName);
