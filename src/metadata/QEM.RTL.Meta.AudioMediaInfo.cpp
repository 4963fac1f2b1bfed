#include "QEM.RTL.Meta.AudioMediaInfo.h"

#include "QEM.RTL.Meta.Base.h"

namespace {

TMetaReaderUnit GUnit;

} // namespace

std::mutex &AudioMediaInfoLock() { return GUnit.Lock(); }

void CreateAudioMediaInfoUnit() { GUnit.Create(); }

void FreeAudioMediaInfoUnit() { GUnit.Free(); }
