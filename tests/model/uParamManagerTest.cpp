/*
 * Checks how TParamManager turns a command line into a TParamType, an error code, folder lists, a
 * profile path, an export path and German problem texts. Every check goes through SetArguments and
 * then CheckParams, against a real temporary tree, so that existing and missing folders and files
 * can be told apart. Command mode needs a folder list together with /profilefilename and
 * /exportfilename. Other lines end in one of the plain forms (profile, file list, folder list) or
 * in ptNone, with the reason given in GetProblems or, for a help switch, in HelpRequested. A
 * repeated CheckParams call gives the answer of the first one, and only a new Check reads the line
 * again.
 */
#include "uParamManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A folder with two sub-folders a and b, a profile p.qnlp and an output folder out.
class ParamManagerTest : public ::testing::Test {
protected:
    // An ASSERT that fails in SetUp stops the test before its body runs, so no test works on a
    // half-built tree.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Root = Dir.path();
        ASSERT_TRUE(QDir(Root).mkpath("a"));
        ASSERT_TRUE(QDir(Root).mkpath("b"));
        ASSERT_TRUE(QDir(Root).mkpath("out"));
        // The profile only has to exist for these checks, so one byte of content is enough.
        Touch(Root + "/p.qnlp");
    }

    // Creates or truncates the file with one byte. A failing ASSERT in a void helper returns only
    // from the helper, so the calling test goes on and reports its own failures.
    static void Touch(const QString &APath)
    {
        QFile F(APath);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("x");
    }

    // Sets the arguments and parses them again, so every case starts from a fresh reading of its
    // line.
    TParamType Check(const QStringList &AArgs)
    {
        Manager.SetArguments(AArgs);
        return Manager.CheckParams();
    }

    // QTemporaryDir deletes the folder and its contents when the fixture is destroyed; it is
    // declared before Root and Manager and is built first.
    QTemporaryDir Dir;
    QString Root;
    TParamManager Manager;
};

TEST_F(ParamManagerTest, SwitchFormWithAbsolutePaths)
{
    const QString Profile = Root + "/p.qnlp";
    const QString Export = Root + "/out/list.csv";
    // Here the folder comes after the switches; other tests put it first, so the position of the
    // folder list does not matter.
    EXPECT_EQ(Check({"/profilefilename", Profile, "/exportfilename", Export, Root + "/a"}), ptCmdMode);
    EXPECT_EQ(Manager.ParamType(), ptCmdMode);
    EXPECT_EQ(Manager.ErrorCode(), ecOk);
    EXPECT_EQ(Manager.ProfilePath(), Profile);
    EXPECT_EQ(Manager.ExportPath(), Export);
    // Without /exportfileexistsoption, an existing export file is overwritten.
    EXPECT_EQ(Manager.ExportFileExistsOption(), feOverwrite);
    EXPECT_EQ(Manager.Folders(), QStringList{Root + "/a"});
}

TEST_F(ParamManagerTest, BatchScriptLineKeepsTheFoldersThatExist)
{
    // The script writes  "prog" /"<a>|<missing>|<b>" /profilefilename "<p>" /exportfilename "<o>",
    // which the shell hands over with the quotes removed.
    const QStringList Args = {"/" + Root + "/a|" + Root + "/missing|" + Root + "/b/", "/profilefilename",
                              Root + "/p.qnlp", "/exportfilename", Root + "/out/list.pdf"};
    // The first argument is "/" plus an absolute path: the leading slash is the switch prefix of
    // the quoted list, and "|" separates the folders.
    EXPECT_EQ(Check(Args), ptCmdMode);
    // The trailing "/" on b is dropped, and the missing folder is left out of Folders.
    EXPECT_EQ(Manager.Folders(), (QStringList{Root + "/a", Root + "/b"}));
    EXPECT_EQ(Manager.MissingFolders(), QStringList{Root + "/missing"});
    // A missing folder is no problem as long as at least one folder of the list exists.
    EXPECT_TRUE(Manager.GetProblems().isEmpty());
    EXPECT_EQ(Manager.ProfilePath(), Root + "/p.qnlp");
    EXPECT_EQ(Manager.ExportPath(), Root + "/out/list.pdf");

    // Asking again gives the same result instead of listing the folders twice.
    EXPECT_EQ(Manager.CheckParams(), ptCmdMode);
    EXPECT_EQ(Manager.Folders().size(), 2);

    // The dash form of the switches works the same way.
    EXPECT_EQ(Check({Root + "/a", "-profilefilename", Root + "/p.qnlp", "-exportfilename", "/o.csv"}), ptCmdMode);
}

