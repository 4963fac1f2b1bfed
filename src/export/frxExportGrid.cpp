#include "frxExportGrid.h"

#include "ReportEngine.h"
#include "frxExportFile.h"
#include "frxExportMatrix.h"

#include <algorithm>

TfrxGridExport::TfrxGridExport(TGridScope AScope) : FScope(AScope) {}

TfrxGridExport::~TfrxGridExport() = default;

bool TfrxGridExport::Start()
{
    FDiscard = false;
    if (!OpenExportFile(*this, FFile))
        return false;
    FMatrix = std::make_unique<TfrxIEMatrix>();
    TfrxIEMatrix &Matrix = *FMatrix;
    Matrix.Report = Report;
    Matrix.ShowProgress = false;
    Matrix.Background = false;
    Matrix.BackgroundImage = false;
    Matrix.Printable = ExportNotPrintable;
    Matrix.RichText = true;
    Matrix.PlainRich = true;
    Matrix.AreaFill = false;
    Matrix.CropAreaFill = true;
    Matrix.Inaccuracy = 0.5;
    Matrix.DeleteHTMLTags = true;
    Matrix.Images = false;
    Matrix.WrapText = true;
    Matrix.FramesOptimization = true;
    return true;
}

namespace {

// A slice is written once it holds this many objects and the next band begins below all of them.
constexpr int CSliceObjects = 2048;

// The highest point any view of a band reaches.
double BandReach(const TfrxBand &ABand)
{
    double Top = ABand.AbsTop();
    for (const auto &Obj : ABand.Objects())
        if (const auto *View = dynamic_cast<const TfrxView *>(Obj.get()))
            Top = std::min({Top, View->AbsTop(), View->AbsTop() + View->Height, View->GetRealBounds().top()});
    return Top;
}

} // namespace

void TfrxGridExport::StartPage(TfrxReportPage *APage, int AIndex)
{
    if (FScope != gsPage)
        return;
    FMatrix->Clear();
    FMatrix->ClearSeeds();
    FSlicing = false;
    FPage = APage;
    FLastBand = nullptr;
    if (WriteInSlices)
        StartSlices(AIndex);
}

void TfrxGridExport::StartSlices(int AIndex)
{
    // The pages must be the ones the export run walks.
    if (!Report || CurrentPage() != AIndex || AIndex < 0 || AIndex >= Report->PreviewPages()->Count())
        return;
    const TfrxPreparedPages &Pages = *Report->PreviewPages();
    // The page's columns: every look of a band lies as its bands do, so one band of each gives every edge.
    TfrxIEMatrix Probe;
    Probe.AssignSettings(*FMatrix);
    Probe.ShowProgress = false;
    if (const TfrxReportPage *Page = Pages.PageProperties(AIndex))
        if (TfrxPictureView *Background = Page->Background())
            Probe.AddObject(Background);
    const int Count = Pages.Count();
    Pages.ForEachLook(AIndex, [&](TfrxBand &ABand) {
        if (!ExportsBand(ABand, AIndex, Count))
            return;
        for (const auto &Obj : ABand.Objects())
            if (dynamic_cast<TfrxView *>(Obj.get()))
                Probe.AddObject(Obj.get());
    });
    FMatrix->SetColumnSeeds(Probe.ColumnEdges());
    FSlicing = true;
}

void TfrxGridExport::WriteSlice()
{
    const double Bottom = FMatrix->ObjectsBottom();
    FMatrix->Prepare();
    WritePage(FPage);
    FMatrix->Clear();
    FMatrix->SetRowSeed(Bottom);
}

void TfrxGridExport::ExportObject(TfrxComponent *AObj)
{
    auto *View = frxAsView(AObj);
    if (!View)
        return;
    if (FSlicing) {
        // Bands are built one at a time, so the next one may well take the place of the last: its top tells
        // them apart.
        const TfrxBand *Band = View->ParentBand();
        if (Band && (Band != FLastBand || Band->Top != FLastBandTop)) {
            FLastBand = Band;
            FLastBandTop = Band->Top;
            if (FMatrix->GetObjectsCount() >= CSliceObjects && BandReach(*Band) >= FMatrix->ObjectsBottom())
                WriteSlice();
        }
    }
    FMatrix->AddObject(AObj);
}

void TfrxGridExport::FinishPage(TfrxReportPage *APage, int AIndex)
{
    if (FScope == gsPage) {
        FMatrix->Prepare();
        WritePage(APage);
        FSlicing = false;
    } else if (APage) {
        FMatrix->AddPage(APage->Orientation(), APage->Width, APage->Height, APage->LeftMargin, APage->TopMargin,
                         APage->RightMargin, APage->BottomMargin, APage->MirrorMargins, AIndex);
    } else {
        FMatrix->AddPage(poPortrait, 0, 0, 0, 0, 0, 0, false, AIndex);
    }
}

void TfrxGridExport::Finish()
{
    // A run that failed or was stopped has nothing complete to write: its file is dropped below.
    if (FScope == gsReport && FMatrix && !RunFailed()) {
        try {
            FMatrix->Prepare();
            WriteDocument();
        } catch (...) {
            FMatrix.reset();
            FFile.reset();
            throw;
        }
    }
    FMatrix.reset();
    if (FDiscard) {
        if (FFile)
            FFile->Cancel();
        FFile.reset();
        return;
    }
    FinishExportFile(*this, FFile, OpenAfterExport);
}

void TfrxGridExport::WritePage(TfrxReportPage *APage) { (void)APage; }

void TfrxGridExport::WriteDocument() {}

QString WebColor(int32_t AColor)
{
    static const char Digits[] = "0123456789abcdef";
    QString Result(7, QLatin1Char('#'));
    const int Parts[3] = {AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF};
    for (int i = 0; i < 3; ++i) {
        Result[1 + 2 * i] = QLatin1Char(Digits[Parts[i] >> 4]);
        Result[2 + 2 * i] = QLatin1Char(Digits[Parts[i] & 0xF]);
    }
    return Result;
}
