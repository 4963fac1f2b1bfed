#include "uHintDisplay.h"

#include "ZYQButton.h"
#include "ZYQLabel.h"
#include "uActionHandler.h"
#include "uSources.h"
#include "uVclAlignLayout.h"

#include <QLabel>
#include <QMovie>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The text line of a bar as the status bar lays it out (Cancel, picture, line), on a clock the test steps
// in the timers' 50 ms; the timers fire only when the test steps them.
class HintDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Bar.resize(800, 33);
        new TVclAlignLayout(&Bar);
        Cancel = new TZYQButton(&Bar);
        Cancel->setObjectName(QStringLiteral("btnCancel"));
        SetAlign(Cancel, alLeft);
        Cancel->setVisible(false);
        Image = new QLabel(&Bar);
        Image->resize(0, 33);
        SetAlign(Image, alLeft);
        Label = new TZYQLabel(&Bar);
        Label->SetCaption(QString());
        Label->SetAutoSize(false);
        Label->SetKind(TCustomZYQLabel::lkCustom);
        Label->SetFontColor(Rgb(40, 40, 40));
        SetAlign(Label, alClient);
        Display = std::make_unique<THintDisplay>(Image, Cancel, Label);
        Display->SetManualTimers(true);
        Display->SetClock([this] { return Clock; });
        Bar.show();
    }

    static TColor Rgb(int R, int G, int B) { return TColor(R | (G << 8) | (B << 16)); }

    // 50 ms pass; then the timers that are on run their step, the text timer first.
    void Step()
    {
        Clock += 50;
        if (Display->TextTimerOn())
            Display->TextTimerTick();
        if (Display->FadeTimerOn())
            Display->FadeTimerTick();
    }
    void Steps(int ACount)
    {
        for (int I = 0; I < ACount; ++I)
            Step();
    }

    int64_t Clock = 1000000;
    QWidget Bar;
    TZYQButton *Cancel = nullptr;
    QLabel *Image = nullptr;
    TZYQLabel *Label = nullptr;
    std::unique_ptr<THintDisplay> Display;
};

TEST_F(HintDisplayTest, AHintShowsFiveSecondsThenFadesAndTheDefaultTextComesBack)
{
    const QString Default = QStringLiteral("Aktuelles Profil: p.qnlp");
    Display->SetDefaultText(Default);
    // At the start the empty line fades out first (14 lighter steps from blue 40 to 180, then it hides);
    // then the default text comes up.
    Steps(15);
    EXPECT_TRUE(Label->isHidden());
    EXPECT_EQ(Label->FontColor(), Rgb(40, 40, 40));
    Step();
    EXPECT_EQ(Label->Caption(), Default);
    EXPECT_TRUE(Label->isVisible());
    EXPECT_EQ(Label->FontColor(), Rgb(32, 31, 30));

    Display->SetNewHint(QStringLiteral("Einen oder mehrere Ordner zum Auflisten hinzufügen"));
    Step();
    EXPECT_EQ(Label->Caption(), QStringLiteral("Einen oder mehrere Ordner zum Auflisten hinzufügen"));
    // Darkening stops once a channel would run out: (24,22,20), (16,13,10), (8,4,0).
    Steps(3);
    EXPECT_EQ(Label->FontColor(), Rgb(8, 4, 0));
    Steps(95);
    // 4950 ms old: still the hint, at full colour.
    EXPECT_TRUE(Display->HintActive());
    EXPECT_TRUE(Display->TextTimerOn());
    EXPECT_EQ(Label->FontColor(), Rgb(8, 4, 0));
    Step();
    // 5000 ms: the hint has ended; the line keeps its text and starts to fade.
    EXPECT_FALSE(Display->HintActive());
    EXPECT_FALSE(Display->TextTimerOn());
    EXPECT_EQ(Label->Caption(), QStringLiteral("Einen oder mehrere Ordner zum Auflisten hinzufügen"));
    EXPECT_EQ(Label->FontColor(), Rgb(16, 13, 10));
    Steps(17);
    EXPECT_EQ(Label->FontColor(), Rgb(152, 166, 180));
    EXPECT_TRUE(Label->isVisible());
    Step();
    // Blue passed 173: hidden, with its own colour back.
    EXPECT_TRUE(Label->isHidden());
    EXPECT_EQ(Label->FontColor(), Rgb(40, 40, 40));
    EXPECT_TRUE(Display->TextTimerOn());
    Step();
    EXPECT_EQ(Label->Caption(), Default);
    EXPECT_TRUE(Label->isVisible());
    EXPECT_EQ(Label->FontColor(), Rgb(32, 31, 30));
}

