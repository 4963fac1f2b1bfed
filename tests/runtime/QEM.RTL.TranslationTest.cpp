/*
 * Tests the language manager that translates German texts into English. It collects texts through
 * Add, loads a dictionary from an XML file of Item nodes keyed by the German text, fills numbered
 * %sN parameters, saves the registered texts back to XML, and walks forms to switch the texts of
 * widgets, menus and actions between the two languages. The fixture gives each test a temporary
 * folder and a manager of its own, and LoadXml writes the given XML there before loading it. The
 * form tests build a TTestForm with one widget of every handled kind and compare its texts before
 * and after each switch. Tests without the fixture use the global LanguageManager, and the last
 * test rebuilds the global instances to check the shipped language file.
 */
#include "QEM.RTL.Translation.h"

#include "XmlDocument.h"
#include "uGlobals.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Writes AContent into ADir and returns the path even when opening fails, so a test can still load
// or name a file that was never written.
QString WriteFile(const QTemporaryDir &ADir, const QString &AName, const QByteArray &AContent)
{
    const QString FileName = ADir.filePath(AName);
    QFile File(FileName);
    if (File.open(QIODevice::WriteOnly))
        File.write(AContent);
    return FileName;
}

// Each test gets a fresh temporary folder, removed along with the fixture, and a manager of its
// own, so no dictionary carries over between tests.
class LanguageManagerTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    TLanguageManager Manager;

    void LoadXml(const QByteArray &AXml) { Manager.Load(WriteFile(Dir, QStringLiteral("languages.xml"), AXml)); }
};

} // namespace

TEST_F(LanguageManagerTest, AddAcceptsTextsWithLettersAndNumberedItems)
{
    struct TCase {
        const char *Text;
        bool Accepted;
    };
    // A text is accepted when it holds a letter of any script, or a number followed by a dot with
    // blanks allowed around it. Bare numbers, a lone dot, blanks only, signs and a dot before the
    // number are all rejected.
    const TCase Cases[] = {
        {"1.", true},           {" 2. ", true}, {"12.", true}, {"%s1 Dateien", true}, {"Größe", true},
        {"\xE5\xAD\x97", true}, // a letter of another script
        {"1", false},           {".", false},   {"12", false}, {"", false},           {"   ", false},
        {"-", false},           {" 1 ", false}, {".1", false}, {"%", false},
    };
    for (const TCase &Case : Cases) {
        const QString Text = QString::fromUtf8(Case.Text);
        // Each case is checked right after its own Add, so a rejected text is confirmed to be
        // absent from Texts.
        Manager.Add(Text);
        EXPECT_EQ(Manager.Texts().contains(Text), Case.Accepted) << Case.Text;
    }
    // Stored unchanged (not trimmed) and only once.
    Manager.Add(QStringLiteral(" 2. "));
    EXPECT_EQ(Manager.Texts().count(QStringLiteral(" 2. ")), 1);
    EXPECT_FALSE(Manager.Texts().contains(QStringLiteral("2.")));
}

