/*
 * Drives the file and folder filter pages through the shared page fixture and checks that what a
 * user or a profile load does ends up in the profile's display filters, in the status link and its
 * colours, and in the planned filter runs. Criterion builds single criteria, Describe flattens a
 * criterion list into one comparable string, and LoadProfile fills a profile filter and then
 * announces msgProfileLoaded. SetUp starts the pages and requires both filter forms. Observe must
 * run before each scripted step so that only that step's planned runs and messages are seen. One
 * test holds the profile lock on a second thread to show that the page's write waits for it.
 */
#include "frmFileFilter.h"
#include "frmFolderFilter.h"

#include "PageTestKit.h"
#include "QEM.RTL.Translation.h"
#include "ZYQCmdImage.h"
#include "ZYQFilter.h"
#include "ZyqEdit.h"
#include "controls/ControlTestPrinters.h"
#include "frmFolderSelection.h"
#include "frmMain.h"
#include "frmOutput.h"
#include "uFilter.h"
#include "uProfile.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace {

// Builds one criterion owned by the caller. The text defaults to empty and the criterion to
// active, so Criterion(sokSize, cmpGreaterThan) is an active size compare with no number.
std::unique_ptr<TFilterItem> Criterion(TFileProperty AProperty, TCompareType ACompare, const QString &AText = QString(),
                                       bool AActive = true)
{
    auto Item = std::make_unique<TFilterItem>();
    Item->SetFileProperty(AProperty);
    Item->SetCompareType(ACompare);
    Item->SetText(AText);
    Item->SetActive(AActive);
    return Item;
}

// A criterion list in a form that is easy to compare: "property compare 'text'" with " off" when inactive,
// the criteria separated by "; ".
std::string Describe(const TFilterItemList &AItems)
{
    QStringList Lines;
    // Walks the items by index. An inactive extension criterion with text pdf reads "sokExtension
    // cmpIsEqualToStr 'pdf' off".
    for (int I = 0; I < AItems.Count(); ++I) {
        const TFilterItem &Item = *AItems.Items(I);
        Lines << GetPropertyName(Item.FileProperty()) + QLatin1Char(' ') + GetCompareTypeName(Item.CompareType()) +
                     QStringLiteral(" '") + Item.Text() + QLatin1Char('\'') +
                     (Item.Active() ? QString() : QStringLiteral(" off"));
    }
    // An empty list gives an empty string, because joining no lines yields nothing.
    return Lines.join(QStringLiteral("; ")).toStdString();
}

// Fixture over PageTest with helpers for watching what the filter pages send and plan. Every test
// dereferences FormFileFilter or FormFolderFilter, so SetUp stops the test if either is null.
class FilterPageTest : public PageTest {
protected:
    void SetUp() override
    {
        // The asserts run after StartPages, so they check the forms it leaves in place.
        StartPages();
        ASSERT_NE(FormFileFilter, nullptr);
        ASSERT_NE(FormFolderFilter, nullptr);
    }

    // Forgets what was planned and sent so far.
    void Observe()
    {
        ActionStates->ResetStamps();
        Bus.Messages.clear();
    }
    // True when msgFilterStateChanged appears anywhere among the messages recorded since the last
    // Observe. How many times it was sent is not counted.
    bool StateSent() const { return Bus.Messages.contains(msgFilterStateChanged); }

    // Returns the criterion row at AIndex of the page's list, by default the first. The index must
    // name an existing row, because the result is dereferenced directly.
    static TFilterListItem &Row(TFormFilterPage *APage, int AIndex = 0) { return *APage->propFilter->Items(AIndex); }

