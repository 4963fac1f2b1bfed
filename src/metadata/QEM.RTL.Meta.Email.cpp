#include "QEM.RTL.Meta.Email.h"

#include "QEM.RTL.Translation.h"

namespace {

// Texts the unit registers for translation.
constexpr const char *CTexts[] = {"Übermittlungsdatum", "Absendername",     "Absenderadresse", "Absenderdomäne",
                                  "Empfängername",      "Empfängeradresse", "Empfängerdomäne", "Betreff"};
TMetaReaderUnit GUnit(CTexts);

} // namespace

void TEmailInfo::Reset()
{
    TMetaReader::Reset();
    FMessageDate = NoDateTime;
}

void TEmailInfo::LoadFromFile(const QString &AFileName)
{
    Reset();
    Q_UNUSED(AFileName);
}

void TEmailInfo::CopyValuesTo(TEmailInfo &AInfo) const
{
    TMetaReader::CopyValuesTo(AInfo);
    AInfo.FMessageDate = FMessageDate;
}

std::mutex &EmailInfoLock() { return GUnit.Lock(); }

void CreateEmailInfoUnit() { GUnit.Create(); }

void FreeEmailInfoUnit() { GUnit.Free(); }
