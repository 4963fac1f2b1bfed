#include "FontService.h"
#include "TestFonts.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

TFontService &Fonts() { return TFontService::Instance(); }

struct TMatchCase {
    const char *Asked;
    bool Bold, Italic;
    const char *Family;
};

} // namespace

TEST(FontServiceTest, MetricTwinsResolveToSingleFaceFilesOfTheirStyle)
{
    const TMatchCase Cases[] = {
        {"Arial", false, false, "Liberation Sans"},
        {"Arial", true, false, "Liberation Sans"},
        {"Arial", false, true, "Liberation Sans"},
        {"arial", true, true, "Liberation Sans"},
        {"Times New Roman", false, false, "Liberation Serif"},
        {"Courier New", true, false, "Liberation Mono"},
        {"DejaVu Sans", false, false, "DejaVu Sans"},
    };
    for (const TMatchCase &C : Cases) {
        SCOPED_TRACE(std::string(C.Asked) + (C.Bold ? " bold" : "") + (C.Italic ? " italic" : ""));
        const TFontFace Face = Fonts().Match(QString::fromLatin1(C.Asked), C.Bold, C.Italic);
        EXPECT_EQ(Face.Family, QString::fromLatin1(C.Family));
        EXPECT_TRUE(QFileInfo(Face.File).isAbsolute() && QFileInfo::exists(Face.File)) << Face.File.toStdString();
        EXPECT_EQ(Face.Index, 0);
        EXPECT_EQ(Face.Bold, C.Bold);
        EXPECT_EQ(Face.Italic, C.Italic);
        EXPECT_FALSE(Face.SynthesizeBold || Face.SynthesizeItalic);
    }
}

TEST(FontServiceTest, UnknownOrEmptyFamilyStillGivesAUsableFace)
{
    for (const QString &Family : {QStringLiteral("No Such Font Family 4711"), QString()}) {
        const TFontInstancePtr Font = Fonts().Font(Family, 10, false, false);
        ASSERT_TRUE(Font);
        EXPECT_FALSE(Font->Face().File.isEmpty());
        EXPECT_GT(Font->TextWidth(QStringLiteral("abc")), 0);
        EXPECT_GT(Font->LineHeight(), 0);
    }
}

TEST(FontServiceTest, MetricsFollowTheFontTablesAt96Dpi)
{
    // Liberation Sans: 2048 units per em, win ascent 1854, win descent 434, "A" advances 1366 units.
    const TFontInstancePtr Font = Fonts().Font(QStringLiteral("Arial"), 10, false, false);
    ASSERT_EQ(Font->FileInfo().UnitsPerEm, 2048);
    const double Px = 10 * 96.0 / 72.0;
    EXPECT_DOUBLE_EQ(Font->PixelSize(), Px);
    EXPECT_NEAR(Font->Ascent(), 1854 * Px / 2048, 1e-9);
    EXPECT_NEAR(Font->Descent(), 434 * Px / 2048, 1e-9);
    EXPECT_DOUBLE_EQ(Font->LineHeight(), Font->Ascent() + Font->Descent());

    const TShapedText A = Font->Shape(QStringLiteral("A"));
    ASSERT_EQ(A.Glyphs.size(), 1);
    EXPECT_EQ(Font->GlyphAdvanceUnits(A.Glyphs[0].Glyph), 1366);
    EXPECT_NEAR(A.Width, 1366 * Px / 2048, 1e-9);
}