TEST_F(LanguageManagerTest, GetAndGetWithParam)
{
    // The first Item gives both texts as attributes and the others as child elements; either way
    // the German text becomes the key.
    LoadXml("<Translation><Item lngDe=\"Fehler\" lngEn=\"Error\"/>"
            "<Item><lngDe>Seite %s1 von %s2</lngDe><lngEn>Page %s1 of %s2</lngEn></Item>"
            "<Item><lngDe>%s4 %s3 %s2 %s1</lngDe><lngEn>%s1 %s2 %s3 %s4</lngEn></Item></Translation>");

    for (TLanguageType Type : {lngDe, lngEn}) {
        Manager.SetLanguage(Type);
        // Unknown texts come back unchanged, and an empty text comes back empty, in both
        // languages.
        EXPECT_EQ(Manager.Get(QStringLiteral("Nicht registriert")), QStringLiteral("Nicht registriert"));
        EXPECT_EQ(Manager.Get(QString()), QString());
    }

    struct TCase {
        TLanguageType Language;
        QString Text;
        QStringList Params;
        QString Expected;
    };
    // GetWithParam replaces %s1 to %s4 in the translated text; the reversed German order shows
    // that the number, not the position, picks the parameter. For "%s1-%s2" with "%s2" and "y",
    // the first step gives "%s2-%s2" and the second turns the first %s2 into "y", giving "y-%s2".
    const TCase Cases[] = {
        {lngEn, "Fehler", {}, "Error"},
        {lngDe, "Fehler", {}, "Fehler"},
        {lngEn, "Seite %s1 von %s2", {"3", "7"}, "Page 3 of 7"},
        {lngDe, "Seite %s1 von %s2", {"3", "7"}, "Seite 3 von 7"},
        {lngEn, "%s4 %s3 %s2 %s1", {"a", "b", "c", "d"}, "a b c d"},
        {lngDe, "%s4 %s3 %s2 %s1", {"a", "b", "c", "d"}, "d c b a"},
        // one occurrence each, applied one after the other on the growing result
        {lngDe, "%s1 und %s1", {"x"}, "x und %s1"},
        {lngDe, "%s1-%s2", {"%s2", "y"}, "y-%s2"},
        {lngDe, "%s1 %s2 %s3", {"%s3", "b", "c"}, "c b %s3"},
        {lngDe, "%S1 %s1", {"x"}, "%S1 x"}, // case-sensitive search
        {lngDe, "ohne", {"x"}, "ohne"},
    };
    for (const TCase &Case : Cases) {
        Manager.SetLanguage(Case.Language);
        const QStringList &P = Case.Params;
        QString Result;
        // The number of parameters picks the overload, from none up to four.
        switch (P.size()) {
        case 0:
            Result = Manager.Get(Case.Text);
            break;
        case 1:
            Result = Manager.GetWithParam(Case.Text, P[0]);
            break;
        case 2:
            Result = Manager.GetWithParam(Case.Text, P[0], P[1]);
            break;
        case 3:
            Result = Manager.GetWithParam(Case.Text, P[0], P[1], P[2]);
            break;
        default:
            Result = Manager.GetWithParam(Case.Text, P[0], P[1], P[2], P[3]);
            break;
        }
        EXPECT_EQ(Result, Case.Expected) << Case.Text.toStdString() << " " << Case.Language;
    }
}

TEST_F(LanguageManagerTest, CaseFormsMapOneCharacterAtATime)
{
    LoadXml("<Translation><Item lngDe=\"datei\" lngEn=\"file\"/></Translation>");
    // GetAsUpCase translates first and then uppercases only the first character: "über alles"
    // becomes "Über alles", and ß has no one-character capital, so it stays.
    EXPECT_EQ(Manager.GetAsUpCase(QStringLiteral("datei")), QStringLiteral("Datei"));
    EXPECT_EQ(Manager.GetAsUpCase(QStringLiteral("ßtraße")), QStringLiteral("ßtraße"));
    EXPECT_EQ(Manager.GetAsUpCase(QStringLiteral("über alles")), QStringLiteral("Über alles"));
    EXPECT_EQ(Manager.GetAsUpCase(QString()), QString());
    // GetAsLowCase lowers every character, not only the first.
    EXPECT_EQ(Manager.GetAsLowCase(QStringLiteral("ÄUSSERE GRÖSSE")), QStringLiteral("äussere grösse"));
    // The first character lies outside the basic plane, so it is stored as a surrogate pair and
    // must still be uppercased as one character.
    EXPECT_EQ(Manager.GetAsUpCase(QString::fromUtf8("\xF0\x90\x90\xA8x")), QString::fromUtf8("\xF0\x90\x90\x80x"));
    Manager.SetLanguage(lngEn);
    // In English, "datei" is first translated to "file" and only then changed in case.
    EXPECT_EQ(Manager.GetAsUpCase(QStringLiteral("datei")), QStringLiteral("File"));
    EXPECT_EQ(Manager.GetAsLowCase(QStringLiteral("datei")), QStringLiteral("file"));
}

