#include "uSerialization.h"

#include "QEM.RTL.MessageDialog.h"
#include "QEM.RTL.Translation.h"
#include "uMessages.h"
#include "uProfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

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
    void OnMessage(const TMsgInfo &AMsg) override
    {
        if (AMsg.Msg == msgProfileLoaded)
            ++Count;
    }
    int Count = 0;
};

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
        TProfile Fresh;
        Profile->Assign(Fresh);
        PreviousBoxes = SetMessageBoxService(&Boxes);
        Messenger->AddReceiver(&Loaded);
    }
    void TearDown() override
    {
        Messenger->RemoveReceiver(&Loaded);
        SetMessageBoxService(PreviousBoxes);
    }

    QString Path(const QString &AName) const { return Dir.path() + "/" + AName; }

    QString Write(const QString &AName, const QByteArray &AContent) const
    {
        QFile F(Path(AName));
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(AContent);
        return Path(AName);
    }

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
    TSerializer Ser;
};

TEST_F(SerializerTest, FreshProfileMatchesTheGoldenFile)
{
    QByteArray Bytes = Saved(Ser, "fresh.qnlp");
    // The font name is the desktop's general font, which differs between machines.
    const QByteArray Font = "<Name>" + TFont().Name().toUtf8() + "</Name>";
    Bytes.replace(Font, "<Name>@SYSTEMFONT@</Name>");
    const QByteArray Golden = ReadBytes(QStringLiteral(QUILLON_TEST_DATA) + "/profile/fresh.qnlp").trimmed();
    EXPECT_EQ(Bytes.toStdString(), Golden.toStdString());
    EXPECT_FALSE(Bytes.startsWith("<?xml"));
    EXPECT_FALSE(Bytes.contains('\n'));
}

TEST_F(SerializerTest, SaveLoadSaveIsByteIdenticalAndKeepsLineBreaks)
{
    Profile->SetFileKind(flkFirst10);
    Profile->SetExportType(expHtml);
    Profile->SetIndent(7);
    TFilterItem *Rule = Profile->Filter().FileFilter().Items().Add();
    Rule->SetFileProperty(sokExtension);
    Rule->SetCompareType(cmpIsEqualToStr);
    Rule->SetText("jpg\r\npng");
    Profile->Filter().FolderFilter().Items().Add()->SetFileProperty(sokName);
    Profile->Sort().FileSortGroup().SortSet2() = TSortSet(sokSize, sodDown);
    Profile->Columns().Add(sokPath)->SetCustomCaption("Pfad & <Ort>");
    Profile->PeInfoDict().PeInfoHeader()->SetHeaderText("Zeile 1\r\nZeile 2");
    Profile->PeInfoDict().PeInfoFooter()->SetFooterText("  ");
    Profile->PeInfoDict().PeInfoTitle()->Display().SetFrame({linLeft, linBottom});
    Profile->PeInfoDict().PeInfoTitle()->Display().Font().SetStyle({TFont::fsBold, TFont::fsUnderline});
    Profile->Page().SetPaperSize(PaperSizeCustom);
    Profile->Page().SetPaperWidth(500);
    Profile->Page().Margins().SetTop(3);

    const QByteArray First = Saved(Ser, "a.qnlp");
    EXPECT_TRUE(First.contains("Zeile 1\r\nZeile 2")) << "line breaks are written as they are";

    Profile->Assign(TProfile());
    ASSERT_TRUE(Ser.Load(Path("a.qnlp")));
    EXPECT_EQ(Profile->PeInfoDict().PeInfoHeader()->HeaderText(), "Zeile 1\r\nZeile 2");
    EXPECT_EQ(Profile->PeInfoDict().PeInfoFooter()->FooterText(), "  ");
    EXPECT_EQ(Profile->Filter().FileFilter().Items().Items(0)->Text(), "jpg\r\npng");
    EXPECT_EQ(Profile->FileKind(), flkFirst10);
    EXPECT_EQ(Profile->Page().PaperWidth(), 500);
    EXPECT_EQ(Profile->Columns().Count(), 5);

    // A second serializer starts from its own defaults and still writes the same file.
    TSerializer Other;
    EXPECT_EQ(Saved(Other, "b.qnlp"), First);
    EXPECT_EQ(Loaded.Count, 1);
    EXPECT_TRUE(Boxes.Requests.isEmpty());
}

