/*
 * Tests for TSerializer, which writes the global current profile to a profile file and loads such
 * a file back into it. Load reads XML whose names are matched without regard to case, converts
 * older format versions, brings numbers into their ranges, and converts lengths from the unit the
 * file records into the options' unit. It refuses damaged or oversized files with a reason in
 * LoadError, a warning box and an unchanged profile. Each load, failed or not, is announced as
 * msgProfileLoaded. Values a file lacks come from what the serializer kept from its last load or
 * save.
 */
#include "uSerialization.h"

#include "QEM.RTL.MessageDialog.h"
#include "QEM.RTL.Translation.h"
#include "uMessages.h"
#include "uProfile.h"
#include "uUser.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Stands in for the message-box service. It records each request and answers as if OK were
// pressed, so a load that warns never waits for a user.
class TRecordingBoxes : public IMessageBoxService {
public:
    int ShowMessageBox(const TMessageBoxRequest &ARequest) override
    {
        Requests.append(ARequest);
        return idOk;
    }
    QList<TMessageBoxRequest> Requests;
};

class TLoadedCounter : public IReceiveMessages {
public:
    // Counts only profile-loaded messages and ignores any others the Messenger passes on.
    void OnMessage(const TMsgInfo &AMsg) override
    {
        if (AMsg.Msg == msgProfileLoaded)
            ++Count;
    }
    int Count = 0;
};

// Returns an empty array when the file cannot be opened, so a missing file never matches non-empty
// expected content.
QByteArray ReadBytes(const QString &APath)
{
    QFile F(APath);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Each test starts from a default current profile and its own serializer, answers message boxes and
// counts the load announcements.
class SerializerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        ASSERT_NE(Profile, nullptr);
        // Profile is shared by all tests, so each test first copies a default profile into it.
        // Otherwise values left by an earlier test would change what later tests load and save.
        TProfile Fresh;
        Profile->Assign(Fresh);
        // Keeps the previous service so that TearDown can put it back.
        PreviousBoxes = SetMessageBoxService(&Boxes);
        Messenger->AddReceiver(&Loaded);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order, so neither the receiver nor the fake service outlives the
        // fixture.
        Messenger->RemoveReceiver(&Loaded);
        SetMessageBoxService(PreviousBoxes);
    }

    QString Path(const QString &AName) const { return Dir.path() + "/" + AName; }

    // Writes AContent as the file's raw bytes and returns the full path. Tests use it to feed in
    // hand-made or damaged profiles.
    QString Write(const QString &AName, const QByteArray &AContent) const
    {
        QFile F(Path(AName));
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(AContent);
        return Path(AName);
    }

    // Saves through the given serializer, shows its error text if the save fails, and returns the
    // bytes written.
    QByteArray Saved(TSerializer &ASerializer, const QString &AName)
    {
        QString Error;
        EXPECT_TRUE(ASerializer.Save(Path(AName), &Error)) << Error.toStdString();
        return ReadBytes(Path(AName));
    }

    QTemporaryDir Dir;
    TRecordingBoxes Boxes;
    IMessageBoxService *PreviousBoxes = nullptr;
    TLoadedCounter Loaded;
    // Each test gets its own serializer, because a serializer keeps state from its last load or
    // save and later loads draw on that state.
    TSerializer Ser;
};

TEST_F(SerializerTest, FreshProfileMatchesTheGoldenFile)
{
    QByteArray Bytes = Saved(Ser, "fresh.qnlp");
    // The font name is the desktop's general font, which differs between machines.
    const QByteArray Font = "<Name>" + TFont().Name().toUtf8() + "</Name>";
    Bytes.replace(Font, "<Name>@SYSTEMFONT@</Name>");
    // trimmed() drops any line end the golden file may finish with, since the saved file contains
    // no newline at all.
    const QByteArray Golden = ReadBytes(QStringLiteral(QUILLON_TEST_DATA) + "/profile/fresh.qnlp").trimmed();
    EXPECT_EQ(Bytes.toStdString(), Golden.toStdString());
    // The file is written without an XML declaration and all on one line.
    EXPECT_FALSE(Bytes.startsWith("<?xml"));
    EXPECT_FALSE(Bytes.contains('\n'));
}

TEST_F(SerializerTest, SaveLoadSaveIsByteIdenticalAndKeepsLineBreaks)
{
    // These values differ from the defaults across many parts of the profile, so any value the
    // file failed to keep would show up as a default after the load.
    Profile->SetFileKind(flkFirst10);
    Profile->SetExportType(expHtml);
    Profile->SetIndent(7);
    TFilterItem *Rule = Profile->Filter().FileFilter().Items().Add();
    Rule->SetFileProperty(sokExtension);
    Rule->SetCompareType(cmpIsEqualToStr);
    // A CR LF inside a rule text, which must survive the round trip just like the header text
    // below.
    Rule->SetText("jpg\r\npng");
    Profile->Filter().FolderFilter().Items().Add()->SetFileProperty(sokName);
    Profile->Sort().FileSortGroup().SortSet2() = TSortSet(sokSize, sodDown);
    // These are characters special to XML. The byte-identical second save shows they come back
    // unchanged.
    Profile->Columns().Add(sokPath)->SetCustomCaption("Pfad & <Ort>");
    Profile->PeInfoDict().PeInfoHeader()->SetHeaderText("Zeile 1\r\nZeile 2");
    // A text made only of spaces must not be trimmed away on load.
    Profile->PeInfoDict().PeInfoFooter()->SetFooterText("  ");
    Profile->PeInfoDict().PeInfoTitle()->Display().SetFrame({linLeft, linBottom});
    Profile->PeInfoDict().PeInfoTitle()->Display().Font().SetStyle({TFont::fsBold, TFont::fsUnderline});
    Profile->Page().SetPaperSize(PaperSizeCustom);
    Profile->Page().SetPaperWidth(500);
    Profile->Page().Margins().SetTop(3);

    const QByteArray First = Saved(Ser, "a.qnlp");
    EXPECT_TRUE(First.contains("Zeile 1\r\nZeile 2")) << "line breaks are written as they are";

    // Clears the profile so that the values checked below can only have come from the file.
    Profile->Assign(TProfile());
    ASSERT_TRUE(Ser.Load(Path("a.qnlp")));
    EXPECT_EQ(Profile->PeInfoDict().PeInfoHeader()->HeaderText(), "Zeile 1\r\nZeile 2");
    EXPECT_EQ(Profile->PeInfoDict().PeInfoFooter()->FooterText(), "  ");
    EXPECT_EQ(Profile->Filter().FileFilter().Items().Items(0)->Text(), "jpg\r\npng");
    EXPECT_EQ(Profile->FileKind(), flkFirst10);
    EXPECT_EQ(Profile->Page().PaperWidth(), 500);
    // The four default columns plus the added path column.
    EXPECT_EQ(Profile->Columns().Count(), 5);

    // A second serializer starts from its own defaults and still writes the same file.
    TSerializer Other;
    // Other has never loaded or saved anything, yet it writes the same bytes. So the saved content
    // depends only on the profile being saved.
    EXPECT_EQ(Saved(Other, "b.qnlp"), First);
    // Only the one Load is announced; the saves are not.
    EXPECT_EQ(Loaded.Count, 1);
    EXPECT_TRUE(Boxes.Requests.isEmpty());
}