TEST_F(LanguageManagerTest, LoadReadsAttributesAndElementsFirstNodeWins)
{
    LoadXml("<AnyRoot>"
            "<Item lngDe=\"Datei\" lngEn=\"\"/>" // empty English keeps German
            "<Item lngDe=\"Ordner\" lngEn=\"Dir\"/><Item lngDe=\"Ordner\" lngEn=\"Folder\"/>" // later wins
            "<Item lngEn=\"Attr\"><lngDe>Spalte</lngDe><lngEn>Elem</lngEn></Item>"            // attribute first
            "<X><lngDe>Zeile</lngDe><lngEn>Row</lngEn><lngEn>Line</lngEn></X>"                // any element name
            "<Item lngEn=\"Orphan\"/>"                                                        // no German text
            "<Item><lngDe> </lngDe><lngEn>blank</lngEn></Item>"                               // whitespace kept
            "</AnyRoot>");
    Manager.SetLanguage(lngEn);
    // The empty English attribute leaves the German text, and the later "Ordner" item replaces the
    // earlier one.
    EXPECT_EQ(Manager.Get(QStringLiteral("Datei")), QStringLiteral("Datei"));
    EXPECT_EQ(Manager.Get(QStringLiteral("Ordner")), QStringLiteral("Folder"));
    // When both an attribute and an element give the English text, the attribute is used.
    EXPECT_EQ(Manager.Get(QStringLiteral("Spalte")), QStringLiteral("Attr"));
    EXPECT_EQ(Manager.Get(QStringLiteral("Zeile")), QStringLiteral("Row"));
    EXPECT_EQ(Manager.Get(QString()), QString());
    EXPECT_EQ(Manager.Get(QStringLiteral(" ")), QStringLiteral("blank"));
    // Texts lists the keys in file order, each once. The Orphan node has no German text and adds
    // no key, while the blank key is kept as written.
    EXPECT_EQ(Manager.Texts(), (QStringList{"Datei", "Ordner", "Spalte", "Zeile", " "}));
}

TEST_F(LanguageManagerTest, MissingOrDamagedFileLeavesGermanOnly)
{
    // Cut-off XML, an empty file and bytes that are no XML at all must neither throw nor leave any
    // entry.
    const QByteArray Damaged[] = {"<Translation><Item lngDe=\"Fehler\" lngEn=\"Error\"/>", "", "\x01\x02garbage"};
    for (const QByteArray &Xml : Damaged) {
        // A fresh manager for each case, so entries from an earlier load cannot hide a failure.
        TLanguageManager Fresh;
        const QString FileName = WriteFile(Dir, QStringLiteral("damaged.xml"), Xml);
        EXPECT_NO_THROW(Fresh.Load(FileName));
        // The file name is recorded even when its content could not be read.
        EXPECT_EQ(Fresh.FileName(), FileName);
        Fresh.SetLanguage(lngEn);
        EXPECT_EQ(Fresh.Get(QStringLiteral("Fehler")), QStringLiteral("Fehler"));
        EXPECT_TRUE(Fresh.Texts().isEmpty());
    }

    // A missing file is said once on standard error, however often it is loaded.
    const QString Missing = Dir.filePath(QStringLiteral("none/languages.xml"));
    testing::internal::CaptureStderr();
    Manager.Load(Missing);
    Manager.Load(Missing);
    const QString Said = QString::fromStdString(testing::internal::GetCapturedStderr());
    // Two loads of the same missing path must mention it exactly once in the captured output.
    EXPECT_EQ(Said.count(Missing), 1) << Said.toStdString();
    EXPECT_EQ(Manager.FileName(), Missing);
    Manager.SetLanguage(lngEn);
    EXPECT_EQ(Manager.Get(QStringLiteral("Fehler")), QStringLiteral("Fehler"));
}

