/*
 * Reads the file-system values of one path with statx and keeps them in a TFifo for the scan's
 * cells. The constructor stores the path with its long-path prefix split off, so nothing is read
 * yet. ReadValues splits the path and stats the entry twice: once without following a link, to
 * learn whether it is one, and once following it, for its values. ApplyValues then stores those
 * values. SetValues takes values a folder walk has already read and passes them to the same
 * ApplyValues. FileTimeToLocal keeps the local day and time of the last converted second in a
 * TLocalSecond, so files written in the same second are converted only once.
 */
#include "QEM.RTL.Meta.Fifo.h"

#include "NativeNames.h"
#include "QEM.RTL.Meta.Date.h"
#include "QEM.RTL.Translation.h"

#include <QDate>
#include <QSysInfo>

#include <cerrno>
#include <ctime>
#include <limits>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const TextFolder = "Ordner";
const char *const TextPathTooLong = "Der angegebene Pfad ist zu lang";
const char *const TextInvalidPath = "Ungültige Zeichen im Pfad";

// Gives the German text itself when there is no language manager, otherwise its translation; the
// texts are entered by RegisterFifoTexts.
QString Translated(const char *AGerman)
{
    const QString Text = QString::fromUtf8(AGerman);
    return LanguageManager ? LanguageManager->Get(Text) : Text;
}

// FileTimeToLocal, reusing ALast when the time falls in its second.
TDateTime FileTimeToLocal(const TFileTime &AFileTime, TLocalSecond &ALast)
{
    // Times from 1970 to 2037 are converted with the C library's local time as the general
    // conversion does, only without looking up the zone again for every time: that lookup stats the
    // zone file each time and would cost a scan three file-system calls per file.
    constexpr int64_t CLastSecond = 2145916798;
    // Negative seconds, seconds past CLastSecond or an impossible nanosecond count go to the
    // general conversion, so the fast path below only ever sees the range named above.
    if (AFileTime.Seconds < 0 || AFileTime.Seconds > CLastSecond || AFileTime.NanoSeconds >= 1000000000u)
        return FileTimeToLocalDateTime(AFileTime);
    // Only a new second pays for localtime_r. For two files at the same Seconds with 200 ms and
    // 700 ms, the first call fills ALast and the second only adds its 700 ms.
    if (AFileTime.Seconds != ALast.Seconds) {
        const time_t Seconds = time_t(AFileTime.Seconds);
        struct tm Local {};
        // A leap second (tm_sec 60) cannot be composed as milliseconds of the day here and is
        // handed to the general conversion.
        if (!localtime_r(&Seconds, &Local) || Local.tm_sec > 59)
            return FileTimeToLocalDateTime(AFileTime);
        constexpr int64_t CJulianDayOfDayZero = 2415019; // 30 December 1899
        // Days counted from day zero: 31 December 1899 has Julian day 2415020 and gives 1.
        ALast.Days = QDate(Local.tm_year + 1900, Local.tm_mon + 1, Local.tm_mday).toJulianDay() - CJulianDayOfDayZero;
        // Milliseconds since local midnight; 01:02:03 gives ((1*60+2)*60+3)*1000 = 3723000.
        ALast.MSecs = ((Local.tm_hour * 60 + Local.tm_min) * 60 + Local.tm_sec) * 1000;
        // Set last, so an earlier return above leaves the cache holding the previous second
        // intact.
        ALast.Seconds = AFileTime.Seconds;
    }
    // Nanoseconds are truncated to whole milliseconds: 999999999 ns adds 999.
    return ComposeDateTime(ALast.Days, ALast.MSecs + int32_t(AFileTime.NanoSeconds / 1000000));
}

TDateTime StatxTime(const struct statx &AInfo, unsigned AMaskBit, const struct statx_timestamp &ATime,
                    TLocalSecond &ALast)
{
    // A time the file system did not report (its mask bit is clear) becomes NoDateTime rather than
    // a zero time.
    if (!(AInfo.stx_mask & AMaskBit))
        return NoDateTime;
    return FileTimeToLocal(TFileTime{ATime.tv_sec, ATime.tv_nsec}, ALast);
}

