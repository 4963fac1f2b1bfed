#include "uFilter.h"

#include "QEM.RTL.PublishedProperties.h"
#include "QEM.RTL.Strings.EncdDecd.h"
#include "model/ScanFixture.h"
#include "uColumns.h"
#include "uIOInfo.h"
#include "uPeInfo.h"
#include "uSerialization.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(DisplayFilter, NewFilterAcceptsEverything)
{
    const TFilter Filter;
    for (const TDisplayFilter *F : {&Filter.FileFilter(), &Filter.FolderFilter()}) {
        EXPECT_FALSE(F->FilterListEnabled());
        EXPECT_FALSE(F->LimitLevel());
        EXPECT_EQ(F->Level(), 0);
        EXPECT_EQ(F->Items().Count(), 0);
    }
    EXPECT_TRUE(Filter.ExclusionFilter().ExcludedPaths().isEmpty());
    EXPECT_EQ(Filter.ExclusionFilter().FilteredOutCount(), 0);
    EXPECT_EQ(Filter.FilterInfo().ContentInfo().Count(), 0);
}

TEST(DisplayFilter, AssignCopiesLevelAndCriteriaButLeavesThemOff)
{
    TDisplayFilter Source;
    Source.SetLimitLevel(true);
    Source.SetLevel(3);
    Source.SetFilterListEnabled(true);
    TFilterItem *Rule = Source.Items().Add();
    Rule->SetFileProperty(sokName);
    Rule->SetText(QStringLiteral("a|b"));
    Rule->SetActive(false);

    TDisplayFilter Target;
    Target.Items().Add();
    Target.Items().Add();
    Target.SetFilterListEnabled(true);
    Target.Assign(Source);
    EXPECT_TRUE(Target.LimitLevel());
    EXPECT_EQ(Target.Level(), 3);
    EXPECT_FALSE(Target.FilterListEnabled());
    EXPECT_TRUE(Source.FilterListEnabled());
    ASSERT_EQ(Target.Items().Count(), 1);
    EXPECT_NE(Target.Items().Items(0), Rule);
    EXPECT_EQ(Target.Items().Items(0)->Text(), "a|b");
    EXPECT_FALSE(Target.Items().Items(0)->Active());
    Rule->SetText(QStringLiteral("changed"));
    EXPECT_EQ(Target.Items().Items(0)->Text(), "a|b");

    Target.Assign(Target); // assigning itself keeps the criteria
    EXPECT_EQ(Target.Items().Count(), 1);
}

TEST(Filter, AssignCopiesBothFiltersAndTheExclusionLists)
{
    TFilter Source;
    Source.FileFilter().SetLevel(2);
    Source.FolderFilter().Items().Add()->SetText(QStringLiteral("tmp"));
    Source.ExclusionFilter().ExcludedPaths() << QStringLiteral("/temp/");
    Source.ExclusionFilter().ExcludedNames() << QStringLiteral("~");
    Source.ExclusionFilter().ExcludedExtensions() << QStringLiteral("bak") << QStringLiteral("tmp");
    Source.ExclusionFilter().SetFilteredOutCount(5);

    TFilter Target;
    Target.ExclusionFilter().ExcludedNames() << QStringLiteral("old");
    Target.Assign(Source);
    EXPECT_EQ(Target.FileFilter().Level(), 2);
    ASSERT_EQ(Target.FolderFilter().Items().Count(), 1);
    EXPECT_EQ(Target.FolderFilter().Items().Items(0)->Text(), "tmp");
    EXPECT_EQ(Target.ExclusionFilter().ExcludedPaths(), QStringList{"/temp/"});
    EXPECT_EQ(Target.ExclusionFilter().ExcludedNames(), QStringList{"~"});
    EXPECT_EQ(Target.ExclusionFilter().ExcludedExtensions(), (QStringList{"bak", "tmp"}));
    EXPECT_EQ(Target.ExclusionFilter().FilteredOutCount(), 0); // a counter of the last run, not a setting

    Source.ExclusionFilter().ExcludedPaths().clear();
    EXPECT_EQ(Target.ExclusionFilter().ExcludedPaths().size(), 1);
    Target.ExclusionFilter().SetFilteredOutCount(9);
    Target.ExclusionFilter().Reset();
    EXPECT_EQ(Target.ExclusionFilter().FilteredOutCount(), 0);
}