    // Puts the criteria into the profile and announces a load, as the serializer does.
    static void LoadProfile(TDisplayFilter &AFilter, std::initializer_list<TFilterItem *> AItems, bool AEnabled)
    {
        // Clearing first makes a load replace the list rather than extend it, so a later load of
        // one criterion leaves exactly one.
        AFilter.Items().Clear();
        for (TFilterItem *Item : AItems) {
            // Each criterion is copied through Assign into a fresh item that the list takes over.
            // The caller keeps its own items, and later edits of the profile do not reach them.
            auto Copy = std::make_unique<TFilterItem>();
            Copy->Assign(*Item);
            AFilter.Items().Add(std::move(Copy));
        }
        // The flag is written as given, yet the tests expect the page to derive it from the
        // criteria after the announcement. For example, false here ends as true for a pdf
        // criterion.
        AFilter.SetFilterListEnabled(AEnabled);
        // The pages react to this message. The expectations after each LoadProfile show the rows
        // and the state rebuilt from these criteria.
        Messenger->InformReceivers(msgProfileLoaded);
    }
};

// Each step acts on the file page as a user or a profile load would, then the label, the profile and the
// requests must read as listed. The steps run in order; each sees what the ones before it left.
TEST_F(FilterPageTest, TheStateFollowsTheCriteriaTheLinkAndTheClearButton)
{
    TFormFileFilter *Page = FormFileFilter;
    // Every step acts on the file page only; the check after the loop confirms that the folder
    // filter stayed off.
    TDisplayFilter &Filter = Profile->Filter().FileFilter();
    // Expected status captions for a list that can filter and for one that cannot.
    const QString On = QStringLiteral("<Aktiviert>"), Off = QStringLiteral("<Deaktiviert>");
    // These live for the whole test because the load steps pass their raw pointers to LoadProfile.
    // Since LoadProfile copies them, the same pair serves both loads.
    const auto Pdf = Criterion(sokExtension, cmpIsEqualToStr, QStringLiteral("pdf"));
    const auto Big = Criterion(sokSize, cmpGreaterThan, QStringLiteral("5"));
    // One scripted action together with what it must leave behind: the status caption, the on/off
    // state that is both shown and written to the profile, the profile's criteria as Describe
    // prints them, and whether a run was requested.
    struct TStep {
        const char *What;
        std::function<void()> Act;
        QString Label;
        bool Enabled;
        std::string Items;
        // Whether a filter run was planned and msgFilterStateChanged sent.
        bool Applied;
    };
    // Order matters. "edits while switched off reach nothing" passes only because the step before
    // turned the filter off by clicking the label. The step after it shows that switching back on
    // writes the pending 'txt' at once.
    const TStep Steps[] = {
        {"a text makes the default row effective", [&] { Row(Page).Edit()->SetText(QStringLiteral("rep")); }, On, true,
         "sokNameWithoutExt cmpContainsStr 'rep'", true},
        {"emptying the text leaves nothing effective", [&] { Row(Page).Edit()->SetText(QString()); }, Off, false,
         "sokNameWithoutExt cmpContainsStr ''", true},
        {"a profile load shows its criteria with the derived state",
         [&] {
             // The page overrides the false passed here: a pdf criterion can filter, so the
             // expected state is on.
             LoadProfile(Filter, {Pdf.get(), Big.get()}, false);
         },
         On, true, "sokExtension cmpIsEqualToStr 'pdf'; sokSize cmpGreaterThan '5'", true},
        {"minus on the first row leaves the size row",
         [&] {
             // Events are processed after the click so that the expectations see the list after
             // any queued handling of the removal.
             QTest::mouseClick(Row(Page).BtnDel(), Qt::LeftButton);
             QCoreApplication::processEvents();
         },
         On, true, "sokSize cmpGreaterThan '5'", true},
        {"minus on the last effective row leaves a fresh one",
         [&] {
             QTest::mouseClick(Row(Page).BtnDel(), Qt::LeftButton);
             QCoreApplication::processEvents();
         },
         Off, false, "sokNameWithoutExt cmpContainsStr ''", true},
        {"the property and a text",
         [&] {
             Row(Page).LblCriteria()->chooseItem(sokExtension);
             Row(Page).LblCompare()->chooseItem(cmpIsEqualToStr);
             Row(Page).Edit()->SetText(QStringLiteral("pdf"));
         },
         On, true, "sokExtension cmpIsEqualToStr 'pdf'", true},
        {"the user switches it off", [&] { QTest::mouseClick(Page->lblFilterStatus, Qt::LeftButton); }, Off, false,
         "sokExtension cmpIsEqualToStr 'pdf'", true},
        {"edits while switched off reach nothing", [&] { Row(Page).Edit()->SetText(QStringLiteral("txt")); }, Off,
         false, "sokExtension cmpIsEqualToStr 'pdf'", false},
        {"switching on writes the list as it stands", [&] { QTest::mouseClick(Page->lblFilterStatus, Qt::LeftButton); },
         On, true, "sokExtension cmpIsEqualToStr 'txt'", true},
        {"edits apply again", [&] { Row(Page).ChkActive()->setChecked(false); }, Off, false,
         "sokExtension cmpIsEqualToStr 'txt' off", true},
        {"the clear button",
         [&] {
             // The row is made active again first, so the clear button is tested from an effective
             // row. It ends on the default name row with no text.
             Row(Page).ChkActive()->setChecked(true);
             QTest::mouseClick(Page->btnClearFilter, Qt::LeftButton);
         },
         Off, false, "sokNameWithoutExt cmpContainsStr ''", true},
        {"'Ist leer' without a text switches the filter on", [&] { Row(Page).LblCompare()->chooseItem(cmpIsEmpty); },
         On, true, "sokNameWithoutExt cmpIsEmpty ''", true},
        {"and so does 'Ist nicht leer'", [&] { Row(Page).LblCompare()->chooseItem(cmpIsNotEmpty); }, On, true,
         "sokNameWithoutExt cmpIsNotEmpty ''", true},
        {"a text compare without a text switches it off again",
         [&] { Row(Page).LblCompare()->chooseItem(cmpContainsStr); }, Off, false, "sokNameWithoutExt cmpContainsStr ''",
         true},
        {"a test item needs no text", [&] { Row(Page).LblCriteria()->chooseItem(sokHasExifData); }, On, true,
         "sokHasExifData cmpUnknown ''", true},
        {"the user switches it off again", [&] { QTest::mouseClick(Page->lblFilterStatus, Qt::LeftButton); }, Off,
         false, "sokHasExifData cmpUnknown ''", true},
        {"a load while switched off by hand derives the state", [&] { LoadProfile(Filter, {Pdf.get()}, false); }, On,
         true, "sokExtension cmpIsEqualToStr 'pdf'", true},
        {"and the next edit reaches the profile", [&] { Row(Page).Edit()->SetText(QStringLiteral("doc")); }, On, true,
         "sokExtension cmpIsEqualToStr 'doc'", true},
    };
    // Observe runs before each action, so the planned-run and sent-message checks cover that step
    // alone. The label, state and criteria checks read whatever the steps have left so far.
    for (const TStep &Step : Steps) {
        Observe();
        Step.Act();
        // The link uses one colour pair when on and another when off. Only which pair is in use is
        // compared, read after the step acted.
        const TCustomLinkColors &Colors = Page->lblFilterStatus->CustomLinkColors();
        EXPECT_EQ(Page->lblFilterStatus->Caption(), Step.Label) << Step.What;
        EXPECT_EQ(Page->FilterActive(), Step.Enabled) << Step.What;
        EXPECT_EQ(Colors.Inactive(), Step.Enabled ? 2723351 : 9735817) << Step.What;
        EXPECT_EQ(Colors.Active(), Step.Enabled ? 4496139 : 10328460) << Step.What;
        EXPECT_EQ(Filter.FilterListEnabled(), Step.Enabled) << Step.What;
        EXPECT_EQ(Describe(Filter.Items()), Step.Items) << Step.What;
        // Applied is checked both as a planned UpdateFilter action and as the sent message. Both
        // must agree, so either one without the other fails the step.
        EXPECT_EQ(ActionStates->UpdateFilter.NeedsUpdate(), Step.Applied) << Step.What;
        EXPECT_EQ(StateSent(), Step.Applied) << Step.What;
    }
    // The folder criteria were never touched.
    EXPECT_FALSE(Profile->Filter().FolderFilter().FilterListEnabled());
}

