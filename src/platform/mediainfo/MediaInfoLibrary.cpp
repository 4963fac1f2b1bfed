#include "MediaInfoLibrary.h"

#include "NativeNames.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace MediaInfoDll {

namespace {

// The library's C exports (wchar_t is UTF-32 here, as the library expects).
using TNewFunc = void *(*)();
using TOpenFunc = std::size_t (*)(void *, const wchar_t *);
using TGetFunc = const wchar_t *(*)(void *, int, std::size_t, const wchar_t *, int, int);
using TCloseFunc = void (*)(void *);
using TDeleteFunc = void (*)(void *);

struct TBinding {
    void *Library = nullptr;
    TNewFunc New = nullptr;
    TOpenFunc Open = nullptr;
    TGetFunc Get = nullptr;
    TCloseFunc Close = nullptr;
    TDeleteFunc Delete = nullptr;
};

std::mutex GBindLock;
TBinding GBinding;
std::atomic<std::size_t> GLiveHandles{0};

// The prefetch's thread; its future waits for it when it goes out of scope at the end of the program too.
std::mutex GPrefetchLock;
std::future<void> GPrefetch;

void WaitForPrefetch()
{
    std::lock_guard<std::mutex> Guard(GPrefetchLock);
    if (GPrefetch.valid())
        GPrefetch.get();
}

QString LastDlError()
{
    const char *Text = dlerror();
    return Text ? QString::fromLocal8Bit(Text) : QString();
}

template <typename T> T LookUp(void *ALibrary, const char *AName)
{
    return reinterpret_cast<T>(dlsym(ALibrary, AName));
}

bool IsDigits(const QString &AText, qsizetype AFrom, qsizetype ACount)
{
    for (qsizetype I = AFrom; I < AFrom + ACount; ++I)
        if (AText.at(I) < u'0' || AText.at(I) > u'9')
            return false;
    return true;
}

// "yyyy-mm-dd hh:nn:ss" at the start of the text.
bool IsPlainDateTime(const QString &AText)
{
    static constexpr char16_t CShape[] = u"0000-00-00 00:00:00";
    if (AText.size() < 19)
        return false;
    for (qsizetype I = 0; I < 19; ++I) {
        if (CShape[I] == u'0') {
            if (!IsDigits(AText, I, 1))
                return false;
        } else if (AText.at(I) != CShape[I]) {
            return false;
        }
    }
    return true;
}

} // namespace

void Prefetch(const QStringList &ACandidates)
{
    std::lock_guard<std::mutex> Guard(GPrefetchLock);
    if (GPrefetch.valid())
        return;
    std::vector<QByteArray> Names;
    for (const QString &Candidate : ACandidates)
        if (!Candidate.contains(u'/') || QFileInfo(Candidate).isFile())
            Names.push_back(QFile::encodeName(Candidate));
    GPrefetch = std::async(std::launch::async, [Names] {
        for (const QByteArray &Name : Names)
            if (dlopen(Name.constData(), RTLD_NOW | RTLD_LOCAL))
                return;
    });
}

