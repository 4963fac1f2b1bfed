/*
 * Implements the report helper, which is one global object made by CreateReportHelper and deleted
 * by FreeReportHelper, plus free functions that convert fonts and fit the paper width. The
 * constructor registers each German source text with the language manager. The format methods
 * later look up the translation by that same source text and fill its %s1..%s4 placeholders in
 * order. Layout answers are worked out again from the global Profile and Settings on every call,
 * so they follow profile changes without any reset; only the default text height is cached after
 * it is first measured.
 */
#include "uReportUtils.h"

#include "QEM.RTL.FastReport.Export.h"
#include "QEM.RTL.Meta.Date.h"
#include "QEM.RTL.Meta.Fifo.h"
#include "QEM.RTL.Meta.Size.h"
#include "QEM.RTL.Strings.Utils.h"
#include "QEM.RTL.Translation.h"
#include "ReportModel.h"
#include "uDisplay.h"
#include "uPeInfo.h"
#include "uProfile.h"
#include "uSources.h"
#include "uTypes.h"
#include "uUser.h"

// Null until CreateReportHelper runs; FreeReportHelper sets it back to null, so the pair can run
// again.
TReportHelper *ReportHelper = nullptr;

namespace {

// Each source text is also the key for its translation, so the constructor and the format methods
// must use the same constant.
const char *const TextCreatedOn = "Erstellt am %s1";
const char *const TextSummaryFiles = "Inhalt: %s1 Unterordner und %s2 Dateien (Gesamtdateigröße: %s3)";
const char *const TextSummaryWithSubFolders =
    "Inhalt: %s1 Unterordner (Gesamtgröße: %s2) und %s3 Dateien (Gesamtgröße: %s4)";
const char *const TextSummaryFoldersOnly = "Inhalt: %s1 Unterordner";
const char *const TextTitleSummary = "Ordner: %s1 Dateien: %s2 Größe: %s3";
const char *const TextTitleFoldersOnly = "Ordner: %s1";
const char *const TextNotAvailable = "n.v.";

// Tall and deep glyphs, so the height covers every line.
const QString MeasureText = QStringLiteral("ßA9g\\");

// The light grey frame every CSV cell gets, so the grid writer sees each cell's bounds.
constexpr int32_t CsvFrameColor = 0xE0E0E0;

// Looks up the translation of a registered source text.
QString Tr(const char *AText) { return LanguageManager->Get(QString::fromUtf8(AText)); }

// With no profile the type is expNone, so icons, indentation and endless page height are all off.
TExportType CurrentExportType() { return Profile ? Profile->ExportType() : expNone; }

bool ShowStyle(TExportType AType) { return Settings && Settings->FrExport().ShowStyle(AType); }

bool HasColumns() { return Profile && Profile->Columns().Count() > 0; }

bool NoFiles() { return Profile && Profile->FileKind() == flkNoFiles; }

// Surrounding whitespace is ignored, and a text that is not an integer, or that overflows, gives
// 0: " 42 " gives 42, "4.2" gives 0.
int64_t ToInt64(const QString &AText)
{
    bool Ok = false;
    const qlonglong Value = AText.trimmed().toLongLong(&Ok);
    return Ok ? Value : 0;
}

// Digits grouped in threes; exact for every 64-bit value.
QString GroupDigits(int64_t AValue, QChar ASeparator)
{
    // The magnitude is taken through uint64_t, so the lowest int64 value negates without overflow.
    const QString Digits = QString::number(AValue < 0 ? -(uint64_t(AValue)) : uint64_t(AValue));
    QString Result;
    // A separator goes before each digit that has a multiple of three digits after it: "1234567"
    // gets one before index 1 and one before index 4, giving "1.234.567" with '.'.
    for (int I = 0; I < Digits.size(); ++I) {
        if (I > 0 && (Digits.size() - I) % 3 == 0)
            Result += ASeparator;
        Result += Digits[I];
    }
    return AValue < 0 ? QLatin1Char('-') + Result : Result;
}

// The stretch of ALength units from AAt of a text as the text view that shows it counts it: the line it stands
// in (after CR LF, CR or LF) and its place there. A head line or prefix may hold line breaks of its own.
TfrxTextUnit UnitAt(const QString &AText, qsizetype AAt, qsizetype ALength)
{
    int Line = 0;
    qsizetype LineStart = 0;
    for (qsizetype i = 0; i < AAt && i < AText.size(); ++i) {
        const QChar C = AText[i];
        if (C != QLatin1Char('\r') && C != QLatin1Char('\n'))
            continue;
        // CR LF counts as one break, so the LF is skipped and does not add a second line.
        if (C == QLatin1Char('\r') && i + 1 < AText.size() && AText[i + 1] == QLatin1Char('\n'))
            ++i;
        ++Line;
        LineStart = i + 1;
    }
    return {Line, int(AAt - LineStart), int(ALength)};
}

} // namespace

