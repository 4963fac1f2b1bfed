#include "QEM.RTL.Meta.WMA.h"

void TWmaInfo::LoadFromFile(const QString &AFileName)
{
    // Not read yet: every file reads as one without these tags.
    Reset();
    Q_UNUSED(AFileName);
}