// The line is read once: a run stays in the mode it started in, with its folders and export name, when a folder it
// names goes away or a numbered name is taken meanwhile. A new line is read anew.
TEST_F(ParamManagerTest, TheLineIsReadOnceAndLaterQuestionsGetThatAnswer)
{
    const QStringList Args = {Root + "/a",       "/profilefilename",     Root + "/p.qnlp",
                              "/exportfilename", Root + "/out/list.csv", "/exportfileexistsoption",
                              "feAddNumbering"};
    // The first reading fixes the mode, the folders and the numbered export name; the tree is then
    // changed under the manager.
    ASSERT_EQ(Check(Args), ptCmdMode);
    ASSERT_TRUE(QDir(Root).rmdir("a"));
    Touch(Root + "/out/list(1).csv");
    for (int Ask = 0; Ask < 2; ++Ask) {
        EXPECT_EQ(Manager.CheckParams(), ptCmdMode);
        EXPECT_EQ(Manager.ParamType(), ptCmdMode);
        EXPECT_EQ(Manager.Folders(), QStringList{Root + "/a"});
        EXPECT_TRUE(Manager.MissingFolders().isEmpty());
        // list(1).csv now exists, yet the stored answer keeps that name and does not move on to
        // list(2).csv.
        EXPECT_EQ(Manager.ExportPath(), Root + "/out/list(1).csv");
    }

    // Going through Check reads the line again, finds the folder gone and falls back to ptNone.
    EXPECT_EQ(Check(Args), ptNone);
    // The problem texts are German, so the tests depend on the German translation being active.
    EXPECT_EQ(Manager.GetProblems(), QStringList{"Der Ordner " + Root + "/a existiert nicht."});
}

// A file in the list is not a missing folder: it exists, and is skipped for being something else.
TEST_F(ParamManagerTest, FilesInTheFolderListAreSkippedAsNoFolders)
{
    // The middle entry is the profile itself, an existing file and not a folder.
    const QStringList Args = {Root + "/a|" + Root + "/p.qnlp|" + Root + "/missing", "/profilefilename",
                              Root + "/p.qnlp", "/exportfilename", Root + "/out/list.csv"};
    EXPECT_EQ(Check(Args), ptCmdMode);
    EXPECT_EQ(Manager.Folders(), QStringList{Root + "/a"});
    EXPECT_EQ(Manager.NotFolders(), QStringList{Root + "/p.qnlp"});
    EXPECT_EQ(Manager.MissingFolders(), QStringList{Root + "/missing"});
    // GetNotAFolderText only builds the message for the path it is given; it does not look at the
    // file system.
    EXPECT_EQ(TParamManager::GetNotAFolderText("/x/k1024.bin"), "/x/k1024.bin ist kein Ordner und wird übersprungen.");
}

// A folder relative to the working folder needs no "./" in front.
TEST_F(ParamManagerTest, RelativeFolderWithoutDelimiterIsAFolderList)
{
    const QString Previous = QDir::currentPath();
    // Relative names in the cases are resolved against the working folder, so it is moved to the
    // root first and set back at the end.
    ASSERT_TRUE(QDir::setCurrent(Root));
    const QStringList Tail = {"/profilefilename", "p.qnlp", "/exportfilename", "out.csv"};
    struct TCase {
        QString List;
        TParamType Type;
        QStringList Folders;
    };
    // "./a" is reported as "a", so the prefix is removed. An entry that does not exist is dropped
    // as long as another entry of the list exists.
    const TCase Cases[] = {
        {"a", ptCmdMode, {"a"}},
        {"./a", ptCmdMode, {"a"}},
        {"a|b", ptCmdMode, {"a", "b"}},
        {"a|nothing", ptCmdMode, {"a"}},
        // A word that names no folder stays an unknown parameter.
        {"nothing", ptNone, {}},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.List.toStdString());
        EXPECT_EQ(Check(QStringList{C.List} + Tail), C.Type);
        EXPECT_EQ(Manager.Folders(), C.Folders);
    }
    // GetProblems belongs to the last Check only, the "nothing" case, since each Check replaces
    // the earlier answer.
    EXPECT_EQ(Manager.GetProblems(), QStringList{"Unbekannter Parameter: nothing"});
    QDir::setCurrent(Previous);
}

