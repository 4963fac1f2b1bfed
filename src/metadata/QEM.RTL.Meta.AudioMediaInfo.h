#pragma once

// Audio values through the media-information library: the tag texts it finds in any audio file, and
// the bit rate, play time and beats per minute of the stream.

#include "QEM.RTL.Meta.AudioBase.h"

#include <mutex>

namespace MediaInfoDll {
class IMediaInfoQuery;
}

class TAudioMediaInfo : public TAudioBaseInfo {
public:
    // Reads the file through the library behind the handle; nothing when the handle is null.
    void LoadFromFile(void *ADLLHandle, const QString &AFileName);
    // The same through any answerer of the library's questions; nothing when AQuery is null.
    void LoadFromFile(MediaInfoDll::IMediaInfoQuery *AQuery, const QString &AFileName);

private:
    void ReadValues(MediaInfoDll::IMediaInfoQuery &AQuery);
};

// Serialises the audio reader's use of the media-information handle across threads (the video reader
// guards the same handle with a lock of its own).
std::mutex &AudioMediaInfoLock();

// Unit start-up and shut-down (global start-up table).
void CreateAudioMediaInfoUnit();
void FreeAudioMediaInfoUnit();