TfrxFont ToFrxFont(const TFont &AFont)
{
    TfrxFont Result;
    Result.Name = AFont.Name();
    Result.Size = AFont.Size();
    // Only these four style flags carry over; every other style bit is dropped.
    Result.Style = (AFont.Style().Contains(TFont::fsBold) ? fsBold : 0) |
                   (AFont.Style().Contains(TFont::fsItalic) ? fsItalic : 0) |
                   (AFont.Style().Contains(TFont::fsUnderline) ? fsUnderline : 0) |
                   (AFont.Style().Contains(TFont::fsStrikeOut) ? fsStrikeOut : 0);
    Result.Color = AFont.Color();
    return Result;
}

double FittedPaperWidth(double AColumnsMM, double ASideMarginsMM)
{
    const double Width = AColumnsMM + ASideMarginsMM;
    // Columns of 100 mm with 20 mm margins give 130 mm; 150 mm with 20 mm margins gives 170 mm.
    return Width > 130 ? Width : 130;
}

TReportHelper::TReportHelper()
{
    for (const char *Text : {TextCreatedOn, TextSummaryFiles, TextSummaryWithSubFolders, TextSummaryFoldersOnly,
                             TextTitleSummary, TextTitleFoldersOnly, "Ordner", "Dateien", "Größe", TextNotAvailable})
        LanguageManager->Add(QString::fromUtf8(Text));
}

bool TReportHelper::CanShowIcon() const
{
    const TExportType Type = CurrentExportType();
    return HasColumns() && ShowStyle(Type) && (Type == expPdf || Type == expHtml);
}

bool TReportHelper::CanIndent() const
{
    // HasColumns being true guarantees Profile is non-null before it is dereferenced below.
    if (!HasColumns() || !Profile->GetPeInfo(peFolderInfo)->Checked())
        return false;
    const TExportType Type = CurrentExportType();
    // Grid-like exports (CSV, XLS, text, XML) never indent, and HTML indents only when its styles
    // are exported.
    if (Profile->Indent() <= 0 || Type == expCsv || Type == expXls || Type == expTxt || Type == expXml)
        return false;
    return Type != expHtml || (Settings && Settings->FrExport().HTMLInfo().ExportStyles);
}

bool TReportHelper::CanPutVSpaceBetweenFolders() const
{
    const TExportType Type = CurrentExportType();
    return Profile && Profile->VSpaceBetweenFolders() > 0 && (Type == expPdf || Type == expHtml);
}

int TReportHelper::GetVSpaceBetweenFolders() const
{
    return CanPutVSpaceBetweenFolders() ? Profile->VSpaceBetweenFolders() : 0;
}

bool TReportHelper::IsEndlessPageHeight() const
{
    // The grid and flowing exports put everything on one growing page; only PDF, or no type,
    // paginates.
    switch (CurrentExportType()) {
    case expCsv:
    case expXls:
    case expTxt:
    case expHtml:
    case expXml:
        return true;
    case expNone:
    case expPdf:
        break;
    }
    return false;
}

