/*
 * Builds the report from the current profile as a page, bands and memo views on the report engine,
 * and drives its preview, export and printing. GenerateReport clears the report, lets receivers
 * compute column widths, refreshes the folder list, creates the page and each band in a fixed
 * order, then prepares and shows the pages. Export and print will not run inside a build or an
 * export: they queue themselves again on FDeferred. FExporting, FCalculatingWidths, FStopWidths
 * and FAborted are the flags through which abort messages and nested calls stop or skip work.
 * During preparation BeforePrint colours alternate rows, paints icon squares and indents rows by
 * folder level.
 */
#include "uReportGenerator.h"

#include "QEM.RTL.FastReport.Export.h"
#include "QEM.RTL.FastReport.Types.h"
#include "QEM.RTL.FileProperties.h"
#include "QEM.RTL.FormatSettings.h"
#include "QEM.RTL.MessageDialog.h"
#include "QEM.RTL.Metrics.h"
#include "QEM.RTL.Translation.h"
#include "uExtensionImages.h"
#include "uFilter.h"
#include "uParamManager.h"
#include "uPrintDialogIntf.h"
#include "uProfile.h"
#include "uReportNavigator.h"
#include "uReportUtils.h"
#include "uUser.h"
#include "uWidthCalculator.h"

#include "ReportEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Each text is registered with LanguageManager in the constructor; %s1 and %s2 are the places
// TrWithParam fills.
const char *const PageAndTotalText = "Seite %s1 von %s2";
const char *const TotalText = "%s1 Seiten";
const char *const NotBuiltText = "Der Bericht konnte nicht erstellt werden.";
const char *const NotExportedText = "Der Bericht wurde nicht exportiert.";
const char *const FileNotCreatedText = "Die Datei %s1 konnte nicht erstellt werden: %s2";
const char *const PrinterNotStartedText = "Der Drucker %s1 konnte den Druck nicht beginnen.";
const char *const NoPrinterText = "Es ist kein Drucker verfügbar.";
const char *const NoRoomText = "Zwischen den Seitenrändern bleibt kein Platz für eine Zeile (Papier: %s1; Ränder "
                               "links, rechts, oben, unten: %s2).";

QString Translated(const char *AText)
{
    const QString Text = QString::fromUtf8(AText);
    return LanguageManager ? LanguageManager->Get(Text) : Text;
}

// A null AParam2 selects the one-parameter lookup; without a language manager the places are
// replaced directly, and a missing second parameter turns %s2 into empty text.
QString TrWithParam(const char *AText, const QString &AParam1, const QString &AParam2 = QString())
{
    const QString Text = QString::fromUtf8(AText);
    if (LanguageManager)
        return AParam2.isNull() ? LanguageManager->GetWithParam(Text, AParam1)
                                : LanguageManager->GetWithParam(Text, AParam1, AParam2);
    QString Result = Text;
    return Result.replace(QLatin1String("%s1"), AParam1).replace(QLatin1String("%s2"), AParam2);
}

// These outputs get paper fitted to the columns, of endless height, in SetUpReportPage.
bool IsGridType(TExportType AType) { return AType == expCsv || AType == expTxt || AType == expHtml; }

// The paper, orientation and margins of the report page for the current profile, in millimetres as the engine
// takes them: margins and a custom paper from the profile (held in the options' length unit), fixed margins for
// the outputs without page settings, the paper sized to the columns where the profile or the output asks for it.
void SetUpReportPage(TfrxReportPage &APage)
{
    const TExportType Type = Profile->ExportType();
    const TPageInfo &PageInfo = Profile->Page();
    const TPageMillimetres InMillimetres = PageInfo.InMillimetres(CurrentTypeUnit());
    double L = 0, T = 0, R = 0, B = 0;
    // Only outputs with page settings take the profile's margins; CSV, TXT and HTML get fixed
    // ones, and any other output keeps all four at zero.
    if (HasExportTypeFeature(GetExportTypeFeatures(Type), efPageSettings)) {
        L = InMillimetres.Left;
        T = InMillimetres.Top;
        R = InMillimetres.Right;
        B = InMillimetres.Bottom;
    } else if (Type == expCsv) {
        L = T = R = B = CCsvMarginMM;
    } else if (Type == expTxt) {
        R = B = 1;
    } else if (Type == expHtml) {
        L = T = R = B = 5;
    }

    // Defaults are applied first, so each field set below takes precedence over them.
    APage.SetDefaults();
    APage.TitleBeforeHeader = false;
    APage.SetOrientation(PageInfo.Orientation());
    // The profile's paper size is set first; the branch for fitting to columns then replaces the
    // width.
    APage.PaperWidth = InMillimetres.PaperWidth;
    APage.PaperHeight = InMillimetres.PaperHeight;
    if (PageInfo.PaperSize() == PaperSizeFitToColumns || IsGridType(Type)) {
        APage.SetPaperSize(DMPAPER_USER);
        APage.EndlessWidth = false;
        APage.EndlessHeight = IsGridType(Type);
        // FittedPaperWidth gets the columns' total width in millimetres and the sum of the left
        // and right margins.
        APage.PaperWidth = FittedPaperWidth(Profile->Columns().GetColumnsWidthAsMMExt(), L + R);
    } else {
        APage.SetPaperSize(PageInfo.PaperSize());
        APage.EndlessWidth = false;
        // For a real paper size, ReportHelper decides whether the page height is endless.
        APage.EndlessHeight = ReportHelper->IsEndlessPageHeight();
    }
    APage.LeftMargin = L;
    APage.TopMargin = T;
    APage.RightMargin = R;
    APage.BottomMargin = B;
}

