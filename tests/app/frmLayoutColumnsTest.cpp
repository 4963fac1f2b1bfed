/*
 * Tests for the column layout page, checked through its list and its footer controls. The fixture
 * hosts a fresh page and clears the bus, so each test sees only the messages its own steps post.
 * Helpers read the list back as "caption | alignment | width" rows, set and read the row
 * selection, and read the column kinds straight from the profile, so list and profile order can be
 * compared. The tests drive width, alignment, caption, move, delete, clear and add, then check the
 * profile columns, the list rows, the bus messages and whether a report or filter run was planned.
 */
#include "frmLayoutColumns.h"

#include "PageHostKit.h"
#include "ZYQDropDownButton.h"
#include "ZYQSpinEdit.h"
#include "ZyqEdit.h"
#include "frmAvailableColumns.h"
#include "uColumns.h"
#include "uPeInfo.h"
#include "uProfile.h"
#include "uUser.h"

#include <QAction>
#include <QCheckBox>
#include <QTreeWidget>

namespace {

class LayoutColumnsTest : public PageHostTest {
protected:
    void SetUp() override
    {
        PageHostTest::SetUp();
        MakeHost(QStringLiteral("FormOutput"), {QStringLiteral("tbsColumns")});
        Page = new TFormLayoutColumns;
        // Building the page may post messages of its own, so the bus is cleared only after it is
        // created.
        Bus.Messages.clear();
    }

    // Each row joins list columns 0, 1 and 2, so the first default row reads "Name | Links | 110".
    QStringList Rows() const
    {
        QStringList Result;
        for (int I = 0; I < Page->lvDisplayed->topLevelItemCount(); ++I) {
            const QTreeWidgetItem *Item = Page->lvDisplayed->topLevelItem(I);
            Result << Item->text(0) + QStringLiteral(" | ") + Item->text(1) + QStringLiteral(" | ") + Item->text(2);
        }
        return Result;
    }
    // Clears first, so exactly the given rows end up selected; each index must name an existing
    // top-level row.
    void Select(std::initializer_list<int> ARows) const
    {
        Page->lvDisplayed->clearSelection();
        for (int Row : ARows)
            Page->lvDisplayed->topLevelItem(Row)->setSelected(true);
    }
    // Indices come back in ascending row order, whatever order they were selected in.
    QList<int> Selected() const
    {
        QList<int> Result;
        for (int I = 0; I < Page->lvDisplayed->topLevelItemCount(); ++I)
            if (Page->lvDisplayed->topLevelItem(I)->isSelected())
                Result << I;
        return Result;
    }
    // Reads the profile rather than the list, so a move can be checked on both sides.
    static QList<TFileProperty> Kinds()
    {
        QList<TFileProperty> Result;
        for (int I = 0; I < Profile->Columns().Count(); ++I)
            Result << Profile->Columns().Items(I)->Kind();
        return Result;
    }

