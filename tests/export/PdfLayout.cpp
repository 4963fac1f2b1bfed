/*
 * Reads the page size and word boxes of a PDF by running poppler's pdfinfo and pdftotext -bbox and
 * parsing their text output with regular expressions. Word text arrives with XML entities, which
 * Unescaped turns back into characters. Page tags in the same output count the page each word
 * belongs to. A tool that cannot be started prints nothing, which leaves PageSize and Words empty.
 */
#include "PdfLayout.h"

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

QString Run(const QString &AProgram, const QStringList &AArguments)
{
    // Waits up to 60 s; whatever the tool printed on standard output is returned.
    QProcess Tool;
    Tool.start(AProgram, AArguments);
    Tool.waitForFinished(60000);
    return QString::fromUtf8(Tool.readAllStandardOutput());
}

QString Unescaped(QString AText)
{
    // &amp; is replaced last, so text escaped twice, such as &amp;lt;, becomes &lt; and not <.
    return AText.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

} // namespace

double TPdfLayout::Left() const
{
    // Starts at the largest double; each word's XMin can only lower it.
    double Result = std::numeric_limits<double>::max();
    for (const TPdfWord &Word : Words)
        Result = std::min(Result, Word.XMin);
    return Result;
}

double TPdfLayout::Top() const
{
    double Result = std::numeric_limits<double>::max();
    for (const TPdfWord &Word : Words)
        Result = std::min(Result, Word.YMin);
    return Result;
}

TPdfLayout ReadPdfLayout(const QString &AFileName)
{
    TPdfLayout Result;
    // Only the first Page size line of pdfinfo is read; without a match PageSize stays an empty
    // QSizeF.
    const auto Size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
                          .match(Run(QStringLiteral("pdfinfo"), {AFileName}));
    if (Size.hasMatch())
        Result.PageSize = QSizeF(Size.captured(1).toDouble(), Size.captured(2).toDouble());
    const QString Boxes = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), AFileName, QStringLiteral("-")});
    // One pattern matches both page starts and words, so a single pass keeps them in document
    // order.
    const QRegularExpression Word(QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                 "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // Starts at -1 so the first page tag makes it 0; words before any page tag are clamped to page
    // 0 below.
    int Page = -1;
    for (auto It = Word.globalMatch(Boxes); It.hasNext();) {
        const auto Match = It.next();
        if (Match.captured(0).startsWith(QLatin1String("<page "))) {
            ++Page;
            continue;
        }
        // Field order follows TPdfWord: page, text, then xMin, yMin, xMax, yMax.
        Result.Words.push_back({std::max(Page, 0), Unescaped(Match.captured(5)), Match.captured(1).toDouble(),
                                Match.captured(2).toDouble(), Match.captured(3).toDouble(),
                                Match.captured(4).toDouble()});
    }
    return Result;
}
