#pragma once

// Audio values through the media-information library.

#include <mutex>

// Serialises the audio reader's use of the media-information handle across threads (the video reader
// guards the same handle with a lock of its own).
std::mutex &AudioMediaInfoLock();

// Unit start-up and shut-down (global start-up table).
void CreateAudioMediaInfoUnit();
void FreeAudioMediaInfoUnit();
