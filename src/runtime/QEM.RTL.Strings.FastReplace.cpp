/*
 * Replaces one pattern or several patterns in a text, ignoring case or keeping to whole words on
 * request. Both entry points first collect TMatch records in ascending, non-overlapping order,
 * searching an upper-cased copy when case is ignored. BuildResult then splices the new texts into
 * the unchanged source. Positions found in the upper-cased copy are used on the source directly,
 * which works because UpperCaseText keeps the length. FastReplaceMulti keeps a TOldPatternInfo for
 * each pattern holding its next occurrence, and moves one shared cursor past each replacement.
 */
#include "QEM.RTL.Strings.FastReplace.h"

#include "QEM.RTL.Strings.Utils.h"

#include <QHash>
#include <QList>
#include <QRandomGenerator>

#include <utility>

namespace {

// One replacement: Pos and Length address the source, and NewText goes in their place.
struct TMatch {
    qsizetype Pos; // 0-based
    qsizetype Length;
    QString NewText;
};

// Copies the source between matches and puts the new texts in their place; each copy starts where
// the previous match ended, so the matches must be ascending and must not overlap.
QString BuildResult(const QString &ASource, const QList<TMatch> &AMatches)
{
    if (AMatches.isEmpty())
        return ASource;
    QString Result;
    qsizetype From = 0;
    for (const TMatch &Match : AMatches) {
        Result += QStringView(ASource).mid(From, Match.Pos - From);
        Result += Match.NewText;
        From = Match.Pos + Match.Length;
    }
    Result += QStringView(ASource).mid(From);
    return Result;
}

// The next occurrence of APhrase in AText at or after the 0-based AFrom, whole words only when
// asked; -1 when none.
qsizetype FindFrom(const QString &APhrase, const QString &AText, qsizetype AFrom, bool AWholeWords)
{
    if (APhrase.isEmpty())
        return -1;
    // After a failed whole-word test the search moves on by one character, so an occurrence
    // overlapping the rejected one is still tried; IsWholeWordAt takes 1-based positions, hence
    // Pos + 1.
    qsizetype Pos = AText.indexOf(APhrase, AFrom);
    while (AWholeWords && Pos >= 0 && !IsWholeWordAt(APhrase, AText, static_cast<int>(Pos + 1)))
        Pos = AText.indexOf(APhrase, Pos + 1);
    return Pos;
}

} // namespace

QString FastReplace(const QString &ASource, const QString &AOldPattern, const QString &ANewText,
                    TFastReplaceFlags AFlags)
{
    // An empty pattern replaces nothing.
    if (AOldPattern.isEmpty())
        return ASource;
    const bool IgnoreCase = AFlags & frIgnoreCase;
    const bool WholeWords = AFlags & frWholeWordsOnly;
    // frOncePerPattern counts as repeating, so with a single pattern it replaces every occurrence,
    // as frReplaceAll does.
    const bool Repeat = AFlags & (frReplaceAll | frOncePerPattern);
    const QString Text = IgnoreCase ? UpperCaseText(ASource) : ASource;
    const QString Old = IgnoreCase ? UpperCaseText(AOldPattern) : AOldPattern;

    QList<TMatch> Matches;
    qsizetype Pos = Text.indexOf(Old);
    while (Pos >= 0) {
        if (WholeWords && !IsWholeWordAt(Old, Text, static_cast<int>(Pos + 1))) {
            if (!Repeat)
                break;
            Pos = Text.indexOf(Old, Pos + 1);
            continue;
        }
        Matches.append({Pos, Old.size(), ANewText});
        if (!Repeat)
            break;
        // After a hit the search resumes past the hit's length, so hits never overlap: replacing
        // all "aa" in "aaaa" hits 0 and 2.
        Pos = Text.indexOf(Old, Pos + Old.size());
    }
    return BuildResult(ASource, Matches);
}

