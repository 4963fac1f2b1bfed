#include "QEM.RTL.Meta.ID3.h"

void TId3Info::LoadFromFile(const QString &AFileName)
{
    // Not read yet: every file reads as one without these tags.
    Reset();
    Q_UNUSED(AFileName);
}
