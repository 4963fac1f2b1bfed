#pragma once

// Loads the readers module, the shared library beside the executable that holds every call into exiv2,
// qpdf, libgsf and libzip. It is loaded the first time a reader needs it, so a run that meets only plain
// files never maps those libraries; once loaded it stays until the process ends.
//
//     if (const TReaderFunctions *Functions = ReaderFunctions())
//         Functions->PictureReadFile(Path, Data);
//
// When the module cannot be loaded, ReaderFunctions() answers null and the callers treat every file as
// unreadable; the reason (file name and the loader's message) is written once as a warning.

#include <QString>

#include <mutex>

struct TReaderFunctions;

// The program's module, loaded on the first call from any thread; null when it cannot be loaded.
const TReaderFunctions *ReaderFunctions();

// "libquillon_readers.so" in the executable's folder.
QString DefaultReaderModuleFileName();

// One module file, loaded on its first use.
class TReaderModule final {
public:
    explicit TReaderModule(const QString &AFileName) : FFileName(AFileName) {}
    TReaderModule(const TReaderModule &) = delete;
    TReaderModule &operator=(const TReaderModule &) = delete;

    // Safe to call from several threads at once: the first call loads, the others wait for it.
    const TReaderFunctions *Functions();
    const QString &FileName() const { return FFileName; }

private:
    QString FFileName;
    std::once_flag FOnce;
    const TReaderFunctions *FFunctions = nullptr;
};

// For tests: ReaderFunctions() answers AModule's table until this is called with nullptr again.
void SetReaderModuleForTesting(TReaderModule *AModule);
