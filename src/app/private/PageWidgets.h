#pragma once

// Plain Qt controls of the settings pages and dialogs, made with their object name and German caption (the
// translation walk finds them by name).

class QCheckBox;
class QLabel;
class QRadioButton;
class QString;
class QTabWidget;
class QWidget;

namespace PageWidgets {

QCheckBox *NewCheckBox(QWidget *AParent, const char *AName, const char *ACaption);
QLabel *NewLabel(QWidget *AParent, const char *AName, const char *ACaption, bool ABold = false);
// The same for a name or caption made at run time.
QLabel *NewLabel(QWidget *AParent, const QString &AName, const QString &ACaption, bool ABold = false);
QRadioButton *NewRadio(QWidget *AParent, const char *AName, const char *ACaption);
QWidget *NewPanel(QWidget *AParent, const char *AName);
// A new page at the end of APager, its tab captioned ACaption.
QWidget *NewTabPage(QTabWidget *APager, const char *AName, const char *ACaption);

} // namespace PageWidgets
