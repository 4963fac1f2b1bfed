/*
 * Feeds the report engine's two user data sets: the master navigator walks the sorted folder list,
 * and the details navigator walks the files of the master's current folder, or of every listed
 * folder when the file list ignores folder depth. Each navigator hooks the data set's callbacks in
 * its constructor and unhooks them in its destructor, so the data set must still exist when the
 * navigator is destroyed. The details navigator shares the master's numbering indices and its set
 * of printed row keys, all of which the master's First resets, so every preparation numbers from 1
 * and finds no row already printed. Folder sizes add up a folder's direct children, and subtree
 * sizes come from a path list sorted once per list update.
 */
#include "uReportNavigator.h"

#include "QEM.RTL.FileProperties.h"
#include "QEM.RTL.Meta.Fifo.h"
#include "QEM.RTL.Meta.FileKinds.h"
#include "ReportDataSet.h"
#include "uPeInfo.h"
#include "uProfile.h"
#include "uReportUtils.h"
#include "uSort.h"
#include "uSourceInfo.h"
#include "uSources.h"

#include <algorithm>
#include <limits>

namespace {

// Variable names that GetValue answers besides the file property names.
const QString FieldSummary = QStringLiteral("Summary");
const QString FieldPathForIcon = QStringLiteral("PathForIcon");
const QString FieldIsFile = QStringLiteral("IsFile");
const QString FieldFolderLevel = QStringLiteral("FolderLevel");

// Both "/a" and "/a/" give "/a/", so a prefix test with the result does not match a sibling such
// as "/ab/".
QString WithDelimiter(const QString &APath)
{
    return APath.endsWith(QLatin1Char('/')) ? APath : APath + QLatin1Char('/');
}

// Paths are shown without their trailing "/" unless the value formats ask for it; the root keeps it.
QString PathShown(const QString &APath)
{
    // The size test keeps the root "/" whole; with the setting off, "/music/" is shown as
    // "/music".
    if (Profile->OtherSettings().ShowTrailingPathDelim() || APath.size() <= 1 || !APath.endsWith(QLatin1Char('/')))
        return APath;
    return APath.left(APath.size() - 1);
}

// True only when the whole text parses as a signed 64-bit integer, so empty or already formatted
// text fails and is left as it is.
bool ReadsAsInt64(const QString &AText)
{
    bool Ok = false;
    AText.toLongLong(&Ok);
    return Ok;
}

// Gives 0 while there is no source root.
int FolderLevel(const QString &APath) { return SourceInfoRoot ? SourceInfoRoot->GetFolderLevel(APath) : 0; }

// A date cell: the file-system dates are formatted from the entry's values, as their texts would read back;
// every other date from its text.
QString FormattedDate(const TFMInfo &AEntry, TFileProperty AProperty)
{
    const TFifo &Fifo = AEntry.FifoInfo();
    switch (AProperty) {
    case sokCreationDate:
        return ReportHelper->GetFormattedDate(Fifo.CreationTime());
    case sokModificationDate:
        return ReportHelper->GetFormattedDate(Fifo.LastWriteTime());
    case sokAccessDate:
        return ReportHelper->GetFormattedDate(Fifo.LastAccessTime());
    default:
        return ReportHelper->GetFormattedDate(AEntry.GetData(AProperty));
    }
}

// A file's size as its cell text reads back as a 64-bit integer.
int64_t SizeOfFile(const TFifo &AFifo)
{
    // A size above the int64_t maximum gives 0 rather than wrapping to a negative number.
    return AFifo.Size() <= uint64_t(std::numeric_limits<int64_t>::max()) ? int64_t(AFifo.Size()) : 0;
}

const TFolderInfo &FolderElement() { return *static_cast<const TFolderInfo *>(Profile->GetPeInfo(peFolderInfo)); }

} // namespace

// ---- TMasterNavigator ----------------------------------------------------------------------------------------

