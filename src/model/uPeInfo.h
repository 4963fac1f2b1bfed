#pragma once

// The settings of each page element of a report: whether it is output, its display format, and the
// switches and texts of its own.

#include "QEM.RTL.FastReport.Types.h"
#include "uDisplay.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class TPeInfo {
    Q_GADGET
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

public:
    // An element with the plain display defaults, no name or caption, output switched on.
    TPeInfo();
    virtual ~TPeInfo();
    TPeInfo(const TPeInfo &) = delete;
    TPeInfo &operator=(const TPeInfo &) = delete;

    // Copies the display format and Checked, and, when the source is of the same class, the
    // element's own values; name and caption are never copied.
    virtual void Assign(const TPeInfo &ASource);

    TDisplay &Display() { return *FDisplay; }
    const TDisplay &Display() const { return *FDisplay; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool AValue) { FChecked = AValue; }
    // The element's name in profiles ("Title", ...); never translated.
    QString Name() const { return FName; }
    // The German caption translated into the current language.
    QString Caption() const;

protected:
    TPeInfo(const char *AName, const char *ACaption);
    // The display defaults every element except the numbering sets: no frame lines.
    void SetElementDisplayDefaults(TColor AFontColor, TColor ABgColor, bool AItalic);

private:
    std::unique_ptr<TDisplay> FDisplay;
    QString FName;
    QString FCaption;
    bool FChecked = true;
};

class TTitleInfo : public TPeInfo {
    Q_GADGET
    Q_PROPERTY(bool ShowSummary READ ShowSummary WRITE SetShowSummary)
    Q_PROPERTY(bool ShowDate READ ShowDate WRITE SetShowDate)
    Q_PROPERTY(QString HeadLine READ HeadLine WRITE SetHeadLine)
    Q_PROPERTY(QString Prefix READ Prefix WRITE SetPrefix)

public:
    TTitleInfo();
    void Assign(const TPeInfo &ASource) override;

    bool ShowSummary() const { return FShowSummary; }
    void SetShowSummary(bool AValue) { FShowSummary = AValue; }
    bool ShowDate() const { return FShowDate; }
    void SetShowDate(bool AValue) { FShowDate = AValue; }
    QString HeadLine() const { return FHeadLine; }
    void SetHeadLine(const QString &AValue) { FHeadLine = AValue; }
    QString Prefix() const { return FPrefix; }
    void SetPrefix(const QString &AValue) { FPrefix = AValue; }

    // The number of title lines: summary, headline (when not empty) and date, 0 to 3.
    int32_t GetRowCount() const;

private:
    bool FShowSummary = true;
    bool FShowDate = true;
    QString FHeadLine = QStringLiteral("Quillon Report");
    QString FPrefix;
};

class TColumnHeaderInfo : public TPeInfo {
    Q_GADGET

public:
    TColumnHeaderInfo();
};

class TFolderSummaryInfo : public TPeInfo {
    Q_GADGET
    Q_PROPERTY(bool InclFolderCount READ InclFolderCount WRITE SetInclFolderCount)
    Q_PROPERTY(bool InclSize READ InclSize WRITE SetInclSize)
    Q_PROPERTY(bool InclFileCount READ InclFileCount WRITE SetInclFileCount)

public:
    TFolderSummaryInfo();
    void Assign(const TPeInfo &ASource) override;

    bool InclFolderCount() const { return FInclFolderCount; }
    void SetInclFolderCount(bool AValue) { FInclFolderCount = AValue; }
    bool InclSize() const { return FInclSize; }
    void SetInclSize(bool AValue) { FInclSize = AValue; }
    bool InclFileCount() const { return FInclFileCount; }
    void SetInclFileCount(bool AValue) { FInclFileCount = AValue; }

private:
    bool FInclFolderCount = true;
    bool FInclSize = true;
    bool FInclFileCount = true;
};

// The page element of the folder rows: how a folder's row looks in the report, not the folder's data.
class TFolderInfo : public TPeInfo {
    Q_GADGET
    Q_PROPERTY(bool ShowFileCount READ ShowFileCount WRITE SetShowFileCount)
    Q_PROPERTY(bool ShowEmptyLines READ ShowEmptyLines WRITE SetShowEmptyLines)
    Q_PROPERTY(bool ShowIcon READ ShowIcon WRITE SetShowIcon)
    Q_PROPERTY(int IconSize READ IconSize WRITE SetIconSize)
    Q_PROPERTY(bool TotalSizeIncludesSubFolders READ TotalSizeIncludesSubFolders WRITE SetTotalSizeIncludesSubFolders)

public:
    TFolderInfo();
    void Assign(const TPeInfo &ASource) override;

