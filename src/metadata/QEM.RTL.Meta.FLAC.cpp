#include "QEM.RTL.Meta.FLAC.h"

void TFlacInfo::LoadFromFile(const QString &AFileName)
{
    // Not read yet: every file reads as one without these tags.
    Reset();
    Q_UNUSED(AFileName);
}
