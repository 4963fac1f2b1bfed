#include "uIOInfo.h"

#include "QEM.RTL.Translation.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>

TIOReader *IOReader = nullptr;

namespace {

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

// The errors that only mean "not there": the test completed. A chain of links that loops leads nowhere,
// like a link whose target is gone.
bool IsMissing(int AErrno) { return AErrno == ENOENT || AErrno == ENOTDIR || AErrno == ELOOP; }

// The length of the valid UTF-8 sequence at AData[0], or 0 (overlong forms and surrogates are not valid).
int Utf8SequenceLength(const uchar *AData, qsizetype ALeft)
{
    const uchar Lead = AData[0];
    int Length = 0;
    uchar Low = 0x80, High = 0xBF; // the range of the second byte
    if (Lead < 0x80)
        return 1;
    if (Lead >= 0xC2 && Lead <= 0xDF)
        Length = 2;
    else if (Lead >= 0xE0 && Lead <= 0xEF) {
        Length = 3;
        if (Lead == 0xE0)
            Low = 0xA0;
        else if (Lead == 0xED)
            High = 0x9F;
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
        Length = 4;
        if (Lead == 0xF0)
            Low = 0x90;
        else if (Lead == 0xF4)
            High = 0x8F;
    } else
        return 0;
    if (ALeft < Length || AData[1] < Low || AData[1] > High)
        return 0;
    for (int I = 2; I < Length; ++I)
        if ((AData[I] & 0xC0) != 0x80)
            return 0;
    return Length;
}

// The existence test: 0 when it completed (AIsFolder tells what is there), else the error number.
// "Not there" is a completed test.
int ExistenceTest(const QByteArray &ANative, bool &AExists, bool &AIsFolder)
{
    AExists = false;
    AIsFolder = false;
    struct statx Stx;
    if (statx(AT_FDCWD, ANative.constData(), 0, STATX_TYPE, &Stx) == 0) {
        AExists = true;
        AIsFolder = S_ISDIR(Stx.stx_mode);
        return 0;
    }
    const int Error = errno;
    return IsMissing(Error) ? 0 : Error;
}

} // namespace

TExceptionInfo::TExceptionInfo(const QString &AName, const QString &AExceptionMsg)
    : FName(AName), FExceptionMsg(AExceptionMsg)
{
}

QString TExceptionInfo::ExceptionMsg() const
{
    return LanguageManager ? LanguageManager->Get(FExceptionMsg) : FExceptionMsg;
}

TIOReader::TIOReader() = default;

TIOReader::~TIOReader() = default;

QString TIOReader::ReasonText(TIOErrorKind AKind) { return QString::fromUtf8(CReasons[AKind]); }

bool TIOReader::IsValidNativeName(const QByteArray &ANativeName)
{
    return QFile::encodeName(QFile::decodeName(ANativeName)) == ANativeName;
}

bool TIOReader::CheckText(const QString &APath, TIOErrorKind &AKind)
{
    if (APath.contains(QChar(0))) {
        AKind = ioeInvalidChars;
        return false;
    }
    // A lone surrogate has no UTF-8 form, so no file on disk can carry this name.
    if (!APath.isValidUtf16()) {
        AKind = ioeFormatNotSupported;
        return false;
    }
    return true;
}

QString TIOReader::EscapedName(const QByteArray &ANativeName)
{
    QString Result;
    const auto *Data = reinterpret_cast<const uchar *>(ANativeName.constData());
    const qsizetype Size = ANativeName.size();
    for (qsizetype I = 0; I < Size;) {
        const int Length = Utf8SequenceLength(Data + I, Size - I);
        if (Length > 0) {
            Result += QString::fromUtf8(ANativeName.constData() + I, Length);
            I += Length;
        } else {
            Result += QStringLiteral("\\x%1").arg(uint(Data[I]), 2, 16, QLatin1Char('0'));
            ++I;
        }
    }
    return Result;
}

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

bool TIOReader::TestPath(const QString &APath, bool &AExists, bool &AIsFolder)
{
    TIOErrorKind Kind = ioeUnknown;
    if (!CheckText(APath, Kind)) {
        Add(APath, Kind);
        return false;
    }
    if (const int Error = ExistenceTest(QFile::encodeName(APath), AExists, AIsFolder)) {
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

bool TIOReader::IsValidFilePathParam(const QString &APath, int AError)
{
    TIOErrorKind Kind = ioeUnknown;
    if (!CheckText(APath, Kind)) {
        Add(APath, Kind);
        return false;
    }
    // A test relative to the listed folder succeeds where the whole path is too long to be opened.
    // Every UTF-16 unit takes at most three bytes: only long texts need to be measured.
    if (APath.size() * 3 >= PATH_MAX && QFile::encodeName(APath).size() >= PATH_MAX)
        AError = ENAMETOOLONG;
    if (AError && !IsMissing(AError)) {
        Add(APath, KindOfErrno(AError));
        return false;
    }
    return true;
}

bool TIOReader::IsValidFolderPathParam(const QString &APath)
{
    bool Exists = false;
    bool IsFolder = false;
    return TestPath(APath, Exists, IsFolder) && Exists && IsFolder;
}

void TIOReader::Add(const QString &AName, TIOErrorKind AKind) { AddReason(AName, ReasonText(AKind)); }

void TIOReader::AddError(const QString &AName, int AErrno)
{
    if (AErrno == ENOENT || AErrno == ENOTDIR)
        return;
    Add(AName, KindOfErrno(AErrno));
}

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

void TIOReader::AddReason(const QString &AName, const QString &AReason)
{
    std::lock_guard<std::mutex> Guard(FLock);
    FList.push_back(std::make_unique<TExceptionInfo>(AName, AReason));
}

int TIOReader::Count() const
{
    std::lock_guard<std::mutex> Guard(FLock);
    return int(FList.size());
}

const TExceptionInfo *TIOReader::Items(int AIndex) const
{
    std::lock_guard<std::mutex> Guard(FLock);
    return AIndex >= 0 && AIndex < int(FList.size()) ? FList[size_t(AIndex)].get() : nullptr;
}

void TIOReader::Clear()
{
    std::lock_guard<std::mutex> Guard(FLock);
    FList.clear();
}

void CreateIOReader()
{
    if (LanguageManager)
        for (TIOErrorKind Kind : {ioePathTooLong, ioeFormatNotSupported, ioeInvalidChars, ioePathNotFound,
                                  ioeFileNotFound, ioeUnknown, ioeAccessDenied, ioeOutOfMemory})
            LanguageManager->Add(TIOReader::ReasonText(Kind));
    if (!IOReader)
        IOReader = new TIOReader;
}

void FreeIOReader()
{
    delete IOReader;
    IOReader = nullptr;
}