TEST(DisplayFilter, LevelValuesArePublished)
{
    TDisplayFilter F;
    const TPublishedObject Published(F);
    Published.SetText("LimitLevel", "True");
    Published.SetText("Level", "4");
    EXPECT_TRUE(F.LimitLevel());
    EXPECT_EQ(Published.GetText("Level"), "4");
    EXPECT_FALSE(Published.HasProperty("FilterListEnabled")); // never stored
}

// Counts msgFilterApplied.
class TAppliedCounter final : public IReceiveMessages {
public:
    int Count = 0;
    void OnMessage(const TMsgInfo &AMsg) override { Count += AMsg.Msg == msgFilterApplied ? 1 : 0; }
};

// A scanned tree:
//   x/ keep.txt (1 byte), MyTemp.txt (2), README (4)
//   x/other/ o.dat (8)
//   x/temp/ t1.txt (16), t2.txt (32)
//   x/temp/sub/ s.txt (64)
class FilterRunTest : public TScanFixture {
protected:
    void SetUp() override
    {
        TScanFixture::SetUp();
        MakeFolder(QStringLiteral("x/other"));
        MakeFolder(QStringLiteral("x/temp/sub"));
        MakeFile(QStringLiteral("x/keep.txt"), 1);
        MakeFile(QStringLiteral("x/MyTemp.txt"), 2);
        MakeFile(QStringLiteral("x/README"), 4);
        MakeFile(QStringLiteral("x/other/o.dat"), 8);
        MakeFile(QStringLiteral("x/temp/t1.txt"), 16);
        MakeFile(QStringLiteral("x/temp/t2.txt"), 32);
        MakeFile(QStringLiteral("x/temp/sub/s.txt"), 64);
        // Other tests may leave the shared profile with another file kind.
        Profile->SetFileKind(flkAllFiles);
        Messenger->AddReceiver(&FApplied);
        Scan({FRoot + QStringLiteral("x")});
        ASSERT_EQ(SourceInfoRoot->ContentInfo().FileCount(), 7);
        FApplied.Count = 0;
    }
    void TearDown() override
    {
        Messenger->RemoveReceiver(&FApplied);
        Options->SetActiveExcls({});
        Messenger->InformReceivers(msgOptionsChanged);
        TFilter &Filter = Profile->Filter();
        // The result of the last run would otherwise count as removed in later tests' report totals.
        Filter.FilterInfo().Clear();
        Filter.ExclusionFilter().Reset();
        for (TDisplayFilter *Rules : {&Filter.FileFilter(), &Filter.FolderFilter()}) {
            Rules->Items().Clear();
            Rules->SetFilterListEnabled(false);
            Rules->SetLimitLevel(false);
            Rules->SetLevel(0);
        }
        Profile->GetPeInfo(peFolderInfo)->SetChecked(true);
        Profile->GetPeInfo(peFileInfo)->SetChecked(true);
        static_cast<TFolderInfo *>(Profile->GetPeInfo(peFolderInfo))->SetShowEmptyLines(true);
        static_cast<TFileInfo *>(Profile->GetPeInfo(peFileInfo))->SetShowEmptyLines(true);
        TScanFixture::TearDown();
    }

    void SetExclusions(TActiveExcl AKind, const QString &ALines)
    {
        Options->SetActiveExcls({AKind});
        Options->SetExclPaths(EncodeBase64(AKind == aexPaths ? ALines : QString()));
        Options->SetExclNames(EncodeBase64(AKind == aexNames ? ALines : QString()));
        Options->SetExclExts(EncodeBase64(AKind == aexExts ? ALines : QString()));
        Messenger->InformReceivers(msgOptionsChanged);
    }

    void RunFilter()
    {
        FLog.Log.clear();
        ActionStates->UpdateFilter.MarkAsPlanned();
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(FLog.Log, QStringList({"UpdateFilter", "GenerateReport"}));
        EXPECT_EQ(FApplied.Count, 1);
        FApplied.Count = 0;
    }

    // "folder/: file, file" for every listed folder, relative to the root.
    QStringList Listed() const
    {
        QStringList Result;
        for (const auto &Folder : Profile->Filter().FilterInfo().ValidItems()) {
            QStringList Names;
            for (int I = 0; I < Folder->ChildDict().Count(); ++I)
                Names.append(Folder->ChildDict().At(I)->FifoInfo().Name());
            Result.append(Folder->FifoInfo().FullPath().mid(FRoot.size()) + QStringLiteral(": ") +
                          Names.join(QStringLiteral(", ")));
        }
        return Result;
    }