TEST_F(ParamManagerTest, AddNumberingTakesTheFirstFreeNumber)
{
    const QString Export = Root + "/out/list.pdf";
    const QStringList Args = {Root + "/a", "/profilefilename",        Root + "/p.qnlp", "/exportfilename",
                              Export,      "/exportfileexistsoption", "feAddNumbering"};
    // The plain name is never used in this mode, whether it exists or not.
    EXPECT_EQ(Check(Args), ptCmdMode);
    EXPECT_EQ(Manager.ExportFileExistsOption(), feAddNumbering);
    EXPECT_EQ(Manager.ExportPath(), Root + "/out/list(1).pdf");
    Touch(Export);
    Touch(Root + "/out/list(1).pdf");
    // With list.pdf and list(1).pdf taken, the first free number is 2.
    EXPECT_EQ(Check(Args), ptCmdMode);
    EXPECT_EQ(Manager.ExportPath(), Root + "/out/list(2).pdf");

    // A name without an extension gets the number at its end.
    EXPECT_EQ(TParamManager::GetNumberedExportPath(Root + "/out/noext"), Root + "/out/noext(1)");
    // Only the last dot starts the extension: "a.b.csv" becomes "a.b(1).csv".
    EXPECT_EQ(TParamManager::GetNumberedExportPath(Root + "/out/a.b.csv"), Root + "/out/a.b(1).csv");

    // Any other option value overwrites.
    QStringList Overwrite = Args;
    // The option value is the last argument, so replacing it changes only the option.
    Overwrite.last() = "feOverwrite";
    EXPECT_EQ(Check(Overwrite), ptCmdMode);
    EXPECT_EQ(Manager.ExportFileExistsOption(), feOverwrite);
    EXPECT_EQ(Manager.ExportPath(), Export);
}

TEST_F(ParamManagerTest, LinesThatAreNotCommandModeSayWhy)
{
    const QString P = Root + "/p.qnlp";
    const QString A = Root + "/a";
    const QString O = Root + "/out/o.csv";
    struct TCase {
        const char *What;
        QStringList Args;
        TErrorCode Code;
        QStringList Problems; // empty for a help request
    };
    // Missing parts, such as no folder or no switch, keep ecOk and only list problems; a switch
    // with a bad or empty value, or an unknown word, sets ecInvalidParams; a help switch anywhere
    // gives ecHelp and no problems. Switches are matched in lower case only, so "/EXPORTFILENAME"
    // is read as part of the folder list.
    const TCase Cases[] = {
        {"profile that does not exist",
         {A, "/profilefilename", Root + "/none.qnlp", "/exportfilename", O},
         ecInvalidParams,
         {"Die Profildatei " + Root + "/none.qnlp existiert nicht."}},
        {"profile that is a folder",
         {A, "/profilefilename", Root + "/out", "/exportfilename", O},
         ecInvalidParams,
         {"Die Profildatei " + Root + "/out ist ein Ordner."}},
        {"no folder of the list exists",
         {Root + "/x|" + Root + "/y", "/profilefilename", P, "/exportfilename", O},
         ecOk,
         {"Der Ordner " + Root + "/x existiert nicht.", "Der Ordner " + Root + "/y existiert nicht."}},
        {"no folder at all", {"/profilefilename", P, "/exportfilename", O}, ecOk, {"Es wurde kein Ordner angegeben."}},
        {"trailing help", {A, "/profilefilename", P, "/exportfilename", O, "/help"}, ecHelp, {}},
        {"trailing question mark", {A, "/profilefilename", P, "/exportfilename", O, "-?"}, ecHelp, {}},
        {"export switch missing", {A, "/profilefilename", P}, ecOk, {"Der Schalter /exportfilename fehlt."}},
        {"export switch without its value",
         {A, "/profilefilename", P, "/exportfilename"},
         ecInvalidParams,
         {"Dem Schalter /exportfilename fehlt sein Wert."}},
        {"export switch with an empty value",
         {A, "/profilefilename", P, "/exportfilename", ""},
         ecInvalidParams,
         {"Dem Schalter /exportfilename fehlt sein Wert."}},
        {"profile switch without its value",
         {A, "/exportfilename", O, "-profilefilename"},
         ecInvalidParams,
         {"Dem Schalter -profilefilename fehlt sein Wert."}},
        {"a word that is no folder list",
         {A, "/profilefilename", P, "/exportfilename", O, "word"},
         ecInvalidParams,
         {"Unbekannter Parameter: word"}},
        {"only a file in the folder list",
         {Root + "/p.qnlp", "/profilefilename", P, "/exportfilename", O},
         ecOk,
         {Root + "/p.qnlp ist kein Ordner und wird übersprungen."}},
        {"switch in capitals is a folder list",
         {A, "/profilefilename", P, "/EXPORTFILENAME", O},
         ecOk,
         {"Der Schalter /exportfilename fehlt."}},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.What);
        EXPECT_EQ(Check(C.Args), ptNone);
        EXPECT_EQ(Manager.ErrorCode(), C.Code);
        // In these cases HelpRequested is true exactly when the code is ecHelp.
        EXPECT_EQ(Manager.HelpRequested(), C.Code == ecHelp);
        EXPECT_EQ(Manager.GetProblems(), C.Problems);
    }
}

