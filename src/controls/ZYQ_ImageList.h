#pragma once

// The icon lists the owner-drawn controls draw from: icons of one size, addressed by index. Controls
// hold a list through QPointer, so a list that is deleted simply drops out of every control using it.

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QStringList>

#include <vector>

class QPainter;

class TCustomImageList : public QObject {
    Q_OBJECT
public:
    explicit TCustomImageList(int AWidth = 16, int AHeight = 16, QObject *AParent = nullptr);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return int(FIcons.size()); }
    // Appends the icon and answers its index.
    int Add(const QIcon &AIcon);
    void Clear();
    // The icon at AIndex in the list's size (crisp on high-density screens); null outside the list.
    QPixmap GetIcon(int AIndex) const;
    // The icon itself (for menus and actions); null outside the list.
    QIcon Icon(int AIndex) const;
    // Draws the icon with its top-left corner at AX, AY; nothing for an index outside the list.
    void Draw(QPainter &APainter, int AX, int AY, int AIndex, bool AEnabled = true) const;

signals:
    void changed();

private:
    int FWidth;
    int FHeight;
    std::vector<QIcon> FIcons;
};

// The image list forms give their controls: icons of one size taken from the program's own icon set
// (uIconSet.h) by name, so a form lists its icons in the order of the indexes its controls use.
class TZYQImageList : public TCustomImageList {
    Q_OBJECT
public:
    using TCustomImageList::TCustomImageList;

    // Appends the named icon of the icon set and answers its index. An unknown name still takes its
    // place (an empty icon, reported on stderr), so the indexes after it stay where the form expects them.
    // QIcon::Disabled appends the greyed form the desktop's style makes of it (for DisabledImageIndex).
    int AddIcon(const QString &AName, QIcon::Mode AMode = QIcon::Normal);
    void AddIcons(const QStringList &ANames);
};
