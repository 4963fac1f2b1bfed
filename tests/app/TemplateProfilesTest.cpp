// The template profiles shipped in Languages/lngDe|lngEn/Templates: named for their menu caption in each
// language, copied beside the program, loadable, listed by the templates list for the chosen language, and
// each one, run in command mode over a folder of mixed files, fills its own columns.

#include "templates/TemplateProfiles.h"
#include "AppTestFixture.h"
#include "ProgramRun.h"
#include "QEM.RTL.FastReport.Page.h"
#include "QEM.RTL.MessageDialog.h"
#include "QEM.RTL.Translation.h"
#include "ZYQDropDownButton.h"
#include "export/PdfLayout.h"
#include "frmHeader.h"
#include "platform/spreadsheet/XlsTestReader.h"
#include "uColumns.h"
#include "uPeInfo.h"
#include "uPeInfoDict.h"
#include "uProfile.h"
#include "uSerialization.h"
#include "uTemplates.h"
#include "uUser.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A language folder's name and whether its templates carry the English names. CLanguages is walked
// by every test below.
struct TLanguageFolder {
    const char *Name;
    bool English;
};
const TLanguageFolder CLanguages[] = {{"lngDe", false}, {"lngEn", true}};

QString TemplateName(const TTemplateProfile &AT, bool AEnglish)
{
    return QString::fromUtf8(AEnglish ? AT.EnglishName : AT.GermanName);
}

// One ".qnlp" name per template entry, sorted so that a comparison with a folder listing ignores
// order. Two entries with the same name would appear twice here but only once in a folder, so the
// comparison would fail.
QStringList ExpectedFileNames(bool AEnglish)
{
    QStringList Names;
    for (const TTemplateProfile &T : TemplateProfiles())
        Names << TemplateName(T, AEnglish) + QStringLiteral(".qnlp");
    Names.sort();
    return Names;
}

QStringList FileNames(const QString &AFolder)
{
    // Hidden files are listed too, so a stray hidden file in a templates folder also makes the
    // comparison fail.
    QStringList Names = QDir(AFolder).entryList(QDir::Files | QDir::Hidden);
    Names.sort();
    return Names;
}

QByteArray ReadAll(const QString &AFileName)
{
    QFile File(AFileName);
    // A missing or unreadable file gives an empty array, which fails the content checks below
    // instead of stopping the test.
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

QString SourceTemplates(const char *ALanguage)
{
    // The macro and the literal join at compile time. The trailing slash lets a file name be
    // appended directly.
    return QStringLiteral(QUILLON_SOURCE_DIR "/resources/Languages/") + QLatin1String(ALanguage) +
           QStringLiteral("/Templates/");
}

QString ProgramTemplates(const char *ALanguage)
{
    // The copies in the build folder, where the program looks for them beside itself.
    return QStringLiteral(QUILLON_BINARY_DIR "/Languages/") + QLatin1String(ALanguage) + QStringLiteral("/Templates/");
}

} // namespace

TEST(TemplateProfilesTest, EachLanguageHoldsEveryTemplateUnderItsOwnNameAndTheProgramFolderHasThemToo)
{
    for (const TLanguageFolder &Language : CLanguages) {
        SCOPED_TRACE(Language.Name);
        const QStringList Expected = ExpectedFileNames(Language.English);
        // An exact match, so a missing, extra or differently named file in either folder fails.
        EXPECT_EQ(FileNames(SourceTemplates(Language.Name)), Expected);
        EXPECT_EQ(FileNames(ProgramTemplates(Language.Name)), Expected);
        for (const QString &Name : Expected) {
            const QByteArray File = ReadAll(SourceTemplates(Language.Name) + Name);
            // Written by the serializer as it writes every profile: version 5, no declaration, no indentation.
            EXPECT_TRUE(File.startsWith("<Quillon-Profile><Info><Version>5</Version></Info>")) << Name.toStdString();
            EXPECT_FALSE(File.contains('\n')) << Name.toStdString();
            // The copy beside the program must be byte for byte the shipped file.
            EXPECT_EQ(ReadAll(ProgramTemplates(Language.Name) + Name), File) << Name.toStdString();
        }
    }
}