TEST_F(SerializerTest, NamesAreMatchedWithoutRegardToCase)
{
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
    const QString First10 =
        Write("a.qnlp", "<Quillon-Profile><Info><Version>5</Version></Info><Sort/><Export><ExportType>expPdf"
                        "</ExportType></Export><FileKind><FileKind>flkFirst10</FileKind></FileKind>"
                        "<Indent><Indent>12</Indent></Indent></Quillon-Profile>");
    const QString Version4 = Write("b.qnlp", "<Quillon-Profile><Info><Version>4</Version></Info><Sort/><Export>"
                                             "<ExportType>expTxt</ExportType></Export></Quillon-Profile>");
    ASSERT_TRUE(Ser.Load(First10));
    Profile->Assign(TProfile());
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
    };
    Profile->SetIndent(33);
    Profile->PeInfoDict().PeInfoTitle()->SetHeadLine("Unverändert");
    int Expected = 0;
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.What);
        EXPECT_FALSE(Ser.Load(Write("bad.qnlp", C.Content)));
        ++Expected;
        EXPECT_EQ(Loaded.Count, Expected) << "the load is announced also when it fails";
        ASSERT_EQ(Boxes.Requests.size(), Expected);
        EXPECT_EQ(Boxes.Requests.last().Text, "Das Profil konnte nicht geladen werden.");
        EXPECT_EQ(Boxes.Requests.last().DlgType, mtWarning);
        EXPECT_EQ(Boxes.Requests.last().Buttons, QList<int>{idOk});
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
             EXPECT_EQ(P.Sort().FileSortGroup().SortSet1(), TSortSet(sokSize, sodDown));
             EXPECT_EQ(P.Sort().FolderSortGroup().SortSet1(), TSortSet(sokSize, sodDown));
             EXPECT_EQ(P.Sort().Kind(), sokNone);
             EXPECT_TRUE(P.Sort().NumbersByValue());
         }},
        {"version 1 keeps one sort key, a name becomes the folder path",
         "<Info><Version>1</Version></Info><Sort><Kind>sokName</Kind></Sort>" + Export,
         [](const TProfile &P) {
             EXPECT_EQ(P.Sort().FileSortGroup().SortSet1(), TSortSet(sokName, sodUp));
             EXPECT_EQ(P.Sort().FolderSortGroup().SortSet1(), TSortSet(sokFullPath, sodUp));
         }},
        {"version 0 without sort loads", Export,
         [](const TProfile &P) { EXPECT_EQ(P.Sort().FolderSortGroup().SortSet1().Kind(), sokFullPath); }},
        {"version 2 folder keys on the name sort by the path",
         "<Info><Version>2</Version></Info><Sort><FolderSorting><Set1><Kind>sokNone</Kind></Set1><Set2><Kind>"
         "sokName</Kind><Direction>sodDown</Direction></Set2></FolderSorting></Sort>" +
             Export,
         [](const TProfile &P) {
             EXPECT_EQ(P.Sort().FolderSortGroup().SortSet1(), TSortSet(sokFullPath, sodUp));
             EXPECT_EQ(P.Sort().FolderSortGroup().SortSet2(), TSortSet(sokFullPath, sodDown));
         }},
        {"version 3 folder keys stay",
         "<Info><Version>3</Version></Info><Sort><FolderSorting><Set1><Kind>sokName</Kind></Set1></FolderSorting>"
         "</Sort><Columns><Item0><Kind>sokNumbering</Kind></Item0></Columns>" +
             Export,
         [](const TProfile &P) {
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
             EXPECT_EQ(P.Columns().Items(0)->Kind(), sokNumbering);
             EXPECT_EQ(P.FileKind(), flkNoFiles);
         }},
        {"version 5 ignores folders only",
         "<Info/><Sort><Kind>sokSize</Kind></Sort><ReadFoldersOnly><ReadFoldersOnly>True</ReadFoldersOnly>"
         "</ReadFoldersOnly>" +
             Export,
         [](const TProfile &P) {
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
             ASSERT_EQ(P.Columns().Count(), 2);
             EXPECT_EQ(P.Columns().Items(1)->Kind(), sokPath);
         }},
        {"unreadable single values keep their value",
         "<Info/><Sort/><Indent><Indent>wide</Indent></Indent><Export><ExportType>expWord</ExportType></Export>"
         "<FileKind><FileKind>flkSome</FileKind></FileKind>",
         [](const TProfile &P) {
             EXPECT_EQ(P.Indent(), 0);
             EXPECT_EQ(P.ExportType(), expPdf);
             EXPECT_EQ(P.FileKind(), flkAllFiles);
         }},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.What);
        TSerializer Fresh;
        Profile->Assign(TProfile());
        ASSERT_TRUE(Fresh.Load(Write("old.qnlp", "<Quillon-Profile>" + C.Body + "</Quillon-Profile>")));
        C.Check(*Profile);
    }
    EXPECT_TRUE(Boxes.Requests.isEmpty());
}

TEST_F(SerializerTest, FailedSaveIsReported)
{
    Write("blocker", "x");
    QString Error;
    EXPECT_FALSE(Ser.Save(Path("blocker/sub/p.qnlp"), &Error));
    EXPECT_FALSE(Error.isEmpty());
    // A folder standing where the file should be.
    ASSERT_TRUE(QDir().mkpath(Path("folder.qnlp")));
    Error.clear();
    EXPECT_FALSE(Ser.Save(Path("folder.qnlp"), &Error));
    EXPECT_FALSE(Error.isEmpty());
    // Missing folders are created.
    EXPECT_TRUE(Ser.Save(Path("new/deeper/p.qnlp")));
    EXPECT_TRUE(QFile::exists(Path("new/deeper/p.qnlp")));
}

TEST(Serializer, GlobalInstanceAndItsText)
{
    ASSERT_NE(Serializer, nullptr);
    EXPECT_TRUE(LanguageManager->Texts().contains("Das Profil konnte nicht geladen werden."));
}

} // namespace
