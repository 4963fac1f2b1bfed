#pragma once

// The audio values of an MP3 file from its ID3v1 and ID3v2 tags, with bit rate and play time from its MPEG frames.

#include "QEM.RTL.Meta.AudioBase.h"

// The values of the ID3v1 record alone.
class TId3V1Info : public TAudioBaseInfo {
public:
    // True when the file holds an ID3v1 record; its texts then fill the values (cleaned for file
    // names), the track as read ("0" when the record has none).
    bool LoadFromFile(const QString &AFileName);
};

// The values of the ID3v2 tag alone.
class TId3V2Info : public TAudioBaseInfo {
public:
    // True when the file starts with an ID3v2 tag that could be read, also one without frames. Track
    // and disc number keep their first run of digits ("3/12" gives 3), the texts are cleaned for file
    // names.
    bool LoadFromFile(const QString &AFileName);
};

class TId3Info : public TAudioBaseInfo {
public:
    // Whether a file without a tag is still read for its MPEG frames: an MP3 file is; a file of another
    // format, which may carry an ID3 tag in front of its own data, is not.
    enum class TFrameData { Always, WithATagOnly };

    // Fills the audio values; HasTagInfo tells whether the file held an ID3 tag. With both tags each
    // text comes from the ID3v2 tag unless it is blank there. Bit rate and play time come from the MPEG
    // frames: for a file with a tag, and for one without whose frames had to be counted (a variable bit
    // rate without a Xing or VBRI header); any other file without a tag gets neither.
    void LoadFromFile(const QString &AFileName, TFrameData AFrameData = TFrameData::Always);
};
