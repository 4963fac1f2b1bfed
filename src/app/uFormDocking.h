#pragma once

// Where the forms are: the registry of the forms made at start-up, found by their object names, and the
// docking table that says which host each page docks into.

#include <QString>

class QWidget;

// Where a page form docks: the host widget named in the docking table, found inside the form that owns
// it. Null for a name without a host (a dialog) and while the owner does not exist. Names compare
// exactly.
QWidget *GetFormHost(const QString &AFormName);

// The docking contract of a page form: system font, no frame, parent := its host (filled by the page),
// then shown. A form without a host stays a hidden free-standing window (a dialog).
void DockForm(QWidget *AForm);

// Forms register under their object name when they are made and leave when they are destroyed.
void RegisterForm(QWidget *AForm);
void UnregisterForm(QWidget *AForm);
QWidget *FindForm(const QString &AFormName);
