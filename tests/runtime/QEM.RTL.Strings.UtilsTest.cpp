/*
 * Tests assorted string helpers: case mapping that keeps the length, cutting and copying around
 * characters and markers, whole-word searches, millisecond and date texts, text measurement in
 * pixels, natural comparison by digit runs, and case-ignoring lookups in string arrays. Each test
 * pins behaviour through fixed input and expected output, with no state shared between tests.
 */
#include "QEM.RTL.Strings.Utils.h"

#include <QDateTime>
#include <QFont>
#include <QLocale>

#include <gtest/gtest.h>

TEST(StringsCase, MapsCharacterByCharacterAndKeepsTheLength)
{
    // ß has no single upper-case character, so it stays ß and the length is kept.
    EXPECT_EQ(UpperCaseText(QStringLiteral("Straße äöü")), QStringLiteral("STRAßE ÄÖÜ"));
    EXPECT_EQ(LowerCaseText(QStringLiteral("ÄÖÜ ABC")), QStringLiteral("äöü abc"));
    // A supplementary-plane letter (Deseret) maps as one character.
    const QString Deseret = QString::fromUcs4(U"\U00010428x");
    // U+10428 maps to U+10400 as one character, even though each takes a surrogate pair in a
    // QString.
    EXPECT_EQ(UpperCaseText(Deseret), QString::fromUcs4(U"\U00010400X"));
    EXPECT_TRUE(IsLetterOrDigit(QChar(u'ß')));
    EXPECT_TRUE(IsLetterOrDigit(QChar(u'٣')));  // Arabic-Indic digit three
    EXPECT_FALSE(IsLetterOrDigit(QChar(u'²'))); // a number, but no decimal digit
    EXPECT_FALSE(IsLetterOrDigit(QChar(u'_')));
}

TEST(StringsCut, CutsAndCopiesAroundCharacters)
{
    const QString Path = QStringLiteral("/home/u/a.tar.gz");
    EXPECT_EQ(CutLeft(QStringLiteral("abcdef"), 2), QStringLiteral("cdef"));
    // Cutting more characters than the text has gives an empty string.
    EXPECT_EQ(CutLeft(QStringLiteral("ab"), 5), QString());
    EXPECT_EQ(CutRight(QStringLiteral("abcdef"), 2), QStringLiteral("abcd"));
    EXPECT_EQ(CutRight(QStringLiteral("ab"), 5), QString());
    // Removes as many characters as the first argument has, 5 here, from the start of the second,
    // whatever they are.
    EXPECT_EQ(CutLeftByLengthOf(QStringLiteral("/home"), QStringLiteral("/home/u")), QStringLiteral("/u"));
    EXPECT_EQ(CopyFromChar(u'.', Path), QStringLiteral(".tar.gz"));
    // The true flag searches for the last occurrence instead of the first; with no occurrence the
    // whole text comes back.
    EXPECT_EQ(CopyFromChar(u'.', Path, true), QStringLiteral(".gz"));
    EXPECT_EQ(CopyFromChar(u'#', Path), Path);
    EXPECT_EQ(TextAfterChar(u'.', Path, true), QStringLiteral("gz"));
    EXPECT_EQ(TextAfterChar(u'#', QStringLiteral("abc")), QStringLiteral("bc"));
    // CopyToLastChar keeps the character and TextBeforeLastChar drops it; both return the whole
    // text when it is absent.
    EXPECT_EQ(CopyToLastChar(u'/', Path), QStringLiteral("/home/u/"));
    EXPECT_EQ(CopyToLastChar(u'#', Path), Path);
    EXPECT_EQ(TextBeforeLastChar(u'/', Path), QStringLiteral("/home/u"));
    EXPECT_EQ(TextBeforeLastChar(u'#', Path), Path);
    EXPECT_EQ(EnsureStartsWith(QStringLiteral("jpg"), u'.'), QStringLiteral(".jpg"));
    EXPECT_EQ(EnsureStartsWith(QStringLiteral(".jpg"), u'.'), QStringLiteral(".jpg"));
    // The first character is compared regardless of case, so "Xy" already counts as starting with
    // 'x'.
    EXPECT_EQ(EnsureStartsWith(QStringLiteral("Xy"), u'x'), QStringLiteral("Xy"));
    EXPECT_EQ(EnsureStartsWith(QString(), u'.'), QStringLiteral("."));
}

TEST(StringsCut, ExtractsBetweenMarkers)
{
    const struct {
        const char16_t *Text, *Start, *End, *Expected;
    } Cases[] = {
        {u"a[bc]d", u"[", u"]", u"bc"}, {u"a[]d", u"[", u"]", u""}, {u"<b>x</b><b>y</b>", u"<b>", u"</b>", u"x"},
        {u"abc]d", u"[", u"]", u""},  // no start marker, though the end marker occurs
        {u"a[bcd", u"[", u"]", u""},  // no end marker
        {u"a]b[c]", u"[", u"]", u""}, // the first end marker stands before the start marker
        {u"a[]", u"[]", u"]", u""},   // the end marker overlaps the start marker
    };
    // The result is the text between the first start marker and the first end marker; when either
    // is missing, or the end marker does not begin after the start marker ends, it is empty.
    for (const auto &Case : Cases)
        EXPECT_EQ(
            ExtractBetween(QString::fromUtf16(Case.Text), QString::fromUtf16(Case.Start), QString::fromUtf16(Case.End)),
            QString::fromUtf16(Case.Expected))
            << QString::fromUtf16(Case.Text).toStdString();
}

