/*
 * Keeps the global IOReader's list of read errors and messages, each a TExceptionInfo, behind a
 * mutex, and tests path texts and their existence before use. A path test first rejects texts that
 * no name on disk can carry, then asks statx only for the entry's type. A missing target counts as
 * a completed test, while any other errno is mapped to an error kind whose reason text is added to
 * the list. ExceptionMsg translates through LanguageManager when there is one. CreateIOReader
 * hands every message text to LanguageManager and then creates the reader; FreeIOReader deletes
 * it.
 */
#include "uIOInfo.h"

#include "NativeNames.h"
#include "QEM.RTL.Translation.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>

// Null before CreateIOReader and after FreeIOReader, so callers test it before use.
TIOReader *IOReader = nullptr;

namespace {

// ReasonText indexes this array by TIOErrorKind, so the order here must follow the enum's values.
const char *const CReasons[] = {
    "Der angegebene Pfad ist zu lang",
    "Ungültige Zeichen im Pfad",
    "Das Pfadformat wird nicht unterstützt",
    "Der angegebene Pfad wurde nicht gefunden",
    "Die angegebene Datei wurde nicht gefunden",
    "Unbekannter Fehler",
    "Zugriff verweigert",
    "Nicht genügend Arbeitsspeicher",
};

// %s1 takes the count from TooComplexExpression; in the next line it takes PCRE2's reason from
// InvalidExpression.
const char *const CTooComplex = "Der reguläre Ausdruck war für %s1 Einträge zu komplex; sie gelten als nicht passend.";
const char *const CInvalidExpression = "Der reguläre Ausdruck ist ungültig (%s1); er passt auf keinen Eintrag.";

// The errors that only mean "not there": the test completed. A chain of links that loops leads nowhere,
// like a link whose target is gone.
bool IsMissing(int AErrno) { return AErrno == ENOENT || AErrno == ENOTDIR || AErrno == ELOOP; }

// The existence test: 0 when it completed (AIsFolder tells what is there), else the error number.
// "Not there" is a completed test.
int ExistenceTest(const QByteArray &ANative, bool &AExists, bool &AIsFolder)
{
    // Both outputs are reset first, so a failed or "not there" test leaves them false.
    AExists = false;
    AIsFolder = false;
    struct statx Stx;
    // Flags 0 follow links, so a link reports its target's type.
    if (statx(AT_FDCWD, ANative.constData(), 0, STATX_TYPE, &Stx) == 0) {
        AExists = true;
        AIsFolder = S_ISDIR(Stx.stx_mode);
        return 0;
    }
    // errno is saved at once, before any other call can overwrite it.
    const int Error = errno;
    // For example, ENOENT gives 0 with AExists false, while EACCES is returned as is.
    return IsMissing(Error) ? 0 : Error;
}

} // namespace

TExceptionInfo::TExceptionInfo(const QString &AName, const QString &AExceptionMsg, const QString &AParam)
    : FName(AName), FExceptionMsg(AExceptionMsg), FParam(AParam)
{
}

QString TExceptionInfo::ExceptionMsg() const
{
    // Without LanguageManager the text stays untranslated and %s1 is replaced by hand.
    if (FParam.isEmpty())
        return LanguageManager ? LanguageManager->Get(FExceptionMsg) : FExceptionMsg;
    return LanguageManager ? LanguageManager->GetWithParam(FExceptionMsg, FParam)
                           : QString(FExceptionMsg).replace(QLatin1String("%s1"), FParam);
}

TIOReader::TIOReader() = default;

TIOReader::~TIOReader() = default;

QString TIOReader::ReasonText(TIOErrorKind AKind) { return QString::fromUtf8(CReasons[AKind]); }

bool TIOReader::CheckText(const QString &APath, TIOErrorKind &AKind)
{
    // A NUL would cut the native C string short.
    if (APath.contains(QChar(0))) {
        AKind = ioeInvalidChars;
        return false;
    }
    // A lone surrogate that stands for no byte of a name has no form on disk: no file can carry this name.
    if (!IsNativeNameText(APath)) {
        AKind = ioeFormatNotSupported;
        return false;
    }
    return true;
}

// Any other errno, ENOENT included, gives ioeUnknown, so callers filter the missing cases first.
TIOErrorKind TIOReader::KindOfErrno(int AErrno)
{
    switch (AErrno) {
    case ENAMETOOLONG:
        return ioePathTooLong;
    case EINVAL:
        return ioeInvalidChars;
    case EACCES:
    case EPERM:
        return ioeAccessDenied;
    case ENOMEM:
        return ioeOutOfMemory;
    default:
        return ioeUnknown;
    }
}

// False only on an error, which is also listed; a missing entry gives true with AExists false.
bool TIOReader::TestPath(const QString &APath, bool &AExists, bool &AIsFolder)
{
    TIOErrorKind Kind = ioeUnknown;
    if (!CheckText(APath, Kind)) {
        Add(APath, Kind);
        return false;
    }
    if (const int Error = ExistenceTest(TextToNativeName(APath), AExists, AIsFolder)) {
        Add(APath, KindOfErrno(Error));
        return false;
    }
    return true;
}

