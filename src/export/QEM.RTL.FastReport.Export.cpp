/*
 * Turns a prepared report into a file. TFRExport holds one settings object per format.
 * ExportReport asks the virtual CreateWriter for a writer built from those settings, sets the
 * writer's file name, dialog switch and existing-file handling, and lets the report run it. When
 * no writer exists, a translated message goes into the report's error list and no export runs.
 * TCSVInfo keeps a delimiter kind and a free text that counts only for cdtOther, and registers a
 * text form for the kind once per process. The spreadsheet probe is one function for the whole
 * process, shared by every driver and asked only in the constructor.
 */
#include "QEM.RTL.FastReport.Export.h"

#include "QEM.RTL.PublishedProperties.h"
#include "ReportEngine.h"
#include "frxExportCSV.h"
#include "frxExportHTML.h"
#include "frxExportPDF.h"
#include "frxExportText.h"
#include "frxExportXLS.h"
#include "frxExportXML.h"

#include <QGuiApplication>
#include <QWindow>

#include <mutex>

namespace {

// %s1 receives FormatName of the type. RegisterFastReportExportTexts adds the same text to the
// language manager so that it can be translated.
const char *const NoWriterText = "Der Export im Format %s1 ist nicht verfügbar.";

std::function<bool()> &ExcelProbe()
{
    // A function-local static gives one probe for the whole process, made on first use, so
    // SetExcelProbe and IsExcelInstalled always reach the same object.
    static std::function<bool()> Probe;
    return Probe;
}

// Whether the application shows a window (the main window; command mode shows none).
bool MainWindowShown()
{
    // Without a QGuiApplication, topLevelWindows cannot be asked, so no window counts as shown.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QWindowList Windows = QGuiApplication::topLevelWindows();
    return std::any_of(Windows.begin(), Windows.end(), [](const QWindow *AWindow) { return AWindow->isVisible(); });
}

void RegisterCsvDelimTypeTextForm()
{
    static std::once_flag Once;
    // call_once limits the registration to one per process, although every TCSVInfo constructor
    // calls this.
    std::call_once(Once, [] {
        RegisterPropertyTextForm(
            QMetaType::fromType<TCsvDelimType>(),
            {[](const QVariant &AValue) { return GetCsvDelimTypeName(AValue.value<TCsvDelimType>()); },
             [](const QString &AText, QVariant &AValue) {
                 // AValue is written only when the name is known, so an unknown text keeps the old
                 // kind and yields false.
                 bool Ok = false;
                 const TCsvDelimType Type = CsvDelimTypeFromName(AText, &Ok);
                 if (Ok)
                     AValue = QVariant::fromValue(Type);
                 return Ok;
             }});
    });
}

QString FormatName(TExportType AType)
{
    switch (AType) {
    case expCsv:
        return QStringLiteral("CSV");
    case expPdf:
        return QStringLiteral("PDF");
    case expXls:
        return QStringLiteral("XLS");
    case expTxt:
        return QStringLiteral("TXT");
    case expHtml:
        return QStringLiteral("HTML");
    case expXml:
        return QStringLiteral("Excel-XML");
    case expNone:
        break;
    }
    // Only expNone reaches this fallback to the general type name. expXml is shown as Excel-XML
    // rather than XML.
    return GetExportTypeName(AType);
}

} // namespace

// ---- TCSVInfo ------------------------------------------------------------------------------------------------

TCSVInfo::TCSVInfo(TLanguageType ALanguage) : FDelimType(ALanguage == lngDe ? cdtSemicolon : cdtComma)
{
    // The registration comes first, so this object's kind can be read and written as a name from
    // the start.
    RegisterCsvDelimTypeTextForm();
    // FDelimiter starts as the kind's delimiter, so a later switch to cdtOther still has a usable
    // text.
    FDelimiter = GetCsvDelimiter(FDelimType);
}

void TCSVInfo::Assign(const TCSVInfo &ASource)
{
    // Delimiter reads the kind's delimiter unless the kind is cdtOther: the user's own text is copied as it is.
    AssignPublishedProperties(*this, ASource, {"Delimiter"});
    // The published copy skips Delimiter because its getter yields the kind's delimiter. Copying
    // the field keeps the source's own text whatever its kind.
    FDelimiter = ASource.FDelimiter;
}

QString TCSVInfo::Delimiter() const { return FDelimType == cdtOther ? FDelimiter : GetCsvDelimiter(FDelimType); }

// ---- TPdfInfo ------------------------------------------------------------------------------------------------

void TPdfInfo::Assign(const TPdfInfo &ASource)
{
    FDescription.Assign(ASource.FDescription);
    FDisplay.Assign(ASource.FDisplay);
    FOtherSettings.Assign(ASource.FOtherSettings);
}

// ---- TFRExport -----------------------------------------------------------------------------------------------

