#pragma once

// The program's own icons, by name. They are vector drawings on the pixel grid of the size they are used
// at, so they stay crisp at that size on ordinary and on high-density screens (the files are
// resources/icons/<name>.svg, built into the program).

#include <QIcon>
#include <QStringList>

// A null icon for a name the set does not have.
QIcon GetIconSetIcon(const QString &AName);
// Every name of the set, sorted.
QStringList IconSetNames();