// Only active criteria that can filter count: any comparison of numbers, dates or classes and the test
// items, the tests for an empty value, but any other text comparison only with a text.
TEST_F(FilterPageTest, ATypedCriterionTextShowsWholeLettersInTheRunningWindow)
{
    // The window must be active, and the right tabs current, before the edit field is visible and
    // can take real key clicks.
    FormMain->ShowMainWindow();
    FormMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FormMain));
    // Selects the folders page of the output settings, then the files tab inside folder selection,
    // where the file filter rows sit.
    FormOutput->pcSettings->setCurrentWidget(FormOutput->tbsFolders);
    FormFolderSelection->pcMain->setCurrentWidget(FormFolderSelection->tbsFiles);
    TFilterListItem &Shown = Row(FormFileFilter);
    TZYQEdit *Field = Shown.Edit();
    // Waits, within QTest's default timeout, until the tab switches have made the field visible.
    ASSERT_TRUE(QTest::qWaitFor([Field] { return Field->isVisible(); }));
    QLineEdit *Edit = Field->Edit();
    Edit->setFocus();
    // Typed key by key, including letters with descenders, so the text reaching the profile comes
    // through the edit's own key handling.
    QTest::keyClicks(Edit, QStringLiteral("gjpqy_ notiz_00"));
    QCoreApplication::processEvents();
    // Item 0 of the file filter backs the row typed into, and it holds the text without any
    // separate confirmation.
    EXPECT_EQ(Profile->Filter().FileFilter().Items().Items(0)->Text(), QStringLiteral("gjpqy_ notiz_00"));

    // The field is as tall as its font's line, and nothing of the row or the page cuts it: with the page's own font
    // and with system fonts whose line is taller.
    TZYQFilter *List = FormFileFilter->propFilter;
    // The starting font is kept so it can be restored at the end, leaving the page as it was.
    const QFont PageFont = List->font();
    // Sets the font on every child widget as well as the list, because a Qt widget with its own
    // font set does not follow its parent's. Processing events afterwards lets the layouts settle.
    const auto SetListFont = [List](const QFont &AFont) {
        for (QWidget *Control : List->findChildren<QWidget *>())
            Control->setFont(AFont);
        List->setFont(AFont);
        QCoreApplication::processEvents();
    };
    // Three sizes are tried: the page's own size, 11 points and 14 points.
    for (const qreal Points : {PageFont.pointSizeF(), qreal(11), qreal(14)}) {
        SCOPED_TRACE(Points);
        QFont Font = PageFont;
        Font.setPointSizeF(Points);
        SetListFont(Font);
        const QFontMetrics Metrics(Edit->font());
        // Ascent plus descent is the height one line of glyphs needs; a shorter edit would cut off
        // the descenders.
        EXPECT_GE(Edit->height(), Metrics.ascent() + Metrics.descent());
        // Maps the edit's rectangle up through each ancestor to the page, clipping it to each
        // parent's rect on the way. If any ancestor cuts it, the remaining height ends up below
        // the edit's height.
        QRect Visible = Edit->rect();
        for (const QWidget *W = Edit; W != FormFileFilter; W = W->parentWidget())
            Visible = Visible.translated(W->pos()).intersected(W->parentWidget()->rect());
        EXPECT_EQ(Visible.height(), Edit->height());
    }
    SetListFont(PageFont);
}

