/*
 * Tests the filter list control, whose rows turn a criterion into a set of visible value editors
 * and back again. A criterion has a property, a comparison, a text, a size unit, a character type
 * and an active flag, and the list turns a list of criteria into rows. The fixture shows a form
 * holding a filter list with six offered properties and a default of the name without extension.
 * Helpers build criteria, name the editors a row shows, and compare criteria field by field. Tests
 * write criteria, simulate user edits while counting changed signals, and check deferred insertion
 * and deletion, row geometry, the line format and translation.
 */
#include "ZYQFilter.h"

#include "ControlTestPrinters.h"
#include "QEM.RTL.App.Dpi.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace {

// Builds a criterion by setting all six fields. The defaults describe an active criterion in bytes
// with the digit class, so each case only names what differs.
std::unique_ptr<TFilterItem> Criterion(TFileProperty AProperty, TCompareType ACompare, const QString &AText = QString(),
                                       TSizeUnit AUnit = suByte, TCharType ACharType = chtDigit, bool AActive = true)
{
    auto Item = std::make_unique<TFilterItem>();
    Item->SetFileProperty(AProperty);
    Item->SetCompareType(ACompare);
    Item->SetText(AText);
    Item->SetSizeUnit(AUnit);
    Item->SetCharType(ACharType);
    Item->SetActive(AActive);
    return Item;
}

// The value editors a row shows, by name in the value area's order.
QString ShownEditors(const TFilterListItem &ARow)
{
    QStringList Names;
    // The array order is the order of the result, so expected strings such as "size,spin" follow
    // this order and not the screen layout. isHidden checks only the editor's own hidden state,
    // not whether its parent is hidden.
    const std::pair<const char *, const QWidget *> Editors[] = {
        {"size", ARow.DBtnSize()},         {"spin", ARow.SpinEdit()},
        {"date", ARow.DatePicker()},       {"time", ARow.TimePicker()},
        {"unit", ARow.LblUnit()},          {"edit", ARow.Edit()},
        {"chartype", ARow.DBtnCharType()}, {"typelink", ARow.LblCompareType()},
    };
    for (const auto &[Name, Editor] : Editors)
        if (!Editor->isHidden())
            Names << QString::fromLatin1(Name);
    // An empty string means no editor is shown, as the is-empty case expects.
    return Names.join(QLatin1Char(','));
}

// Compares all six fields, and appends AWhat to each failure so a failing table case can be told
// apart.
void ExpectSameCriterion(const TFilterItem &AActual, const TFilterItem &AExpected, const std::string &AWhat)
{
    EXPECT_EQ(AActual.FileProperty(), AExpected.FileProperty()) << AWhat;
    EXPECT_EQ(AActual.CompareType(), AExpected.CompareType()) << AWhat;
    EXPECT_EQ(AActual.Text(), AExpected.Text()) << AWhat;
    EXPECT_EQ(AActual.SizeUnit(), AExpected.SizeUnit()) << AWhat;
    EXPECT_EQ(AActual.CharType(), AExpected.CharType()) << AWhat;
    EXPECT_EQ(AActual.Active(), AExpected.Active()) << AWhat;
}

// A shown window with a filter list as the file-filter page sets it up.
class FilterTest : public ::testing::Test {
protected:
    // Settings and the offered properties are set before finishLoading. The default text id is
    // what fresh rows receive, as the empty-list, delete and insert tests check.
    void SetUp() override
    {
        Form.resize(600, 400);
        // Form owns the list as its parent, so the raw pointer is never deleted here.
        List = new TZYQFilter(&Form);
        List->setGeometry(10, 10, 500, 300);
        List->ItemSettings().SetPageColors();
        List->ItemSettings().SetDefaultTextId(sokNameWithoutExt);
        for (TFileProperty P :
             {sokName, sokNameWithoutExt, sokSize, sokModificationDate, sokImageWidth, sokHasExifData})
            List->DataList().Add(P, GetPropertyShortCaption(P));
        finishLoading(&Form);
        Form.show();
        // Waiting for exposure lets mouse clicks and geometry checks act on a laid-out, shown
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    }

