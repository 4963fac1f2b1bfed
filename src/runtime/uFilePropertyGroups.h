/*
 * Declares the holder of the chooser lists: one read-only list per group, filled once by the
 * constructor and reached through the global FilePropertyGroups between CreateFilePropertyGroups
 * and FreeFilePropertyGroups.
 */
#pragma once

#include "QEM.RTL.FileProperties.h"

#include <QList>

// Which properties each chooser offers, in the order it shows them: the column groups of the
// available-columns page, the general group of the sort page and the two filter pages.
class TFilePropertyGroups {
public:
    // Fills every list; nothing shown changes them afterwards, so the references the getters
    // return stay valid for the object's life.
    TFilePropertyGroups();

    const QList<TFileProperty> &ExifList() const { return FExifList; }
    const QList<TFileProperty> &IptcList() const { return FIptcList; }
    const QList<TFileProperty> &ImageList() const { return FImageList; }
    const QList<TFileProperty> &AudioList() const { return FAudioList; }
    const QList<TFileProperty> &VideoList() const { return FVideoList; }
    const QList<TFileProperty> &PdfList() const { return FPdfList; }
    const QList<TFileProperty> &DocumentList() const { return FDocumentList; }
    const QList<TFileProperty> &EmailList() const { return FEmailList; }
    const QList<TFileProperty> &GeneralList() const { return FGeneralList; }
    const QList<TFileProperty> &OtherList() const { return FOtherList; }
    // Files are filtered by the name without extension, the extension, the access date and the
    // size. Folders are filtered by the full name instead and without the other three.
    const QList<TFileProperty> &FileFilterList() const { return FFileFilterList; }
    const QList<TFileProperty> &FolderFilterList() const { return FFolderFilterList; }
    const QList<TFileProperty> &SortGeneralList() const { return FSortGeneralList; }

private:
    QList<TFileProperty> FExifList;
    QList<TFileProperty> FIptcList;
    QList<TFileProperty> FImageList;
    QList<TFileProperty> FAudioList;
    QList<TFileProperty> FVideoList;
    QList<TFileProperty> FPdfList;
    QList<TFileProperty> FDocumentList;
    QList<TFileProperty> FEmailList;
    QList<TFileProperty> FGeneralList;
    QList<TFileProperty> FOtherList;
    QList<TFileProperty> FFileFilterList;
    QList<TFileProperty> FFolderFilterList;
    QList<TFileProperty> FSortGeneralList;
};

// Null before CreateFilePropertyGroups and after FreeFilePropertyGroups.
extern TFilePropertyGroups *FilePropertyGroups;

void CreateFilePropertyGroups();
void FreeFilePropertyGroups();
