/*
 * Exercises the file filter. A TFilterItem tests one property of an IAmFilterable entry using a
 * compare type and a criterion text. A TFilterItemList accepts only when every active item
 * accepts. Values arrive as texts from GetData and are read by the property's value kind: text,
 * integer, byte size scaled by a unit, date-time or boolean. The tests also pin the published
 * names used to copy and serialise items, the list's line format, the compare types offered per
 * value kind, captions in two languages, and the Unicode character classes.
 */
#include "QEM.RTL.FileProperties.Filter.h"

#include "QEM.RTL.Meta.Date.h"
#include "QEM.RTL.Translation.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <map>

namespace {

// An entry whose values are given by the test; every property it is asked for is recorded.
class TFakeEntry : public IAmFilterable {
public:
    TFakeEntry() = default;
    // Fills one property. Any other property answers an empty string.
    TFakeEntry(TFileProperty AProperty, const QString &AValue) { Values[AProperty] = AValue; }

    // Counts every lookup, including misses. Tests use this to prove that a criterion never read
    // the entry, or read it only once.
    QString GetData(TFileProperty AProperty) override
    {
        ++Asked;
        const auto It = Values.find(AProperty);
        return It != Values.end() ? It->second : QString();
    }

    // Keyed by property. The list test fills several properties on one entry.
    std::map<TFileProperty, QString> Values;
    int Asked = 0;
};

// One table row. Splitting is passed to IsValid and decides whether "|" separates alternatives.
// Unit and CharType have defaults, so only size and character-class rows need to set them.
struct TCase {
    TFileProperty Property;
    TCompareType Compare;
    const char *Text;
    const char *Value;
    bool Expected;
    bool Splitting = true;
    TSizeUnit Unit = suByte;
    TCharType CharType = chtDigit;
};

// Builds a fresh item from its defaults for every row, so no setting leaks from one row into the
// next. A failure names the property, compare type, text, value and splitting flag.
void RunCases(const std::vector<TCase> &ACases)
{
    for (const TCase &C : ACases) {
        TFilterItem Item;
        Item.SetFileProperty(C.Property);
        Item.SetCompareType(C.Compare);
        Item.SetText(QString::fromUtf8(C.Text));
        Item.SetSizeUnit(C.Unit);
        Item.SetCharType(C.CharType);
        // The entry holds only the tested property, so an item that read a different property
        // would see an empty value.
        TFakeEntry Entry(C.Property, QString::fromUtf8(C.Value));
        EXPECT_EQ(Item.IsValid(Entry, C.Splitting), C.Expected)
            << GetPropertyName(C.Property).toStdString() << " " << GetCompareTypeName(C.Compare).toStdString()
            << " text '" << C.Text << "' value '" << C.Value << "' splitting " << C.Splitting;
    }
}

TEST(FilterItem, StartsWithTheStoredDefaults)
{
    // These defaults are what a criterion loaded without those lines keeps, as the load test
    // relies on.
    TFilterItem Item;
    EXPECT_EQ(Item.FileProperty(), sokNone);
    EXPECT_EQ(Item.CompareType(), cmpUnknown);
    EXPECT_EQ(Item.SizeUnit(), suByte);
    EXPECT_TRUE(Item.Text().isEmpty());
    EXPECT_EQ(Item.CharType(), chtDigit);
    EXPECT_FALSE(Item.WholeWordsOnly());
    EXPECT_TRUE(Item.IgnoreCase());
    EXPECT_TRUE(Item.Active());
}

TEST(FilterItem, NoPropertyOrUnknownCompareAcceptsEverything)
{
    TFilterItem Item;
    // Evaluated on "x", cmpIsEmpty would refuse, so acceptance shows that a missing property
    // short-circuits before any lookup.
    Item.SetCompareType(cmpIsEmpty);
    TFakeEntry Entry(sokName, QStringLiteral("x"));
    EXPECT_TRUE(Item.IsValid(Entry, true));
    EXPECT_EQ(Entry.Asked, 0) << "a criterion without property does not ask the object";
    // Unknown and out-of-range compare types accept. So does a property with no value kind,
    // whatever the comparison.
    RunCases({
        {sokName, cmpUnknown, "zzz", "abc", true},
        {sokSize, cmpUnknown, "zzz", "abc", true},
        {sokCreationDateDayOfWeek, cmpIsEqual, "1", "2", true}, // no value kind: nothing to compare
        {sokCreationDateDayOfWeek, cmpLessThan, "1", "2", true},
        {sokName, TCompareType(77), "a", "b", true},
    });
}

TEST(FilterItem, TextTypesOnTextValues)
{
    // Line breaks always separate alternatives, with CR LF as one break, while "|" does so only
    // when splitting is on. A text with no non-empty line accepts under every compare type shown,
    // including equality and ordering. A positive type accepts if any alternative matches; its
    // negation accepts only if none does.
    RunCases({
        // contains, case ignored, alternatives split at "|" only when splitting is allowed
        {sokName, cmpContainsStr, "a|b", "xbx", true},
        {sokName, cmpContainsStr, "a|b", "xbx", false, false},
        {sokName, cmpContainsStr, "a|b", "1a|b2", true, false},
        {sokName, cmpContainsStr, "a\r\nb", "xbx", true, false},
        {sokName, cmpContainsStr, "REPORT", "my report.pdf", true},
        {sokName, cmpContainsStr, "", "anything", true},
        {sokName, cmpContainsStr, "\n\n", "anything", true},
        {sokName, cmpContainsStr, "q", "", false},
        {sokName, cmpContainsStr, "ß", "STRASSE", false}, // per-character case mapping
        {sokName, cmpContainsStr, "ä", "BÄR", true},
        {sokName, cmpContainsNotStr, "a\nb", "xbx", false},
        {sokName, cmpContainsNotStr, "a\nb", "xyz", true},
        {sokName, cmpContainsNotStr, "", "abc", true},
        {sokName, cmpStartsStr, "rep", "Report.txt", true},
        {sokName, cmpStartsStr, "port", "Report.txt", false},
        {sokName, cmpStartsStr, "x|rep", "Report.txt", true},
        {sokName, cmpStartsNotStr, "rep", "Report.txt", false},
        {sokName, cmpStartsNotStr, "x|y", "Report.txt", true},
        {sokName, cmpEndsStr, "TXT", "Report.txt", true},
        {sokName, cmpEndsStr, "rep", "Report.txt", false},
        {sokName, cmpEndsNotStr, "pdf|doc", "Report.txt", true},
        {sokName, cmpEndsNotStr, "pdf|txt", "Report.txt", false},
        // equality is case-sensitive whatever IgnoreCase says
        {sokName, cmpIsEqualToStr, "Report", "Report", true},
        {sokName, cmpIsEqualToStr, "report", "Report", false},
        {sokName, cmpIsEqualToStr, "a|Report", "Report", true},
        {sokName, cmpIsEqualToStr, "", "Report", true},
        {sokName, cmpIsUnequalToStr, "report", "Report", true},
        {sokName, cmpIsUnequalToStr, "Report", "Report", false},
        {sokName, cmpIsUnequalToStr, "x|Report", "Report", false},
        // empty tests ignore the text
        {sokName, cmpIsEmpty, "whatever", "", true},
        {sokName, cmpIsEmpty, "", "x", false},
        {sokName, cmpIsNotEmpty, "", "x", true},
        {sokName, cmpIsNotEmpty, "x", "", false},
        // numeric types on a text property fail on every non-empty line
        {sokName, cmpIsEqual, "abc", "abc", false},
        {sokName, cmpIsUnequal, "abc", "xyz", false},
        {sokName, cmpLessThan, "b", "a", false},
        {sokName, cmpGreaterThanOrEqual, "", "a", true},
    });
}

// Extension lines get a leading dot unless they already have one. So ends-with "jpg" needs ".jpg",
// and ".xjpg" fails. Contains and not-contains use the bare line, so "jpg" is found inside
// ".xjpg". Equality stays case-sensitive, and the name property gets no dot.
TEST(FilterItem, ExtensionLinesGetTheirDotExceptForContains)
{
    RunCases({
        {sokExtension, cmpIsEqualToStr, "jpg", ".jpg", true},
        {sokExtension, cmpIsEqualToStr, "jpg", ".JPG", false},
        {sokExtension, cmpIsEqualToStr, ".jpg", ".jpg", true},
        {sokExtension, cmpIsEqualToStr, "png|jpg", ".jpg", true},
        {sokExtension, cmpEndsStr, "jpg", ".jpg", true},
        {sokExtension, cmpEndsStr, "jpg", ".xjpg", false},
        {sokExtension, cmpStartsStr, "tar", ".tar.gz", true},
        {sokExtension, cmpContainsStr, "jpg", ".xjpg", true},
        {sokExtension, cmpContainsNotStr, "jpg", ".xjpg", true},
        {sokExtension, cmpContainsNotStr, "jpg", ".jpg", false},
        {sokExtension, cmpIsUnequalToStr, "jpg", ".jpg", false},
        {sokName, cmpIsEqualToStr, "jpg", ".jpg", false},
    });
}

TEST(FilterItem, WholeWordsAndCaseSwitches)
{
    TFilterItem Item;
    Item.SetFileProperty(sokName);
    Item.SetCompareType(cmpContainsStr);
    Item.SetText(QStringLiteral("cat"));
    // With whole words on, "cat" inside "concatenate" does not count, but the separate word "cat"
    // does.
    Item.SetWholeWordsOnly(true);
    TFakeEntry Words(sokName, QStringLiteral("concatenate the cat"));
    TFakeEntry Inside(sokName, QStringLiteral("concatenate"));
    EXPECT_TRUE(Item.IsValid(Words, true));
    EXPECT_FALSE(Item.IsValid(Inside, true));
    // Only the compare type changes here; whole words stays on. Starts-with now also needs a word
    // end, so "cats" refuses.
    Item.SetCompareType(cmpStartsStr);
    TFakeEntry Start(sokName, QStringLiteral("cats"));
    EXPECT_FALSE(Item.IsValid(Start, true));
    Item.SetWholeWordsOnly(false);
    // With IgnoreCase off, contains becomes case-sensitive and "Cat" no longer holds "cat".
    Item.SetIgnoreCase(false);
    TFakeEntry Upper(sokName, QStringLiteral("Cat"));
    EXPECT_FALSE(Item.IsValid(Upper, true));
}

TEST(FilterItem, CharacterClassTypes)
{
    // These types ignore the text and test the value's characters against CharType. On an empty
    // value, contains and starts-with refuse and their negations accept. chtPunctExclAp leaves out
    // the apostrophe that chtPunct counts.
    RunCases({
        {sokName, cmpContainsType, "", "abc1", true, true, suByte, chtDigit},
        {sokName, cmpContainsType, "", "abc", false, true, suByte, chtDigit},
        {sokName, cmpContainsNotType, "", "abc", true, true, suByte, chtDigit},
        {sokName, cmpContainsNotType, "", "", true, true, suByte, chtDigit},
        {sokName, cmpStartsType, "", "Abc", true, true, suByte, chtUpper},
        {sokName, cmpStartsType, "", "abc", false, true, suByte, chtUpper},
        {sokName, cmpStartsType, "", "", false, true, suByte, chtUpper},
        {sokName, cmpStartsNotType, "", "", true, true, suByte, chtUpper},
        {sokName, cmpEndsType, "", "file.", true, true, suByte, chtPunct},
        {sokName, cmpEndsType, "", "file'", false, true, suByte, chtPunctExclAp},
        {sokName, cmpEndsNotType, "", "a b", true, true, suByte, chtSpace},
        {sokName, cmpEndsNotType, "", "a ", false, true, suByte, chtSpace},
        // character classes apply to numbers and dates as texts as well
        {sokSize, cmpContainsType, "", "1024", false, true, suByte, chtAlpha},
        {sokFileCount, cmpStartsType, "", "12", true, true, suByte, chtDigitGroup},
    });
}

TEST(FilterItem, IntegerRule)
{
    // Text and value are both read as 32-bit integers, and the value is the left side: less-than
    // "12" accepts 11. A value of 3000000000 does not fit, so it is unreadable. If either side is
    // unreadable, every ordering and equality refuses, while the string types still search the
    // digits.
    RunCases({
        {sokFileCount, cmpIsEqual, "12", "12", true},
        {sokFileCount, cmpIsEqual, "12", "13", false},
        {sokFileCount, cmpIsUnequal, "12", "13", true},
        {sokFileCount, cmpLessThan, "12", "11", true},
        {sokFileCount, cmpLessThan, "12", "12", false},
        {sokFileCount, cmpLessThanOrEqual, "12", "12", true},
        {sokFileCount, cmpGreaterThan, "-1", "0", true},
        {sokFileCount, cmpGreaterThanOrEqual, "12", "11", false},
        // unreadable numbers refuse every comparison, negations included
        {sokFileCount, cmpIsUnequal, "abc", "12", false},
        {sokFileCount, cmpIsUnequal, "12", "", false},
        {sokFileCount, cmpGreaterThan, "1", "3000000000", false}, // beyond 32 bits
        {sokFileCount, cmpContainsStr, "2", "123", true},
        {sokFileCount, cmpContainsNotStr, "2", "123", false},
    });
}

TEST(FilterItem, SizeRuleScalesAndSaturates)
{
    // The text is multiplied by the unit. 1 MB is 1048576 bytes, so 1048577 is greater and 1048576
    // is equal. 2 KB is 2048, so 2047 is less. Byte sizes past 32 bits compare normally. A product
    // beyond 64 bits saturates: 9e18 PB becomes the largest value, which the maximum size equals
    // but does not exceed. -9e9 PB becomes the lowest value, one below -9223372036854775807, so
    // that size is greater than it and 0 is not less.
    RunCases({
        {sokSize, cmpGreaterThan, "1", "1048577", true, true, suMegaByte},
        {sokSize, cmpGreaterThan, "1", "1048576", false, true, suMegaByte},
        {sokSize, cmpIsEqual, "1", "1048576", true, true, suMegaByte},
        {sokSize, cmpLessThan, "2", "2047", true, true, suKiloByte},
        {sokSize, cmpLessThanOrEqual, "5000000000", "5000000000", true},
        {sokSize, cmpIsUnequal, "1", "1", false, true, suByte},
        {sokSize, cmpGreaterThanOrEqual, "1", "x", false},
        // 9e18 PB is far beyond 64 bits: the criterion means "huge", never a wrapped negative size
        {sokSize, cmpGreaterThan, "9000000000000000000", "9223372036854775807", false, true, suPetaByte},
        {sokSize, cmpLessThanOrEqual, "9000000000000000000", "9223372036854775807", true, true, suPetaByte},
        {sokSize, cmpLessThan, "-9000000000", "0", false, true, suPetaByte},
        {sokSize, cmpGreaterThan, "-9000000000", "-9223372036854775807", true, true, suPetaByte},
    });
}

// The value as the entry shows it: in the process's date format, with or without the time.
QString Shown(int AYear, int AMonth, int ADay, int AHour = -1, int AMinute = 0, int ASecond = 0, int AMSec = 0)
{
    const QDate Date(AYear, AMonth, ADay);
    // A negative hour selects the date-only form, which the date rule reads as midnight of that
    // day.
    if (AHour < 0)
        return FormatDateTime(QStringLiteral("ddddd"), QDateToDateTime(Date));
    return FormatDateTime(QStringLiteral("ddddd tt"),
                          QDateTimeToDateTime(QDateTime(Date, QTime(AHour, AMinute, ASecond, AMSec))));
}

TEST(FilterItem, DateRuleComparesWholeSeconds)
{
    // Three values one second apart, around the criterion second 15:04:05 on 5 March 2024.
    const QString Same = Shown(2024, 3, 5, 15, 4, 5);
    const QString Before = Shown(2024, 3, 5, 15, 4, 4);
    const QString After = Shown(2024, 3, 5, 15, 4, 6);
    // The criterion must be the compact form yyyyMMddTHHmmss. The value is read in the process
    // date format and compared by whole seconds, so the value with 999 ms still equals. A date in
    // 1850, before day 0, still orders as earlier than day 0. An unreadable value, an empty value,
    // the dashed ISO form or month 13 make even unequal refuse.
    const struct {
        TCompareType Compare;
        const char *Text;
        QString Value;
        bool Expected;
    } Cases[] = {
        // the entry's date of the same second equals the criterion
        {cmpIsEqual, "20240305T150405", Same, true},
        {cmpIsUnequal, "20240305T150405", Same, false},
        {cmpLessThanOrEqual, "20240305T150405", Same, true},
        {cmpGreaterThanOrEqual, "20240305T150405", Same, true},
        {cmpLessThan, "20240305T150405", Same, false},
        {cmpGreaterThan, "20240305T150405", Same, false},
        {cmpIsEqual, "20240305T150405", Shown(2024, 3, 5, 15, 4, 5, 999), true},
        {cmpIsUnequal, "20240305T150405", Before, true},
        {cmpIsUnequal, "20240305T150405", After, true},
        {cmpLessThan, "20240305T150405", Before, true},
        {cmpGreaterThan, "20240305T150405", Before, false},
        {cmpGreaterThan, "20240305T150405", After, true},
        {cmpGreaterThan, "20240305T150405", Shown(2024, 3, 6), true},
        {cmpIsEqual, "20240305T000000", Shown(2024, 3, 5), true},
        {cmpLessThan, "20000101T000000", Shown(1999, 12, 31, 23, 59, 59), true},
        {cmpGreaterThan, "18991230T000000", Shown(1850, 6, 1, 12), false},
        {cmpLessThan, "18991230T000000", Shown(1850, 6, 1, 12), true},
        // unreadable values or criterion texts refuse
        {cmpIsUnequal, "20240305T150405", QStringLiteral("gestern"), false},
        {cmpIsUnequal, "20240305T150405", QString(), false},
        {cmpIsUnequal, "2024-03-05", Same, false},
        {cmpIsUnequal, "20241305T150405", Same, false},
    };
    for (const auto &C : Cases) {
        TFilterItem Item;
        Item.SetFileProperty(sokModificationDate);
        Item.SetCompareType(C.Compare);
        Item.SetText(QString::fromLatin1(C.Text));
        TFakeEntry Entry(sokModificationDate, C.Value);
        EXPECT_EQ(Item.IsValid(Entry, true), C.Expected)
            << GetCompareTypeName(C.Compare).toStdString() << " " << C.Text << " " << C.Value.toStdString();
    }
    // Regex types match a date value as its shown text, not as a time stamp.
    RunCases({{sokModificationDate, cmpMatchesRegex, "\\d", "05.03.2024 15:04:05", true}});
}

TEST(FilterItem, RegularExpressions)
{
    // Patterns are case-sensitive and searched anywhere in the value. "." matches no line break,
    // and "^" anchors only at the start of the value, not of a line. An empty value never matches
    // and its negation accepts. An invalid pattern counts as no match, so the negation accepts. A
    // value of 20001 characters with an alternation group must still match within the limits.
    RunCases({
        {sokName, cmpMatchesRegex, "^IMG_\\d{4}\\.jpg$", "IMG_0042.jpg", true},
        {sokName, cmpMatchesRegex, "^img", "IMG_0042.jpg", false}, // case-sensitive
        {sokName, cmpMatchesRegex, "\\d+", "abc", false},
        {sokName, cmpMatchesRegex, "a|b", "xbx", true, true}, // the pattern is never split at "|"
        {sokName, cmpMatchesRegex, "^...$", "äöü", true},     // characters, not bytes
        {sokName, cmpMatchesRegex, "a.b", "a\rb", false},     // every line break is a newline
        {sokName, cmpMatchesRegex, "^b", "a\nb", false},
        {sokName, cmpMatchesRegex, "", "abc", true},
        {sokName, cmpMatchesRegex, "x*", "", false}, // an empty value never matches
        {sokName, cmpDoesNotContainRegex, "x*", "", true},
        {sokName, cmpDoesNotContainRegex, "\\d", "abc", true},
        {sokName, cmpDoesNotContainRegex, "\\d", "a1c", false},
        // an invalid pattern is no match
        {sokName, cmpMatchesRegex, "(unclosed", "(unclosed", false},
        {sokName, cmpDoesNotContainRegex, "(unclosed", "(unclosed", true},
        {sokName, cmpMatchesRegex, "[z-a]", "abc", false},
        {sokName, cmpMatchesRegex, "\\", "\\", false},
        // the limits leave room for long values
        {sokName, cmpMatchesRegex, "^(a|b)*c$", std::string(20000, 'a').append("c").c_str(), true},
        // numbers and dates are matched as their texts
        {sokSize, cmpMatchesRegex, "^10\\d\\d$", "1024", true},
    });
}

TEST(FilterItem, CatastrophicPatternGivesUpWithoutMatch)
{
    // The pattern backtracks exponentially on this 121-character value. The matcher's limits must
    // stop it, and giving up counts as no match, so the negation accepts.
    TFilterItem Item;
    Item.SetFileProperty(sokName);
    Item.SetCompareType(cmpMatchesRegex);
    Item.SetText(QStringLiteral("^(a|a?)+(b|\\1)*$|(x+x+)+y"));
    TFakeEntry Entry(sokName, QString(60, QLatin1Char('a')) + QLatin1Char('!') + QString(60, QLatin1Char('x')));
    QElapsedTimer Timer;
    Timer.start();
    EXPECT_FALSE(Item.IsValid(Entry, true));
    Item.SetCompareType(cmpDoesNotContainRegex);
    EXPECT_TRUE(Item.IsValid(Entry, true));
    // A hang guard, far above the few milliseconds the limits allow.
    EXPECT_LT(Timer.elapsed(), 20000);
}

TEST(FilterItem, TestItemsReadTheValueAsBoolean)
{
    // Each compare type is tried to show that the type and text are ignored for test properties.
    // Only "false" in any case and "0" refuse. "-1", "maybe" and an empty value accept.
    for (TCompareType Compare : {cmpUnknown, cmpIsEmpty, cmpIsEqualToStr, cmpMatchesRegex, cmpContainsNotType})
        RunCases({
            {sokIsFile, Compare, "x", "True", true},
            {sokIsFile, Compare, "x", "true", true},
            {sokIsFile, Compare, "x", "False", false},
            {sokIsFile, Compare, "x", "FALSE", false},
            {sokIsFile, Compare, "x", "0", false},
            {sokIsFile, Compare, "x", "-1", true},
            {sokIsFile, Compare, "x", "maybe", true},
            {sokHasNoExifData, Compare, "x", "", true},
        });
}

TEST(FilterItem, AssignCopiesEveryValue)
{
    // Every setter moves its value away from the default, so a field that Assign misses shows up
    // in the published-text comparison.
    TFilterItem Source;
    Source.SetFileProperty(sokSize);
    Source.SetCompareType(cmpGreaterThan);
    Source.SetSizeUnit(suGigaByte);
    Source.SetText(QStringLiteral("2\nzwei"));
    Source.SetCharType(chtSpace);
    Source.SetWholeWordsOnly(true);
    Source.SetIgnoreCase(false);
    Source.SetActive(false);
    TFilterItem Copy;
    Copy.Assign(Source);
    for (const QString &Name : TFilterItem::PublishedNames())
        EXPECT_EQ(Copy.GetPublishedText(Name), Source.GetPublishedText(Name)) << Name.toStdString();
    // The eight published names cover every value set above.
    EXPECT_EQ(TFilterItem::PublishedNames().size(), 8);
}

TEST(FilterItem, ComparesCharTypeOnlyForTheSixClassTypes)
{
    TFilterItem Item;
    for (int I = 0; I < CompareTypeCount; ++I) {
        Item.SetCompareType(TCompareType(I));
        // Exactly the compare types from cmpContainsType to cmpEndsNotType, inclusive, use
        // CharType.
        EXPECT_EQ(Item.ComparesCharType(), I >= cmpContainsType && I <= cmpEndsNotType) << I;
    }
}

TEST(FilterItemList, EveryActiveCriterionMustAcceptInOrder)
{
    // Items are tested in list order, and the first refusal ends the check.
    TFilterItemList List;
    TFakeEntry Entry;
    Entry.Values[sokName] = QStringLiteral("photo.jpg");
    Entry.Values[sokSize] = QStringLiteral("2048");
    EXPECT_TRUE(List.IsValid(Entry, true)) << "an empty list accepts";

    // Add returns the list's own item. Editing it later changes what the list tests.
    TFilterItem *Refusing = List.Add();
    Refusing->SetFileProperty(sokName);
    Refusing->SetCompareType(cmpStartsStr);
    Refusing->SetText(QStringLiteral("video"));
    Refusing->SetActive(false);
    EXPECT_TRUE(List.IsValid(Entry, true)) << "inactive criteria are skipped";

    TFilterItem *Size = List.Add();
    Size->SetFileProperty(sokSize);
    Size->SetCompareType(cmpGreaterThan);
    Size->SetText(QStringLiteral("1"));
    Size->SetSizeUnit(suKiloByte);
    EXPECT_TRUE(List.IsValid(Entry, true));

    Refusing->SetActive(true);
    // With the refusing item first, only its name lookup happens, so the size item never reads the
    // entry.
    Entry.Asked = 0;
    EXPECT_FALSE(List.IsValid(Entry, true));
    EXPECT_EQ(Entry.Asked, 1) << "testing stops at the first refusal";

    TFilterItemList Copy;
    // The existing item in Copy is replaced: Assign leaves exactly the source's items, as separate
    // objects.
    Copy.Add();
    Copy.Assign(List);
    ASSERT_EQ(Copy.Count(), 2);
    EXPECT_NE(Copy.Items(0), List.Items(0));
    EXPECT_EQ(Copy.Items(1)->SizeUnit(), suKiloByte);
    EXPECT_FALSE(Copy.IsValid(Entry, true));
    // Deleting the copied refusing item leaves only the size item, and 2048 bytes exceeds 1 KB.
    // The source list keeps both items.
    Copy.Delete(0);
    EXPECT_TRUE(Copy.IsValid(Entry, true));
    EXPECT_EQ(List.IndexOf(Size), 1);
}

TEST(FilterItemList, LineFormatRoundTrip)
{
    TFilterItemList List;
    TFilterItem *A = List.Add();
    A->SetFileProperty(sokExtension);
    A->SetCompareType(cmpIsUnequalToStr);
    A->SetText(QStringLiteral("jpg|png: Bilder"));
    A->SetActive(false);
    TFilterItem *B = List.Add();
    B->SetFileProperty(sokSize);
    B->SetCompareType(cmpGreaterThanOrEqual);
    B->SetSizeUnit(suTeraByte);
    B->SetText(QStringLiteral("3"));
    B->SetCharType(chtAlnumGroup);
    B->SetWholeWordsOnly(true);
    B->SetIgnoreCase(false);

    // Saving replaces the earlier content, so "old" disappears. Each item is written as <Item>,
    // then one Name:Value line per requested name in the given order, then </Item>. The text is
    // written as is, "|" and ":" included.
    QStringList Lines{QStringLiteral("old")};
    List.SaveToStringList(Lines, TFilterItem::PublishedNames());
    const QStringList Expected{
        "<Item>",
        "FileProperty:sokExtension",
        "CompareType:cmpIsUnequalToStr",
        "SizeUnit:suByte",
        "Text:jpg|png: Bilder",
        "CharType:chtDigit",
        "WholeWordsOnly:False",
        "IgnoreCase:True",
        "Active:False",
        "</Item>",
        "<Item>",
        "FileProperty:sokSize",
        "CompareType:cmpGreaterThanOrEqual",
        "SizeUnit:suTeraByte",
        "Text:3",
        "CharType:chtAlnumGroup",
        "WholeWordsOnly:True",
        "IgnoreCase:False",
        "Active:True",
        "</Item>",
    };
    EXPECT_EQ(Lines, Expected);

    // Loading also replaces the item already in the list.
    TFilterItemList Back;
    Back.Add();
    Back.LoadFromStringList(Lines);
    ASSERT_EQ(Back.Count(), 2);
    for (int I = 0; I < 2; ++I)
        for (const QString &Name : TFilterItem::PublishedNames())
            EXPECT_EQ(Back.Items(I)->GetPublishedText(Name), List.Items(I)->GetPublishedText(Name))
                << I << " " << Name.toStdString();

    QStringList Some;
    // Only the requested names are written, in the order given.
    List.SaveToStringList(Some, {QStringLiteral("CompareType"), QStringLiteral("Active")});
    EXPECT_EQ(Some, (QStringList{"<Item>", "CompareType:cmpIsUnequalToStr", "Active:False", "</Item>", "<Item>",
                                 "CompareType:cmpGreaterThanOrEqual", "Active:True", "</Item>"}));
}

TEST(FilterItemList, LoadDropsCriteriaThatCannotBeBuilt)
{
    TFilterItemList List;
    // A line splits at its first colon, and names and values parse ignoring case. Unknown names
    // and lines without a colon are skipped, but a known name with an unparsable value drops the
    // whole item. </Item> builds from the buffered lines without clearing them, so the next item
    // inherits sokName. Only <Item> empties the buffer, and missing values keep their defaults.
    List.LoadFromStringList({
        "<Item>",
        "FileProperty:sokName",
        "CompareType:cmpNoSuchType",
        "</Item>", // unknown value: dropped
        "<Item>",
        "Active:Vielleicht",
        "</Item>", // not a boolean: dropped
        "<Item>",
        "FileProperty:sokBogus",
        "</Item>", // unknown property: dropped
        "<Item>",
        "FileProperty:sokname",
        "Colour:blue",
        "no colon here",
        "Text:a:b",
        "active:false",
        "</Item>", // kept
        "CompareType:cmpIsEmpty",
        "</Item>", // a leftover buffer builds one more
        "<Item>",
        "CompareType:cmpContainsStr",
        "<Item>",
        "Text:x",
        "</Item>", // "<Item>" empties the buffer
    });
    ASSERT_EQ(List.Count(), 3);
    EXPECT_EQ(List.Items(0)->FileProperty(), sokName);
    EXPECT_EQ(List.Items(0)->Text(), QStringLiteral("a:b"));
    EXPECT_FALSE(List.Items(0)->Active());
    EXPECT_EQ(List.Items(0)->CompareType(), cmpUnknown);
    EXPECT_EQ(List.Items(1)->FileProperty(), sokName);
    EXPECT_EQ(List.Items(1)->CompareType(), cmpIsEmpty);
    EXPECT_EQ(List.Items(2)->CompareType(), cmpUnknown);
    EXPECT_EQ(List.Items(2)->Text(), QStringLiteral("x"));
}

TEST(FilterUtils, CompareTypesOfEachValueKind)
{
    // Text offers the string, emptiness and regex types. Integers, sizes and dates share one set:
    // contains, not-contains, equality, the four orderings and the regexes. No value kind offers
    // nothing, and the character-class types are in neither set.
    const TCompareTypes Text = GetCompareTypesOfKind(pvkText);
    const TCompareTypes Number = GetCompareTypesOfKind(pvkInteger);
    EXPECT_TRUE(GetCompareTypesOfKind(pvkNone).IsEmpty());
    EXPECT_EQ(GetCompareTypesOfKind(pvkSize), Number);
    EXPECT_EQ(GetCompareTypesOfKind(pvkDateTime), Number);
    for (int I = 0; I < CompareTypeCount; ++I) {
        const TCompareType T = TCompareType(I);
        const bool InText = (T >= cmpContainsStr && T <= cmpIsUnequalToStr) || T == cmpIsEmpty || T == cmpIsNotEmpty ||
                            T == cmpMatchesRegex || T == cmpDoesNotContainRegex;
        const bool InNumber = T == cmpContainsStr || T == cmpContainsNotStr || T == cmpIsEqual || T == cmpIsUnequal ||
                              (T >= cmpLessThan && T <= cmpGreaterThanOrEqual) || T == cmpMatchesRegex ||
                              T == cmpDoesNotContainRegex;
        EXPECT_EQ(Text.Contains(T), InText) << I;
        EXPECT_EQ(Number.Contains(T), InNumber) << I;
    }
}

TEST(FilterUtils, NamesAndCaptions)
{
    const struct {
        TCompareType Type;
        int Ordinal;
        const char *Name, *German, *English;
    } Cases[] = {
        {cmpUnknown, 0, "cmpUnknown", "", ""},
        {cmpContainsStr, 1, "cmpContainsStr", "Enthält", "Contains"},
        {cmpIsUnequalToStr, 8, "cmpIsUnequalToStr", "Entspricht nicht", "Does not equal"},
        {cmpGreaterThan, 15, "cmpGreaterThan", "Ist größer als", "Is greater than"},
        {cmpContainsType, 17, "cmpContainsType", "Enthält", "Contains"},
        {cmpEndsNotType, 22, "cmpEndsNotType", "Endet nicht mit", "Does not end with"},
        {cmpDoesNotContainRegex, 24, "cmpDoesNotContainRegex", "Enthält nicht Regex-Muster",
         "Does not contain regex pattern"},
    };
    for (const auto &C : Cases) {
        // The ordinals are pinned, so inserting a compare type fails here. Names parse ignoring
        // case, and a failed parse leaves the output unchanged. German is the default caption
        // language, and the class types reuse the string types' captions.
        EXPECT_EQ(int(C.Type), C.Ordinal);
        EXPECT_EQ(GetCompareTypeName(C.Type), QString::fromLatin1(C.Name));
        TCompareType Back = cmpIsEmpty;
        EXPECT_TRUE(CompareTypeFromName(QString::fromLatin1(C.Name).toUpper(), Back));
        EXPECT_EQ(Back, C.Type);
        EXPECT_EQ(GetCompareTypeCaptions(C.Type), QString::fromUtf8(C.German));
    }
    TCompareType Unchanged = cmpIsEmpty;
    EXPECT_FALSE(CompareTypeFromName(QStringLiteral("cmpIsEmptyX"), Unchanged));
    EXPECT_EQ(Unchanged, cmpIsEmpty);

    // The language manager is shared state, so German is set back afterwards for the tests that
    // follow.
    LanguageManager->Load(QStringLiteral(QUILLON_BINARY_DIR "/languages.xml"));
    LanguageManager->SetLanguage(lngEn);
    for (const auto &C : Cases)
        EXPECT_EQ(GetCompareTypeCaptions(C.Type), QString::fromUtf8(C.English)) << C.Name;
    LanguageManager->SetLanguage(lngDe);
}

TEST(StringsLib, CharacterClassesByUnicodeCategory)
{
    const struct {
        const char *Char;
        TCharType Type;
        bool Expected;
    } Cases[] = {
        {"7", chtDigit, true},        {"٣", chtDigit, true},       {"²", chtDigit, false},
        {"x", chtDigit, false},       {"ß", chtAlpha, true},       {"1", chtAlpha, false},
        {"a", chtLower, true},        {"A", chtLower, false},      {"Ä", chtUpper, true},
        {"ä", chtUpper, false},       {"5", chtAlnum, true},       {"é", chtAlnumGroup, true},
        {"-", chtAlnum, false},       {"!", chtPunct, true},       {"'", chtPunct, true},
        {"'", chtPunctExclAp, false}, {"«", chtPunctExclAp, true}, {"+", chtPunct, false},
        {" ", chtSpace, true},        {"\t", chtSpace, true},      {"_", chtSpace, false},
        {"9", chtDigitGroup, true},   {"b", chtAlphaGroup, true},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(IsCharOfType(QString::fromUtf8(C.Char).at(0), C.Type), C.Expected)
            << C.Char << " " << GetCharTypeName(C.Type).toStdString();
    // An out-of-range class matches nothing. An empty string neither contains, starts with nor
    // ends with any class.
    EXPECT_FALSE(IsCharOfType(QLatin1Char('1'), TCharType(42)));
    EXPECT_FALSE(ContainsCharType(QString(), chtDigit));
    EXPECT_TRUE(ContainsCharType(QStringLiteral("ab3"), chtDigit));
    EXPECT_FALSE(StartsWithCharType(QStringLiteral("ab3"), chtDigit));
    EXPECT_TRUE(EndsWithCharType(QStringLiteral("ab3"), chtDigit));
    EXPECT_FALSE(EndsWithCharType(QString(), chtDigit));
    TCharType Back = chtDigit;
    // Class names parse ignoring case.
    EXPECT_TRUE(CharTypeFromName(QStringLiteral("chtpunctexclap"), Back));
    EXPECT_EQ(Back, chtPunctExclAp);
    // chtAlnumGroup's ordinal is fixed at 10, so reordering the classes fails here.
    EXPECT_EQ(int(chtAlnumGroup), 10);
}

} // namespace