TEST(TemplateProfilesTest, EveryTemplateLoadsWithoutAWarningAndBringsItsListAndExportType)
{
    // Any message box raised while loading is recorded instead of shown. The previous service is
    // put back before the recorded boxes are reported as failures.
    TBoxRecorder Boxes;
    IMessageBoxService *Before = SetMessageBoxService(&Boxes);
    for (const TLanguageFolder &Language : CLanguages)
        for (const TTemplateProfile &T : TemplateProfiles()) {
            const QString Name = TemplateName(T, Language.English);
            SCOPED_TRACE(Name.toStdString());
            // Serializer and Profile are shared globals. Load replaces the profile that the
            // following lines inspect.
            ASSERT_TRUE(Serializer->Load(SourceTemplates(Language.Name) + Name + QStringLiteral(".qnlp")));
            std::vector<TFileProperty> Columns;
            for (int I = 0; I < Profile->Columns().Count(); ++I)
                Columns.push_back(Profile->Columns().Items(I)->Kind());
            EXPECT_EQ(Columns, T.Columns);
            EXPECT_EQ(Profile->ExportType(), T.ExportType);
            EXPECT_EQ(Profile->PeInfoDict().PeInfoTitle()->HeadLine(), Name);
            // One filter item is expected exactly when the template restricts content or names any
            // extension. Otherwise the filter must be empty.
            EXPECT_EQ(Profile->Filter().FileFilter().Items().Count(), T.Contains != sokNone || *T.Extensions ? 1 : 0);
        }
    SetMessageBoxService(Before);
    for (const TMessageBoxRequest &Box : Boxes.Asked)
        ADD_FAILURE() << "box: " << Box.Text.toStdString();
}

TEST(TemplateProfilesTest, TheTemplatesListFollowsTheChosenLanguage)
{
    for (const TLanguageFolder &Language : CLanguages) {
        SCOPED_TRACE(Language.Name);
        // FillList reads the global Options, so both the language and the chosen flag are set
        // before it runs.
        Options->SetLanguageType(Language.English ? lngEn : lngDe);
        Options->SetLanguageChosen(true);
        Templates->FillList();
        QStringList Names;
        for (int I = 0; I < Templates->Count(); ++I)
            Names << Templates->GetTemplateFileName(I);
        Names.sort();
        EXPECT_EQ(Names, ExpectedFileNames(Language.English));
    }
}

// The header's profile menu offers the templates of the language the user chose.
class TemplateMenuTest : public AppTest {};

TEST_F(TemplateMenuTest, TheHeadersTemplatesMenuListsTheChosenLanguagesFiles)
{
    for (const TLanguageFolder &Language : CLanguages) {
        SCOPED_TRACE(Language.Name);
        {
            // The settings are saved before Start(), so the started program reads this language.
            TOptions Chosen;
            Chosen.SetLanguageType(Language.English ? lngEn : lngDe);
            Chosen.SetLanguageChosen(true);
            ASSERT_TRUE(Chosen.Save());
        }
        Start();
        ASSERT_NE(FormHeader, nullptr);
        TZYQDropDownButton *Button = FormHeader->dbtnProfile;
        // The click makes the button build its menu. The menu is hidden again because only its
        // actions are read.
        QTest::mouseClick(Button, Qt::LeftButton, {}, Button->rect().center());
        QMenu *Menu = Button->menu();
        ASSERT_NE(Menu, nullptr);
        Menu->hide();
        const QString Caption = Language.English ? QStringLiteral("Templates") : QStringLiteral("Vorlagen");
        const QMenu *Listed = nullptr;
        for (const QAction *Action : Menu->actions())
            if (Action->menu() && Action->text() == Caption)
                Listed = Action->menu();
        ASSERT_NE(Listed, nullptr);
        QStringList Names;
        for (const QAction *Action : Listed->actions())
            Names << Action->text();
        Names.sort();
        EXPECT_EQ(Names, ExpectedFileNames(Language.English));
        // Resets the program, so the next language starts fresh from its own saved settings.
        ResetProgramState();
    }
}

