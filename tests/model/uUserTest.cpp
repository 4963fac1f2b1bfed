/*
 * Tests the two XML stores of user state: the options file, with a version and a General group of
 * exclusion texts, units and switches, and the settings file, with window placement, history paths
 * and export presets. Each test works in a fresh temporary folder, writing raw XML to check what
 * Load takes and skips, and reading saved files back through TXmlDocument to check their shape. A
 * damaged or foreign file is copied beside the original under a .damaged name before the first
 * save over it, and later copies take numbered free names. Loading settings sends
 * msgSettingsLoaded through the global Messenger, counted by a receiver that must exist before
 * Load. Window bounds are checked against the working areas of the screens.
 */
#include "uUser.h"

#include "FileSystemKinds.h"
#include "QEM.RTL.Strings.EncdDecd.h"
#include "TestSupport.h"
#include "XmlDocument.h"
#include "controls/ControlTestPrinters.h"
#include "uMessages.h"
#include "uPaths.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray ReadAll(const QString &AFileName)
{
    QFile File(AFileName);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// Creates the parent folders first, because the Quillon subfolder does not exist in a fresh
// temporary folder. Truncate makes a shorter content replace a longer earlier one completely.
void WriteAll(const QString &AFileName, const QByteArray &AData)
{
    QDir().mkpath(QFileInfo(AFileName).absolutePath());
    QFile File(AFileName);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    File.write(AData);
}

// Wraps a General fragment in an Options root with Info and Version 1, so every loaded case can
// also check that Version reads as 1.
QByteArray OptionsXml(const QByteArray &AGeneral)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Options><Info><Version>1</Version></Info>" + AGeneral +
           "</Options>";
}

// Each test gets its own temporary folder; FileName points into a Quillon subfolder that Save has
// to create.
class OptionsFile : public ::testing::Test {
protected:
    QString FileName() const { return Dir.filePath(QStringLiteral("Quillon/Options.xml")); }
    QTemporaryDir Dir;
};

} // namespace

TEST_F(OptionsFile, NewOptionsHoldTheDefaults)
{
    TOptions O;
    O.Load(FileName()); // no file: defaults hold
    EXPECT_EQ(O.Version(), 0);
    EXPECT_EQ(O.LanguageType(), TLanguageManager::GetSystemLanguageType());
    EXPECT_FALSE(O.LanguageChosen());
    EXPECT_TRUE(O.ActiveExcls().IsEmpty());
    EXPECT_EQ(O.ExclPaths(), "");
    EXPECT_EQ(O.TypeUnit(), typMillimeter);
    EXPECT_TRUE(O.CheckForUpdates());
    EXPECT_TRUE(O.OpenAfterExport());
    EXPECT_TRUE(O.ReadMetadata());
    EXPECT_FALSE(O.ReadOwnerFiles());
    // This is the same path that the parameterless Save of the global options writes in the last
    // options test.
    EXPECT_EQ(TOptions::FileName(), GetProgramDataFolder() + "Options.xml");
}

TEST_F(OptionsFile, SaveWritesTheChildrenInOrderAndLoadReadsThemBack)
{
    // Exclusions with line breaks, umlauts and a line long enough for the encoder's own line break.
    const QString Paths = QStringLiteral("temp\nÄrger\n/home/u/ein sehr langer Ordnername/der über die Zeile geht/");
    TOptions Source;
    Source.SetLanguageType(lngEn);
    Source.SetLanguageChosen(true);
    Source.SetActiveExcls({aexPaths, aexExts});
    // Exclusion texts are stored base64-encoded, so the umlaut and line breaks reach the file only
    // in encoded form.
    Source.SetExclPaths(EncodeBase64(Paths));
    Source.SetExclExts(EncodeBase64(QStringLiteral("tmp\r\nbak")));
    Source.SetTypeUnit(typInch);
    Source.SetCheckForUpdates(false);
    Source.SetReadMetadata(false);
    Source.SetReadOwnerFiles(true);
    ASSERT_TRUE(Source.Save(FileName()));
    // The encoder breaks its long output with CR LF, so the stored text itself holds line breaks
    // that the XML round trip must keep.
    ASSERT_TRUE(Source.ExclPaths().contains(QStringLiteral("\r\n")));

    TXmlDocument Doc;
    Doc.LoadFromFile(FileName());
    const TXmlNode Root = Doc.Root();
    EXPECT_EQ(Root.Name(), "Options");
    // The root holds only Info and General.
    EXPECT_EQ(Root.Children().size(), 2);
    EXPECT_EQ(Root.Child("Info").Child("Version").Text(), "1");
    QStringList Written;
    for (const TXmlNode &Child : Root.Child("General").Children())
        Written << Child.Name() + "=" + Child.Text();
    // The element order is fixed, ExclNames is written even when empty, and ReadOwnerFiles is
    // absent although it was set to true.
    const QStringList Expected = {
        "LanguageType=lngEn",
        "LanguageChosen=True",
        "ActiveExcls=aexPaths,aexExts",
        "ExclPaths=" + Source.ExclPaths(),
        "ExclNames=",
        "ExclExts=" + Source.ExclExts(),
        "TypeUnit=typInch",
        "CheckForUpdates=False",
        "OpenAfterExport=True",
        "ReadMetadata=False",
    };
    EXPECT_EQ(Written, Expected);
    // An empty text is written as an empty element, with no NoData marker anywhere in the file.
    EXPECT_FALSE(ReadAll(FileName()).contains("NoData"));

    TOptions Target;
    Target.Load(FileName());
    EXPECT_EQ(Target.Version(), 1);
    EXPECT_EQ(Target.LanguageType(), lngEn);
    EXPECT_TRUE(Target.LanguageChosen());
    EXPECT_EQ(Target.ActiveExcls(), (TActiveExcls{aexPaths, aexExts}));
    // Both the decoded text and the encoded form with its CR LF breaks come back unchanged.
    EXPECT_EQ(DecodeBase64(Target.ExclPaths()), Paths);
    EXPECT_EQ(Target.ExclPaths(), Source.ExclPaths());
    EXPECT_EQ(DecodeBase64(Target.ExclExts()), "tmp\r\nbak");
    EXPECT_EQ(Target.TypeUnit(), typInch);
    EXPECT_FALSE(Target.CheckForUpdates());
    EXPECT_FALSE(Target.ReadMetadata());
    // Owner files are never stored: every start begins without them.
    EXPECT_FALSE(Target.ReadOwnerFiles());
}

