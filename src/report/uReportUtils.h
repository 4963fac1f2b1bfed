#pragma once

// The small decisions of the report build that depend on the export type and the value formats: how a text
// object is formatted from a page element's display, how high a row is, whether icons, indentation and space
// between folders apply, the title and folder summary texts, and the text forms of sizes, dates, durations,
// integers, aspect ratios and track numbers. Everything reads the current profile and the export settings.

#include "QEM.RTL.DateTime.h"
#include "uColumns.h"

#include <QString>
#include <QVector>

#include <cstdint>

class TContentInfo;
class TDisplay;
class TFifo;
class TFont;
class TfrxFrame;
struct TfrxFont;
class TfrxMemoView;
class TfrxPictureView;
struct TfrxTextUnit;

// A CSV report's margins on every side, in millimetres.
constexpr double CCsvMarginMM = 10;
// The paper of a grid export (CSV, text, HTML) or of paper fitted to the columns, in millimetres: as wide as
// the columns and the side margins, but at least 130 mm.
double FittedPaperWidth(double AColumnsMM, double ASideMarginsMM);

class TReportHelper {
public:
    // Registers the helper's texts.
    TReportHelper();

    // Layout decisions for the current profile's export type.
    bool CanShowIcon() const;
    bool CanIndent() const;
    bool CanPutVSpaceBetweenFolders() const;
    int GetVSpaceBetweenFolders() const;
    bool IsEndlessPageHeight() const;
    // The height of one line in the default font of a new text object, plus 2; measured once.
    int GetDefaultTextHeight();
    // The height of one line in AStyleFont plus 2 when styles apply, else the default height.
    int GetRowHeight(const TFont &AStyleFont);

    void FormatFrame(TfrxFrame &AFrame, const TDisplay &ADisplay) const;
    void FormatMemo(TfrxMemoView &AMemo, const TDisplay &ADisplay, TAlignment AAlignment) const;
    // The picture and the text share one frame: the text loses its left line, the picture its right one.
    void FormatMemoWithIcon(TfrxMemoView &AMemo, TfrxPictureView &APic, const TDisplay &ADisplay,
                            TAlignment AAlignment) const;

    // The title lines (head line, creation date, summary), each with the title's prefix, joined by CR LF.
    // ATreeContent holds what the scan found; what the filter removed is taken off. AUnits, when given, gets
    // the stretch of the formatted creation date, which the layout keeps together as one unit.
    QString GetFormattedReportTitle(const TContentInfo &ATreeContent, QVector<TfrxTextUnit> *AUnits = nullptr) const;
    // The same for the scanned tree.
    QString GetFormattedReportTitle(QVector<TfrxTextUnit> *AUnits = nullptr) const;
    // The summary line of one folder; AFifo gives its sub-folder count.
    QString GetFolderSummary(const TFifo &AFifo, int32_t AFileCount, int64_t ATotalFileSize,
                             int64_t ATotalSubFolderSize) const;

    QString GetFormattedSize(int64_t ASize) const;
    QString GetFormattedSize(const QString &ASizeStr) const;
    // Empty for a text that is not a date (or is the no-date value).
    QString GetFormattedDate(const QString &ADateStr) const;
    // The same for a file-system date as its cell text would give it, formatted from the value without
    // making and reading that text where the format settings allow.
    QString GetFormattedDate(TDateTime ADateTime) const;
    QString GetFormattedDuration(const QString &ASeconds) const;
    QString GetFormattedDurationWithColons(const QString &ASeconds) const;
    QString GetIntegerFormatted(int64_t AValue) const;
    QString GetFormattedAspectRatio(const QString &AValue) const;
    QString GetFormattedAudioTrack(int32_t AValue) const;

private:
    int32_t FDefaultTextHeight = 0;
};

// The engine font of a page element's font.
TfrxFont ToFrxFont(const TFont &AFont);

extern TReportHelper *ReportHelper;

void CreateReportHelper();
void FreeReportHelper();