TEST_F(FilterPageTest, WhichCriteriaMakeTheFilterEffective)
{
    struct TCase {
        const char *What;
        std::vector<std::shared_ptr<TFilterItem>> Items;
        bool Effective;
    };
    // Wraps Criterion in a shared_ptr because the vectors below are filled from initializer lists,
    // which copy their elements and so cannot hold a move-only unique_ptr.
    const auto C = [](TFileProperty AProperty, TCompareType ACompare, const char *AText = "", bool AActive = true) {
        return std::shared_ptr<TFilterItem>(Criterion(AProperty, ACompare, QString::fromUtf8(AText), AActive));
    };
    // Each case is judged alone. The last case shows that one effective criterion anywhere in the
    // list is enough, even after an inactive one and a text compare without text.
    const TCase Cases[] = {
        {"a size compare without a number", {C(sokSize, cmpGreaterThan)}, true},
        {"a date compare without a date", {C(sokModificationDate, cmpLessThan)}, true},
        {"a text compare without a text", {C(sokName, cmpContainsStr)}, false},
        {"a text compare with a text", {C(sokName, cmpContainsStr, "a")}, true},
        {"'Ist leer' without a text", {C(sokName, cmpIsEmpty)}, true},
        {"'Ist nicht leer' without a text", {C(sokName, cmpIsNotEmpty)}, true},
        {"an inactive 'Ist leer'", {C(sokName, cmpIsEmpty, "", false)}, false},
        {"a regular expression without a pattern", {C(sokName, cmpMatchesRegex)}, false},
        {"a regular expression with a pattern", {C(sokName, cmpDoesNotContainRegex, "^a")}, true},
        {"a character class", {C(sokName, cmpStartsType)}, true},
        {"a number compared as text without a text", {C(sokSize, cmpContainsStr)}, false},
        {"a test item", {C(sokHasExifData, cmpUnknown)}, true},
        {"an inactive number compare", {C(sokSize, cmpGreaterThan, "5", false)}, false},
        {"an inactive text compare with a text", {C(sokName, cmpContainsStr, "a", false)}, false},
        {"an effective one after one that is not",
         {C(sokName, cmpContainsStr, "a", false), C(sokName, cmpContainsStr), C(sokPathLength, cmpIsEqual, "3")},
         true},
    };
    // The folder page is used here; both checked methods belong to the shared filter page type.
    TFormFilterPage *Page = FormFolderFilter;
    for (const TCase &Case : Cases) {
        // A fresh list is built for each case, and copies go in so the case's shared items are
        // never handed over.
        TFilterItemList Items;
        for (const auto &Item : Case.Items) {
            auto Copy = std::make_unique<TFilterItem>();
            Copy->Assign(*Item);
            Items.Add(std::move(Copy));
        }
        // FilterActive must follow immediately after SetFilterItemList, with no event processing
        // in between.
        Page->propFilter->SetFilterItemList(Items);
        EXPECT_EQ(Page->HasEffectiveCriterion(), Case.Effective) << Case.What;
        EXPECT_EQ(Page->FilterActive(), Case.Effective) << Case.What;
    }
}

