/*
 * Tests the runtime's system helpers: a precise clock whose stamps must rise strictly, opening
 * files and addresses through a replaceable shell opener, the system font, version and locale
 * queries, scaling by pixels per inch, and the maker's web addresses read from environment
 * variables. Small scope objects install a test double or an override for their own lifetime and
 * reset it in their destructors, so each test leaves the global state as it found it.
 * TSteppedClock feeds the clock hand-stepped wall and counter readings, which lets the clock tests
 * predict exact stamps.
 */
#include "QEM.RTL.App.Dpi.h"
#include "QEM.RTL.System.Version.h"
#include "QEM.RTL.System.h"

#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLocale>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Takes ACount stamps back to back in the calling thread and returns them in the order taken.
// Reserving first keeps reallocation out of the loop, so the stamps follow each other as closely
// as possible.
std::vector<int64_t> TakeStamps(size_t ACount)
{
    std::vector<int64_t> Stamps;
    Stamps.reserve(ACount);
    for (size_t I = 0; I < ACount; ++I)
        Stamps.push_back(GetPreciseMSecs());
    return Stamps;
}

// Opener double that records every address it is handed, in call order, and answers with Answer,
// so a test can make opening fail.
class TRecordingOpener : public IShellOpener {
public:
    bool OpenUrl(const QUrl &AUrl) override
    {
        Urls.push_back(AUrl);
        return Answer;
    }
    std::vector<QUrl> Urls;
    bool Answer = true;
};

struct TOpenerScope {
    // The destructor hands nullptr back, so the installed pointer does not outlive the scoped
    // opener it points to.
    explicit TOpenerScope(IShellOpener *AOpener) { SetShellOpener(AOpener); }
    ~TOpenerScope() { SetShellOpener(nullptr); }
};

struct TPpiScope {
    // Passing 0 ends the override; the Dpi test checks that the runner's 96 pixels per inch are
    // read again once the scope closes.
    explicit TPpiScope(int APpi) { SetPixelsPerInchOverride(APpi); }
    ~TPpiScope() { SetPixelsPerInchOverride(0); }
};

// A wall clock and a counter the test steps by hand, starting on 5 March 2024 at 10:00. Installed for its
// lifetime; the system's clock comes back afterwards.
class TSteppedClock {
public:
    TSteppedClock()
    {
        // Both callbacks capture this, which is why copying is deleted and the destructor installs
        // an empty source before the object goes away.
        SetPreciseClockSource({[this] { return FNow; }, [this] { return FCounter; }});
    }
    ~TSteppedClock() { SetPreciseClockSource({}); }
    TSteppedClock(const TSteppedClock &) = delete;
    TSteppedClock &operator=(const TSteppedClock &) = delete;

    // Both readings advance, as on a running machine.
    void Step(std::chrono::microseconds ADelta)
    {
        StepCounter(ADelta);
        StepWallClock(ADelta);
    }
    void StepCounter(std::chrono::microseconds ADelta) { FCounter += ADelta; }
    // TDateTime counts days, so microseconds are divided by 86400e6, the microseconds in a day: a
    // 20 ms step adds 20000 / 86400e6 of a day.
    void StepWallClock(std::chrono::microseconds ADelta) { FNow += double(ADelta.count()) / 86400e6; }
    TDateTime Now() const { return FNow; }

private:
    TDateTime FNow = 45356 + 10.0 / 24; // 5 March 2024 is day 45356 after 30 December 1899
    // Starts 100 hours in; the tests rely only on how far it is stepped from here.
    std::chrono::steady_clock::time_point FCounter{std::chrono::hours(100)};
};

using namespace std::chrono_literals;

// 5 March 2024 is day 738950 counted from 1 January of the year 1 as day 1; 10:00 is 36000000 ms into it:
// 738950 * 86400000 + 36000000.
constexpr int64_t TenOClockStamp = 63845316000000;

} // namespace

