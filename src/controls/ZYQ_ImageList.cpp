/*
 * Stores icons of one size in a vector and hands them out by index, as QIcon or as pixmaps scaled
 * for the screen or the painter's device. Appending and clearing both emit changed().
 * TZYQImageList fills the list by name from the icon set, optionally turning each icon into its
 * greyed form first.
 */
#include "ZYQ_ImageList.h"

#include "uIconSet.h"

#include <QGuiApplication>
#include <QPainter>

TCustomImageList::TCustomImageList(int AWidth, int AHeight, QObject *AParent)
    : QObject(AParent), FWidth(AWidth), FHeight(AHeight)
{
}

int TCustomImageList::Add(const QIcon &AIcon)
{
    FIcons.push_back(AIcon);
    emit changed();
    // The new icon is last, so its index is Count() - 1.
    return Count() - 1;
}

void TCustomImageList::Clear()
{
    FIcons.clear();
    emit changed();
}

QPixmap TCustomImageList::GetIcon(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return {};
    // Uses the application's pixel ratio, or 1.0 when no application object exists.
    return FIcons[size_t(AIndex)].pixmap(QSize(FWidth, FHeight), qApp ? qApp->devicePixelRatio() : 1.0);
}

QIcon TCustomImageList::Icon(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return {};
    return FIcons[size_t(AIndex)];
}

void TCustomImageList::Draw(QPainter &APainter, int AX, int AY, int AIndex, bool AEnabled) const
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    // Renders for the ratio of the device being painted, so printing or off-screen pixmaps get
    // matching detail.
    const qreal Ratio = APainter.device() ? APainter.device()->devicePixelRatioF() : 1.0;
    const QPixmap Pixmap =
        FIcons[size_t(AIndex)].pixmap(QSize(FWidth, FHeight), Ratio, AEnabled ? QIcon::Normal : QIcon::Disabled);
    APainter.drawPixmap(QRect(AX, AY, FWidth, FHeight), Pixmap);
}

int TZYQImageList::AddIcon(const QString &AName, QIcon::Mode AMode)
{
    QIcon Icon = GetIconSetIcon(AName);
    // A null icon is still appended below, keeping later indexes in place.
    if (Icon.isNull())
        qWarning("Icon set: no icon named \"%s\"", qPrintable(AName));
    else if (AMode != QIcon::Normal) {
        // Kept at both densities, so the greyed icon stays as crisp as the coloured icon.
        QIcon Greyed;
        // The mode is baked into pixmaps at ratios 1 and 2, so the appended icon is greyed even
        // when it is drawn in Normal mode.
        for (qreal Ratio : {1.0, 2.0})
            Greyed.addPixmap(Icon.pixmap(QSize(Width(), Height()), Ratio, AMode));
        Icon = Greyed;
    }
    return Add(Icon);
}

void TZYQImageList::AddIcons(const QStringList &ANames)
{
    for (const QString &Name : ANames)
        AddIcon(Name);
}