TEST(FontServiceTest, WidthsArePositiveAdditiveAndScaleWithSize)
{
    const TFontInstancePtr Regular = Fonts().Font(QStringLiteral("Arial"), 10, false, false);
    const TFontInstancePtr Bold = Fonts().Font(QStringLiteral("Arial"), 10, true, false);
    const TFontInstancePtr Large = Fonts().Font(QStringLiteral("Arial"), 20, false, false);

    EXPECT_EQ(Regular->TextWidth(QString()), 0);
    const QString Texts[] = {QStringLiteral("Größe"), QStringLiteral("Quillon report"), QStringLiteral("1234567890"),
                             QStringLiteral("i"), QStringLiteral("ßA9g\\")};
    for (const QString &Text : Texts) {
        SCOPED_TRACE(Text.toStdString());
        const double W = Regular->TextWidth(Text);
        EXPECT_GT(W, 0);
        // Liberation's digits have one width in every weight.
        if (Text.front().isDigit())
            EXPECT_EQ(Bold->TextWidth(Text), W);
        else
            EXPECT_GT(Bold->TextWidth(Text), W);
        EXPECT_NEAR(Large->TextWidth(Text), 2 * W, 1e-9);
        // Pieces add up to the whole, apart from kerning across the joint.
        const qsizetype Half = Text.size() / 2;
        EXPECT_NEAR(Regular->TextWidth(Text.left(Half)) + Regular->TextWidth(Text.mid(Half)), W, 1.0);
    }
}

TEST(FontServiceTest, RememberedWidthsEqualShapedWidthsAtEverySizeAndPastTheCacheBound)
{
    const TFontInstancePtr Small = Fonts().Font(QStringLiteral("Liberation Serif"), 8, false, false);
    const TFontInstancePtr Odd = Fonts().Font(QStringLiteral("Liberation Serif"), 13.5, false, false);
    // Enough distinct texts to empty the remembered widths more than once; each is asked twice, at two sizes
    // sharing one face, before and after others have been added.
    const int Count = 40000;
    int Mismatches = 0;
    for (int Round = 0; Round < 2; ++Round)
        for (int i = 0; i < Count; i += Round == 0 ? 1 : 97) {
            const QString Text = QStringLiteral("AV file%1.txt").arg(i);
            if (Small->TextWidth(Text) != Small->Shape(Text).Width || Odd->TextWidth(Text) != Odd->Shape(Text).Width)
                ++Mismatches;
        }
    EXPECT_EQ(Mismatches, 0);
}

TEST(FontServiceTest, ShapingAppliesKerningAndKeepsClustersOnTheText)
{
    const TFontInstancePtr Font = Fonts().Font(QStringLiteral("Arial"), 12, false, false);
    const double Apart = Font->TextWidth(QStringLiteral("A")) + Font->TextWidth(QStringLiteral("V"));
    EXPECT_LT(Font->TextWidth(QStringLiteral("AV")), Apart);

    const QString Text = QStringLiteral("Größe 😀x");
    const TShapedText Shaped = Font->Shape(Text);
    double Sum = 0;
    uint32_t Last = 0;
    for (const TShapedGlyph &G : Shaped.Glyphs) {
        EXPECT_LT(G.Cluster, uint32_t(Text.size()));
        EXPECT_GE(G.Cluster, Last);
        Last = G.Cluster;
        Sum += G.XAdvance;
    }
    EXPECT_NEAR(Sum, Shaped.Width, 1e-9);
    // The smiley is two UTF-16 units; the "x" after it starts at unit 8.
    EXPECT_EQ(Shaped.Glyphs.back().Cluster, 8u);
}

TEST(FontServiceTest, InstancesAreCachedAndQFontsMapToTheSameInstance)
{
    const TFontInstancePtr A = Fonts().Font(QStringLiteral("Arial"), 9, true, false);
    EXPECT_EQ(A, Fonts().Font(QStringLiteral("ARIAL"), 9, true, false));
    QFont QtFont(QStringLiteral("Arial"), 9);
    QtFont.setBold(true);
    EXPECT_EQ(A, Fonts().Font(QtFont));

    QFont Pixels(QStringLiteral("Arial"));
    Pixels.setPixelSize(20); // 15 pt at 96 dpi
    EXPECT_DOUBLE_EQ(Fonts().Font(Pixels)->PointSize(), 15.0);
    EXPECT_NE(A, Fonts().Font(QStringLiteral("Arial"), 9, false, false));
}