// Holes of less than a block cannot exist, and small files whose data lives inside the inode have no
// blocks at all: only a whole block missing marks a file as sparse.
bool IsSparse(const struct statx &AInfo)
{
    if (!S_ISREG(AInfo.stx_mode) || !(AInfo.stx_mask & STATX_BLOCKS))
        return false;
    // stx_blocks counts 512-byte units, whatever the file system's block size is.
    const uint64_t Allocated = AInfo.stx_blocks * 512;
    const uint64_t Block = AInfo.stx_blksize > 0 ? AInfo.stx_blksize : 4096;
    // Size 10000 with blksize 4096: 8 blocks (4096 bytes) gives 8192 <= 10000, so the file is
    // sparse; 16 blocks gives 12288 > 10000, so it is not.
    return Allocated + Block <= AInfo.stx_size;
}

// Counts above the int32_t maximum are held at that maximum instead of wrapping to negative.
int32_t ClampCount(int64_t ACount) { return int32_t(qMin<int64_t>(ACount, std::numeric_limits<int32_t>::max())); }

} // namespace

TDateTime FileTimeToLocal(const TFileTime &AFileTime)
{
    // A fresh TLocalSecond has Seconds -1, which never matches because negative times leave at the
    // range check; so each call here converts anew.
    TLocalSecond None;
    return FileTimeToLocal(AFileTime, None);
}

TStatValues ReadStatValues(int ADirFd, const char *AName)
{
    TLocalSecond Last;
    return ReadStatValues(ADirFd, AName, Last);
}

TStatValues ReadStatValues(int ADirFd, const char *AName, TLocalSecond &ALast)
{
    TStatValues Result;
    struct statx Info {};
    // Without AT_SYMLINK_NOFOLLOW the stat follows links. A failed stat leaves Exists false and
    // keeps errno in Error.
    if (statx(ADirFd, AName, AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &Info) != 0) {
        Result.Error = errno;
        return Result;
    }
    // An entry whose type was not reported is not marked as existing.
    if (!(Info.stx_mask & STATX_TYPE))
        return Result;
    Result.Exists = true;
    Result.IsFolder = S_ISDIR(Info.stx_mode);
    Result.IsRegular = S_ISREG(Info.stx_mode);
    // Read-only when the owner lacks write permission or the immutable attribute is set. An
    // attribute counts only when stx_attributes_mask says the file system reports it.
    if ((Info.stx_mask & STATX_MODE) && !(Info.stx_mode & S_IWUSR))
        Result.Attributes.Include(faReadOnly);
    if ((Info.stx_attributes_mask & STATX_ATTR_IMMUTABLE) && (Info.stx_attributes & STATX_ATTR_IMMUTABLE))
        Result.Attributes.Include(faReadOnly);
    if (Result.IsFolder)
        Result.Attributes.Include(faDirectory);
    if (IsSparse(Info))
        Result.Attributes.Include(faSparseFile);
    if ((Info.stx_attributes_mask & STATX_ATTR_COMPRESSED) && (Info.stx_attributes & STATX_ATTR_COMPRESSED))
        Result.Attributes.Include(faCompressed);
    if ((Info.stx_attributes_mask & STATX_ATTR_ENCRYPTED) && (Info.stx_attributes & STATX_ATTR_ENCRYPTED))
        Result.Attributes.Include(faEncrypted);
    // The three times share ALast, so times that fall in the same second are converted once.
    Result.LastWriteTime = StatxTime(Info, STATX_MTIME, Info.stx_mtime, ALast);
    Result.LastAccessTime = StatxTime(Info, STATX_ATIME, Info.stx_atime, ALast);
    Result.CreationTime = StatxTime(Info, STATX_BTIME, Info.stx_btime, ALast);
    // Only regular files carry a size; folders, FIFOs, sockets and devices get 0.
    Result.Size = Result.IsRegular && (Info.stx_mask & STATX_SIZE) ? Info.stx_size : 0;
    return Result;
}

TFifo::TFifo() { Reset(); }