// A length in millimetres, in the options' unit to one decimal (none where it is whole), with the decimal separator
// of the user's formats.
QString LengthText(double AMillimetres)
{
    // Rounded to a tenth in the options' unit: 25.43 becomes 25.4 and with a comma separator shows
    // as "25,4"; 25.0 shows as "25".
    const double Value = std::round(ConvertLength(typMillimeter, CurrentTypeUnit(), AMillimetres) * 10) / 10;
    QString Text = QString::number(Value, 'f', Value == std::trunc(Value) ? 0 : 1);
    return Text.replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
}

TfrxMemoView *NewMemo(TfrxComponent *ABand)
{
    auto *Memo = new TfrxMemoView(ABand);
    Memo->CreateUniqueName();
    return Memo;
}

// Why a printer could not begin, in the language now chosen: the file it was to write, or the printer itself.
QString PrinterFailure(const QPrinter &APrinter)
{
    const QString File = APrinter.outputFileName();
    if (!File.isEmpty()) {
        QFile Probe(File);
        const bool Existed = Probe.exists();
        // Append mode leaves an existing file unchanged; a file that opens shows the printer, not
        // the file, failed to begin.
        if (!Probe.open(QIODevice::WriteOnly | QIODevice::Append))
            return TrWithParam(FileNotCreatedText, QDir::toNativeSeparators(File), Probe.errorString());
        Probe.close();
        // Only a file that this probe created is deleted again.
        if (!Existed)
            Probe.remove();
        return TrWithParam(PrinterNotStartedText, QDir::toNativeSeparators(File));
    }
    if (APrinter.printerName().isEmpty())
        return Translated(NoPrinterText);
    return TrWithParam(PrinterNotStartedText, APrinter.printerName());
}

// TColor keeps red in the low byte and blue in the third: 0x00FF0000 is blue.
QColor ToQColor(int32_t AColor) { return QColor(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF); }

// The columns whose values the program writes itself in the user's locale: dates, sizes, counts and other
// numbers, and the numbering.
bool IsFormattedValue(TFileProperty AKind)
{
    switch (GetPropertyValueKind(AKind)) {
    case pvkDateTime:
    case pvkSize:
    case pvkInteger:
        return true;
    default:
        break;
    }
    return AKind == sokNumbering || AKind == sokFileNumbering || AKind == sokFolderNumbering;
}

// The column cells of a folder row or a file row, laid into ABand, and the values they show named in ADataSet:
// the folder level first (the indent reads it), then with an icon its square and the values it is drawn from,
// then one text cell per column, the first one narrowed by the icon's square. The two rows differ only in what
// the caller passes: the cells' names (ANamePrefix plus the column's number), where the cells begin (ATop: a
// folder row below the space between folders, a file row at the band's top) and whether the icon is stretched
// to its square (folder rows) or drawn at its own size (file rows).
void CreateColumnCells(TfrxBand &ABand, TfrxUserDataSet &ADataSet, const TDisplay &ADisplay, bool AShowIcon,
                       const QString &ANamePrefix, double ATop, bool AStretchIcon)
{
    const TColumnInfoList &Columns = Profile->Columns();
    // Without columns the band gets no cells and the data set no fields, not even FolderLevel.
    if (Columns.Count() == 0)
        return;
    ADataSet.Fields << QStringLiteral("FolderLevel");

    // A folder row's cells fill the band below the space between folders; a file row's cells fill
    // the whole band.
    const double CellHeight = ABand.Height - ATop;
    TfrxPictureView *Picture = nullptr;
    double X = 0;
    // The icon square is as wide as the cell is high, so the text cells begin after it.
    if (AShowIcon && ReportHelper->CanShowIcon()) {
        ADataSet.Fields << QStringLiteral("PathForIcon") << QStringLiteral("IsFile");
        Picture = new TfrxPictureView(&ABand);
        Picture->CreateUniqueName();
        Picture->DataSet = &ADataSet;
        Picture->DataField = QStringLiteral("PathForIcon");
        Picture->SetBounds(0, ATop, CellHeight, CellHeight);
        Picture->Stretched = AStretchIcon;
        Picture->TransparentColor = ADisplay.BgColor();
        X = Picture->Width;
    }
    for (int i = 0; i < Columns.Count(); ++i) {
        const TColumnInfo &Column = *Columns.Items(i);
        const QString Field = GetPropertyName(Column.Kind());
        ADataSet.Fields << Field;
        auto *Memo = new TfrxMemoView(&ABand);
        Memo->Name = ANamePrefix + QString::number(i + 1);
        Memo->DataSet = &ADataSet;
        Memo->DataField = Field;
        Memo->GapY = 0;
        // The first column gives up the icon's width so the row keeps the columns' total width: a
        // 120-unit first column beside a 20-unit icon becomes 100. A column narrower than the icon
        // is clamped to 0.
        const double Width = std::max(0.0, Column.WidthAsExtended() - (i == 0 && Picture ? Picture->Width : 0));
        Memo->SetBounds(X, ATop, Width, CellHeight);
        X += Width;
        if (i == 0 && Picture)
            ReportHelper->FormatMemoWithIcon(*Memo, *Picture, ADisplay, Column.Alignment());
        else
            ReportHelper->FormatMemo(*Memo, ADisplay, Column.Alignment());
        // White space columns lose their left border, so no line separates them from the cell
        // before.
        if (Column.Kind() == sokWhiteSpace)
            Memo->Frame.Edit().SetSide(ftLeft, false);
        // Dates and numbers are the program's own forms in the user's locale: each is laid out as one unit.
        if (IsFormattedValue(Column.Kind()))
            Memo->Units = {TfrxTextUnit()};
    }
}

} // namespace

