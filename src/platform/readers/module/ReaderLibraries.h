/*
 * Declares the readers module's functions for picture metadata, PDF, ZIP and compound files. Each
 * reader works through an opaque handle that an Open call returns and the matching Close or
 * Release call frees. The Init functions must run before their library's readers are first used.
 */
#pragma once

// The readers module's own functions, one group per library; ReaderEntry.cpp puts them into the table
// the program calls. Everything here has hidden visibility: calls inside the module stay inside it.

#include "ReaderFunctions.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace Readers {

void InitPictureLibrary();
// Returns false, with AData reset to its defaults, when the content is not a picture or the
// library throws; no exception leaves the call.
bool PictureReadFile(const QString &AFileName, TPictureMetadata &AData);
bool PictureReadBytes(const QByteArray &ABytes, TPictureMetadata &AData);

TPdfHandle *PdfOpenFile(const QString &AFileName);
TPdfHandle *PdfOpenMemory(const QByteArray &ABytes);
void PdfClose(TPdfHandle *APdf);
QString PdfInformation(TPdfHandle *APdf, int AEntry);
int PdfPageCount(TPdfHandle *APdf);

TZipHandle *ZipOpenFile(const QString &AFileName);
TZipHandle *ZipOpenMemory(const QByteArray &ABytes);
void ZipClose(TZipHandle *AArchive);
bool ZipContains(const TZipHandle *AArchive, const QString &AName);
// Returns zrRead with the part's bytes, or zrMissing when there is no archive or no part of that
// name (names compare without case), zrTooLarge above AMaxSize bytes, or zrFailed; AData is empty
// unless the result is zrRead.
int ZipRead(const TZipHandle *AArchive, const QString &AName, QByteArray &AData, qint64 AMaxSize);

void InitCompoundLibrary();
TCompoundNode *CompoundOpenFile(const QString &AFileName);
TCompoundNode *CompoundOpenMemory(const QByteArray &ABytes);
void CompoundRelease(TCompoundNode *ANode);
bool CompoundIsStorage(const TCompoundNode *ANode);
QString CompoundName(const TCompoundNode *ANode);
int CompoundChildCount(const TCompoundNode *ANode);
QString CompoundChildName(const TCompoundNode *ANode, int AIndex);
TCompoundNode *CompoundChild(const TCompoundNode *ANode, int AIndex);
TCompoundNode *CompoundChildByName(const TCompoundNode *ANode, const QString &AName);
qint64 CompoundSize(const TCompoundNode *ANode);
bool CompoundReadAll(const TCompoundNode *ANode, QByteArray &AData, qint64 AMaxSize);
bool CompoundBuild(const std::vector<TCompoundOutStream> &AStreams, QByteArray &ABytes);
QByteArray CompoundCopyStorage(const TCompoundNode *AStorage, qint64 AMaxSize, int AMaxDepth);

} // namespace Readers
