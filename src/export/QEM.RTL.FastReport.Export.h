#pragma once

// The export driver: one settings object per output format, and the single entry through which a prepared
// report becomes a file. It also answers, per export type, whether display styles apply and which page count
// the footer shows.

#include "QEM.RTL.CSV.h"
#include "QEM.RTL.FastReport.Types.h"
#include "QEM.RTL.Translation.h"
#include "ReportExportFilter.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TfrxCustomExportFilter;
class TfrxReport;

class TCSVInfo {
    Q_GADGET
    Q_PROPERTY(TCsvDelimType DelimType READ DelimType WRITE SetDelimType)
    Q_PROPERTY(QString Delimiter READ Delimiter WRITE SetDelimiter)
    Q_PROPERTY(bool ForcedQuotes READ ForcedQuotes WRITE SetForcedQuotes)

public:
    // ";" for German, "," otherwise: the list separator a spreadsheet of that language expects.
    explicit TCSVInfo(TLanguageType ALanguage = TLanguageManager::GetSystemLanguageType());
    void Assign(const TCSVInfo &ASource);

    TCsvDelimType DelimType() const { return FDelimType; }
    void SetDelimType(TCsvDelimType AValue) { FDelimType = AValue; }
    // The user's own text for cdtOther, the kind's delimiter for every other kind.
    QString Delimiter() const;
    // Sets the user's own text.
    void SetDelimiter(const QString &AValue) { FDelimiter = AValue; }
    bool ForcedQuotes() const { return FForcedQuotes; }
    void SetForcedQuotes(bool AValue) { FForcedQuotes = AValue; }

private:
    TCsvDelimType FDelimType = cdtComma;
    QString FDelimiter;
    bool FForcedQuotes = false;
};

class TXLSInfo {
    Q_GADGET
    Q_PROPERTY(bool ExportStyles MEMBER ExportStyles)
    Q_PROPERTY(bool PageBreaks MEMBER PageBreaks)
    Q_PROPERTY(bool GridLines MEMBER GridLines)

public:
    void Assign(const TXLSInfo &ASource) { *this = ASource; }

    bool ExportStyles = true;
    // Stored, but the writer keeps its own values for these two.
    bool PageBreaks = false;
    bool GridLines = true;
};

class THTMLInfo {
    Q_GADGET
    Q_PROPERTY(bool Centered MEMBER Centered)
    Q_PROPERTY(bool ExportStyles MEMBER ExportStyles)

public:
    void Assign(const THTMLInfo &ASource) { *this = ASource; }

    bool Centered = false;
    bool ExportStyles = true;
};

class TXMLInfo {
    Q_GADGET
    Q_PROPERTY(bool ExportStyles MEMBER ExportStyles)

public:
    void Assign(const TXMLInfo &ASource) { *this = ASource; }

    bool ExportStyles = true;
};

class TPdfDescription {
    Q_GADGET
    Q_PROPERTY(QString Title MEMBER Title)
    Q_PROPERTY(QString Subject MEMBER Subject)
    Q_PROPERTY(QString Creator MEMBER Creator)
    Q_PROPERTY(QString Keywords MEMBER Keywords)
    Q_PROPERTY(QString Producer MEMBER Producer)

public:
    void Assign(const TPdfDescription &ASource) { *this = ASource; }

    QString Title;
    QString Subject;
    QString Creator; // the author ("Verfasser:")
    QString Keywords;
    QString Producer; // stored only; the writer always names this program
};

class TPdfDisplay {
    Q_GADGET
    Q_PROPERTY(bool HideWindowUI MEMBER HideWindowUI)
    Q_PROPERTY(bool HideToolbar MEMBER HideToolbar)
    Q_PROPERTY(bool FitWindow MEMBER FitWindow)
    Q_PROPERTY(bool HideMenubar MEMBER HideMenubar)
    Q_PROPERTY(bool CenterWindow MEMBER CenterWindow)

public:
    void Assign(const TPdfDisplay &ASource) { *this = ASource; }

