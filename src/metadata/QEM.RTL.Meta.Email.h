#pragma once

// The header values of a stored mail (Internet mail and Outlook message files): when it was sent,
// sender and recipient split into name, address and domain, and the subject.

#include "QEM.RTL.Meta.Base.h"
#include "QEM.RTL.Meta.Date.h"

#include <mutex>

enum TEmailPart {
    emaNone,
    emaMessageDate,
    emaSubject,
    emaSenderName,
    emaSenderAddress,
    emaSenderDomain,
    emaRecipientName,
    emaRecipientAddress,
    emaRecipientDomain
};

class TEmailInfo : public TMetaBase {
public:
    TEmailInfo();

    void Reset() override;
    void LoadFromFile(const QString &AFileName);
    void CopyValuesTo(TEmailInfo &AInfo) const;

    static QString GetEnumName(TEmailPart APart);
    static TEmailPart GetEnumValue(const QString &AName, TEmailPart ADefault);
    static bool IsEnumName(const QString &AName);
    // The value a part names (the template value without clean-up).
    QString GetValue(TEmailPart APart) const;

    const QString &MessageTime() const { return FMessageTime; }
    const QString &SenderName() const { return FSenderName; }
    const QString &SenderAddress() const { return FSenderAddress; }
    const QString &SenderDomain() const { return FSenderDomain; }
    const QString &RecipientName() const { return FRecipientName; }
    const QString &RecipientAddress() const { return FRecipientAddress; }
    const QString &RecipientDomain() const { return FRecipientDomain; }
    const QString &Subject() const { return FSubject; }
    TDateTime MessageDate() const { return FMessageDate; }

protected:
    const char *const *PartNames(int &ACount) const override;
    QString PartValue(int APart, bool AEnsureValidChars) const override;

    QString FMessageTime;
    QString FSenderName;
    QString FSenderAddress;
    QString FSenderDomain;
    QString FRecipientName;
    QString FRecipientAddress;
    QString FRecipientDomain;
    QString FSubject;
    TDateTime FMessageDate = NoDateTime;
};

// Serialises the reads of mail files across threads.
std::mutex &EmailInfoLock();

// Unit start-up and shut-down (global start-up table).
void CreateEmailInfoUnit();
void FreeEmailInfoUnit();

// One mail address split into its parts.
struct TAddressInfo {
    QString Name;
    QString Address;
    QString Domain;
};