TEST_F(SerializerTest, NamesAreMatchedWithoutRegardToCase)
{
    // Element names are in mixed letter case, the root and the Info block included, and the file
    // still loads.
    const QString File = Write("case.qnlp", "<quillon-profile><INFO><version>5</version></INFO><sort><filesorting>"
                                            "<SET1><kind>sokSize</kind><DIRECTION>sodDown</DIRECTION></SET1>"
                                            "</filesorting></sort><export><exporttype>expCsv</exporttype></export>"
                                            "<filekind><FILEKIND>flkLast10</FILEKIND></filekind>"
                                            "<displays><header><headertext>Oben</headertext></header></displays>"
                                            "</quillon-profile>");
    ASSERT_TRUE(Ser.Load(File));
    EXPECT_EQ(Profile->ExportType(), expCsv);
    EXPECT_EQ(Profile->FileKind(), flkLast10);
    EXPECT_EQ(Profile->Sort().FileSortGroup().SortSet1(), TSortSet(sokSize, sodDown));
    EXPECT_EQ(Profile->PeInfoDict().PeInfoHeader()->HeaderText(), "Oben");
}

TEST_F(SerializerTest, ValuesAFileLacksComeFromTheLastProfileOfThisRun)
{
    // A version 5 file that holds FileKind and Indent. The version 4 file below lacks both.
    const QString First10 =
        Write("a.qnlp", "<Quillon-Profile><Info><Version>5</Version></Info><Sort/><Export><ExportType>expPdf"
                        "</ExportType></Export><FileKind><FileKind>flkFirst10</FileKind></FileKind>"
                        "<Indent><Indent>12</Indent></Indent></Quillon-Profile>");
    const QString Version4 = Write("b.qnlp", "<Quillon-Profile><Info><Version>4</Version></Info><Sort/><Export>"
                                             "<ExportType>expTxt</ExportType></Export></Quillon-Profile>");
    ASSERT_TRUE(Ser.Load(First10));
    Profile->Assign(TProfile());
    // The profile was reset in between, so the FileKind and Indent seen here come from what the
    // serializer kept from the first load, not from the current profile.
    ASSERT_TRUE(Ser.Load(Version4));
    EXPECT_EQ(Profile->FileKind(), flkFirst10);
    EXPECT_EQ(Profile->Indent(), 12);
    EXPECT_EQ(Profile->ExportType(), expTxt);

    // Values no file holds, such as the numbering settings, come from the profile saved last.
    Profile->OtherSettings().NumberingSettings().SetDigits(6);
    Saved(Ser, "c.qnlp");
    Profile->Assign(TProfile());
    ASSERT_TRUE(Ser.Load(Version4));
    EXPECT_EQ(Profile->OtherSettings().NumberingSettings().Digits(), 6);
}

TEST_F(SerializerTest, DamagedFilesLeaveTheProfileUnchangedAndWarn)
{
    struct TCase {
        const char *What;
        QByteArray Content;
    };
    // Every case must fail the same way. Load returns false, puts a reason in LoadError, shows one
    // warning box, sends one announcement, and leaves the profile untouched.
    const TCase Cases[] = {
        {"empty file", ""},
        {"not XML", "<Quillon-Profile><Sort></Quillon-Profile>"},
        {"only the version", "<Quillon-Profile><Info><Version>5</Version></Info></Quillon-Profile>"},
        {"no sort from version 2 on",
         "<Quillon-Profile><Info><Version>2</Version></Info><Export><ExportType>expCsv</ExportType></Export>"
         "</Quillon-Profile>"},
        {"no export", "<Quillon-Profile><Sort/><FileKind><FileKind>flkNoFiles</FileKind></FileKind></Quillon-Profile>"},
        {"export without type", "<Quillon-Profile><Sort/><Export/></Quillon-Profile>"},
        {"rtf export", "<Quillon-Profile><Sort/><Export><ExportType>expRtf</ExportType></Export></Quillon-Profile>"},
        {"version is no number",
         "<Quillon-Profile><Info><Version>five</Version></Info><Sort/><Export><ExportType>expCsv</ExportType>"
         "</Export></Quillon-Profile>"},
        // The export would be written in the previous profile's format under a name that asks for another.
        {"unknown export type",
         "<Quillon-Profile><Sort/><Export><ExportType>expNope</ExportType></Export></Quillon-Profile>"},
        {"no format", "<Quillon-Profile><Sort/><Export><ExportType>expNone</ExportType></Export></Quillon-Profile>"},
        {"other declared encoding",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><Quillon-Profile><Sort/><Export><ExportType>expCsv"
         "</ExportType></Export></Quillon-Profile>"},
        {"reference to NUL",
         "<Quillon-Profile><Sort/><Displays><Title><HeadLine>&#65;&#x20AC;&#0;&#xD800;Z</HeadLine></Title>"
         "</Displays><Export><ExportType>expCsv</ExportType></Export></Quillon-Profile>"},
        {"reference to a lone surrogate",
         "<Quillon-Profile><Sort/><Columns><Item0><CustomCaption>a&#xDC00;</CustomCaption></Item0></Columns>"
         "<Export><ExportType>expCsv</ExportType></Export></Quillon-Profile>"},
        {"document type with an entity",
         "<!DOCTYPE Quillon-Profile [<!ENTITY a \"Ge\xC3\xA4ndert\">]><Quillon-Profile><Sort/><Displays><Title>"
         "<HeadLine>&a;</HeadLine></Title></Displays><Export><ExportType>expCsv</ExportType></Export>"
         "</Quillon-Profile>"},
        {"document type without a subset",
         "<?xml version=\"1.0\"?><!DOCTYPE Quillon-Profile SYSTEM \"profile.dtd\"><Quillon-Profile><Sort/>"
         "<Export><ExportType>expCsv</ExportType></Export></Quillon-Profile>"},
    };
    // These are values that differ from the defaults, so a partial load would show as a change to
    // one of them.
    Profile->SetIndent(33);
    Profile->PeInfoDict().PeInfoTitle()->SetHeadLine("Unverändert");
    int Expected = 0;
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.What);
        // Every case writes to the same file name, so only the current case's content is loaded.
        EXPECT_FALSE(Ser.Load(Write("bad.qnlp", C.Content)));
        EXPECT_FALSE(Ser.LoadError().isEmpty());
        ++Expected;
        EXPECT_EQ(Loaded.Count, Expected) << "the load is announced also when it fails";
        ASSERT_EQ(Boxes.Requests.size(), Expected);
        // Every failure shows the same warning text, box type and single OK button. The specific
        // reason appears only in LoadError.
        EXPECT_EQ(Boxes.Requests.last().Text, "Das Profil konnte nicht geladen werden.");
        EXPECT_EQ(Boxes.Requests.last().DlgType, mtWarning);
        EXPECT_EQ(Boxes.Requests.last().Buttons, QList<int>{idOk});
        // Indent and the headline keep the values set above, and ExportType and FileKind keep
        // their defaults, so nothing from the bad file got in.
        EXPECT_EQ(Profile->Indent(), 33);
        EXPECT_EQ(Profile->ExportType(), expPdf);
        EXPECT_EQ(Profile->FileKind(), flkAllFiles);
        EXPECT_EQ(Profile->PeInfoDict().PeInfoTitle()->HeadLine(), "Unverändert");
    }

    // A missing file changes nothing and shows nothing, but is announced.
    EXPECT_FALSE(Ser.Load(Path("missing.qnlp")));
    EXPECT_EQ(Loaded.Count, Expected + 1);
    EXPECT_EQ(Boxes.Requests.size(), Expected);
}