TReportGenerator::TReportGenerator(TfrxReport *AReport, IPrintDialog *APrintDialog)
    : FReport(AReport), FPrintDialog(APrintDialog), FMasterDs(std::make_unique<TfrxUserDataSet>()),
      FDetailDs(std::make_unique<TfrxUserDataSet>()), FDeferred(std::make_unique<QObject>())
{
    if (LanguageManager) {
        LanguageManager->Add(QString::fromUtf8(PageAndTotalText));
        LanguageManager->Add(QString::fromUtf8(TotalText));
        LanguageManager->Add(QString::fromUtf8(NotBuiltText));
        LanguageManager->Add(QString::fromUtf8(NotExportedText));
        LanguageManager->Add(QString::fromUtf8(FileNotCreatedText));
        LanguageManager->Add(QString::fromUtf8(PrinterNotStartedText));
        LanguageManager->Add(QString::fromUtf8(NoPrinterText));
        LanguageManager->Add(QString::fromUtf8(NoRoomText));
    }
    // The report holds this callback until the destructor removes it.
    FReport->OnBeforePrint = [this](TfrxComponent *ASender) { BeforePrint(ASender); };
    if (ActionHandler)
        ActionHandler->AddReceiver(this);
    if (Messenger)
        Messenger->AddReceiver(this);
    FMasterDs->Name = QStringLiteral("MasterDs");
    FDetailDs->Name = QStringLiteral("DetailDs");
    FReport->AddDataSet(FMasterDs.get());
    FReport->AddDataSet(FDetailDs.get());
    // The master navigator starts empty and takes the filter's valid items only when a profile
    // exists; the details navigator is built on top of it.
    FMasterNavigator = std::make_unique<TMasterNavigator>(FMasterDs.get(), QList<TFMInfo *>());
    if (Profile)
        FMasterNavigator->UpdateList(Profile->Filter().FilterInfo().ValidItems());
    FDetailsNavigator = std::make_unique<TDetailsNavigator>(FDetailDs.get(), FMasterNavigator.get());
    FReport->PrepareReport(true);
}

TReportGenerator::~TReportGenerator()
{
    if (ActionHandler)
        ActionHandler->RemoveReceiver(this);
    if (Messenger)
        Messenger->RemoveReceiver(this);
    // Destroying FDeferred first cancels any export or print queued with it as context, so none
    // runs on a generator being torn down.
    FDeferred.reset();
    // The report outlives the generator: it must neither call back into it nor keep its data sets.
    FReport->OnBeforePrint = nullptr;
    // Clear drops the bands that use the data sets before the data sets leave the report; the
    // details navigator goes before the master navigator it was built on.
    Clear();
    FReport->RemoveDataSet(FMasterDs.get());
    FReport->RemoveDataSet(FDetailDs.get());
    FDetailsNavigator.reset();
    FMasterNavigator.reset();
}

void TReportGenerator::OnStateChanged()
{
    if (!ActionStates || ActionStates->ActionToExecute() != ActionStates->GenerateReport.Description())
        return;
    ActionStates->GenerateReport.MarkAsStarted();
    // A new run resets the abort flag left by an earlier stop.
    FAborted = false;
    if (Settings && Settings->RealtimePreview())
        GenerateReport();
    // The action counts as executed even when realtime preview is off and nothing was built.
    ActionStates->GenerateReport.MarkAsExecuted();
}

void TReportGenerator::OnMessage(const TMsgInfo &AMsg)
{
    switch (AMsg.Msg) {
    case msgPrintReport:
        Print();
        break;
    case msgAbortReport:
        // Only a build is stopped: an export under way writes its file to the end.
        if (FExporting)
            break;
        // A running engine is stopped; during the width calculation FStopWidths makes the event
        // pump answer false; otherwise the message does nothing.
        if (FReport->IsRunning()) {
            FAborted = true;
            FReport->Stop();
        } else if (FCalculatingWidths) {
            FAborted = true;
            FStopWidths = true;
        }
        break;
    default:
        break;
    }
}

