#include "QEM.RTL.IO.Icons.h"

#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <new>

namespace {

QColor ToQColor(int32_t AColor) { return QColor(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF); }

// Without a desktop session (offscreen, command mode) Qt knows no theme; the installed freedesktop
// themes still serve when named.
void EnsureIconTheme()
{
    static bool Done = false;
    if (Done)
        return;
    Done = true;
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
        QIcon::setThemeName(QStringLiteral("Adwaita"));
        QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
    }
}

QImage IconImage(const QIcon &AIcon, int APixels)
{
    if (AIcon.isNull())
        return {};
    QImage Image = AIcon.pixmap(QSize(APixels, APixels), 1.0).toImage();
    if (Image.isNull())
        return {};
    if (Image.width() != APixels || Image.height() != APixels) {
        // A theme without this size hands a smaller picture: centre it on a square of the asked size.
        QImage Square(APixels, APixels, QImage::Format_ARGB32_Premultiplied);
        if (Square.isNull())
            return {};
        Square.fill(Qt::transparent);
        QPainter P(&Square);
        const QImage Fitted = Image.scaled(APixels, APixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        P.drawImage((APixels - Fitted.width()) / 2, (APixels - Fitted.height()) / 2, Fitted);
        P.end();
        Image = Square;
    }
    return Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A transparent square of APixels on which ADraw paints, smoothed, on a grid of 16 by 16 units; null when the
// square cannot be had.
QImage DrawnIcon(int APixels, const std::function<void(QPainter &)> &ADraw)
{
    QImage Image(APixels, APixels, QImage::Format_ARGB32_Premultiplied);
    if (Image.isNull())
        return {};
    Image.fill(Qt::transparent);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    P.scale(APixels / 16.0, APixels / 16.0);
    ADraw(P);
    P.end();
    return Image;
}

// The closed outline through APoints, in their order.
QPainterPath ClosedPath(std::initializer_list<QPointF> APoints)
{
    QPainterPath Path;
    Path.moveTo(*APoints.begin());
    for (auto It = APoints.begin() + 1; It != APoints.end(); ++It)
        Path.lineTo(*It);
    Path.closeSubpath();
    return Path;
}

// The drawn document: a sheet with a folded corner, its band tinted by the kind of content.
QImage DrawnDocumentIcon(int APixels, const QString &AMimeName)
{
    QColor Band(0x70, 0x70, 0x70);
    if (AMimeName.startsWith(QLatin1String("text/")))
        Band = QColor(0x3A, 0x6E, 0xC8);
    else if (AMimeName.startsWith(QLatin1String("image/")))
        Band = QColor(0x3C, 0x9A, 0x3C);
    else if (AMimeName.startsWith(QLatin1String("audio/")))
        Band = QColor(0xE0, 0x8A, 0x1E);
    else if (AMimeName.startsWith(QLatin1String("video/")))
        Band = QColor(0x8A, 0x3C, 0xB4);
    else if (AMimeName == QLatin1String("application/pdf"))
        Band = QColor(0xC8, 0x28, 0x28);

    return DrawnIcon(APixels, [&Band](QPainter &P) {
        P.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
        P.setBrush(Qt::white);
        P.drawPath(ClosedPath({{2.5, 0.5}, {10, 0.5}, {13.5, 4}, {13.5, 15.5}, {2.5, 15.5}})); // the sheet
        P.fillRect(QRectF(3, 9, 10, 4), Band);
        P.setBrush(QColor(0xD0, 0xD0, 0xD0));
        P.drawPath(ClosedPath({{10, 0.5}, {10, 4}, {13.5, 4}})); // the folded corner
    });
}

QImage DrawnFolderIcon(int APixels)
{
    return DrawnIcon(APixels, [](QPainter &P) {
        P.setPen(QPen(QColor(0xA0, 0x78, 0x10), 1));
        P.setBrush(QColor(0xE8, 0xB8, 0x30));
        P.drawPath(ClosedPath({{0.5, 2.5}, {6, 2.5}, {7.5, 4.5}, {15.5, 4.5}, {15.5, 14.5}, {0.5, 14.5}})); // the back
        P.setBrush(QColor(0xF8, 0xD0, 0x50));
        P.drawRect(QRectF(0.5, 6.5, 15, 8));
    });
}

} // namespace

int ShellIconPixels(TShellIconSize ASizeCode)
{
    switch (ASizeCode) {
    case sisSmall:
        return 16;
    case sisExtraLarge:
        return 48;
    case sisLarge:
        break;
    }
    return 32;
}

QImage GetFileIcon(const QString &AFileName, TShellIconSize ASizeCode)
{
    EnsureIconTheme();
    const int Pixels = ShellIconPixels(ASizeCode);
    static QMimeDatabase Db;
    const QMimeType Mime = Db.mimeTypeForFile(AFileName, QMimeDatabase::MatchExtension);
    QImage Image = IconImage(QIcon::fromTheme(Mime.iconName()), Pixels);
    if (Image.isNull())
        Image = IconImage(QIcon::fromTheme(Mime.genericIconName()), Pixels);
    if (Image.isNull())
        Image = DrawnDocumentIcon(Pixels, Mime.name());
    return Image;
}

QImage GetFolderIcon(TShellIconSize ASizeCode)
{
    EnsureIconTheme();
    const int Pixels = ShellIconPixels(ASizeCode);
    QImage Image = IconImage(QIcon::fromTheme(QStringLiteral("folder")), Pixels);
    return Image.isNull() ? DrawnFolderIcon(Pixels) : Image;
}

QImage ResampleBitmap(const QImage &AImage, int AWidth, int AHeight)
{
    if (AImage.isNull() || AWidth <= 0 || AHeight <= 0)
        return {};
    // A picture larger than the memory can hold comes back empty from Qt: then there is no picture. The result
    // is made first, so Qt's scaling is never asked for a size whose buffers it cannot even count; scaling may
    // still run out of memory.
    QImage Result(AWidth, AHeight, QImage::Format_ARGB32);
    if (Result.isNull())
        return {};
    QImage Scaled;
    try {
        Scaled = AImage.convertToFormat(QImage::Format_ARGB32)
                     .scaled(AWidth, AHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } catch (const std::bad_alloc &) {
        return {};
    }
    if (Scaled.size() != QSize(AWidth, AHeight))
        return {};
    // A light 3 x 3 sharpening gives back some of the edges the smoothing took.
    constexpr double K = 0.08;
    for (int Y = 0; Y < AHeight; ++Y) {
        const QRgb *Row = reinterpret_cast<const QRgb *>(Scaled.constScanLine(Y));
        const QRgb *Up = reinterpret_cast<const QRgb *>(Scaled.constScanLine(std::max(0, Y - 1)));
        const QRgb *Down = reinterpret_cast<const QRgb *>(Scaled.constScanLine(std::min(AHeight - 1, Y + 1)));
        QRgb *Out = reinterpret_cast<QRgb *>(Result.scanLine(Y));
        for (int X = 0; X < AWidth; ++X) {
            const QRgb C = Row[X], L = Row[std::max(0, X - 1)], R = Row[std::min(AWidth - 1, X + 1)];
            const QRgb U = Up[X], D = Down[X];
            auto Channel = [&](int (*Get)(QRgb)) {
                const double V = Get(C) * (1 + 4 * K) - K * (Get(L) + Get(R) + Get(U) + Get(D));
                return std::clamp(int(V + 0.5), 0, 255);
            };
            Out[X] = qRgba(Channel(qRed), Channel(qGreen), Channel(qBlue), qAlpha(C));
        }
    }
    return Result;
}

QImage DrawIconOnColor(const QImage &AIcon, int32_t AColor, int ASize)
{
    if (AIcon.isNull() || ASize <= 0)
        return {};
    QImage Canvas(AIcon.size(), QImage::Format_ARGB32);
    if (Canvas.isNull())
        return {};
    Canvas.fill(ToQColor(AColor));
    QPainter P(&Canvas);
    P.drawImage(0, 0, AIcon);
    P.end();
    return ResampleBitmap(Canvas, ASize, ASize);
}

void TImageList::SetSize(int AWidth, int AHeight)
{
    FWidth = AWidth;
    FHeight = AHeight;
    FImages.clear();
}

int TImageList::Add(const QImage &AImage)
{
    QImage Image = AImage.convertToFormat(QImage::Format_ARGB32);
    if (Image.width() != FWidth || Image.height() != FHeight)
        Image =
            Image.scaled(std::max(1, FWidth), std::max(1, FHeight), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    FImages.push_back(Image);
    return Count() - 1;
}

QImage TImageList::Image(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? FImages[size_t(AIndex)] : QImage();
}