TEST(FontServiceTest, MeasuringFromSeveralThreadsGivesTheSameFigures)
{
    const QString Texts[] = {QStringLiteral("Dateiname.txt"), QStringLiteral("Änderungsdatum"),
                             QStringLiteral("WAVE Ligature fi ffl")};
    std::vector<double> Expected;
    for (const QString &T : Texts)
        Expected.push_back(Fonts().Font(QStringLiteral("DejaVu Sans"), 11, false, true)->TextWidth(T));

    std::vector<std::thread> Threads;
    std::vector<int> Mismatches(6, 0);
    for (int t = 0; t < 6; ++t)
        Threads.emplace_back([&, t] {
            for (int Round = 0; Round < 200; ++Round)
                for (size_t i = 0; i < std::size(Texts); ++i) {
                    // Fresh sizes make the threads race on the cache as well.
                    Fonts().Font(QStringLiteral("Arial"), 6 + (Round % 40) * 0.5 + t * 0.01, Round % 2, false);
                    if (Fonts().Font(QStringLiteral("DejaVu Sans"), 11, false, true)->TextWidth(Texts[i]) !=
                        Expected[i])
                        ++Mismatches[size_t(t)];
                }
        });
    for (std::thread &T : Threads)
        T.join();
    for (int M : Mismatches)
        EXPECT_EQ(M, 0);
}

// Measuring never looks at the screen: the same figures come out of a process whose screen is scaled twice.
TEST(FontServiceTest, FiguresDoNotDependOnTheScreenScale)
{
    auto Figures = [] {
        QString Out = QString::number(QGuiApplication::primaryScreen()->devicePixelRatio()) + QLatin1Char(' ');
        QFont Font(QStringLiteral("Arial"), 10);
        const TFontInstancePtr F = TFontService::Instance().Font(Font);
        Out += QString::number(F->TextWidth(QStringLiteral("Quillon 123")), 'g', 17) + QLatin1Char(' ') +
               QString::number(F->LineHeight(), 'g', 17);
        return Out;
    };
    if (std::getenv("QUILLON_FONT_FIGURES_CHILD")) {
        std::printf("FIGURES<%s>\n", qPrintable(Figures()));
        return;
    }
    auto RunChild = [](const char *Scale) {
        QProcessEnvironment Env;
        Env.insert(QStringLiteral("QUILLON_FONT_FIGURES_CHILD"), QStringLiteral("1"));
        const QString Out = RunTestInChild(QStringLiteral("FontServiceTest.FiguresDoNotDependOnTheScreenScale"),
                                           QString::fromLatin1(Scale), Env);
        const qsizetype Start = Out.indexOf(QLatin1String("FIGURES<"));
        return Start < 0 ? QStringList()
                         : Out.mid(Start + 8, Out.indexOf(QLatin1Char('>'), Start) - Start - 8).split(' ');
    };
    const QStringList One = RunChild("1");
    const QStringList Two = RunChild("2");
    ASSERT_EQ(One.size(), 3);
    ASSERT_EQ(Two.size(), 3);
    EXPECT_EQ(One[0], QStringLiteral("1"));
    EXPECT_EQ(Two[0], QStringLiteral("2"));
    EXPECT_EQ(One[1], Two[1]);
    EXPECT_EQ(One[2], Two[2]);
}

TEST(FontServiceTest, FacesWithTrueTypeOutlinesArePreferred)
{
    const TTestFonts TestFonts;
    // One family in both forms: the TrueType file wins, whichever fontconfig ranks first.
    const TFontFace Both = Fonts().Match(QStringLiteral("Quillon Test Both"), false, false);
    EXPECT_EQ(Both.Family, QStringLiteral("Quillon Test Both"));
    EXPECT_TRUE(Both.File.endsWith(QLatin1String("QuillonTestBoth.ttf"))) << Both.File.toStdString();
    EXPECT_TRUE(Both.TrueType);
    // A family with CFF outlines only keeps them.
    const TFontFace Cff = Fonts().Match(QStringLiteral("Quillon Test Cff"), false, false);
    EXPECT_TRUE(Cff.File.endsWith(QLatin1String("QuillonTestCff.otf"))) << Cff.File.toStdString();
    EXPECT_FALSE(Cff.TrueType);
    EXPECT_FALSE(Fonts().Font(QStringLiteral("Quillon Test Cff"), 10, false, false)->FileInfo().IsTrueType);
    EXPECT_TRUE(Fonts().Match(QStringLiteral("Arial"), false, false).TrueType);
}