void TReportGenerator::Clear()
{
    // The pointers and FComplete are reset only when FReport->Clear() answers true; otherwise they
    // are kept unchanged.
    if (!FReport->Clear())
        return;
    FComplete = false;
    FDataPage = nullptr;
    FReportPage = nullptr;
    FReportTitle = nullptr;
    FColumnHeader = nullptr;
    FMasterData = nullptr;
    FDetailsData = nullptr;
    FPageHeader = nullptr;
    FPageFooter = nullptr;
}

// An export runs the engine too; that run counts as exporting, not as building.
bool TReportGenerator::Building() const { return FCalculatingWidths || (FReport->IsRunning() && !FExporting); }

void TReportGenerator::StopBuild()
{
    FAborted = true;
    FStopWidths = FCalculatingWidths;
    FReport->Stop();
    // Marking GenerateReport as planned lets the scheduler run the build again later.
    if (ActionStates)
        ActionStates->GenerateReport.MarkAsPlanned();
}

bool TReportGenerator::CalculateColumnWidths()
{
    // Without a messenger no widths are computed and the build goes on; false comes only from an
    // abort during the calculation.
    if (!Messenger)
        return true;
    // The scope resets the flags and unhooks the pump on every way out, so a later abort is not
    // taken for one during a width calculation, and the pump, which holds the local timer, is
    // never called after this returns.
    struct TScope {
        TReportGenerator &G;
        explicit TScope(TReportGenerator &AG) : G(AG)
        {
            G.FCalculatingWidths = true;
            G.FStopWidths = false;
        }
        ~TScope()
        {
            G.FCalculatingWidths = false;
            if (WidthCalculator)
                WidthCalculator->SetEventPump({});
        }
    } Scope(*this);
    QElapsedTimer Since;
    Since.start();
    const int Interval = FReport->EngineOptions.ProcessEventsInterval;
    if (WidthCalculator)
        WidthCalculator->SetEventPump([this, &Since, Interval] {
            if (QCoreApplication::instance() && Since.elapsed() >= Interval) {
                QCoreApplication::processEvents();
                Since.restart();
            }
            return !FStopWidths;
        });
    Messenger->InformReceivers(msgCalcColumnWidths);
    return !FStopWidths;
}

void TReportGenerator::GenerateReport()
{
    // The export holds the prepared pages; it builds the preview again when it has written them.
    if (FExporting)
        return;
    // A request during a build builds nothing: it stops the running build, with FAborted keeping
    // that build from being shown and FStopWidths ending a width calculation.
    if (Building()) {
        FAborted = true;
        FStopWidths = FCalculatingWidths;
        return;
    }
    Clear();
    // An aborted width calculation leaves the report cleared and FComplete false.
    if (!CalculateColumnWidths()) {
        FComplete = false;
        return;
    }
    FMasterNavigator->UpdateList(Profile->Filter().FilterInfo().ValidItems());

    // The order matters: CreateFolderSummary changes FMasterData, and the title, header and footer
    // take FReportPage's printable width, so the page and the folder band must exist first.
    FDataPage = new TfrxDataPage(FReport);
    FDataPage->Name = QStringLiteral("DataPage1");
    CreateReportPage();
    CreateReportTitle();
    CreateColumnHeader();
    CreateMasterData();
    CreateFolderSummary();
    CreateDetailData();
    CreatePageHeader();
    CreatePageFooter();

    // Both row counters start at 1 for each build, so BeforePrint gives the first row of each band
    // BgColor.
    FFileRowIndex = 1;
    FFolderRowIndex = 1;
    // The preview takes the pages only when they are shown, so it never repaints a half-built report.
    FComplete = FReport->PrepareReport(true);
    // A build stopped by an abort message or by a nested GenerateReport is not shown.
    if (!FAborted)
        FReport->ShowPreparedReport();
}

bool TReportGenerator::ExportReport(const QString &AFileName, TOutputTarget AOutputTarget,
                                    TExistingExportFile AExisting, const TExportDone &ADone)
{
    if (FExporting || Building()) {
        // Called from inside a running build (stopped here) or export (left to finish): run once it has unwound.
        if (!FExporting)
            StopBuild();
        // The lambda copies every argument; with FDeferred as its context the call is dropped if
        // the generator is destroyed first.
        QTimer::singleShot(0, FDeferred.get(), [this, AFileName, AOutputTarget, AExisting, ADone] {
            ExportReport(AFileName, AOutputTarget, AExisting, ADone);
        });
        // False here means the export was put off, not that it failed; ADone is then called only
        // by the later run.
        return false;
    }
    FExportErrors.clear();
    // A page without room would be written as blank pages: nothing is written, and the old file stays.
    if (const QString NoRoom = PageWithoutRoomText(); !NoRoom.isEmpty()) {
        FExportErrors << NoRoom;
        if (ADone)
            ADone(false, FExportErrors);
        return false;
    }
    // A preview already built in realtime is reused; otherwise, or after an incomplete build, the
    // report is built now.
    if (!(Settings && Settings->RealtimePreview()) || !FComplete)
        GenerateReport();
    bool Result = false;
    if (!FComplete) {
        FExportErrors << Translated(NotBuiltText);
    } else {
        const bool CommandMode = ParamManager && ParamManager->ParamType() == ptCmdMode;
        bool Open = false;
        if (AOutputTarget == otgFile)
            Open = !CommandMode && Options && Options->OpenAfterExport();
        // Only errors appended by this export are reported: with 3 errors before and 5 after, the
        // last 2.
        const qsizetype ErrorsBefore = FReport->Errors.size();
        {
            FExporting = true;
            // The guard clears FExporting on every way out of this block, a thrown exception
            // included.
            const auto Done = qScopeGuard([this] { FExporting = false; });
            Result = Settings->FrExport().ExportReport(FReport, AFileName, Profile->ExportType(), Open, AExisting);
        }
        if (!Result) {
            // std::min keeps the start within the list should the export have shortened it.
            FExportErrors = FReport->Errors.mid(std::min(ErrorsBefore, FReport->Errors.size()));
            if (FExportErrors.isEmpty())
                FExportErrors << Translated(NotExportedText);
        }
        // The fresh build is for the preview; command mode shows none and ends after its export.
        if (!CommandMode)
            GenerateReport();
    }
    if (ADone)
        ADone(Result, FExportErrors);
    return Result;
}

