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

inline constexpr const char *CEmailPartNames[] = {"emaNone",          "emaMessageDate",      "emaSubject",
                                                  "emaSenderName",    "emaSenderAddress",    "emaSenderDomain",
                                                  "emaRecipientName", "emaRecipientAddress", "emaRecipientDomain"};
static_assert(std::size(CEmailPartNames) == emaRecipientDomain + 1);

// One mail address split into its parts.
struct TAddressInfo {
    QString Name;
    QString Address;
    QString Domain;
};

class TSMMessage;

class TEmailInfo : public TMetaReader<TEmailPart, CEmailPartNames> {
public:
    void Reset() override;
    // Reads an Internet mail file (".eml") or an Outlook message file (".msg"); the whole read runs
    // under the e-mail lock. A file the parsers reject leaves no values.
    void LoadFromFile(const QString &AFileName);
    // Takes the values of a loaded message.
    void LoadFromMessage(const TSMMessage &AMessage);
    void CopyValuesTo(TEmailInfo &AInfo) const;

    const QString &MessageTime() const { return Value(emaMessageDate); }
    const QString &SenderName() const { return Value(emaSenderName); }
    const QString &SenderAddress() const { return Value(emaSenderAddress); }
    const QString &SenderDomain() const { return Value(emaSenderDomain); }
    const QString &RecipientName() const { return Value(emaRecipientName); }
    const QString &RecipientAddress() const { return Value(emaRecipientAddress); }
    const QString &RecipientDomain() const { return Value(emaRecipientDomain); }
    const QString &Subject() const { return Value(emaSubject); }
    TDateTime MessageDate() const { return FMessageDate; }

    // A sender or recipient text split into display name, address and domain by the mailbox forms of
    // RFC 5322 (the first mailbox of a list or group): the display name without quotes, else a comment,
    // else the address names it; a text without an address is only a name; an empty group gives
    // nothing; the domain follows the address's last "@". Each part is made safe for file names.
    static TAddressInfo SplitAddress(const QString &AText);

protected:
    TDateTime FMessageDate = NoDateTime;
};

// Serialises the reads of mail files across threads.
std::mutex &EmailInfoLock();

// Unit start-up and shut-down (global start-up table).
void CreateEmailInfoUnit();
void FreeEmailInfoUnit();