namespace {

// The characters of a shaped line in the order its glyphs stand from the left: each cluster's text once, where its
// first glyph stands, a right-to-left cluster of several characters read backwards.
QString VisualText(const QString &AText, const TShapedText &AShaped)
{
    QVector<uint32_t> Starts;
    for (const TShapedGlyph &G : AShaped.Glyphs)
        Starts << G.Cluster;
    std::sort(Starts.begin(), Starts.end());
    Starts.erase(std::unique(Starts.begin(), Starts.end()), Starts.end());
    QString Result;
    for (qsizetype i = 0; i < AShaped.Glyphs.size(); ++i) {
        const TShapedGlyph &G = AShaped.Glyphs[i];
        if (i > 0 && AShaped.Glyphs[i - 1].Cluster == G.Cluster)
            continue;
        const auto Next = std::upper_bound(Starts.begin(), Starts.end(), G.Cluster);
        QString Cluster = AText.mid(G.Cluster, (Next == Starts.end() ? AText.size() : *Next) - G.Cluster);
        if (G.RightToLeft)
            std::reverse(Cluster.begin(), Cluster.end());
        Result += Cluster;
    }
    return Result;
}

} // namespace

TEST(FontServiceTest, MixedDirectionsStandInVisualOrderWithTheParagraphDirectionGiven)
{
    const TFontInstancePtr Font = Fonts().Font(QStringLiteral("Arial"), 10, false, false);
    for (const TBidiCase &C : BidiCases) {
        const QString Text = QString::fromUtf8(C.Text);
        SCOPED_TRACE(std::string(C.Text) + (C.RightToLeft ? " (right to left)" : ""));
        const TShapedText Shaped = Font->Shape(Text, C.RightToLeft);
        EXPECT_EQ(VisualText(Text, Shaped), QString::fromUtf8(C.Visual));
        for (const TShapedGlyph &G : Shaped.Glyphs)
            EXPECT_NE(G.Glyph, 0u);
        // Measuring gives the width the painting and the PDF use.
        EXPECT_EQ(Font->TextWidth(Text, C.RightToLeft), Shaped.Width);
    }
}

TEST(FontServiceTest, IsolatedStretchesAreOrderedAsUnitsOfTheirOwn)
{
    // A date the way an Arabic locale writes it (marks of direction between its parts, the day period after the
    // time), a month name of a right-to-left script between digits, and the same in lines of other words. Each
    // stretch stands as it does in a line of its own direction; the text around it keeps its place. Marks of
    // direction show nothing and are left out of the comparison.
    const QString Date = QStringLiteral("15\u200F/12\u200F/2026 2:04:52 م");
    const QString Month = QStringLiteral("15 דצמבר 2026");
    const struct {
        QString Text;
        TTextIsolates Isolates;
        bool RightToLeft;
        QString Visual, Without;
    } Cases[] = {
        {Date,
         {{0, int(Date.size())}},
         false,
         QStringLiteral("م 2:04:52 2026/12/15"),
         QStringLiteral("15م 2:04:52 2026/12/")},
        {QStringLiteral("Erstellt am ") + Date,
         {{12, int(Date.size())}},
         false,
         QStringLiteral("Erstellt am م 2:04:52 2026/12/15"),
         QStringLiteral("Erstellt am 15م 2:04:52 2026/12/")},
        {Month, {{0, int(Month.size())}}, false, QStringLiteral("2026 רבמצד 15"), QStringLiteral("15 2026 רבמצד")},
        {QStringLiteral("Datum ") + Month + QStringLiteral(" fertig"),
         {{6, int(Month.size())}},
         false,
         QStringLiteral("Datum 2026 רבמצד 15 fertig"),
         QStringLiteral("Datum 15 2026 רבמצד fertig")},
        // A left-to-right stretch in a right-to-left line keeps its own order too.
        {QStringLiteral("מסמך 3/5/2024 3:04 PM"),
         {{5, 16}},
         true,
         QStringLiteral("3/5/2024 3:04 PM ךמסמ"),
         QStringLiteral("PM 3:04 3/5/2024 ךמסמ")},
        // Stretches beyond the text are cut to it; one overlapping another before it is left out.
        {Month, {{0, 1000}, {3, 4}}, false, QStringLiteral("2026 רבמצד 15"), QStringLiteral("15 2026 רבמצד")},
        {Month, {{-5, 0}, {50, 3}}, false, QStringLiteral("15 2026 רבמצד"), QStringLiteral("15 2026 רבמצד")},
    };
    const TFontInstancePtr Font = Fonts().Font(QStringLiteral("Arial"), 10, false, false);
    auto Shown = [](QString AText) { return AText.remove(QChar(0x200F)); };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Text.toStdString());
        const TShapedText Shaped = Font->Shape(C.Text, C.RightToLeft, C.Isolates);
        EXPECT_EQ(Shown(VisualText(C.Text, Shaped)).toStdString(), C.Visual.toStdString());
        EXPECT_EQ(Shown(VisualText(C.Text, Font->Shape(C.Text, C.RightToLeft))).toStdString(), C.Without.toStdString());
        EXPECT_EQ(Font->TextWidth(C.Text, C.RightToLeft, C.Isolates), Shaped.Width);
    }
}