TEST_F(OptionsFile, LoadKeepsWhatTheFileDoesNotApply)
{
    // One case per file: the General fragment and the unit and switches expected after loading it
    // into new options, whose defaults are millimeter, true and true.
    struct {
        const char *General;
        TTypeUnit Unit;
        bool ReadMetadata;
        bool CheckForUpdates;
    } Cases[] = {
        // No ReadMetadata element: metadata reading stays on.
        {"<General><CheckForUpdates>False</CheckForUpdates></General>", typMillimeter, true, false},
        // A value that names nothing is skipped, the rest is read.
        {"<General><TypeUnit>typBogus</TypeUnit><ReadMetadata>False</ReadMetadata></General>", typMillimeter, false,
         true},
        {"<General><ReadMetadata>Falsch</ReadMetadata><CheckForUpdates>false</CheckForUpdates></General>",
         typMillimeter, true, false},
        // The attribute form is read too.
        {"<General TypeUnit=\"typInch\"/>", typInch, true, true},
        {"<Allgemein><TypeUnit>typPoint</TypeUnit></Allgemein>", typMillimeter, true, true},
    };
    // Each case loads into new options, so a skipped value leaves its default. The third case
    // shows that Falsch is not read as a boolean while lower-case false is, and the last case
    // shows that a group under another name is not read at all.
    for (const auto &C : Cases) {
        WriteAll(FileName(), OptionsXml(C.General));
        TOptions O;
        O.Load(FileName());
        EXPECT_EQ(O.TypeUnit(), C.Unit) << C.General;
        EXPECT_EQ(O.ReadMetadata(), C.ReadMetadata) << C.General;
        EXPECT_EQ(O.CheckForUpdates(), C.CheckForUpdates) << C.General;
        EXPECT_EQ(O.Version(), 1) << C.General;
    }

    // An empty element clears a text; a missing one keeps it.
    TOptions O;
    // Both texts get base64 values, so a cleared text can be told apart from a kept one.
    O.SetExclNames(QStringLiteral("YQ=="));
    O.SetExclExts(QStringLiteral("Yg=="));
    // Loads into the same object, so anything the file does not mention keeps the value set above.
    WriteAll(FileName(), OptionsXml("<General><ExclNames/></General>"));
    O.Load(FileName());
    EXPECT_EQ(O.ExclNames(), "");
    EXPECT_EQ(O.ExclExts(), "Yg==");

    // A damaged file changes nothing.
    WriteAll(FileName(), "<Options><General><TypeUnit>typInch</TypeUnit>");
    TOptions Damaged;
    Damaged.Load(FileName());
    EXPECT_EQ(Damaged.TypeUnit(), typMillimeter);
}

TEST_F(OptionsFile, ADamagedFileGivesWhatCanBeReadAndIsKeptBeforeTheFirstSave)
{
    const QByteArray Damaged = OptionsXml("<General><TypeUnit>typInch</TypeUnit><ExclNames>abc");
    // Dropping the closing root cuts the file right after abc, inside the unclosed ExclNames
    // element.
    WriteAll(FileName(), Damaged.left(Damaged.indexOf("</Options>")));
    TOptions O;
    O.Load(FileName());
    EXPECT_EQ(O.TypeUnit(), typInch);
    // The text of the unclosed element is not taken.
    EXPECT_EQ(O.ExclNames(), "");
    // Save names the kept copy on standard error; capturing the stream lets the test check that
    // the path is mentioned.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(O.Save(FileName()));
    const QString Said = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(Said.contains(FileName() + ".damaged")) << Said.toStdString();
    // The copy holds the damaged bytes unchanged, down to the cut.
    EXPECT_TRUE(ReadAll(FileName() + ".damaged").endsWith("<ExclNames>abc"));
    TOptions Again;
    Again.Load(FileName());
    // The file saved over the damaged one now gives the unit back.
    EXPECT_EQ(Again.TypeUnit(), typInch);
}

