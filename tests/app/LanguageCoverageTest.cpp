// The whole program in English: after the full start-up every text registered with the language manager
// has an English entry, and switching to English leaves no German text on any form (except the texts that
// stand as they are), while switching back gives exactly the German texts again. Forms added to the start-up
// are covered without changing these tests.

#include "AppTestFixture.h"
#include "QEM.RTL.Translation.h"
#include "uPeInfo.h"
#include "uPeInfoDict.h"
#include "uProfile.h"
#include "uUser.h"

#include "XmlDocument.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMetaProperty>
#include <QProgressBar>
#include <QTabBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The English text of every entry of the language file that has one.
QHash<QString, QString> EnglishEntries()
{
    TXmlDocument Doc;
    QString Error;
    EXPECT_TRUE(Doc.TryLoadFromFile(QStringLiteral(QUILLON_SOURCE_DIR "/resources/languages.xml"), &Error))
        << Error.toStdString();
    QHash<QString, QString> English;
    for (const TXmlNode &Item : Doc.Root().Children()) {
        const QString Text = Item.ReadValue(QStringLiteral("lngEn"));
        if (!Text.isEmpty())
            English.insert(Item.ReadValue(QStringLiteral("lngDe")), Text);
    }
    return English;
}

// The program's forms: its windows and the forms docked into them, by name.
QList<QWidget *> Forms()
{
    QList<QWidget *> Result;
    for (QWidget *Widget : QApplication::allWidgets())
        if (!Widget->objectName().isEmpty() && !qobject_cast<QMenu *>(Widget) &&
            (Widget->isWindow() || Widget->property(CFormProperty).toBool()))
            Result << Widget;
    std::sort(Result.begin(), Result.end(),
              [](const QWidget *A, const QWidget *B) { return A->objectName() < B->objectName(); });
    return Result;
}

// Where an object is: the names from its window down to it; an object without a name is shown by its class
// and its place among its parent's children.
QString PathOf(const QObject *AObject)
{
    QStringList Names;
    for (const QObject *O = AObject; O; O = O->parent()) {
        QString Name = O->objectName();
        if (Name.isEmpty())
            Name = QLatin1String(O->metaObject()->className()) + QLatin1Char('[') +
                   QString::number(O->parent() ? O->parent()->children().indexOf(const_cast<QObject *>(O)) : 0) +
                   QLatin1Char(']');
        Names.prepend(Name);
        if (const auto *W = qobject_cast<const QWidget *>(O); W && W->isWindow())
            break;
    }
    return Names.join(u'.');
}

