#pragma once

// The stream values and tag texts of a WMA file, from the header of the ASF file (the attribute list
// takes the place of a Windows Media metadata editor's).

#include "AsfHeader.h"

#include <QString>

#include <cstdint>

class QIODevice;

// Tag texts.
struct TTagsData {
    QString Title;
    QString Author;
    QString Album;
    QString Track;
    QString Year;
    QString Genre;
    QString CopyRight;
    QString Comments;
    QString AlbumArtist;
    QString Composer;
    QString DiscNumber;
    QString Encoder;
    QString Url;
    QString Lyrics;
    uint16_t NumPictures = 0;
    uint16_t NumSyncLyrics = 0;
};

// Stream values.
struct TWMAProperty {
    bool Valid = false; // channels 1 to 6, 8000 to 96000 samples a second, 8 to 32 bits a sample
    uint64_t Filesize = 0;
    uint64_t HeaderSize = 0;
    uint16_t CodecID = 0;
    uint16_t Channels = 0;
    uint32_t SampleRate = 0;
    uint32_t Bitrate = 0; // bits per second
    uint16_t BitsPerSample = 0;
    bool Seekable = false;
    int64_t Duration = 0; // play time in milliseconds
    bool VBR = false;
    QString Version;
    TTagsData Tag; // the texts of the header (the values take theirs from ReadTagsData)
};

// The stream values of the ASF file the device holds, and the attribute list of its header for
// ReadTagsData, in one walk of the header. True when the file is an ASF file whose header was walked.
bool ReadWMAProperty(QIODevice &ADevice, TWMAProperty &AProperty, Asf::TAttributeList &AAttributes);

// The tag texts from an attribute list, under the WMA lock: names compared in capitals, string values
// trimmed, pictures and synchronised lyrics counted, a later attribute overwriting an earlier one.
// True when the whole attribute list was read.
bool ReadTagsData(const Asf::TAttributeList &AAttributes, TTagsData &ATags);

// Unit start-up and shut-down: the WMA lock.
void CreateWMATagIOUnit();
void FreeWMATagIOUnit();