TFRExport::TFRExport(TLanguageType ACsvLanguage)
    : FXLSInfo(std::make_unique<TXLSInfo>()), FPdfInfo(std::make_unique<TPdfInfo>()),
      FCSVInfo(std::make_unique<TCSVInfo>(ACsvLanguage)), FHTMLInfo(std::make_unique<THTMLInfo>()),
      FXMLInfo(std::make_unique<TXMLInfo>()), FExcelInstalled(IsExcelInstalled())
{
}

TFRExport::~TFRExport() = default;

bool TFRExport::IsExcelInstalled()
{
    const std::function<bool()> &Probe = ExcelProbe();
    // With no probe set, XLS export counts as available.
    if (!Probe)
        return true; // the spreadsheet writer is part of the program
    try {
        return Probe();
    } catch (...) {
        return false;
    }
}

void TFRExport::SetExcelProbe(std::function<bool()> AProbe) { ExcelProbe() = std::move(AProbe); }

bool TFRExport::ShowStyle(TExportType AExportType) const
{
    switch (AExportType) {
    case expPdf:
        return true;
    case expXls:
        // PDF always applies styles. CSV, TXT and expNone fall through to false.
        return FXLSInfo->ExportStyles;
    case expHtml:
        return FHTMLInfo->ExportStyles;
    case expXml:
        return FXMLInfo->ExportStyles;
    case expNone:
    case expCsv:
    case expTxt:
        break;
    }
    return false;
}

TFooterPageCountType TFRExport::GetFooterPageCountType(TExportType AExportType)
{
    return AExportType == expPdf ? fpcPageAndTotal : fpcNone;
}

bool TFRExport::ExportReport(TfrxReport *AReport, const QString &AFileName, TExportType AType, bool AOpen,
                             TExistingExportFile AExisting) const
{
    // Nothing to do counts as success: expNone or a null report returns true without creating a
    // writer.
    if (AType == expNone || !AReport)
        return true;
    const std::unique_ptr<TfrxCustomExportFilter> Writer = CreateWriter(AType, AOpen);
    if (!Writer) {
        // The format's display name fills the message, e.g. "PDF" for expPdf.
        AReport->Errors << LanguageManager->GetWithParam(QString::fromUtf8(NoWriterText), FormatName(AType));
        return false;
    }
    Writer->FileName = AFileName;
    // The dialog is off, so the writer runs with the driver's settings alone.
    Writer->ShowDialog = false;
    Writer->ExistingFile = AExisting;
    return AReport->Export(Writer.get());
}

QStringList TFRExport::HtmlHeadLines()
{
    return {
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"),
        QStringLiteral("<html><head>"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"),
        QStringLiteral("<meta name=Generator content=\"Quillon\">"),
    };
}

std::unique_ptr<TfrxCustomExportFilter> TFRExport::CreateWriter(TExportType AType, bool AOpen) const
{
    switch (AType) {
    case expCsv:
        return CreateCsvExportFilter(FCSVInfo->Delimiter(), FCSVInfo->ForcedQuotes(), AOpen);
    case expTxt:
        return CreateTextExportFilter(AOpen);
    case expPdf: {
        const TPdfInfo &Pdf = *FPdfInfo;
        TfrxPDFSettings Settings;
        // The description's Creator becomes the PDF author. Producer is not passed on.
        Settings.Author = Pdf.Description().Creator;
        Settings.Keywords = Pdf.Description().Keywords;
        Settings.Subject = Pdf.Description().Subject;
        Settings.Title = Pdf.Description().Title;
        Settings.FitWindow = Pdf.Display().FitWindow;
        Settings.CenterWindow = Pdf.Display().CenterWindow;
        Settings.HideMenubar = Pdf.Display().HideMenubar;
        Settings.HideToolbar = Pdf.Display().HideToolbar;
        Settings.HideWindowUI = Pdf.Display().HideWindowUI;
        Settings.Compressed = Pdf.OtherSettings().Compressed;
        Settings.OpenAfterExport = AOpen;
        return CreatePdfExportFilter(Settings);
    }
    case expXls:
        // Whether a window is visible is checked anew each time an XLS writer is made.
        return CreateXlsExportFilter(FXLSInfo->ExportStyles, AOpen, MainWindowShown());
    case expHtml:
        return CreateHtmlExportFilter(FHTMLInfo->Centered, FHTMLInfo->ExportStyles, HtmlHeadLines(), AOpen);
    case expXml:
        return CreateXmlExportFilter(FXMLInfo->ExportStyles, AOpen);
    case expNone:
        break;
    }
    // No writer comes back for expNone, and ExportReport turns that into an error entry.
    return nullptr;
}

void RegisterFastReportExportTexts() { LanguageManager->Add(QString::fromUtf8(NoWriterText)); }