// The program in command mode over a folder of pictures, music, documents, mails and a text file, once per
// template: every file of the template's kind is listed with the values of its own columns.
class TemplateRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Makes the user folders that ProgramEnvironment expects under the base ("home", "cfg",
        // "data"), plus "out" for the exports.
        ASSERT_TRUE(Dir.isValid());
        for (const char *Sub : {"home", "cfg", "data", "out"})
            QDir().mkpath(Dir.filePath(QLatin1String(Sub)));
        const QString Data = QStringLiteral(QUILLON_TEST_DATA "/metadata/");
        const struct {
            const char *From;
            const char *To;
        } Files[] = {
            {"image/exposure.jpg", "tree/Fotos/exposure.jpg"}, {"image/anim.gif", "tree/Fotos/anim.gif"},
            {"audio/cbr-128.mp3", "tree/Musik/cbr-128.mp3"},   {"audio/tagged.flac", "tree/Musik/tagged.flac"},
            {"pdf/colon.pdf", "tree/Texte/colon.pdf"},         {"document/office.docx", "tree/Texte/office.docx"},
            {"mail/berlin.eml", "tree/Post/berlin.eml"},       {"image/notes.txt", "tree/notes.txt"},
        };
        // Copies the test files into a tree of four subfolders and one file at the top, the folder
        // each run scans. A missing source file stops the test here.
        for (const auto &F : Files) {
            const QString Target = Dir.filePath(QLatin1String(F.To));
            QDir().mkpath(QFileInfo(Target).path());
            ASSERT_TRUE(QFile::copy(Data + QLatin1String(F.From), Target)) << F.From;
        }
    }

    // Runs the template ANamed of the language over the tree into AExport; the exit code.
    int Run(const TLanguageFolder &ALanguage, const QString &ANamed, const QString &AExport)
    {
        // Runs the shipped templates from the source tree, not the copies in the build folder.
        return RunProfile(ALanguage, SourceTemplates(ALanguage.Name) + ANamed + QStringLiteral(".qnlp"), AExport);
    }

    int RunProfile(const TLanguageFolder &ALanguage, const QString &AProfile, const QString &AExport)
    {
        // The locale matches the template's language, so captions, number formats and date formats
        // follow it.
        QProcessEnvironment Env = ProgramEnvironment(Dir.path(), ALanguage.English ? QStringLiteral("en_US.UTF-8")
                                                                                   : QStringLiteral("de_DE.UTF-8"));
        // A fixed time zone, so the dates taken from the files come out as the expected texts,
        // such as the mail's "15.11.1994 09:12:31".
        Env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
        // In command mode: the folder to scan, then the profile and the export file, each after
        // its switch.
        const TProgramRun Run = RunProgram({Dir.filePath(QStringLiteral("tree")), QStringLiteral("/profilefilename"),
                                            AProfile, QStringLiteral("/exportfilename"), AExport},
                                           Env);
        // Kept so that a failing check can print what the program reported.
        StdErr = Run.StdErr;
        return Run.ExitCode;
    }

    // The export's rows as lists of cell texts.
    std::vector<QStringList> Rows(TExportType AType, const QString &AExport, bool AEnglish)
    {
        std::vector<QStringList> Result;
        if (AType == expCsv) {
            // English lists are separated by commas, German ones by semicolons; a cell holding either is quoted.
            const QChar Separator = AEnglish ? u',' : u';';
            // Splits the text into rows at CR LF. A trailing CR LF leaves a last row with one
            // empty cell, which no check looks for.
            for (const QString &Line : QString::fromUtf8(ReadAll(AExport)).split(QStringLiteral("\r\n"))) {
                // The row starts with one empty cell, so characters before the first separator
                // have a place to go. Tracing `a;"b;""c""";d` gives the cells a, b;"c" and d.
                QStringList Row{QString()};
                bool Quoted = false;
                for (qsizetype I = 0; I < Line.size(); ++I) {
                    const QChar C = Line.at(I);
                    if (C == u'"' && Quoted && I + 1 < Line.size() && Line.at(I + 1) == u'"')
                        Row.last() += Line.at(++I);
                    else if (C == u'"')
                        Quoted = !Quoted;
                    else if (C == Separator && !Quoted)
                        Row << QString();
                    else
                        Row.last() += C;
                }
                Result.push_back(Row);
            }
        } else if (AType == expPdf) {
            QProcess Tool;
            // The -layout option keeps columns apart with runs of blanks. Splitting at two blanks
            // keeps single-blank texts, such as names with spaces, in one cell.
            Tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), AExport, QStringLiteral("-")});
            Tool.waitForFinished(60000);
            for (const QString &Line : QString::fromUtf8(Tool.readAllStandardOutput()).split(u'\n'))
                Result.push_back(Line.split(QStringLiteral("  "), Qt::SkipEmptyParts));
        } else if (AType == expXls) {
            // XlrdDump gives the sheet's cells as an array of rows.
            const QJsonObject Dump = XlrdDump(AExport);
            EXPECT_FALSE(Dump.contains(QStringLiteral("error")))
                << Dump.value(QStringLiteral("error")).toString().toStdString();
            for (const QJsonValue &R : Dump.value(QStringLiteral("cells")).toArray()) {
                QStringList Row;
                for (const QJsonValue &Cell : R.toArray())
                    Row << (Cell.isDouble() ? QString::number(Cell.toDouble(), 'g', 15) : Cell.toString());
                Result.push_back(Row);
            }
        }
        // Trims layout padding and stray blanks from every cell, so cells compare as plain texts.
        for (QStringList &Row : Result)
            for (QString &Cell : Row)
                Cell = Cell.trimmed();
        return Result;
    }

    QTemporaryDir Dir;
    QByteArray StdErr;
};