// The prefix is split off first, so FFullPath holds the plain path; ExtendedPath puts the prefix
// back for file-system calls.
TFifo::TFifo(const QString &AFullPath, TSubDirType ASubDirType, TFolderSizeOption AFolderSizeOption)
{
    Reset();
    FPathPrefix = GetLongPathPrefixType(AFullPath);
    FFullPath = RemoveLongPathPrefix(AFullPath);
    FHoldsNativeBytes = HoldsNativeBytes(FFullPath);
    FSubDirType = ASubDirType;
    FFolderSizeOption = AFolderSizeOption;
}

TFifo::~TFifo() = default;

// faNormal is included so an entry that has never read anything still shows a non-empty attribute
// set.
void TFifo::Reset()
{
    FPathPrefix = lppNone;
    FFullPath.clear();
    FPath.clear();
    FName.clear();
    FHoldsNativeBytes = false;
    FFileType = ftUnknown;
    FIsSpecialFile = false;
    FCreationTime = NoDateTime;
    FLastWriteTime = NoDateTime;
    FLastAccessTime = NoDateTime;
    FSize = 0;
    FFileCount = 0;
    FFolderCount = 0;
    FFileAttributes = TFileAttributes();
    FFileAttributes.Include(faNormal);
    FSubDirType = sdtSubsIncluded;
    FFolderSizeOption = fsoEmptyStr;
}

void TFifo::ReadValues(TFileType AListedType, const TFolderContent *AContent)
{
    // Path and name are derived anew from FFullPath on every read.
    FPath = ExtractParentFolder(FFullPath);
    FName = ExtractLastPathPart(FFullPath);

    const QString ExtendedPath = this->ExtendedPath();
    // An empty path or one holding a NUL cannot be passed as a C string, so both throw before any
    // system call is made.
    if (ExtendedPath.isEmpty() || ExtendedPath.contains(QChar(0)))
        throw EFifoPathError(Translated(TextInvalidPath));
    const QByteArray Name = TextToNativeName(ExtendedPath);
    // A folder's path ends with its delimiter, and a trailing "/" makes the system follow a link: the
    // entry itself is asked for without it.
    QByteArray OwnName = Name;
    // Trailing slashes are removed but a lone "/" is kept: "/tmp/x//" becomes "/tmp/x".
    while (OwnName.size() > 1 && OwnName.endsWith('/'))
        OwnName.chop(1);

    struct statx Own {};
    // This stat does not follow links and asks only for type and mode. Its failures are ignored
    // here except ENAMETOOLONG, which is checked immediately while errno still belongs to it; the
    // next stat reports any other error.
    const bool HasOwn = statx(AT_FDCWD, OwnName.constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT,
                              STATX_TYPE | STATX_MODE, &Own) == 0;
    if (!HasOwn && errno == ENAMETOOLONG)
        throw EFifoPathError(Translated(TextPathTooLong));

    // The untrimmed name, with links followed, so a link shows its target's values.
    TStatValues Values = ReadStatValues(AT_FDCWD, Name.constData());
    // A link is recognised only when the own stat succeeded and reported the type.
    Values.IsLink = HasOwn && (Own.stx_mask & STATX_TYPE) && S_ISLNK(Own.stx_mode);
    ApplyValues(Values, AListedType, AContent);
}

void TFifo::SetValues(const QString &APath, const QString &AName, const TStatValues &AValues, TFileType AListedType,
                      const TFolderContent *AContent)
{
    FPath = APath;
    FName = AName;
    const TFolderContent Nothing;
    // A missing content is replaced by an empty one, so ApplyValues gives a folder zero counts
    // instead of listing it through RefreshFolderValues.
    ApplyValues(AValues, AListedType, AContent ? AContent : &Nothing);
}