    // Scanned minus removed is exactly what is listed, in folders, files and bytes.
    void ExpectCountsAddUp() const
    {
        const TContentInfo &Scanned = SourceInfoRoot->ContentInfo();
        const TContentInfo &Removed = Profile->Filter().FilterInfo().ContentInfo();
        int Folders = 0;
        int Files = 0;
        int64_t Size = 0;
        for (const auto &Folder : Profile->Filter().FilterInfo().ValidItems()) {
            ++Folders;
            for (int I = 0; I < Folder->ChildDict().Count(); ++I) {
                ++Files;
                Size += int64_t(Folder->ChildDict().At(I)->FifoInfo().Size());
            }
        }
        EXPECT_EQ(Scanned.FolderCount() - Removed.FolderCount(), Folders);
        EXPECT_EQ(Scanned.FileCount() - Removed.FileCount(), Files);
        EXPECT_EQ(Scanned.Size() - Removed.Size(), Size);
    }

    TAppliedCounter FApplied;
};

TEST_F(FilterRunTest, ExclusionsOfTheOptions)
{
    struct {
        TActiveExcl Kind;
        QString Lines;
        QStringList Listed;
        int Excluded;
    } const Cases[] = {
        // The folder itself stays (its parent path holds no "temp"); its files and sub-folders go.
        {aexPaths, QStringLiteral("temp\n"), {"x/: keep.txt, MyTemp.txt, README", "x/other/: o.dat", "x/temp/: "}, 4},
        // Names in any letter case; a trailing empty line and Windows line ends change nothing.
        {aexNames,
         QStringLiteral("TEMP\r\n\r\n"),
         {"x/: keep.txt, README", "x/other/: o.dat", "x/temp/sub/: s.txt"},
         4},
        {aexExts,
         QStringLiteral(".DAT"),
         {"x/: keep.txt, MyTemp.txt, README", "x/other/: ", "x/temp/: t1.txt, t2.txt", "x/temp/sub/: s.txt"},
         1},
        // Contained in the word "Ordner": every folder goes, with its files.
        {aexExts, QStringLiteral("dn"), {}, 11},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Lines.toStdString());
        SetExclusions(Case.Kind, Case.Lines);
        RunFilter();
        EXPECT_EQ(Listed(), Case.Listed);
        // Every file on disk was scanned, so every removed entry is a scanned one.
        EXPECT_EQ(Profile->Filter().FilteredCount(), Case.Excluded);
        EXPECT_EQ(Profile->Filter().ExclusionFilter().FilteredOutCount(), 0);
        ExpectCountsAddUp();
    }

    // A kind that is not ticked excludes nothing.
    SetExclusions(aexNames, QStringLiteral("temp"));
    Options->SetActiveExcls({aexPaths});
    Messenger->InformReceivers(msgOptionsChanged);
    RunFilter();
    EXPECT_EQ(Listed().size(), 4);
    EXPECT_EQ(Profile->Filter().FilterInfo().ContentInfo().Count(), 0);
}

TEST_F(FilterRunTest, ExclusionsOutlastAProfileLoad)
{
    // Saved while nothing was excluded: the serializer's working profile holds no exclusion lists.
    const QString File = FRoot + QStringLiteral("plain.qnlp");
    ASSERT_TRUE(Serializer->Save(File));
    SetExclusions(aexNames, QStringLiteral("temp"));
    Serializer->Load(File);
    EXPECT_EQ(Profile->Filter().ExclusionFilter().ExcludedNames(), QStringList{"temp"});
    // Whatever the load planned runs first.
    ASSERT_TRUE(RunUntilIdle());
    FApplied.Count = 0;
    RunFilter();
    EXPECT_EQ(Listed(), QStringList({"x/: keep.txt, README", "x/other/: o.dat", "x/temp/sub/: s.txt"}));
    EXPECT_EQ(Profile->Filter().FilteredCount(), 4);
    ExpectCountsAddUp();
}

// Only the current profile's filter serves the scheduler; the serializer's working profile has one of
// its own that must not run as well.
TEST_F(FilterRunTest, ASerializerAddsNoSecondFilterRun)
{
    const int Receivers = ActionHandler->ReceiverCount();
    {
        const TSerializer Second;
        EXPECT_EQ(ActionHandler->ReceiverCount(), Receivers);
        RunFilter();
    }
    EXPECT_EQ(ActionHandler->ReceiverCount(), Receivers);
}