// One file per conversion of older versions; each is loaded into a default profile.
TEST_F(SerializerTest, OlderVersionsAreConverted)
{
    // Each body carries a readable export type, since the damaged-file cases show that a profile
    // without one does not load.
    const QByteArray Export = "<Export><ExportType>expPdf</ExportType></Export>";
    struct TCase {
        const char *What;
        QByteArray Body;
        std::function<void(const TProfile &)> Check;
    };
    const TCase Cases[] = {
        {"version 0 keeps one sort key",
         "<Sort><Kind>sokSize</Kind><Direction>sodDown</Direction><NumbersByValue>True</NumbersByValue></Sort>" +
             Export,
         [](const TProfile &P) {
             // With no Info block, the file is version 0. Its single sort key goes to both file
             // and folder sorting, and the old Kind field is then left at sokNone.
             EXPECT_EQ(P.Sort().FileSortGroup().SortSet1(), TSortSet(sokSize, sodDown));
             EXPECT_EQ(P.Sort().FolderSortGroup().SortSet1(), TSortSet(sokSize, sodDown));
             EXPECT_EQ(P.Sort().Kind(), sokNone);
             EXPECT_TRUE(P.Sort().NumbersByValue());
         }},
        {"version 1 keeps one sort key, a name becomes the folder path",
         "<Info><Version>1</Version></Info><Sort><Kind>sokName</Kind></Sort>" + Export,
         [](const TProfile &P) {
             EXPECT_EQ(P.Sort().FileSortGroup().SortSet1(), TSortSet(sokName, sodUp));
             // In version 1, a folder key on the name becomes the full path, while the file key
             // keeps the name. The direction defaults to sodUp.
             EXPECT_EQ(P.Sort().FolderSortGroup().SortSet1(), TSortSet(sokFullPath, sodUp));
         }},
        {"version 0 without sort loads", Export,
         [](const TProfile &P) { EXPECT_EQ(P.Sort().FolderSortGroup().SortSet1().Kind(), sokFullPath); }},
        {"version 2 folder keys on the name sort by the path",
         "<Info><Version>2</Version></Info><Sort><FolderSorting><Set1><Kind>sokNone</Kind></Set1><Set2><Kind>"
         "sokName</Kind><Direction>sodDown</Direction></Set2></FolderSorting></Sort>" +
             Export,
         [](const TProfile &P) {
             // In version 2, folder keys of sokNone and of sokName both become sokFullPath, and
             // each keeps its direction.
             EXPECT_EQ(P.Sort().FolderSortGroup().SortSet1(), TSortSet(sokFullPath, sodUp));
             EXPECT_EQ(P.Sort().FolderSortGroup().SortSet2(), TSortSet(sokFullPath, sodDown));
         }},
        {"version 3 folder keys stay",
         "<Info><Version>3</Version></Info><Sort><FolderSorting><Set1><Kind>sokName</Kind></Set1></FolderSorting>"
         "</Sort><Columns><Item0><Kind>sokNumbering</Kind></Item0></Columns>" +
             Export,
         [](const TProfile &P) {
             // From version 3 on, a folder key on the name is kept. A column of the old numbering
             // kind becomes file numbering with width 100 and left alignment.
             EXPECT_EQ(P.Sort().FolderSortGroup().SortSet1().Kind(), sokName);
             ASSERT_EQ(P.Columns().Count(), 1);
             EXPECT_EQ(P.Columns().Items(0)->Kind(), sokFileNumbering);
             EXPECT_EQ(P.Columns().Items(0)->Width(), 100);
             EXPECT_EQ(P.Columns().Items(0)->Alignment(), taLeftJustify);
         }},
        {"version 4 keeps the numbering column and reads folders only",
         "<Info><Version>4</Version></Info><Sort/><Columns><Item0><Kind>sokNumbering</Kind></Item0></Columns>"
         "<ReadFoldersOnly><ReadFoldersOnly>True</ReadFoldersOnly></ReadFoldersOnly>" +
             Export,
         [](const TProfile &P) {
             // In version 4, the numbering column is kept, and ReadFoldersOnly set to True is read
             // as flkNoFiles.
             EXPECT_EQ(P.Columns().Items(0)->Kind(), sokNumbering);
             EXPECT_EQ(P.FileKind(), flkNoFiles);
         }},
        {"version 5 ignores folders only",
         "<Info/><Sort><Kind>sokSize</Kind></Sort><ReadFoldersOnly><ReadFoldersOnly>True</ReadFoldersOnly>"
         "</ReadFoldersOnly>" +
             Export,
         [](const TProfile &P) {
             // An Info block without a Version is read as version 5. ReadFoldersOnly is then
             // ignored, and the old single sort Kind is not carried over, so the default name sort
             // stays.
             EXPECT_EQ(P.FileKind(), flkAllFiles);
             EXPECT_EQ(P.Sort().FileSortGroup().SortSet1(), TSortSet(sokName, sodUp));
         }},
        {"rule properties",
         "<Info><Version>5</Version></Info><Filter><Item0><FileProperty>sokName</FileProperty></Item0><Item1>"
         "<FileProperty>sokCurrentName</FileProperty></Item1><Item2><FileProperty>sokCurrentPath</FileProperty>"
         "<Text>a</Text><Active>False</Active></Item2><FolderItem0><FileProperty>sokNameWithoutExt</FileProperty>"
         "</FolderItem0><FolderItem1><FileProperty>sokCurrentName</FileProperty></FolderItem1></Filter><Sort/>" +
             Export,
         [](const TProfile &P) {
             // Old rule properties are mapped to new ones. For file rules, sokName and
             // sokCurrentName become sokNameWithoutExt and sokCurrentPath becomes sokPath. For
             // folder rules, sokNameWithoutExt and sokCurrentName become sokName. Text and Active
             // are kept.
             const TFilterItemList &Files = P.Filter().FileFilter().Items();
             ASSERT_EQ(Files.Count(), 3);
             EXPECT_EQ(Files.Items(0)->FileProperty(), sokNameWithoutExt);
             EXPECT_EQ(Files.Items(1)->FileProperty(), sokNameWithoutExt);
             EXPECT_EQ(Files.Items(2)->FileProperty(), sokPath);
             EXPECT_EQ(Files.Items(2)->Text(), "a");
             EXPECT_FALSE(Files.Items(2)->Active());
             const TFilterItemList &Folders = P.Filter().FolderFilter().Items();
             ASSERT_EQ(Folders.Count(), 2);
             EXPECT_EQ(Folders.Items(0)->FileProperty(), sokName);
             EXPECT_EQ(Folders.Items(1)->FileProperty(), sokName);
         }},
        {"display colours",
         "<Sort/><Displays><Title><Font><Color>536870911</Color></Font><FrameColor>536870911</FrameColor>"
         "<BgColor>255</BgColor></Title><Footer><BgColor>536870911</BgColor><AlternateBgColor>65280"
         "</AlternateBgColor></Footer></Displays>" +
             Export,
         [](const TProfile &P) {
             // The same stored colour value reads differently depending on the field: black for a
             // font, gray for a frame and white for a background. A missing alternate background
             // takes the background's value, here 255.
             const TDisplay &Title = P.PeInfoDict().PeInfoTitle()->Display();
             EXPECT_EQ(Title.Font().Color(), clBlack);
             EXPECT_EQ(Title.FrameColor(), clGray);
             EXPECT_EQ(Title.BgColor(), 255);
             EXPECT_EQ(Title.AlternateBgColor(), 255);
             const TDisplay &Footer = P.PeInfoDict().PeInfoFooter()->Display();
             EXPECT_EQ(Footer.BgColor(), clWhite);
             EXPECT_EQ(Footer.AlternateBgColor(), 65280);
         }},
        {"column indexes with a gap",
         "<Sort/><Columns><Item0><Kind>sokSize</Kind></Item0><Item1><Kind>sokPath</Kind></Item1><Item3><Kind>"
         "sokName</Kind></Item3></Columns>" +
             Export,
         [](const TProfile &P) {
             // Items are read by consecutive index starting at Item0. Reading stops at the first
             // gap, so Item3 is never reached.
             ASSERT_EQ(P.Columns().Count(), 2);
             EXPECT_EQ(P.Columns().Items(1)->Kind(), sokPath);
         }},
        {"unreadable single values keep their value",
         "<Info/><Sort/><Indent><Indent>wide</Indent></Indent><Export><ExportType>expPdf</ExportType></Export>"
         "<FileKind><FileKind>flkSome</FileKind></FileKind><Displays><Title><Font><Size>12pt</Size></Font>"
         "</Title></Displays>",
         [](const TProfile &P) {
             // Text that is not a number or not a known name leaves the default in place (indent
             // 0, all files, the default font size), and the load still succeeds.
             EXPECT_EQ(P.Indent(), 0);
             EXPECT_EQ(P.FileKind(), flkAllFiles);
             EXPECT_EQ(P.PeInfoDict().PeInfoTitle()->Display().Font().Size(), TFont().Size());
         }},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.What);
        TSerializer Fresh;
        Profile->Assign(TProfile());
        // Each body is wrapped in the root element. A fresh serializer for each case stops one
        // case's values from filling gaps in the next.
        ASSERT_TRUE(Fresh.Load(Write("old.qnlp", "<Quillon-Profile>" + C.Body + "</Quillon-Profile>")));
        C.Check(*Profile);
    }
    EXPECT_TRUE(Boxes.Requests.isEmpty());
}