TMasterNavigator::TMasterNavigator(TfrxUserDataSet *ADs, const QList<TFMInfo *> &AList) : FDs(ADs)
{
    // The engine drives the walk through these callbacks; the list is sorted at once, before any
    // of them can run.
    FDs->OnFirst = [this] { First(); };
    FDs->OnNext = [this] { Next(); };
    FDs->OnPrior = [this] { Prior(); };
    FDs->OnCheckEOF = [this](bool &AEof) { AEof = IsEof(); };
    FDs->OnGetValue = [this](const QString &AVarName, QVariant &AValue) { GetValue(AVarName, AValue); };
    UpdateList(AList);
}

TMasterNavigator::~TMasterNavigator()
{
    // Cleared so the data set can no longer call into a destroyed navigator.
    FDs->OnFirst = nullptr;
    FDs->OnNext = nullptr;
    FDs->OnPrior = nullptr;
    FDs->OnCheckEOF = nullptr;
    FDs->OnGetValue = nullptr;
}

void TMasterNavigator::UpdateList(const QList<TFMInfo *> &AList)
{
    FList = AList;
    FIndexDict.clear();
    // SortFolderList fills FIndexDict with the list position for each row position, and Current
    // reads rows through it.
    SortFolderList(Profile->Sort(), FList, FIndexDict);
    // Sizes are rebuilt for the new list, which also drops the subtree cache, whose keys are
    // folder pointers.
    PrepareSubFolderSizes();
}

void TMasterNavigator::UpdateList(const std::vector<std::unique_ptr<TFMInfo>> &AList)
{
    // The pointers are borrowed, so the entries in AList must outlive the navigator's use of them.
    QList<TFMInfo *> List;
    List.reserve(qsizetype(AList.size()));
    for (const auto &Entry : AList)
        List << Entry.get();
    UpdateList(List);
}

const TFMInfoDict *TMasterNavigator::ChildDict() const
{
    const TFMInfo *Folder = Current();
    return Folder ? &Folder->ChildDict() : nullptr;
}

void TMasterNavigator::First()
{
    FIndex = 0;
    // The file numbering counter is reset here but advanced only by the details navigator.
    FOverallNumberingIndex = FFileNumberingIndex = FFolderNumberingIndex = 1;
    FRowTextDict.clear();
    // Refreshes the numbering's total file count from the source root's and the filter's content.
    if (SourceInfoRoot)
        Profile->OtherSettings().NumberingSettings().UpdateTotalFileCount(SourceInfoRoot->ContentInfo(),
                                                                          Profile->Filter().FilterInfo().ContentInfo());
}

void TMasterNavigator::Next()
{
    ++FIndex;
    ++FFolderNumberingIndex;
    // The overall number counts folder rows too; file rows add to it from the details navigator.
    ++FOverallNumberingIndex;
}

void TMasterNavigator::Prior() { --FIndex; }

bool TMasterNavigator::IsEof() const
{
    // With a file list that ignores folder depth, the master stops after one row, and that row's
    // details hold the files of every folder.
    return FIndex >= FList.size() || (Profile->GetIsFileListWithIgnoredFolderDepth() && FIndex == 1);
}

TFMInfo *TMasterNavigator::Current() const
{
    if (FIndex < 0 || FIndex >= FList.size())
        return nullptr;
    // A row position without a mapping yields -1 and so a null folder.
    const int ListIndex = FIndexDict.value(FIndex, -1);
    return ListIndex >= 0 && ListIndex < FList.size() ? FList[ListIndex] : nullptr;
}

int64_t TMasterNavigator::TotalFileSize(const TFMInfo &AFolder) const
{
    int64_t Total = 0;
    const TFMInfoDict &Children = AFolder.ChildDict();
    // The unsigned size is cast to int64_t per child before it is added.
    for (int I = 0; I < Children.Count(); ++I)
        Total += int64_t(Children.At(I)->FifoInfo().Size());
    return Total;
}

