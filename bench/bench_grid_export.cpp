// Times the CSV and plain-text export of one endless page of 70,000 rows (the size a large folder list
// reaches), from the prepared page to the file on disk.
//
//   bench_grid_export [rows] [folder]

#include "ReportEngine.h"
#include "frxExportCSV.h"
#include "frxExportText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// A folder-list page: a title, a column header and one band per file with five columns (name, folder, size,
// date, attributes); every seventh file has no attributes, so there are empty cells as in real lists.
std::unique_ptr<TfrxReportPage> MakePage(int ARows)
{
    const double RowHeight = 18.9, Top = 37.8, Left = 37.8;
    const double Widths[] = {220, 200, 80, 120, 60};
    auto Page = std::make_unique<TfrxReportPage>();
    Page->Width = 210 * frUnitsPerMM;
    Page->Height = Top * 2 + RowHeight * (ARows + 2);
    auto *Background = new TfrxPictureView(Page.get());
    Background->Name = QStringLiteral("_pagebackground");
    Background->SetBounds(0, 0, Page->Width, Page->Height);
    auto AddRow = [&](TfrxBand *ABand, double ATop, const QStringList &ATexts) {
        ABand->SetBounds(0, ATop, Page->Width, RowHeight);
        double X = Left;
        for (int c = 0; c < ATexts.size(); ++c) {
            auto *Memo = new TfrxMemoView(ABand);
            Memo->SetBounds(X, 0, Widths[c], RowHeight);
            Memo->Memo = QStringList{ATexts[c]};
            Memo->WordWrap = false;
            Memo->WordBreak = true;
            Memo->VAlign = vaCenter;
            Memo->HAlign = c == 2 ? haRight : haLeft;
            X += Widths[c];
        }
    };
    AddRow(new TfrxReportTitle(Page.get()), Top, {QStringLiteral("Verzeichnisliste")});
    AddRow(new TfrxColumnHeader(Page.get()), Top + RowHeight,
           {QStringLiteral("Name"), QStringLiteral("Ordner"), QStringLiteral("Größe"), QStringLiteral("Geändert"),
            QStringLiteral("Attribute")});
    for (int i = 0; i < ARows; ++i)
        AddRow(new TfrxMasterData(Page.get()), Top + RowHeight * (i + 2),
               {QStringLiteral("Datei_%1_äöü.txt").arg(i), QStringLiteral("/home/benutzer/Ordner %1").arg(i / 100),
                QStringLiteral("%1 KB").arg((i * 37) % 100000),
                QStringLiteral("14.12.2026 10:%1").arg(i % 60, 2, 10, QLatin1Char('0')),
                i % 7 == 0 ? QString() : QStringLiteral("A")});
    return Page;
}

void Time(const char *AName, int ARows, TfrxCustomExportFilter &AFilter)
{
    TfrxReport Report;
    QElapsedTimer Build;
    Build.start();
    Report.PreviewPages()->Add(MakePage(ARows));
    const qint64 BuildMs = Build.elapsed();
    QElapsedTimer Timer;
    Timer.start();
    const bool Ok = Report.Export(&AFilter);
    const qint64 Ms = Timer.elapsed();
    std::printf("%-4s %d rows: export %.3f s (page built in %.3f s), %lld bytes%s\n", AName, ARows, Ms / 1000.0,
                BuildMs / 1000.0, static_cast<long long>(QFileInfo(AFilter.FileName).size()),
                Ok ? "" : qPrintable(QStringLiteral(", FAILED: ") + Report.Errors.join(QStringLiteral("; "))));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    const int Rows = argc > 1 ? std::atoi(argv[1]) : 70000;
    QTemporaryDir Temp;
    const QString Folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : Temp.path();

    auto Csv = CreateCsvExportFilter(QStringLiteral(";"), false, false);
    Csv->FileName = QDir(Folder).filePath(QStringLiteral("bench.csv"));
    Time("CSV", Rows, *Csv);
    auto Txt = CreateTextExportFilter(false);
    Txt->FileName = QDir(Folder).filePath(QStringLiteral("bench.txt"));
    Time("TXT", Rows, *Txt);
    return 0;
}