// A profile edited by hand: every number is brought to the nearest bound of what the pages can set, and the
// profile still loads.
TEST_F(SerializerTest, HandEditedNumbersAreBroughtIntoTheirRanges)
{
    using TGet = std::function<int(const TProfile &)>;
    const TGet TitleFont = [](const TProfile &P) { return P.PeInfoDict().PeInfoTitle()->Display().Font().Size(); };
    const TGet FileIcon = [](const TProfile &P) { return P.PeInfoDict().PeInfoFileInfo()->IconSize(); };
    const TGet FolderIcon = [](const TProfile &P) { return P.PeInfoDict().PeInfoFolderInfo()->IconSize(); };
    const TGet Digits = [](const TProfile &P) { return P.OtherSettings().SizeSettings().Digits(); };
    const TGet Width = [](const TProfile &P) { return P.Columns().Items(0)->Width(); };
    const TGet Space = [](const TProfile &P) { return P.VerticalPESpace(); };
    const TGet Indent = [](const TProfile &P) { return P.Indent(); };
    const TGet Between = [](const TProfile &P) { return P.VSpaceBetweenFolders(); };
    const TGet Left = [](const TProfile &P) { return P.Page().Margins().Left(); };
    const TGet Bottom = [](const TProfile &P) { return P.Page().Margins().Bottom(); };
    const TGet PaperWidth = [](const TProfile &P) { return P.Page().PaperWidth(); };
    const TGet Level = [](const TProfile &P) { return P.Filter().FileFilter().Level(); };
    // Font, Icons and Element build the XML for one value. Element nests a name inside itself,
    // which is the layout that single values use.
    const auto Font = [](const char *ASize) {
        return QByteArray("<Displays><Title><Font><Size>") + ASize + "</Size></Font></Title></Displays>";
    };
    const auto Icons = [](const char *ASize) {
        return QByteArray("<Displays><FileInfo><IconSize>") + ASize + "</IconSize></FileInfo><FolderInfo><IconSize>" +
               ASize + "</IconSize></FolderInfo></Displays>";
    };
    const auto Element = [](const char *AName, const char *AValue) {
        return QByteArray("<") + AName + "><" + AName + ">" + AValue + "</" + AName + "></" + AName + ">";
    };
    struct TCase {
        QByteArray Body;
        TGet Get;
        int Expected;
    };
    // The cases give these bounds: font size 6 to 120, icon size 10 to 400, size digits 0 to 4,
    // column width 0 to 10000, vertical space 0 to 200, indent at most 999, margins 0 to 99999,
    // custom paper width 130 to 99999, and filter level 0 to 255. Numbers beyond the int range are
    // clamped rather than refused, and surrounding spaces are ignored.
    const TCase Cases[] = {
        {Font("100000"), TitleFont, 120},
        {Font("0"), TitleFont, 6},
        {Font("-12"), TitleFont, 6},
        {Font(" 14 "), TitleFont, 14},
        {Font("99999999999999999999999"), TitleFont, 120},
        {Icons("100000"), FileIcon, 400},
        {Icons("300000"), FolderIcon, 400},
        {Icons("-1"), FileIcon, 10},
        {Icons("75"), FolderIcon, 75},
        {"<OtherSettings><SizeSettings><Digits>100000</Digits></SizeSettings></OtherSettings>", Digits, 4},
        {"<OtherSettings><SizeSettings><Digits>2147483647</Digits></SizeSettings></OtherSettings>", Digits, 4},
        {"<OtherSettings><SizeSettings><Digits>-3</Digits></SizeSettings></OtherSettings>", Digits, 0},
        {"<Columns><Item0><Kind>sokName</Kind><Width>-500</Width></Item0></Columns>", Width, 0},
        {"<Columns><Item0><Kind>sokName</Kind><Width>2147483648</Width></Item0></Columns>", Width, 10000},
        {"<Columns><Item0><Kind>sokName</Kind><Width>55</Width></Item0></Columns>", Width, 55},
        {Element("VerticalPESpace", "2147483647"), Space, 200},
        {Element("VerticalPESpace", "-2147483648"), Space, 0},
        {Element("VerticalPESpace", "-99999999999"), Space, 0},
        {Element("Indent", "5000"), Indent, 999},
        {Element("VSpaceBetweenFolders", "-1"), Between, 0},
        {"<Page><Margins><Left>-10</Left><Bottom>100000</Bottom></Margins></Page>", Left, 0},
        {"<Page><Margins><Left>-10</Left><Bottom>100000</Bottom></Margins></Page>", Bottom, 99999},
        {"<Page><PaperSize>256</PaperSize><PaperWidth>0</PaperWidth></Page>", PaperWidth, 130},
        {"<Page><PaperSize>256</PaperSize><PaperWidth>4000000000</PaperWidth></Page>", PaperWidth, 99999},
        {"<Filter><LimitLevel>True</LimitLevel><Level>1000</Level></Filter>", Level, 255},
        {"<Filter><Level>-7</Level></Filter>", Level, 0},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Body.toStdString());
        TSerializer Fresh;
        Profile->Assign(TProfile());
        // Body is placed between a Sort element and a PDF export, which a profile needs in order
        // to load.
        ASSERT_TRUE(
            Fresh.Load(Write("hand.qnlp", "<Quillon-Profile><Sort/>" + C.Body +
                                              "<Export><ExportType>expPdf</ExportType></Export></Quillon-Profile>")));
        EXPECT_EQ(C.Get(*Profile), C.Expected);
        // Clamping happens silently: LoadError stays empty, and, as checked after the loop, no box
        // is shown.
        EXPECT_TRUE(Fresh.LoadError().isEmpty());
    }
    EXPECT_TRUE(Boxes.Requests.isEmpty());
}

