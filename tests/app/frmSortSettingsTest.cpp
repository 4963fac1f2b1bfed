/*
 * Tests the sort settings page, hosted in a sorting tab made by PageHostTest. They check that it
 * docks into its tab and shows the default keys, and what the folder and file criterion menus
 * offer. They check that every choice fits on its button in both languages and that a choice
 * writes the profile, plans a filter run and reaches the saved file. They also check that sorting
 * by number value changes the order and that a loaded profile survives the next change. Each
 * block, folders and files, has four rows of a criterion button and a direction button, indexed 0
 * to 3.
 */
#include "frmSortSettings.h"

#include "PageHostKit.h"
#include "QEM.RTL.App.Dpi.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"
#include "ZYQDropDownButton.h"
#include "uProfile.h"
#include "uSerialization.h"
#include "uSort.h"
#include "uSourceInfo.h"

#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class SortSettingsTest : public PageHostTest {
protected:
    void SetUp() override
    {
        // The host tab is made before the page, which the first test then finds docked in it.
        PageHostTest::SetUp();
        // One tab name is asked for, so first() takes the only tab returned.
        Tab = MakeHost(QStringLiteral("FormOutput"), {QStringLiteral("tbsSorting")}).first();
        Page = new TFormSortSettings;
    }

    static QStringList Captions(const TPmItemDataList &AItems)
    {
        QStringList Result;
        for (int I = 0; I < AItems.Count(); ++I)
            Result << AItems.Items(I).Caption;
        return Result;
    }

    // Every text a choice of AItems puts on a button.
    static QStringList ButtonTexts(const TPmItemDataList &AItems)
    {
        QStringList Result;
        for (int I = 0; I < AItems.Count(); ++I) {
            const TPmItemData &Item = AItems.Items(I);
            // Groups are followed into their sublists; an entry with ID -1 and no sublist gives no
            // button text; otherwise CbText wins over Caption when it is set.
            if (Item.List.Count() > 0)
                Result << ButtonTexts(Item.List);
            else if (Item.ID != -1)
                Result << (Item.CbText.isEmpty() ? Item.Caption : Item.CbText);
        }
        return Result;
    }

    QWidget *Tab = nullptr;
    TFormSortSettings *Page = nullptr;
};

TEST_F(SortSettingsTest, DocksIntoItsTabAndShowsTheDefaultProfile)
{
    EXPECT_EQ(Page->parentWidget(), Tab);
    EXPECT_TRUE(Page->isVisible());
    // sokSize's German caption.
    EXPECT_EQ(GetPropertyCaption(sokSize), QStringLiteral("Größe"));
    // The defaults: the first folder key is the full path, the first file key is the name from the
    // general group, the other keys are unused, and every direction is ascending.
    EXPECT_EQ(Page->dbtnFolderSorting[0]->Text(), QStringLiteral("Vollständiger Pfad"));
    EXPECT_EQ(Page->dbtnFileSorting[0]->Text(), QStringLiteral("Allgemein - Name"));
    for (int I = 1; I < 4; ++I) {
        EXPECT_EQ(Page->dbtnFolderSorting[I]->Text(), QStringLiteral("Nicht verwendet"));
        EXPECT_EQ(Page->dbtnFileSorting[I]->Text(), QStringLiteral("Nicht verwendet"));
    }
    for (int I = 0; I < 4; ++I) {
        EXPECT_EQ(Page->dbtnFolderDir[I]->Text(), QStringLiteral("Aufsteigend"));
        EXPECT_EQ(Page->dbtnFileDir[I]->Text(), QStringLiteral("Aufsteigend"));
    }
    EXPECT_FALSE(Page->chkIgnoreLdZeros->isChecked());
    EXPECT_FALSE(Page->chkNumbersByValue->isChecked());
    EXPECT_FALSE(Page->chkIgnoreFolderDepth->isChecked());
    // Showing writes and plans nothing.
    Page->hide();
    Page->show();
    EXPECT_FALSE(FilterPlanned());
    EXPECT_TRUE(Bus.Messages.isEmpty());
}

