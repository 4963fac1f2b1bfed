#pragma once

// File-type and folder icons of the desktop's icon theme (through the MIME database), with drawn
// fallbacks when no theme is at hand (offscreen runs), and the image lists that hold them scaled.

#include <QImage>
#include <QString>

#include <vector>

// The sizes the shell offers icons in.
enum TShellIconSize : int { sisLarge = 0, sisSmall = 1, sisExtraLarge = 2 };

// The pixel size of a shell size code: 32, 16 or 48.
int ShellIconPixels(TShellIconSize ASizeCode);

// The icon of a file's type in a shell size (the file need not exist: its name decides). Never null: a
// type without a theme icon gets the drawn document icon.
QImage GetFileIcon(const QString &AFileName, TShellIconSize ASizeCode);
// The folder icon in a shell size; never null.
QImage GetFolderIcon(TShellIconSize ASizeCode);

// AImage resampled to AWidth x AHeight with a smooth filter and lightly sharpened, as 32-bit ARGB.
QImage ResampleBitmap(const QImage &AImage, int AWidth, int AHeight);

// An icon drawn on a colour (TColor) and resampled to a square of ASize pixels.
QImage DrawIconOnColor(const QImage &AIcon, int32_t AColor, int ASize);

// Same-sized 32-bit images addressed by index.
class TImageList {
public:
    TImageList(int AWidth = 20, int AHeight = 20) : FWidth(AWidth), FHeight(AHeight) {}

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // A new size empties the list.
    void SetSize(int AWidth, int AHeight);
    int Count() const { return int(FImages.size()); }
    // Appends the image (scaled to the list's size when it differs) and answers its index.
    int Add(const QImage &AImage);
    void Clear() { FImages.clear(); }
    // The image at AIndex; a null image for an index outside the list.
    QImage Image(int AIndex) const;

private:
    int FWidth;
    int FHeight;
    std::vector<QImage> FImages;
};
