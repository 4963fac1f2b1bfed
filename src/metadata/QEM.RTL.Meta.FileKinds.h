#pragma once

// File kinds by extension: each test takes a file name or a full path and answers whether its name
// ends with one of the kind's extensions, case ignored. Names such as "a.tar.gz" or a file called
// ".mp3" are judged by their ending alone.

#include <QString>

bool IsImageFile(const QString &AFileName); // pictures, then camera raw formats
bool IsCameraRawFile(const QString &AFileName);
bool IsAudioFile(const QString &AFileName);
bool IsVideoFile(const QString &AFileName);
bool IsDocumentFile(const QString &AFileName);  // binary Office documents
bool IsDocumentXFile(const QString &AFileName); // zip-package documents (Office Open XML, XPS, OpenDocument)
bool IsEmailFile(const QString &AFileName);
bool IsPdfFile(const QString &AFileName);

// Whether the name ends with an extension of any kind above: one look-up instead of every list, for the
// scan's question whether a file is worth reading at all.
bool IsAnyMetadataFile(const QString &AFileName);