TEST(PreciseClock, FollowsTheWallClock)
{
    TSteppedClock Clock;
    // With no step yet, the first stamp is the wall clock's 10:00 in milliseconds. After a 20 ms
    // step of both readings it is exactly 20 more.
    EXPECT_EQ(GetPreciseMSecs(), TenOClockStamp);
    Clock.Step(20ms);
    EXPECT_EQ(GetPreciseMSecs(), TenOClockStamp + 20);
    // Past the counter's span the wall clock is read afresh.
    Clock.Step(1h);
    // One hour is 3600000 ms, plus the earlier 20 ms, giving 3600020.
    EXPECT_EQ(GetPreciseMSecs(), TenOClockStamp + 3600020);
    // Later than the stamp before it by the clock's finest step.
    EXPECT_NEAR(GetPreciseNow(), Clock.Now(), 1.0 / MSecsPerDay);
}

// The wall clock moves in coarse steps; between them the counter tells the time.
TEST(PreciseClock, TheCounterRefinesAWallClockThatStandsStill)
{
    TSteppedClock Clock;
    EXPECT_EQ(GetPreciseMSecs(), TenOClockStamp);
    Clock.StepCounter(5ms);
    // The wall clock stands still and the counter alone moves the stamp: 5 ms gives +5, and 7 ms
    // more gives +12.
    EXPECT_EQ(GetPreciseMSecs(), TenOClockStamp + 5);
    Clock.StepCounter(7ms);
    EXPECT_EQ(GetPreciseMSecs(), TenOClockStamp + 12);
    // Nothing moved: the next stamp is still later than the one before.
    EXPECT_EQ(GetPreciseMSecs(), TenOClockStamp + 13);
}

TEST(PreciseClock, AWallClockSetBackNeverMakesAStampGoBack)
{
    TSteppedClock Clock;
    // Both readings move 1 ms and then the wall clock jumps an hour back; the stamp follows the
    // counter to Before + 1 instead of the jump.
    Clock.Step(50ms);
    const int64_t Before = GetPreciseMSecs();
    EXPECT_EQ(Before, TenOClockStamp + 50);
    const TDateTime NowBefore = GetPreciseNow();
    Clock.Step(1ms);
    Clock.StepWallClock(-1h);
    EXPECT_EQ(GetPreciseMSecs(), Before + 1);
    EXPECT_GT(GetPreciseNow(), NowBefore);
}

// Stamps taken in one millisecond must still be told apart, or a request made in the millisecond an
// action started would count as already served.
TEST(PreciseClock, StampsNeverRepeatNorGoBackInOneThread)
{
    // 20000 calls are far more than one millisecond's worth, so many stamps must fall into the
    // same wall-clock millisecond.
    const std::vector<int64_t> Stamps = TakeStamps(20000);
    // adjacent_find with greater_equal finds the first pair where a stamp is not smaller than the
    // one after it; end() means the whole run rises strictly.
    EXPECT_TRUE(std::adjacent_find(Stamps.begin(), Stamps.end(), std::greater_equal<>()) == Stamps.end());

    TDateTime Last = GetPreciseNow();
    // The TDateTime reading obeys the same rule. ASSERT stops at the first failure instead of
    // reporting up to 20000 of them.
    for (int I = 0; I < 20000; ++I) {
        const TDateTime Now = GetPreciseNow();
        ASSERT_GT(Now, Last);
        Last = Now;
    }
}

TEST(PreciseClock, StampsFromTwoThreadsAreAllDistinct)
{
    std::vector<int64_t> A, B;
    // B is written only by the other thread and is read only after join, so the two vectors need
    // no lock.
    std::thread Other([&B] { B = TakeStamps(20000); });
    A = TakeStamps(20000);
    Other.join();
    for (const auto *Stamps : {&A, &B})
        EXPECT_TRUE(std::adjacent_find(Stamps->begin(), Stamps->end(), std::greater_equal<>()) == Stamps->end());
    // Once each thread's run is known to rise, the two are merged and sorted; equal neighbours
    // would mean one stamp was handed to both threads.
    std::vector<int64_t> All = A;
    All.insert(All.end(), B.begin(), B.end());
    std::sort(All.begin(), All.end());
    EXPECT_TRUE(std::adjacent_find(All.begin(), All.end()) == All.end());
}