void TFifo::ApplyValues(const TStatValues &AValues, TFileType AListedType, const TFolderContent *AContent)
{
    // Attributes and the special flag are rebuilt from scratch. Times, size and counts are left as
    // they were when the entry turns out to be gone.
    FFileAttributes = TFileAttributes();
    FIsSpecialFile = false;
    // Names starting with a dot are hidden, except "." and "..".
    if (FName.startsWith(QLatin1Char('.')) && FName != QLatin1String(".") && FName != QLatin1String(".."))
        FFileAttributes.Include(faHidden);
    if (AValues.IsLink)
        FFileAttributes.Include(faReparsePoint);

    if (!AValues.Exists) {
        // Gone since it was listed (or a link whose target is gone): keep the kind it was listed as.
        if (AListedType == ftFile || AListedType == ftFolder || AListedType == ftPartition)
            FFileType = AListedType;
        else
            FFileType = FFullPath.endsWith(PathDelimiter) ? ftFolder : ftFile;
        if (IsFolder())
            FFileAttributes.Include(faDirectory);
        // A vanished entry that is neither hidden, a link nor a folder still gets faNormal.
        if (FFileAttributes.IsEmpty())
            FFileAttributes.Include(faNormal);
        return;
    }

    // Only these five come from the stat; hidden and link were set above from the name and IsLink.
    for (TFileAttribute Attribute : {faReadOnly, faDirectory, faSparseFile, faCompressed, faEncrypted})
        if (AValues.Attributes.Contains(Attribute))
            FFileAttributes.Include(Attribute);
    // faNormal is added only when nothing else is set, so after this call "N" never stands beside
    // another letter.
    if (FFileAttributes.IsEmpty())
        FFileAttributes.Include(faNormal);

    FLastWriteTime = AValues.LastWriteTime;
    FLastAccessTime = AValues.LastAccessTime;
    FCreationTime = AValues.CreationTime;

    if (AValues.IsFolder) {
        FFileType = ftFolder;
        // With a given content the folder is not listed again; without one, RefreshFolderValues
        // lists it now at the FSubDirType depth.
        if (AContent) {
            FSize = AContent->Size;
            FFileCount = ClampCount(AContent->FileCount);
            FFolderCount = ClampCount(AContent->FolderCount);
        } else
            RefreshFolderValues();
    } else {
        // FIFOs, sockets and devices have no content size to speak of, and are never opened.
        FFileType = ftFile;
        // Anything that is not a regular file (FIFO, socket, device) is marked special so callers
        // never open it.
        FIsSpecialFile = !AValues.IsRegular;
        FSize = AValues.Size;
    }
}

void TFifo::RefreshFolderValues()
{
    // Lists ExtendedPath, so the prefix is back in place for the file system.
    const TFolderContent Content = ReadFolderContent(ExtendedPath(), FSubDirType);
    FSize = Content.Size;
    FFileCount = ClampCount(Content.FileCount);
    FFolderCount = ClampCount(Content.FolderCount);
}

void TFifo::Assign(const TFifo &ASource)
{
    // Assigning to itself would change nothing; it returns at once.
    if (&ASource == this)
        return;
    // Every field is copied one by one: a new field must be added here too, or copies will lose
    // it.
    FPathPrefix = ASource.FPathPrefix;
    FFullPath = ASource.FFullPath;
    FPath = ASource.FPath;
    FName = ASource.FName;
    FHoldsNativeBytes = ASource.FHoldsNativeBytes;
    FFileType = ASource.FFileType;
    FIsSpecialFile = ASource.FIsSpecialFile;
    FCreationTime = ASource.FCreationTime;
    FLastWriteTime = ASource.FLastWriteTime;
    FLastAccessTime = ASource.FLastAccessTime;
    FSize = ASource.FSize;
    FFileCount = ASource.FFileCount;
    FFolderCount = ASource.FFolderCount;
    FFileAttributes = ASource.FFileAttributes;
    FSubDirType = ASource.FSubDirType;
    FFolderSizeOption = ASource.FFolderSizeOption;
}

std::unique_ptr<TFifo> TFifo::GetCopy() const
{
    // The copy constructor is deleted, so a default-built entry is filled through Assign.
    auto Copy = std::make_unique<TFifo>();
    Copy->Assign(*this);
    return Copy;
}

QString TFifo::Extension() const
{
    if (IsFolder())
        return Translated(TextFolder);
    return ExtractExtension(FName);
}

