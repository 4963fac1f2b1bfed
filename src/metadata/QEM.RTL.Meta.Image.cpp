#include "QEM.RTL.Meta.Image.h"

namespace {

TMetaReaderUnit GUnit;

} // namespace

void TImageInfo::LoadFromFile(const QString &AFileName)
{
    Reset();
    Q_UNUSED(AFileName);
}

std::mutex &ImageInfoLock() { return GUnit.Lock(); }

void CreateImageInfoUnit() { GUnit.Create(); }

void FreeImageInfoUnit() { GUnit.Free(); }