// The status bar shows what the filter removed, each entry once: an excluded folder with its files on
// disk, also those the file kind kept out of the scan; a refused folder with its scanned files.
TEST_F(FilterRunTest, TheStatusBarCountsEveryRemovedEntryOnce)
{
    MakeFolder(QStringLiteral("many"));
    for (int I = 1; I <= 25; ++I)
        MakeFile(QStringLiteral("many/f%1.txt").arg(I, 2, 10, QLatin1Char('0')));
    Profile->SetFileKind(flkFirst10);
    Scan({FRoot + QStringLiteral("many")});
    ASSERT_EQ(SourceInfoRoot->ContentInfo().FolderCount(), 1);
    ASSERT_EQ(SourceInfoRoot->ContentInfo().FileCount(), 10);
    FApplied.Count = 0;
    TFilter &Filter = Profile->Filter();

    SetExclusions(aexNames, QStringLiteral("many"));
    RunFilter();
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_EQ(Filter.FilterInfo().ContentInfo().Count(), 11); // the folder and its ten scanned files
    EXPECT_EQ(Filter.ExclusionFilter().FilteredOutCount(), 15);
    EXPECT_EQ(Filter.FilteredCount(), 26);
    ExpectCountsAddUp();

    // Files excluded one by one count once each; the folder stays.
    SetExclusions(aexExts, QStringLiteral(".TXT"));
    RunFilter();
    EXPECT_EQ(Listed(), QStringList{"many/: "});
    EXPECT_EQ(Filter.FilteredCount(), 10);
    ExpectCountsAddUp();

    // Refused by a rule, the folder goes with the files the scan listed.
    SetExclusions(aexNames, QString());
    TFilterItem *FolderRule = Filter.FolderFilter().Items().Add();
    FolderRule->SetFileProperty(sokName);
    FolderRule->SetCompareType(cmpContainsNotStr);
    FolderRule->SetText(QStringLiteral("many"));
    Filter.FolderFilter().SetFilterListEnabled(true);
    RunFilter();
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_EQ(Filter.FilteredCount(), 11);
    EXPECT_EQ(Filter.ExclusionFilter().FilteredOutCount(), 0);
    ExpectCountsAddUp();
}

TEST_F(FilterRunTest, LevelLimitAndRules)
{
    TFilter &Filter = Profile->Filter();
    Filter.FileFilter().SetLimitLevel(true);
    for (int Level : {0, 1}) {
        Filter.FileFilter().SetLevel(Level);
        RunFilter();
        EXPECT_EQ(Listed().size(), Level == 0 ? 1 : 3);
        ExpectCountsAddUp();
    }
    Filter.FileFilter().SetLimitLevel(false);

    // A folder rule refusing "temp" takes its three scanned files along, and only the folder itself.
    TFilterItem *FolderRule = Filter.FolderFilter().Items().Add();
    FolderRule->SetFileProperty(sokName);
    FolderRule->SetCompareType(cmpContainsNotStr);
    FolderRule->SetText(QStringLiteral("temp"));
    // File rule: only ".txt".
    TFilterItem *FileRule = Filter.FileFilter().Items().Add();
    FileRule->SetFileProperty(sokExtension);
    FileRule->SetCompareType(cmpIsEqualToStr);
    FileRule->SetText(QStringLiteral(".txt"));

    RunFilter();
    EXPECT_EQ(Listed().size(), 4); // rules are off until the filter pages switch them on
    Filter.FolderFilter().SetFilterListEnabled(true);
    RunFilter();
    EXPECT_EQ(Listed(), QStringList({"x/: keep.txt, MyTemp.txt, README", "x/other/: o.dat", "x/temp/sub/: s.txt"}));
    EXPECT_EQ(Filter.FilterInfo().ContentInfo().Count(), 3);
    ExpectCountsAddUp();
    Filter.FileFilter().SetFilterListEnabled(true);
    RunFilter();
    EXPECT_EQ(Listed(), QStringList({"x/: keep.txt, MyTemp.txt", "x/other/: ", "x/temp/sub/: s.txt"}));
    EXPECT_EQ(Filter.FilterInfo().ContentInfo().Count(), 5);
    EXPECT_EQ(Filter.ExclusionFilter().FilteredOutCount(), 0);
    ExpectCountsAddUp();
}