// Lengths are written in the options' unit and recorded with it; reading converts them from the recorded unit (a
// file without a known one is in millimetres) into the options' unit, rounded half to even, then brought into the
// ranges, which are millimetres in that unit.
class SerializerUnitTest : public SerializerTest {
protected:
    // Keeps the global options' unit so TearDown can restore it, which stops later tests from
    // running in a unit this fixture set.
    void SetUp() override
    {
        SerializerTest::SetUp();
        UnitBefore = Options->TypeUnit();
    }
    void TearDown() override
    {
        Options->SetTypeUnit(UnitBefore);
        SerializerTest::TearDown();
    }

    // A profile whose Name column, custom paper and left and top margins are written as given, with AInfo in "Info".
    QString WriteLengths(const QByteArray &AInfo, int AWidth, int APaperWidth, int APaperHeight, int ALeft, int ATop)
    {
        // Width, paper and margins are written as integers in whatever unit AInfo records, or in
        // millimetres when it records none.
        const auto N = [](int AValue) { return QByteArray::number(AValue); };
        return Write("lengths.qnlp", "<Quillon-Profile><Info><Version>5</Version>" + AInfo +
                                         "</Info><Sort/><Columns><Item0><Kind>sokName</Kind><Width>" + N(AWidth) +
                                         "</Width></Item0></Columns><Page><PaperSize>256</PaperSize><PaperWidth>" +
                                         N(APaperWidth) + "</PaperWidth><PaperHeight>" + N(APaperHeight) +
                                         "</PaperHeight><Margins><Left>" + N(ALeft) + "</Left><Top>" + N(ATop) +
                                         "</Top></Margins></Page><Export><ExportType>expPdf</ExportType></Export>"
                                         "</Quillon-Profile>");
    }

    TTypeUnit UnitBefore = typMillimeter;
};