    // Defaults to the first row. Tests fetch the row again after each change rather than holding a
    // reference across writes.
    TFilterListItem &Row(int AIndex = 0) { return *List->Items(AIndex); }

    // Loads one criterion into the first row and reads it back.
    std::unique_ptr<TFilterItem> RoundTrip(const TFilterItem &AItem)
    {
        Row().SetFilterItem(AItem);
        return Row().FilterItem();
    }

    // Copies each item with Assign into a new list, because the list takes ownership of its items
    // while callers keep their originals for comparison.
    void Write(std::initializer_list<TFilterItem *> AItems)
    {
        TFilterItemList Items;
        for (TFilterItem *Item : AItems) {
            auto Copy = std::make_unique<TFilterItem>();
            Copy->Assign(*Item);
            Items.Add(std::move(Copy));
        }
        // One call replaces all rows. WritingALayoutAndReadingBack expects exactly one changed
        // signal from it.
        List->SetFilterItemList(Items);
    }

    QWidget Form;
    TZYQFilter *List = nullptr;
};

TEST_F(FilterTest, EachCriterionShowsItsEditorAndReadsBackUnchanged)
{
    const struct {
        const char *What;
        TFileProperty Property;
        TCompareType Compare;
        QString Text;
        TSizeUnit Unit;
        TCharType CharType;
        // The expected ShownEditors string, with names in that helper's order.
        const char *Editors;
    } Cases[] = {
        {"size above 5 MB", sokSize, cmpGreaterThan, "5", suMegaByte, chtDigit, "size,spin"},
        {"pixel width", sokImageWidth, cmpIsEqual, "640", suByte, chtDigit, "spin,unit"},
        {"starts with an upper-case letter", sokName, cmpStartsType, "", suByte, chtUpper, "chartype,typelink"},
        {"contains no space", sokName, cmpContainsNotType, "", suByte, chtSpace, "chartype,typelink"},
        {"contains a text", sokName, cmpContainsStr, "foo", suByte, chtDigit, "edit,typelink"},
        {"equals a text", sokName, cmpIsEqualToStr, "foo", suByte, chtDigit, "edit"},
        {"is empty", sokName, cmpIsEmpty, "", suByte, chtDigit, ""},
        {"regular expression", sokName, cmpMatchesRegex, "^a.*z$", suByte, chtDigit, "edit"},
        {"number entered as text", sokImageWidth, cmpContainsStr, "64", suByte, chtDigit, "edit,typelink"},
        {"date and time", sokModificationDate, cmpGreaterThan, "20240229T235959", suByte, chtDigit, "date,time"},
        {"text with line breaks", sokName, cmpContainsStr, "a\nb\r\nc", suByte, chtDigit, "edit,typelink"},
        // Comparisons the property does not offer keep their value as it came.
        {"text property compared as a date", sokName, cmpGreaterThan, "abc", suKiloByte, chtUpper, ""},
        {"class comparison without property", sokNone, cmpEndsType, "x", suByte, chtPunct, ""},
    };
    // Every case reuses row 0, so each one also checks that a row switches cleanly away from the
    // previous case's editors.
    for (const auto &C : Cases) {
        const auto Item = Criterion(C.Property, C.Compare, C.Text, C.Unit, C.CharType);
        const auto Read = RoundTrip(*Item);
        EXPECT_EQ(ShownEditors(Row()), QString::fromLatin1(C.Editors)) << C.What;
        ExpectSameCriterion(*Read, *Item, C.What);
    }
}

