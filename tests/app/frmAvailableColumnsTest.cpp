/*
 * Tests the page that offers columns to add to the profile. The fixture hosts the layout page with
 * its pnlAvailable panel and creates the page. The helpers read the tree by caption: top-level
 * items are group headers and their children are rows. One helper selects rows and another lists
 * the profile's column kinds in order. The tests cover which columns are offered per group, the
 * group filter and its reset, what adding does to the profile and the message bus, and where the
 * add button sits.
 */
#include "frmAvailableColumns.h"

#include "PageHostKit.h"
#include "ZYQCmdImage.h"
#include "ZYQDropDownButton.h"
#include "uColumns.h"
#include "uFPListItem.h"
#include "uPeInfo.h"
#include "uProfile.h"

#include <QAction>
#include <QTreeWidget>

namespace {

class AvailableColumnsTest : public PageHostTest {
protected:
    void SetUp() override
    {
        PageHostTest::SetUp();
        MakeHost(QStringLiteral("FormLayoutColumns"), {QStringLiteral("pnlAvailable")});
        Page = new TFormAvailableColumns;
    }

    // Returns the first header whose caption matches, or nullptr. Rows then gives an empty list
    // for a missing group instead of failing.
    QTreeWidgetItem *Group(const QString &AHeader) const
    {
        for (int I = 0; I < Page->lvAvailable->topLevelItemCount(); ++I)
            if (Page->lvAvailable->topLevelItem(I)->text(0) == AHeader)
                return Page->lvAvailable->topLevelItem(I);
        return nullptr;
    }
    QStringList Rows(const QString &AHeader) const
    {
        QStringList Result;
        if (QTreeWidgetItem *G = Group(AHeader))
            for (int I = 0; I < G->childCount(); ++I)
                Result << G->child(I)->text(0);
        return Result;
    }
    QStringList Headers() const
    {
        QStringList Result;
        for (int I = 0; I < Page->lvAvailable->topLevelItemCount(); ++I)
            Result << Page->lvAvailable->topLevelItem(I)->text(0);
        return Result;
    }
    // Adds the row to the selection without clearing earlier ones, so calls build up a multi-row
    // selection. ASSERT_NE leaves only this helper; FAIL reports a row that was not found.
    void Select(const QString &AHeader, const QString &ARow) const
    {
        QTreeWidgetItem *G = Group(AHeader);
        ASSERT_NE(G, nullptr);
        for (int I = 0; I < G->childCount(); ++I)
            if (G->child(I)->text(0) == ARow) {
                G->child(I)->setSelected(true);
                return;
            }
        FAIL() << ARow.toStdString();
    }
    // Lists column kinds in profile order, so the tests can check both membership and position.
    static QList<TFileProperty> Kinds()
    {
        QList<TFileProperty> Result;
        for (int I = 0; I < Profile->Columns().Count(); ++I)
            Result << Profile->Columns().Items(I)->Kind();
        return Result;
    }