TEST_F(HintDisplayTest, TheSameHintIsNotRestartedAndAnEmptyHintEndsOneAtOnce)
{
    struct TGiven {
        int64_t At;
        const char *Hint;
    };
    struct TCheck {
        int64_t At;
        bool Active;
    };
    struct TCase {
        const char *Name;
        std::vector<TGiven> Given;
        std::vector<TCheck> Checks;
    };
    const TCase Cases[] = {
        {"the same hint again", {{0, "A"}, {3000, "A"}}, {{4999, true}, {5000, false}}},
        {"another hint", {{0, "A"}, {3000, "B"}}, {{5000, true}, {7999, true}, {8000, false}}},
        {"an empty hint", {{0, "A"}, {1000, ""}}, {{1000, false}, {1001, false}}},
        {"the hint after an empty one", {{0, "A"}, {1000, ""}, {1500, "A"}}, {{6499, true}, {6500, false}}},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Clock += 100000;
        const int64_t Start = Clock;
        // Every case starts with no hint given.
        Display->SetNewHint(QString());
        size_t Next = 0;
        for (const TCheck &Check : Case.Checks) {
            while (Next < Case.Given.size() && Case.Given[Next].At <= Check.At) {
                Clock = Start + Case.Given[Next].At;
                Display->SetNewHint(QString::fromUtf8(Case.Given[Next].Hint));
                ++Next;
            }
            Clock = Start + Check.At;
            EXPECT_EQ(Display->HintActive(), Check.Active) << "at " << Check.At << " ms";
        }
    }
}

TEST_F(HintDisplayTest, ProgressTextsFollowTheOfferedActionWithLiveCounts)
{
    ASSERT_TRUE(Display->Movie()->isValid());
    EXPECT_GT(Display->Movie()->frameCount(), 1);
    EXPECT_EQ(Image->width(), 0);

    struct TCase {
        const char *Action;
        const char *Caption;
    };
    const TCase Cases[] = {
        {"AddItems", "Daten werden eingelesen - Inhalt: 2 Ordner und 3 Dateien"},
        {"CancelAddItems", "Vorgang wird abgebrochen"},
        {"UpdateFileIcons", "Dateisymbole werden skaliert"},
    };
    SourceInfoRoot->ContentInfo().AddFolder();
    SourceInfoRoot->ContentInfo().AddFolder();
    for (int I = 0; I < 3; ++I)
        SourceInfoRoot->ContentInfo().AddFile(10);
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Action);
        ActionStates->SetActionToExecute(QString::fromLatin1(Case.Action));
        Display->SetNewProgressEvent();
        Step();
        EXPECT_EQ(Label->Caption(), QString::fromUtf8(Case.Caption));
        EXPECT_EQ(Image->width(), THintDisplay::CImageWidth);
        EXPECT_FALSE(Image->isHidden());
        EXPECT_EQ(Display->Movie()->state(), QMovie::Running);
        // The line starts 7 pixels right of the picture.
        EXPECT_EQ(Label->x(), Image->x() + Image->width() + 7);
    }

    // The counts are read at every step while the scan runs.
    ActionStates->SetActionToExecute(QStringLiteral("AddItems"));
    Display->SetNewProgressEvent();
    SourceInfoRoot->ContentInfo().AddFile(10);
    Step();
    EXPECT_EQ(Label->Caption(), QStringLiteral("Daten werden eingelesen - Inhalt: 2 Ordner und 4 Dateien"));
    SourceInfoRoot->ContentInfo().AddFolder();
    Step();
    EXPECT_EQ(Label->Caption(), QStringLiteral("Daten werden eingelesen - Inhalt: 3 Ordner und 4 Dateien"));

    // Other actions show no progress: the picture goes and the line fades out.
    ActionStates->SetActionToExecute(QStringLiteral("UpdateFilter"));
    Display->SetNewProgressEvent();
    Step();
    EXPECT_EQ(Image->width(), 0);
    EXPECT_TRUE(Image->isHidden());
    EXPECT_NE(Display->Movie()->state(), QMovie::Running);
    EXPECT_FALSE(Display->TextTimerOn());
    EXPECT_FALSE(Display->ProgressActive());
}

TEST_F(HintDisplayTest, CancelMovesLeftOfThePicture)
{
    // A bar whose Cancel button came after the picture: once it shows, it moves to the left end.
    auto *Layout = qobject_cast<TVclAlignLayout *>(Bar.layout());
    ASSERT_NE(Layout, nullptr);
    Layout->SetControlIndex(Cancel, 2);
    Cancel->resize(80, 25);
    Cancel->setVisible(true);
    ActionStates->SetActionToExecute(QStringLiteral("AddItems"));
    Display->SetNewProgressEvent();
    Step();
    EXPECT_EQ(Cancel->x(), 0);
    EXPECT_EQ(Image->x(), 80);
    EXPECT_EQ(Label->x(), 80 + THintDisplay::CImageWidth + 7);
}

} // namespace