TEST_F(FilterRunTest, AnExpressionThatGivesUpOnNamesIsListedOncePerCriterionWithTheirCount)
{
    // Three names on which a nested repetition backtracks until the match limit ends it.
    MakeFolder(QStringLiteral("y"));
    for (const char *End : {"1.txt", "2.txt", "!"})
        MakeFile(QStringLiteral("y/") + QString(40, QLatin1Char('a')) + QLatin1String(End));
    MakeFile(QStringLiteral("y/aaa"));
    Scan({FRoot + QStringLiteral("y")});
    ASSERT_EQ(IOReader->Count(), 0);
    FApplied.Count = 0;

    struct TCase {
        bool Folders;
        const char *Expression;
        int Listed; // -1: no entry on the list
    };
    const TCase Cases[] = {
        {false, "^(a+)+$", 3},        // "aaa" matches, the three long names give up
        {false, "^a+\\d\\.txt$", -1}, // a plain expression says nothing
        {true, "^(a+)+$", -1},        // no folder name gives up
    };
    TFilter &Filter = Profile->Filter();
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Expression);
        TDisplayFilter &Rules = Case.Folders ? Filter.FolderFilter() : Filter.FileFilter();
        Rules.Items().Clear();
        TFilterItem *Rule = Rules.Items().Add();
        Rule->SetFileProperty(sokName);
        Rule->SetCompareType(cmpMatchesRegex);
        Rule->SetText(QString::fromUtf8(Case.Expression));
        Rules.SetFilterListEnabled(true);
        RunFilter();
        if (Case.Listed < 0) {
            EXPECT_EQ(IOReader->Count(), 0);
        } else {
            ASSERT_EQ(IOReader->Count(), 1);
            EXPECT_EQ(IOReader->Items(0)->Name(), QString::fromUtf8(Case.Expression));
            EXPECT_EQ(
                IOReader->Items(0)->ExceptionMsg(),
                QStringLiteral("Der reguläre Ausdruck war für %1 Einträge zu komplex; sie gelten als nicht passend.")
                    .arg(Case.Listed));
            // Those names count as not matching: of y only "aaa" is listed.
            EXPECT_TRUE(Listed().contains(QStringLiteral("y/: aaa"))) << Listed().join(QLatin1Char('\n')).toStdString();
            // The same run again says nothing more.
            RunFilter();
            EXPECT_EQ(IOReader->Count(), 1);
            IOReader->Clear();
        }
        Rules.Items().Clear();
        Rules.SetFilterListEnabled(false);
    }
}

TEST_F(FilterRunTest, AnInvalidExpressionIsListedOnceWithItsReasonWhenTheCriteriaHaveRested)
{
    TDisplayFilter &Rules = Profile->Filter().FileFilter();
    TFilterItem *Rule = Rules.Items().Add();
    Rule->SetFileProperty(sokName);
    Rules.SetFilterListEnabled(true);
    const auto Listing = [this](const QString &AExpression, TCompareType ACompare) {
        Profile->Filter().FileFilter().Items().Items(0)->SetCompareType(ACompare);
        Profile->Filter().FileFilter().Items().Items(0)->SetText(AExpression);
        RunFilter();
    };
    const auto Said = [](int AIndex) {
        const TExceptionInfo *Info = IOReader->Items(AIndex);
        return Info ? Info->Name() + QStringLiteral(": ") + Info->ExceptionMsg() : QString();
    };
    const auto Expected = [](const QString &AExpression) {
        TFilterItem Probe;
        Probe.SetText(AExpression);
        const QString Reason = Probe.RegexError();
        EXPECT_FALSE(Reason.isEmpty()) << AExpression.toStdString();
        return AExpression + QStringLiteral(": Der reguläre Ausdruck ist ungültig (") + Reason +
               QStringLiteral("); er passt auf keinen Eintrag.");
    };
    const auto WaitForListed = [](int ACount) {
        return QTest::qWaitFor([ACount] { return IOReader->Count() >= ACount; }, 3 * TFilter::CSayInvalidDelayMs);
    };

    // It matches no name: "Enthält" lists no file, "Enthält nicht" every one.
    Listing(QStringLiteral("(["), cmpMatchesRegex);
    EXPECT_EQ(Listed(), (QStringList{"x/: ", "x/other/: ", "x/temp/: ", "x/temp/sub/: "}));
    Listing(QStringLiteral("(["), cmpDoesNotContainRegex);
    EXPECT_EQ(Listed(), (QStringList{"x/: keep.txt, MyTemp.txt, README", "x/other/: o.dat", "x/temp/: t1.txt, t2.txt",
                                     "x/temp/sub/: s.txt"}));
    // Said once the criteria have rested, however many names and runs tested it.
    EXPECT_EQ(IOReader->Count(), 0);
    ASSERT_TRUE(WaitForListed(1));
    EXPECT_EQ(Said(0), Expected(QStringLiteral("([")));
    Listing(QStringLiteral("(["), cmpMatchesRegex);

    // Typed on to a valid one, the expressions on the way are never said; the next invalid one is, alone.
    for (const char *Typed : {"(", "(a", "(a)"})
        Listing(QString::fromUtf8(Typed), cmpMatchesRegex);
    Listing(QStringLiteral("a{2,1}"), cmpMatchesRegex);
    ASSERT_TRUE(WaitForListed(2));
    QCoreApplication::processEvents();
    ASSERT_EQ(IOReader->Count(), 2);
    EXPECT_EQ(Said(1), Expected(QStringLiteral("a{2,1}")));

    // Left and come back to, an expression is said again.
    Listing(QStringLiteral("(["), cmpMatchesRegex);
    ASSERT_TRUE(WaitForListed(3));
    EXPECT_EQ(Said(2), Expected(QStringLiteral("([")));
    IOReader->Clear();
}