void TReportGenerator::Print()
{
    if (FExporting || Building()) {
        if (!FExporting)
            StopBuild();
        QTimer::singleShot(0, FDeferred.get(), [this] { Print(); });
        return;
    }
    if (const QString NoRoom = PageWithoutRoomText(); !NoRoom.isEmpty()) {
        ShowMessageDlg(NoRoom, mtError);
        return;
    }
    if (!(Settings && Settings->RealtimePreview()) || !FComplete)
        GenerateReport();
    if (!FComplete || !FPrintDialog)
        return;
    // The dialog is offered at least one page, even for a report with none.
    const int Pages = std::max(1, FReport->PreviewPages()->Count());
    if (!FPrintDialog->Execute(1, Pages))
        return;
    TfrxPrintOptions &Options = FReport->PrintOptions;
    Options.Printer = FPrintDialog->PrinterName();
    Options.Copies = FPrintDialog->Copies();
    // No range prints every page; a range of one page becomes "3", any other "2-5".
    if (!FPrintDialog->PrintRange())
        Options.PageNumbers.clear();
    else if (FPrintDialog->FromPage() == FPrintDialog->ToPage())
        Options.PageNumbers = QString::number(FPrintDialog->FromPage());
    else
        Options.PageNumbers =
            QString::number(FPrintDialog->FromPage()) + QLatin1Char('-') + QString::number(FPrintDialog->ToPage());
    Options.Collate = FPrintDialog->Collate();
    if (!FPrintDialog->Duplex())
        Options.Duplex = dmSimplex;
    else
        Options.Duplex = Profile->Page().Orientation() == poLandscape ? dmHorizontal : dmVertical;
    // The engine's own dialog is turned off because the choices were just taken from FPrintDialog.
    Options.ShowDialog = false;
    QPrinter *Printer = FPrintDialog->Printer();
    // A message is shown only when the engine reports that the printer did not begin; other
    // failures show nothing here.
    if (!FReport->Print(Printer) && FReport->PrinterNotStarted() && Printer)
        ShowMessageDlg(PrinterFailure(*Printer), mtError);
    // The report is built again after printing, whether or not the print succeeded.
    GenerateReport();
}

// ---- the build -----------------------------------------------------------------------------------------------

QString PageWithoutRoomText()
{
    // Outputs without page settings, or a missing profile or helper, give empty text, which
    // callers take as room.
    if (!Profile || !ReportHelper ||
        !HasExportTypeFeature(GetExportTypeFeatures(Profile->ExportType()), efPageSettings))
        return QString();
    // A page of its own runs the same setup as the build, so the check sees the paper and margins
    // the build will use.
    TfrxReportPage Page;
    SetUpReportPage(Page);
    // A file row's height in report units, turned into millimetres to compare with the paper.
    const double Line =
        ReportHelper->GetRowHeight(Profile->PeInfoDict().PeInfoFileInfo()->Display().Font()) / ReportUnitsPerMillimetre;
    const double Width = Page.PaperWidth - Page.LeftMargin - Page.RightMargin;
    const double Height = Page.PaperHeight - Page.TopMargin - Page.BottomMargin;
    // There is room when one row fits across and, unless the height is endless, down: 297 mm of
    // paper with 150 mm top and bottom margins leaves -3 mm, room for no row.
    if (Width >= Line && (Page.EndlessHeight || Height >= Line))
        return QString();
    const QString Unit = QLatin1Char(' ') + GetTypeUnitName(CurrentTypeUnit(), /*AShort=*/true);
    const QString Paper = LengthText(Page.PaperWidth) + QStringLiteral(" × ") + LengthText(Page.PaperHeight) + Unit;
    // Margins are shown as the profile holds them, in the order left, right, top, bottom that the
    // message uses; the paper is converted from millimetres.
    const TPageMargins &M = Profile->Page().Margins();
    const QString Margins = QStringList{QString::number(M.Left()), QString::number(M.Right()), QString::number(M.Top()),
                                        QString::number(M.Bottom())}
                                .join(QStringLiteral(", ")) +
                            Unit;
    return TrWithParam(NoRoomText, Paper, Margins);
}