TLoadResult LoadLibrary(const QString &ALibrary, QString *AError)
{
    WaitForPrefetch();
    const bool IsPath = ALibrary.contains(u'/');
    if (IsPath && !QFileInfo(ALibrary).isFile()) {
        if (AError)
            *AError = QStringLiteral("%1: no such file").arg(ALibrary);
        return lrNotFound;
    }
    std::lock_guard<std::mutex> Guard(GBindLock);
    dlerror();
    void *Library = dlopen(QFile::encodeName(ALibrary).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!Library) {
        if (AError)
            *AError = LastDlError();
        // A bare name that the system cannot find means the library is not installed.
        return IsPath ? lrFailed : lrNotFound;
    }
    TBinding Binding;
    Binding.Library = Library;
    Binding.New = LookUp<TNewFunc>(Library, "MediaInfo_New");
    Binding.Open = LookUp<TOpenFunc>(Library, "MediaInfo_Open");
    Binding.Get = LookUp<TGetFunc>(Library, "MediaInfo_Get");
    Binding.Close = LookUp<TCloseFunc>(Library, "MediaInfo_Close");
    Binding.Delete = LookUp<TDeleteFunc>(Library, "MediaInfo_Delete");
    if (!Binding.New || !Binding.Open || !Binding.Get || !Binding.Close || !Binding.Delete) {
        if (AError)
            *AError = QStringLiteral("%1: MediaInfo functions missing").arg(ALibrary);
        // Nothing of it was used, so it may go again (unless it is the bound one, loaded once more).
        if (Library != GBinding.Library)
            dlclose(Library);
        return lrFailed;
    }
    // Readers call through the binding without the lock: binding the same library again leaves it as it is.
    if (Library != GBinding.Library)
        GBinding = Binding;
    return lrLoaded;
}

bool IsLoaded()
{
    std::lock_guard<std::mutex> Guard(GBindLock);
    return GBinding.Library != nullptr;
}

// The binding is made during start-up, before any reader runs, so the calls read it without the lock.
THandle MediaInfo_New()
{
    void *Raw = GBinding.New ? GBinding.New() : nullptr;
    if (!Raw)
        return nullptr;
    ++GLiveHandles;
    // The library that made the handle deletes it, even when another one has been bound since (a bound
    // library is never unloaded, so its functions stay).
    return THandle(Raw, [Delete = GBinding.Delete](void *AHandle) {
        Delete(AHandle);
        --GLiveHandles;
    });
}

std::size_t LiveHandles() { return GLiveHandles.load(); }

std::size_t MediaInfo_Open(void *AHandle, const QString &AFileName)
{
    if (!AHandle || !GBinding.Open)
        return 0;
    if (!HoldsNativeBytes(AFileName)) {
        const std::wstring Name = AFileName.toStdWString();
        return GBinding.Open(AHandle, Name.c_str());
    }
    // Wide characters cannot carry the bytes of a name that are not UTF-8: the library opens the file
    // through a descriptor opened here by the name's own bytes.
    const int Fd = ::open(TextToNativeName(AFileName).constData(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        return 0;
    const std::wstring Name = QStringLiteral("/proc/self/fd/%1").arg(Fd).toStdWString();
    const std::size_t Result = GBinding.Open(AHandle, Name.c_str());
    ::close(Fd);
    return Result;
}

QString MediaInfo_Get(void *AHandle, TStreamKind AStreamKind, std::size_t AStreamNumber, const QString &AParameter,
                      TInfoKind AInfoKind, TSearchKind ASearchKind)
{
    if (!AHandle || !GBinding.Get)
        return QString();
    const std::wstring Parameter = AParameter.toStdWString();
    const wchar_t *Value = GBinding.Get(AHandle, AStreamKind, AStreamNumber, Parameter.c_str(), AInfoKind, ASearchKind);
    // The text lives in the handle's buffer only until the next call.
    return Value ? NormalizeDateValue(QString::fromWCharArray(Value)) : QString();
}

void MediaInfo_Close(void *AHandle)
{
    if (AHandle && GBinding.Close)
        GBinding.Close(AHandle);
}

QString NormalizeDateValue(const QString &AValue)
{
    if (!AValue.endsWith(QLatin1String(" UTC")) || !IsPlainDateTime(AValue))
        return AValue;
    const qsizetype End = AValue.size() - 4;
    qsizetype I = 19;
    if (I < End) {
        // Only a fraction of seconds may stand between the time and the zone.
        if (AValue.at(I) != u'.' || I + 1 >= End || !IsDigits(AValue, I + 1, End - I - 1))
            return AValue;
    }
    return QLatin1String("UTC ") + AValue.left(19);
}

} // namespace MediaInfoDll