void TMasterNavigator::PrepareSubFolderSizes()
{
    FSubFolderSizes.clear();
    FOwnSizes.clear();
    FOwnSizes.reserve(size_t(FList.size()));
    for (const TFMInfo *Folder : std::as_const(FList))
        FOwnSizes.emplace_back(WithDelimiter(Folder->FifoInfo().FullPath()), TotalFileSize(*Folder));
    // Sorting by path with delimiter puts every subfolder right after its parent, which
    // TotalSubFolderSize relies on.
    std::sort(FOwnSizes.begin(), FOwnSizes.end(), [](const auto &A, const auto &B) { return A.first < B.first; });
}

int64_t TMasterNavigator::TotalSubFolderSize(const TFMInfo &AFolder)
{
    const auto Cached = FSubFolderSizes.constFind(&AFolder);
    if (Cached != FSubFolderSizes.constEnd())
        return *Cached;
    // Every listed folder below this one lies in one run of the sorted paths right after the folder itself.
    const QString Prefix = WithDelimiter(AFolder.FifoInfo().FullPath());
    // upper_bound skips the folder's own entry, since it equals the prefix. With "/a/", "/a/b/",
    // "/a/b/c/" and "/ab/", the run for "/a/" is "/a/b/" and "/a/b/c/": '/' sorts before 'b', so
    // "/ab/" comes after the run and does not start with "/a/". The result excludes the folder's
    // own size.
    auto It = std::upper_bound(FOwnSizes.begin(), FOwnSizes.end(), Prefix,
                               [](const QString &AKey, const auto &AEntry) { return AKey < AEntry.first; });
    int64_t Total = 0;
    for (; It != FOwnSizes.end() && It->first.startsWith(Prefix); ++It)
        Total += It->second;
    // Cached per folder pointer until the next UpdateList.
    FSubFolderSizes.insert(&AFolder, Total);
    return Total;
}

void TMasterNavigator::GetValue(const QString &AVarName, QVariant &AValue)
{
    TFMInfo *Folder = Current();
    // Past the list end or without a mapping, every cell is empty.
    if (!Folder) {
        AValue = QString();
        return;
    }
    const TFileProperty Property = PropertyFromName(AVarName);
    const TNumberingSettings &Numbering = Profile->OtherSettings().NumberingSettings();
    // Numbering is answered before the other fields and needs nothing from the folder.
    if (Property == sokNumbering) {
        AValue = Numbering.GetNumberFormatted(sokNumbering, FOverallNumberingIndex);
        return;
    }
    if (Property == sokFolderNumbering) {
        AValue = Numbering.GetNumberFormatted(sokFolderNumbering, FFolderNumberingIndex);
        return;
    }
    // When the setting is off, the summary gets 0 as its subtree size and the size cell shows only
    // the folder's own files.
    const bool WithSubFolders = FolderElement().TotalSizeIncludesSubFolders();
    if (AVarName == FieldSummary) {
        AValue = ReportHelper->GetFolderSummary(Folder->FifoInfo(), Folder->ChildDict().Count(), TotalFileSize(*Folder),
                                                WithSubFolders ? TotalSubFolderSize(*Folder) : 0);
        return;
    }
    if (AVarName == FieldPathForIcon) {
        AValue = Folder->FifoInfo().FullPath();
        return;
    }
    if (AVarName == FieldIsFile) {
        AValue = Folder->FifoInfo().IsFile();
        return;
    }
    if (AVarName == FieldFolderLevel) {
        AValue = FolderLevel(Folder->FifoInfo().FullPath());
        return;
    }
    QString Text;
    if (GetPropertyValueKind(Property) == pvkDateTime)
        Text = FormattedDate(*Folder, Property);
    else if (Property == sokSize)
        Text =
            ReportHelper->GetFormattedSize(TotalFileSize(*Folder) + (WithSubFolders ? TotalSubFolderSize(*Folder) : 0));
    else if (Property == sokPath || Property == sokFullPath) {
        // With the file count shown, "/music/" with 12 files reads "/music (12)" when trailing
        // delimiters are hidden.
        Text = PathShown(Folder->GetData(Property));
        if (FolderElement().ShowFileCount())
            Text += QStringLiteral(" (") + QString::number(Folder->ChildDict().Count()) + QLatin1Char(')');
    } else
        Text = Folder->GetData(Property);
    AValue = Text;
}

