#pragma once

// The pictures in front of report rows: each file type's icon, loaded once per extension and kept on the
// file rows' background and alternate background colours in two same-indexed lists; the folder rows'
// picture; and the small folder icon of the folder selection page. Serves the action UpdateFileIcons.

#include "QEM.RTL.IO.Icons.h"
#include "uActionHandler.h"
#include "uMessages.h"

#include <QHash>
#include <QImage>
#include <QString>

class TExtImages final : public IReadStateInfo, public IReceiveMessages {
public:
    // Builds the lists (20 x 20), puts the small folder icon into FolderSelList, joins the bus and the
    // scheduler.
    TExtImages();
    ~TExtImages();
    TExtImages(const TExtImages &) = delete;
    TExtImages &operator=(const TExtImages &) = delete;

    // The index of the file's icon in List and AlternateList, loading it the first time its key is met.
    // -1 while the lists are empty and the icon cannot be loaded.
    int GetFileImageIndex(const QString &AFileName);

    // msgDisplayChanged rebuilds the folder picture; msgProfileLoaded also plans UpdateFileIcons.
    void OnMessage(const TMsgInfo &AMsg) override;
    // UpdateFileIcons: sizes the file lists to the file rows' icon size, which empties them.
    void OnStateChanged() override;

    const TImageList &List() const { return FImages; }
    const TImageList &AlternateList() const { return FAlternateImages; }
    const TImageList &FolderSelList() const { return FFolderSelImages; }
    const QImage &FolderBmp() const { return FFolderBmp; }

    // The cache key of a file: its lower-case extension with the dot (empty without one); programs and
    // internet shortcuts (".exe", ".url") are keyed by their whole name.
    static QString GetIconKey(const QString &AFileName);

private:
    void UpdateFolderBmp();
    void UpdateFileIcons();

    QHash<QString, int> FDict;
    TImageList FImages;
    TImageList FAlternateImages;
    TImageList FFolderSelImages;
    QImage FFolderBmp;
};

extern TExtImages *ExtImages;

void CreateExtImages();
void FreeExtImages();
