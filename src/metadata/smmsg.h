#pragma once

// Stored mail messages as one tree of MAPI-style properties, and the header values asked of it
// (subject, sender, recipient, date). Outlook message files (".msg", compound files with one stream
// per property) and Internet mail files (".eml", RFC 822 headers with MIME parts) fill the same tree.
//
// A property tag is a 32-bit number: the property identifier in the high 16 bits, its type in the low
// 16 (0x0037001E is the subject as 8-bit text, 0x0037001F as 16-bit text). The pseudo-tags
// 0x0C000000, 0x37000000 and 0x00010000 mark a recipient, an attachment and the named-property map;
// 0 marks a property that stands for a stream or storage of that name.

#include "QEM.RTL.DateTime.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <variant>
#include <vector>

class TSMMessage;
class TMSGProperty;
class TCompoundEntry;

enum TSMMessageFormat { mfUnknown, mfText, mfRTF, mfHTML };
enum TMSGAttachmentKind { akUnknown, akAttachment, akMessage, akOLEObject };
enum TMSGPropertyCategory {
    mpcGeneral,
    mpcEnvelope,
    mpcRecipient,
    mpcNonTransmittable,
    mpcMessage,
    mpcTransportEnvelope,
    mpcTransportRecipient,
    mpcUserNonTransmittable,
    mpcProviderNonTransmittable,
    mpcMessageClassContent,
    mpcMessageClassNonTransmittable,
    mpcUserProperty,
    mpcMessageStore,
    mpcFolderABContainer,
    mpcAttachment,
    mpcAddressBook,
    mpcUser,
    mpcDistributionList,
    mpcProfile,
    mpcStatus
};

// Raised when a message file cannot be read at all (missing, not a compound file).
class ESMMessageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A date-time held by a property, told apart from a 64-bit float.
struct TMSGDateTime {
    TDateTime Value;
};
// 8-bit texts, binary data and GUID texts are held as bytes only where the file gives bytes; texts the
// readers decode are held as QString.
using TMSGValue = std::variant<std::monostate, int64_t, double, bool, TMSGDateTime, QByteArray, QString>;

// The properties of a message, a recipient, an attachment or a properties stream, in the order read.
class TMSGProperties final {
public:
    TMSGProperties(TSMMessage *AMessage, TMSGProperty *AParentProperty);
    ~TMSGProperties();
    TMSGProperties(const TMSGProperties &) = delete;
    TMSGProperties &operator=(const TMSGProperties &) = delete;

    TSMMessage *Message() const { return FMessage; }
    TMSGProperty *ParentProperty() const { return FParentProperty; }
    bool IsMainProperties() const { return FParentProperty == nullptr; }
    TSMMessageFormat MessageFormat() const { return FMessageFormat; }
    void SetMessageFormat(TSMMessageFormat AFormat) { FMessageFormat = AFormat; }

    int Count() const { return int(FItems.size()); }
    TMSGProperty &Item(int AIndex) const { return *FItems[std::size_t(AIndex)]; }
    TMSGProperty &Add(uint32_t ATagID);
    // A deep copy of AProperty appended here.
    TMSGProperty &AddCopy(const TMSGProperty &AProperty);
    // Removes and frees the item.
    void Delete(int AIndex);
    // Removes every item and forgets the format.
    void Clear();

    // The first property with the tag (with AWithoutType: with the tag's identifier), this level first;
    // with AIncludeDetails then the same search in each item's sub-properties in turn, depth first.
    TMSGProperty *GetPropertyByTag(uint32_t ATagID, bool AWithoutType = false, bool AIncludeDetails = false) const;
    // The found property's value as text (numbers in decimal, date-times in the default format).
    QString GetPropertyAsString(uint32_t ATagID, bool AWithoutType = false, bool AIncludeDetails = false) const;

    QString GetSubject() const;
    QString GetSenderName() const;
    QString GetRecipientName() const;
    TDateTime GetMessageDate() const;
    QString GetBody() const;
    QString GetHTMLBody() const;
    QString GetRTFBody() const;
    int GetAttachmentCount() const;
    // The attachment container of that index (attachments counted in collection order), or none.
    TMSGProperty *GetAttachment(int AIndex) const;
    static TMSGAttachmentKind AttachmentKind(const TMSGProperty &AAttachment);
    static bool AttachmentIsEmbeddedMessage(const TMSGProperty &AAttachment);

private:
    // The getters search this level only for the message's own properties, deeper for all others.
    bool SearchDetails() const { return !IsMainProperties(); }
    QString NameAndAddress(uint32_t AName, uint32_t AAddress) const;
    bool IsAttachment(const TMSGProperty &AProperty) const;

    TSMMessage *FMessage;
    TMSGProperty *FParentProperty;
    TSMMessageFormat FMessageFormat = mfUnknown;
    std::vector<std::unique_ptr<TMSGProperty>> FItems;
};

class TMSGProperty final {
public:
    TMSGProperty(TMSGProperties *ACollection, uint32_t ATagID);
    TMSGProperty(const TMSGProperty &) = delete;
    TMSGProperty &operator=(const TMSGProperty &) = delete;

    uint32_t TagID = 0;
    TMSGValue Value;
    // The value's length in bytes as read.
    int64_t ValueLength = 0;
    // The flags of a properties-stream entry.
    uint32_t Reserved1 = 0;