TEST_F(SerializerUnitTest, LengthsAreReadFromTheUnitTheFileRecordsIntoTheOptionsUnit)
{
    struct TLengths {
        int Width, PaperWidth, PaperHeight, Left, Top;
    };
    struct TCase {
        const char *Info; // the record in "Info"
        TLengths Written;
        TTypeUnit Options;
        TLengths Read;
    };
    // These lengths are in millimetres. In points, 60 mm is 60 × 72 / 25.4 = 170.08, so 170.
    // Likewise 150 gives 425, 200 gives 567, 25 gives 71 and 20 gives 57.
    const TLengths Mm{60, 150, 200, 25, 20};
    const TCase Cases[] = {
        // A file without the record is in millimetres: every template and every file of an older build.
        {"", Mm, typMillimeter, Mm},
        {"", Mm, typPoint, {170, 425, 567, 71, 57}},
        {"<TypeUnit>typMillimeter</TypeUnit>", Mm, typPoint, {170, 425, 567, 71, 57}},
        {"<TypeUnit>typPoint</TypeUnit>", {170, 425, 567, 71, 57}, typMillimeter, Mm},
        {"<TypeUnit>typPoint</TypeUnit>", {170, 425, 567, 71, 57}, typPoint, {170, 425, 567, 71, 57}},
        // Centimetres and inches (set by editing Options.xml): a custom paper of 15 x 20 cm and 6 x 8 in.
        {"<TypeUnit>typCentimeter</TypeUnit>", {6, 15, 20, 3, 2}, typCentimeter, {6, 15, 20, 3, 2}},
        {"<TypeUnit>typCentimeter</TypeUnit>", {6, 15, 20, 3, 2}, typMillimeter, {60, 150, 200, 30, 20}},
        {"<TypeUnit>typInch</TypeUnit>", {2, 6, 8, 1, 1}, typInch, {2, 6, 8, 1, 1}},
        {"<TypeUnit>typInch</TypeUnit>", {2, 6, 8, 1, 1}, typPoint, {144, 432, 576, 72, 72}},
        {"<TypeUnit>typInch</TypeUnit>", {2, 6, 8, 1, 1}, typMillimeter, {51, 152, 203, 25, 25}},
        // No unit, or one the program does not know, counts as no record.
        {"<TypeUnit>typNone</TypeUnit>", Mm, typPoint, {170, 425, 567, 71, 57}},
        {"<TypeUnit>typFurlong</TypeUnit>", Mm, typPoint, {170, 425, 567, 71, 57}},
        {"<TypeUnit></TypeUnit>", Mm, typPoint, {170, 425, 567, 71, 57}},
        {"<TypeUnit> typPoint </TypeUnit>", {170, 425, 567, 71, 57}, typMillimeter, Mm},
    };
    // Each case sets the options' unit before loading, so the conversion runs from the recorded
    // unit into that unit.
    for (const TCase &C : Cases) {
        SCOPED_TRACE(std::string(C.Info) + " into " + GetTypeUnitValueName(C.Options).toStdString());
        Options->SetTypeUnit(C.Options);
        TSerializer Fresh;
        const TLengths &W = C.Written;
        ASSERT_TRUE(Fresh.Load(WriteLengths(C.Info, W.Width, W.PaperWidth, W.PaperHeight, W.Left, W.Top)));
        const TPageInfo &Page = Profile->Page();
        // For inches into millimetres, 2 in is 50.8 mm, so 51; 6 in is 152.4, so 152; 8 in is
        // 203.2, so 203; and 1 in is 25.4, so 25. For centimetres, a written 3 gives 30.
        EXPECT_EQ(Profile->Columns().Items(0)->Width(), C.Read.Width);
        EXPECT_EQ(Page.PaperWidth(), C.Read.PaperWidth);
        EXPECT_EQ(Page.PaperHeight(), C.Read.PaperHeight);
        EXPECT_EQ(Page.Margins().Left(), C.Read.Left);
        EXPECT_EQ(Page.Margins().Top(), C.Read.Top);
    }
    EXPECT_TRUE(Boxes.Requests.isEmpty());
}

TEST_F(SerializerUnitTest, SavingRecordsTheOptionsUnitAndAReadBackPrintsTheSame)
{
    // For each of the four units, the save records the unit, and loading the file back under that
    // same unit returns exactly the values that were set.
    for (TTypeUnit Unit : {typMillimeter, typPoint, typCentimeter, typInch}) {
        SCOPED_TRACE(GetTypeUnitValueName(Unit).toStdString());
        Options->SetTypeUnit(Unit);
        Profile->Assign(TProfile());
        Profile->Page().SetPaperSize(PaperSizeCustom);
        Profile->Page().SetPaperWidth(777);
        Profile->Page().Margins().SetRight(3);
        Profile->Columns().Items(0)->SetWidth(9);
        const QByteArray File = Saved(Ser, "unit.qnlp");
        // The record sits in Info, right after Version 5.
        EXPECT_TRUE(File.startsWith("<Quillon-Profile><Info><Version>5</Version><TypeUnit>" +
                                    GetTypeUnitValueName(Unit).toUtf8() + "</TypeUnit></Info>"));
        Profile->Assign(TProfile());
        ASSERT_TRUE(Ser.Load(Path("unit.qnlp")));
        EXPECT_EQ(Profile->Page().PaperWidth(), 777);
        EXPECT_EQ(Profile->Page().Margins().Right(), 3);
        EXPECT_EQ(Profile->Columns().Items(0)->Width(), 9);
    }
}

// The working profile holds what the last load or save left, in the unit the options had then: a file that lacks
// lengths takes them as they print, whatever the unit meanwhile, and they are never converted twice.
TEST_F(SerializerUnitTest, LengthsAFileLacksKeepTheirSizeAcrossAUnitChange)
{
    // A file with no lengths at all, so its columns, paper and margins come from what the
    // serializer holds.
    const QString Bare = Write("bare.qnlp", "<Quillon-Profile><Sort/><Export><ExportType>expPdf</ExportType></Export>"
                                            "</Quillon-Profile>");
    // The built-in defaults (millimetres) under points: the columns 110, 20, 40 and 20 mm, margins 10 mm.
    Options->SetTypeUnit(typPoint);
    ASSERT_TRUE(Ser.Load(Bare));
    std::vector<int> Widths;
    for (int I = 0; I < Profile->Columns().Count(); ++I)
        Widths.push_back(Profile->Columns().Items(I)->Width());
    // The millimetre defaults are converted once into points. 110 × 72 / 25.4 = 311.8, so 312; 20
    // gives 57; 40 gives 113.4, so 113; and the 10 mm margin gives 28.35, so 28.
    EXPECT_EQ(Widths, (std::vector<int>{312, 57, 113, 57}));
    EXPECT_EQ(Profile->Page().Margins().Left(), 28);

    // A profile with a custom paper and margins of its own, then the unit back to millimetres: the bare file
    // takes that paper and those margins as millimetres, converted once.
    ASSERT_TRUE(Ser.Load(WriteLengths("<TypeUnit>typPoint</TypeUnit>", 170, 425, 567, 71, 57)));
    Options->SetTypeUnit(typMillimeter);
    // The held lengths are in points from the previous load. They are converted into millimetres
    // for the bare file, which gives back 60, 150, 200, 25 and 20.
    ASSERT_TRUE(Ser.Load(Bare));
    EXPECT_EQ(Profile->Columns().Items(0)->Width(), 60);
    EXPECT_EQ(Profile->Page().PaperWidth(), 150);
    EXPECT_EQ(Profile->Page().PaperHeight(), 200);
    EXPECT_EQ(Profile->Page().Margins().Left(), 25);
    EXPECT_EQ(Profile->Page().Margins().Top(), 20);
    // A second load of the bare file still gives 25, because held values that are already in the
    // options' unit are not converted again.
    ASSERT_TRUE(Ser.Load(Bare));
    EXPECT_EQ(Profile->Page().Margins().Left(), 25);
}