TEST_F(LanguageManagerTest, SaveWritesEveryKeyAndLoadsBack)
{
    const QString FileName = Dir.filePath(QStringLiteral("sub/folder/languages.xml"));
    // Loading a path that does not exist still sets the name that Save writes to. Reading the file
    // back shows that Save created the sub/folder path.
    Manager.Load(FileName);
    // Add rejects "1", "." and "12", so they are missing from the saved keys; the key with a line
    // break is kept whole.
    for (const char *Text : {"1.", " 2. ", "%s1 Dateien", "1", ".", "12", "Zeile\r\nzwei"})
        Manager.Add(QString::fromUtf8(Text));
    Manager.Save();

    TXmlDocument Doc;
    Doc.LoadFromFile(FileName);
    EXPECT_EQ(Doc.Root().Name(), QStringLiteral("Translation"));
    QStringList Keys;
    for (const TXmlNode &Item : Doc.Root().Children()) {
        EXPECT_EQ(Item.Name(), QStringLiteral("Item"));
        // Every saved Item has exactly lngDe then lngEn. The lngEn element is empty rather than
        // absent, since an absent one would read back as "missing".
        ASSERT_EQ(Item.ChildCount(), 2);
        EXPECT_EQ(Item.Children()[0].Name(), QStringLiteral("lngDe"));
        EXPECT_EQ(Item.Children()[1].Name(), QStringLiteral("lngEn"));
        EXPECT_EQ(Item.ReadValue("lngEn", "missing"), QString());
        Keys.append(Item.ReadValue("lngDe"));
    }
    EXPECT_EQ(Keys, (QStringList{"1.", " 2. ", "%s1 Dateien", "Zeile\r\nzwei"}));

    // With an English text added by hand the file loads back into the same dictionaries.
    TXmlNode Last = Doc.Root().Children().last();
    Last.Child("lngEn").SetText(QStringLiteral("Line\r\ntwo"));
    Doc.SaveToFile(FileName);
    TLanguageManager Back;
    Back.Load(FileName);
    EXPECT_EQ(Back.Texts(), Keys);
    Back.SetLanguage(lngEn);
    EXPECT_EQ(Back.Get(QStringLiteral("Zeile\r\nzwei")), QStringLiteral("Line\r\ntwo"));
    // A key saved with an empty English text translates to itself.
    EXPECT_EQ(Back.Get(QStringLiteral(" 2. ")), QStringLiteral(" 2. "));
}

TEST_F(LanguageManagerTest, SaveStopsOnceAnotherLanguageWasUsed)
{
    const QString FileName = Dir.filePath(QStringLiteral("languages.xml"));
    Manager.Load(FileName);
    Manager.Add(QStringLiteral("Fehler"));
    Manager.SetLanguage(lngDe);
    // CanSave holds only while German is the only language that has been set. Once English has
    // been used it stays false, even after switching back, and Save writes no file.
    EXPECT_TRUE(Manager.CanSave());
    Manager.SetLanguage(lngEn);
    EXPECT_FALSE(Manager.CanSave());
    Manager.SetLanguage(lngDe);
    EXPECT_FALSE(Manager.CanSave());
    Manager.Save();
    EXPECT_FALSE(QFile::exists(FileName));
}

TEST(LanguageManager, LanguageTypeNames)
{
    EXPECT_EQ(TLanguageManager::GetLanguageTypeName(lngDe), QStringLiteral("lngDe"));
    EXPECT_EQ(TLanguageManager::GetLanguageTypeName(lngEn), QStringLiteral("lngEn"));
    ASSERT_NE(LanguageManager, nullptr);
    // The global manager starts in German.
    EXPECT_EQ(LanguageManager->Language(), lngDe);
}

// ---- The form walk

namespace {

template <typename T> T *Named(QWidget *AParent, const char *AName)
{
    // The parent owns the new widget through Qt's parenting. Adding it to the parent's layout as
    // well keeps it laid out like the rest of the form.
    T *Widget = new T(AParent);
    Widget->setObjectName(QString::fromLatin1(AName));
    if (AParent && AParent->layout())
        AParent->layout()->addWidget(Widget);
    return Widget;
}

// A small form with one widget of every kind the walk handles.
struct TTestForm {
    // The form owns every other object here through Qt's parenting, the menu included, so
    // releasing the form frees them all.
    std::unique_ptr<QWidget> Form = std::make_unique<QWidget>();
    QLabel *Label;
    QPushButton *Button;
    QGroupBox *Group;
    QCheckBox *Check;
    QWidget *Panel;
    QTabWidget *Tabs;
    QWidget *Page;
    QLineEdit *Edit;
    QComboBox *Combo;
    QTreeWidget *List;
    QMenu *Menu;
    QMenu *SubMenu;
    QAction *Copy;
    QAction *SelectAll;
    QWidget *Docked;
    QLabel *DockedLabel;