TEST_F(FilterRunTest, EmptyRowsAndEmptyFolders)
{
    TColumnInfoList &Columns = Profile->Columns();
    TColumnInfoList Saved;
    Saved.Assign(Columns);
    Columns.Clear();
    Columns.Add(sokExtension);
    TFolderInfo *FolderRows = static_cast<TFolderInfo *>(Profile->GetPeInfo(peFolderInfo));
    TFileInfo *FileRows = static_cast<TFileInfo *>(Profile->GetPeInfo(peFileInfo));
    TFilterItem *FileRule = Profile->Filter().FileFilter().Items().Add();
    FileRule->SetFileProperty(sokExtension);
    FileRule->SetCompareType(cmpContainsNotStr);
    FileRule->SetText(QStringLiteral(".dat"));
    Profile->Filter().FileFilter().SetFilterListEnabled(true);

    struct {
        bool FolderShown, FolderEmptyLines, FileShown, FileEmptyLines;
        QStringList Listed;
    } const Cases[] = {
        // Defaults: empty rows and empty folders are kept.
        {true,
         true,
         true,
         true,
         {"x/: keep.txt, MyTemp.txt, README", "x/other/: ", "x/temp/: t1.txt, t2.txt", "x/temp/sub/: s.txt"}},
        // A file whose every column is empty goes when file rows are hidden or hide empty lines.
        {true,
         true,
         false,
         true,
         {"x/: keep.txt, MyTemp.txt", "x/other/: ", "x/temp/: t1.txt, t2.txt", "x/temp/sub/: s.txt"}},
        {true,
         true,
         true,
         false,
         {"x/: keep.txt, MyTemp.txt", "x/other/: ", "x/temp/: t1.txt, t2.txt", "x/temp/sub/: s.txt"}},
        // A folder left without files goes only when folder rows are shown without empty lines.
        {true,
         false,
         true,
         true,
         {"x/: keep.txt, MyTemp.txt, README", "x/temp/: t1.txt, t2.txt", "x/temp/sub/: s.txt"}},
        {false,
         false,
         true,
         true,
         {"x/: keep.txt, MyTemp.txt, README", "x/other/: ", "x/temp/: t1.txt, t2.txt", "x/temp/sub/: s.txt"}},
    };
    for (const auto &Case : Cases) {
        FolderRows->SetChecked(Case.FolderShown);
        FolderRows->SetShowEmptyLines(Case.FolderEmptyLines);
        FileRows->SetChecked(Case.FileShown);
        FileRows->SetShowEmptyLines(Case.FileEmptyLines);
        RunFilter();
        EXPECT_EQ(Listed(), Case.Listed);
        ExpectCountsAddUp();
    }
    Columns.Assign(Saved);
}

} // namespace