TEST_F(FilterPageTest, PropertyMenusOfBothPages)
{
    // The folder page: one level.
    const TPmItemDataList &Folders = FormFolderFilter->propFilter->DataList();
    QStringList FolderItems;
    for (int I = 0; I < Folders.Count(); ++I) {
        const TPmItemData &Item = Folders.Items(I);
        EXPECT_EQ(Item.CbText, Item.Caption);
        EXPECT_EQ(Item.List.Count(), 0);
        // Each entry becomes its property's enum name plus its caption, so the whole menu can be
        // compared in order as one string.
        FolderItems << GetPropertyName(TFileProperty(Item.ID)) + QLatin1Char(' ') + Item.Caption;
    }
    EXPECT_EQ(
        FolderItems.join(QStringLiteral(", ")).toStdString(),
        QStringLiteral("sokName Name, sokPath Pfad, sokFullPath Vollständiger Pfad, sokCreationDate "
                       "Erstellungsdatum, sokModificationDate Änderungsdatum, sokPathLength Pfadlänge, "
                       "sokNameLength Namenslänge, sokFileAttributes Dateiattribute, sokDomainName Name der Domäne, "
                       "sokOwner Besitzer")
            .toStdString());
    EXPECT_EQ(FormFolderFilter->propFilter->ItemSettings().DefaultTextId(), 1);
    EXPECT_EQ(Row(FormFolderFilter).LblCriteria()->Caption(), QStringLiteral("Name"));

    // The file page: nine groups, the two test menus and the reset.
    const TPmItemDataList &Files = FormFileFilter->propFilter->DataList();
    // At the top level, the nine groups and the separators carry ID -1, the two test submenus -2
    // and -3, and the reset 0.
    QStringList Top;
    for (int I = 0; I < Files.Count(); ++I)
        Top << QString::number(Files.Items(I).ID) + QLatin1Char(' ') + Files.Items(I).Caption;
    EXPECT_EQ(
        Top.join(QStringLiteral(", ")).toStdString(),
        QStringLiteral("-1 Allgemein, -1 Bild-Daten, -1 EXIF-Daten, -1 IPTC-Daten, -1 Audio-Daten, -1 Video-Daten, "
                       "-1 PDF-Daten, -1 Dokument-Daten, -1 E-Mail-Daten, -1 -, -2 Enthält, -3 Enthält nicht, "
                       "-1 -, 0 Zurücksetzen")
            .toStdString());
    // Looked up by ID across all levels. The extension entry sits inside a group, so its combo
    // text carries the group caption as a prefix while its caption stays bare.
    const TPmItemData *Type = Files.GetItemDataById(sokExtension);
    ASSERT_NE(Type, nullptr);
    EXPECT_EQ(Type->Caption, QStringLiteral("Dateityp"));
    EXPECT_EQ(Type->CbText, QStringLiteral("Allgemein - Dateityp"));
    EXPECT_EQ(Files.GetText(sokImageWidth), QStringLiteral("Bild-Daten - Bildbreite"));
    // The first entry of the first group is the name without extension, the same property the file
    // page's first row shows.
    EXPECT_EQ(Files.Items(0).List.Items(0).ID, int(sokNameWithoutExt));
    // Indexes 10 and 11 are the two test submenus, following the top-level order checked above.
    const TPmItemDataList &Has = Files.Items(10).List;
    const TPmItemDataList &HasNot = Files.Items(11).List;
    ASSERT_EQ(Has.Count(), 9);
    ASSERT_EQ(HasNot.Count(), 9);
    EXPECT_EQ(Has.Items(0).ID, int(sokHasExifDate));
    EXPECT_EQ(Has.Items(0).CbText, QStringLiteral("Enthält Aufnahmedatum"));
    EXPECT_EQ(Has.Items(8).ID, int(sokHasEmailData));
    EXPECT_EQ(HasNot.Items(3).ID, int(sokHasNoAudioData));
    EXPECT_EQ(HasNot.Items(3).CbText, QStringLiteral("Enthält nicht Audio-Daten"));
    // sokNone stands for no property and shows the choose prompt as its text.
    EXPECT_EQ(Files.GetText(sokNone), QStringLiteral("Wählen..."));
    EXPECT_EQ(FormFileFilter->propFilter->ItemSettings().DefaultTextId(), 18);
    EXPECT_EQ(Row(FormFileFilter).LblCriteria()->Caption(), QStringLiteral("Allgemein - Name"));

    // The settings start a fresh list; a language change keeps the rows and translates menu, rows and state.
    Row(FormFileFilter).LblCriteria()->chooseItem(sokNone);
    Messenger->InformReceivers(msgSettingsLoaded);
    EXPECT_EQ(FormFileFilter->propFilter->Count(), 1);
    EXPECT_EQ(Row(FormFileFilter).CriteriaTextId(), int(sokNameWithoutExt));
    // Set to no property again, so that the translated prompt can be checked after the language
    // switch.
    Row(FormFileFilter).LblCriteria()->chooseItem(sokNone);
    // The language list is read from the source tree's resource file before switching to English.
    // msgLanguageChanged then makes the pages translate.
    LanguageManager->Load(QStringLiteral(QUILLON_SOURCE_DIR "/resources/languages.xml"));
    LanguageManager->SetLanguage(lngEn);
    Messenger->InformReceivers(msgLanguageChanged);
    EXPECT_EQ(Row(FormFileFilter).LblCriteria()->Caption(), QStringLiteral("Choose..."));
    // Files is a reference taken earlier, so it already shows the translated menu without being
    // fetched again.
    EXPECT_EQ(Files.Items(10).Caption, QStringLiteral("Contains"));
    EXPECT_EQ(Files.Items(11).Caption, QStringLiteral("Does not contain"));
    EXPECT_EQ(Files.Items(13).Caption, QStringLiteral("Reset"));
    // A row without a property accepts everything, yet counts as a criterion.
    EXPECT_EQ(FormFileFilter->lblFilterStatus->Caption(), QStringLiteral("<Enabled>"));
    EXPECT_EQ(FormFileFilter->lblFilter->Caption(), QStringLiteral("Filter:"));
}

