#include "QEM.RTL.Meta.Email.h"

#include "QEM.RTL.Translation.h"
#include "smmsg.h"

#include <QFileInfo>

#include <memory>

namespace {

// Texts the unit registers for translation.
constexpr const char *CTexts[] = {"Übermittlungsdatum", "Absendername",     "Absenderadresse", "Absenderdomäne",
                                  "Empfängername",      "Empfängeradresse", "Empfängerdomäne", "Betreff"};
TMetaReaderUnit GUnit(CTexts);

} // namespace

TAddressInfo TEmailInfo::SplitAddress(const QString &AText)
{
    TAddressInfo Info;
    if (TrimBlanks(AText).isEmpty())
        return Info;
    // '" <' between a quoted display name and the address in angle brackets separates the two; other
    // quotes and every '>' go.
    QString Text;
    Text.reserve(AText.size());
    for (qsizetype I = 0; I < AText.size(); ++I) {
        const QChar C = AText.at(I);
        if (C == u'"' && I + 2 < AText.size() && AText.at(I + 1) == u' ' && AText.at(I + 2) == u'<') {
            Text.append(u'\n');
            I += 2;
        } else if (C != u'"' && C != u'>') {
            Text.append(C);
        }
    }
    const QStringList Lines = Text.split(u'\n');
    if (Lines.size() == 2) {
        Info.Name = Lines.at(0);
        Info.Address = Lines.at(1);
    } else if (Lines.size() == 1) {
        Info.Name = Lines.at(0);
        Info.Address = Lines.at(0);
    }
    const QStringList Pieces = Lines.last().split(u'@');
    if (Pieces.size() == 2)
        Info.Domain = Pieces.at(1);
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
    if (!QFileInfo(AFileName).isFile())
        return;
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
