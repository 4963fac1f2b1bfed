#include "QEM.RTL.Meta.AudioMediaInfo.h"

#include <memory>

namespace {

std::unique_ptr<std::mutex> GLock;

} // namespace

std::mutex &AudioMediaInfoLock() { return *GLock; }

void CreateAudioMediaInfoUnit() { GLock = std::make_unique<std::mutex>(); }

void FreeAudioMediaInfoUnit() { GLock.reset(); }
