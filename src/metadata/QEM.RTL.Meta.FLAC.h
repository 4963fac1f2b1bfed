#pragma once

// The audio values of a FLAC file from its metadata blocks (stream information and Vorbis comment).

#include "QEM.RTL.Meta.AudioBase.h"

class QIODevice;

class TFlacInfo : public TAudioBaseInfo {
public:
    // Fills the audio values of a ".flac" file; HasTagInfo tells whether it held valid FLAC metadata
    // (a file that does not begin with "fLaC", such as one with an ID3 tag in front, gives nothing).
    void LoadFromFile(const QString &AFileName);
    // The same from a device holding a FLAC file, whatever its name.
    void LoadFromDevice(QIODevice &ADevice);
};