    bool HideWindowUI = false;
    bool HideToolbar = false;
    bool FitWindow = false;
    bool HideMenubar = false;
    bool CenterWindow = false;
};

class TPdfOtherSettings {
    Q_GADGET
    Q_PROPERTY(bool Compressed MEMBER Compressed)

public:
    void Assign(const TPdfOtherSettings &ASource) { *this = ASource; }

    bool Compressed = true;
};

class TPdfInfo {
public:
    using TDescription = TPdfDescription;
    using TDisplay = TPdfDisplay;
    using TOtherSettings = TPdfOtherSettings;

    void Assign(const TPdfInfo &ASource);

    TDescription &Description() { return FDescription; }
    const TDescription &Description() const { return FDescription; }
    TDisplay &Display() { return FDisplay; }
    const TDisplay &Display() const { return FDisplay; }
    TOtherSettings &OtherSettings() { return FOtherSettings; }
    const TOtherSettings &OtherSettings() const { return FOtherSettings; }

private:
    TDescription FDescription;
    TDisplay FDisplay;
    TOtherSettings FOtherSettings;
};

class TFRExport {
public:
    // The CSV preset follows ALanguage (the options' language when the driver is made).
    explicit TFRExport(TLanguageType ACsvLanguage = TLanguageManager::GetSystemLanguageType());
    virtual ~TFRExport();
    TFRExport(const TFRExport &) = delete;
    TFRExport &operator=(const TFRExport &) = delete;

    TXLSInfo &XLSInfo() { return *FXLSInfo; }
    const TXLSInfo &XLSInfo() const { return *FXLSInfo; }
    TPdfInfo &PdfInfo() { return *FPdfInfo; }
    const TPdfInfo &PdfInfo() const { return *FPdfInfo; }
    TCSVInfo &CSVInfo() { return *FCSVInfo; }
    const TCSVInfo &CSVInfo() const { return *FCSVInfo; }
    THTMLInfo &HTMLInfo() { return *FHTMLInfo; }
    const THTMLInfo &HTMLInfo() const { return *FHTMLInfo; }
    TXMLInfo &XMLInfo() { return *FXMLInfo; }
    const TXMLInfo &XMLInfo() const { return *FXMLInfo; }
    // Decided once, when the driver is made.
    bool ExcelInstalled() const { return FExcelInstalled; }

    // Whether a spreadsheet program can take XLS files; asks the probe.
    static bool IsExcelInstalled();
    // Replaces the probe (none: the built-in spreadsheet writer, always there). Tests force "absent" with it.
    static void SetExcelProbe(std::function<bool()> AProbe);

    // Whether fonts, colours and frames of the page elements are applied for the export type.
    bool ShowStyle(TExportType AExportType) const;
    // Page and total for PDF, no page count for every other type.
    static TFooterPageCountType GetFooterPageCountType(TExportType AExportType);

    // Runs the writer of AType over the prepared pages of AReport into AFileName; AOpen opens the file afterwards.
    // AExisting says what becomes of a file already at AFileName once the new one is complete. expNone does nothing.
    // False when the export failed: the reason is in the report's error list, also for a type that has no writer here;
    // a file already there then stays as it was.
    [[nodiscard]] bool ExportReport(TfrxReport *AReport, const QString &AFileName, TExportType AType, bool AOpen,
                                    TExistingExportFile AExisting = eefReplace) const;

    // The four head lines of every HTML file.
    static QStringList HtmlHeadLines();

protected:
    // A new writer for AType with the driver's settings, or none when no writer exists for it.
    virtual std::unique_ptr<TfrxCustomExportFilter> CreateWriter(TExportType AType, bool AOpen) const;

private:
    std::unique_ptr<TXLSInfo> FXLSInfo;
    std::unique_ptr<TPdfInfo> FPdfInfo;
    std::unique_ptr<TCSVInfo> FCSVInfo;
    std::unique_ptr<THTMLInfo> FHTMLInfo;
    std::unique_ptr<TXMLInfo> FXMLInfo;
    bool FExcelInstalled = false;
};

// Registers the driver's texts with the language manager.
void RegisterFastReportExportTexts();
