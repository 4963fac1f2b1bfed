/*
 * Forwards each query to the bound library through the stored handle; Get reads the first stream
 * of a kind, parameter looked up by name, as text.
 */
#include "MediaInfoQuery.h"

namespace MediaInfoDll {

bool TMediaInfoHandleQuery::Open(const QString &AFileName) { return MediaInfo_Open(FHandle, AFileName) != 0; }

QString TMediaInfoHandleQuery::Get(TStreamKind AStreamKind, const QString &AParameter)
{
    return MediaInfo_Get(FHandle, AStreamKind, 0, AParameter, miInfoText, miSearchName);
}

void TMediaInfoHandleQuery::Close() { MediaInfo_Close(FHandle); }

} // namespace MediaInfoDll
