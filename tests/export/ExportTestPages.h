#pragma once

// Prepared pages built by hand for the writers' tests: a page with its background view and bands of memos at
// exact positions, so the expected cells and characters can be worked out from the geometry.

#include "ReportEngine.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

struct TTestCell {
    QString Text;
    double Left, Width;
    TfrxHAlign Align = haLeft;
    double FontSize = 10;
};

class TTestPage {
public:
    explicit TTestPage(double AWidth = 300, double AHeight = 60)
    {
        Page = std::make_unique<TfrxReportPage>();
        Page->Width = AWidth;
        Page->Height = AHeight;
        auto *Background = new TfrxPictureView(Page.get());
        Background->Name = QStringLiteral("_pagebackground");
        Background->SetBounds(0, 0, AWidth, AHeight);
        Background->Printable = true;
    }

    // A band at ATop holding one memo per cell, all AHeight high.
    TfrxBand *AddRow(double ATop, double AHeight, const std::vector<TTestCell> &ACells)
    {
        auto *Band = new TfrxMasterData(Page.get());
        Band->SetBounds(0, ATop, Page->Width, AHeight);
        for (const TTestCell &C : ACells) {
            auto *Memo = new TfrxMemoView(Band);
            Memo->SetBounds(C.Left, 0, C.Width, AHeight);
            Memo->SetText(C.Text);
            Memo->HAlign = C.Align;
            Memo->Font.Edit().Size = C.FontSize;
            Memo->WordWrap = false;
            Memo->WordBreak = true;
            Memo->VAlign = vaCenter;
        }
        return Band;
    }
    TfrxMemoView *Memo(int ABand, int AIndex) const
    {
        return static_cast<TfrxMemoView *>(Page->Bands()[size_t(ABand)]->Object(AIndex));
    }

    std::unique_ptr<TfrxReportPage> Page;
};

// Runs a writer over the pages through the report's export run; ASetUp may add to the prepared pages first.
inline bool RunExport(TfrxCustomExportFilter &AFilter, std::vector<TTestPage> &APages, QStringList *AErrors = nullptr,
                      const std::function<void(TfrxPreparedPages &)> &ASetUp = {})
{
    TfrxReport Report;
    for (TTestPage &P : APages)
        Report.PreviewPages()->Add(std::move(P.Page));
    if (ASetUp)
        ASetUp(*Report.PreviewPages());
    const bool Ok = Report.Export(&AFilter);
    if (AErrors)
        *AErrors = Report.Errors;
    return Ok;
}

inline QByteArray ReadBytes(const QString &AFileName)
{
    QFile File(AFileName);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("<missing>");
}

// One writer run into a fresh temporary folder: the writer, the file it writes, and what the run reported.
struct TWriterRun {
    QTemporaryDir Dir;
    QString FileName;
    std::unique_ptr<TfrxCustomExportFilter> Filter;
    QStringList Errors;
    bool Ok = false;
    std::function<void(TfrxPreparedPages &)> SetUp;

    TWriterRun(std::unique_ptr<TfrxCustomExportFilter> AFilter, const char *AFileName)
        : FileName(Dir.filePath(QString::fromLatin1(AFileName))), Filter(std::move(AFilter))
    {
        Filter->FileName = FileName;
    }
    // The bytes of the written file.
    QByteArray Run(std::vector<TTestPage> &APages)
    {
        Ok = RunExport(*Filter, APages, &Errors, SetUp);
        return ReadBytes(FileName);
    }
    QByteArray Run(TTestPage &APage)
    {
        std::vector<TTestPage> Pages;
        Pages.push_back(std::move(APage));
        return Run(Pages);
    }
};