// Every text that the widgets of all forms show, keyed by where it is shown.
QMap<QString, QString> ShownTexts()
{
    QMap<QString, QString> Texts;
    auto Put = [&](const QString &AKey, const QString &AText) {
        if (!AText.trimmed().isEmpty())
            Texts.insert(AKey, AText);
    };
    QSet<QMenu *> Menus;
    for (QWidget *Widget : QApplication::allWidgets()) {
        // Header views repeat their view's columns; the crash dialog's texts never change.
        if (Widget->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<QHeaderView *>(Widget))
            continue;
        const QString Path = PathOf(Widget) + QLatin1Char('#') + QLatin1String(Widget->metaObject()->className());
        const QMetaObject *Meta = Widget->metaObject();
        for (const char *Name : {"Caption", "Hint", "Description", "TextHint", "text", "title", "placeholderText",
                                 "toolTip", "windowTitle"}) {
            const int Index = Meta->indexOfProperty(Name);
            if (Index < 0 || Meta->property(Index).metaType().id() != QMetaType::QString)
                continue;
            if (!qstrcmp(Name, "windowTitle") && !Widget->isWindow())
                continue;
            // A progress bar's text is its value ("0%", "1%"), which a report being built moves on.
            if (!qstrcmp(Name, "text") && qobject_cast<QProgressBar *>(Widget))
                continue;
            // Where a control has a hint of its own, the tool tip follows it (or its clipped caption).
            if (!qstrcmp(Name, "toolTip") && Meta->indexOfProperty("Hint") >= 0)
                continue;
            Put(Path + QLatin1Char('.') + QLatin1String(Name), Meta->property(Index).read(Widget).toString());
        }
        if (auto *Combo = qobject_cast<QComboBox *>(Widget))
            for (int I = 0; I < Combo->count(); ++I)
                Put(Path + QStringLiteral(".Items") + QString::number(I), Combo->itemText(I));
        if (auto *Tabs = qobject_cast<QTabBar *>(Widget))
            for (int I = 0; I < Tabs->count(); ++I) {
                Put(Path + QStringLiteral(".Tab") + QString::number(I), Tabs->tabText(I));
                Put(Path + QStringLiteral(".TabHint") + QString::number(I), Tabs->tabToolTip(I));
            }
        if (auto *View = qobject_cast<QAbstractItemView *>(Widget); View && View->model()) {
            QAbstractItemModel *Model = View->model();
            for (int C = 0; C < Model->columnCount(); ++C)
                Put(Path + QStringLiteral(".Columns") + QString::number(C),
                    Model->headerData(C, Qt::Horizontal, Qt::DisplayRole).toString());
            for (int R = 0; R < std::min(Model->rowCount(), 200); ++R)
                for (int C = 0; C < Model->columnCount(); ++C)
                    Put(Path + QStringLiteral(".Row") + QString::number(R) + QLatin1Char('.') + QString::number(C),
                        Model->index(R, C).data(Qt::DisplayRole).toString());
        }
        for (QAction *Action : Widget->actions())
            if (Action->menu())
                Menus.insert(Action->menu());
        if (auto *Menu = qobject_cast<QMenu *>(Widget))
            Menus.insert(Menu);
    }
    for (QMenu *Menu : std::as_const(Menus))
        for (QAction *Action : Menu->actions())
            if (!Action->isSeparator())
                Put(PathOf(Menu) + QStringLiteral("#menu.") + QString::number(Menu->actions().indexOf(Action)) +
                        QLatin1Char('.') + Action->objectName(),
                    Action->text());
    return Texts;
}

class LanguageCoverageTest : public AppTest {};

} // namespace

TEST_F(LanguageCoverageTest, EveryTextRegisteredByTheFullStartUpHasAnEnglishEntry)
{
    // What the units register on their own, before any form exists.
    FreeGlobalInstances();
    CreateGlobalInstances();
    const QStringList Units = LanguageManager->Texts();
    Start();
    const QHash<QString, QString> English = EnglishEntries();
    ASSERT_FALSE(English.isEmpty());

    // Where a text comes from: the control walk of a form (a scratch manager registers each form's texts
    // on its own), a unit, or a form's own code.
    QHash<QString, QStringList> FromForm;
    for (QWidget *Form : Forms()) {
        TLanguageManager Scratch;
        Scratch.AddControlProperties(Form);
        for (const QString &Text : Scratch.Texts())
            FromForm[Text] << Form->objectName();
    }
    QStringList Missing;
    for (const QString &Text : LanguageManager->Texts()) {
        if (English.contains(Text))
            continue;
        QString Origin;
        if (FromForm.contains(Text))
            Origin = QStringLiteral("a control of ") + FromForm.value(Text).join(QStringLiteral(", "));
        else if (Units.contains(Text))
            Origin = QStringLiteral("a unit at start-up");
        else
            Origin = QStringLiteral("a form's code");
        Missing << QLatin1Char('"') + Text + QStringLiteral("\" (") + Origin + QLatin1Char(')');
    }
    EXPECT_TRUE(Missing.isEmpty()) << "No English entry in resources/languages.xml for:\n  "
                                   << Missing.join(QStringLiteral("\n  ")).toStdString();
}

