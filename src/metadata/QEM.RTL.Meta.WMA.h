#pragma once

// The audio values of a WMA file from its ASF header: the attributes and the stream's bit rate and play time.

#include "QEM.RTL.Meta.AudioBase.h"

class TWmaInfo : public TAudioBaseInfo {
public:
    // Fills the audio values; HasTagInfo tells whether the file was read.
    void LoadFromFile(const QString &AFileName);
};
