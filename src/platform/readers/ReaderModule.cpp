/*
 * Finds the readers module beside the executable, loads each TReaderModule's file once and hands
 * out its function table. ReaderFunctions answers a module set for tests when there is one, and
 * otherwise a process-wide module made on first use. Functions uses std::call_once, so concurrent
 * first callers wait for one load; the result, null or not, is kept, so a failed load is not
 * retried. Load refuses the library with a warning when dlopen fails, the entry symbol is missing,
 * or the table's version or size differ from this build's.
 */
#include "ReaderModule.h"

#include "ReaderFunctions.h"

#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<TReaderModule *> GTestModule{nullptr};

QString ExecutableFolder()
{
    char Path[4096];
    const ssize_t Length = readlink("/proc/self/exe", Path, sizeof Path - 1);
    // An empty folder makes the default module name "/libquillon_readers.so".
    if (Length <= 0)
        return QString();
    return QFileInfo(QFile::decodeName(QByteArray(Path, Length))).absolutePath();
}

const TReaderFunctions *Load(const QString &AFileName)
{
    const auto Refuse = [&](const QString &AReason) -> const TReaderFunctions * {
        qWarning().noquote() << QStringLiteral("Cannot load the file-format readers %1: %2").arg(AFileName, AReason);
        return nullptr;
    };
    // Local binding keeps the libraries' symbols out of the program's namespace; the module is never
    // unloaded, as objects it made may live until the end of the process.
    void *Library = dlopen(QFile::encodeName(AFileName).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!Library) {
        const char *Error = dlerror();
        return Refuse(Error ? QString::fromLocal8Bit(Error) : QStringLiteral("unknown error"));
    }
    const auto Entry = reinterpret_cast<TReaderFunctionsEntry>(dlsym(Library, QUILLON_READER_FUNCTIONS_ENTRY));
    if (!Entry)
        return Refuse(QStringLiteral("no entry point " QUILLON_READER_FUNCTIONS_ENTRY));
    const TReaderFunctions *Functions = Entry();
    if (!Functions || Functions->Version != CReaderFunctionsVersion || Functions->Size != sizeof(TReaderFunctions))
        return Refuse(QStringLiteral("the module belongs to another build of the program"));
    return Functions;
}

} // namespace

const TReaderFunctions *TReaderModule::Functions()
{
    std::call_once(FOnce, [this] { FFunctions = Load(FFileName); });
    return FFunctions;
}

QString DefaultReaderModuleFileName() { return ExecutableFolder() + QStringLiteral("/libquillon_readers.so"); }

const TReaderFunctions *ReaderFunctions()
{
    // The acquire pairs with the release store in SetReaderModuleForTesting, so a module set there
    // is seen fully constructed.
    if (TReaderModule *Module = GTestModule.load(std::memory_order_acquire))
        return Module->Functions();
    // Never destroyed: a scan thread may still read while the process ends.
    static TReaderModule *const Module = new TReaderModule(DefaultReaderModuleFileName());
    return Module->Functions();
}

void SetReaderModuleForTesting(TReaderModule *AModule) { GTestModule.store(AModule, std::memory_order_release); }