    TFormAvailableColumns *Page = nullptr;
};

TEST_F(AvailableColumnsTest, OffersTheCatalogueLessTheProfilesColumnsInGroups)
{
    // With the filter at all groups, all ten headers appear in this fixed order.
    EXPECT_EQ(Headers(), QStringList({"Allgemein", "Exif-Daten", "IPTC-Daten", "Bild-Daten", "Audio-Daten",
                                      "Video-Daten", "PDF-Daten", "Dokument-Daten", "E-Mail-Daten", "Sonstiges"}));
    const QStringList General = Rows(QStringLiteral("Allgemein"));
    for (const char *Offered : {"Name ohne Endung", "Pfad", "Vollständiger Pfad", "Änderungsdatum", "Letzter Zugriff",
                                "Pfadlänge", "Namenslänge", "Dateiattribute"})
        EXPECT_TRUE(General.contains(QString::fromUtf8(Offered))) << Offered;
    // These four captions are the profile's starting columns (the Kinds check later begins with
    // them), and a column already shown is not offered.
    for (const char *Shown : {"Name", "Typ", "Erstellungsdatum", "Größe"})
        EXPECT_FALSE(General.contains(QString::fromUtf8(Shown))) << Shown;
    // The Sonstiges rows are compared in full, order included.
    EXPECT_EQ(Rows(QStringLiteral("Sonstiges")),
              QStringList({"Nummer", "Dateinummer", "Ordnernummer", "Spaltenabstand"}));
    // Groups are headers: expanded, never selected.
    EXPECT_TRUE(Group(QStringLiteral("Allgemein"))->isExpanded());
    // Headers are not selectable, so a selection holds only rows that can be added.
    EXPECT_FALSE(Group(QStringLiteral("Allgemein"))->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(Page->dbtnGroups->TextId(), TFormAvailableColumns::AllGroups);
    EXPECT_EQ(Page->dbtnGroups->Text(), QStringLiteral("Alle anzeigen"));
    // Nothing is selected, so adding is disabled and the button keeps this inactive gradient; the
    // adding test shows other values once rows are selected.
    EXPECT_FALSE(Page->acAdd->isEnabled());
    EXPECT_EQ(Page->btnAddToDisp->GradientInactive().StartColor(), 16118511);
    EXPECT_EQ(Page->btnAddToDisp->GradientInactive().EndColor(), 15855081);
}

TEST_F(AvailableColumnsTest, AGroupFilterShowsOneGroupAndARefreshShowsAllAgain)
{
    // Item 3 of the drop-down picks the Bild-Daten group, as the single header shows. The
    // drop-down caption then names the group.
    Page->dbtnGroups->chooseItem(3);
    EXPECT_EQ(Headers(), QStringList({"Bild-Daten"}));
    EXPECT_EQ(Rows(QStringLiteral("Bild-Daten")), QStringList({"Bildbreite", "Bildhöhe", "Horz. Auflösung",
                                                               "Vert. Auflösung", "Bittiefe", "Bilderanzahl"}));
    EXPECT_EQ(Page->dbtnGroups->Text(), QStringLiteral("Bild-Daten"));

    // A column the profile shows is missing in a single group too; removed, it is offered again.
    Profile->Columns().Add(sokImageHeight);
    Page->dbtnGroups->chooseItem(3);
    EXPECT_FALSE(Rows(QStringLiteral("Bild-Daten")).contains(QStringLiteral("Bildhöhe")));
    Profile->Columns().Remove(sokImageHeight);
    // The removal message rebuilds the full list with all ten groups and resets the drop-down to
    // "Alle anzeigen", so Bildhöhe is offered again.
    Messenger->InformReceivers(msgColumnsRemoved);
    EXPECT_EQ(Headers().size(), 10);
    EXPECT_TRUE(Rows(QStringLiteral("Bild-Daten")).contains(QStringLiteral("Bildhöhe")));
    EXPECT_EQ(Page->dbtnGroups->Text(), QStringLiteral("Alle anzeigen"));
}

TEST_F(AvailableColumnsTest, AddingAppendsTheRowsInListOrderAndTellsTheOthers)
{
    // The rows are selected in the order Sonstiges, Änderungsdatum, Pfad, but the result below
    // follows list order: Pfad, Änderungsdatum, Spaltenabstand.
    Select(QStringLiteral("Sonstiges"), QStringLiteral("Spaltenabstand"));
    Select(QStringLiteral("Allgemein"), QStringLiteral("Änderungsdatum"));
    Select(QStringLiteral("Allgemein"), QStringLiteral("Pfad"));
    EXPECT_TRUE(Page->acAdd->isEnabled());
    EXPECT_EQ(Page->btnAddToDisp->GradientInactive().StartColor(), 16381420);
    EXPECT_EQ(Page->btnAddToDisp->GradientInactive().EndColor(), 16312537);
    // Earlier messages are dropped so only those caused by adding are compared.
    Bus.Messages.clear();
    Page->acAdd->trigger();

    // The three new kinds come after the four starting columns, at indexes 4, 5 and 6.
    EXPECT_EQ(Kinds(), QList<TFileProperty>({sokName, sokExtension, sokCreationDate, sokSize, sokPath,
                                             sokModificationDate, sokWhiteSpace}));
    // Index 4 is the path column, the first one added: width 70, left aligned. The modification
    // date at index 5 is right aligned.
    const TColumnInfo &Path = *Profile->Columns().Items(4);
    EXPECT_EQ(Path.Width(), 70);
    EXPECT_EQ(Path.Alignment(), taLeftJustify);
    EXPECT_EQ(Profile->Columns().Items(5)->Alignment(), taRightJustify);
    // With the default file-row settings, adding sends these three messages in this order and
    // plans a report but no filter run.
    EXPECT_EQ(Bus.Messages, QList<int32_t>({msgColumnsAdded, msgCalcColumnWidths, msgAbortReport}));
    EXPECT_TRUE(ReportPlanned());
    EXPECT_FALSE(FilterPlanned());
    // Added rows leave the offer. The white-space row stays because it can be added more than
    // once, and the add action is disabled again.
    EXPECT_FALSE(Rows(QStringLiteral("Allgemein")).contains(QStringLiteral("Pfad")));
    EXPECT_FALSE(Rows(QStringLiteral("Allgemein")).contains(QStringLiteral("Änderungsdatum")));
    EXPECT_TRUE(Rows(QStringLiteral("Sonstiges")).contains(QStringLiteral("Spaltenabstand")));
    EXPECT_FALSE(Page->acAdd->isEnabled());

    // The white-space row can be added again, by double click as well.
    Select(QStringLiteral("Sonstiges"), QStringLiteral("Spaltenabstand"));
    // The earlier selection is gone after adding, so the only selected item is the white-space row
    // just picked.
    QTreeWidgetItem *Space = Page->lvAvailable->selectedItems().first();
    emit Page->lvAvailable->itemDoubleClicked(Space, 0);
    EXPECT_EQ(Kinds().count(sokWhiteSpace), 2);
    // Four starting columns plus three added fill indexes 0 to 6, so the second white-space column
    // sits at 7 with width 5.
    EXPECT_EQ(Profile->Columns().Items(7)->Width(), 5);
}

TEST_F(AvailableColumnsTest, WithoutEmptyFileRowsAddingPlansAFilterRunInsteadOfWidths)
{
    // The file-row element is reached through its concrete type; the test stops if the profile
    // holds another type.
    auto *FileRows = dynamic_cast<TFileInfo *>(Profile->GetPeInfo(peFileInfo));
    ASSERT_NE(FileRows, nullptr);
    // Checked file rows that hide empty lines make adding plan a filter run; msgCalcColumnWidths
    // is not sent.
    FileRows->SetChecked(true);
    FileRows->SetShowEmptyLines(false);
    Select(QStringLiteral("Allgemein"), QStringLiteral("Pfad"));
    Bus.Messages.clear();
    Page->acAdd->trigger();
    EXPECT_EQ(Bus.Messages, QList<int32_t>({msgColumnsAdded, msgAbortReport}));
    EXPECT_TRUE(FilterPlanned());
    EXPECT_TRUE(ReportPlanned());
}

TEST_F(AvailableColumnsTest, TheAddButtonSitsInTheMiddleOfItsPanel)
{
    // The panel is resized to height 200 and a layout message is sent. The button is then expected
    // at (200 − height) / 2, e.g. y 80 for a 40-pixel button.
    Page->pnlCtrls->resize(Page->pnlCtrls->width(), 200);
    Messenger->InformReceivers(msgAdjustLayout);
    EXPECT_EQ(Page->btnAddToDisp->y(), (200 - Page->btnAddToDisp->height()) / 2);
}

} // namespace