    uint16_t PropertyType() const { return uint16_t(TagID & 0xFFFF); }
    uint16_t PropertyId() const { return uint16_t(TagID >> 16); }
    TMSGPropertyCategory Category() const;
    TMSGProperties &SubProperties() { return FSubProperties; }
    const TMSGProperties &SubProperties() const { return FSubProperties; }
    TMSGProperties *Collection() const { return FCollection; }

    QString ValueAsString() const;
    // Sets the value from AData as the property's type reads it (its length is ALength, or the bytes
    // available when that is 0); updates the collection's message format for body properties.
    void ApplyValue(const QByteArray &AData, int64_t ALength);
    // Sets tag and value from the 8-byte value field of a properties-stream entry (an entry's type may
    // read further than the field; AData holds what follows the field start up to the stream's end).
    // Answers the number of bytes read, or -1 when the value runs past the data.
    int64_t ApplyGeneralProperty(uint16_t AIdentifier, uint16_t AType, QByteArrayView AData);

private:
    TMSGProperties *FCollection;
    TMSGProperties FSubProperties;
};

class TSMMessage {
public:
    TSMMessage();
    virtual ~TSMMessage();
    TSMMessage(const TSMMessage &) = delete;
    TSMMessage &operator=(const TSMMessage &) = delete;

    TMSGProperties &Properties() { return FProperties; }
    const TMSGProperties &Properties() const { return FProperties; }

    virtual void ClearMessage();
    // Reads a message held in memory.
    virtual void LoadFromStream(const QByteArray &AData);
    // Raises ESMMessageError "File %s is not found." for a missing file; otherwise clears the message.
    virtual void LoadFromFile(const QString &AFileName);

    QString GetSubject() const { return FProperties.GetSubject(); }
    QString GetSenderName() const { return FProperties.GetSenderName(); }
    QString GetRecipientName() const { return FProperties.GetRecipientName(); }
    TDateTime GetMessageDate() const { return FProperties.GetMessageDate(); }
    QString GetBody() const { return FProperties.GetBody(); }
    QString GetHTMLBody() const { return FProperties.GetHTMLBody(); }
    QString GetRTFBody() const { return FProperties.GetRTFBody(); }
    int GetAttachmentCount() const { return FProperties.GetAttachmentCount(); }
    TMSGProperty *GetAttachment(int AIndex) const { return FProperties.GetAttachment(AIndex); }

protected:
    TMSGProperties FProperties;
};

// Outlook message files.
class TSMMSGFile final : public TSMMessage {
public:
    // Storages nested deeper than this and streams larger than this are not read.
    static constexpr int CMaxStorageDepth = 32;
    static constexpr int64_t CMaxStreamSize = 64 * 1024 * 1024;

    // A compound file held in memory; raises ESMMessageError when it is none.
    void LoadFromStream(const QByteArray &AData) override;
    // Raises ESMMessageError when the file is missing or no compound file.
    void LoadFromFile(const QString &AFileName) override;

    // The entries of a properties stream (after its header) into the sub-properties of AProperty.
    static void ReadPropertiesStream(const QByteArray &AData, int AHeaderSize, TMSGProperty &AProperty);

private:
    void ReadStorage(const TCompoundEntry &AStorage, TMSGProperties &AProperties, int AHeaderSize, int ADepth);
};

// Internet mail files.
class TSMEMLFile final : public TSMMessage {
public:
    // Only the first 64 MiB of a file are read: the header blocks come first, and bodies are not shown.
    static constexpr int64_t CMaxFileSize = 64 * 1024 * 1024;
    // Parts nested deeper than this are read as a single body.
    static constexpr int CMaxPartDepth = 32;

    void ClearMessage() override;
    void LoadFromStream(const QByteArray &AData) override;
    void LoadFromFile(const QString &AFileName) override;

    // RFC 2047 encoded words (=?charset?B|Q?text?=) replaced by their text, without the white space
    // between two of them; decoded text that forms encoded words again is decoded again.
    static QString DecodeEncodedWords(const QString &AText);

private:
    bool AtEnd() const { return FPosition >= FLines.size(); }
    // The line at the position with the lines folded onto it; with AHeader each line's bytes are read
    // as UTF-8 where they are UTF-8.
    QString ReadLogicalLine(bool AHeader);
    // Reads a header block into AProperties; true when it declared a boundary.
    bool ReadHeaderBlock(TMSGProperties &AProperties);
    void ApplyHeader(const QString &ALine);
    void ReadMultipart(const QString &ABoundary, TMSGProperties &AProperties, int ADepth);
    void ReadSingleBody(TMSGProperties &AProperties);
    bool IsDelimiterOf(const QString &ALine, const QString &ABoundary) const;
    // 1: a closing delimiter of a boundary on the stack, 2: an opening one, 0: neither.
    int StackDelimiter(const QString &ALine) const;
    void PushBoundary(const QString &ABoundary);
    void PopBoundariesAfter(const QString &ABoundary);
    void AddText(uint32_t ATagID, const QString &AText);

    QStringList FLines;
    qsizetype FPosition = 0;
    QString FTransferEncoding;
    QString FCharset;
    QString FBoundary;
    QStringList FBoundaries;
    // How often each boundary stands on the stack, so a line is checked in constant time.
    QHash<QString, int> FBoundaryCount;
    bool FBoundaryDeclared = false;
    TMSGProperties *FCurrent = nullptr;
};
