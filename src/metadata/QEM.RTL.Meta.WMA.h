#pragma once

// The audio values of a WMA file from its ASF header: the attributes and the stream's bit rate and play time.

#include "QEM.RTL.Meta.AudioBase.h"

class QIODevice;

class TWmaInfo : public TAudioBaseInfo {
public:
    // Fills the audio values of an existing file: bit rate and play time from the ASF header of a
    // ".wma" file, the tag texts when its stream values are plausible. Every existing file gets values
    // and HasTagInfo (a file that is no ASF file reads bit rate and duration "0" and empty texts).
    void LoadFromFile(const QString &AFileName);
    // The same from a device holding a WMA file, whatever its name.
    void LoadFromDevice(QIODevice &ADevice);

private:
    struct TRead;
    void SetValues(const TRead &ARead);
};