QString TFifo::FileAttributesAsString() const
{
    // The table's order is the order of the letters; faDevice maps to a space. A hidden read-only
    // folder gives "RHD".
    static const struct {
        TFileAttribute Attribute;
        char Letter;
    } Letters[] = {
        {faReadOnly, 'R'},          {faHidden, 'H'},       {faSystem, 'S'},     {faDirectory, 'D'},
        {faArchive, 'A'},           {faDevice, ' '},       {faNormal, 'N'},     {faTemporary, 'T'},
        {faSparseFile, 'P'},        {faReparsePoint, 'L'}, {faCompressed, 'C'}, {faOffline, 'O'},
        {faNotContentIndexed, 'I'}, {faEncrypted, 'E'},
    };
    QString Result;
    for (const auto &L : Letters)
        if (FFileAttributes.Contains(L.Attribute))
            Result += QLatin1Char(L.Letter);
    return Result;
}

// Only paths holding bytes that are not UTF-8 are escaped for display; all others pass through
// unchanged.
QString TFifo::Shown(const QString &AText) const { return FHoldsNativeBytes ? NativeNameShown(AText) : AText; }

QString TFifo::GetData(TFileProperty AKind) const
{
    switch (AKind) {
    case sokName:
        return Shown(FName);
    case sokPath:
        return Shown(FPath);
    case sokFullPath:
        return Shown(FFullPath);
    case sokExtension:
        return Shown(Extension());
    case sokCreationDate:
        return FileTimeToText(FCreationTime);
    case sokModificationDate:
        return FileTimeToText(FLastWriteTime);
    case sokAccessDate:
        return FileTimeToText(FLastAccessTime);
    case sokSize:
        // Folder size by option: fsoEmptyStr gives the empty text, fsoZero gives "0", fsoSize
        // gives the counted size. A file always shows its number.
        if (IsFolder() && FFolderSizeOption == fsoEmptyStr)
            return {};
        if (IsFolder() && FFolderSizeOption == fsoZero)
            return QStringLiteral("0");
        return QString::number(FSize);
    case sokFileCount:
        return QString::number(FFileCount);
    case sokFolderCount:
        return QString::number(FFolderCount);
    case sokFileAttributes:
        return FileAttributesAsString();
    case sokNameWithoutExt:
        if (IsFolder())
            return Shown(FName);
        // The extension's length is cut off the name: "report.txt" with ".txt" gives "report".
        return Shown(FName.left(FName.size() - Extension().size()));
    case sokPathLength:
        // Lengths are measured on the shown, escaped text, not on the stored one.
        return QString::number(Shown(FFullPath).size());
    case sokNameLength:
        return QString::number(Shown(FName).size());
    case sokDomainName:
    case sokOwner:
        return {};
    default:
        return {};
    }
}

QString TFifo::GetPathData(TFileProperty AKind, bool AInclTrailingDelimiter, bool AInclComputername) const
{
    QString Result = GetData(AKind);
    // "/" is a path of its own, not a delimiter to drop.
    if (!AInclTrailingDelimiter && Result.size() > 1 && Result.endsWith(PathDelimiter))
        Result.chop(1);
    // Only a Windows network path ("\\server\share") can take the computer name; POSIX paths never do.
    if (AInclComputername && Result.startsWith(QLatin1String("\\\\")) && !Result.contains(QLatin1Char(':')))
        Result = QLatin1String("\\\\") + QSysInfo::machineHostName() + Result;
    return Result;
}

QString FileTimeToText(TDateTime ADateTime)
{
    // An unknown time gives the empty cell text, not a formatted zero date.
    if (IsNoDateTime(ADateTime))
        return {};
    return FormatDateTime(QStringLiteral("ddddd tt"), ADateTime);
}

void RegisterFifoTexts()
{
    // Without a language manager nothing is registered, and Translated returns the German texts.
    if (!LanguageManager)
        return;
    for (const char *Text : {TextFolder, TextPathTooLong, TextInvalidPath})
        LanguageManager->Add(QString::fromUtf8(Text));
}
