#include "QEM.RTL.Meta.Email.h"

#include "QEM.RTL.Translation.h"

#include <iterator>
#include <memory>

namespace {

constexpr const char *CPartNames[] = {"emaNone",          "emaMessageDate",      "emaSubject",
                                      "emaSenderName",    "emaSenderAddress",    "emaSenderDomain",
                                      "emaRecipientName", "emaRecipientAddress", "emaRecipientDomain"};
constexpr int CPartCount = static_cast<int>(std::size(CPartNames));
std::unique_ptr<std::mutex> GLock;
// Texts the unit registers for translation.
constexpr const char *CTexts[] = {"Übermittlungsdatum", "Absendername",     "Absenderadresse", "Absenderdomäne",
                                  "Empfängername",      "Empfängeradresse", "Empfängerdomäne", "Betreff"};

} // namespace

TEmailInfo::TEmailInfo() { TEmailInfo::Reset(); }

void TEmailInfo::Reset()
{
    TMetaBase::Reset();
    FMessageTime.clear();
    FSenderName.clear();
    FSenderAddress.clear();
    FSenderDomain.clear();
    FRecipientName.clear();
    FRecipientAddress.clear();
    FRecipientDomain.clear();
    FSubject.clear();
    FMessageDate = NoDateTime;
}

void TEmailInfo::LoadFromFile(const QString &AFileName)
{
    Reset();
    Q_UNUSED(AFileName);
}

void TEmailInfo::CopyValuesTo(TEmailInfo &AInfo) const
{
    AInfo.FMessageTime = FMessageTime;
    AInfo.FSenderName = FSenderName;
    AInfo.FSenderAddress = FSenderAddress;
    AInfo.FSenderDomain = FSenderDomain;
    AInfo.FRecipientName = FRecipientName;
    AInfo.FRecipientAddress = FRecipientAddress;
    AInfo.FRecipientDomain = FRecipientDomain;
    AInfo.FSubject = FSubject;
    AInfo.FMessageDate = FMessageDate;
    AInfo.FHasTagInfo = FHasTagInfo;
}

QString TEmailInfo::GetEnumName(TEmailPart APart) { return PartName(APart, CPartNames, CPartCount); }

TEmailPart TEmailInfo::GetEnumValue(const QString &AName, TEmailPart ADefault)
{
    return PartOfName(AName, ADefault, CPartNames, CPartCount);
}

bool TEmailInfo::IsEnumName(const QString &AName) { return PartIndex(AName, CPartNames, CPartCount) >= 0; }

QString TEmailInfo::GetValue(TEmailPart APart) const
{
    switch (APart) {
    case emaMessageDate:
        return FMessageTime;
    case emaSubject:
        return FSubject;
    case emaSenderName:
        return FSenderName;
    case emaSenderAddress:
        return FSenderAddress;
    case emaSenderDomain:
        return FSenderDomain;
    case emaRecipientName:
        return FRecipientName;
    case emaRecipientAddress:
        return FRecipientAddress;
    case emaRecipientDomain:
        return FRecipientDomain;
    case emaNone:
        break;
    }
    return QString();
}

const char *const *TEmailInfo::PartNames(int &ACount) const
{
    ACount = CPartCount;
    return CPartNames;
}

QString TEmailInfo::PartValue(int APart, bool AEnsureValidChars) const
{
    Q_UNUSED(AEnsureValidChars);
    return GetValue(static_cast<TEmailPart>(APart));
}

std::mutex &EmailInfoLock() { return *GLock; }

void CreateEmailInfoUnit()
{
    GLock = std::make_unique<std::mutex>();
    for (const char *Text : CTexts)
        LanguageManager->Add(QString::fromUtf8(Text));
}

void FreeEmailInfoUnit() { GLock.reset(); }