TEST_F(ParamManagerTest, PlainLinesSayWhatIsWrongOrAskForHelp)
{
    struct TCase {
        const char *What;
        QStringList Args;
        bool Help;
        QStringList Problems;
    };
    const TCase Cases[] = {
        {"no arguments", {}, false, {"Es wurden keine Parameter angegeben."}},
        {"help", {"/help"}, true, {}},
        {"question mark among others", {Root + "/a", "-?"}, true, {}},
        {"export switch without the profile switch",
         {Root + "/a", "/exportfilename", "x.csv"},
         false,
         {"Der Schalter /profilefilename fehlt."}},
        {"a missing folder",
         {Root + "/a", Root + "/missing"},
         false,
         {"Der Ordner " + Root + "/missing existiert nicht."}},
        // Lines the window can take have nothing wrong.
        {"one folder", {Root + "/a"}, false, {}},
        {"one profile", {"x.qnlp"}, false, {}},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.What);
        // Only "not command mode" is checked here; PlainForms checks which plain form each line
        // gives.
        EXPECT_NE(Check(C.Args), ptCmdMode);
        EXPECT_EQ(Manager.HelpRequested(), C.Help);
        EXPECT_EQ(Manager.GetProblems(), C.Problems);
    }
    // GetUsage gives two lines, and the first one describes the command form.
    const QStringList Usage = TParamManager::GetUsage();
    ASSERT_EQ(Usage.size(), 2);
    EXPECT_TRUE(Usage[0].contains("/profilefilename <Profildatei> /exportfilename <Exportdatei>"));
}

TEST_F(ParamManagerTest, PlainForms)
{
    Touch(Root + "/file.txt");
    struct TCase {
        const char *What;
        QStringList Args;
        TParamType Expected;
    };
    // A profile is recognised by its .qnlp extension in any case, without checking that the file
    // exists, but only when it is the single argument; two existing profiles give a file list. One
    // missing entry makes the whole plain line ptNone, and the switch in capitals is not
    // recognised, so that line is read as a list of names.
    const TCase Cases[] = {
        {"no arguments", {}, ptNone},
        {"one profile in capitals that does not exist", {"/lists/my.QNLP"}, ptProfile},
        {"one relative profile", {"x.qnlp"}, ptProfile},
        {"two profiles are files", {Root + "/p.qnlp", Root + "/p.qnlp"}, ptFileList},
        {"one folder", {Root + "/a"}, ptFolderList},
        {"a file and a folder", {Root + "/a", Root + "/file.txt"}, ptFileList},
        {"a missing folder", {Root + "/a", Root + "/missing"}, ptNone},
        {"profile switch in capitals", {"/PROFILEFILENAME", Root + "/p.qnlp", Root + "/a"}, ptFileList},
        {"only empty arguments", {"", ""}, ptNone},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.What);
        EXPECT_EQ(Check(C.Args), C.Expected);
        EXPECT_EQ(Manager.ParamType(), C.Expected);
    }

    // Empty arguments are skipped and do not stop the other names from forming a folder list.
    EXPECT_EQ(Check({"", Root + "/a", "", Root + "/b"}), ptFolderList);
    EXPECT_EQ(Manager.Folders(), (QStringList{Root + "/a", Root + "/b"}));

    EXPECT_EQ(Check({"x.qnlp"}), ptProfile);
    EXPECT_EQ(Manager.GetProfileFileName(), "x.qnlp");
    // In profile form the name is read through GetProfileFileName and ProfilePath stays empty.
    EXPECT_EQ(Manager.ProfilePath(), "");
}

// Plain TEST: it needs no temporary tree and uses the global manager and the real application
// arguments.
TEST(ParamManager, GlobalInstanceReadsTheApplicationArguments)
{
    ASSERT_NE(ParamManager, nullptr);
    TParamManager Fresh;
    EXPECT_EQ(Fresh.ParamType(), ptNone);
    EXPECT_EQ(Fresh.ExportFileExistsOption(), feOverwrite);
    EXPECT_EQ(Fresh.ErrorCode(), ecOk);
    // A new manager reads the application's arguments, leaving out the program name that mid(1)
    // drops.
    EXPECT_EQ(Fresh.Arguments(), QCoreApplication::arguments().mid(1));
}

} // namespace