TEST_F(LanguageCoverageTest, StartedInEnglishNoFormShowsAGermanText)
{
    // The German texts: what a German start registers (an English start registers its English captions
    // as well, as they are found on the controls).
    Start();
    const QStringList Registered = LanguageManager->Texts();
    const QSet<QString> GermanTexts(Registered.begin(), Registered.end());
    ResetProgramState();

    // As after the user chose English and restarted.
    {
        TOptions Chosen;
        Chosen.SetLanguageType(lngEn);
        Chosen.SetLanguageChosen(true);
        ASSERT_TRUE(Chosen.Save());
    }
    Start();
    ASSERT_EQ(LanguageManager->Language(), lngEn);
    QCoreApplication::processEvents();
    const QHash<QString, QString> English = EnglishEntries();

    // Texts that stand as they are in every language: the crash dialog's, the language names, the about
    // dialog's "Links:", and the page texts stored in the profile.
    const TPeInfoDict &Elements = Profile->PeInfoDict();
    const QSet<QString> Stored = {Elements.PeInfoHeader()->HeaderText(), Elements.PeInfoFooter()->FooterText(),
                                  Elements.PeInfoTitle()->HeadLine()};
    auto StandsAsItIs = [&](const QString &AWhere, const QString &AText) {
        return AWhere.startsWith(QLatin1String("FormExceptionInfo")) || AText == QLatin1String("Deutsch") ||
               (AWhere.contains(QLatin1String("lblLinks")) && AText == QLatin1String("Links:")) ||
               Stored.contains(AText);
    };
    // German: a German text of the program or the language file whose English differs or is missing, or a
    // line with German letters.
    auto IsGerman = [&](const QString &AText) {
        for (const QString &Line : AText.split(u'\n')) {
            const QString T = Line.trimmed();
            if ((GermanTexts.contains(T) || English.contains(T)) && English.value(T) != T)
                return true;
            if (std::any_of(T.begin(), T.end(), [](QChar C) { return QStringLiteral("äöüÄÖÜß").contains(C); }))
                return true;
        }
        return false;
    };
    QStringList Shown;
    const QMap<QString, QString> InEnglish = ShownTexts();
    ASSERT_FALSE(InEnglish.isEmpty());
    for (auto It = InEnglish.constBegin(); It != InEnglish.constEnd(); ++It)
        if (IsGerman(It.value()) && !StandsAsItIs(It.key(), It.value()))
            Shown << It.key() + QStringLiteral(": \"") + It.value() + QLatin1Char('"');
    EXPECT_TRUE(Shown.isEmpty()) << "German in English:\n  " << Shown.join(QStringLiteral("\n  ")).toStdString();
}

TEST_F(LanguageCoverageTest, SwitchingToEnglishAndBackGivesTheExactGermanTextsAgain)
{
    Start();
    ASSERT_EQ(LanguageManager->Language(), lngDe);
    QCoreApplication::processEvents();
    const QMap<QString, QString> German = ShownTexts();
    ASSERT_FALSE(German.isEmpty());

    // What the options dialog does on a change of language.
    for (TLanguageType Language : {lngEn, lngDe}) {
        LanguageManager->SetLanguage(Language);
        Messenger->InformReceivers(msgLanguageChanged);
        QCoreApplication::processEvents();
    }
    const QMap<QString, QString> Back = ShownTexts();
    QStringList Changed;
    for (auto It = German.constBegin(); It != German.constEnd(); ++It)
        if (Back.value(It.key()) != It.value())
            Changed << It.key() + QStringLiteral(": \"") + It.value() + QStringLiteral("\" became \"") +
                           Back.value(It.key()) + QLatin1Char('"');
    for (auto It = Back.constBegin(); It != Back.constEnd(); ++It)
        if (!German.contains(It.key()))
            Changed << It.key() + QStringLiteral(": new \"") + It.value() + QLatin1Char('"');
    EXPECT_TRUE(Changed.isEmpty()) << "Not the German texts again:\n  "
                                   << Changed.join(QStringLiteral("\n  ")).toStdString();
}