TEST_F(OptionsFile, FailedWriteLeavesThePreviousFile)
{
    TOptions O;
    ASSERT_TRUE(O.Save(FileName()));
    const QByteArray Previous = ReadAll(FileName());
    ASSERT_FALSE(Previous.isEmpty());

    // A write that runs out of room (a file size limit holds for root too).
    O.SetExclPaths(QString(4000, QLatin1Char('A')));
    rlimit Saved{};
    getrlimit(RLIMIT_FSIZE, &Saved);
    // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which would end the process by default; ignoring it
    // makes the write fail with an error instead.
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Small = Saved;
    Small.rlim_cur = 1024;
    // Only the soft limit is lowered, so the saved limits can be put back unchanged.
    setrlimit(RLIMIT_FSIZE, &Small);
    const bool Saved1 = O.Save(FileName());
    // Limit and handler are restored before the checks, so later writes in the run are not cut
    // short.
    setrlimit(RLIMIT_FSIZE, &Saved);
    std::signal(SIGXFSZ, OldHandler);
    EXPECT_FALSE(Saved1);
    EXPECT_EQ(ReadAll(FileName()), Previous);
    // Besides the intact old content, no temporary or partial file is left in the folder.
    EXPECT_EQ(QDir(Dir.filePath("Quillon")).entryList(QDir::Files), QStringList{"Options.xml"});

    // A folder that cannot be created: nothing is written.
    WriteAll(Dir.filePath("blocker"), "x");
    EXPECT_FALSE(O.Save(Dir.filePath("blocker/Quillon/Options.xml")));
}

TEST_F(OptionsFile, GlobalOptionsSaveIntoTheProgramDataFolder)
{
    ASSERT_NE(Options, nullptr);
    ASSERT_TRUE(Options->Save());
    EXPECT_TRUE(QFile::exists(GetProgramDataFolder() + "Options.xml"));
    TOptions Copy;
    Copy.Load();
    EXPECT_EQ(Copy.LanguageType(), Options->LanguageType());
    // Removes the file from the shared program data folder so that later tests do not find it.
    QFile::remove(GetProgramDataFolder() + "Options.xml");
}

// ---------------------------------------------------------------------------------------------
// Settings

namespace {

// Registers with the global Messenger for its whole lifetime and counts msgSettingsLoaded
// messages. It has to be created before Load, or the message is missed.
class TSettingsLoadedCounter : public IReceiveMessages {
public:
    TSettingsLoadedCounter() { Messenger->AddReceiver(this); }
    ~TSettingsLoadedCounter() { Messenger->RemoveReceiver(this); }
    void OnMessage(const TMsgInfo &AMsg) override
    {
        if (AMsg.Msg == msgSettingsLoaded)
            ++Count;
    }
    int Count = 0;
};

class SettingsFile : public ::testing::Test {
protected:
    QString FileName() const { return Dir.filePath(QStringLiteral("Quillon/Settings.xml")); }
    // Writes the body inside a Settings root, without an XML declaration.
    void WriteSettings(const QByteArray &ABody) { WriteAll(FileName(), "<Settings>" + ABody + "</Settings>"); }
    QTemporaryDir Dir;
};

// The full geometry of the primary screen, not its working area.
QSize ScreenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }

} // namespace

TEST_F(SettingsFile, NewSettingsHoldTheDefaultsAndMakeTheDefaultFolders)
{
    const TSettings S;
    EXPECT_EQ(S.LastFolderSelPath(), GetProgramDataFolder() + "Folder selection");
    EXPECT_EQ(S.LastProfilePath(), GetProgramDataFolder() + "Profiles");
    // Constructing the settings creates both default folders on disk.
    EXPECT_TRUE(QFileInfo(S.LastFolderSelPath()).isDir());
    EXPECT_TRUE(QFileInfo(S.LastProfilePath()).isDir());
    EXPECT_EQ(S.LastExportPath(), "");
    EXPECT_TRUE(S.RealtimePreview());
    EXPECT_EQ(S.FrExport().PdfInfo().Description().Producer, "Quillon");
    EXPECT_EQ(TSettings::FileName(), GetProgramDataFolder() + "Settings.xml");
}