TEST_F(FilterTest, EditorsAndCaptionsOfARow)
{
    // The captions are German, the default language. The unit button sits left of the spin edit.
    Row().SetFilterItem(*Criterion(sokSize, cmpGreaterThan, "5", suMegaByte));
    EXPECT_EQ(Row().LblCompare()->Text(), QStringLiteral("Ist größer als"));
    EXPECT_EQ(Row().DBtnSize()->Text(), QStringLiteral("MB"));
    EXPECT_EQ(Row().SpinEdit()->Value(), 5);
    EXPECT_LT(Row().DBtnSize()->x(), Row().SpinEdit()->x());

    Row().SetFilterItem(*Criterion(sokImageWidth, cmpIsEqual, "x"));
    EXPECT_EQ(Row().LblUnit()->Caption(), QStringLiteral("Pixel"));
    // "x" cannot be read as a number, so the spin edit falls back to 0.
    EXPECT_EQ(Row().SpinEdit()->Value(), 0) << "a text that is no number";

    Row().SetFilterItem(*Criterion(sokName, cmpStartsType, QString(), suByte, chtUpper));
    EXPECT_EQ(Row().LblCompare()->Text(), QStringLiteral("Beginnt mit"));
    EXPECT_EQ(Row().LblCompareType()->Text(), QStringLiteral("<Zeichentyp>"));
    EXPECT_EQ(Row().DBtnCharType()->Text(), QStringLiteral("Großbuchstabe"));
    // For a character-class comparison, the type link sits to the right of the compare link.
    EXPECT_GT(Row().LblCompareType()->x(), Row().LblCompare()->x());

    Row().SetFilterItem(*Criterion(sokModificationDate, cmpGreaterThan, "20240229T235959"));
    EXPECT_EQ(Row().DatePicker()->date(), QDate(2024, 2, 29));
    EXPECT_EQ(Row().TimePicker()->time(), QTime(23, 59, 59));
    EXPECT_LT(Row().DatePicker()->x(), Row().TimePicker()->x());

    // An unparsable date shows the no-date value, 1 January 100, and is written as that.
    const auto Read = RoundTrip(*Criterion(sokModificationDate, cmpLessThan, "gestern"));
    EXPECT_EQ(Row().DatePicker()->date(), QDate(100, 1, 1));
    // The no-date value is written back with its year padded to four digits, so the unparsable
    // text is not preserved.
    EXPECT_EQ(Read->Text(), QStringLiteral("01000101T000000"));
}

TEST_F(FilterTest, ResetToDefaultRaisesNothing)
{
    // Switching the default to sokName first makes the expected reset criterion differ from the
    // fixture's default.
    List->ItemSettings().SetDefaultTextId(sokName);
    // This criterion differs from the reset result in every field, including the inactive flag and
    // the gigabyte unit, so a reset that kept any field would fail the last check.
    Row().SetFilterItem(*Criterion(sokSize, cmpLessThan, "7", suGigaByte, chtDigit, false));
    // Spies are attached after the setup write, so only the reset itself is counted.
    QSignalSpy RowChanged(&Row(), &TFilterListItem::changed);
    QSignalSpy ListChanged(List, &TFilterListView::changed);
    Row().ResetToDefault();
    EXPECT_EQ(RowChanged.count(), 0);
    EXPECT_EQ(ListChanged.count(), 0);
    EXPECT_EQ(Row().LblCompare()->Text(), QStringLiteral("Enthält"));
    EXPECT_EQ(Row().LblCompareType()->Text(), QStringLiteral("<Text>"));
    EXPECT_EQ(ShownEditors(Row()), QStringLiteral("edit,typelink"));
    ExpectSameCriterion(*Row().FilterItem(), *Criterion(sokName, cmpContainsStr), "reset");
}