    bool ShowFileCount() const { return FShowFileCount; }
    void SetShowFileCount(bool AValue) { FShowFileCount = AValue; }
    bool ShowEmptyLines() const { return FShowEmptyLines; }
    void SetShowEmptyLines(bool AValue) { FShowEmptyLines = AValue; }
    bool ShowIcon() const { return FShowIcon; }
    void SetShowIcon(bool AValue) { FShowIcon = AValue; }
    // Percent of the row's font height.
    int32_t IconSize() const { return FIconSize; }
    void SetIconSize(int32_t AValue) { FIconSize = AValue; }
    bool TotalSizeIncludesSubFolders() const { return FTotalSizeIncludesSubFolders; }
    void SetTotalSizeIncludesSubFolders(bool AValue) { FTotalSizeIncludesSubFolders = AValue; }

private:
    bool FShowFileCount = true;
    bool FShowEmptyLines = true;
    bool FShowIcon = false;
    int32_t FIconSize = 75;
    bool FTotalSizeIncludesSubFolders = true;
};

// The page element of the file rows: how a file's row looks in the report, not the file's data.
class TFileInfo : public TPeInfo {
    Q_GADGET
    Q_PROPERTY(bool ShowEmptyLines READ ShowEmptyLines WRITE SetShowEmptyLines)
    Q_PROPERTY(bool ShowIcon READ ShowIcon WRITE SetShowIcon)
    Q_PROPERTY(int IconSize READ IconSize WRITE SetIconSize)
    Q_PROPERTY(bool RemoveDuplicates READ RemoveDuplicates WRITE SetRemoveDuplicates)

public:
    TFileInfo();
    void Assign(const TPeInfo &ASource) override;

    bool ShowEmptyLines() const { return FShowEmptyLines; }
    void SetShowEmptyLines(bool AValue) { FShowEmptyLines = AValue; }
    bool ShowIcon() const { return FShowIcon; }
    void SetShowIcon(bool AValue) { FShowIcon = AValue; }
    int32_t IconSize() const { return FIconSize; }
    void SetIconSize(int32_t AValue) { FIconSize = AValue; }
    bool RemoveDuplicates() const { return FRemoveDuplicates; }
    void SetRemoveDuplicates(bool AValue) { FRemoveDuplicates = AValue; }

private:
    bool FShowEmptyLines = true;
    bool FShowIcon = false;
    int32_t FIconSize = 75;
    bool FRemoveDuplicates = false;
};

class THeaderInfo : public TPeInfo {
    Q_GADGET
    Q_PROPERTY(QString HeaderText READ HeaderText WRITE SetHeaderText)
    Q_PROPERTY(bool PrintOnFirstPage READ PrintOnFirstPage WRITE SetPrintOnFirstPage)

public:
    // The text defaults to "Header" on a system whose language is not German, else "Kopfzeile".
    THeaderInfo();
    void Assign(const TPeInfo &ASource) override;

    QString HeaderText() const { return FHeaderText; }
    void SetHeaderText(const QString &AValue) { FHeaderText = AValue; }
    bool PrintOnFirstPage() const { return FPrintOnFirstPage; }
    void SetPrintOnFirstPage(bool AValue) { FPrintOnFirstPage = AValue; }

private:
    QString FHeaderText;
    bool FPrintOnFirstPage = true;
};

class TFooterInfo : public TPeInfo {
    Q_GADGET
    Q_PROPERTY(bool ShowPageCount READ ShowPageCount WRITE SetShowPageCount)
    Q_PROPERTY(QString FooterText READ FooterText WRITE SetFooterText)

public:
    // The text defaults to "Footer" on a system whose language is not German, else "Fußzeile".
    TFooterInfo();
    void Assign(const TPeInfo &ASource) override;

    bool ShowPageCount() const { return FShowPageCount; }
    void SetShowPageCount(bool AValue) { FShowPageCount = AValue; }
    QString FooterText() const { return FFooterText; }
    void SetFooterText(const QString &AValue) { FFooterText = AValue; }

private:
    bool FShowPageCount = true;
    QString FFooterText;
};

class TNumberingInfo : public TPeInfo {
    Q_GADGET
    Q_PROPERTY(bool SeparatNumbering READ SeparatNumbering WRITE SetSeparatNumbering)

public:
    TNumberingInfo();
    void Assign(const TPeInfo &ASource) override;

    // Restarts the file numbering in every folder.
    bool SeparatNumbering() const { return FSeparatNumbering; }
    void SetSeparatNumbering(bool AValue) { FSeparatNumbering = AValue; }

private:
    bool FSeparatNumbering = true;
};

// A new settings object of the element's class (a plain TPeInfo for peNone).
std::unique_ptr<TPeInfo> CreatePeInfo(TPageElement AElement);

// Registers the element captions; run at start-up.
void RegisterPeInfoTexts();