TEST_F(SortSettingsTest, FolderCriteriaLackTheFileTypeAndFileCriteriaComeInNineGroups)
{
    // The folder menu ends with a separator and "Nicht verwendet"; the file type is not offered.
    EXPECT_EQ(Captions(Page->dbtnFolderSorting[2]->Items()),
              QStringList({"Name", "Pfad", "Vollständiger Pfad", "Erstellungsdatum", "Änderungsdatum",
                           "Letzter Zugriff", "Größe", "Pfadlänge", "Namenslänge", "Dateiattribute", "Name der Domäne",
                           "Besitzer", "-", "Nicht verwendet"}));
    const TPmItemDataList &File = Page->dbtnFileSorting[3]->Items();
    EXPECT_EQ(Captions(File),
              QStringList({"Allgemein", "Bild-Daten", "EXIF-Daten", "IPTC-Daten", "Audio-Daten", "Video-Daten",
                           "PDF-Daten", "Dokument-Daten", "E-Mail-Daten", "-", "Nicht verwendet"}));
    // The first nine entries are groups, with ID -1 and a non-empty sublist; index 9 is the
    // separator and index 10 the unused key.
    for (int I = 0; I < 9; ++I) {
        EXPECT_EQ(File.Items(I).ID, -1);
        EXPECT_GT(File.Items(I).List.Count(), 0) << I;
    }
    // The file type sits in the general group.
    EXPECT_TRUE(Captions(File.Items(0).List).contains(QStringLiteral("Dateityp")));
    EXPECT_EQ(File.Items(10).ID, int(sokNone));
    // GetText joins the group's short name and the caption, giving "Bild - Bildbreite" for the
    // image width.
    EXPECT_EQ(File.GetText(int(sokImageWidth)), QStringLiteral("Bild - Bildbreite"));
    EXPECT_EQ(Captions(Page->dbtnFileDir[0]->Items()), QStringList({"Aufsteigend", "Absteigend"}));
}

// The longest choices ("Dokument - Zuletzt gespeichert von", "Video - Audio bit rate mode") show whole, in
// both languages, and a language change shows the new texts at once.
TEST_F(SortSettingsTest, EveryChoiceShowsWholeOnItsButtonInBothLanguages)
{
    // Loads the translations before the languages are switched.
    LanguageManager->Load(QStringLiteral(QUILLON_BINARY_DIR "/languages.xml"));
    for (const auto &[Language, FirstFileKey] :
         {std::pair{lngEn, "General - Name"}, std::pair{lngDe, "Allgemein - Name"}}) {
        LanguageManager->SetLanguage(Language);
        Messenger->InformReceivers(msgLanguageChanged);
        EXPECT_EQ(Page->dbtnFileSorting[0]->Text(), QString::fromUtf8(FirstFileKey));
        for (int I = 0; I < 4; ++I)
            for (TZYQDropDownButton *Button :
                 {Page->dbtnFolderSorting[I], Page->dbtnFolderDir[I], Page->dbtnFileSorting[I], Page->dbtnFileDir[I]}) {
                QFont Font = Button->font();
                // Measured with the button's font after AdjustFontToSystemFont with both flags
                // set.
                AdjustFontToSystemFont(Font, true, true);
                const QFontMetrics Metrics(Font);
                // The text runs from 8 pixels in to the chevron's 20 pixels at the right.
                const int Room = Button->width() - ScaleValue(8) - ScaleValue(20);
                // Every text a choice of this button can show, groups included.
                for (const QString &Text : ButtonTexts(Button->Items()))
                    EXPECT_LE(Metrics.horizontalAdvance(Text), Room)
                        << Button->objectName().toStdString() << ": " << Text.toStdString();
            }
    }
    // The keys stay lined up: every criterion button of a block is as wide as the others.
    for (int I = 1; I < 4; ++I) {
        EXPECT_EQ(Page->dbtnFileSorting[I]->width(), Page->dbtnFileSorting[0]->width());
        // The folder direction buttons are compared with the file block's first direction button,
        // so both blocks keep one direction width.
        EXPECT_EQ(Page->dbtnFolderDir[I]->width(), Page->dbtnFileDir[0]->width());
    }
}

