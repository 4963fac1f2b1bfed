#include "QEM.RTL.Translation.h"

#include "XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString WriteFile(const QTemporaryDir &ADir, const QString &AName, const QByteArray &AContent)
{
    const QString FileName = ADir.filePath(AName);
    QFile File(FileName);
    if (File.open(QIODevice::WriteOnly))
        File.write(AContent);
    return FileName;
}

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
    const TCase Cases[] = {
        {"1.", true},           {" 2. ", true}, {"12.", true}, {"%s1 Dateien", true}, {"Größe", true},
        {"\xE5\xAD\x97", true}, // a letter of another script
        {"1", false},           {".", false},   {"12", false}, {"", false},           {"   ", false},
        {"-", false},           {" 1 ", false}, {".1", false}, {"%", false},
    };
    for (const TCase &Case : Cases) {
        const QString Text = QString::fromUtf8(Case.Text);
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
    LoadXml("<Translation><Item lngDe=\"Fehler\" lngEn=\"Error\"/>"
            "<Item><lngDe>Seite %s1 von %s2</lngDe><lngEn>Page %s1 of %s2</lngEn></Item>"
            "<Item><lngDe>%s4 %s3 %s2 %s1</lngDe><lngEn>%s1 %s2 %s3 %s4</lngEn></Item></Translation>");

    for (TLanguageType Type : {lngDe, lngEn}) {
        Manager.SetLanguage(Type);
        EXPECT_EQ(Manager.Get(QStringLiteral("Nicht registriert")), QStringLiteral("Nicht registriert"));
        EXPECT_EQ(Manager.Get(QString()), QString());
    }

    struct TCase {
        TLanguageType Language;
        QString Text;
        QStringList Params;
        QString Expected;
    };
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
    EXPECT_EQ(Manager.GetAsUpCase(QStringLiteral("datei")), QStringLiteral("Datei"));
    EXPECT_EQ(Manager.GetAsUpCase(QStringLiteral("ßtraße")), QStringLiteral("ßtraße"));
    EXPECT_EQ(Manager.GetAsUpCase(QStringLiteral("über alles")), QStringLiteral("Über alles"));
    EXPECT_EQ(Manager.GetAsUpCase(QString()), QString());
    EXPECT_EQ(Manager.GetAsLowCase(QStringLiteral("ÄUSSERE GRÖSSE")), QStringLiteral("äussere grösse"));
    EXPECT_EQ(Manager.GetAsUpCase(QString::fromUtf8("\xF0\x90\x90\xA8x")), QString::fromUtf8("\xF0\x90\x90\x80x"));
    Manager.SetLanguage(lngEn);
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
    EXPECT_EQ(Manager.Get(QStringLiteral("Datei")), QStringLiteral("Datei"));
    EXPECT_EQ(Manager.Get(QStringLiteral("Ordner")), QStringLiteral("Folder"));
    EXPECT_EQ(Manager.Get(QStringLiteral("Spalte")), QStringLiteral("Attr"));
    EXPECT_EQ(Manager.Get(QStringLiteral("Zeile")), QStringLiteral("Row"));
    EXPECT_EQ(Manager.Get(QString()), QString());
    EXPECT_EQ(Manager.Get(QStringLiteral(" ")), QStringLiteral("blank"));
    EXPECT_EQ(Manager.Texts(), (QStringList{"Datei", "Ordner", "Spalte", "Zeile", " "}));
}

TEST_F(LanguageManagerTest, MissingOrDamagedFileLeavesGermanOnly)
{
    const QByteArray Damaged[] = {"<Translation><Item lngDe=\"Fehler\" lngEn=\"Error\"/>", "", "\x01\x02garbage"};
    for (const QByteArray &Xml : Damaged) {
        TLanguageManager Fresh;
        const QString FileName = WriteFile(Dir, QStringLiteral("damaged.xml"), Xml);
        EXPECT_NO_THROW(Fresh.Load(FileName));
        EXPECT_EQ(Fresh.FileName(), FileName);
        Fresh.SetLanguage(lngEn);
        EXPECT_EQ(Fresh.Get(QStringLiteral("Fehler")), QStringLiteral("Fehler"));
        EXPECT_TRUE(Fresh.Texts().isEmpty());
    }

    const QString Missing = Dir.filePath(QStringLiteral("none/languages.xml"));
    Manager.Load(Missing);
    EXPECT_EQ(Manager.FileName(), Missing);
    Manager.SetLanguage(lngEn);
    EXPECT_EQ(Manager.Get(QStringLiteral("Fehler")), QStringLiteral("Fehler"));
}

TEST_F(LanguageManagerTest, SaveWritesEveryKeyAndLoadsBack)
{
    const QString FileName = Dir.filePath(QStringLiteral("sub/folder/languages.xml"));
    Manager.Load(FileName);
    for (const char *Text : {"1.", " 2. ", "%s1 Dateien", "1", ".", "12", "Zeile\r\nzwei"})
        Manager.Add(QString::fromUtf8(Text));
    Manager.Save();

    TXmlDocument Doc;
    Doc.LoadFromFile(FileName);
    EXPECT_EQ(Doc.Root().Name(), QStringLiteral("Translation"));
    QStringList Keys;
    for (const TXmlNode &Item : Doc.Root().Children()) {
        EXPECT_EQ(Item.Name(), QStringLiteral("Item"));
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
    EXPECT_EQ(Back.Get(QStringLiteral(" 2. ")), QStringLiteral(" 2. "));
}

TEST_F(LanguageManagerTest, SaveStopsOnceAnotherLanguageWasUsed)
{
    const QString FileName = Dir.filePath(QStringLiteral("languages.xml"));
    Manager.Load(FileName);
    Manager.Add(QStringLiteral("Fehler"));
    Manager.SetLanguage(lngDe);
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
    EXPECT_EQ(LanguageManager->Language(), lngDe);
}