    TTestForm()
    {
        Form->setObjectName(QStringLiteral("frmWalk"));
        Form->setWindowTitle(QStringLiteral("Testformular"));
        new QVBoxLayout(Form.get());
        Label = Named<QLabel>(Form.get(), "lblName");
        Label->setText(QStringLiteral("Name:"));
        Button = Named<QPushButton>(Form.get(), "btnApply");
        Button->setText(QStringLiteral("Übernehmen"));
        Button->setToolTip(QStringLiteral("Änderungen übernehmen"));

        Group = Named<QGroupBox>(Form.get(), "grpOptions");
        Group->setTitle(QStringLiteral("Einstellungen"));
        new QVBoxLayout(Group);
        Check = Named<QCheckBox>(Group, "chkAll");
        Check->setText(QStringLiteral("Alle Dateien"));

        Panel = Named<QWidget>(Form.get(), "pnlArea");
        Panel->setToolTip(QStringLiteral("Bereich"));
        new QHBoxLayout(Panel);
        Named<QPushButton>(Panel, "btnInner")->setText(QStringLiteral("Innen"));

        Tabs = Named<QTabWidget>(Form.get(), "pgcPages");
        // The page is created without a parent; addTab makes the tab widget take it over.
        Page = new QWidget;
        Page->setObjectName(QStringLiteral("tabGeneral"));
        new QVBoxLayout(Page);
        Tabs->addTab(Page, QStringLiteral("Allgemein"));
        Edit = Named<QLineEdit>(Page, "edtFilter");
        Edit->setPlaceholderText(QStringLiteral("Filter eingeben"));
        // The edit's own text stays empty; the first walk test checks that switching languages
        // does not fill it.
        Edit->setClearButtonEnabled(true);

        Combo = Named<QComboBox>(Form.get(), "cbxUnit");
        Combo->addItems({QStringLiteral("Kilobyte"), QStringLiteral("Megabyte"), QStringLiteral("Gigabyte")});
        // Index 1 is selected so the tests can check that the selection survives retranslating the
        // items.
        Combo->setCurrentIndex(1);

        List = Named<QTreeWidget>(Form.get(), "lvwColumns");
        List->setHeaderLabels({QStringLiteral("Spalte"), QStringLiteral("Breite")});

        Menu = new QMenu(Form.get());
        Menu->setObjectName(QStringLiteral("pmnList"));
        Copy = Menu->addAction(QStringLiteral("Kopieren"));
        Copy->setObjectName(QStringLiteral("mniCopy"));
        Menu->addSeparator();
        SubMenu = Menu->addMenu(QStringLiteral("Weitere"));
        SubMenu->setObjectName(QStringLiteral("mniMore"));
        SelectAll = SubMenu->addAction(QStringLiteral("Alles markieren"));
        SelectAll->setObjectName(QStringLiteral("mniSelectAll"));

        // A form docked into this one keeps its own name as its key.
        Docked = Named<QWidget>(Form.get(), "frmDocked");
        // The property marks this widget as a docked form of its own rather than a plain panel.
        Docked->setProperty(CFormProperty, true);
        Docked->setWindowTitle(QStringLiteral("Angedockt"));
        new QVBoxLayout(Docked);
        DockedLabel = Named<QLabel>(Docked, "lblDocked");
        DockedLabel->setText(QStringLiteral("Ordner"));
    }

