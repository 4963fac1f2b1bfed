#include "frxExportGrid.h"

#include "ReportEngine.h"
#include "frxExportFile.h"
#include "frxExportMatrix.h"

TfrxGridExport::TfrxGridExport(TGridScope AScope) : FScope(AScope) {}

TfrxGridExport::~TfrxGridExport() = default;

bool TfrxGridExport::Start()
{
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

void TfrxGridExport::StartPage(TfrxReportPage *APage, int AIndex)
{
    (void)APage;
    (void)AIndex;
    if (FScope == gsPage)
        FMatrix->Clear();
}

void TfrxGridExport::ExportObject(TfrxComponent *AObj)
{
    if (dynamic_cast<TfrxView *>(AObj))
        FMatrix->AddObject(AObj);
}

void TfrxGridExport::FinishPage(TfrxReportPage *APage, int AIndex)
{
    if (FScope == gsPage) {
        FMatrix->Prepare();
        WritePage(APage);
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
    FinishExportFile(*this, FFile, OpenAfterExport);
}

void TfrxGridExport::WritePage(TfrxReportPage *APage) { (void)APage; }

void TfrxGridExport::WriteDocument() {}