void TReportGenerator::CreateReportPage()
{
    auto *Page = new TfrxReportPage(FReport);
    FReportPage = Page;
    Page->Name = QStringLiteral("ReportPage1");
    SetUpReportPage(*Page);
}

void TReportGenerator::CreateReportTitle()
{
    const TTitleInfo &Title = *Profile->PeInfoDict().PeInfoTitle();
    const int Space = Profile->VerticalPESpace();
    auto *Band = new TfrxReportTitle(FReportPage);
    FReportTitle = Band;
    Band->Name = QStringLiteral("ReportTitle1");
    Band->Top = 0;
    // One row per title line plus the vertical space, which the memo leaves free below itself.
    Band->Height = ReportHelper->GetRowHeight(Title.Display().Font()) * Title.GetRowCount() + Space;
    Band->Visible = Title.Checked();
    TfrxMemoView *Memo = NewMemo(Band);
    Memo->Align = baWidth;
    Memo->SetText(ReportHelper->GetFormattedReportTitle(&Memo->Units));
    Memo->SetBounds(0, 0, FReportPage->PrintableWidth(), Band->Height - Space);
    ReportHelper->FormatMemo(*Memo, Title.Display(), taLeftJustify);
}

void TReportGenerator::CreateColumnHeader()
{
    const TColumnHeaderInfo &Header = *Profile->PeInfoDict().PeInfoColumnHeader();
    auto *Band = new TfrxColumnHeader(FReportPage);
    FColumnHeader = Band;
    Band->Name = QStringLiteral("ColumnHeader1");
    Band->Top = 0;
    Band->Height = ReportHelper->GetRowHeight(Header.Display().Font());
    // The header is hidden when the filter has no valid items, the list the master navigator
    // reads.
    Band->Visible = Header.Checked() && !Profile->Filter().FilterInfo().ValidItems().empty();
    double X = 0;
    const TColumnInfoList &Columns = Profile->Columns();
    for (int i = 0; i < Columns.Count(); ++i) {
        const TColumnInfo &Column = *Columns.Items(i);
        TfrxMemoView *Memo = NewMemo(Band);
        // A white space column shows a single blank instead of its caption.
        Memo->SetText(Column.Kind() == sokWhiteSpace ? QStringLiteral(" ") : Column.Caption());
        Memo->SetBounds(X, 0, Column.WidthAsExtended(), Band->Height);
        ReportHelper->FormatMemo(*Memo, Header.Display(), Column.Alignment());
        if (Column.Kind() == sokWhiteSpace)
            Memo->Frame.Edit().SetSide(ftLeft, false);
        X += Column.WidthAsExtended();
    }
}

void TReportGenerator::CreateMasterData()
{
    const TFolderInfo &Folder = *Profile->PeInfoDict().PeInfoFolderInfo();
    const int VSpace = ReportHelper->GetVSpaceBetweenFolders();
    auto *Band = new TfrxMasterData(FReportPage);
    FMasterData = Band;
    Band->Name = QStringLiteral("MasterData1");
    Band->DataSet = FMasterDs.get();
    // One folder row plus the space between folders; CreateColumnCells leaves that space above the
    // cells by taking VSpace as ATop.
    Band->Height = ReportHelper->GetRowHeight(Folder.Display().Font()) + VSpace;
    Band->PrintIfDetailEmpty = true;
    Band->Visible = Folder.Checked();
    // Fields are cleared on each build and added again in cell order by CreateColumnCells and
    // CreateFolderSummary.
    FMasterDs->Fields.clear();
    // Without folder rows the band carries no cells (the folder summary may still add its own).
    if (!Folder.Checked())
        return;
    CreateColumnCells(*Band, *FMasterDs, Folder.Display(), Folder.ShowIcon(), QStringLiteral("memoMaster"), VSpace,
                      true);
}

void TReportGenerator::CreateFolderSummary()
{
    const TFolderSummaryInfo &Summary = *Profile->PeInfoDict().PeInfoFolderSummary();
    if (!Summary.Checked())
        return;
    const TFolderInfo &Folder = *Profile->PeInfoDict().PeInfoFolderInfo();
    const int VSpace = ReportHelper->GetVSpaceBetweenFolders();
    const int SummaryHeight = ReportHelper->GetRowHeight(Summary.Display().Font());
    // A summary makes the folder band visible even with folder rows off; the band then holds only
    // the space and the summary row.
    FMasterData->Visible = true;
    if (Folder.Checked())
        FMasterData->Height += SummaryHeight;
    else
        FMasterData->Height = VSpace + SummaryHeight;
    FMasterDs->Fields << QStringLiteral("Summary");
    auto *Memo = new TfrxMemoView(FMasterData);
    Memo->Name = QStringLiteral("memoSummary");
    Memo->DataSet = FMasterDs.get();
    Memo->DataField = QStringLiteral("Summary");
    Memo->GapY = 0;
    // Below the folder row and its space, the memo is SummaryHeight high; without folder rows it
    // starts at 0 and fills the band, space included: with VSpace 6 and SummaryHeight 18 it is 24
    // high.
    const double Top = Folder.Checked() ? ReportHelper->GetRowHeight(Folder.Display().Font()) + VSpace : 0;
    Memo->SetBounds(0, Top, Profile->Columns().GetTotalColumnsWidth(), FMasterData->Height - Top);
    ReportHelper->FormatMemo(*Memo, Summary.Display(), taLeftJustify);
}