    QStringList Texts() const
    {
        // The texts come in a fixed order that CGermanTexts and CEnglishTexts match one for one,
        // menu and action texts included.
        return {Form->windowTitle(),
                Label->text(),
                Button->text(),
                Button->toolTip(),
                Group->title(),
                Check->text(),
                Panel->toolTip(),
                Tabs->tabText(0),
                Edit->placeholderText(),
                Combo->itemText(0),
                Combo->itemText(1),
                Combo->itemText(2),
                List->headerItem()->text(0),
                List->headerItem()->text(1),
                Copy->text(),
                SubMenu->menuAction()->text(),
                SelectAll->text(),
                Docked->windowTitle(),
                DockedLabel->text()};
    }
};

// Nineteen texts in the order Texts returns them; entry i of CEnglishTexts translates entry i
// here, and "Name:" is the same in both.
const QStringList CGermanTexts{"Testformular",    "Name:",        "Übernehmen", "Änderungen übernehmen",
                               "Einstellungen",   "Alle Dateien", "Bereich",    "Allgemein",
                               "Filter eingeben", "Kilobyte",     "Megabyte",   "Gigabyte",
                               "Spalte",          "Breite",       "Kopieren",   "Weitere",
                               "Alles markieren", "Angedockt",    "Ordner"};
const QStringList CEnglishTexts{"Test form", "Name:",      "Apply",   "Apply changes", "Settings",
                                "All files", "Area",       "General", "Enter filter",  "Kilobytes",
                                "Megabytes", "Gigabytes",  "Column",  "Width",         "Copy",
                                "More",      "Select all", "Docked",  "Folder"};

// Builds language-file XML in which each Item pairs AGerman[i] as lngDe with AEnglish[i] as lngEn.
// AEnglish needs at least as many entries as AGerman.
QByteArray LanguageFileFor(const QStringList &AGerman, const QStringList &AEnglish)
{
    TXmlDocument Doc;
    TXmlNode Root = Doc.CreateRoot(QStringLiteral("Translation"));
    for (qsizetype I = 0; I < AGerman.size(); ++I) {
        TXmlNode Item = Root.AddChild(QStringLiteral("Item"));
        Item.WriteChild(QStringLiteral("lngDe"), AGerman[I]);
        Item.WriteChild(QStringLiteral("lngEn"), AEnglish[I]);
    }
    return Doc.SaveToBytes();
}

} // namespace

TEST_F(LanguageManagerTest, WalkSwitchesAFormToEnglishAndBackToTheExactGermanTexts)
{
    TTestForm Form;
    // The form must show its German texts before Load, since those are the texts that get
    // recorded.
    ASSERT_EQ(Form.Texts(), CGermanTexts);
    // Load records the texts of every form while they are German.
    LoadXml(LanguageFileFor(CGermanTexts, CEnglishTexts));

    // English replaces every recorded text, keeps the combo's selection and leaves the edit's
    // typed text empty. Back in German, each original text returns exactly.
    Manager.SetLanguage(lngEn);
    EXPECT_EQ(Form.Texts(), CEnglishTexts);
    EXPECT_EQ(Form.Combo->currentIndex(), 1);
    EXPECT_EQ(Form.Combo->currentText(), QStringLiteral("Megabytes"));
    EXPECT_EQ(Form.Edit->text(), QString());

    Manager.SetLanguage(lngDe);
    EXPECT_EQ(Form.Texts(), CGermanTexts);
    EXPECT_EQ(Form.Combo->currentIndex(), 1);
}

TEST_F(LanguageManagerTest, WalkLeavesTextsWithoutTranslationAlone)
{
    TTestForm Form;
    // The button's text is changed before Load to one without an entry, so the switch leaves it
    // alone; "Name:" has the same text in both languages.
    Form.Button->setText(QStringLiteral("Unbekannt"));
    LoadXml(LanguageFileFor(CGermanTexts, CEnglishTexts));
    Manager.SetLanguage(lngEn);
    EXPECT_EQ(Form.Button->text(), QStringLiteral("Unbekannt"));
    EXPECT_EQ(Form.Label->text(), QStringLiteral("Name:"));

    // A form made after Load is recorded by walking it alone.
    TTestForm Later;
    Later.Form->setObjectName(QStringLiteral("frmLater"));
    Manager.SetLanguage(lngDe);
    // Later's texts are recorded while German is set, which is what lets the switch to English
    // find them.
    Manager.ReadControlNames(Later.Form.get());
    Manager.SetLanguage(lngEn);
    EXPECT_EQ(Later.Check->text(), QStringLiteral("All files"));
    EXPECT_EQ(Later.Copy->text(), QStringLiteral("Copy"));
}