int TReportHelper::GetDefaultTextHeight()
{
    // Zero means not yet measured; the font of a freshly made text object is measured once per
    // helper.
    if (FDefaultTextHeight == 0) {
        const TfrxMemoView Fresh;
        FDefaultTextHeight = MeasureTextHeight(Fresh.Font->ToQFont(), MeasureText) + 2;
    }
    return FDefaultTextHeight;
}

int TReportHelper::GetRowHeight(const TFont &AStyleFont)
{
    // A styled row follows the element's own font and is measured on every call, not cached.
    if (ShowStyle(CurrentExportType()))
        return MeasureTextHeight(ToFrxFont(AStyleFont).ToQFont(), MeasureText) + 2;
    return GetDefaultTextHeight();
}

void TReportHelper::FormatFrame(TfrxFrame &AFrame, const TDisplay &ADisplay) const
{
    const TFrame Lines = ADisplay.Frame();
    AFrame.Typ = (Lines.Contains(linLeft) ? ftLeft : 0) | (Lines.Contains(linTop) ? ftTop : 0) |
                 (Lines.Contains(linRight) ? ftRight : 0) | (Lines.Contains(linBottom) ? ftBottom : 0);
    AFrame.SetColor(ADisplay.FrameColor());
}

void TReportHelper::FormatMemo(TfrxMemoView &AMemo, const TDisplay &ADisplay, TAlignment AAlignment) const
{
    const TExportType Type = CurrentExportType();
    if (ShowStyle(Type)) {
        AMemo.Font = ToFrxFont(ADisplay.Font());
        AMemo.Color = ADisplay.BgColor();
        FormatFrame(AMemo.Frame.Edit(), ADisplay);
    }
    // CSV always gets a full frame in the fixed grey, which replaces any display frame set just
    // above.
    if (Type == expCsv) {
        AMemo.Frame.Edit().Typ = ftAll;
        AMemo.Frame.Edit().SetColor(CsvFrameColor);
    }
    AMemo.WordBreak = true;
    AMemo.WordWrap = false;
    AMemo.VAlign = vaCenter;
    switch (AAlignment) {
    case taLeftJustify:
        AMemo.HAlign = haLeft;
        break;
    case taRightJustify:
        AMemo.HAlign = haRight;
        break;
    case taCenter:
        AMemo.HAlign = haCenter;
        break;
    }
}

void TReportHelper::FormatMemoWithIcon(TfrxMemoView &AMemo, TfrxPictureView &APic, const TDisplay &ADisplay,
                                       TAlignment AAlignment) const
{
    FormatMemo(AMemo, ADisplay, AAlignment);
    // FormatMemo has already given the memo the display's frame; only its left line is removed
    // here.
    AMemo.Frame.Edit().SetSide(ftLeft, false);
    FormatFrame(APic.Frame.Edit(), ADisplay);
    APic.Frame.Edit().SetSide(ftRight, false);
}