TEST_F(SettingsFile, MissingOrDamagedFileKeepsTheDefaultsAndSendsNothing)
{
    // An empty content means that no file is written, so the first pass covers a missing file and
    // the second an unclosed one.
    for (const QByteArray &Content : {QByteArray(), QByteArray("<Settings><General>")}) {
        SCOPED_TRACE(Content.toStdString());
        if (!Content.isEmpty())
            WriteAll(FileName(), Content);
        TSettingsLoadedCounter Loaded;
        TSettings S;
        // Load returns false when it took nothing, and then sends no loaded message.
        EXPECT_FALSE(S.Load(FileName()));
        EXPECT_EQ(Loaded.Count, 0);
        // Without a load, the window is centred on the screen and has no stored bounds.
        EXPECT_EQ(S.MainWindow.Position, wpScreenCenter);
        EXPECT_FALSE(S.MainWindow.HasBounds());
        EXPECT_TRUE(S.RealtimePreview());
    }
}

// A settings file cut short gives the values it still holds; the first save keeps it beside as
// "<name>.damaged" and says so once on standard error, later saves only write.
TEST_F(SettingsFile, ADamagedFileGivesWhatCanBeReadAndIsKeptBeforeTheFirstSave)
{
    TSettings S;
    S.SetLastExportPath("/exports/here");
    S.FrExport().PdfInfo().Description().Title = "Kept title";
    ASSERT_TRUE(S.Save(FileName()));
    const QByteArray Whole = ReadAll(FileName());
    // The cut falls inside the element after the title.
    const qsizetype Cut = Whole.indexOf("</Title>") + 16;
    // Fails if </Title> is missing, since indexOf's -1 would give a cut of 15.
    ASSERT_GT(Cut, 16);
    // Keeps the cut well before the end, so that a real part of the file is lost.
    ASSERT_LT(Cut, Whole.size() * 9 / 10);
    const QByteArray Damaged = Whole.left(Cut);
    WriteAll(FileName(), Damaged);

    TSettingsLoadedCounter Loaded;
    TSettings R;
    // A partial read counts as a load and sends exactly one message.
    EXPECT_TRUE(R.Load(FileName()));
    EXPECT_EQ(Loaded.Count, 1);
    EXPECT_EQ(R.LastExportPath(), "/exports/here");
    EXPECT_EQ(R.FrExport().PdfInfo().Description().Title, "Kept title");

    const QString Kept = FileName() + ".damaged";
    // Of two saves, only the first copies the damaged file and names the copy on standard error;
    // the second leaves the copy as it was.
    for (int Save = 0; Save < 2; ++Save) {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(R.Save(FileName()));
        const QString Said = QString::fromStdString(testing::internal::GetCapturedStderr());
        EXPECT_EQ(Said.count(Kept), Save == 0 ? 1 : 0) << Said.toStdString();
        EXPECT_EQ(ReadAll(Kept), Damaged);
    }
    TSettings Again;
    ASSERT_TRUE(Again.Load(FileName()));
    EXPECT_EQ(Again.LastExportPath(), "/exports/here");
    EXPECT_EQ(Again.FrExport().PdfInfo().Description().Title, "Kept title");

    // A file that loaded cleanly is written over without a copy.
    QFile::remove(Kept);
    ASSERT_TRUE(Again.Save(FileName()));
    EXPECT_FALSE(QFileInfo::exists(Kept));
}

