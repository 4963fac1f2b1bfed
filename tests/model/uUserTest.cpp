#include "uUser.h"

#include "QEM.RTL.Strings.EncdDecd.h"
#include "XmlDocument.h"
#include "uPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray ReadAll(const QString &AFileName)
{
    QFile File(AFileName);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

void WriteAll(const QString &AFileName, const QByteArray &AData)
{
    QDir().mkpath(QFileInfo(AFileName).absolutePath());
    QFile File(AFileName);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    File.write(AData);
}

QByteArray OptionsXml(const QByteArray &AGeneral)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Options><Info><Version>1</Version></Info>" + AGeneral +
           "</Options>";
}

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
    Source.SetExclPaths(EncodeBase64(Paths));
    Source.SetExclExts(EncodeBase64(QStringLiteral("tmp\r\nbak")));
    Source.SetTypeUnit(typInch);
    Source.SetCheckForUpdates(false);
    Source.SetReadMetadata(false);
    Source.SetReadOwnerFiles(true);
    ASSERT_TRUE(Source.Save(FileName()));
    ASSERT_TRUE(Source.ExclPaths().contains(QStringLiteral("\r\n")));

    TXmlDocument Doc;
    Doc.LoadFromFile(FileName());
    const TXmlNode Root = Doc.Root();
    EXPECT_EQ(Root.Name(), "Options");
    EXPECT_EQ(Root.Children().size(), 2);
    EXPECT_EQ(Root.Child("Info").Child("Version").Text(), "1");
    QStringList Written;
    for (const TXmlNode &Child : Root.Child("General").Children())
        Written << Child.Name() + "=" + Child.Text();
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
    EXPECT_FALSE(ReadAll(FileName()).contains("NoData"));

    TOptions Target;
    Target.Load(FileName());
    EXPECT_EQ(Target.Version(), 1);
    EXPECT_EQ(Target.LanguageType(), lngEn);
    EXPECT_TRUE(Target.LanguageChosen());
    EXPECT_EQ(Target.ActiveExcls(), (TActiveExcls{aexPaths, aexExts}));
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
    O.SetExclNames(QStringLiteral("YQ=="));
    O.SetExclExts(QStringLiteral("Yg=="));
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
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Small = Saved;
    Small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &Small);
    const bool Saved1 = O.Save(FileName());
    setrlimit(RLIMIT_FSIZE, &Saved);
    std::signal(SIGXFSZ, OldHandler);
    EXPECT_FALSE(Saved1);
    EXPECT_EQ(ReadAll(FileName()), Previous);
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
    QFile::remove(GetProgramDataFolder() + "Options.xml");
}
