/*
 * Tests the dialog that writes a one-line shell script. The script starts the program with the
 * chosen folders, a profile, an export file and, optionally, a numbering option for existing
 * files. The fixture joins the page-test harness with a temporary folder and sets a fixed program
 * path. Touch creates files, Save fills the fields and answers the save dialog through the
 * scripted dialog service, and RunScript runs a script with sh. The tests check the exact line,
 * the folder chooser, the field layout, when saving is enabled, shell-special characters, a real
 * run of the built program, the preview and a failed save.
 */
#include "frmBatchScriptGenerator.h"

#include "PageTestKit.h"
#include "TempFolderFixture.h"
#include "platform/dialogs/FolderDialogDriver.h"
#include "uColumns.h"
#include "uProfile.h"
#include "uSerialization.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

#include "QEM.RTL.System.h"
#include "ZYQCmdButton.h"
#include "ZyqEdit.h"

namespace {

class BatchScriptTest : public PageTest, protected TTempFolderFixture {
protected:
    void SetUp() override
    {
        // The temporary folder must exist before the pages start, since every test writes into it.
        ASSERT_TRUE(Dir.isValid());
        StartPages();
        ASSERT_NE(FormBatchScriptGenerator, nullptr);
        Dialog = FormBatchScriptGenerator;
        // A fixed program path makes the expected script line predictable; tests that run the
        // script replace it.
        Dialog->SetProgramPath(QStringLiteral("/opt/quillon/quillon"));
    }
    void TearDown() override
    {
        Dialog->hide();
        PageTest::TearDown();
    }

    // Creates the parent folders, writes AContent (default "x") and returns the absolute file
    // name. It uses EXPECT rather than ASSERT because ASSERT cannot be used in a function that
    // returns a value.
    QString Touch(const QString &ARelative, const QByteArray &AContent = "x")
    {
        QDir().mkpath(QFileInfo(Path(ARelative)).absolutePath());
        QFile File(Path(ARelative));
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(AContent);
        return File.fileName();
    }
    // Fills the dialog and saves through it into AScript.
    void Save(const QString &AFolders, const QString &AProfile, const QString &AExport, bool ANumbering,
              const QString &AScript)
    {
        Dialog->show();
        Dialog->mmoSource->setPlainText(AFolders);
        Dialog->edtProfile->SetText(AProfile);
        Dialog->edtExportFileName->SetText(AExport);
        Dialog->chkAddNumbering->setChecked(ANumbering);
        // Checks that the field values enable saving before the save is triggered.
        ASSERT_TRUE(Dialog->acSave->isEnabled());
        // The answer must be queued before the trigger, because the save dialog is asked while the
        // action runs.
        Dialogs.Answers << QStringList{AScript};
        Dialog->acSave->trigger();
    }
    // Runs the script with sh in the temporary folder; its exit code.
    int RunScript(const QString &AScript, const QProcessEnvironment &AEnv = QProcessEnvironment::systemEnvironment())
    {
        // Waits up to 60 seconds. On timeout the shell is killed and waited for, so no process is
        // left running when the QProcess is destroyed, and -1 is returned.
        QProcess Shell;
        Shell.setWorkingDirectory(Dir.path());
        Shell.setProcessEnvironment(AEnv);
        Shell.start(QStringLiteral("sh"), {AScript});
        if (!Shell.waitForFinished(60000)) {
            Shell.kill();
            Shell.waitForFinished();
            ADD_FAILURE() << "the script did not end";
            return -1;
        }
        // Standard error is printed when the shell did not end normally, to show why.
        EXPECT_EQ(Shell.exitStatus(), QProcess::NormalExit) << Shell.readAllStandardError().constData();
        return Shell.exitCode();
    }

