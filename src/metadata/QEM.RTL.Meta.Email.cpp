/*
 * Reads mail headers while holding the unit's lock. LoadFromFile picks the parser by extension and
 * hands the loaded message to LoadFromMessage, which splits sender and recipient through
 * SplitAddress and sets HasTagInfo. GUnit holds the lock and the texts between CreateEmailInfoUnit
 * and FreeEmailInfoUnit.
 */
#include "QEM.RTL.Meta.Email.h"

#include "NativeNames.h"

#include "QEM.RTL.Translation.h"
#include "private/MailAddress.h"
#include "smmsg.h"

#include <QFileInfo>

#include <memory>

namespace {

// Texts the unit registers for translation.
constexpr const char *CTexts[] = {"Übermittlungsdatum", "Absendername",     "Absenderadresse", "Absenderdomäne",
                                  "Empfängername",      "Empfängeradresse", "Empfängerdomäne", "Betreff"};
// Lock() dereferences the lock made in Create, so EmailInfoLock and LoadFromFile need the unit
// started and not yet freed.
TMetaReaderUnit GUnit(CTexts);

} // namespace

TAddressInfo TEmailInfo::SplitAddress(const QString &AText)
{
    TAddressInfo Info;
    const TMailbox Box = FirstMailbox(AText);
    if (Box.HasAddress) {
        // Without a display name the comment of the older form "addr (Name)" names the sender, and
        // without either the address does.
        Info.Name = !Box.DisplayName.isEmpty() ? Box.DisplayName : !Box.Comment.isEmpty() ? Box.Comment : Box.Address;
        Info.Address = Box.Address;
        // The last "@" is taken, so an "@" inside a quoted local part does not cut the domain
        // short.
        if (const qsizetype At = Box.Address.lastIndexOf(u'@'); At >= 0)
            Info.Domain = Box.Address.mid(At + 1);
    } else if (!Box.EmptyGroup) {
        // A name without an address, as an Outlook message may hold or "MAILER DAEMON <>" leaves.
        Info.Name = AText;
    }
    // The clean-up runs on every path, including the empty group, where all three parts stay
    // empty.
    Info.Name = EnsureValidChars(TrimBlanks(Info.Name));
    Info.Address = EnsureValidChars(TrimBlanks(Info.Address));
    Info.Domain = EnsureValidChars(TrimBlanks(Info.Domain));
    return Info;
}

void TEmailInfo::Reset()
{
    TMetaReader::Reset();
    FMessageDate = NoDateTime;
}

void TEmailInfo::LoadFromFile(const QString &AFileName)
{
    Reset();
    if (!IsNativeFile(AFileName))
        return;
    // The lock is taken before the extension check. A file with another extension returns holding
    // the Reset values and HasTagInfo false.
    const std::lock_guard Guard(EmailInfoLock());
    try {
        std::unique_ptr<TSMMessage> Message;
        if (AFileName.endsWith(QLatin1String(".eml"), Qt::CaseInsensitive))
            Message = std::make_unique<TSMEMLFile>();
        else if (AFileName.endsWith(QLatin1String(".msg"), Qt::CaseInsensitive))
            Message = std::make_unique<TSMMSGFile>();
        else
            return;
        Message->LoadFromFile(AFileName);
        LoadFromMessage(*Message);
    } catch (...) {
        // A file the parser rejects keeps what was set so far and shows no values.
        SetHasTagInfo(false);
    }
}

void TEmailInfo::LoadFromMessage(const TSMMessage &AMessage)
{
    FMessageDate = AMessage.GetMessageDate();
    // A message without a date leaves both the text and FMessageDate empty.
    if (!IsNoDateTime(FMessageDate))
        Value(emaMessageDate) = FormatDateTime(QStringLiteral("c"), FMessageDate);
    const TAddressInfo Sender = SplitAddress(AMessage.GetSenderName());
    Value(emaSenderName) = Sender.Name;
    Value(emaSenderAddress) = Sender.Address;
    Value(emaSenderDomain) = Sender.Domain;
    const TAddressInfo Recipient = SplitAddress(AMessage.GetRecipientName());
    Value(emaRecipientName) = Recipient.Name;
    Value(emaRecipientAddress) = Recipient.Address;
    Value(emaRecipientDomain) = Recipient.Domain;
    Value(emaSubject) = EnsureValidChars(TrimBlanks(AMessage.GetSubject()));
    // Only the names and the subject are tested. Because a name falls back to the address, a mail
    // carrying only addresses still counts.
    SetHasTagInfo(!TrimBlanks(SenderName() + RecipientName() + Subject()).isEmpty());
}

void TEmailInfo::CopyValuesTo(TEmailInfo &AInfo) const
{
    TMetaReader::CopyValuesTo(AInfo);
    AInfo.FMessageDate = FMessageDate;
}

std::mutex &EmailInfoLock() { return GUnit.Lock(); }

void CreateEmailInfoUnit() { GUnit.Create(); }

void FreeEmailInfoUnit() { GUnit.Free(); }
