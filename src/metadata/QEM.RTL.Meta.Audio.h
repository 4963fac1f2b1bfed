#pragma once

// The audio reader of a file entry: it picks a tag reader by the file's extension and lets the
// media-information library fill what the tags leave empty.

#include "QEM.RTL.Meta.AudioBase.h"

#include <memory>

namespace MediaInfoDll {
class IMediaInfoQuery;
}

class TAudioInfo : public TAudioBaseInfo {
public:
    TAudioInfo() = default;

    // ADLLHandle: the process-wide media-information handle (TMetaInfo::VideoDLLHandle), null when none.
    // ".flac" files are read as FLAC, or for their ID3 tags when they hold no FLAC metadata, ".wma" for
    // their attributes, ".mp3" for their ID3 tags; the library then fills the gaps and gives the bit
    // rate. An ".mp3" file without a tag takes the library's values, its frames giving only a bit rate
    // or play time the library knows none of. Any other audio file is read by the library alone.
    void LoadFromFile(void *ADLLHandle, const QString &AFileName);
    // The same with any answerer of the library's questions in place of the handle (null: none).
    void LoadFromFile(MediaInfoDll::IMediaInfoQuery *AQuery, const QString &AFileName);

protected:
    enum class TTagFormat { Flac, Wma, Id3 };
    // One tag reader, made for this file and read. Tests stand in for the readers here.
    virtual std::unique_ptr<TAudioBaseInfo> ReadTags(TTagFormat AFormat, const QString &AFileName) const;
};

// Unit start-up (global start-up table): registers the audio captions.
void CreateAudioInfoUnit();