TEST(ExecuteFile, HandsOnePlainUrlToTheDesktop)
{
    TRecordingOpener Opener;
    TOpenerScope Scope(&Opener);
    // Quotes, blanks and shell syntax are part of the name, never interpreted.
    const QString Tricky = QStringLiteral("/tmp/a \"b\" $(touch x) `y`; z.pdf");
    EXPECT_TRUE(ExecuteFile(Tricky));
    EXPECT_TRUE(ExecuteFile(QStringLiteral("https://example.org/download.aspx")));
    Opener.Answer = false;
    // With Answer set to false, ExecuteFile returns false, passing on the opener's answer.
    EXPECT_FALSE(ExecuteFile(QStringLiteral("/tmp/report.csv")));
    // An empty name fails without reaching the opener, which is why only three addresses are
    // recorded.
    EXPECT_FALSE(ExecuteFile(QString()));
    ASSERT_EQ(Opener.Urls.size(), 3u);
    // The local path becomes a file URL whose toLocalFile gives back the exact string, while the
    // web address is passed on as written.
    EXPECT_TRUE(Opener.Urls[0].isLocalFile());
    EXPECT_EQ(Opener.Urls[0].toLocalFile(), Tricky);
    EXPECT_EQ(Opener.Urls[1].toString(), QStringLiteral("https://example.org/download.aspx"));
    EXPECT_EQ(Opener.Urls[2].toLocalFile(), QStringLiteral("/tmp/report.csv"));
}

TEST(SystemFont, IsTheGeneralFontAtNinePoints)
{
    QFont Font(QStringLiteral("Liberation Serif"), 14);
    // AssignSystemFont takes both the family and the size: the system's general font at 9 points.
    AssignSystemFont(Font);
    EXPECT_EQ(Font.pointSize(), 9);
    EXPECT_EQ(Font.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());

    QFont SizeOnly(QStringLiteral("Liberation Serif"), 14);
    // The first flag takes over the size and the second the family, so each call changes only the
    // one it asks for.
    AdjustFontToSystemFont(SizeOnly, true, false);
    EXPECT_EQ(SizeOnly.family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(SizeOnly.pointSize(), 9);
    QFont NameOnly(QStringLiteral("Liberation Serif"), 14);
    AdjustFontToSystemFont(NameOnly, false, true);
    EXPECT_EQ(NameOnly.family(), Font.family());
    EXPECT_EQ(NameOnly.pointSize(), 14);
}

TEST(SystemInfo, VersionsLanguageAndModule)
{
    // These expectations hold for this build and test machine: version 2.2.0, the module being the
    // quillon_tests binary, and a scroll bar wider than 2 pixels.
    EXPECT_EQ(GetProgramVersionText(), QStringLiteral("2.2.0"));
    EXPECT_EQ(GetProgramVersion().Major, 2);
    EXPECT_FALSE(TWinVersionReader::IsOlderThanVista());
    EXPECT_EQ(GetSystemLanguageName(), QLocale::system().nativeLanguageName());
    if (QLocale::system().language() == QLocale::German) {
        EXPECT_TRUE(GetSystemLanguageName().contains(QStringLiteral("Deutsch")));
    }
    EXPECT_TRUE(GetModulePath().endsWith(QStringLiteral("/quillon_tests")));
    EXPECT_FALSE(RunsOutsideProgramModule());
    EXPECT_GT(GetVScrollBarWidth(), 2);
}

TEST(Dpi, ScaleValueCountsDesignPixelsAt115PerInch)
{
    struct TCase {
        int Ppi, Value, Expected;
    };
    // ScaleValue converts design pixels at 115 ppi: 100 at 96 ppi is 100 * 96 / 115 = 83.48,
    // giving 83; at 144 ppi it is 125.2, giving 125; -100 gives -83; 1 at 120 ppi stays 1.
    const TCase Cases[] = {{96, 115, 96}, {96, 100, 83}, {144, 115, 144}, {144, 100, 125},
                           {115, 37, 37}, {96, 0, 0},    {96, -100, -83}, {120, 1, 1}};
    for (const TCase &C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Ppi << " ppi, " << C.Value);
        EXPECT_EQ(ScaleValue(C.Value, C.Ppi), C.Expected);
        // The override makes the one-argument form use the same ppi. The scope ends with each
        // iteration, so no case leaks into the next one.
        TPpiScope Ppi(C.Ppi);
        EXPECT_EQ(PixelsPerInch(), C.Ppi);
        EXPECT_EQ(ScaleValue(C.Value), C.Expected);
    }
    // The test runner pins the screen at 96 pixels per inch.
    EXPECT_EQ(PixelsPerInch(), 96);
}