TEST(StringsWords, WholeWordRule)
{
    const struct {
        const char16_t *Word, *Text;
        int Pos;
        bool Expected;
    } Cases[] = {
        {u"cat", u"cat", 1, true},    {u"cat", u"a cat.", 3, true}, {u"cat", u"concat", 4, false},
        {u"cat", u"cats", 1, false},  {u"cat", u"cat_2", 1, true},  {u"cat", u"3cat", 2, false},
        {u".cat", u"x.cat", 2, true}, {u"cat!", u"cat!x", 1, true}, {u"über", u"grüber", 3, false},
        {u"ß", u"Maß", 3, false},     {u"ß", u"- ß -", 3, true},    {u"cat", u"cat", 2, false},
    };
    // Pos is 1-based. A side is checked only when the word's edge character there is a letter or
    // digit, so ".cat" after 'x' and "cat!" before 'x' still count; an underscore does not join a
    // word, but letters outside ASCII do.
    for (const auto &Case : Cases)
        EXPECT_EQ(IsWholeWordAt(QString::fromUtf16(Case.Word), QString::fromUtf16(Case.Text), Case.Pos), Case.Expected)
            << QString::fromUtf16(Case.Word).toStdString() << " in " << QString::fromUtf16(Case.Text).toStdString();
}

TEST(StringsWords, ContainsStartsAndEndsWith)
{
    const struct {
        const char16_t *Word, *Text;
        bool IgnoreCase, WholeWords;
        bool Contains, Starts, Ends;
    } Cases[] = {
        {u"cat", u"Concat Cat", false, false, true, false, false},
        {u"cat", u"Concat Cat", true, false, true, false, true},
        {u"cat", u"Concat Cat", true, true, true, false, true},
        {u"cat", u"concat cats", false, true, false, false, false},
        // The whole-word search goes on after a hit that is not a whole word.
        {u"ab", u"xab ab", false, true, true, false, true},
        {u"straße", u"STRAßE 1", true, true, true, true, false},
        {u"STRASSE", u"Straße", true, false, false, false, false},
        {u"Datei", u"Dateiname", false, true, false, false, false},
        {u"Datei", u"Dateiname", false, false, true, true, false},
        {u"", u"abc", true, false, false, false, false},
        {u"abcd", u"abc", true, false, false, false, false},
    };
    for (const auto &Case : Cases) {
        const QString Word = QString::fromUtf16(Case.Word), Text = QString::fromUtf16(Case.Text);
        const std::string Label = Word.toStdString() + " in " + Text.toStdString();
        // An empty word and one longer than the text are never found, and with case ignored ß and
        // SS still differ.
        EXPECT_EQ(TextContains(Word, Text, Case.IgnoreCase, Case.WholeWords), Case.Contains) << Label;
        EXPECT_EQ(StartsWithText(Word, Text, Case.IgnoreCase, Case.WholeWords), Case.Starts) << Label;
        EXPECT_EQ(EndsWithText(Word, Text, Case.IgnoreCase, Case.WholeWords), Case.Ends) << Label;
    }
}

TEST(StringsTime, MillisecondTexts)
{
    EXPECT_EQ(MSecsToHMSText(0), QStringLiteral("00h 00m 00s"));
    EXPECT_EQ(MSecsToHMSText(5 * 3600000 + 3 * 60000 + 9 * 1000 + 999), QStringLiteral("05h 03m 09s"));
    EXPECT_EQ(MSecsToHMS(3723000), QStringLiteral("01:02:03"));
    // Hours are not wrapped at 24: 123 hours stay 123.
    EXPECT_EQ(MSecsToHMS(int64_t(123) * 3600000 + 59000), QStringLiteral("123:00:59"));

    const struct {
        int64_t MSecs;
        const char *Expected;
    } Minutes[] = {
        {150000, "2"}, {90000, "2"}, {210000, "4"}, {29999, "0"}, {30000, "0"}, {89999, "1"}, {3600000, "60"},
    };
    for (const auto &Case : Minutes)
        EXPECT_EQ(MSecsToMinutesText(Case.MSecs), QString::fromLatin1(Case.Expected)) << Case.MSecs;
}

TEST(StringsTime, DisplayTextIsShortDateAndLongTime)
{
    const TDateTime Value = QDateTimeToDateTime(QDateTime(QDate(2024, 3, 5), QTime(15, 4, 5)));
    // Expects day.month.year with two-digit day and month, then hours, minutes and seconds.
    EXPECT_EQ(DateTimeToDisplayStr(Value), QStringLiteral("05.03.2024 15:04:05"));
}