TEST(FontServiceTest, CharactersTheFaceLacksComeFromAFallbackFaceAtTheSameSize)
{
    // Liberation Sans (for "Arial") has none of these scripts.
    const char *Texts[] = {"中文文件名.doc", "مرحبا.txt",           "फ़ाइल.txt", "ไฟล์ภาษาไทย.txt", "파일 이름.txt",
                           "Urlaub 😀.jpg",   "日本語のファイル.txt"};
    const TFontInstancePtr Font = Fonts().Font(QStringLiteral("Arial"), 9, true, false);
    for (const char *Utf8 : Texts) {
        const QString Text = QString::fromUtf8(Utf8);
        SCOPED_TRACE(Utf8);
        const TShapedText Shaped = Font->Shape(Text);
        QStringList Families;
        for (const TShapedGlyph &G : Shaped.Glyphs) {
            EXPECT_NE(G.Glyph, 0u);
            const TFontInstancePtr Face = Font->Fallback(G.Face);
            ASSERT_TRUE(Face);
            EXPECT_EQ(Face->PointSize(), Font->PointSize());
            EXPECT_EQ(G.Face == 0, Face == Font);
            // The extension and the blank come from the font's own face.
            if (Text.at(G.Cluster).unicode() < 0x80) {
                EXPECT_EQ(G.Face, 0);
            } else if (!Families.contains(Face->Face().Family)) {
                Families << Face->Face().Family;
            }
        }
        // A word keeps to one face.
        EXPECT_EQ(Families.size(), 1) << Families.join(QStringLiteral(", ")).toStdString();
        EXPECT_FALSE(Families.contains(Font->Face().Family));
        EXPECT_EQ(Font->TextWidth(Text), Shaped.Width);
        double Sum = 0;
        for (const TShapedGlyph &G : Shaped.Glyphs)
            Sum += G.XAdvance;
        EXPECT_NEAR(Sum, Shaped.Width, 1e-9);
    }
}

TEST(FontServiceTest, ACharacterNoFaceHasIsGlyphZeroOfTheFontsOwnFace)
{
    // U+0378 is not assigned; U+10FFFD is private use no installed face defines.
    const TFontInstancePtr Font = Fonts().Font(QStringLiteral("Arial"), 10, false, false);
    for (const QString &Text :
         {QStringLiteral("a\u0378b"), QStringLiteral("a\U0010FFFDb"), QStringLiteral("中\u0378文")}) {
        SCOPED_TRACE(Text.toStdString());
        const TShapedText Shaped = Font->Shape(Text);
        ASSERT_EQ(Shaped.Glyphs.size(), 3);
        EXPECT_EQ(Shaped.Glyphs[1].Glyph, 0u);
        EXPECT_EQ(Shaped.Glyphs[1].Face, 0);
        EXPECT_EQ(Shaped.Glyphs[1].Cluster, 1u);
        EXPECT_NE(Shaped.Glyphs[2].Glyph, 0u);
        EXPECT_EQ(Font->TextWidth(Text), Shaped.Width);
    }
}