    TFormBatchScriptGenerator *Dialog = nullptr;
};

TEST_F(BatchScriptTest, SavingWritesTheOneLineWithoutBlankFoldersAndMakesItRunnable)
{
    const QString Profile = Touch(QStringLiteral("p/x.qnlp"));
    const QString Script = Path(QStringLiteral("run.cmd"));
    // Blank and space-only lines are dropped. The remaining folders are joined with '|' and
    // written after a '/' inside one quoted argument, and numbering adds feAddNumbering.
    Save(QStringLiteral("/d/a\n   \n\n/d/b"), Profile, QStringLiteral("/o/l.csv"), true, Script);
    EXPECT_EQ(FileContent(Script), QStringLiteral("\"/opt/quillon/quillon\" /\"/d/a|/d/b\" /profilefilename \"%1\" "
                                                  "/exportfilename \"/o/l.csv\" /exportfileexistsoption feAddNumbering")
                                       .arg(Profile)
                                       .toUtf8());
    // The memo is also rewritten without the blank lines.
    EXPECT_EQ(Dialog->mmoSource->toPlainText(), QStringLiteral("/d/a\n/d/b"));
    EXPECT_FALSE(Dialog->isVisible());
    // The saved script is executable by its owner.
    EXPECT_TRUE(QFile::permissions(Script) & QFileDevice::ExeOwner);
    ASSERT_EQ(Dialogs.Asked.size(), 1);
    EXPECT_EQ(Dialogs.Asked.first().Kind, fdkSaveFile);
    EXPECT_EQ(Dialogs.Asked.first().Filter, QStringLiteral("Stapelverarbeitungsdateien (*.cmd)"));
    // A single save dialog is asked, with the cmd filter and default suffix.
    EXPECT_EQ(Dialogs.Asked.first().DefaultSuffix, QStringLiteral("cmd"));
}

// The "..." button of the folders with Qt's own dialog, used by keyboard and mouse in the folder the user went
// to: the memo gets exactly the folders chosen, one a line; a refused name adds nothing.
TEST_F(BatchScriptTest, TheFolderButtonAddsExactlyTheFoldersChosenInTheDialog)
{
    TFolderDialogTree Tree;
    ASSERT_TRUE(Tree.IsValid());
    TFolderDialogDriver Driver(Tree);
    // With Navigate set, the driver moves through the folder tree in the dialog before choosing.
    Driver.Navigate = true;
    SetFileDialogService(&Driver);
    Dialog->show();
    for (const TFolderDialogCase &Case : FolderDialogCases()) {
        SCOPED_TRACE(Case.Name);
        Dialog->mmoSource->clear();
        Driver.Case = Case;
        // Each click must open exactly one dialog; the counter is compared before and after.
        const int Opened = Driver.Opened;
        Dialog->btnSelectFoldersClick();
        ASSERT_EQ(Driver.Opened, Opened + 1);
        const QString Memo = Dialog->mmoSource->toPlainText();
        EXPECT_EQ(Lines(Memo.isEmpty() ? QStringList() : Memo.split(QLatin1Char('\n'))),
                  Lines(Tree.Paths(Case.Chosen)));
        // The driver records a refusal exactly in the cases that choose no folder.
        EXPECT_EQ(Driver.Refused, Case.Chosen.isEmpty());
    }
    // The scripted dialog service is restored for the rest of the test and for TearDown.
    SetFileDialogService(&Dialogs);
}

TEST_F(BatchScriptTest, ThePathFieldsShowTheirTextLineWholeAboveWhatFollows)
{
    // A system font a little larger than the designed one makes the line taller than the designed field.
    QFont Font = Dialog->font();
    Font.setPointSize(11);
    Dialog->setFont(Font);
    Dialog->show();
    // Pending events are processed so the larger font's layout is applied before geometry is
    // measured.
    QCoreApplication::processEvents();
    for (TZYQEdit *Field : {Dialog->edtProfile, Dialog->edtExportFileName}) {
        SCOPED_TRACE(Field->objectName().toStdString());
        // The line (with its descenders) lies inside the field's border and padding.
        const QRect Line(Field->Edit()->mapTo(Field, QPoint(0, 0)), Field->Edit()->size());
        EXPECT_TRUE(Field->contentsRect().contains(Line))
            << Line.y() << "+" << Line.height() << " in " << Field->contentsRect().height();
    }
    // The export field must end at or above the top of the numbering checkbox.
    EXPECT_LE(Dialog->edtExportFileName->geometry().bottom(), Dialog->chkAddNumbering->geometry().top());
}

TEST_F(BatchScriptTest, SaveAndPreviewWaitForFoldersAnExistingProfileAndAnExportPath)
{
    // The profile must exist as a file. The cases test a missing file, a folder in its place, an
    // empty profile, empty or blank folders and an empty export path one at a time.
    const QString Profile = Touch(QStringLiteral("x.qnlp"));
    const struct {
        const char *Folders;
        QString Profile;
        const char *Export;
        bool Enabled;
    } Cases[] = {
        {"/d/a", Profile, "/o/l.csv", true},
        {"/d/a", Path(QStringLiteral("missing.qnlp")), "/o/l.csv", false},
        {"/d/a", Dir.path(), "/o/l.csv", false},
        {"/d/a", QString(), "/o/l.csv", false},
        {"", Profile, "/o/l.csv", false},
        {"  \n ", Profile, "/o/l.csv", false},
        {"/d/a", Profile, "", false},
    };
    Dialog->show();
    for (const auto &C : Cases) {
        Dialog->mmoSource->setPlainText(QString::fromUtf8(C.Folders));
        Dialog->edtProfile->SetText(C.Profile);
        Dialog->edtExportFileName->SetText(QString::fromUtf8(C.Export));
        // Save, preview and OK follow the same rule, so all three are checked per case.
        EXPECT_EQ(Dialog->acSave->isEnabled(), C.Enabled) << C.Folders << " " << C.Profile.toStdString();
        EXPECT_EQ(Dialog->acPreview->isEnabled(), C.Enabled);
        EXPECT_EQ(Dialog->btnOk->isEnabled(), C.Enabled);
    }
}

TEST_F(BatchScriptTest, PathsThatMeanSomethingToTheShellReachTheProgramUnchanged)
{
    // A stand-in program that writes each argument it gets on a line of its own.
    const QString Program =
        Touch(QStringLiteral("bin/args"), "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done "
                                          "> \"$(dirname \"$0\")/args.txt\"\n");
    // The program needs the execute bit to be started by the saved script.
    QFile::setPermissions(Program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Dialog->SetProgramPath(Program);
    // The profile name contains $HOME. The folder name contains command substitution, backticks, a
    // backslash and a double quote.
    const QString Profile = Touch(QStringLiteral("p $HOME.qnlp"));
    const QString Odd = Path(QStringLiteral("a$(touch PWNED)`touch PWNED2`\\\"q"));
    Save(Odd + QStringLiteral("\n/d/b"), Profile, QStringLiteral("/o/$x.csv"), false, Path(QStringLiteral("s.cmd")));
    const QByteArray Line = Read(QStringLiteral("s.cmd"));
    // Inside the double quotes each $, backtick, backslash and quote is preceded by a backslash,
    // e.g. the folder's \" becomes \\\".
    EXPECT_TRUE(Line.contains("a\\$(touch PWNED)\\`touch PWNED2\\`\\\\\\\"q|/d/b\"")) << Line.constData();
    EXPECT_EQ(RunScript(Path(QStringLiteral("s.cmd"))), 0);
    // No marker files were created, so neither substitution ran when sh read the line.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("PWNED"))));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("PWNED2"))));
    // Without numbering only five arguments are passed. The trailing empty string stands for the
    // newline after the last line.
    EXPECT_EQ(QString::fromUtf8(Read(QStringLiteral("bin/args.txt"))),
              QStringList({QStringLiteral("/") + Odd + QStringLiteral("|/d/b"), QStringLiteral("/profilefilename"),
                           Profile, QStringLiteral("/exportfilename"), QStringLiteral("/o/$x.csv"), QString()})
                  .join(QLatin1Char('\n')));
}

TEST_F(BatchScriptTest, TheSavedScriptRunsTheProgramInCommandMode)
{
    Touch(QStringLiteral("in/a/first.txt"));
    Touch(QStringLiteral("in/b/second.txt"));
    // The current profile is copied aside, changed to CSV with one Name column, saved to a file
    // and then restored, so the fixture's profile is left as it was.
    TProfile Saved;
    Saved.Assign(*Profile);
    Profile->SetExportType(expCsv);
    Profile->Columns().Clear();
    Profile->Columns().Add(sokName);
    const QString ProfileFile = Path(QStringLiteral("p.qnlp"));
    ASSERT_TRUE(Serializer->Save(ProfileFile));
    Profile->Assign(Saved);

    Dialog->SetProgramPath(QStringLiteral(QUILLON_BINARY_DIR "/quillon"));
    const QString Export = Path(QStringLiteral("out/list.csv"));
    QDir().mkpath(Path(QStringLiteral("out")));
    Save(Path(QStringLiteral("in/a")) + QLatin1Char('\n') + Path(QStringLiteral("in/b")), ProfileFile, Export, true,
         Path(QStringLiteral("list.cmd")));
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    // The display variables are removed, so the program must finish without a display. HOME and
    // the XDG folders point into the temporary folder, so the run does not touch the real
    // configuration.
    for (const char *Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        Env.remove(QString::fromLatin1(Name));
    Env.insert(QStringLiteral("HOME"), Path(QStringLiteral("home")));
    Env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("cfg")));
    Env.insert(QStringLiteral("XDG_DATA_HOME"), Path(QStringLiteral("data")));
    EXPECT_EQ(RunScript(Path(QStringLiteral("list.cmd")), Env), 0);
    // With numbering the list takes the first numbered name.
    EXPECT_FALSE(QFile::exists(Export));
    // Both input folders are listed in the one export file.
    const QString Text = QString::fromUtf8(Read(QStringLiteral("out/list(1).csv")));
    EXPECT_TRUE(Text.contains(QStringLiteral("first.txt"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("second.txt"))) << Text.toStdString();
}

TEST_F(BatchScriptTest, ThePreviewOpensATemporaryTextFileHoldingTheLine)
{
    struct TRecorder : IShellOpener {
        QStringList Opened;
        bool OpenUrl(const QUrl &AUrl) override
        {
            // The preview is opened as a local file URL, so its path is recorded.
            Opened << AUrl.toLocalFile();
            return true;
        }
    } Opener;
    SetShellOpener(&Opener);
    const QString Profile = Touch(QStringLiteral("x.qnlp"));
    Dialog->show();
    Dialog->mmoSource->setPlainText(QStringLiteral("/d/a"));
    Dialog->edtProfile->SetText(Profile);
    Dialog->edtExportFileName->SetText(QStringLiteral("/o/l.csv"));
    Dialog->acPreview->trigger();
    // The opener is unregistered before any ASSERT can leave the test, since it lives on this
    // stack frame.
    SetShellOpener(nullptr);
    ASSERT_EQ(Opener.Opened.size(), 1);
    const QString Preview = Opener.Opened.first();
    EXPECT_TRUE(QFileInfo(Preview).fileName().startsWith(QLatin1String("tmp")));
    EXPECT_TRUE(Preview.endsWith(QLatin1String(".txt")));
    // The preview file holds exactly the line the dialog builds; it is removed afterwards, and the
    // dialog stays open.
    EXPECT_EQ(FileContent(Preview), Dialog->BuildLine().toUtf8());
    QFile::remove(Preview);
    EXPECT_TRUE(Dialog->isVisible());
}

TEST_F(BatchScriptTest, AFailedSaveShowsTheFileErrorAndKeepsTheDialogOpen)
{
    const QString Profile = Touch(QStringLiteral("x.qnlp"));
    // A folder that does not exist makes writing the script fail. One error box shows a non-empty
    // text and the dialog stays open.
    Save(QStringLiteral("/d/a"), Profile, QStringLiteral("/o/l.csv"), false, Path(QStringLiteral("no/such/dir/s.cmd")));
    ASSERT_EQ(Boxes.Asked.size(), 1);
    EXPECT_EQ(Boxes.Asked.first().DlgType, mtError);
    EXPECT_FALSE(Boxes.Asked.first().Text.isEmpty());
    EXPECT_TRUE(Dialog->isVisible());
}

} // namespace
