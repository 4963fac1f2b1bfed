#pragma once

// The program's own icons, by name. They are vector drawings on the pixel grid of the size they are used
// at, so they stay crisp at that size on ordinary and on high-density screens (the files are
// resources/icons/<name>.svg, built into the program). Forms put the icons their controls use into a
// TZYQImageList in the order of the indexes the controls name.
//
// 16 pixels (tool bar, menus, push buttons, image buttons):
//   open, save, recent, help, options, update, about, script (batch script), print, export, clipboard,
//   profile, menu, preview-on, preview-off, cancel, folder-add, refresh, filter, filter-clear, warning,
//   move-up, move-down, add, remove, clear-list, checked, unchecked
// 32 pixels (page orientation: in colour for the chosen one, grey for the other):
//   portrait, landscape, portrait-off, landscape-off
// 36 pixels (output types): file-pdf, file-text, file-table (spreadsheet, HTML and XML tables)

#include <QIcon>
#include <QStringList>

// A null icon for a name the set does not have.
QIcon GetIconSetIcon(const QString &AName);
// Every name of the set, sorted.
QStringList IconSetNames();