TEST_F(FilterTest, UserEditsRaiseChangedAndReadBack)
{
    // Counts accumulate through the test. Choosing the test item gives 1. Choosing sokName plus
    // three typed characters gives 1 + 1 + 3 = 5. The type link, the character type and the
    // checkbox give 8. Property, comparison, spin value and unit give 12.
    QSignalSpy Changed(List, &TFilterListView::changed);
    // A test item: no comparison, no value.
    Row().LblCriteria()->chooseItem(sokHasExifData);
    EXPECT_TRUE(Row().LblCompare()->isHidden());
    EXPECT_EQ(ShownEditors(Row()), QString());
    // A property without a comparison reads back as cmpUnknown with default values.
    ExpectSameCriterion(*Row().FilterItem(), *Criterion(sokHasExifData, cmpUnknown), "test item");
    EXPECT_EQ(Changed.count(), 1);

    // Back to a text property: the compare link returns, "Enthält" with the edit.
    Row().LblCriteria()->chooseItem(sokName);
    EXPECT_FALSE(Row().LblCompare()->isHidden());
    EXPECT_EQ(ShownEditors(Row()), QStringLiteral("edit,typelink"));
    QTest::keyClicks(Row().Edit()->Edit(), QStringLiteral("foo"));
    EXPECT_EQ(Changed.count(), 5);
    // Index 1 of the type link switches from text to character class, so the comparison becomes
    // cmpContainsType and the edit gives way to the character-type button.
    Row().LblCompareType()->chooseItem(1);
    EXPECT_EQ(ShownEditors(Row()), QStringLiteral("chartype,typelink"));
    Row().DBtnCharType()->chooseItem(chtAlpha);
    // The click clears the active flag, hence Active false in both expected criteria below.
    QTest::mouseClick(Row().ChkActive(), Qt::LeftButton);
    EXPECT_EQ(Changed.count(), 8);
    ExpectSameCriterion(*Row().FilterItem(), *Criterion(sokName, cmpContainsType, "", suByte, chtAlpha, false),
                        "class");

    // The inactive flag survives the property change, as the expected size criterion shows.
    Row().LblCriteria()->chooseItem(sokSize);
    Row().LblCompare()->chooseItem(cmpGreaterThanOrEqual);
    Row().SpinEdit()->SetValue(12);
    Row().DBtnSize()->chooseItem(suGigaByte);
    EXPECT_EQ(Changed.count(), 12);
    ExpectSameCriterion(*Row().FilterItem(),
                        *Criterion(sokSize, cmpGreaterThanOrEqual, "12", suGigaByte, chtDigit, false), "size");
}

