/*
 * Holds the extension lists of each file kind and answers the kind tests by comparing a name's
 * ending against a list, case ignored. IsAnyMetadataFile instead looks up the text after the last
 * dot in one set. That set is built once from all the lists plus "pdf", and a length check comes
 * first so that long endings skip the look-up. Both paths read the same lists, so an extension
 * added to a list counts in both.
 */
#include "QEM.RTL.Meta.FileKinds.h"

#include <QSet>

#include <algorithm>
#include <cstddef>

namespace {

// Letter case in the lists does not matter: endsWith ignores case and AddSuffixes lowers every
// entry.
constexpr const char *CImageExts[] = {".TIFF", ".TIF", ".GIF", ".Jpeg", ".Jpg", ".BMP", ".ICO", ".CUR", ".PNG",
                                      ".WMF",  ".EMF", ".TGA", ".PXM",  ".JP2", ".J2K", ".THM", ".JPE", ".HEIC"};

// IsImageFile tests this list after the picture list, so camera raw names also count as images.
constexpr const char *CCameraRawExts[] = {".dng",  ".crw", ".cr2", ".cr3", ".raw", ".erf", ".raf", ".3fr",
                                          ".dcr",  ".dcs", ".kdc", ".raw", ".dng", ".rwl", ".mef", ".mrw",
                                          ".mdc",  ".nef", ".orf", ".rw2", ".pef", ".x3f", ".cs1", ".cs4",
                                          ".cs16", ".srf", ".sr2", ".arw", ".bay"};

constexpr const char *CVideoExts[] = {".mkv",  ".mks", ".avi",  ".mpeg", ".mpg", ".vob", ".mp4",  ".mpgv",
                                      ".mpv",  ".m1v", ".m2v",  ".asf",  ".wmv", ".qt",  ".mov",  ".rm",
                                      ".rmvb", ".ifo", ".m2ts", ".ts",   ".mts", ".3gp", ".3gpp", ".3g2"};

constexpr const char *CDocumentExts[] = {".doc", ".dot", ".xls", ".xlt", ".ppt", ".pot", ".pps"};

constexpr const char *CDocumentXExts[] = {".xps",  ".docx", ".docm", ".dotx", ".dotm", ".xlsx", ".xlsm", ".xlsb",
                                          ".xltx", ".xltm", ".pptx", ".potm", ".ppsx", ".pptm", ".potx", ".ppsm",
                                          ".odt",  ".ott",  ".ods",  ".ots",  ".odp",  ".odg",  ".otp"};

constexpr const char *CAudioExts[] = {".flac", ".wma", ".mp3", ".aac", ".m4a", ".ogg", ".aiff", ".wav"};

constexpr const char *CEmailExts[] = {".eml", ".msg"};

// Each entry begins with a dot, so "photo.tif" matches ".TIF" but "motif" does not. ".tif" and
// ".tiff" are separate entries because endsWith needs both.
template <std::size_t N> bool EndsWithOneOf(const QString &AFileName, const char *const (&AExts)[N])
{
    for (const char *Ext : AExts)
        if (AFileName.endsWith(QLatin1String(Ext), Qt::CaseInsensitive))
            return true;
    return false;
}

template <std::size_t N> void AddSuffixes(QSet<QString> &ASuffixes, const char *const (&AExts)[N])
{
    // Ext + 1 skips the leading dot that every entry has. Extensions listed twice, or in two
    // lists, merge in the set.
    for (const char *Ext : AExts)
        ASuffixes.insert(QString::fromLatin1(Ext + 1).toLower());
}

// Every extension of every kind, lower case and without its dot. No extension holds a second dot, so a
// name ends with one of them exactly when the text after its last dot is in the set.
const QSet<QString> &AllSuffixes()
{
    // Built on first use; a function-local static is initialised once even when several threads
    // call it first.
    static const QSet<QString> Suffixes = [] {
        QSet<QString> Result;
        AddSuffixes(Result, CImageExts);
        AddSuffixes(Result, CCameraRawExts);
        AddSuffixes(Result, CVideoExts);
        AddSuffixes(Result, CDocumentExts);
        AddSuffixes(Result, CDocumentXExts);
        AddSuffixes(Result, CAudioExts);
        AddSuffixes(Result, CEmailExts);
        Result.insert(QStringLiteral("pdf"));
        return Result;
    }();
    return Suffixes;
}

} // namespace

bool IsAnyMetadataFile(const QString &AFileName)
{
    // The longest suffix in the set has four characters, so a name such as "archive.backup" is
    // rejected before any hashing.
    static const qsizetype Longest = [] {
        qsizetype Result = 0;
        for (const QString &Suffix : AllSuffixes())
            Result = std::max(Result, Suffix.size());
        return Result;
    }();
    // A name without a dot cannot match. A name ending in a dot gives an empty suffix, which no
    // entry equals.
    const qsizetype Dot = AFileName.lastIndexOf(u'.');
    if (Dot < 0 || AFileName.size() - Dot - 1 > Longest)
        return false;
    // Lowering matches the lower-case set: "Song.MP3" gives "mp3".
    return AllSuffixes().contains(AFileName.sliced(Dot + 1).toLower());
}

bool IsImageFile(const QString &AFileName)
{
    return EndsWithOneOf(AFileName, CImageExts) || EndsWithOneOf(AFileName, CCameraRawExts);
}

bool IsCameraRawFile(const QString &AFileName) { return EndsWithOneOf(AFileName, CCameraRawExts); }

bool IsAudioFile(const QString &AFileName) { return EndsWithOneOf(AFileName, CAudioExts); }

bool IsVideoFile(const QString &AFileName) { return EndsWithOneOf(AFileName, CVideoExts); }

bool IsDocumentFile(const QString &AFileName) { return EndsWithOneOf(AFileName, CDocumentExts); }

bool IsDocumentXFile(const QString &AFileName) { return EndsWithOneOf(AFileName, CDocumentXExts); }

bool IsEmailFile(const QString &AFileName) { return EndsWithOneOf(AFileName, CEmailExts); }

// PDF has no list of its own, and AllSuffixes adds "pdf" separately, so the two must change
// together.
bool IsPdfFile(const QString &AFileName) { return AFileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive); }