TEST_F(TemplateRunTest, EachTemplateListsItsFilesWithTheirOwnColumnsFilled)
{
    // Per template: a file of its kind and values of that file that only its own columns bring.
    const struct {
        const char *Template;
        const char *Extension;
        std::vector<std::pair<const char *, std::vector<const char *>>> Files;
        std::vector<const char *> Absent; // files of other kinds, which the template leaves out
    } Cases[] = {
        {"Dateiliste",
         "csv",
         {{"exposure.jpg", {".jpg", "Fotos"}}, {"berlin.eml", {".eml", "Post"}}, {"notes.txt", {".txt"}}},
         {}},
        {"Bilder",
         "pdf",
         {{"exposure.jpg", {"40", "3.000", "NIKON CORPORATION", "NIKON D850", "2 s"}}},
         {"notes.txt", "cbr-128.mp3", "colon.pdf", "berlin.eml"}},
        {"Musik",
         "xls",
         {{"cbr-128.mp3", {"Künstler", "Album", "Titel", "2004", "Rock", "00:00:01", "128"}},
          {"tagged.flac", {"Chor- Nord-Süd", "Lieder", "Süße Stille", "Klassik"}}},
         {"notes.txt", "exposure.jpg", "office.docx", "berlin.eml"}},
        {"Dokumente",
         "pdf",
         {{"colon.pdf", {"A-B", "Anna", "3"}}, {"office.docx", {"Quarterly R&D: Report", "Jörg Müller"}}},
         {"notes.txt", "exposure.jpg", "cbr-128.mp3", "berlin.eml"}},
        {"E-Mails",
         "csv",
         {{"berlin.eml", {"15.11.1994 09:12:31", "Müller, Hans", "hans@example.org", "ÜberGröße"}}},
         {"notes.txt", "exposure.jpg", "colon.pdf"}},
    };
    // English runs check the texts without digits: numbers and dates take the English forms there.
    for (const TLanguageFolder &Language : CLanguages)
        for (const auto &Case : Cases) {
            // Cases name templates by their German name. The English run uses the same entry under
            // its English name.
            const auto Template =
                std::find_if(TemplateProfiles().begin(), TemplateProfiles().end(),
                             [&](const TTemplateProfile &T) { return !qstrcmp(T.GermanName, Case.Template); });
            ASSERT_NE(Template, TemplateProfiles().end());
            const QString Name = TemplateName(*Template, Language.English);
            SCOPED_TRACE(Name.toStdString());
            const QString Export =
                Dir.filePath(QStringLiteral("out/") + Name + QLatin1Char('.') + QLatin1String(Case.Extension));
            ASSERT_EQ(Run(Language, Name, Export), 0) << StdErr.constData();
            // The program may end with 0 and still report a failed profile load, so that message
            // is checked in both languages.
            EXPECT_FALSE(StdErr.contains("Das Profil konnte nicht geladen werden.")) << StdErr.constData();
            EXPECT_FALSE(StdErr.contains("The profile could not be loaded.")) << StdErr.constData();
            const std::vector<QStringList> Listed = Rows(Template->ExportType, Export, Language.English);
            // A file counts as listed only when a cell equals its whole name.
            for (const char *File : Case.Absent)
                EXPECT_TRUE(
                    std::none_of(Listed.begin(), Listed.end(),
                                 [&](const QStringList &ARow) { return ARow.contains(QString::fromUtf8(File)); }))
                    << File << " is listed";
            for (const auto &[File, Values] : Case.Files) {
                SCOPED_TRACE(File);
                // A narrow column may leave a single blank before the next cell, which then joins this one.
                const auto Row = std::find_if(Listed.begin(), Listed.end(), [&](const QStringList &ARow) {
                    return std::any_of(ARow.begin(), ARow.end(), [&](const QString &ACell) {
                        return ACell == QString::fromUtf8(File) ||
                               ACell.startsWith(QString::fromUtf8(File) + QLatin1Char(' '));
                    });
                });
                ASSERT_NE(Row, Listed.end());
                for (const char *Value : Values) {
                    const QString Text = QString::fromUtf8(Value);
                    if (Language.English && std::any_of(Text.begin(), Text.end(), [](QChar C) { return C.isDigit(); }))
                        continue;
                    // A value only needs to occur inside some cell of the file's row, so units or
                    // neighbouring text in the same cell do not matter.
                    EXPECT_TRUE(std::any_of(Row->begin(), Row->end(),
                                            [&](const QString &ACell) { return ACell.contains(Text); }))
                        << Value << " in " << Row->join(QStringLiteral(" | ")).toStdString();
                }
            }
        }
}