TEST_F(SortSettingsTest, AChoiceWritesEveryKeyAndPlansAFilterRunAndIsSaved)
{
    // Three choices in different rows and blocks, so the checks below show that each reaches its
    // own key.
    Page->dbtnFileSorting[1]->chooseItem(int(sokImageWidth));
    Page->dbtnFileDir[1]->chooseItem(int(sodDown));
    Page->dbtnFolderSorting[0]->chooseItem(int(sokNone));
    EXPECT_EQ(Page->dbtnFileSorting[1]->Text(), QStringLiteral("Bild - Bildbreite"));
    const TSortSettings &Sort = Profile->Sort();
    EXPECT_EQ(Sort.FileSortGroup().SortSet2(), TSortSet(sokImageWidth, sodDown));
    // The file block's first key keeps its default name ascending, although the page writes every
    // key.
    EXPECT_EQ(Sort.FileSortGroup().SortSet1(), TSortSet(sokName, sodUp));
    EXPECT_EQ(Sort.FolderSortGroup().SortSet1(), TSortSet(sokNone, sodUp));
    // A sort change plans a filter run, not a report, and sends no messages.
    EXPECT_TRUE(FilterPlanned());
    EXPECT_FALSE(ReportPlanned());
    EXPECT_TRUE(Bus.Messages.isEmpty());

    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString FileName = Dir.filePath(QStringLiteral("sort.xml"));
    ASSERT_TRUE(Serializer->Save(FileName));
    QFile Saved(FileName);
    ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
    QString Xml = QString::fromUtf8(Saved.readAll());
    // Collapses the white space between elements, as the output type tests do.
    Xml.replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
    // The search starts at <FileSorting> so the folder block's Set2 is not matched; the first Set2
    // after it must be the chosen one.
    const int FileSorting = Xml.indexOf(QStringLiteral("<FileSorting>"));
    ASSERT_GE(FileSorting, 0);
    EXPECT_EQ(Xml.indexOf(QStringLiteral("<Set2><Kind>sokImageWidth</Kind><Direction>sodDown</Direction></Set2>"),
                          FileSorting),
              Xml.indexOf(QStringLiteral("<Set2>"), FileSorting));
    EXPECT_TRUE(Xml.contains(QStringLiteral("<FolderSorting><Set1><Kind>sokNone</Kind>")));
}

TEST_F(SortSettingsTest, NumbersByValuePutsA2BeforeA10)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    // Entries owns the file infos; List holds plain pointers that the sort reorders.
    std::vector<std::unique_ptr<TFMInfo>> Entries;
    QList<TFMInfo *> List;
    // a10 is created first; with plain text comparison '1' sorts before '2', so a10.txt stays
    // first.
    for (const char *Name : {"a10.txt", "a2.txt"}) {
        const QString Path = Dir.filePath(QString::fromLatin1(Name));
        QFile F(Path);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.close();
        Entries.push_back(std::make_unique<TFMInfo>(Path, ftFile));
        List << Entries.back().get();
    }
    SortFileList(Profile->Sort(), List);
    EXPECT_EQ(List.first()->FifoInfo().Name(), QStringLiteral("a10.txt"));

    // Comparing numbers by value puts 2 before 10, so sorting the same list again puts a2.txt
    // first.
    Page->chkNumbersByValue->setChecked(true);
    EXPECT_TRUE(Profile->Sort().NumbersByValue());
    EXPECT_TRUE(FilterPlanned());
    SortFileList(Profile->Sort(), List);
    EXPECT_EQ(List.first()->FifoInfo().Name(), QStringLiteral("a2.txt"));

    // The other two check boxes write their own flags as well.
    Page->chkIgnoreLdZeros->setChecked(true);
    Page->chkIgnoreFolderDepth->setChecked(true);
    EXPECT_TRUE(Profile->Sort().IgnoreLeadingZeros());
    EXPECT_TRUE(Profile->Sort().IgnoreFolderDepth());
}

// A profile loaded while the tab is open is shown at once, so the next change keeps its keys.
TEST_F(SortSettingsTest, AProfileLoadedWithTheTabOpenSurvivesTheNextChange)
{
    {
        // The keys are changed while the sort settings are locked by the guard, which releases
        // them at the end of the block.
        std::lock_guard<TSortSettings> Guard(Profile->Sort());
        Profile->Sort().FileSortGroup().SortSet1() = TSortSet(sokSize, sodDown);
        Profile->Sort().FolderSortGroup().SortSet2() = TSortSet(sokCreationDate, sodDown);
        Profile->Sort().SetIgnoreLeadingZeros(true);
    }
    // The load message makes the page show the new keys; showing them plans no filter run.
    Messenger->InformReceivers(msgProfileLoaded);
    EXPECT_EQ(Page->dbtnFileSorting[0]->Text(), QStringLiteral("Allgemein - Größe"));
    EXPECT_TRUE(Page->chkIgnoreLdZeros->isChecked());
    EXPECT_FALSE(FilterPlanned());

    // A change in the fourth row rewrites the keys, and every loaded value must come through: the
    // first file key size descending, the second folder key creation date descending, and leading
    // zeros still ignored.
    Page->dbtnFileDir[3]->chooseItem(int(sodDown));
    const TSortSettings &Sort = Profile->Sort();
    EXPECT_EQ(Sort.FileSortGroup().SortSet1(), TSortSet(sokSize, sodDown));
    EXPECT_EQ(Sort.FolderSortGroup().SortSet2(), TSortSet(sokCreationDate, sodDown));
    EXPECT_EQ(Sort.FileSortGroup().SortSet4(), TSortSet(sokNone, sodDown));
    EXPECT_TRUE(Sort.IgnoreLeadingZeros());
}

} // namespace
