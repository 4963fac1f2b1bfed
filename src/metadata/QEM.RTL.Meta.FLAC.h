#pragma once

// The audio values of a FLAC file from its metadata blocks (stream information and Vorbis comment).

#include "QEM.RTL.Meta.AudioBase.h"

class TFlacInfo : public TAudioBaseInfo {
public:
    // Fills the audio values; HasTagInfo tells whether the file held valid FLAC metadata.
    void LoadFromFile(const QString &AFileName);
};