TEST_F(SerializerUnitTest, LengthBoundsAreMillimetresInTheOptionsUnit)
{
    using TGet = std::function<int(const TProfile &)>;
    const TGet Width = [](const TProfile &P) { return P.Columns().Items(0)->Width(); };
    const TGet PaperWidth = [](const TProfile &P) { return P.Page().PaperWidth(); };
    const TGet Left = [](const TProfile &P) { return P.Page().Margins().Left(); };
    struct TCase {
        const char *Info;
        QByteArray Body;
        TTypeUnit Options;
        TGet Get;
        int Expected;
    };
    // Paper builds a page with the given width under the paper code ACode, which is 256 when not
    // given.
    const auto Paper = [](const char *AWidth, const char *ACode = "256") {
        return QByteArray("<Page><PaperSize>") + ACode + "</PaperSize><PaperWidth>" + AWidth + "</PaperWidth></Page>";
    };
    const auto Column = [](const char *AWidth) {
        return QByteArray("<Columns><Item0><Kind>sokName</Kind><Width>") + AWidth + "</Width></Item0></Columns>";
    };
    const auto Margin = [](const char *ALeft) {
        return QByteArray("<Page><Margins><Left>") + ALeft + "</Left></Margins></Page>";
    };
    // After conversion, lower bounds are rounded up and upper bounds rounded down, so no bound
    // ever falls outside the millimetre range. For example, 130 mm is 368.5 pt, so 369; 99999 mm
    // is 283461.7 pt, so 283461, or 3936.97 in, so 3936; and 10000 mm is 28346.5 pt, so 28346.
    // Without a recorded unit, the file is in millimetres: 15 mm is 1.5 cm, which rounds to 2 and
    // is then raised to 13.
    const TCase Cases[] = {
        // 130 mm is 13 cm, 5.12 in (so 6 in), 368.5 pt (so 369 pt); a custom paper is at least that.
        {"", Paper("50"), typCentimeter, PaperWidth, 13},
        {"<TypeUnit>typCentimeter</TypeUnit>", Paper("15"), typCentimeter, PaperWidth, 15},
        {"", Paper("15"), typCentimeter, PaperWidth, 13},
        {"", Paper("130"), typInch, PaperWidth, 6},
        {"<TypeUnit>typInch</TypeUnit>", Paper("6"), typInch, PaperWidth, 6},
        {"<TypeUnit>typPoint</TypeUnit>", Paper("100"), typPoint, PaperWidth, 369},
        {"<TypeUnit>typPoint</TypeUnit>", Paper("369"), typMillimeter, PaperWidth, 130},
        {"", Paper("130"), typPoint, PaperWidth, 369},
        // At most 99999 mm: 283461 pt, 3936 in.
        {"", Paper("99999"), typPoint, PaperWidth, 283461},
        {"<TypeUnit>typPoint</TypeUnit>", Paper("283461"), typMillimeter, PaperWidth, 99999},
        {"", Margin("99999"), typInch, Left, 3936},
        {"", Margin("4000000000"), typPoint, Left, 283461},
        {"<TypeUnit>typInch</TypeUnit>", Margin("-2"), typPoint, Left, 0},
        // A column is at most 10000 mm: 28346 pt.
        {"", Column("10000"), typPoint, Width, 28346},
        {"<TypeUnit>typPoint</TypeUnit>", Column("30000"), typPoint, Width, 28346},
        {"<TypeUnit>typPoint</TypeUnit>", Column("28346"), typMillimeter, Width, 10000},
        // A printer paper's size is report units, whatever the unit: never converted, at least 130 mm of them.
        {"<TypeUnit>typPoint</TypeUnit>", Paper("794", "9"), typInch, PaperWidth, 794},
        {"", Paper("130", "577"), typPoint, PaperWidth, 492},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(std::string(C.Info) + C.Body.toStdString() + " into " +
                     GetTypeUnitValueName(C.Options).toStdString());
        Options->SetTypeUnit(C.Options);
        TSerializer Fresh;
        Profile->Assign(TProfile());
        ASSERT_TRUE(Fresh.Load(Write("bounds.qnlp", "<Quillon-Profile><Info><Version>5</Version>" + QByteArray(C.Info) +
                                                        "</Info><Sort/>" + C.Body +
                                                        "<Export><ExportType>expPdf</ExportType></Export>"
                                                        "</Quillon-Profile>")));
        EXPECT_EQ(C.Get(*Profile), C.Expected);
    }
}

// Thousands of columns, rules or a huge caption would hold the program for minutes: such a profile is
// refused with its reason, up to the limits it loads.
TEST_F(SerializerTest, ProfilesBeyondTheLimitsAreRefusedWithTheirReason)
{
    // Items builds ACount consecutive elements named APrefix0, APrefix1 and so on, each holding
    // AContent.
    const auto Items = [](const char *APrefix, int ACount, const QByteArray &AContent) {
        QByteArray Result;
        for (int I = 0; I < ACount; ++I)
            Result += "<" + QByteArray(APrefix) + QByteArray::number(I) + ">" + AContent + "</" + APrefix +
                      QByteArray::number(I) + ">";
        return Result;
    };
    const auto Columns = [&](int ACount) {
        return "<Columns>" + Items("Item", ACount, "<Kind>sokSize</Kind>") + "</Columns>";
    };
    const auto Rules = [&](const char *APrefix, int ACount) {
        return "<Filter>" + Items(APrefix, ACount, "<FileProperty>sokSize</FileProperty>") + "</Filter>";
    };
    // The text is ABytes bytes long: ABytes − 2 letters followed by two more bytes. So the limit
    // is measured in encoded bytes, not in characters.
    const auto Caption = [](int ABytes) {
        return "<Displays><Header><HeaderText>" + QByteArray(ABytes - 2, 'x') +
               "\xC3\xA4</HeaderText></Header></Displays>";
    };
    struct TCase {
        const char *What;
        QByteArray Body;
        const char *Reason; // nullptr: loads
    };
    // Each limit is 1000 items or 65536 bytes. A profile exactly at the limit loads, and one item
    // or byte more is refused with the reason shown.
    const TCase Cases[] = {
        {"1,000 columns", Columns(1000), nullptr},
        {"1,001 columns", Columns(1001), "Das Profil hat mehr als 1000 Spalten."},
        {"1,000 file rules", Rules("Item", 1000), nullptr},
        {"1,001 file rules", Rules("Item", 1001), "Ein Filter des Profils hat mehr als 1000 Regeln."},
        {"1,001 folder rules", Rules("FolderItem", 1001), "Ein Filter des Profils hat mehr als 1000 Regeln."},
        {"a text of 64 KiB", Caption(65536), nullptr},
        {"a text of 64 KiB and a byte", Caption(65537), "Ein Text des Profils ist länger als 65536 Byte."},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.What);
        TSerializer Fresh;
        Profile->Assign(TProfile());
        const bool Loaded =
            Fresh.Load(Write("big.qnlp", "<Quillon-Profile><Sort/>" + C.Body +
                                             "<Export><ExportType>expCsv</ExportType></Export></Quillon-Profile>"));
        EXPECT_EQ(Loaded, C.Reason == nullptr);
        // LoadError is empty after a load that succeeds and holds the reason after one that is
        // refused.
        EXPECT_EQ(Fresh.LoadError(), C.Reason ? QString::fromUtf8(C.Reason) : QString());
        // A refused profile keeps the default PDF export, since the file's CSV export is never
        // applied.
        EXPECT_EQ(Profile->ExportType(), Loaded ? expCsv : expPdf);
    }
    // Folder rules are read under the FolderItem prefix and are counted apart from file rules. All
    // 1000 of them load, and the file filter stays empty.
    Profile->Assign(TProfile());
    ASSERT_TRUE(
        Ser.Load(Write("rules.qnlp", "<Quillon-Profile><Sort/>" + Rules("FolderItem", 1000) +
                                         "<Export><ExportType>expCsv</ExportType></Export></Quillon-Profile>")));
    EXPECT_EQ(Profile->Filter().FolderFilter().Items().Count(), 1000);
    EXPECT_EQ(Profile->Filter().FileFilter().Items().Count(), 0);
}