// The scan thread reads the criteria under the profile's lock: while another thread holds it, the page's
// write waits, and the criteria stay as they were until the lock is free.
TEST_F(FilterPageTest, TheCriteriaAreWrittenUnderTheProfileLock)
{
    TFormFilterPage *Page = FormFolderFilter;
    const TDisplayFilter &Filter = Profile->Filter().FolderFilter();
    std::promise<void> Held;
    std::atomic<bool> EditStarting{false};
    std::atomic<bool> ChangedWhileHeld{false};
    // Reader plays the scan thread: it takes the profile lock, reports through Held, then waits
    // until the main thread is about to edit.
    std::thread Reader([&] {
        std::lock_guard<std::recursive_mutex> Guard(Profile->Lock());
        // The value is set only once the lock is held, so the main thread cannot begin before the
        // reader owns it.
        Held.set_value();
        // Yields rather than sleeps, so the delay below starts just as the edit begins.
        while (!EditStarting)
            std::this_thread::yield();
        // Long enough for an edit that ignores the lock to have written by now.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Read while the lock is still held. Any change seen here means the page wrote without
        // taking the lock.
        ChangedWhileHeld = Filter.FilterListEnabled() || Filter.Items().Count() != 0;
    });
    Held.get_future().wait();
    // The baseline is read once the reader owns the lock; the edit must not change it until the
    // lock is released.
    ASSERT_FALSE(Filter.FilterListEnabled());
    ASSERT_EQ(Filter.Items().Count(), 0);
    // Set just before the edit. SetText then has to wait until the reader's guard goes out of
    // scope.
    EditStarting = true;
    Row(Page).Edit()->SetText(QStringLiteral("src"));
    // Joined before the checks, so ChangedWhileHeld is final and the edit's write has finished.
    Reader.join();
    EXPECT_FALSE(ChangedWhileHeld);
    EXPECT_TRUE(Filter.FilterListEnabled());
    EXPECT_EQ(Describe(Filter.Items()), "sokName cmpContainsStr 'src'");
}

