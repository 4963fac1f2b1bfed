/*
 * Makes the plain Qt controls of the pages. Each function creates the widget under its parent,
 * sets its object name from Latin-1 text and its caption from UTF-8 text, and returns it. Size and
 * place are left to the caller.
 */
#include "PageWidgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QString>
#include <QTabWidget>

namespace PageWidgets {

QCheckBox *NewCheckBox(QWidget *AParent, const char *AName, const char *ACaption)
{
    auto *Box = new QCheckBox(QString::fromUtf8(ACaption), AParent);
    Box->setObjectName(QString::fromLatin1(AName));
    return Box;
}

QLabel *NewLabel(QWidget *AParent, const char *AName, const char *ACaption, bool ABold)
{
    // Converts the name as Latin-1 and the caption as UTF-8, then hands over to the QString
    // overload, so both overloads share the bold handling.
    return NewLabel(AParent, QString::fromLatin1(AName), QString::fromUtf8(ACaption), ABold);
}

QLabel *NewLabel(QWidget *AParent, const QString &AName, const QString &ACaption, bool ABold)
{
    auto *Label = new QLabel(ACaption, AParent);
    Label->setObjectName(AName);
    // Bold is set on a copy of the label's own font, so the inherited size and family stay as they
    // are.
    if (ABold) {
        QFont Font = Label->font();
        Font.setBold(true);
        Label->setFont(Font);
    }
    return Label;
}

QRadioButton *NewRadio(QWidget *AParent, const char *AName, const char *ACaption)
{
    auto *Radio = new QRadioButton(QString::fromUtf8(ACaption), AParent);
    Radio->setObjectName(QString::fromLatin1(AName));
    return Radio;
}

QWidget *NewPanel(QWidget *AParent, const char *AName)
{
    auto *Panel = new QWidget(AParent);
    Panel->setObjectName(QString::fromLatin1(AName));
    return Panel;
}

QWidget *NewTabPage(QTabWidget *APager, const char *AName, const char *ACaption)
{
    // Made without a parent, because addTab reparents the page into the tab widget and appends it
    // as the last tab.
    auto *Page = new QWidget;
    Page->setObjectName(QString::fromLatin1(AName));
    APager->addTab(Page, QString::fromUtf8(ACaption));
    return Page;
}

} // namespace PageWidgets