TEST_F(SerializerTest, DocumentTypeIsRefusedWithItsReason)
{
    // A document type with an entity is refused with a reason of its own rather than a general
    // one.
    EXPECT_FALSE(Ser.Load(Write("dtd.qnlp", "<!DOCTYPE x [<!ENTITY a \"b\">]><Quillon-Profile><Sort/><Export>"
                                            "<ExportType>expCsv</ExportType></Export></Quillon-Profile>")));
    EXPECT_EQ(Ser.LoadError(),
              QStringLiteral("Die Profildatei enthält eine Dokumenttypdeklaration (DOCTYPE), die nicht gelesen wird."));
}

TEST_F(SerializerTest, UnknownExportTypeNamesItsName)
{
    // Spaces around the name are trimmed before the lookup, and the message names the trimmed
    // name.
    EXPECT_FALSE(Ser.Load(Write("nope.qnlp", "<Quillon-Profile><Sort/><Export><ExportType> expNope </ExportType>"
                                             "</Export></Quillon-Profile>")));
    EXPECT_EQ(Ser.LoadError(), QStringLiteral("Unbekannter Exporttyp: expNope"));
    // A later load that succeeds clears the earlier reason.
    EXPECT_TRUE(Ser.Load(Write("csv.qnlp", "<Quillon-Profile><Sort/><Export><ExportType>expCsv</ExportType>"
                                           "</Export></Quillon-Profile>")));
    EXPECT_TRUE(Ser.LoadError().isEmpty());
}

// Profiles saved by other programs: byte-order marks, UTF-16 and a declared ISO-8859-1 are read as written.
TEST_F(SerializerTest, ProfilesInOtherEncodingsKeepTheirTexts)
{
    const QString Body = QStringLiteral("<Quillon-Profile><Sort/><Displays><Title><HeadLine>Größe äöü</HeadLine>"
                                        "</Title></Displays><Export><ExportType>expCsv</ExportType></Export>"
                                        "</Quillon-Profile>");
    // The three files are UTF-16 little-endian and UTF-8, each with its byte-order mark, and
    // Latin-1 named in an XML declaration.
    QStringEncoder Utf16(QStringEncoder::Utf16LE);
    const QByteArray Files[] = {
        QByteArray("\xFF\xFE") + QByteArray(Utf16(Body)),
        QByteArray("\xEF\xBB\xBF") + Body.toUtf8(),
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Body.toLatin1(),
    };
    for (const QByteArray &File : Files) {
        Profile->Assign(TProfile());
        ASSERT_TRUE(Ser.Load(Write("enc.qnlp", File))) << Ser.LoadError().toStdString();
        EXPECT_EQ(Profile->PeInfoDict().PeInfoTitle()->HeadLine(), QStringLiteral("Größe äöü"));
    }
}

// A profile edited in an 8-bit editor declares no encoding: bytes that are not UTF-8 are Windows-1252, as in
// every other text file the program reads; UTF-8 stays UTF-8, and a declared encoding is read as declared.
TEST_F(SerializerTest, UndeclaredEightBitProfilesAreReadAsWindows1252)
{
    const QByteArray Before = "<Quillon-Profile><Sort/><Displays><Title><HeadLine>";
    const QByteArray After = "</HeadLine></Title></Displays><Export><ExportType>expCsv</ExportType></Export>"
                             "</Quillon-Profile>";
    const struct {
        const char *What;
        QByteArray Start;
        QByteArray HeadLine;
        QString Expected;
    } Cases[] = {
        {"Latin-1 letters", "",
         "Gr\xF6\xDF"
         "e \xE4\xF6\xFC",
         QStringLiteral("Größe äöü")},
        {"Windows-1252 signs", "", "\x80 \x84zitiert\x93 \x96 \x85", QStringLiteral("€ „zitiert“ – …")},
        {"a declaration without encoding", "<?xml version=\"1.0\"?>",
         "Gr\xF6\xDF"
         "e",
         QStringLiteral("Größe")},
        {"UTF-8 beside a stray byte", "", "\xC3\xA4 \xE4", QStringLiteral("ä ä")},
        {"UTF-8", "",
         "Gr\xC3\xB6\xC3\x9F"
         "e \xE2\x82\xAC",
         QStringLiteral("Größe €")},
        {"declared ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "\xE4\x80",
         QStringLiteral("ä\u0080")},
    };
    // Each case holds what comes before the profile, the raw bytes of the headline, and the text
    // those bytes must read as.
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.What);
        Profile->Assign(TProfile());
        ASSERT_TRUE(Ser.Load(Write("8bit.qnlp", Case.Start + Before + Case.HeadLine + After)))
            << Ser.LoadError().toStdString();
        // A stray byte does not push the whole file into Windows-1252, because the valid UTF-8
        // beside it still reads as UTF-8. A declared ISO-8859-1 is followed even where
        // Windows-1252 would read a byte differently.
        EXPECT_EQ(Profile->PeInfoDict().PeInfoTitle()->HeadLine(), Case.Expected);
    }
}

TEST_F(SerializerTest, FailedSaveIsReported)
{
    // A plain file named blocker stands where a folder is needed, so nothing below it can be
    // created.
    Write("blocker", "x");
    QString Error;
    EXPECT_FALSE(Ser.Save(Path("blocker/sub/p.qnlp"), &Error));
    EXPECT_FALSE(Error.isEmpty());
    // A folder standing where the file should be.
    ASSERT_TRUE(QDir().mkpath(Path("folder.qnlp")));
    Error.clear();
    // A folder at the target path also makes Save fail with an error text.
    EXPECT_FALSE(Ser.Save(Path("folder.qnlp"), &Error));
    EXPECT_FALSE(Error.isEmpty());
    // Missing folders are created.
    EXPECT_TRUE(Ser.Save(Path("new/deeper/p.qnlp")));
    EXPECT_TRUE(QFile::exists(Path("new/deeper/p.qnlp")));
}

TEST(Serializer, GlobalInstanceAndItsText)
{
    // Serializer is the program-wide instance. The load warning text must be among the language
    // manager's texts.
    ASSERT_NE(Serializer, nullptr);
    EXPECT_TRUE(LanguageManager->Texts().contains("Das Profil konnte nicht geladen werden."));
}

} // namespace