TEST_F(LanguageManagerTest, AddControlPropertiesRegistersTextsOfControlsWithoutChildren)
{
    TTestForm Form;
    Form.Check->setToolTip(QStringLiteral("chkAll")); // a text equal to the component's name is no text
    // Called without a form, it still registers the texts of the live test form, including
    // btnInner's "Innen".
    Manager.AddControlProperties();
    const QStringList Texts = Manager.Texts();
    for (const char *Registered : {"Testformular", "Name:", "Übernehmen", "Änderungen übernehmen", "Alle Dateien",
                                   "Allgemein", "Filter eingeben", "Kilobyte", "Megabyte", "Gigabyte", "Spalte",
                                   "Breite", "Kopieren", "Weitere", "Alles markieren", "Angedockt", "Ordner", "Innen"})
        EXPECT_TRUE(Texts.contains(QString::fromUtf8(Registered))) << Registered;
    // The group and the panel hold other controls: their own texts stay out.
    for (const char *Left : {"Einstellungen", "Bereich", "chkAll"})
        EXPECT_FALSE(Texts.contains(QString::fromUtf8(Left))) << Left;
}

TEST(LanguageManager, QtDialogTextsFollowTheLanguage)
{
    ASSERT_NE(LanguageManager, nullptr);
    LanguageManager->SetLanguage(lngEn);
    // Qt's own texts follow the language as well: the platform theme's Cancel reads "Abbrechen" in
    // German.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    LanguageManager->SetLanguage(lngDe);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

TEST(LanguageManager, CompleteNames)
{
    QObject Control;
    Control.setObjectName(QStringLiteral("btnOk"));
    // An empty prefix gives the object name alone; otherwise the name is joined to the dotted path
    // with a dot.
    EXPECT_EQ(TLanguageManager::GetCompleteName(QString(), &Control), QStringLiteral("btnOk"));
    EXPECT_EQ(TLanguageManager::GetCompleteName(QStringLiteral("frmMain.pnlTop"), &Control),
              QStringLiteral("frmMain.pnlTop.btnOk"));
}

// ---- The shipped language file

TEST(LanguageFile, EveryRegisteredTextHasAnEnglishEntry)
{
    // Fresh instances, so only what the units register at start-up counts.
    FreeGlobalInstances();
    // Texts added by earlier tests would otherwise count as registered.
    CreateGlobalInstances();
    ASSERT_NE(LanguageManager, nullptr);
    const QStringList Registered = LanguageManager->Texts();
    ASSERT_FALSE(Registered.isEmpty());

    // QUILLON_SOURCE_DIR is defined by the build, so the file checked is the one in the source
    // tree.
    const QString FileName = QStringLiteral(QUILLON_SOURCE_DIR "/resources/languages.xml");
    TXmlDocument Doc;
    QString Error;
    ASSERT_TRUE(Doc.TryLoadFromFile(FileName, &Error)) << Error.toStdString();
    QSet<QString> Translated;
    // Only items with a non-empty English text count as translated; an empty lngEn does not.
    for (const TXmlNode &Item : Doc.Root().Children())
        if (!Item.ReadValue(QStringLiteral("lngEn")).isEmpty())
            Translated.insert(Item.ReadValue(QStringLiteral("lngDe")));

    QStringList Missing;
    for (const QString &Text : Registered)
        if (!Translated.contains(Text))
            Missing.append(Text);
    // All untranslated texts are listed at once, one per line, instead of failing on the first.
    EXPECT_TRUE(Missing.isEmpty()) << "No English entry in resources/languages.xml for:\n  "
                                   << Missing.join(QStringLiteral("\n  ")).toStdString();
}
