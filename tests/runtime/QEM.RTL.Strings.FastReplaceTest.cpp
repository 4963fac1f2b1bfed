/*
 * Tests single- and multi-pattern replacement under its flags: without frReplaceAll one
 * replacement is made, frOncePerPattern allows one per pattern, frIgnoreCase and frWholeWordsOnly
 * change what counts as a hit, and frCycleReplacements and frRandomReplacement choose among the
 * new texts of equal patterns. Matches never overlap, and the result keeps the source text between
 * hits.
 */
#include "QEM.RTL.Strings.FastReplace.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(FastReplace, SinglePattern)
{
    const struct {
        const char16_t *Source, *Old, *New;
        TFastReplaceFlags Flags;
        const char16_t *Expected;
    } Cases[] = {
        {u"a-a-a", u"a", u"b", 0, u"b-a-a"},
        {u"a-a-a", u"a", u"b", frReplaceAll, u"b-b-b"},
        {u"a-a-a", u"a", u"b", frOncePerPattern, u"b-b-b"},
        {u"aaa", u"aa", u"x", frReplaceAll, u"xa"}, // no overlaps
        {u"A-a", u"a", u"x", frReplaceAll, u"A-x"},
        {u"A-a", u"a", u"x", frReplaceAll | frIgnoreCase, u"x-x"},
        // The result is cut from the source itself: case outside the hits stays as it was.
        {u"Straße STRASSE straße", u"STRAßE", u"Weg", frReplaceAll | frIgnoreCase, u"Weg STRASSE Weg"},
        {u"Maßband Maß", u"maß", u"M", frReplaceAll | frIgnoreCase, u"Mband M"},
        {u"cat concat cat", u"cat", u"dog", frReplaceAll | frWholeWordsOnly, u"dog concat dog"},
        {u"concat cat", u"cat", u"dog", frReplaceAll | frWholeWordsOnly, u"concat dog"},
        // Without repetition only the first occurrence is examined.
        {u"concat cat", u"cat", u"dog", frWholeWordsOnly, u"concat cat"},
        {u"abc", u"x", u"y", frReplaceAll, u"abc"},
        {u"abc", u"", u"y", frReplaceAll, u"abc"},
        {u"", u"a", u"y", frReplaceAll, u""},
        {u"abc", u"abc", u"", frReplaceAll, u""},
    };
    // Case folding goes character by character: ß never matches SS, so "STRASSE" stays while both
    // spellings with ß are replaced.
    for (const auto &Case : Cases)
        EXPECT_EQ(FastReplace(QString::fromUtf16(Case.Source), QString::fromUtf16(Case.Old),
                              QString::fromUtf16(Case.New), Case.Flags),
                  QString::fromUtf16(Case.Expected))
            << QString::fromUtf16(Case.Source).toStdString() << " flags " << Case.Flags;
}

TEST(FastReplaceMulti, EarliestPositionWinsThenEarlierPattern)
{
    const struct {
        const char16_t *Source;
        QStringList Olds, News;
        TFastReplaceFlags Flags;
        const char16_t *Expected;
    } Cases[] = {
        {u"xab", {"ab", "a"}, {"1", "2"}, 0, u"x1"},
        {u"xab", {"a", "ab"}, {"1", "2"}, 0, u"x1b"},
        {u"xab", {"b", "ab"}, {"1", "2"}, 0, u"x2"}, // earlier position beats earlier pattern
        {u"a b a b", {"b", "a"}, {"B", "A"}, 0, u"A b a b"},
        {u"a b a b", {"b", "a"}, {"B", "A"}, frReplaceAll, u"A B A B"},
        {u"a b a b", {"b", "a"}, {"B", "A"}, frOncePerPattern, u"A B a b"},
        // A match consumes its text: the overlapping later pattern is searched after it.
        {u"abc", {"ab", "bc"}, {"1", "2"}, frReplaceAll, u"1c"},
        {u"abcbc", {"ab", "bc"}, {"1", "2"}, frReplaceAll, u"1c2"},
        // New texts: beyond the list the last one, with an empty list nothing.
        {u"a b c", {"a", "b", "c"}, {"1"}, frReplaceAll, u"1 1 1"},
        {u"a b c", {"a", "b", "c"}, {}, frReplaceAll, u"  "},
        {u"A a", {"a"}, {"x"}, frReplaceAll | frIgnoreCase, u"x x"},
        {u"Ärger ärger", {"ärger"}, {"Ruhe"}, frReplaceAll | frIgnoreCase, u"Ruhe Ruhe"},
        {u"cat concat cat", {"cat"}, {"dog"}, frReplaceAll | frWholeWordsOnly, u"dog concat dog"},
        // The first occurrence must be a whole word as well.
        {u"concat cat", {"cat"}, {"dog"}, frWholeWordsOnly, u"concat dog"},
        {u"abc", {"", "b"}, {"X", "Y"}, frReplaceAll, u"aYc"},
        {u"abc", {}, {"X"}, frReplaceAll, u"abc"},
    };
    // Hits are found left to right, and at one position the earlier pattern in Olds wins, so
    // {"ab","a"} on "xab" gives "x1" but {"a","ab"} gives "x1b". Unlike FastReplace, a first hit
    // that is not a whole word is passed over, and an empty pattern is ignored.
    for (const auto &Case : Cases)
        EXPECT_EQ(FastReplaceMulti(QString::fromUtf16(Case.Source), Case.Olds, Case.News, Case.Flags),
                  QString::fromUtf16(Case.Expected))
            << QString::fromUtf16(Case.Source).toStdString() << " " << Case.Olds.join(',').toStdString() << " flags "
            << Case.Flags;
}

TEST(FastReplaceMulti, CyclesReplacementsOfEqualPatterns)
{
    const QStringList Olds = {QStringLiteral("x"), QStringLiteral("X"), QStringLiteral("y")};
    const QStringList News = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    // Without frIgnoreCase "x" and "X" are different patterns, so every x takes the first new text
    // "1".
    EXPECT_EQ(FastReplaceMulti(QStringLiteral("x x x y x"), Olds, News, frReplaceAll | frCycleReplacements),
              QStringLiteral("1 1 1 3 1"));
    // With case ignored, x and X form one group whose new texts alternate across hits: 1, 2, 1,
    // then y gives 3, and the next x goes on with 2.
    EXPECT_EQ(
        FastReplaceMulti(QStringLiteral("x x x y x"), Olds, News, frReplaceAll | frCycleReplacements | frIgnoreCase),
        QStringLiteral("1 2 1 3 2"));
}

TEST(FastReplaceMulti, RandomReplacementPicksFromTheGroup)
{
    const QStringList Olds = {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")};
    const QStringList News = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    const QString Source = QString(QStringLiteral("x")).repeated(200);
    // Each one-character x becomes one of the three one-character texts, so the length stays 200.
    const QString Result = FastReplaceMulti(Source, Olds, News, frReplaceAll | frRandomReplacement);
    ASSERT_EQ(Result.size(), 200);
    QSet<QChar> Seen;
    for (const QChar C : Result)
        Seen.insert(C);
    // The choice is random, so the test only asks that at least two of the three texts show up in
    // 200 picks.
    EXPECT_TRUE(Seen.size() >= 2 && Seen.size() <= 3);
    for (const QChar C : Seen)
        EXPECT_TRUE(C == u'1' || C == u'2' || C == u'3');
}
