// Columns and sort keys chosen on the settings pages, saved as a profile and run by the program in command
// mode: the CSV export lists exactly the chosen columns, with their captions, in the chosen order, and its
// file rows follow the chosen sort keys.

#include "PageTestKit.h"
#include "ProgramRun.h"
#include "ZYQDropDownButton.h"
#include "ZYQSpinEdit.h"
#include "ZyqEdit.h"
#include "frmAvailableColumns.h"
#include "frmLayoutColumns.h"
#include "frmOutputType.h"
#include "frmSortSettings.h"
#include "uSerialization.h"
#include "uSort.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

class ColumnsEndToEndTest : public PageTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        for (const char *Sub : {"home", "cfg", "data", "in", "out"})
            QDir().mkpath(Dir.filePath(QString::fromLatin1(Sub)));
        // Names and sizes that sort differently by name, by size and by the numbers in the names.
        for (const auto &[Name, Size] : {std::pair{"b10.txt", 10}, {"b2.txt", 2000}, {"a.log", 500}}) {
            QFile File(Dir.filePath(QStringLiteral("in/") + QString::fromLatin1(Name)));
            ASSERT_TRUE(File.open(QIODevice::WriteOnly));
            File.write(QByteArray(Size, 'x'));
        }
        StartPages();
        Messenger->InformReceivers(msgProfileLoaded);
        FormOutputType->dbtnOutputType->chooseItem(int(expCsv));
        ASSERT_EQ(Profile->ExportType(), expCsv);
    }

    // Selects the rows ARows of the available columns' group AGroup (nothing else) and adds them.
    static void AddAvailable(const QString &AGroup, const QStringList &ARows)
    {
        QTreeWidget *List = FormAvailableColumns->lvAvailable;
        List->clearSelection();
        for (int G = 0; G < List->topLevelItemCount(); ++G) {
            QTreeWidgetItem *Group = List->topLevelItem(G);
            if (Group->text(0) != AGroup)
                continue;
            for (int I = 0; I < Group->childCount(); ++I)
                if (ARows.contains(Group->child(I)->text(0)))
                    Group->child(I)->setSelected(true);
        }
        ASSERT_EQ(List->selectedItems().size(), ARows.size()) << ARows.join(',').toStdString();
        ASSERT_TRUE(FormAvailableColumns->acAdd->isEnabled());
        FormAvailableColumns->acAdd->trigger();
    }
    // Selects the one shown column ARow and runs AAction on it.
    static void OnShownRow(int ARow, QAction *AAction = nullptr)
    {
        FormLayoutColumns->lvDisplayed->clearSelection();
        FormLayoutColumns->lvDisplayed->topLevelItem(ARow)->setSelected(true);
        if (AAction) {
            ASSERT_TRUE(AAction->isEnabled());
            AAction->trigger();
        }
    }
    static QStringList ShownRows()
    {
        QStringList Rows;
        for (int I = 0; I < FormLayoutColumns->lvDisplayed->topLevelItemCount(); ++I)
            Rows << FormLayoutColumns->lvDisplayed->topLevelItem(I)->text(0);
        return Rows;
    }

    // Saves the profile the pages edited, runs the program in command mode on the folder "in" and answers
    // the lines of the CSV file it writes.
    QStringList ExportCsv()
    {
        const QString ProfileFile = Dir.filePath(QStringLiteral("chosen.qnlp"));
        const QString CsvFile = Dir.filePath(QStringLiteral("out/list.csv"));
        QFile::remove(CsvFile);
        EXPECT_TRUE(Serializer->Save(ProfileFile));

        const TProgramRun Run = RunProgram({Dir.filePath(QStringLiteral("in")), QStringLiteral("/profilefilename"),
                                            ProfileFile, QStringLiteral("/exportfilename"), CsvFile},
                                           ProgramEnvironment(Dir.path()));
        EXPECT_EQ(Run.ExitCode, 0) << Run.StdErr.constData();
        QFile Csv(CsvFile);
        EXPECT_TRUE(Csv.open(QIODevice::ReadOnly)) << CsvFile.toStdString();
        return QString::fromUtf8(Csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // The first fields of the file rows, in the order of the export.
    static QStringList FileRows(const QStringList &ALines)
    {
        QStringList Names;
        for (const QString &Line : ALines) {
            const QString First = Line.section(QLatin1Char(';'), 0, 0);
            if (First.endsWith(QLatin1String(".txt")) || First.endsWith(QLatin1String(".log")))
                Names << First;
        }
        return Names;
    }

    QTemporaryDir Dir;
};

TEST_F(ColumnsEndToEndTest, TheExportShowsTheColumnsChosenOnThePagesInTheirOrderWithTheirCaptions)
{
    FormLayoutColumns->acClear->trigger();
    ASSERT_TRUE(ShownRows().isEmpty());
    // Added together they come in the list's order; a column added and removed again leaves no trace.
    AddAvailable(QStringLiteral("Allgemein"), {QStringLiteral("Größe"), QStringLiteral("Name"), QStringLiteral("Typ")});
    AddAvailable(QStringLiteral("Allgemein"), {QStringLiteral("Pfad")});
    ASSERT_EQ(ShownRows(), (QStringList{"Name", "Typ", "Größe", "Pfad"}));
    OnShownRow(3, FormLayoutColumns->acDelete);
    OnShownRow(2, FormLayoutColumns->acMoveUp);
    OnShownRow(0);
    FormLayoutColumns->edtColumnCaption->SetText(QStringLiteral("Datei"));
    // Width and alignment are no part of a CSV file, but may be set.
    OnShownRow(1);
    FormLayoutColumns->spedtColumnWidth->SetValue(30);
    FormLayoutColumns->dbtnColumnHAlign->chooseItem(int(taCenter));
    ASSERT_EQ(ShownRows(), (QStringList{"Datei", "Größe", "Typ"}));

    // Below the title: the column heads, the folder row with its summary, and the file rows.
    const QStringList Lines = ExportCsv();
    ASSERT_FALSE(Lines.isEmpty());
    EXPECT_EQ(Lines.mid(1),
              (QStringList{"Datei;Größe;Typ", "in;0,00 MB;Ordner",
                           "Inhalt: 0 Unterordner (Gesamtgröße: 0,00 MB) und 3 Dateien (Gesamtgröße: 0,00 MB);;",
                           "a.log;0,00 MB;.log", "b10.txt;0,00 MB;.txt", "b2.txt;0,00 MB;.txt"}));
}

TEST_F(ColumnsEndToEndTest, TheSortKeysChosenOnThePageOrderTheExportedFiles)
{
    struct TCase {
        TFileProperty Kind;
        TSortDirection Direction;
        bool NumbersByValue;
        QStringList Order;
    };
    const TCase Cases[] = {
        {sokSize, sodDown, false, {"b2.txt", "a.log", "b10.txt"}},
        {sokSize, sodUp, false, {"b10.txt", "a.log", "b2.txt"}},
        {sokName, sodUp, true, {"a.log", "b2.txt", "b10.txt"}},
        {sokName, sodDown, false, {"b2.txt", "b10.txt", "a.log"}},
    };
    for (const TCase &Case : Cases) {
        FormSortSettings->dbtnFileSorting[0]->chooseItem(int(Case.Kind));
        FormSortSettings->dbtnFileDir[0]->chooseItem(int(Case.Direction));
        FormSortSettings->chkNumbersByValue->setChecked(Case.NumbersByValue);
        EXPECT_EQ(FileRows(ExportCsv()), Case.Order)
            << GetPropertyCaption(Case.Kind).toStdString() << " " << int(Case.Direction);
    }
}

} // namespace