bool TIOReader::IsValidFilePathParam(const QString &APath)
{
    bool Exists = false;
    bool IsFolder = false;
    return TestPath(APath, Exists, IsFolder);
}

// AError is the errno of an earlier test, or 0 for none.
bool TIOReader::IsValidFilePathParam(const QString &APath, int AError)
{
    TIOErrorKind Kind = ioeUnknown;
    if (!CheckText(APath, Kind)) {
        Add(APath, Kind);
        return false;
    }
    // A test relative to the listed folder succeeds where the whole path is too long to be opened.
    // Every UTF-16 unit takes at most three bytes: only long texts need to be measured.
    if (APath.size() * 3 >= PATH_MAX && TextToNativeName(APath).size() >= PATH_MAX)
        AError = ENAMETOOLONG;
    // A missing entry passes, just like a success.
    if (AError && !IsMissing(AError)) {
        Add(APath, KindOfErrno(AError));
        return false;
    }
    return true;
}

bool TIOReader::IsValidFolderPathParam(const QString &APath)
{
    bool Gone = false;
    return IsValidFolderPathParam(APath, Gone);
}

bool TIOReader::IsValidFolderPathParam(const QString &APath, bool &AGone)
{
    bool Exists = false;
    bool IsFolder = false;
    AGone = false;
    if (!TestPath(APath, Exists, IsFolder))
        return false;
    // AGone is also true when a file stands where the folder was expected.
    AGone = !(Exists && IsFolder);
    return !AGone;
}

void TIOReader::Add(const QString &AName, TIOErrorKind AKind) { AddReason(AName, ReasonText(AKind)); }

void TIOReader::AddError(const QString &AName, int AErrno)
{
    // Missing entries are dropped without a list entry.
    if (AErrno == ENOENT || AErrno == ENOTDIR)
        return;
    Add(AName, KindOfErrno(AErrno));
}

void TIOReader::AddVanished(const QString &AName, bool AFolder)
{
    Add(AName, AFolder ? ioePathNotFound : ioeFileNotFound);
}

// The exception is rethrown only to learn its type. Anything that is not a std::exception, or one
// with an empty what(), gets the unknown reason.
void TIOReader::AddException(const QString &AName, std::exception_ptr AError)
{
    QString Reason;
    try {
        std::rethrow_exception(AError);
    } catch (const std::bad_alloc &) {
        Reason = ReasonText(ioeOutOfMemory);
    } catch (const std::exception &E) {
        Reason = QString::fromUtf8(E.what());
    } catch (...) {
    }
    AddReason(AName, Reason.isEmpty() ? ReasonText(ioeUnknown) : Reason);
}

// Stored as given, without the NativeNameShown form that AddReason applies.
void TIOReader::Add(const TExceptionInfo &AInfo)
{
    std::lock_guard<std::mutex> Guard(FLock);
    FList.push_back(std::make_unique<TExceptionInfo>(AInfo));
}

TExceptionInfo TIOReader::TooComplexExpression(const QString &AExpression, int ACount)
{
    return TExceptionInfo(AExpression, QString::fromUtf8(CTooComplex), QString::number(ACount));
}

TExceptionInfo TIOReader::InvalidExpression(const QString &AExpression, const QString &AReason)
{
    return TExceptionInfo(AExpression, QString::fromUtf8(CInvalidExpression), AReason);
}

void TIOReader::AddReason(const QString &AName, const QString &AReason)
{
    // Shown as a name: the bytes of a name that are not UTF-8 as \xNN.
    auto Info = std::make_unique<TExceptionInfo>(NativeNameShown(AName), AReason);
    // The entry is built before the lock is taken, so the name conversion runs outside it.
    std::lock_guard<std::mutex> Guard(FLock);
    FList.push_back(std::move(Info));
}

int TIOReader::Count() const
{
    std::lock_guard<std::mutex> Guard(FLock);
    return int(FList.size());
}

const TExceptionInfo *TIOReader::Items(int AIndex) const
{
    std::lock_guard<std::mutex> Guard(FLock);
    // The pointer stays valid until Clear or FreeIOReader; an index out of range gives null.
    return AIndex >= 0 && AIndex < int(FList.size()) ? FList[size_t(AIndex)].get() : nullptr;
}

void TIOReader::Clear()
{
    std::lock_guard<std::mutex> Guard(FLock);
    FList.clear();
}

void CreateIOReader()
{
    // The texts are registered before the reader exists, so they can be translated.
    if (LanguageManager)
        for (TIOErrorKind Kind : {ioePathTooLong, ioeFormatNotSupported, ioeInvalidChars, ioePathNotFound,
                                  ioeFileNotFound, ioeUnknown, ioeAccessDenied, ioeOutOfMemory})
            LanguageManager->Add(TIOReader::ReasonText(Kind));
    if (LanguageManager) {
        LanguageManager->Add(QString::fromUtf8(CTooComplex));
        LanguageManager->Add(QString::fromUtf8(CInvalidExpression));
    }
    // A second call keeps the first reader and its list.
    if (!IOReader)
        IOReader = new TIOReader;
}

void FreeIOReader()
{
    // Every pointer returned by Items becomes invalid.
    delete IOReader;
    IOReader = nullptr;
}