TEST(FontServiceTest, FallbackFacesFoundFromSeveralThreadsAgree)
{
    // A face no other test asks for, so the threads race on finding its fallback faces.
    const QString Texts[] = {QStringLiteral("中文文件名.doc"), QStringLiteral("مرحبا بالعالم 123.pdf"),
                             QStringLiteral("파일 😀 ไฟล์"), QStringLiteral("קובץ עברי.txt")};
    std::vector<std::vector<double>> Widths(6);
    std::vector<std::thread> Threads;
    for (size_t t = 0; t < Widths.size(); ++t)
        Threads.emplace_back([&, t] {
            const TFontInstancePtr Font = Fonts().Font(QStringLiteral("Liberation Mono"), 11 + double(t), true, true);
            for (const QString &Text : Texts) {
                const TShapedText Shaped = Font->Shape(Text);
                const bool Complete = std::none_of(Shaped.Glyphs.begin(), Shaped.Glyphs.end(),
                                                   [](const TShapedGlyph &G) { return G.Glyph == 0; });
                // In units of one point, so the sizes compare.
                Widths[t].push_back(Complete ? Shaped.Width / Font->PointSize() : -1);
            }
        });
    for (std::thread &T : Threads)
        T.join();
    for (size_t t = 0; t < Widths.size(); ++t)
        for (size_t i = 0; i < std::size(Texts); ++i) {
            EXPECT_GT(Widths[t][i], 0);
            EXPECT_NEAR(Widths[t][i], Widths[0][i], 1e-9);
        }
}

TEST(FontServiceTest, TextsOfStaticDataMeasuredFromSeveralThreadsAtOnceGiveOneWidth)
{
    // Strings over static data, as literals and captions are, shared by every thread. Measuring must only read
    // them: a string that is re-allocated under another thread's reading gives that thread freed characters.
    static const char16_t Latin[] = u"Bericht 2024 über alle Verzeichnisse.pdf";
    static const char16_t Mixed[] = u"مرحبا بالعالم 123.pdf קובץ עברי.txt";
    std::vector<QString> Texts;
    for (const char16_t *Units : {Latin, Mixed})
        for (qsizetype Length = 8; Length <= qsizetype(std::char_traits<char16_t>::length(Units)); ++Length)
            Texts.push_back(QString::fromRawData(reinterpret_cast<const QChar *>(Units), Length));
    const TFontInstancePtr Font = Fonts().Font(QStringLiteral("Liberation Sans"), 10, false, false);
    std::vector<double> Expected;
    for (const QString &Text : Texts)
        Expected.push_back(Font->Shape(QString(Text.constData(), Text.size())).Width);

    constexpr size_t ThreadCount = 6;
    std::vector<std::vector<double>> Widths(ThreadCount);
    std::atomic<size_t> Ready{0};
    std::vector<std::thread> Threads;
    for (size_t t = 0; t < ThreadCount; ++t)
        Threads.emplace_back([&, t] {
            ++Ready;
            while (Ready < ThreadCount)
                std::this_thread::yield();
            for (const QString &Text : Texts)
                Widths[t].push_back(t % 2 ? Font->Shape(Text).Width : Font->TextWidth(Text));
        });
    for (std::thread &T : Threads)
        T.join();
    for (size_t t = 0; t < ThreadCount; ++t)
        for (size_t i = 0; i < Texts.size(); ++i)
            EXPECT_NEAR(Widths[t][i], Expected[i], 1e-6) << "thread " << t << ", " << Texts[i].toStdString();
}