// A load writes the list back into the profile: texts of several lines and patterns come back as they were.
TEST_F(FilterPageTest, ALoadKeepsMultiLineAndPatternTextsUnchanged)
{
    // Contains both LF and CR LF line ends and a pipe, to show that none of them is split or
    // rewritten on the way through the profile.
    const QString Lines = QStringLiteral("alpha\nbeta|gamma\r\ndelta");
    const QString Pattern = QStringLiteral("^(src|lib)[0-9]+\\s*$");
    const auto A = Criterion(sokName, cmpContainsStr, Lines);
    const auto B = Criterion(sokName, cmpMatchesRegex, Pattern);
    // An inactive criterion whose pattern begins with a newline and ends with a tab. Its Active
    // flag must survive the load as well.
    const auto C = Criterion(sokPath, cmpDoesNotContainRegex, QStringLiteral("\n(?i)tmp\t"), false);
    TDisplayFilter &Filter = Profile->Filter().FolderFilter();
    // The enabled flag passed is false, but the state comes out on because the first criteria
    // carry text.
    LoadProfile(Filter, {A.get(), B.get(), C.get()}, false);
    ASSERT_EQ(Filter.Items().Count(), 3);
    EXPECT_EQ(Filter.Items().Items(0)->Text(), Lines);
    EXPECT_EQ(Filter.Items().Items(1)->Text(), Pattern);
    EXPECT_EQ(Filter.Items().Items(2)->Text(), QStringLiteral("\n(?i)tmp\t"));
    EXPECT_FALSE(Filter.Items().Items(2)->Active());
    EXPECT_TRUE(Filter.FilterListEnabled());
}

} // namespace