TEST(Dpi, ScaleControlScalesFreeGeometryButLeavesLaidOutWidgets)
{
    // At 230 ppi the factor is 230 / 115 = 2, so every free size, minimum size, position and
    // margin doubles.
    TPpiScope Ppi(230);
    QWidget Form;
    Form.resize(300, 200);
    Form.setMinimumSize(100, 50);
    auto *Free = new QWidget(&Form);
    Free->setGeometry(10, 20, 100, 50);
    Free->setContentsMargins(1, 2, 3, 4);
    auto *Holder = new QWidget(&Form);
    Holder->setGeometry(0, 0, 50, 50);
    auto *Layout = new QHBoxLayout(Holder);
    auto *LaidOut = new QWidget;
    Layout->addWidget(LaidOut);
    LaidOut->setGeometry(5, 5, 10, 10);

    ScaleControl(&Form);

    EXPECT_EQ(Form.size(), QSize(600, 400));
    EXPECT_EQ(Form.minimumSize(), QSize(200, 100));
    EXPECT_EQ(Free->geometry(), QRect(20, 40, 200, 100));
    EXPECT_EQ(Free->contentsMargins(), QMargins(2, 4, 6, 8));
    EXPECT_EQ(Holder->geometry(), QRect(0, 0, 100, 100));
    // The widget inside a layout keeps the geometry set by hand, since the layout places it.
    EXPECT_EQ(LaidOut->geometry(), QRect(5, 5, 10, 10));
}

TEST(SystemInfo, MakerPagesComeFromTheSiteOfTheLanguage)
{
    // The expected results show the rules: blanks are trimmed, trailing slashes are dropped, and
    // the page path is appended to what is left.
    setenv("QUILLON_SITE_DE", "http://127.0.0.1:8081/", 1);
    setenv("QUILLON_SITE_EN", " https://example.com// ", 1);
    EXPECT_EQ(GetMakerSite(lngDe), QStringLiteral("http://127.0.0.1:8081"));
    EXPECT_EQ(GetMakerPage(lngDe, QStringLiteral("/support.aspx")),
              QStringLiteral("http://127.0.0.1:8081/support.aspx"));
    EXPECT_EQ(GetMakerPage(lngEn, QStringLiteral("/")), QStringLiteral("https://example.com/"));
    // An empty site opens nothing: no page address at all.
    setenv("QUILLON_SITE_EN", "", 1);
    EXPECT_EQ(GetMakerPage(lngEn, QStringLiteral("/support.aspx")), QString());
    // Both variables are removed so their values cannot reach tests that run later.
    unsetenv("QUILLON_SITE_DE");
    unsetenv("QUILLON_SITE_EN");
}