    TFormLayoutColumns *Page = nullptr;
};

// With no row selected every footer editor is off, while Clear stays on because the profile has
// columns.
TEST_F(LayoutColumnsTest, ShowsTheDefaultColumnsWithTheFooterDisabled)
{
    EXPECT_EQ(Rows(), QStringList({"Name | Links | 110", "Typ | Links | 20", "Erstellungsdatum | Rechts | 40",
                                   "Größe | Rechts | 20"}));
    EXPECT_FALSE(Page->spedtColumnWidth->isEnabled());
    EXPECT_FALSE(Page->chkColumnAutoWidth->isEnabled());
    EXPECT_FALSE(Page->dbtnColumnHAlign->isEnabled());
    EXPECT_FALSE(Page->edtColumnCaption->isEnabled());
    EXPECT_FALSE(Page->acMoveUp->isEnabled());
    EXPECT_FALSE(Page->acDelete->isEnabled());
    EXPECT_TRUE(Page->acClear->isEnabled());
    QStringList Menu;
    for (int I = 0; I < Page->dbtnColumnHAlign->Items().Count(); ++I)
        Menu << Page->dbtnColumnHAlign->Items().Items(I).Caption;
    EXPECT_EQ(Menu, QStringList({"Links", "Zentriert", "Rechts"}));
    // The three list columns share the width 2 : 1 : 1.
    EXPECT_NEAR(Page->lvDisplayed->columnWidth(0), 2 * Page->lvDisplayed->columnWidth(1), 1);
    EXPECT_EQ(Page->lvDisplayed->columnWidth(1), Page->lvDisplayed->columnWidth(2));
}

// Auto width is set on column 2 before selecting, to show that a typed width also turns auto width
// off.
TEST_F(LayoutColumnsTest, TwoColumnsOfDifferentWidthsShowZeroUntilAWidthIsTyped)
{
    Profile->Columns().Items(2)->SetAutoWidth(true);
    Select({0, 2});
    // The selected widths are 110 and 40, so they have no common value and the spin edit shows 0.
    // The profile keeps both widths until a value is typed.
    EXPECT_EQ(Page->spedtColumnWidth->Value(), 0);
    EXPECT_FALSE(Page->chkColumnAutoWidth->isChecked());
    // Row 0 is left aligned and row 2 right aligned, so the drop-down shows no common item.
    EXPECT_EQ(Page->dbtnColumnHAlign->TextId(), -1);
    EXPECT_FALSE(Page->edtColumnCaption->isVisible());
    EXPECT_EQ(Profile->Columns().Items(0)->Width(), 110);
    EXPECT_EQ(Profile->Columns().Items(2)->Width(), 40);
    EXPECT_TRUE(Profile->Columns().Items(2)->AutoWidth());
    // Selecting alone must neither post messages nor plan a report.
    EXPECT_TRUE(Bus.Messages.isEmpty());
    EXPECT_FALSE(ReportPlanned());

    Page->spedtColumnWidth->SetValue(30);
    EXPECT_EQ(Profile->Columns().Items(0)->Width(), 30);
    EXPECT_EQ(Profile->Columns().Items(2)->Width(), 30);
    EXPECT_FALSE(Profile->Columns().Items(2)->AutoWidth());
    EXPECT_EQ(Rows().at(2), QStringLiteral("Erstellungsdatum | Rechts | 30"));
    // The width change is announced first, then the running report is aborted.
    EXPECT_EQ(Bus.Messages, QList<int32_t>({msgColumnWidthChanged, msgAbortReport}));
    EXPECT_TRUE(ReportPlanned());

    // The chosen alignment goes to every selected column, not only to the row that is checked
    // here.
    Page->dbtnColumnHAlign->chooseItem(int(taCenter));
    EXPECT_EQ(Profile->Columns().Items(0)->Alignment(), taCenter);
    EXPECT_EQ(Rows().at(2), QStringLiteral("Erstellungsdatum | Zentriert | 30"));
}

TEST_F(LayoutColumnsTest, MovingKeepsRowsAndColumnsTogetherAndTheSelection)
{
    Select({1, 2});
    EXPECT_TRUE(Page->acMoveUp->isEnabled());
    // Typ and Erstellungsdatum each move up one place: Name, Typ, Erstellungsdatum, Größe becomes
    // Typ, Erstellungsdatum, Name, Größe, and the selection follows them to rows 0 and 1.
    Page->acMoveUp->trigger();
    EXPECT_EQ(Kinds(), QList<TFileProperty>({sokExtension, sokCreationDate, sokName, sokSize}));
    EXPECT_EQ(Rows().at(0), QStringLiteral("Typ | Links | 20"));
    EXPECT_EQ(Selected(), QList<int>({0, 1}));
    EXPECT_FALSE(Page->acMoveUp->isEnabled());
    EXPECT_TRUE(Page->acMoveDown->isEnabled());
    EXPECT_TRUE(ReportPlanned());

    Select({0, 2});
    // Move up stays off while any selected row is already the top row, even if another selected
    // row could move.
    EXPECT_FALSE(Page->acMoveUp->isEnabled());
    Select({3});
    EXPECT_FALSE(Page->acMoveDown->isEnabled());
}

// Two columns of the same kind, told apart only by their widths 7 and 9, show that delete removes
// by row position, not by kind.
TEST_F(LayoutColumnsTest, DeletingTheSecondOfTwoWhiteSpaceColumnsRemovesExactlyIt)
{
    Profile->Columns().Add(sokWhiteSpace)->SetWidth(7);
    Profile->Columns().Add(sokWhiteSpace)->SetWidth(9);
    // Columns added straight to the profile reach the list only through Refill.
    Page->Refill();
    Bus.Messages.clear();
    Select({5});
    Page->acDelete->trigger();
    ASSERT_EQ(Profile->Columns().Count(), 5);
    EXPECT_EQ(Profile->Columns().Items(4)->Width(), 7);
    EXPECT_EQ(Page->lvDisplayed->topLevelItemCount(), 5);
    // Once the last row is deleted, the selection moves to the row now last.
    EXPECT_EQ(Selected(), QList<int>({4}));
    EXPECT_EQ(Bus.Messages, QList<int32_t>({msgColumnsRemoved, msgAbortReport}));
    // The file rows are at their defaults here, so deleting plans no filter run; the next test
    // sets them so that it does.
    EXPECT_FALSE(FilterPlanned());

    // The white-space row has no caption to edit; action updates change nothing.
    EXPECT_FALSE(Page->edtColumnCaption->isEnabled());
    EXPECT_TRUE(Page->edtColumnCaption->Text().isEmpty());
    ActionStates->GenerateReport.MarkAsStarted();
    Bus.Messages.clear();
    // Run twice, with a report marked started, so a repeated update can be seen to post nothing
    // and plan nothing.
    Page->UpdateActions();
    Page->UpdateActions();
    EXPECT_TRUE(Bus.Messages.isEmpty());
    EXPECT_FALSE(ReportPlanned());
    EXPECT_TRUE(Profile->Columns().Items(4)->CustomCaption().isEmpty());
}

// The file rows are checked and do not show empty lines, which makes a delete plan a filter run.
TEST_F(LayoutColumnsTest, DeletingAndClearingPlanAFilterRunWithoutEmptyFileRows)
{
    auto *FileRows = dynamic_cast<TFileInfo *>(Profile->GetPeInfo(peFileInfo));
    ASSERT_NE(FileRows, nullptr);
    FileRows->SetChecked(true);
    FileRows->SetShowEmptyLines(false);
    Select({1});
    Page->acDelete->trigger();
    EXPECT_TRUE(FilterPlanned());
    // After Typ at row 1 is deleted, Erstellungsdatum moves up into row 1 and keeps the selection.
    EXPECT_EQ(Rows().at(1), QStringLiteral("Erstellungsdatum | Rechts | 40"));
    EXPECT_EQ(Selected(), QList<int>({1}));

    Page->acClear->trigger();
    EXPECT_EQ(Profile->Columns().Count(), 0);
    EXPECT_EQ(Page->lvDisplayed->topLevelItemCount(), 0);
    EXPECT_FALSE(Page->acClear->isEnabled());
}

TEST_F(LayoutColumnsTest, ClearingTheCaptionRestoresTheDefault)
{
    Select({0});
    EXPECT_EQ(Page->edtColumnCaption->Text(), QStringLiteral("Name"));
    Page->edtColumnCaption->SetText(QStringLiteral("Dateiname"));
    EXPECT_EQ(Profile->Columns().Items(0)->CustomCaption(), QStringLiteral("Dateiname"));
    EXPECT_EQ(Rows().at(0), QStringLiteral("Dateiname | Links | 110"));
    // A caption of blanks only counts as empty: the custom caption is dropped and the default
    // "Name" shows again in the edit and in the row.
    Page->edtColumnCaption->SetText(QStringLiteral("  "));
    EXPECT_TRUE(Profile->Columns().Items(0)->CustomCaption().isEmpty());
    EXPECT_EQ(Page->edtColumnCaption->Text(), QStringLiteral("Name"));
    EXPECT_EQ(Rows().at(0), QStringLiteral("Name | Links | 110"));
}

TEST_F(LayoutColumnsTest, CsvHidesWidthAndAlignmentAndShowsAutomaticWidths)
{
    Profile->SetExportType(expCsv);
    // The page reacts only to the broadcast, not to the profile change itself.
    Messenger->InformReceivers(msgExportTypeChanged);
    EXPECT_TRUE(Page->pnlWidth->isHidden());
    EXPECT_TRUE(Page->pnlHAlign->isHidden());
    // Once widths are calculated for CSV, each width cell reads "Auto (…)" rather than a number.
    Messenger->InformReceivers(msgColumnWidthsCalculated);
    EXPECT_TRUE(Rows().at(0).endsWith(QLatin1Char(')'))) << Rows().at(0).toStdString();
    EXPECT_TRUE(Rows().at(0).contains(QStringLiteral("| Auto ("))) << Rows().at(0).toStdString();

    Profile->SetExportType(expPdf);
    Messenger->InformReceivers(msgExportTypeChanged);
    EXPECT_FALSE(Page->pnlWidth->isHidden());
    EXPECT_FALSE(Page->pnlHAlign->isHidden());
    // With width and alignment shown again, the alignment panel sits to the left of the width
    // panel.
    EXPECT_LT(Page->pnlHAlign->x(), Page->pnlWidth->x());
}

TEST_F(LayoutColumnsTest, TheWidthSuffixFollowsTheUnitFromTheStart)
{
    EXPECT_EQ(Page->spedtColumnWidth->Suffix(), QStringLiteral(" mm"));
    // The new unit takes effect only at the next msgLanguageChanged, which refreshes the suffix.
    Options->SetTypeUnit(typPoint);
    Messenger->InformReceivers(msgLanguageChanged);
    EXPECT_EQ(Page->spedtColumnWidth->Suffix(), QStringLiteral(" Pkt."));
}

TEST_F(LayoutColumnsTest, AvailableColumnsDockBesideTheListAndAddedRowsAppear)
{
    // Creating the available-columns form docks it into the page's pnlAvailable panel.
    auto *Available = new TFormAvailableColumns;
    EXPECT_EQ(Available->parentWidget(), Page->pnlAvailable);
    Page->lvDisplayed->topLevelItem(3)->setSelected(true);
    Bus.Messages.clear();
    // "Pfad" sits under one of the group items, so every group's children are searched for it.
    for (int G = 0; G < Available->lvAvailable->topLevelItemCount(); ++G) {
        QTreeWidgetItem *Group = Available->lvAvailable->topLevelItem(G);
        for (int R = 0; R < Group->childCount(); ++R)
            if (Group->child(R)->text(0) == QStringLiteral("Pfad"))
                Group->child(R)->setSelected(true);
    }
    Available->acAdd->trigger();
    // The added column is appended as the last row, with left alignment and a width of 70.
    EXPECT_EQ(Rows().last(), QStringLiteral("Pfad | Links | 70"));

    Select({4});
    Page->acDelete->trigger();
    bool Offered = false;
    // The deleted column must be offered again in some group of the available list.
    for (int G = 0; G < Available->lvAvailable->topLevelItemCount(); ++G)
        for (int R = 0; R < Available->lvAvailable->topLevelItem(G)->childCount(); ++R)
            Offered = Offered || Available->lvAvailable->topLevelItem(G)->child(R)->text(0) == QStringLiteral("Pfad");
    EXPECT_TRUE(Offered);
}

} // namespace
