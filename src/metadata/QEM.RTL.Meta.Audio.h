#pragma once

// The audio reader of a file entry: it picks a tag reader by the file's extension and lets the
// media-information library fill what the tags leave empty.

#include "QEM.RTL.Meta.AudioBase.h"

class TAudioInfo : public TAudioBaseInfo {
public:
    TAudioInfo() = default;

    // ADLLHandle: the process-wide media-information handle (TMetaInfo::VideoDLLHandle), null when none.
    void LoadFromFile(void *ADLLHandle, const QString &AFileName);
};

// Unit start-up (global start-up table): registers the audio captions.
void CreateAudioInfoUnit();