// On every kind of file system a damaged settings file is kept under a free name before it is written over, and
// nothing else is left beside it; where the copy cannot take its name for a real error, the file is not written
// over at all.
TEST_F(SettingsFile, ADamagedFileIsKeptOnEveryKindOfFileSystem)
{
    const QByteArray Damaged = "<Settings><General>";
    const QString Folder = QFileInfo(FileName()).path();
    // For each kind, Calls is set up before the load and save, and its RealErrorGiven tells which
    // outcome to expect.
    for (const TFileSystemKind &Kind : FileSystemKinds()) {
        SCOPED_TRACE(Kind.Name);
        // Each kind starts from an empty folder.
        QDir(Folder).removeRecursively();
        WriteAll(FileName(), Damaged);
        // .damaged is already taken, so the new copy has to go under .damaged.1 without touching
        // the older copy.
        WriteAll(FileName() + QStringLiteral(".damaged"), "older copy");
        TFileSystemKindCalls Calls(Kind);
        TSettings S;
        S.Load(FileName());
        testing::internal::CaptureStderr();
        const bool Saved = S.Save(FileName());
        testing::internal::GetCapturedStderr();
        // Hidden files are listed too, so a stray temporary file left by the save would show up.
        const QStringList Names = QDir(Folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        // When the copy could not take its name, the save fails and both files stay exactly as
        // they were.
        if (Calls.RealErrorGiven) {
            EXPECT_FALSE(Saved);
            EXPECT_EQ(ReadAll(FileName()), Damaged);
            EXPECT_EQ(Names, (QStringList{QStringLiteral("Settings.xml"), QStringLiteral("Settings.xml.damaged")}));
            continue;
        }
        EXPECT_TRUE(Saved);
        EXPECT_EQ(ReadAll(FileName() + QStringLiteral(".damaged")), "older copy");
        EXPECT_EQ(ReadAll(FileName() + QStringLiteral(".damaged.1")), Damaged);
        EXPECT_TRUE(ReadAll(FileName()).contains("<Settings>"));
        EXPECT_EQ(Names, (QStringList{QStringLiteral("Settings.xml"), QStringLiteral("Settings.xml.damaged"),
                                      QStringLiteral("Settings.xml.damaged.1")}));
    }
}

// A well-formed file whose root element is not the program's is not read, and it is kept before the first save
// like a broken one; a later damage keeps its copy under the next free name, never over an older copy.
TEST_F(SettingsFile, ForeignOrRepeatedlyDamagedFilesAreEachKept)
{
    const QString OptionsName = Dir.filePath(QStringLiteral("Quillon/Options.xml"));
    // Each kind pairs a file with a loader that loads, saves over the same file and reports
    // whether any value was taken.
    const struct {
        const char *Name;
        QString File;
        std::function<bool(const QString &)> LoadAndSave; // whether the load took any value
    } Kinds[] = {
        {"settings", FileName(),
         [](const QString &AFile) {
             TSettings S;
             // RealtimePreview defaults to true, so false shows that the foreign General group was
             // read, even if Load returned false.
             const bool Read = S.Load(AFile) || !S.RealtimePreview();
             EXPECT_TRUE(S.Save(AFile));
             return Read;
         }},
        {"options", OptionsName,
         [](const QString &AFile) {
             TOptions O;
             O.Load(AFile);
             // The second damage sets typInch, so any unit other than the default millimeter means
             // it was read.
             const bool Read = O.TypeUnit() != typMillimeter;
             EXPECT_TRUE(O.Save(AFile));
             return Read;
         }},
    };
    // The first two are well-formed but under a foreign root, the second even holding valid
    // General values; the third is cut short.
    const QByteArray Damages[] = {
        "<foo><bar/></foo>",
        "<foo><General><RealtimePreview>False</RealtimePreview><TypeUnit>typInch</TypeUnit></General></foo>",
        "<Settings><General>",
    };
    for (const auto &Kind : Kinds) {
        SCOPED_TRACE(Kind.Name);
        for (int I = 0; I < 3; ++I) {
            QByteArray Damage = Damages[I];
            // Options use their own root name for the cut-short file.
            if (I == 2 && Kind.File == OptionsName)
                Damage = "<Options><General>";
            WriteAll(Kind.File, Damage);
            testing::internal::CaptureStderr();
            const bool Read = Kind.LoadAndSave(Kind.File);
            const QString Said = QString::fromStdString(testing::internal::GetCapturedStderr());
            // Only the foreign-root files must give nothing; what the cut file gives is not
            // checked.
            if (I < 2) {
                EXPECT_FALSE(Read) << I;
            }
            const QString Kept = Kind.File + QStringLiteral(".damaged") + (I ? QStringLiteral(".%1").arg(I) : "");
            EXPECT_TRUE(Said.contains(Kept)) << Said.toStdString();
            // Every earlier copy still holds its own damage.
            for (int J = 0; J <= I; ++J) {
                const QByteArray Expected = J == 2 && Kind.File == OptionsName ? "<Options><General>" : Damages[J];
                EXPECT_EQ(ReadAll(Kind.File + QStringLiteral(".damaged") + (J ? QStringLiteral(".%1").arg(J) : "")),
                          Expected)
                    << J;
            }
        }
        // Four files in all: the saved file and three copies.
        EXPECT_EQ(QDir(QFileInfo(Kind.File).path())
                      .entryList({QFileInfo(Kind.File).fileName() + QStringLiteral("*")}, QDir::Files)
                      .size(),
                  4);
    }
}

TEST_F(SettingsFile, SaveAndLoadRoundTripEveryValue)
{
    TSettings S;
    S.MainWindow.Left = 12;
    S.MainWindow.Top = 34;
    S.MainWindow.Width = 500;
    S.MainWindow.Height = 400;
    S.FolderSelection.FilterWidth = 222;
    // The page is not there: its column widths still survive, gaps included.
    S.FolderSelection.ColumnWidths = {{0, 150}, {1, 80}, {3, 44}};
    S.SetRealtimePreview(false);
    S.SetLastFolderSelPath("/data/Ä b");
    S.SetLastProfilePath("/p");
    S.SetLastExportPath("/e x");
    TFRExport &E = S.FrExport();
    E.CSVInfo().SetDelimType(cdtOther);
    E.CSVInfo().SetDelimiter("\t");
    E.CSVInfo().SetForcedQuotes(true);
    // The creator holds XML markup characters, so escaping must survive the round trip; the order
    // is title, subject, creator, keywords, producer.
    E.PdfInfo().Description() = {"T", "S", "Ann <&>", "k1, k2", "Prod"};
    E.PdfInfo().Display() = {true, false, true, false, true};
    E.PdfInfo().OtherSettings().Compressed = false;
    E.XLSInfo() = {false, true, false};
    E.HTMLInfo() = {true, false};
    E.XMLInfo().ExportStyles = false;
    ASSERT_TRUE(S.Save(FileName()));

    TSettingsLoadedCounter Loaded;
    TSettings R;
    ASSERT_TRUE(R.Load(FileName()));
    EXPECT_EQ(Loaded.Count, 1);
    // A load that finds stored bounds switches Position from the screen-centre default to
    // wpDefault.
    EXPECT_EQ(R.MainWindow.Position, wpDefault);
    EXPECT_EQ(R.MainWindow.WindowState, wsNormal);
    EXPECT_EQ(R.MainWindow.Left, 12);
    EXPECT_EQ(R.MainWindow.Top, 34);
    EXPECT_EQ(R.MainWindow.Width, 500);
    EXPECT_EQ(R.MainWindow.Height, 400);
    EXPECT_EQ(R.FolderSelection.FilterWidth, 222);
    EXPECT_EQ(R.FolderSelection.ColumnWidths, S.FolderSelection.ColumnWidths);
    EXPECT_FALSE(R.RealtimePreview());
    EXPECT_EQ(R.LastFolderSelPath(), "/data/Ä b");
    EXPECT_EQ(R.LastProfilePath(), "/p");
    EXPECT_EQ(R.LastExportPath(), "/e x");
    const TFRExport &L = R.FrExport();
    EXPECT_EQ(L.CSVInfo().DelimType(), cdtOther);
    EXPECT_EQ(L.CSVInfo().Delimiter(), "\t");
    EXPECT_TRUE(L.CSVInfo().ForcedQuotes());
    const TPdfDescription &D = L.PdfInfo().Description();
    EXPECT_EQ(QStringList({D.Title, D.Subject, D.Creator, D.Keywords, D.Producer}),
              QStringList({"T", "S", "Ann <&>", "k1, k2", "Prod"}));
    const TPdfDisplay &V = L.PdfInfo().Display();
    EXPECT_EQ(QList<bool>({V.HideWindowUI, V.HideToolbar, V.FitWindow, V.HideMenubar, V.CenterWindow}),
              QList<bool>({true, false, true, false, true}));
    EXPECT_FALSE(L.PdfInfo().OtherSettings().Compressed);
    EXPECT_EQ(QList<bool>({L.XLSInfo().ExportStyles, L.XLSInfo().PageBreaks, L.XLSInfo().GridLines}),
              QList<bool>({false, true, false}));
    EXPECT_TRUE(L.HTMLInfo().Centered);
    EXPECT_FALSE(L.HTMLInfo().ExportStyles);
    EXPECT_FALSE(L.XMLInfo().ExportStyles);
}

TEST_F(SettingsFile, FileHasTheDocumentedShape)
{
    TSettings S;
    S.MainWindow.Left = 1;
    S.MainWindow.Top = 2;
    S.MainWindow.Width = 3;
    S.MainWindow.Height = 4;
    S.FolderSelection.FilterWidth = 5;
    S.FolderSelection.ColumnWidths = {{0, 6}};
    ASSERT_TRUE(S.Save(FileName()));
    TXmlDocument Doc;
    Doc.LoadFromFile(FileName());
    const TXmlNode Root = Doc.Root();
    EXPECT_EQ(Root.Name(), "Settings");
    auto Names = [](const TXmlNode &ANode) {
        QStringList List;
        for (const TXmlNode &Child : ANode.Children())
            List << Child.Name();
        return List;
    };
    // Element order is fixed at every level checked here.
    EXPECT_EQ(Names(Root), QStringList({"PositionsAndDimensions", "General", "History", "Export"}));
    const TXmlNode Pos = Root.Child("PositionsAndDimensions");
    EXPECT_EQ(Names(Pos), QStringList({"MainWindow", "FolderSelectionFilter", "FolderSelectionLv"}));
    EXPECT_EQ(Names(Pos.Child("MainWindow")), QStringList({"Left", "Top", "Width", "Height", "WindowState"}));
    EXPECT_EQ(Pos.Child("MainWindow").ReadValue("WindowState"), "wsNormal");
    // Each column gets its own element, named with _Col and its index, holding a Width value.
    EXPECT_EQ(Pos.Child("FolderSelectionLv").Child("FolderSelectionLv_Col0").ReadValue("Width"), "6");
    EXPECT_EQ(Names(Root.Child("History")), QStringList({"LastFolderSelPath", "LastProfilePath", "LastExportPath"}));
    const TXmlNode Export = Root.Child("Export");
    EXPECT_EQ(Names(Export), QStringList({"CSV", "PDF", "XLS", "HTML", "XML"}));
    EXPECT_EQ(Names(Export.Child("CSV")), QStringList({"DelimType", "Delimiter", "ForcedQuotes"}));
    EXPECT_EQ(Names(Export.Child("PDF").Child("Description")),
              QStringList({"Creator", "Keywords", "Subject", "Title", "Producer"}));
    EXPECT_EQ(Names(Export.Child("PDF").Child("Display")),
              QStringList({"FitWindow", "CenterWindow", "HideMenubar", "HideToolbar", "HideWindowUI"}));
    // Booleans are written as the words True and False.
    EXPECT_EQ(Export.Child("PDF").Child("OtherSettings").ReadValue("Compressed"), "True");
    EXPECT_EQ(Names(Export.Child("XLS")), QStringList({"ExportStyles", "GridLines", "PageBreaks"}));
    EXPECT_EQ(Names(Export.Child("HTML")), QStringList({"Centered", "ExportStyles"}));
    EXPECT_EQ(Export.Child("XML").ReadValue("ExportStyles"), "True");
}

TEST_F(SettingsFile, MainWindowPlacementIsHeldOnTheScreen)
{
    const QSize Screen = ScreenSize();
    struct TCase {
        const char *Name;
        QByteArray MainWindow;
        TWindowState State;
        std::optional<int> Left, Top, Width, Height;
    };
    // Both exceed the screen, so the stored size has to be clamped.
    const QByteArray Wide = QByteArray::number(Screen.width() + 300);
    const QByteArray High = QByteArray::number(Screen.height() + 10);
    // The strip along the top of the stored frame, its title bar, must touch a screen's working area.
    const QRect Work = QGuiApplication::primaryScreen()->availableGeometry();
    // Builds a normal-state window at the given corner, with or without a size.
    const auto At = [](int ALeft, int ATop, const QByteArray &ASize) {
        return "<Left>" + QByteArray::number(ALeft) + "</Left><Top>" + QByteArray::number(ATop) + "</Top>" + ASize +
               "<WindowState>wsNormal</WindowState>";
    };
    const QByteArray Size = "<Width>300</Width><Height>200</Height>";
    // A maximized window loads without bounds. A frame too large is moved to 0,0 and shrunk to the
    // screen size less 50 by 100. A minimized window comes back normal, and unreadable numbers
    // stay unset. A frame whose title strip misses the working area moves to the area's top-left
    // and keeps any size. With a working area at 0,0 of 800 by 600, Left 800 moves to 0 while Left
    // 799 stays.
    const TCase Cases[] = {
        {"maximized ignores the bounds",
         "<Left>5</Left><Top>6</Top><Width>70</Width><Height>80</Height><WindowState>wsMaximized</WindowState>",
         wsMaximized,
         {},
         {},
         {},
         {}},
        {"too large and off the screen",
         "<Left>-20</Left><Top>-3</Top><Width>" + Wide + "</Width><Height>" + High +
             "</Height><WindowState>wsNormal</WindowState>",
         wsNormal, 0, 0, Screen.width() - 50, Screen.height() - 100},
        {"minimized comes back normal",
         "<Left>5</Left><Top>6</Top><Width>70</Width><Height>80</Height><WindowState>wsMinimized</WindowState>",
         wsNormal, 5, 6, 70, 80},
        {"unreadable values are skipped",
         "<Left>x</Left><Top>6</Top><Width></Width><Height>80</Height><WindowState>wsHuge</WindowState>",
         wsNormal,
         {},
         6,
         {},
         80},
        {"just beyond the right edge goes to the working area's corner",
         At(Work.x() + Work.width(), Work.y() + 20, Size), wsNormal, Work.x(), Work.y(), 300, 200},
        {"just beyond the bottom edge, without a stored size",
         At(Work.x() + 20, Work.y() + Work.height(), ""),
         wsNormal,
         Work.x(),
         Work.y(),
         {},
         {}},
        {"far beyond both edges", At(Work.x() + 5 * Work.width() / 2, Work.y() + 3 * Work.height(), Size), wsNormal,
         Work.x(), Work.y(), 300, 200},
        {"a strip on the screen by its last pixel stays", At(Work.right(), Work.bottom(), Size), wsNormal, Work.right(),
         Work.bottom(), 300, 200},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        WriteSettings("<PositionsAndDimensions><MainWindow>" + C.MainWindow + "</MainWindow></PositionsAndDimensions>");
        TSettings S;
        ASSERT_TRUE(S.Load(FileName()));
        // Position is wpDefault in every case, the maximized one included.
        EXPECT_EQ(S.MainWindow.Position, wpDefault);
        EXPECT_EQ(S.MainWindow.WindowState, C.State);
        EXPECT_EQ(S.MainWindow.Left, C.Left);
        EXPECT_EQ(S.MainWindow.Top, C.Top);
        EXPECT_EQ(S.MainWindow.Width, C.Width);
        EXPECT_EQ(S.MainWindow.Height, C.Height);
    }
}

// A second screen's working area holds the window as the primary's does. The run has one screen: the test runs again
// in a child with a second one right of the primary and lower down.
TEST_F(SettingsFile, MainWindowPlacementCountsEveryScreen)
{
    const QList<QScreen *> Screens = QGuiApplication::screens();
    // The outer run writes a two-screen layout and reruns only this test in a child with
    // ChildScreensVariable set to that file, then checks the child's output for one pass.
    if (!std::getenv(ChildScreensVariable)) {
        const QString Config = Dir.filePath(QStringLiteral("screens.json"));
        WriteAll(Config, R"({"screens": [{"name": "primary", "x": 0, "y": 0, "width": 800, "height": 600},
                                         {"name": "second", "x": 800, "y": 300, "width": 800, "height": 600}]})");
        QProcessEnvironment Env;
        Env.insert(QString::fromLatin1(ChildScreensVariable), Config);
        const QString Out = RunTestInChild(QStringLiteral("SettingsFile.MainWindowPlacementCountsEveryScreen"),
                                           QStringLiteral("1"), Env);
        EXPECT_TRUE(Out.contains(QLatin1String("[  PASSED  ] 1 test"))) << Out.toStdString();
        return;
    }
    // From here on the code runs in the child, which must see both screens.
    ASSERT_EQ(Screens.size(), 2);
    const QRect Primary = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect Second = Screens.at(1)->availableGeometry();
    const struct {
        const char *Name;
        QPoint Stored, Read;
    } Cases[] = {
        {"below the primary, on the second", QPoint(Second.x() + 20, Primary.bottom() + 50),
         QPoint(Second.x() + 20, Primary.bottom() + 50)},
        {"beyond the second's right edge", QPoint(Second.x() + Second.width(), Second.y() + 20), Primary.topLeft()},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        // Only a corner is stored, without size or state.
        WriteSettings("<PositionsAndDimensions><MainWindow><Left>" + QByteArray::number(C.Stored.x()) + "</Left><Top>" +
                      QByteArray::number(C.Stored.y()) + "</Top></MainWindow></PositionsAndDimensions>");
        TSettings S;
        ASSERT_TRUE(S.Load(FileName()));
        // value_or(-1) makes a missing coordinate show up as a wrong point instead of an
        // exception.
        EXPECT_EQ(QPoint(S.MainWindow.Left.value_or(-1), S.MainWindow.Top.value_or(-1)), C.Read);
    }
}