TEST(StringsMeasure, TextWidthAndHeightInWholePixels)
{
    const QFont Arial(QStringLiteral("Arial"), 10);
    // The cell of Arial 10 pt at 96 dpi, as row heights have always been laid out with.
    EXPECT_EQ(MeasureTextHeight(Arial, QStringLiteral("ßA9g\\")), 16);
    // An empty text measures the same height as any other text, but zero width.
    EXPECT_EQ(MeasureTextHeight(Arial, QString()), 16);
    EXPECT_EQ(GetTextWidth(Arial, QString()), 0);

    const int Short = GetTextWidth(Arial, QStringLiteral("Datei"));
    const int Long = GetTextWidth(Arial, QStringLiteral("Dateiname"));
    EXPECT_GT(Short, 0);
    EXPECT_GT(Long, Short);
    QFont Bold = Arial;
    Bold.setBold(true);
    EXPECT_GE(GetTextWidth(Bold, QStringLiteral("Dateiname")), Long);
    QFont Large(QStringLiteral("Arial"), 20);
    EXPECT_GT(MeasureTextHeight(Large, QStringLiteral("x")), MeasureTextHeight(Arial, QStringLiteral("x")));
    // A font given in pixels measures as the same size in points at 96 dpi.
    QFont Pixels(QStringLiteral("Arial"));
    Pixels.setPixelSize(40);
    // 40 pixels at 96 dpi are 40 * 72 / 96 = 30 points.
    EXPECT_EQ(GetTextWidth(Pixels, QStringLiteral("Dateiname")),
              GetTextWidth(QFont(QStringLiteral("Arial"), 30), QStringLiteral("Dateiname")));
}

TEST(StringsCompareNatural, OrdersByDigitRuns)
{
    enum { Less = -1, Equal = 0, Greater = 1 };
    const struct {
        const char16_t *A, *B;
        bool IgnoreZeros;
        int Expected;
    } Cases[] = {
        {u"file9", u"file10", true, Less},
        {u"file9", u"file10", false, Less},
        {u"a7", u"a007", true, Equal},
        {u"a7", u"a007", false, Less}, // "a007" is one run without the zero flag
        {u"007", u"7", false, Equal},
        {u"007", u"7", true, Equal},
        {u"x10", u"x010", false, Less},
        {u"ABC", u"abc", true, Equal},
        {u"straße", u"STRAßE", true, Equal},
        {u"-1", u"1", true, Less}, // punctuation before numbers
        {u"1", u"a", true, Less},  // numbers before words
        {u"_a", u"a", true, Less}, // punctuation before words
        {u"a", u"a1", true, Less},
        {u"img 2", u"img 12", true, Less},
        {u"", u"", true, Equal},
        {u"", u"a", true, Less},
        {u"10", u"9", false, Greater},
        {u"0", u"", false, Equal}, // a lone zero never starts a run
    };
    for (const auto &Case : Cases) {
        const QString A = QString::fromUtf16(Case.A), B = QString::fromUtf16(Case.B);
        // Only the sign of the result is checked, and each pair is compared both ways, so the
        // order must be antisymmetric: punctuation before numbers before words.
        const int Result = CompareNatural(A, B, Case.IgnoreZeros);
        const int Sign = (Result > 0) - (Result < 0);
        EXPECT_EQ(Sign, Case.Expected) << A.toStdString() << " vs " << B.toStdString() << " zeros " << Case.IgnoreZeros;
        const int Reverse = CompareNatural(B, A, Case.IgnoreZeros);
        EXPECT_EQ((Reverse > 0) - (Reverse < 0), -Case.Expected) << "reversed";
    }
}

TEST(StringsArrays, CopiesAndCaseIgnoringLookups)
{
    const QStringList Names = {QStringLiteral("Größe"), QStringLiteral("Name"), QStringLiteral("name")};
    EXPECT_EQ(CopyStringArray(Names), Names);
    EXPECT_TRUE(CopyStringArray({}).isEmpty());
    EXPECT_EQ(CopyIntArray({1, 2, 3}), (QList<int32_t>{1, 2, 3}));
    // Lookups ignore case character by character: "NAME" finds the first of the two equal names at
    // 1, and "GRÖßE" matches "Größe", but "GROESSE" does not.
    EXPECT_EQ(IndexOfText(Names, QStringLiteral("NAME")), 1);
    EXPECT_EQ(IndexOfText(Names, QStringLiteral("GRÖßE")), 0);
    EXPECT_EQ(IndexOfText(Names, QStringLiteral("GROESSE")), -1);

    TStringArray Strings;
    Strings.Add(QStringLiteral("Äpfel"));
    Strings.Add(QStringLiteral("Birnen"));
    EXPECT_EQ(Strings.Count(), 2);
    EXPECT_TRUE(Strings.Contains(QStringLiteral("äPFEL")));
    EXPECT_FALSE(Strings.Contains(QStringLiteral("Apfel")));

    TIntArray Ints;
    Ints.Add(4);
    Ints.Add(-2);
    EXPECT_TRUE(Ints.Contains(-2));
    EXPECT_FALSE(Ints.Contains(3));
    Ints.Clear();
    // After Clear no earlier element is found any more.
    EXPECT_FALSE(Ints.Contains(4));
}