TEST_F(FilterTest, EmptyListAndDeletingKeepOneDefaultRow)
{
    TFilterItemList Empty;
    // Writing an empty list still leaves one row holding the default criterion.
    List->SetFilterItemList(Empty);
    ASSERT_EQ(List->Count(), 1);
    const TFilterItemList &Read = List->FilterItemList();
    ASSERT_EQ(Read.Count(), 1);
    ExpectSameCriterion(*Read.Items(0), *Criterion(sokNameWithoutExt, cmpContainsStr), "empty write");

    // The only row: a fresh one takes its place.
    Row().SetFilterItem(*Criterion(sokSize, cmpLessThan, "3"));
    QSignalSpy Changed(List, &TFilterListView::changed);
    QTest::mouseClick(Row().BtnDel(), Qt::LeftButton);
    // Lets any work queued by the click run before the count is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(List->Count(), 1);
    EXPECT_EQ(Row().CriteriaTextId(), sokNameWithoutExt);
    // Replacing the only row raises changed once.
    EXPECT_EQ(Changed.count(), 1);

    // Of two rows, the one left has no property: a fresh one too.
    const auto None = Criterion(sokNone, cmpUnknown);
    const auto Size = Criterion(sokSize, cmpLessThan, "3");
    Write({None.get(), Size.get()});
    // Deleting row 1 leaves the row without a property, which is then replaced by a fresh default
    // row.
    QTest::mouseClick(Row(1).BtnDel(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(List->Count(), 1);
    EXPECT_EQ(Row().CriteriaTextId(), sokNameWithoutExt);
}

TEST_F(FilterTest, PlusInsertsBelowItsRowOnceTheClickHasReturned)
{
    const auto A = Criterion(sokName, cmpContainsStr, "a");
    const auto B = Criterion(sokName, cmpContainsStr, "b");
    const auto C = Criterion(sokName, cmpContainsStr, "c");
    Write({A.get(), B.get(), C.get()});
    QSignalSpy Changed(List, &TFilterListView::changed);
    QTest::mouseClick(Row(1).BtnAdd(), Qt::LeftButton);
    // Right after the click the count is unchanged: the insertion waits for the event loop.
    EXPECT_EQ(List->Count(), 3);
    QCoreApplication::processEvents();
    ASSERT_EQ(List->Count(), 4);
    EXPECT_EQ(Changed.count(), 1);
    const TFilterItemList &Read = List->FilterItemList();
    EXPECT_EQ(Read.Items(1)->Text(), QStringLiteral("b"));
    ExpectSameCriterion(*Read.Items(2), *Criterion(sokNameWithoutExt, cmpContainsStr), "new row");
    EXPECT_EQ(Read.Items(3)->Text(), QStringLiteral("c"));
    // The row pitch is 84 pixels: the 74-pixel row height checked in WritingALayoutAndReadingBack
    // plus a 10-pixel gap.
    EXPECT_EQ(Row(3).y() - Row(2).y(), 84);

    // A click whose row is gone by the time its work runs does nothing.
    QTest::mouseClick(Row(3).BtnAdd(), Qt::LeftButton);
    QTest::mouseClick(Row(3).BtnDel(), Qt::LeftButton);
    QCoreApplication::processEvents();
    // Both clicks are queued before processEvents, so the delete removes row 3 first and the
    // insert then finds no row to add after.
    EXPECT_EQ(List->Count(), 4) << "insert after row 4, then delete row 4";
}

TEST_F(FilterTest, WritingALayoutAndReadingBack)
{
    const auto Size = Criterion(sokSize, cmpGreaterThan, "5", suMegaByte);
    const auto Name = Criterion(sokName, cmpEndsNotType, QString(), suByte, chtDigit, false);
    const auto Date = Criterion(sokModificationDate, cmpLessThanOrEqual, "20201231T120000");
    QSignalSpy Changed(List, &TFilterListView::changed);
    Write({Size.get(), Name.get(), Date.get()});
    EXPECT_EQ(Changed.count(), 1);
    ASSERT_EQ(List->Count(), 3);
    const TFilterItemList &Read = List->FilterItemList();
    ASSERT_EQ(Read.Count(), 3);
    ExpectSameCriterion(*Read.Items(0), *Size, "size");
    ExpectSameCriterion(*Read.Items(1), *Name, "name");
    ExpectSameCriterion(*Read.Items(2), *Date, "date");

    // Each row sits at I * 84 from the top and is 74 high. Its tab order equals its index, and its
    // width leaves room for the vertical scroll bar.
    for (int I = 0; I < 3; ++I) {
        EXPECT_EQ(Row(I).pos(), QPoint(0, I * 84)) << I;
        EXPECT_EQ(Row(I).height(), 74);
        EXPECT_EQ(Row(I).TabOrder(), I);
        EXPECT_EQ(Row(I).width(), List->width() - GetVScrollBarWidth());
    }
    // The buttons sit at the right end of the top strip.
    EXPECT_EQ(Row().BtnDel()->geometry().right(), Row().PnlCriteria()->width() - 3);
    // The add button ends 2 pixels left of the delete button.
    EXPECT_EQ(Row().BtnAdd()->geometry().right(), Row().BtnDel()->x() - 2);

    // Through the line format of the profiles.
    QStringList Lines;
    // Saves with the published names. Clear then leaves one default row, and loading restores all
    // three rows.
    List->SaveToStringList(Lines, TFilterItem::PublishedNames());
    List->Clear();
    EXPECT_EQ(List->Count(), 1);
    List->LoadFromStringList(Lines);
    ASSERT_EQ(List->Count(), 3);
    // Checks the middle row, which carries the inactive flag and the character class.
    ExpectSameCriterion(*List->FilterItemList().Items(1), *Name, "lines");
}

// Each high-resolution case scales 9 points by ppi / 96. For example, 120 ppi gives 9 * 120 / 96 =
// 11.25 points, and 192 ppi gives 18 points.
TEST(FilterRowTest, TheTextFieldShowsItsWholeLineAtEveryFontSizeAndScreenResolution)
{
    // The screen's pixels per inch and the page font's point size there (the system font grows with the screen).
    const struct {
        int Ppi;
        qreal Points;
    } Cases[] = {{96, 8}, {96, 9}, {96, 10}, {96, 12}, {96, 16}, {120, 11.25}, {144, 13.5}, {192, 18}};
    // The destructor clears the resolution override even when an ASSERT leaves the loop early, so
    // later tests run unscaled.
    struct TPpiReset {
        ~TPpiReset() { SetPixelsPerInchOverride(0); }
    } Reset;
    for (const auto &Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.Ppi << " ppi, " << Case.Points << " pt");
        SetPixelsPerInchOverride(Case.Ppi);
        // A new form per case makes the whole layout be built at that resolution and font size.
        QWidget Form;
        QFont Font = Form.font();
        Font.setPointSizeF(Case.Points);
        Form.setFont(Font);
        Form.resize(600, 500);
        auto *List = new TZYQFilter(&Form);
        List->setGeometry(10, 10, 500, 450);
        List->ItemSettings().SetPageColors();
        List->DataList().Add(sokName, GetPropertyShortCaption(sokName));
        finishLoading(&Form);
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        TFilterItemList Items;
        for (int I = 0; I < 2; ++I)
            Items.Add(Criterion(sokName, cmpContainsStr, QStringLiteral("gjpqy_")));
        List->SetFilterItemList(Items);
        QCoreApplication::processEvents();

        const TFilterListItem &Row = *List->Items(0);
        const QLineEdit *Edit = Row.Edit()->Edit();
        ASSERT_TRUE(Edit->isVisible());
        const QFontMetrics Metrics(Edit->font());
        // The field must be at least one line of text high in its own font.
        EXPECT_GE(Edit->height(), Metrics.ascent() + Metrics.descent());
        // No part of the row cuts the field.
        QRect Shown = Edit->rect();
        // Walks from the edit up to the viewport, moving the rectangle into each parent's
        // coordinates and clipping it to that parent. Any ancestor that cuts off part of the field
        // shrinks Shown.
        for (const QWidget *W = Edit; W != List->viewport(); W = W->parentWidget())
            Shown = Shown.translated(W->pos()).intersected(W->parentWidget()->rect());
        EXPECT_EQ(Shown.height(), Edit->height());
        EXPECT_EQ(Shown.width(), Edit->width());
        // The rows do not overlap.
        EXPECT_GE(List->Items(1)->y(), Row.y() + Row.height());
        // ScaleValue(89) is the least row height at each resolution.
        EXPECT_GE(Row.height(), ScaleValue(89));
    }
}

TEST_F(FilterTest, UpdateLanguageTranslatesAndKeepsTheChoices)
{
    const auto Name = Criterion(sokName, cmpStartsType, QString(), suByte, chtUpper);
    const auto Size = Criterion(sokSize, cmpGreaterThan, "5", suMegaByte);
    Write({Name.get(), Size.get()});
    // The captions are read into locals before German is restored, so later tests still see German
    // while these checks test the English texts.
    LanguageManager->Load(QStringLiteral(QUILLON_BINARY_DIR "/languages.xml"));
    LanguageManager->SetLanguage(lngEn);
    List->UpdateLanguage();
    const QString Compare = Row(0).LblCompare()->Text();
    const QString TypeLink = Row(0).LblCompareType()->Text();
    const QString CharType = Row(0).DBtnCharType()->Text();
    const QString Greater = Row(1).LblCompare()->Text();
    LanguageManager->SetLanguage(lngDe);
    EXPECT_EQ(Compare, QStringLiteral("Starts with"));
    EXPECT_EQ(TypeLink, QStringLiteral("<Character type>"));
    EXPECT_EQ(CharType, QStringLiteral("Upper-case letter"));
    EXPECT_EQ(Greater, QStringLiteral("Is greater than"));
    // The row reports cmpStartsStr as its compare caption id even though the criterion reads back
    // as cmpStartsType.
    EXPECT_EQ(Row(0).CompareTextId(), cmpStartsStr);
    EXPECT_EQ(Row(1).CompareTextId(), cmpGreaterThan);
    ExpectSameCriterion(*List->FilterItemList().Items(0), *Name, "after translation");
}

TEST_F(FilterTest, UpdateCaptionsOffersTheComparisonsOfTheDefaultProperty)
{
    Row().SetFilterItem(*Criterion(sokSize, cmpGreaterThan, "5", suMegaByte));
    List->ItemSettings().SetDefaultTextId(sokName);
    // UpdateCaptions moves the row to the new default property and its Contains comparison,
    // dropping the size criterion.
    List->UpdateCaptions();
    EXPECT_EQ(Row().CriteriaTextId(), sokName);
    EXPECT_EQ(Row().CompareTextId(), cmpContainsStr);
    EXPECT_EQ(ShownEditors(Row()), QStringLiteral("edit,typelink"));
}

} // namespace
