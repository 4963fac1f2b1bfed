/*
 * Checks that frxSplitHTMLTags cuts text into runs, each with a font style and colour, and that
 * frxStripHTMLTags keeps only the text. Known tags (b, i, u, s, font color, in any case) change
 * the run. A font colour "#FF0000" arrives with its bytes reversed, as 0x0000FF. Other brackets
 * stay as text, and so does a font tag whose colour does not parse, though its closing tag is
 * dropped.
 */
#include "ReportHtmlTags.h"
#include "ReportModel.h"

#include <gtest/gtest.h>

TEST(ReportHtmlTagsTest, KnownTagsMakeRunsAndEverythingElseStaysText)
{
    const struct {
        QString Text;
        QVector<TfrxHTMLRun> Runs;
    } Cases[] = {
        {QStringLiteral("plain"), {{QStringLiteral("plain"), 0, 0}}},
        {QStringLiteral("a<b>fett</b>b"),
         {{QStringLiteral("a"), 0, 0}, {QStringLiteral("fett"), fsBold, 0}, {QStringLiteral("b"), 0, 0}}},
        {QStringLiteral("<B><I>x</I></B>"), {{QStringLiteral("x"), fsBold | fsItalic, 0}}},
        {QStringLiteral("<font color=\"#FF0000\">rot</font> <u>u</u><s>s</s>"),
         {{QStringLiteral("rot"), 0, 0x0000FF},
          {QStringLiteral(" "), 0, 0},
          {QStringLiteral("u"), fsUnderline, 0},
          {QStringLiteral("s"), fsStrikeOut, 0}}},
        // Not ours: kept literally, as a file name may hold them.
        {QStringLiteral("a<x>b <3 c<d"), {{QStringLiteral("a<x>b <3 c<d"), 0, 0}}},
        {QStringLiteral("<font color=\"nonsense\">n</font>"), {{QStringLiteral("<font color=\"nonsense\">n"), 0, 0}}},
        {QString(), {}},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Text.toStdString());
        // Each case starts from style 0 and colour 0, so the runs show only what the tags add; an
        // empty string gives no runs.
        EXPECT_EQ(frxSplitHTMLTags(C.Text, 0, 0), C.Runs);
    }
    // The view's own style and colour are where the runs start and return to.
    EXPECT_EQ(frxSplitHTMLTags(QStringLiteral("<b>x</b>y"), fsItalic, 0x123456),
              (QVector<TfrxHTMLRun>{{QStringLiteral("x"), fsBold | fsItalic, 0x123456},
                                    {QStringLiteral("y"), fsItalic, 0x123456}}));
    // "<b" without a closing bracket is not a tag, so it stays.
    EXPECT_EQ(frxStripHTMLTags(QStringLiteral("<b>Größe</b> <i>a<b</i>")), QStringLiteral("Größe a<b"));
}
