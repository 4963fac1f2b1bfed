#pragma once

// The questions the stream readers put to the media-information library about one file. Readers ask
// through this interface, so tests can answer parameters without the library.

#include "MediaInfoLibrary.h"

#include <QString>

namespace MediaInfoDll {

class IMediaInfoQuery {
public:
    virtual ~IMediaInfoQuery() = default;

    // False when the file cannot be opened.
    virtual bool Open(const QString &AFileName) = 0;
    // The text of a parameter of the first stream of a kind, looked up by name; empty when the file has
    // no such stream or value. Valid between Open and Close.
    virtual QString Get(TStreamKind AStreamKind, const QString &AParameter) = 0;
    virtual void Close() = 0;
};

// The questions put to the bound library through a handle it made. The handle is shared by every
// reader and is never deleted here; the readers' locks keep two files from using it at once.
class TMediaInfoHandleQuery final : public IMediaInfoQuery {
public:
    explicit TMediaInfoHandleQuery(void *AHandle) : FHandle(AHandle) {}

    bool Open(const QString &AFileName) override;
    QString Get(TStreamKind AStreamKind, const QString &AParameter) override;
    void Close() override;

private:
    void *FHandle;
};

} // namespace MediaInfoDll