TEST_F(SettingsFile, LoadSkipsWhatCannotBeAppliedAndKeepsTheRest)
{
    WriteSettings("<General><RealtimePreview>perhaps</RealtimePreview></General>"
                  "<History><LastExportPath>/x</LastExportPath></History>"
                  "<Export><CSV><DelimType>cdtPipe</DelimType><ForcedQuotes>True</ForcedQuotes></CSV>"
                  "<PDF><Display><FitWindow>True</FitWindow></Display></PDF></Export>");
    TSettings S;
    // The preset is taken before Load, so the test can check that cdtPipe, which is not applied,
    // leaves it as it was.
    const TCsvDelimType Preset = S.FrExport().CSVInfo().DelimType();
    ASSERT_TRUE(S.Load(FileName()));
    // perhaps is no boolean, so the preview keeps its default of true.
    EXPECT_TRUE(S.RealtimePreview());
    EXPECT_EQ(S.LastExportPath(), "/x");
    // History entries missing from the file keep their defaults.
    EXPECT_EQ(S.LastProfilePath(), GetProgramDataFolder() + "Profiles");
    EXPECT_EQ(S.FrExport().CSVInfo().DelimType(), Preset);
    EXPECT_TRUE(S.FrExport().CSVInfo().ForcedQuotes());
    EXPECT_TRUE(S.FrExport().PdfInfo().Display().FitWindow);
    // Compressed, which the file does not mention, keeps its default of true.
    EXPECT_TRUE(S.FrExport().PdfInfo().OtherSettings().Compressed);
}

