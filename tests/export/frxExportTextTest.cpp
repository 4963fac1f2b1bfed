#include "frxExportText.h"
#include "export/ExportTestPages.h"

#include <gtest/gtest.h>

namespace {

struct TTextRun : TWriterRun {
    TTextRun() : TWriterRun(CreateTextExportFilter(false), "out.txt") {}
    TfrxSimpleTextExport &Text() { return static_cast<TfrxSimpleTextExport &>(*Filter); }
};

// Name column 0..120 left-aligned, size column 120..170 right-aligned, rows 20 high at font size 10. The
// character cell is 6 × 10 units (the size header "Größe" fills its 50 units exactly), so the name field
// spans columns 0..17 and the size field ends at column 25; the blank columns between shrink to two.
TTestPage NameSizePage(const QString &AMiddleSize)
{
    TTestPage Page(300, 60);
    Page.AddRow(0, 20, {{QStringLiteral("Name"), 0, 120}, {QStringLiteral("Größe"), 120, 50, haRight}});
    Page.AddRow(20, 20, {{QStringLiteral("Äpfel.txt"), 0, 120}, {AMiddleSize, 120, 50, haRight}});
    Page.AddRow(40, 20, {{QStringLiteral("Übung.doc"), 0, 120}, {QStringLiteral("3456"), 120, 50, haRight}});
    return Page;
}

TEST(TextExportTest, AlignsColumnsWithUmlautsAsOneCharacter)
{
    TTestPage Page = NameSizePage(QStringLiteral("12"));
    TTextRun Run;
    EXPECT_EQ(Run.Run(Page), QString::fromUtf8("Name       Größe\r\n"
                                               "Äpfel.txt     12\r\n"
                                               "Übung.doc   3456\r\n")
                                 .toUtf8());
    EXPECT_TRUE(Run.Ok) << Run.Errors.join(u'\n').toStdString();
}

// An empty cell makes the character one unit wide; the layout after shortening the blank columns is the same.
TEST(TextExportTest, AnEmptyCellChangesNothingButItsOwnText)
{
    TTestPage Page = NameSizePage(QString());
    TTextRun Run;
    EXPECT_EQ(Run.Run(Page), QString::fromUtf8("Name       Größe\r\n"
                                               "Äpfel.txt\r\n"
                                               "Übung.doc   3456\r\n")
                                 .toUtf8());
}

TEST(TextExportTest, PageBreaksAndEmptyLinesWhenSwitchedOn)
{
    std::vector<TTestPage> Pages;
    Pages.push_back(NameSizePage(QStringLiteral("12")));
    Pages.push_back(NameSizePage(QStringLiteral("7")));
    TTextRun Run;
    Run.Text().PageBreaks = true;
    Run.Text().EmptyLines = true;
    // Six character rows per page: every object's second row stays as an empty line.
    const QByteArray Page1 =
        QString::fromUtf8("Name       Größe\r\n\r\nÄpfel.txt     12\r\n\r\nÜbung.doc   3456\r\n\r\n\f").toUtf8();
    const QByteArray Page2 =
        QString::fromUtf8("Name       Größe\r\n\r\nÄpfel.txt      7\r\n\r\nÜbung.doc   3456\r\n\r\n\f").toUtf8();
    EXPECT_EQ(Run.Run(Pages), Page1 + Page2);
}

TEST(TextExportTest, FramesAreDrawnAroundTheField)
{
    TTestPage Page(300, 60);
    Page.AddRow(20, 20, {{QStringLiteral("abcdef"), 60, 60}});
    Page.Memo(0, 0)->Frame.Edit().Typ = ftAll;
    TTextRun Run;
    // Cell 6 × 10: the field starts at column 10, the frame takes columns 9..18 and rows 1..3; the bottom line
    // lies in the object's last row.
    EXPECT_EQ(Run.Run(Page), QByteArray("  ----------\r\n"
                                        "  |abcdef  |\r\n"
                                        "  ----------\r\n"));
}

TEST(TextExportTest, ALongTextRunsOnAndGapsShrinkToTwoBlanks)
{
    TTestPage Page(120, 20);
    Page.AddRow(0, 20, {{QStringLiteral("abc"), 0, 30}, {QStringLiteral("Überlänge"), 30, 30, haLeft, 5}});
    TTextRun Run;
    // Cell 4 units wide: both fields are 8 columns (6 characters); the second text is longer and is kept whole.
    EXPECT_EQ(Run.Run(Page), QString::fromUtf8("abc  Überlänge\r\n").toUtf8());
}

TEST(TextExportTest, CentredTextAndMultiLineMemos)
{
    TTestPage Page(300, 40);
    Page.AddRow(0, 40, {{QStringLiteral("ab"), 0, 60}, {QStringLiteral("x\nyz"), 60, 120, haCenter}});
    TTextRun Run;
    // Cell 18 × 10 units: "ab" fills its field of 1 and runs on; the centred field is 5 characters wide from
    // column 3, "x" gets 5/2 − 1/2 = 2 blanks in front, "yz" on the next row 1.
    EXPECT_EQ(Run.Run(Page), QByteArray("ab   x\r\n    yz\r\n"));
}

TEST(TextExportTest, AFileThatCannotBeCreatedIsAnError)
{
    TTestPage Page = NameSizePage(QStringLiteral("1"));
    TTextRun Run;
    Run.Filter->FileName = Run.Dir.filePath(QStringLiteral("missing/out.txt"));
    Run.Run(Page);
    EXPECT_FALSE(Run.Ok);
    ASSERT_EQ(Run.Errors.size(), 1);
    EXPECT_TRUE(Run.Errors[0].contains(QStringLiteral("konnte nicht erstellt werden")));
    EXPECT_FALSE(QFile::exists(Run.Filter->FileName));
}

} // namespace