// For each template with pages, in each language, this test saves a PDF copy of the template, runs
// it, and reads the PDF's word boxes. Every word must lie between the page margins, within half a
// point. Every word of every column caption must be on the first page.
TEST_F(TemplateRunTest, EveryTemplatePrintsAllItsColumnsInsideThePrintableArea)
{
    // A photo under a name as long as a camera or an album gives its pictures.
    ASSERT_TRUE(QFile::copy(Dir.filePath(QStringLiteral("tree/Fotos/exposure.jpg")),
                            Dir.filePath(QStringLiteral("tree/Fotos/Urlaub 2024 - Strand am Abend 017.jpg"))));
    // A template for a file with pages (a spreadsheet) is printed as the user gets it after choosing "PDF-Datei"
    // on the output page. A CSV list has no pages: its report is as wide as its columns.
    TProfile Saved;
    // Loading replaces the global profile, so it is copied here and restored at the end.
    Saved.Assign(*Profile);
    for (const TLanguageFolder &Language : CLanguages)
        for (const TTemplateProfile &T : TemplateProfiles()) {
            // Only export types with page settings are checked, so CSV templates are skipped.
            if (!HasExportTypeFeature(GetExportTypeFeatures(T.ExportType), efPageSettings))
                continue;
            const QString Name = TemplateName(T, Language.English);
            SCOPED_TRACE(Name.toStdString());
            ASSERT_TRUE(Serializer->Load(SourceTemplates(Language.Name) + Name + QStringLiteral(".qnlp")));
            Profile->SetExportType(expPdf);
            const QString ProfileFile = Dir.filePath(QStringLiteral("out/") + Name + QStringLiteral(".qnlp"));
            // The run reads this saved copy, which has the template's columns and page but PDF
            // output.
            ASSERT_TRUE(Serializer->Save(ProfileFile));
            // The captions the run prints, in its language.
            if (Language.English) {
                // Switches the language only to read the captions as the English run prints them.
                // German is set back right after.
                LanguageManager->Load(QStringLiteral(QUILLON_BINARY_DIR "/languages.xml"));
                LanguageManager->SetLanguage(lngEn);
            }
            QStringList Captions;
            for (int I = 0; I < Profile->Columns().Count(); ++I)
                Captions << Profile->Columns().Items(I)->Caption().trimmed();
            LanguageManager->SetLanguage(lngDe);
            // Margins in millimetres are converted to points below (× 72 / 25.4), so a 20 mm
            // margin becomes about 56.7 pt.
            const TPageMillimetres Page = Profile->Page().InMillimetres(typMillimeter);

            const QString Export = Dir.filePath(QStringLiteral("out/") + Name + QStringLiteral(".pdf"));
            ASSERT_EQ(RunProfile(Language, ProfileFile, Export), 0) << StdErr.constData();
            const TPdfLayout Pdf = ReadPdfLayout(Export);
            ASSERT_FALSE(Pdf.Words.empty());
            const double Left = Page.Left * 72 / 25.4;
            // The right limit is the page width in points minus the right margin.
            const double Right = Pdf.PageSize.width() - Page.Right * 72 / 25.4;
            for (const TPdfWord &Word : Pdf.Words) {
                EXPECT_GE(Word.XMin, Left - 0.5) << Word.Text.toStdString();
                EXPECT_LE(Word.XMax, Right + 0.5) << Word.Text.toStdString();
            }
            // A column beyond the paper's edge would not be printed at all: every caption is on the first page.
            for (const QString &Caption : Captions)
                for (const QString &Part : Caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    EXPECT_TRUE(
                        std::any_of(Pdf.Words.begin(), Pdf.Words.end(),
                                    [&](const TPdfWord &AWord) { return AWord.Page == 0 && AWord.Text == Part; }))
                        << Part.toStdString() << " of " << Caption.toStdString();
        }
    Profile->Assign(Saved);
}