QString FastReplaceMulti(const QString &ASource, const QStringList &AOldPatterns, const QStringList &ANewTexts,
                         TFastReplaceFlags AFlags)
{
    const bool IgnoreCase = AFlags & frIgnoreCase;
    const bool WholeWords = AFlags & frWholeWordsOnly;
    const bool Repeat = AFlags & (frReplaceAll | frOncePerPattern);
    const bool OncePerPattern = AFlags & frOncePerPattern;
    const bool Rotate = AFlags & (frCycleReplacements | frRandomReplacement);
    const QString Text = IgnoreCase ? UpperCaseText(ASource) : ASource;

    // Positions are kept 1-based here, 0 meaning "no further occurrence". The first search obeys
    // the whole-word rule too: a pattern must never win with an occurrence that is no whole word.
    QList<TOldPatternInfo> Patterns;
    Patterns.reserve(AOldPatterns.size());
    for (const QString &Old : AOldPatterns) {
        TOldPatternInfo Info;
        Info.Phrase = IgnoreCase ? UpperCaseText(Old) : Old;
        // FindFrom gives -1 when the pattern is absent, and -1 + 1 becomes the 0 that means none;
        // an empty pattern therefore never wins.
        Info.Pos = static_cast<int>(FindFrom(Info.Phrase, Text, 0, WholeWords) + 1);
        Patterns.append(Info);
    }

    // With cycling or random choice, patterns of equal text share one queue of their new texts.
    QHash<QString, QStringList> Queues;
    // Queues are keyed by the searched phrase, so with frIgnoreCase "ab" and "AB" share one queue;
    // patterns past the end of ANewTexts get no entry and fall back to the plain lookup below.
    if (Rotate)
        for (qsizetype I = 0; I < Patterns.size() && I < ANewTexts.size(); ++I)
            Queues[Patterns[I].Phrase].append(ANewTexts[I]);

    auto NewTextFor = [&](qsizetype AIndex) -> QString {
        if (Rotate && AIndex < ANewTexts.size()) {
            QStringList &Queue = Queues[Patterns[AIndex].Phrase];
            int Turns = 1;
            if (AFlags & frRandomReplacement)
                Turns = static_cast<int>(QRandomGenerator::global()->bounded(1, static_cast<int>(Queue.size()) + 1));
            QString Taken;
            for (int K = 0; K < Turns; ++K) {
                Taken = Queue.takeFirst();
                Queue.append(Taken);
            }
            return Taken;
        }
        if (ANewTexts.isEmpty())
            return QString();
        return AIndex < ANewTexts.size() ? ANewTexts[AIndex] : ANewTexts.back();
    };

    QList<TMatch> Matches;
    int Current = 1;
    for (;;) {
        qsizetype Winner = -1;
        for (qsizetype I = 0; I < Patterns.size(); ++I) {
            TOldPatternInfo &Info = Patterns[I];
            if (!Info.Active || Info.Pos == 0)
                continue;
            // A stored position before Current lies in or before text already replaced, so the
            // pattern is searched again from Current, which is 1-based, hence Current - 1. The
            // strict < below keeps the earlier pattern on a tie.
            if (Info.Pos < Current)
                Info.Pos = static_cast<int>(FindFrom(Info.Phrase, Text, Current - 1, WholeWords) + 1);
            if (Info.Pos != 0 && (Winner < 0 || Info.Pos < Patterns[Winner].Pos))
                Winner = I;
        }
        if (Winner < 0)
            break;
        TOldPatternInfo &Won = Patterns[Winner];
        Matches.append({Won.Pos - 1, Won.Phrase.size(), NewTextFor(Winner)});
        // Current moves just past the replaced occurrence. In "abcabc" with "bc" then "ab", "ab"
        // wins at 1 and Current becomes 3. Then "bc", stored at 2, is found again at 5, and "ab"
        // is found again at 4 and wins.
        Current = Won.Pos + static_cast<int>(Won.Phrase.size());
        if (OncePerPattern)
            Won.Active = false;
        // Without frReplaceAll or frOncePerPattern only one replacement is made across all
        // patterns.
        if (!Repeat)
            break;
    }
    return BuildResult(ASource, Matches);
}
