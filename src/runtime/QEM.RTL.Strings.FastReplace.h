#pragma once

#include <QString>
#include <QStringList>

// Flags of a replacement (a set; the values are the set's bits).
enum TFastReplaceFlag : unsigned {
    frReplaceAll = 1,
    frIgnoreCase = 2,
    frOncePerPattern = 4,
    frWholeWordsOnly = 8,
    frCycleReplacements = 16,
    frRandomReplacement = 32,
};
using TFastReplaceFlags = unsigned;

// One search pattern of a multi-pattern replacement.
struct TOldPatternInfo {
    QString Phrase; // as searched: upper-cased when case is ignored
    bool Active = true;
    int Pos = 0; // 1-based position of the next occurrence, 0 when none
};

// Replaces occurrences of AOldPattern in ASource by ANewText: only the first one unless
// frReplaceAll or frOncePerPattern is set. Occurrences never overlap; with frWholeWordsOnly only
// whole words count. The result is built from the source itself, so case is kept outside the hits.
QString FastReplace(const QString &ASource, const QString &AOldPattern, const QString &ANewText,
                    TFastReplaceFlags AFlags);

// Replaces occurrences of several patterns in one pass from left to right. At each point the
// pattern found earliest wins, at equal positions the earlier pattern in the list. Pattern i is
// replaced by ANewTexts[i] (the last new text when i is beyond the list, nothing when the list is
// empty); frCycleReplacements hands equal patterns their new texts in turn, frRandomReplacement
// picks one of them at random. With frOncePerPattern each pattern is replaced at most once.
QString FastReplaceMulti(const QString &ASource, const QStringList &AOldPatterns, const QStringList &ANewTexts,
                         TFastReplaceFlags AFlags);