// ---- TDetailsNavigator ---------------------------------------------------------------------------------------

TDetailsNavigator::TDetailsNavigator(TfrxUserDataSet *ADetailsDs, TMasterNavigator *AMaster)
    : FDs(ADetailsDs), FMaster(AMaster)
{
    // No OnPrior is hooked, so the details walk only moves forward.
    FDs->OnFirst = [this] { First(); };
    FDs->OnNext = [this] { Next(); };
    FDs->OnCheckEOF = [this](bool &AEof) { AEof = IsEof(); };
    FDs->OnGetValue = [this](const QString &AVarName, QVariant &AValue) { GetValue(AVarName, AValue); };
}

TDetailsNavigator::~TDetailsNavigator()
{
    FDs->OnFirst = nullptr;
    FDs->OnNext = nullptr;
    FDs->OnCheckEOF = nullptr;
    FDs->OnGetValue = nullptr;
}

void TDetailsNavigator::First()
{
    FIndex = 0;
    FSeparateFileNumberingIndex = 1;
    FList.clear();
    // Here the files of every listed folder are pooled into one list; otherwise only the current
    // folder's children are taken, and nothing when there is no current folder.
    if (Profile->GetIsFileListWithIgnoredFolderDepth()) {
        for (const TFMInfo *Folder : FMaster->List())
            FList << Folder->ChildDict().Values();
    } else if (const TFMInfoDict *Children = FMaster->ChildDict()) {
        FList = Children->Values();
    }
    SortFileList(Profile->Sort(), FList);
    if (!FList.isEmpty()) {
        // The first file row takes the next overall number after its folder row; SkipDuplicates
        // then moves to the first file not yet printed.
        FMaster->SetOverallNumberingIndex(FMaster->OverallNumberingIndex() + 1);
        SkipDuplicates();
    }
}

void TDetailsNavigator::Next()
{
    ++FIndex;
    // File numbering advances on every step, the last one included, so the next folder's first
    // file continues from the shared counter; the separate counter restarts at 1 in First.
    if (static_cast<const TNumberingInfo *>(Profile->GetPeInfo(peNumbering))->SeparatNumbering())
        ++FSeparateFileNumberingIndex;
    else
        FMaster->SetFileNumberingIndex(FMaster->FileNumberingIndex() + 1);
    // The overall number advances only when a row follows, since the master's Next numbers the
    // next folder row.
    if (FIndex < FList.size()) {
        FMaster->SetOverallNumberingIndex(FMaster->OverallNumberingIndex() + 1);
        SkipDuplicates();
    }
}

QString TDetailsNavigator::RowKey()
{
    // Each cell is prefixed with its length, so cells "a","bc" give "1:a2:bc" and "ab","c" give
    // "2:ab1:c", which differ.
    QString Key;
    const TColumnInfoList &Columns = Profile->Columns();
    for (int I = 0; I < Columns.Count(); ++I) {
        QVariant Value;
        // Reads cells at the current FIndex, so the key describes the row SkipDuplicates is
        // testing.
        GetValue(GetPropertyName(Columns.Items(I)->Kind()), Value);
        const QString Cell = Value.toString();
        Key += QString::number(Cell.size()) + QLatin1Char(':') + Cell;
    }
    return Key;
}