void TReportGenerator::CreateDetailData()
{
    const TFileInfo &File = *Profile->PeInfoDict().PeInfoFileInfo();
    auto *Band = new TfrxDetailData(FReportPage);
    FDetailsData = Band;
    Band->Name = QStringLiteral("DetailData1");
    Band->DataSet = FDetailDs.get();
    Band->Height = ReportHelper->GetRowHeight(File.Display().Font());
    Band->PrintIfDetailEmpty = true;
    Band->Visible = File.Checked();
    FDetailDs->Fields.clear();
    // Unlike the folder band, the file band gets its cells even while its rows are not shown.
    CreateColumnCells(*Band, *FDetailDs, File.Display(), File.ShowIcon(), QStringLiteral("memoDetails"), 0, false);
}

void TReportGenerator::CreatePageHeader()
{
    const THeaderInfo &Header = *Profile->PeInfoDict().PeInfoHeader();
    // When unchecked, or when the export type allows no page header, no band is made and
    // FPageHeader stays null.
    if (!Header.Checked() || !GetAllowedPageElements(Profile->ExportType()).Contains(peHeader))
        return;
    const int Space = Profile->VerticalPESpace();
    auto *Band = new TfrxPageHeader(FReportPage);
    FPageHeader = Band;
    Band->Name = QStringLiteral("Header1");
    Band->Top = 0;
    Band->Height = ReportHelper->GetRowHeight(Header.Display().Font()) + Space;
    Band->PrintOnFirstPage = Header.PrintOnFirstPage();
    TfrxMemoView *Memo = NewMemo(Band);
    Memo->SetText(Header.HeaderText());
    Memo->Align = baWidth;
    Memo->SetBounds(0, 0, FReportPage->PrintableWidth(), Band->Height - Space);
    ReportHelper->FormatMemo(*Memo, Header.Display(), taCenter);
}

void TReportGenerator::CreatePageFooter()
{
    const TFooterInfo &Footer = *Profile->PeInfoDict().PeInfoFooter();
    const TExportType Type = Profile->ExportType();
    if (!Footer.Checked() || !GetAllowedPageElements(Type).Contains(peFooter))
        return;
    const int Space = Profile->VerticalPESpace();
    const double PageWidth = FReportPage->PrintableWidth();
    auto *Band = new TfrxPageFooter(FReportPage);
    FPageFooter = Band;
    Band->Name = QStringLiteral("Footer1");
    Band->Top = 0;
    Band->Height = ReportHelper->GetRowHeight(Footer.Display().Font()) + Space;

    TfrxMemoView *Text = NewMemo(Band);
    Text->SetText(Footer.FooterText());
    Text->Align = baLeft;
    // The text takes 80 % of the printable width and the page count the other 20 %.
    Text->SetBounds(0, Space, PageWidth * 0.8, Band->Height - Space);
    ReportHelper->FormatMemo(*Text, Footer.Display(), taLeftJustify);

    const TFooterPageCountType Kind = TFRExport::GetFooterPageCountType(Type);
    TfrxMemoView *Count = NewMemo(Band);
    // [Page#] and [TotalPages#] go in as parameters, so the translated text keeps the engine's
    // fields as they are.
    if (Kind == fpcPageAndTotal)
        Count->SetText(TrWithParam(PageAndTotalText, QStringLiteral("[Page#]"), QStringLiteral("[TotalPages#]")));
    else if (Kind == fpcTotal)
        Count->SetText(TrWithParam(TotalText, QStringLiteral("[TotalPages#]")));
    Count->Align = baRight;
    Count->SetBounds(PageWidth, Space, PageWidth * 0.2, Band->Height - Space);
    // The count shows only when the footer asks for it and the export type has a page count form.
    Count->Visible = Footer.ShowPageCount() && Kind != fpcNone;
    ReportHelper->FormatMemo(*Count, Footer.Display(), taRightJustify);

    // Without a count the text is aligned to the whole width and centred; with one, the two cells
    // drop the border between them.
    if (!Count->Visible) {
        Text->Align = baWidth;
        ReportHelper->FormatMemo(*Text, Footer.Display(), taCenter);
    } else {
        Text->Frame.Edit().SetSide(ftRight, false);
        Count->Frame.Edit().SetSide(ftLeft, false);
    }
}

// ---- row decoration ------------------------------------------------------------------------------------------