QString TReportHelper::GetFormattedReportTitle(const TContentInfo &ATreeContent, QVector<TfrxTextUnit> *AUnits) const
{
    // The peTitle element is taken to be a TTitleInfo.
    const auto *Title = static_cast<const TTitleInfo *>(Profile->GetPeInfo(peTitle));
    QStringList Lines;
    if (!Title->HeadLine().isEmpty())
        Lines << Title->HeadLine();
    // Where the date stands in its line: after the prefix and the words before it.
    qsizetype DateLine = -1, DateStart = 0, DateLength = 0;
    if (Title->ShowDate()) {
        const QString Date = DateTimeToDisplayStr(NowDateTime());
        // The placeholder is searched in the translated text, so a translation that moves the date
        // still gives its true column; if there is no %s1, the line is added but no unit is
        // recorded.
        const qsizetype Place = LanguageManager->Get(QString::fromUtf8(TextCreatedOn)).indexOf(QStringLiteral("%s1"));
        if (Place >= 0) {
            DateLine = Lines.size();
            // The prefix length is added now because the prefix is put in front of every line only
            // later.
            DateStart = Title->Prefix().size() + Place;
            DateLength = Date.size();
        }
        Lines << LanguageManager->GetWithParam(QString::fromUtf8(TextCreatedOn), Date);
    }
    if (Title->ShowSummary()) {
        const TContentInfo &Removed = Profile->Filter().FilterInfo().ContentInfo();
        // The counts are widened to 64 bits before the filter's removed content is subtracted,
        // e.g. 10 folders with 3 removed give 7.
        const int64_t Folders = int64_t(ATreeContent.FolderCount()) - Removed.FolderCount();
        const int64_t Files = int64_t(ATreeContent.FileCount()) - Removed.FileCount();
        const int64_t Bytes = ATreeContent.Size() - Removed.Size();
        if (NoFiles())
            Lines << LanguageManager->GetWithParam(QString::fromUtf8(TextTitleFoldersOnly), QString::number(Folders));
        else
            Lines << LanguageManager->GetWithParam(
                QString::fromUtf8(TextTitleSummary), QString::number(Folders) + QStringLiteral("; "),
                QString::number(Files) + QStringLiteral("; "), GetFormattedSize(Bytes));
    }
    for (QString &Line : Lines)
        Line.prepend(Title->Prefix());
    const QString Text = Lines.join(QStringLiteral("\r\n"));
    if (AUnits) {
        AUnits->clear();
        if (DateLine >= 0 && DateLength > 0) {
            // Adds each earlier line plus its 2-character CR LF. With the head line "> Report", At
            // becomes 10 + DateStart; UnitAt then finds the line again, which counts correctly
            // even when the head line or prefix holds breaks of its own.
            qsizetype At = DateStart;
            for (qsizetype i = 0; i < DateLine; ++i)
                At += Lines[i].size() + 2;
            AUnits->push_back(UnitAt(Text, At, DateLength));
        }
    }
    return Text;
}

QString TReportHelper::GetFormattedReportTitle(QVector<TfrxTextUnit> *AUnits) const
{
    if (SourceInfoRoot)
        return GetFormattedReportTitle(SourceInfoRoot->ContentInfo(), AUnits);
    // Without a scanned root, the summary starts from an empty content.
    const TContentInfo Empty;
    return GetFormattedReportTitle(Empty, AUnits);
}

QString TReportHelper::GetFolderSummary(const TFifo &AFifo, int32_t AFileCount, int64_t ATotalFileSize,
                                        int64_t ATotalSubFolderSize) const
{
    const QString SubFolders = QString::number(AFifo.FolderCount());
    // A no-files profile reports only the sub-folder count.
    if (NoFiles())
        return LanguageManager->GetWithParam(QString::fromUtf8(TextSummaryFoldersOnly), SubFolders);
    const auto *Folder = static_cast<const TFolderInfo *>(Profile->GetPeInfo(peFolderInfo));
    // This text takes four parameters in order: the sub-folder count, their total size, the file
    // count and the file size.
    if (Folder->TotalSizeIncludesSubFolders())
        return LanguageManager->GetWithParam(QString::fromUtf8(TextSummaryWithSubFolders), SubFolders,
                                             GetFormattedSize(ATotalSubFolderSize), QString::number(AFileCount),
                                             GetFormattedSize(ATotalFileSize));
    return LanguageManager->GetWithParam(QString::fromUtf8(TextSummaryFiles), SubFolders, QString::number(AFileCount),
                                         GetFormattedSize(ATotalFileSize));
}

QString TReportHelper::GetFormattedSize(int64_t ASize) const
{
    // Under a no-files profile every size prints as the translated "n.v.".
    if (NoFiles())
        return Tr(TextNotAvailable);
    const TSizeSettings &Size = Profile->OtherSettings().SizeSettings();
    return TSizeInfo(ASize).Format(Size.SizeUnit(), Size.DecSepType(), Size.ThousSepType(), Size.Digits());
}