void TDetailsNavigator::SkipDuplicates()
{
    // Only with duplicate removal on; the key set lives in the master, so a row matching any
    // earlier row of this preparation is skipped, across folders too.
    if (!static_cast<const TFileInfo *>(Profile->GetPeInfo(peFileInfo))->RemoveDuplicates())
        return;
    const bool FolderRows = Profile->GetPeInfo(peFolderInfo)->Checked();
    while (FIndex < FList.size()) {
        const QString Key = RowKey();
        if (!FMaster->RowTextDict().contains(Key)) {
            FMaster->RowTextDict().insert(Key);
            return;
        }
        // The first file under a visible folder row is always printed.
        if (FIndex == 0 && FolderRows)
            return;
        // Skipped rows take no number, since numbering advances only in First and Next.
        ++FIndex;
    }
}

void TDetailsNavigator::GetValue(const QString &AVarName, QVariant &AValue)
{
    // Outside the list, every cell is empty.
    if (FIndex < 0 || FIndex >= FList.size()) {
        AValue = QString();
        return;
    }
    const TFMInfo &File = *FList[FIndex];
    const TFifo &Fifo = File.FifoInfo();
    const TFileProperty Property = PropertyFromName(AVarName);
    const TOtherSettings &Other = Profile->OtherSettings();
    // Numbers, dates and sizes are made from the entry's values; the other cells start from its texts.
    QString Text;
    if (Property == sokNumbering) {
        Text = Other.NumberingSettings().GetNumberFormatted(sokNumbering, FMaster->OverallNumberingIndex());
    } else if (Property == sokFileNumbering) {
        const bool Separate = static_cast<const TNumberingInfo *>(Profile->GetPeInfo(peNumbering))->SeparatNumbering();
        Text = Other.NumberingSettings().GetNumberFormatted(sokFileNumbering, Separate ? FSeparateFileNumberingIndex
                                                                                       : FMaster->FileNumberingIndex());
    } else if (GetPropertyValueKind(Property) == pvkDateTime) {
        Text = FormattedDate(File, Property);
    } else if (AVarName == FieldPathForIcon) {
        AValue = Fifo.FullPath();
        return;
    } else if (AVarName == FieldIsFile) {
        AValue = Fifo.IsFile();
        return;
    } else if (AVarName == FieldFolderLevel) {
        // A file sits one level below the folder that holds it.
        AValue = FolderLevel(Fifo.Path()) + 1;
        return;
    } else if (Property == sokSize) {
        // A non-file entry's size is formatted from its text instead of its numeric size.
        Text = Fifo.IsFile() ? ReportHelper->GetFormattedSize(SizeOfFile(Fifo))
                             : ReportHelper->GetFormattedSize(File.GetData(Property));
    } else {
        Text = File.GetData(Property);
        // Durations, tracks and aspect ratios are reformatted only when the file name marks an
        // audio or video file.
        if (Property == sokAudioDuration && IsAudioFile(Fifo.Name()))
            Text = ReportHelper->GetFormattedDurationWithColons(Text);
        else if (Property == sokAudioTrack && !Text.isEmpty() && IsAudioFile(Fifo.Name()))
            Text = ReportHelper->GetFormattedAudioTrack(Text.trimmed().toInt());
        else if (Property == sokPath || Property == sokFullPath)
            Text = PathShown(Text);
        else if (Property == sokVideoAspectRatio && IsVideoFile(Fifo.Name()))
            Text = ReportHelper->GetFormattedAspectRatio(Text);
        else if (Property == sokVideoDuration && IsVideoFile(Fifo.Name()))
            Text = ReportHelper->GetFormattedDurationWithColons(Text);
    }
    // Years, track numbers, BPM and numbers are left out of integer formatting; the other integer
    // and size cells are reformatted only when their text reads as a 64-bit integer.
    if (Property != sokAudioYear && Property != sokAudioTrack && Property != sokBPM && Property != sokNumbering &&
        Property != sokFileNumbering) {
        const TPropertyValueKind Kind = GetPropertyValueKind(Property);
        if ((Kind == pvkInteger || Kind == pvkSize) && ReadsAsInt64(Text))
            Text = ReportHelper->GetIntegerFormatted(Text.toLongLong());
    }
    AValue = Text;
}
