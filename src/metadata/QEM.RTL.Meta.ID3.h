#pragma once

// The audio values of an MP3 file from its ID3v1 and ID3v2 tags, with bit rate and play time from its MPEG frames.

#include "QEM.RTL.Meta.AudioBase.h"

class TId3Info : public TAudioBaseInfo {
public:
    // Fills the audio values; HasTagInfo tells whether the file held an ID3 tag.
    void LoadFromFile(const QString &AFileName);
};