TEST_F(SettingsFile, CsvPresetFollowsTheOptionsLanguageUntilAFileSaysOtherwise)
{
    // The CSV preset follows the options language at the moment the settings are constructed: a
    // comma for English, a semicolon for German. The global language is restored before the
    // checks.
    const TLanguageType Before = Options->LanguageType();
    Options->SetLanguageType(lngEn);
    const TSettings English;
    Options->SetLanguageType(lngDe);
    TSettings German;
    Options->SetLanguageType(Before);
    EXPECT_EQ(English.FrExport().CSVInfo().Delimiter(), ",");
    EXPECT_EQ(German.FrExport().CSVInfo().Delimiter(), ";");

    // A stored DelimType overrides the preset; cdtColon gives a colon.
    WriteSettings("<Export><CSV><DelimType>cdtColon</DelimType></CSV></Export>");
    ASSERT_TRUE(German.Load(FileName()));
    EXPECT_EQ(German.FrExport().CSVInfo().Delimiter(), ":");
}

TEST_F(SettingsFile, GlobalSettingsExistAndSaveIntoTheProgramDataFolder)
{
    ASSERT_NE(Settings, nullptr);
    ASSERT_TRUE(Settings->Save());
    EXPECT_TRUE(QFileInfo::exists(GetProgramDataFolder() + "Settings.xml"));
    QFile::remove(GetProgramDataFolder() + "Settings.xml");
}
