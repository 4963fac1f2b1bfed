#pragma once

// The media-information library (libmediainfo), bound at run time. Readers call the exports they need
// through the functions below, with texts as QString; the library itself takes and gives wchar_t.
// The library is loaded once and never unloaded; a failed bind keeps any earlier binding.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>

namespace MediaInfoDll {

// The library's file name; the program looks for it in its own folder first, then the system's.
inline constexpr const char *CLibraryName = "libmediainfo.so.0";

enum TStreamKind { miStreamGeneral = 0, miStreamVideo = 1, miStreamAudio = 2 };
enum TInfoKind { miInfoName = 0, miInfoText = 1 };
enum TSearchKind { miSearchName = 0 };

enum TLoadResult {
    lrLoaded,   // bound; MediaInfo_New may be called
    lrNotFound, // no such file (or, for the bare library name, none on the system)
    lrFailed    // present but not usable: not a library, or an export is missing
};

// Loads ALibrary (a path, or the bare library name for the system's search) and looks up its exports.
// AError receives the loader's message when the result is not lrLoaded. Waits for a prefetch first.
TLoadResult LoadLibrary(const QString &ALibrary, QString *AError = nullptr);
// Starts loading the first of the candidates that loads (paths that are no file are skipped) on a thread of
// its own, so that the program's start-up goes on meanwhile; binding, and any error, stay with LoadLibrary,
// which then finds the library in memory. The loaded library is never unloaded.
void Prefetch(const QStringList &ACandidates);
bool IsLoaded();

// A handle of the library: the library deletes it (MediaInfo_Delete of the library that made it) when the
// last copy goes, so a reader that holds a copy can go on using it after the binding has dropped its own.
using THandle = std::shared_ptr<void>;

// Null when no library is bound or it could not create a handle.
THandle MediaInfo_New();
// How many handles exist that the library has not deleted yet.
std::size_t LiveHandles();
// 0 when the file could not be opened (or nothing is bound).
std::size_t MediaInfo_Open(void *AHandle, const QString &AFileName);
// The value text, copied at once; date values are handed on as "UTC yyyy-mm-dd hh:nn:ss".
QString MediaInfo_Get(void *AHandle, TStreamKind AStreamKind, std::size_t AStreamNumber, const QString &AParameter,
                      TInfoKind AInfoKind = miInfoText, TSearchKind ASearchKind = miSearchName);
void MediaInfo_Close(void *AHandle);

// Newer libraries write dates as "2010-05-01 12:34:56 UTC" (maybe with a fraction of seconds), older
// files may hold "UTC 2010-05-01 12:34:56"; readers expect the latter. Other texts pass unchanged.
QString NormalizeDateValue(const QString &AValue);

} // namespace MediaInfoDll