void TReportGenerator::BeforePrint(TfrxComponent *ASender)
{
    // The engine calls this for each component it prints; only the two data bands and the icon
    // pictures are handled.
    const bool IsFolderBand = ASender == FMasterData;
    if (!IsFolderBand && ASender != FDetailsData) {
        // A text view is never a picture: most calls are for one and end here.
        if (typeid(*ASender) == typeid(TfrxMemoView))
            return;
        if (auto *Picture = frxAs<TfrxPictureView>(ASender))
            if (Picture->IsDataField() && Picture->DataField == QLatin1String("PathForIcon"))
                DecoratePicture(*Picture);
        return;
    }
    auto &Band = static_cast<TfrxBand &>(*ASender);
    const TPeInfoDict &Pe = Profile->PeInfoDict();
    const TDisplay &Display = IsFolderBand ? Pe.PeInfoFolderInfo()->Display() : Pe.PeInfoFileInfo()->Display();
    int32_t &RowIndex = IsFolderBand ? FFolderRowIndex : FFileRowIndex;
    // Colours change only when the two colours differ: odd rows take BgColor and even rows
    // AlternateBgColor, so rows 1, 2, 3 get Bg, Alt, Bg.
    if (Display.BgColor() != Display.AlternateBgColor()) {
        const int32_t Colour = RowIndex % 2 != 0 ? Display.BgColor() : Display.AlternateBgColor();
        for (const auto &Object : Band.Objects())
            if (auto *Memo = dynamic_cast<TfrxMemoView *>(Object.get()))
                Memo->Color = Colour;
    }
    // The counter advances for every row, even when both colours are the same.
    ++RowIndex;
    if (ReportHelper->CanIndent())
        IndentBand(Band, IsFolderBand);
}

void TReportGenerator::DecoratePicture(TfrxPictureView &APicture)
{
    const bool IsFile = APicture.DataSet->Value(QStringLiteral("IsFile")).toBool();
    const TPeInfoDict &Pe = Profile->PeInfoDict();
    QImage Icon;
    int32_t Colour;
    if (IsFile) {
        const TDisplay &Display = Pe.PeInfoFileInfo()->Display();
        // The parity is the reverse of BeforePrint's, which advances the counter after colouring
        // its band: a picture decorated after its band sees the advanced counter, and so the same
        // colour.
        const bool Odd = FFileRowIndex % 2 != 0;
        Colour = Odd ? Display.AlternateBgColor() : Display.BgColor();
        if (ExtImages) {
            const int Index =
                ExtImages->GetFileImageIndex(APicture.DataSet->Value(QStringLiteral("PathForIcon")).toString());
            // No icon could be loaded at all: the square keeps only the row colour.
            Icon = Odd ? ExtImages->AlternateList().Image(Index) : ExtImages->List().Image(Index);
        }
    } else {
        const TDisplay &Display = Pe.PeInfoFolderInfo()->Display();
        Colour = FFolderRowIndex % 2 != 0 ? Display.AlternateBgColor() : Display.BgColor();
        if (ExtImages)
            Icon = ExtImages->FolderBmp();
    }
    // The side is the picture's width rounded, at least 1; the icon is centred, so one larger than
    // the square is cut evenly: side 20 and icon 24 draw from -2.
    const int Side = std::max(1, int(std::nearbyint(APicture.Width)));
    QImage Square(Side, Side, QImage::Format_ARGB32);
    // Too large for the memory: the cell stays without a picture.
    if (Square.isNull()) {
        APicture.Picture = QImage();
        return;
    }
    Square.fill(ToQColor(Colour));
    if (!Icon.isNull()) {
        QPainter Painter(&Square);
        Painter.drawImage((Side - Icon.width()) / 2, (Side - Icon.height()) / 2, Icon);
    }
    APicture.Picture = Square;
}

void TReportGenerator::IndentBand(TfrxBand &ABand, bool AIsFolderBand)
{
    const TColumnInfoList &Columns = Profile->Columns();
    if (Columns.Count() == 0 || !ABand.DataSet)
        return;
    // Indent = folder level times the profile's indent step: level 2 with a step of 10 moves the
    // first cell 20 to the right.
    const double Indent = ABand.DataSet->Value(QStringLiteral("FolderLevel")).toInt() * double(Profile->Indent());
    const double FirstWidth = Columns.Items(0)->WidthAsExtended();
    const TPeInfoDict &Pe = Profile->PeInfoDict();
    const bool HasIcon = (AIsFolderBand ? Pe.PeInfoFolderInfo()->ShowIcon() : Pe.PeInfoFileInfo()->ShowIcon()) &&
                         ReportHelper->CanShowIcon();
    // Only the objects up to and including the first memo move. A picture keeps its width and the
    // memo after it is narrowed to end where the first column ends; without a picture the first
    // memo loses the indent.
    double X = ABand.Left + Indent;
    for (int i = 0; i < ABand.ObjectCount(); ++i) {
        TfrxComponent *Object = ABand.Object(i);
        const bool IsPicture = dynamic_cast<TfrxPictureView *>(Object) != nullptr;
        Object->Left = X;
        if (i == 0 && !(HasIcon && IsPicture))
            Object->Width = std::max(0.0, FirstWidth - Indent);
        else if (i > 0)
            Object->Width = std::max(0.0, FirstWidth - X);
        X += Object->Width;
        if (dynamic_cast<TfrxMemoView *>(Object))
            break;
    }
    // The summary runs from the indent to the end of the last column.
    if (TfrxComponent *Summary = ABand.FindObject(QStringLiteral("memoSummary"))) {
        Summary->Left = ABand.Left + Indent;
        Summary->Width = std::max(0.0, Columns.GetTotalColumnsWidth() - Indent);
    }
}