QString TReportHelper::GetFormattedSize(const QString &ASizeStr) const { return GetFormattedSize(ToInt64(ASizeStr)); }

QString TReportHelper::GetFormattedDate(const QString &ADateStr) const
{
    TDateTime Value = NoDateTime;
    // A text that cannot be parsed, or that parses to the no-date value, gives an empty cell.
    if (!TryStrToDateTime(ADateStr, Value) || IsNoDateTime(Value))
        return QString();
    return FormatDateTime(Profile->OtherSettings().DateTimeSettings().CustomFormat(), Value);
}

QString TReportHelper::GetFormattedDate(TDateTime ADateTime) const
{
    TDateTime Value = NoDateTime;
    // If the value cannot go through the cell-text conversion, or it yields no date, the cell is
    // empty.
    if (!DateTimeThroughCellText(ADateTime, Value) || IsNoDateTime(Value))
        return QString();
    return FormatDateTime(Profile->OtherSettings().DateTimeSettings().CustomFormat(), Value);
}

QString TReportHelper::GetFormattedDuration(const QString &ASeconds) const
{
    // The input is in seconds; the conversion expects milliseconds.
    return MSecsToHMS(ToInt64(ASeconds) * 1000);
}

QString TReportHelper::GetFormattedDurationWithColons(const QString &ASeconds) const
{
    const long long Seconds = ToInt64(ASeconds);
    const TDurationSettings &Duration = Profile->OtherSettings().DurationSettings();
    QString Text;
    int MinLength = 0;
    if (Duration.DurationFormat() == TDurationSettings::dfHours) {
        // 3725 seconds gives "01:02:05" in hours form; in minutes form, (3725 / 60) % 60 and the
        // seconds give "02:05".
        Text = QString::asprintf("%2.2lld:%2.2lld:%2.2lld", Seconds / 3600, (Seconds / 60) % 60, Seconds % 60);
        MinLength = 7;
    } else {
        Text = QString::asprintf("%2.2lld:%2.2lld", (Seconds / 60) % 60, Seconds % 60);
        MinLength = 4;
    }
    // Leading zeros and colons are stripped but never below the minimum length: "01:02:05" becomes
    // "1:02:05", "02:05" becomes "2:05", and zero stays "0:00:00" or "0:00".
    if (!Duration.AddLeadingZeros())
        while (Text.size() > MinLength && (Text.startsWith(QLatin1Char('0')) || Text.startsWith(QLatin1Char(':'))))
            Text.remove(0, 1);
    return Text;
}

QString TReportHelper::GetIntegerFormatted(int64_t AValue) const
{
    const TThousSepType Sep = Profile->OtherSettings().SizeSettings().ThousSepType();
    if (Sep == tstNone)
        return QString::number(AValue);
    // Any separator type other than none groups the digits with that type's character.
    return GroupDigits(AValue, GetThousandSeparator(Sep));
}

QString TReportHelper::GetFormattedAspectRatio(const QString &AValue) const
{
    QString Result = AValue;
    // Only the first hyphen is replaced: "16-9" becomes "16:9".
    const int Pos = Result.indexOf(QLatin1Char('-'));
    if (Pos >= 0)
        Result[Pos] = QLatin1Char(':');
    return Result;
}

QString TReportHelper::GetFormattedAudioTrack(int32_t AValue) const
{
    if (Profile->OtherSettings().AudioTrackWithLeadingZero())
        return QString::asprintf("%2.2d", AValue);
    return QString::number(AValue);
}

void CreateReportHelper()
{
    // A second call keeps the existing helper and its cached height.
    if (!ReportHelper)
        ReportHelper = new TReportHelper();
}

void FreeReportHelper()
{
    delete ReportHelper;
    ReportHelper = nullptr;
}
