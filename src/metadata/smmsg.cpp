/*
 * Reads two kinds of mail into one tree of TMSGProperty entries: compound-storage message files
 * (TSMMSGFile) and text mail (TSMEMLFile). Each property holds a tag (identifier in the high 16
 * bits, type in the low 16), a variant value and its own TMSGProperties sub-collection, so
 * storages, recipients, attachments and MIME parts nest. TSMMSGFile walks the compound storages
 * recursively and turns named streams and fixed-size property entries into properties. TSMEMLFile
 * splits the data into lines, then reads header blocks into the collection FCurrent points at and
 * recurses through multipart bodies with the help of a boundary stack. The TMSGProperties getters
 * (subject, sender, date, bodies, attachments) then search this tree by tag, and ApplyValue and
 * the EML reader record each collection's message format as they go.
 */
#include "smmsg.h"

#include "NativeNames.h"

#include "CompoundFile.h"
#include "QEM.RTL.EmailDateParser.h"
#include "QEM.RTL.IO.Utils.h"
#include "QEM.RTL.Meta.Base.h"
#include "QEM.RTL.Meta.Date.h"
#include "QEM.RTL.TextEncoding.h"
#include "private/MailAddress.h"
#include "private/MailText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUuid>

#include <cstring>

namespace {

// Tags given to storages chosen by name. CTagDataObject is identifier 0x3701 (CIdAttachData) with
// type 0x000D, the type ApplyValue keeps as raw bytes.
constexpr uint32_t CTagNamedPropertyMap = 0x00010000;
constexpr uint32_t CTagRecipient = 0x0C000000;
constexpr uint32_t CTagAttachment = 0x37000000;
constexpr uint32_t CTagDataObject = 0x3701000D;
constexpr uint16_t CIdAttachData = 0x3701;

// The sizes of a properties stream's header by the storage that holds the stream.
constexpr int CHeaderMessage = 32;
// Every storage other than a recipient or attachment storage, including the named-property map,
// reads its properties stream with this 24-byte header.
constexpr int CHeaderEmbeddedMessage = 24;
constexpr int CHeaderRecipientOrAttachment = 8;

// Compared exactly, case included, against each stream name in ReadStorage.
const QString CPropertiesStream = QStringLiteral("__properties_version1.0");

// Little-endian numbers from bytes the caller has checked to be there.
template <class T> T ReadLE(const char *AData)
{
    using U = std::make_unsigned_t<T>;
    // Builds the value byte by byte so the result does not depend on the host's byte order. The
    // memcpy then reuses the unsigned bits as T, so bytes FE FF read as int16_t give 0xFFFE, which
    // is -2.
    U Value = 0;
    for (std::size_t I = 0; I < sizeof(T); ++I)
        Value |= U(uint8_t(AData[I])) << (8 * I);
    T Result;
    std::memcpy(&Result, &Value, sizeof(T));
    return Result;
}

double ReadDouble(const char *AData)
{
    // The eight bytes are taken as the IEEE bit pattern of a double, not converted as a number.
    const uint64_t Bits = ReadLE<uint64_t>(AData);
    double Value;
    std::memcpy(&Value, &Bits, sizeof(Value));
    return Value;
}

float ReadFloat(const char *AData)
{
    // As ReadDouble, with the four bytes taken as the bit pattern of a float.
    const uint32_t Bits = ReadLE<uint32_t>(AData);
    float Value;
    std::memcpy(&Value, &Bits, sizeof(Value));
    return Value;
}

// A FILETIME (100-nanosecond steps from 1601, UTC) as local time by the rules of its own date.
TDateTime FileTimeToLocal(uint64_t AFileTime)
{
    // Seconds between the FILETIME and Unix epochs, so AFileTime 116444736000000000 gives Seconds
    // 0 and 0 nanoseconds, which is 1970-01-01 UTC.
    constexpr int64_t CSecondsFrom1601To1970 = 11644473600;
    const int64_t Seconds = int64_t(AFileTime / 10000000) - CSecondsFrom1601To1970;
    // The remainder counts 100-nanosecond steps; times 100 it becomes the nanosecond part.
    return FileTimeToLocalDateTime(TFileTime{Seconds, uint32_t(AFileTime % 10000000) * 100});
}

// A value of the 8-byte float form as a date-time; the no-date value for one no calendar holds.
TDateTime CheckedDateTime(double AValue)
{
    int64_t Days;
    int32_t MSecs;
    // Only the success of DecodeDateTimeStamp matters here; the days and milliseconds it writes
    // are thrown away.
    return DecodeDateTimeStamp(AValue, Days, MSecs) ? AValue : NoDateTime;
}

QString GuidText(const char *AData)
{
    // The first three GUID fields are little-endian and the last eight bytes are taken in order,
    // so AData must hold at least 16 bytes.
    const QUuid Guid(ReadLE<uint32_t>(AData), ReadLE<uint16_t>(AData + 4), ReadLE<uint16_t>(AData + 6),
                     uint8_t(AData[8]), uint8_t(AData[9]), uint8_t(AData[10]), uint8_t(AData[11]), uint8_t(AData[12]),
                     uint8_t(AData[13]), uint8_t(AData[14]), uint8_t(AData[15]));
    // Written with braces and in upper case, so every GUID from a file has the same text form.
    return Guid.toString(QUuid::WithBraces).toUpper();
}

// The tag a name ends in, as eight hexadecimal digits; 0 when it does not end so.
bool TagOfName(const QString &AName, uint32_t &ATag)
{
    // Only the last eight characters count, so a name such as "x_0037001F" gives 0x0037001F. ATag
    // is written only on success.
    if (AName.size() < 8)
        return false;
    const QStringView Digits = QStringView(AName).right(8);
    // Each of the eight characters must be a hexadecimal digit before toUInt is asked, so a tail
    // that toUInt would read in some other form is refused.
    for (QChar C : Digits) {
        const char16_t U = C.unicode();
        if (!((U >= u'0' && U <= u'9') || (U >= u'A' && U <= u'F') || (U >= u'a' && U <= u'f')))
            return false;
    }
    bool Ok = false;
    ATag = Digits.toUInt(&Ok, 16);
    return Ok;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TMSGProperty

TMSGProperty::TMSGProperty(TMSGProperties *ACollection, uint32_t ATagID)
    : TagID(ATagID), FCollection(ACollection), FSubProperties(ACollection->Message(), this)
{
}

// The table is ordered by each range's last identifier, and the first range whose Last is not
// below the identifier wins. Identifier 0x0037 falls in the 0x0BFF envelope range, and 0x3700 or
// 0x3701 fall in the 0x38FF attachment range.
TMSGPropertyCategory TMSGProperty::Category() const
{
    struct TRange {
        uint16_t Last;
        TMSGPropertyCategory Category;
    };
    static constexpr TRange CRanges[] = {
        {0x0000, mpcGeneral},
        {0x0BFF, mpcEnvelope},
        {0x0DFF, mpcRecipient},
        {0x0FFF, mpcNonTransmittable},
        {0x2FFF, mpcMessage},
        {0x33FF, mpcGeneral},
        {0x35FF, mpcMessageStore},
        {0x36FF, mpcFolderABContainer},
        {0x38FF, mpcAttachment},
        {0x39FF, mpcAddressBook},
        {0x3BFF, mpcUser},
        {0x3CFF, mpcDistributionList},
        {0x3DFF, mpcProfile},
        {0x3FFF, mpcStatus},
        {0x57FF, mpcTransportEnvelope},
        {0x5FFF, mpcTransportRecipient},
        {0x65FF, mpcUserNonTransmittable},
        {0x67FF, mpcProviderNonTransmittable},
        {0x7BFF, mpcMessageClassContent},
        {0x7FFF, mpcMessageClassNonTransmittable},
        {0xFFFF, mpcUserProperty},
    };
    for (const TRange &Range : CRanges)
        if (PropertyId() <= Range.Last)
            return Range.Category;
    // The last range ends at 0xFFFF, so the loop answers for every 16-bit identifier; this return
    // only satisfies the compiler.
    return mpcGeneral;
}

// One branch per variant alternative. An empty value and a no-date date give an empty string,
// doubles show 15 significant digits, and byte arrays are shown as their Windows-1252 decoding.
QString TMSGProperty::ValueAsString() const
{
    struct TVisitor {
        QString operator()(std::monostate) const { return QString(); }
        QString operator()(int64_t AValue) const { return QString::number(AValue); }
        QString operator()(double AValue) const { return QString::number(AValue, 'g', 15); }
        QString operator()(bool AValue) const { return AValue ? QStringLiteral("True") : QStringLiteral("False"); }
        QString operator()(const TMSGDateTime &AValue) const
        {
            return IsNoDateTime(AValue.Value) ? QString() : FormatDateTime(QStringLiteral("c"), AValue.Value);
        }
        QString operator()(const QByteArray &AValue) const { return DecodeWindows1252(AValue); }
        QString operator()(const QString &AValue) const { return AValue; }
    };
    return std::visit(TVisitor(), Value);
}

// ALength above zero limits the bytes used to min(ALength, data size); zero or less uses all of
// AData. ReadStorage passes 0 for whole data objects and the stream size for tagged streams.
void TMSGProperty::ApplyValue(const QByteArray &AData, int64_t ALength)
{
    const int64_t Length = ALength > 0 ? std::min<int64_t>(ALength, AData.size()) : AData.size();
    const char *Data = AData.constData();
    // A fixed-size value needs its bytes; without them the value stays empty.
    const auto Has = [Length](int64_t ASize) { return Length >= ASize; };
    // Bytes this value took, used as ValueLength when the caller gives no length.
    int64_t Read = 0;
    switch (PropertyType()) {
    case 0x0002:
        if (Has(2))
            Value = int64_t(ReadLE<int16_t>(Data)), Read = 2;
        break;
    case 0x0003:
    case 0x000A:
        if (Has(4))
            Value = int64_t(ReadLE<int32_t>(Data)), Read = 4;
        break;
    case 0x0004:
        if (Has(4))
            Value = double(ReadFloat(Data)), Read = 4;
        break;
    case 0x0005:
        if (Has(8))
            Value = ReadDouble(Data), Read = 8;
        break;
    case 0x0006:
    // This 64-bit integer type is stored as a double of the raw count, with no scaling.
    case 0x0014:
        if (Has(8))
            Value = double(ReadLE<int64_t>(Data)), Read = 8;
        break;
    case 0x0007:
        if (Has(8))
            Value = TMSGDateTime{CheckedDateTime(ReadDouble(Data))}, Read = 8;
        break;
    case 0x000B:
        // A boolean here takes two bytes, and any nonzero bit makes it true.
        if (Has(2))
            Value = ReadLE<uint16_t>(Data) != 0, Read = 2;
        break;
    case 0x000D:
    case 0x0102:
        // Compressed RTF read once keeps its value.
        if (TagID == 0x10090102 && ValueLength > 0 && !ValueAsString().isEmpty())
            return;
        Value = AData.left(Length);
        Read = Length;
        break;
    case 0x001E:
    case 0x101E:
    case 0x8008:
    case 0x8013: {
        QByteArray Bytes = AData.left(Length);
        // A single trailing NUL is dropped before decoding; NULs inside the text are kept.
        if (Bytes.endsWith('\0'))
            Bytes.chop(1);
        Value = DecodeWindows1252(Bytes);
        Read = Length;
        break;
    }
    case 0x001F:
    case 0x101F:
        // Length / 2 UTF-16 units are used, so an odd last byte is ignored.
        Value = QString::fromUtf16(reinterpret_cast<const char16_t *>(Data), Length / 2);
        Read = Length;
        break;
    case 0x0040:
        if (Has(8))
            Value = TMSGDateTime{FileTimeToLocal(ReadLE<uint64_t>(Data))}, Read = 8;
        break;
    case 0x0048:
        if (Has(16))
            Value = GuidText(Data), Read = 16;
        break;
    default:
        // An unknown type gets an empty string, and ValueLength becomes ALength or 0.
        Value = QString();
        break;
    }
    // An explicit positive length wins even when it exceeds the bytes present; otherwise the bytes
    // decoded above are recorded.
    ValueLength = ALength > 0 ? ALength : Read;

    TMSGProperties &Owner = *FCollection;
    // Plain text marks the format only while it is still unknown, but RTF and HTML always
    // overwrite it. A text body read after an RTF body leaves mfRTF in place, while an HTML body
    // read later turns it into mfHTML.
    if ((TagID == 0x1000001E || TagID == 0x1000001F) && Owner.MessageFormat() == mfUnknown)
        Owner.SetMessageFormat(mfText);
    else if (TagID == 0x10090102)
        Owner.SetMessageFormat(mfRTF);
    else if (TagID == 0x1013001E)
        Owner.SetMessageFormat(mfHTML);
}

// Decodes one fixed-size entry value from the bytes after the entry's 8-byte head. It returns the
// bytes used, or -1 when AData is too short, in which case neither TagID nor ValueLength changes.
int64_t TMSGProperty::ApplyGeneralProperty(uint16_t AIdentifier, uint16_t AType, QByteArrayView AData)
{
    const char *Data = AData.data();
    const int64_t Size = AData.size();
    // The type written into TagID can differ from the one in the file: 8-bit and 16-bit integers
    // become 0x0002, a float becomes 0x0005, and a counted string becomes 0x001F.
    uint16_t Stored = AType;
    int64_t Read = 0;
    // Every read stays inside the data; an entry that would run past it is not read.
    switch (AType) {
    case 0x0002:
    case 0x0012:
        if (Size < 2)
            return -1;
        Value = int64_t(ReadLE<int16_t>(Data)), Stored = 0x0002, Read = 2;
        break;
    case 0x0003:
    case 0x0013:
        if (Size < 4)
            return -1;
        Value = int64_t(ReadLE<int32_t>(Data)), Stored = 0x0003, Read = 4;
        break;
    case 0x0004:
        if (Size < 4)
            return -1;
        Value = double(ReadFloat(Data)), Stored = 0x0005, Read = 4;
        break;
    case 0x0005:
        if (Size < 8)
            return -1;
        Value = ReadDouble(Data), Read = 8;
        break;
    case 0x0006:
        if (Size < 8)
            return -1;
        // Currency: a 64-bit count of ten-thousandths.
        Value = double(ReadLE<int64_t>(Data)) / 10000.0, Read = 8;
        break;
    case 0x0007:
        if (Size < 8)
            return -1;
        Value = TMSGDateTime{CheckedDateTime(ReadDouble(Data))}, Read = 8;
        break;
    case 0x0008: {
        if (Size < 2)
            return -1;
        // A 16-bit length precedes the text, so bytes 03 00 'a' 'b' 'c' give "abc" with Read 5.
        const int64_t Length = ReadLE<uint16_t>(Data);
        if (Size < 2 + Length)
            return -1;
        Value = DecodeWindows1252(AData.sliced(2, Length).toByteArray()), Stored = 0x001F, Read = 2 + Length;
        break;
    }
    case 0x000B:
        if (Size < 1)
            return -1;
        Value = Data[0] != 0, Read = 1;
        break;
    case 0x000E:
        if (Size < 16)
            return -1;
        // A 16-byte value is kept as raw bytes and tagged as a binary type.
        Value = AData.first(16).toByteArray(), Stored = 0x0102, Read = 16;
        break;
    case 0x0010:
    case 0x0011:
        if (Size < 1)
            return -1;
        Value = int64_t(int8_t(Data[0])), Stored = 0x0002, Read = 1;
        break;
    case 0x0014:
    case 0x0015:
        if (Size < 8)
            return -1;
        Value = double(ReadLE<int64_t>(Data)), Stored = 0x0014, Read = 8;
        break;
    case 0x0019:
        if (Size < 4)
            return -1;
        Value = int64_t(ReadLE<int32_t>(Data)), Stored = 0x000A, Read = 4;
        break;
    case 0x001E:
        if (Size < 4)
            return -1;
        // Only the four bytes of the value field are read as text.
        Value = DecodeWindows1252(AData.first(4).toByteArray()), Read = 4;
        break;
    case 0x0040:
        if (Size < 8)
            return -1;
        Value = TMSGDateTime{FileTimeToLocal(ReadLE<uint64_t>(Data))}, Read = 8;
        break;
    case 0x0102:
        if (Size < 8)
            return -1;
        Value = AData.first(8).toByteArray(), Read = 8;
        break;
    default:
        // An unknown type gets type bits 0 in its tag and Read 0, so the caller moves on by the
        // normal entry size.
        Value = QString(), Stored = 0;
        break;
    }
    // Set only here, after a value was decoded, so a failed entry keeps the TagID its caller gives
    // it.
    TagID = (uint32_t(AIdentifier) << 16) | Stored;
    ValueLength = Read;
    return Read;
}

// ---------------------------------------------------------------------------------------------
// TMSGProperties

TMSGProperties::TMSGProperties(TSMMessage *AMessage, TMSGProperty *AParentProperty)
    : FMessage(AMessage), FParentProperty(AParentProperty)
{
}

// The items are held by unique_ptr, so the defaulted destructor frees the whole subtree.
TMSGProperties::~TMSGProperties() = default;

TMSGProperty &TMSGProperties::Add(uint32_t ATagID)
{
    // Each item is allocated on its own, so a reference returned here stays valid while more items
    // are added; only Delete or Clear invalidate it.
    FItems.push_back(std::make_unique<TMSGProperty>(this, ATagID));
    return *FItems.back();
}

TMSGProperty &TMSGProperties::AddCopy(const TMSGProperty &AProperty)
{
    // Deep copy: the tag, value, length and Reserved1 are copied, then the sub-properties
    // recursively along with their message format. The copy belongs to this collection.
    TMSGProperty &Copy = Add(AProperty.TagID);
    Copy.Value = AProperty.Value;
    Copy.ValueLength = AProperty.ValueLength;
    Copy.Reserved1 = AProperty.Reserved1;
    const TMSGProperties &From = AProperty.SubProperties();
    Copy.SubProperties().SetMessageFormat(From.MessageFormat());
    for (int I = 0; I < From.Count(); ++I)
        Copy.SubProperties().AddCopy(From.Item(I));
    return Copy;
}

// AIndex must be a valid index; it is not checked.
void TMSGProperties::Delete(int AIndex) { FItems.erase(FItems.begin() + AIndex); }

void TMSGProperties::Clear()
{
    FItems.clear();
    // The format is reset with the items, so a reloaded message starts from mfUnknown.
    FMessageFormat = mfUnknown;
}

// This level is searched first, so a direct match wins over any nested one; then each
// sub-collection is searched depth-first in item order. With AWithoutType only the high 16 bits
// are compared, so 0x10130000 matches 0x1013001E as well as 0x10130102.
TMSGProperty *TMSGProperties::GetPropertyByTag(uint32_t ATagID, bool AWithoutType, bool AIncludeDetails) const
{
    for (const auto &Item : FItems)
        if (AWithoutType ? Item->PropertyId() == (ATagID >> 16) : Item->TagID == ATagID)
            return Item.get();
    if (AIncludeDetails)
        for (const auto &Item : FItems)
            if (Item->SubProperties().Count() > 0)
                if (TMSGProperty *Found = Item->SubProperties().GetPropertyByTag(ATagID, AWithoutType, true))
                    return Found;
    return nullptr;
}

QString TMSGProperties::GetPropertyAsString(uint32_t ATagID, bool AWithoutType, bool AIncludeDetails) const
{
    const TMSGProperty *Property = GetPropertyByTag(ATagID, AWithoutType, AIncludeDetails);
    return Property ? Property->ValueAsString() : QString();
}

QString TMSGProperties::GetSubject() const
{
    // Tried in order: the UTF-16 subject, the 8-bit subject, then 0x0070001E; the first nonempty
    // one wins.
    for (uint32_t Tag : {0x0037001Fu, 0x0037001Eu, 0x0070001Eu}) {
        const QString Subject = GetPropertyAsString(Tag, false, SearchDetails());
        if (!Subject.isEmpty())
            return Subject;
    }
    return QString();
}

QString TMSGProperties::NameAndAddress(uint32_t AName, uint32_t AAddress) const
{
    QString Name = GetPropertyAsString(AName, false, SearchDetails());
    if (Name.isEmpty())
        Name = GetPropertyAsString(AName | 1, false, SearchDetails());
    // Only the first NUL character is removed.
    if (const qsizetype Nul = Name.indexOf(QChar(0)); Nul >= 0)
        Name.remove(Nul, 1);
    QString Address = GetPropertyAsString(AAddress, false, SearchDetails());
    if (Address.isEmpty())
        Address = GetPropertyAsString(AAddress | 1, false, SearchDetails());
    if (Address.isEmpty())
        return Name;
    if (Name.isEmpty())
        return Address;
    // Both present give a quoted display name followed by the address in angle brackets; either
    // alone is returned bare.
    return QuotedDisplayName(Name) + QStringLiteral(" <") + Address + u'>';
}

QString TMSGProperties::GetSenderName() const { return NameAndAddress(0x0042001E, 0x0065001E); }

QString TMSGProperties::GetRecipientName() const
{
    QString Recipient = NameAndAddress(0x0044001E, 0x0078001E);
    if (Recipient.isEmpty())
        Recipient = GetPropertyAsString(0x0E04001E, false, SearchDetails());
    if (Recipient.isEmpty())
        Recipient = GetPropertyAsString(0x0E04001F, false, SearchDetails());
    return Recipient;
}

TDateTime TMSGProperties::GetMessageDate() const
{
    // The tags are tried in this fixed order, always including nested collections.
    for (uint32_t Tag :
         {0x00390040u, 0x004E0040u, 0x0E060040u, 0x00550040u, 0x00480040u, 0x30080040u, 0x30070040u, 0x000F0040u}) {
        const TMSGProperty *Property = GetPropertyByTag(Tag, false, true);
        if (!Property)
            continue;
        if (const auto *Date = std::get_if<TMSGDateTime>(&Property->Value))
            return Date->Value;
        // The first tag found decides: if it does not hold a date, no later tag is tried.
        return NoDateTime;
    }
    return NoDateTime;
}

QString TMSGProperties::GetBody() const
{
    // The UTF-16 body is preferred; the 8-bit one is used only when that is empty.
    const QString Body = GetPropertyAsString(0x1000001F, false, SearchDetails());
    return Body.isEmpty() ? GetPropertyAsString(0x1000001E, false, SearchDetails()) : Body;
}

// An identifier-only lookup, so an HTML body of any type matches; the same holds for the RTF body
// below.
QString TMSGProperties::GetHTMLBody() const { return GetPropertyAsString(0x10130000, true, SearchDetails()); }

QString TMSGProperties::GetRTFBody() const { return GetPropertyAsString(0x10090000, true, SearchDetails()); }

bool TMSGProperties::IsAttachment(const TMSGProperty &AProperty) const
{
    // Only identifiers 0x3700–0x38FF qualify, and then only when the property itself or one of its
    // direct sub-properties is the attachment data 0x3701. An attachment storage or MIME part
    // without data is not counted.
    if (AProperty.Category() != mpcAttachment)
        return false;
    if (AProperty.PropertyId() == CIdAttachData)
        return true;
    const TMSGProperties &Sub = AProperty.SubProperties();
    for (int I = 0; I < Sub.Count(); ++I)
        if (Sub.Item(I).PropertyId() == CIdAttachData)
            return true;
    return false;
}

int TMSGProperties::GetAttachmentCount() const
{
    int Count = 0;
    for (const auto &Item : FItems)
        Count += IsAttachment(*Item) ? 1 : 0;
    return Count;
}

TMSGProperty *TMSGProperties::GetAttachment(int AIndex) const
{
    // The index counts attachments only: with items attachment, other, attachment, index 1 gives
    // the third item.
    for (const auto &Item : FItems)
        if (IsAttachment(*Item) && AIndex-- == 0)
            return Item.get();
    return nullptr;
}

TMSGAttachmentKind TMSGProperties::AttachmentKind(const TMSGProperty &AAttachment)
{
    const TMSGProperties &Sub = AAttachment.SubProperties();
    // The message class directly under the attachment, or under its data object, makes it an
    // embedded message before the data type is looked at.
    if (Sub.GetPropertyByTag(0x001A001E))
        return akMessage;
    if (const TMSGProperty *Data = Sub.GetPropertyByTag(CTagDataObject))
        if (Data->SubProperties().GetPropertyByTag(0x001A001E))
            return akMessage;
    // Otherwise the attachment data is searched at any depth, by identifier only. The attachment
    // itself counts when it is the data. Type 0x000D means an OLE object and 0x0102 a plain
    // attachment.
    const TMSGProperty *Data = Sub.GetPropertyByTag(uint32_t(CIdAttachData) << 16, true, true);
    if (!Data && AAttachment.PropertyId() == CIdAttachData)
        Data = &AAttachment;
    if (!Data)
        return akUnknown;
    if (Data->PropertyType() == 0x000D)
        return akOLEObject;
    if (Data->PropertyType() == 0x0102)
        return akAttachment;
    return akUnknown;
}

bool TMSGProperties::AttachmentIsEmbeddedMessage(const TMSGProperty &AAttachment)
{
    return AttachmentKind(AAttachment) == akMessage;
}

// ---------------------------------------------------------------------------------------------
// TSMMessage

TSMMessage::TSMMessage() : FProperties(this, nullptr) {}

TSMMessage::~TSMMessage() = default;

void TSMMessage::ClearMessage() { FProperties.Clear(); }

void TSMMessage::LoadFromStream(const QByteArray &AData)
{
    // The base reader reads nothing; it only empties the message.
    Q_UNUSED(AData);
    ClearMessage();
}

void TSMMessage::LoadFromFile(const QString &AFileName)
{
    // Throws before anything is cleared, so a missing file leaves the previous contents in place.
    if (!IsNativeFile(AFileName))
        throw ESMMessageError(QStringLiteral("File %1 is not found.").arg(AFileName).toStdString());
    ClearMessage();
}

// ---------------------------------------------------------------------------------------------
// TSMMSGFile

void TSMMSGFile::LoadFromStream(const QByteArray &AData)
{
    ClearMessage();
    InitCompoundFiles();
    // InitCompoundFiles is called before any compound access, in both load paths.
    const TCompoundEntry Root = OpenCompoundMemory(AData);
    if (!Root.IsStorage())
        throw ESMMessageError("Data is not valid file (compound storage)");
    // The root storage's properties stream has the 32-byte message header.
    ReadStorage(Root, FProperties, CHeaderMessage, 0);
}

void TSMMSGFile::LoadFromFile(const QString &AFileName)
{
    // The base call checks that the file exists and clears the message before the compound file is
    // opened.
    TSMMessage::LoadFromFile(AFileName);
    InitCompoundFiles();
    const TCompoundEntry Root = OpenCompoundFile(AFileName);
    if (!Root.IsStorage())
        throw ESMMessageError(
            QStringLiteral("File %1 is not valid file (compound storage)").arg(AFileName).toStdString());
    ReadStorage(Root, FProperties, CHeaderMessage, 0);
}

void TSMMSGFile::ReadPropertiesStream(const QByteArray &AData, int AHeaderSize, TMSGProperty &AProperty)
{
    constexpr int CEntrySize = 16;
    // Entries are 16 bytes long and start after the header. Only the 8-byte entry head needs to
    // fit; a value cut short makes ApplyGeneralProperty return -1.
    for (qsizetype At = AHeaderSize; At + 8 <= AData.size(); At += CEntrySize) {
        const char *Entry = AData.constData() + At;
        const uint16_t Type = ReadLE<uint16_t>(Entry);
        const uint16_t Identifier = ReadLE<uint16_t>(Entry + 2);
        // Entries become sub-properties of the properties-stream property, not of the enclosing
        // collection.
        TMSGProperty &Property = AProperty.SubProperties().Add(0);
        Property.Reserved1 = ReadLE<uint32_t>(Entry + 4);
        // A value that runs past the stream leaves its entry without a value; the next one is read.
        const int64_t Read = Property.ApplyGeneralProperty(Identifier, Type, QByteArrayView(AData).sliced(At + 8));
        if (Read < 0)
            Property.TagID = uint32_t(Identifier) << 16;
        // A value read beyond its 8-byte field moves the next entry back.
        if (Read > 8)
            At += Read - 8;
    }
}

// Child storages become properties tagged by their names and are read recursively; streams become
// values. AHeaderSize is the header length of this storage's own properties stream.
void TSMMSGFile::ReadStorage(const TCompoundEntry &AStorage, TMSGProperties &AProperties, int AHeaderSize, int ADepth)
{
    for (int I = 0; I < AStorage.ChildCount(); ++I) {
        const QString Name = AStorage.ChildName(I);
        const TCompoundEntry Child = AStorage.Child(I);
        if (!Child.IsValid())
            continue;
        if (Child.IsStorage()) {
            // Deeper storages than any message holds would only come from a crafted file.
            if (ADepth >= CMaxStorageDepth)
                continue;
            uint32_t Tag = 0;
            int HeaderSize = CHeaderEmbeddedMessage;
            // The name markers are checked before TagOfName, so a storage whose name holds one of
            // them gets that tag even if its name also ends in eight hex digits.
            if (Name.contains(QLatin1String("nameid_version"))) {
                Tag = CTagNamedPropertyMap;
            } else if (Name.contains(QLatin1String("recip_version"))) {
                Tag = CTagRecipient;
                HeaderSize = CHeaderRecipientOrAttachment;
            } else if (Name.contains(QLatin1String("attach_version"))) {
                Tag = CTagAttachment;
                HeaderSize = CHeaderRecipientOrAttachment;
            } else if (!TagOfName(Name, Tag)) {
                // Storages with no marker and no hexadecimal tail are kept with tag 0.
                Tag = 0;
            }
            TMSGProperty &Property = AProperties.Add(Tag);
            if (Tag == CTagDataObject) {
                bool OleObject = false;
                // Any one of these stream names in a data-object storage is enough to keep the
                // storage whole.
                for (int J = 0; J < Child.ChildCount() && !OleObject; ++J) {
                    const QString Inner = Child.ChildName(J);
                    OleObject = Inner == QStringLiteral("\001Ole") || Inner == QStringLiteral("\001CompObj") ||
                                Inner == QStringLiteral("\001Ole10Native") ||
                                Inner == QStringLiteral("\002OlePres000") ||
                                Inner == QStringLiteral("\003MailStream") ||
                                Inner == QStringLiteral("\005SummaryInformation") ||
                                Inner == QStringLiteral("\005DocumentSummaryInformation");
                }
                if (OleObject) {
                    // An embedded document is kept whole, as a compound file of its own.
                    const QByteArray Copy = CopyStorageToMemory(Child, CMaxStreamSize, CMaxStorageDepth - ADepth - 1);
                    // Length 0 makes ValueLength the copied size, since type 0x000D keeps all the
                    // bytes.
                    Property.ApplyValue(Copy, 0);
                    continue;
                }
            }
            // Other storages keep their name as their value and hold their contents as
            // sub-properties.
            Property.Value = Name;
            ReadStorage(Child, Property.SubProperties(), HeaderSize, ADepth + 1);
            continue;
        }

        uint32_t Tag = 0;
        if (Name == CPropertiesStream) {
            TMSGProperty &Property = AProperties.Add(0);
            Property.Value = Name;
            QByteArray Data;
            // An empty stream, or one ReadAll cannot read, leaves the property with only its name.
            if (Child.Size() > 0 && Child.ReadAll(Data, CMaxStreamSize))
                ReadPropertiesStream(Data, AHeaderSize, Property);
        } else if (Name == QStringLiteral("\001Ole10Native") || Name == QStringLiteral("Workbook") ||
                   Name == QStringLiteral("WordDocument")) {
            QByteArray Data;
            if (Child.Size() <= 0 || !Child.ReadAll(Data, CMaxStreamSize))
                continue;
            // The first such stream fills the enclosing data-object property while it still has no
            // length. Any later one, or one outside a data object, adds a new data-object property
            // to this collection.
            TMSGProperty *Parent = AProperties.ParentProperty();
            if (!Parent || Parent->TagID != CTagDataObject || Parent->ValueLength != 0)
                Parent = &AProperties.Add(CTagDataObject);
            Parent->ApplyValue(Data, 0);
        } else if (TagOfName(Name, Tag)) {
            TMSGProperty &Property = AProperties.Add(Tag);
            QByteArray Data;
            if (Child.Size() > 0 && Child.ReadAll(Data, CMaxStreamSize))
                Property.ApplyValue(Data, Data.size());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// TSMEMLFile

namespace {

const QString CCrLf = QStringLiteral("\r\n");

// How ApplyHeader turns a header's value into properties.
enum THeaderTreatment { htRaw, htAddress, htSubject, htDate, htPriority, htContentType, htLocation, htEncoding };

// Tag receives the header's main value; AddressTag receives the address or file name for the
// treatments that give two values.
struct THeader {
    const char *Name;
    uint32_t Tag;
    uint32_t AddressTag;
    THeaderTreatment Treatment;
};

// Tried in this order; a line belongs to the first header it begins with.
constexpr THeader CHeaders[] = {
    {"FROM:", 0x0042001E, 0x0065001E, htAddress},    {"SUBJECT:", 0x0037001E, 0, htSubject},
    {"ORGANIZATION:", 0x8101101E, 0, htRaw},         {"TO:", 0x0044001E, 0x0078001E, htAddress},
    {"CC:", 0x0073001E, 0x0073001E, htAddress},      {"DATE:", 0x00390040, 0, htDate},
    {"X-PRIORITY:", 0x00260003, 0, htPriority},      {"PRIORITY:", 0x00260003, 0, htPriority},
    {"CONTENT-TYPE:", 0x003C0102, 0, htContentType}, {"CONTENT-LOCATION:", 0x3707001E, 0x3704001E, htLocation},
    {"CONTENT-DESCRIPTION:", 0x806F101E, 0, htRaw},  {"CONTENT-ID:", 0x0008001E, 0, htRaw},
    {"MESSAGE-ID:", 0x1035001E, 0, htRaw},           {"THREAD-TOPIC:", 0x0070001E, 0, htRaw},
    {"THREAD-INDEX:", 0x00710102, 0, htRaw},         {"CONTENT-TRANSFER-ENCODING:", 0, 0, htEncoding},
};

// EML parts whose Content-Type is a text type get this class with "IPM.Note". Its presence marks a
// part whose bodies belong to the enclosing message.
constexpr uint32_t CTagMessageClass = 0x001A001E;
constexpr uint32_t CTagTransportHeaders = 0x007D001E;
constexpr uint32_t CTagPlainBody = 0x1000001E;
constexpr uint32_t CTagHtmlBody = 0x1013001E;
constexpr uint32_t CTagRtfBody = 0x10090102;
constexpr uint32_t CTagAttachData = 0x37010102;
constexpr uint32_t CTagAttachFileName = 0x3704001E;

// A header value trimmed, one leading double quote dropped, then trailing tabs, line breaks, blanks
// and double quotes.
QString CleanValue(const QString &AValue)
{
    // '  "Sales Team" ' loses its blanks, then its leading quote, then its trailing quote, and
    // gives 'Sales Team'.
    QString Value = TMetaBase::TrimBlanks(AValue);
    if (Value.startsWith(u'"'))
        Value.remove(0, 1);
    qsizetype End = Value.size();
    while (End > 0) {
        const QChar C = Value.at(End - 1);
        if (C != u'\t' && C != u'\r' && C != u'\n' && C != u' ' && C != u'"')
            break;
        --End;
    }
    Value.truncate(End);
    return Value;
}

// The text after the first occurrence of AKey (case ignored), or none.
bool TextAfter(const QString &AValue, QLatin1String AKey, QString &AText)
{
    // The first occurrence counts, even inside a longer parameter name: "name=" also matches
    // within "filename=".
    const qsizetype At = AValue.indexOf(AKey, 0, Qt::CaseInsensitive);
    if (At < 0)
        return false;
    AText = AValue.mid(At + AKey.size());
    return true;
}

QString DecodeBytes(const QByteArray &ABytes, bool AUtf8)
{
    return AUtf8 ? QString::fromUtf8(ABytes) : DecodeWindows1252(ABytes);
}

// A header line, read from the file as Windows-1252, read as UTF-8 instead when its bytes are UTF-8
// (a mail that declares charset=utf-8 or writes UTF-8 headers outright).
QString HeaderLineText(const QString &ALine)
{
    // A pure ASCII line is the same in both encodings and is returned unchanged.
    bool Ascii = true;
    for (QChar C : ALine)
        Ascii = Ascii && C.unicode() < 0x80;
    if (Ascii)
        return ALine;
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The Windows-1252 text is turned back into its bytes and read as UTF-8, so bytes C3 A9 shown
    // as "Ã©" become "é". Invalid UTF-8 keeps the line as it was.
    const QString Text = Decoder(EncodeWindows1252(ALine));
    return Decoder.hasError() ? ALine : Text;
}

// Where an encoded word lies in a text: "=?" at Open, the "?" after its charset at Question, its
// closing "?=" at Close, and End after it.
struct TEncodedWord {
    qsizetype Open = 0, Question = 0, Close = 0, End = 0;
    QChar Letter;
    // For "=?utf-8?Q?caf=C3=A9?=", Open is 0 and Question is 7, so the charset is "utf-8". The
    // encoded text runs from 10 up to Close 19, and End is 21.
    QStringView Charset(const QString &AText) const { return QStringView(AText).mid(Open + 2, Question - Open - 2); }
    // Base64 or quoted-printable; a word of any other letter is no encoded word.
    bool IsEncoded() const { return Letter == u'B' || Letter == u'Q'; }
};

// Blanks, tabs and the line breaks of a fold.
bool IsLinearWhiteSpace(QChar AChar) { return AChar == u' ' || AChar == u'\t' || AChar == u'\r' || AChar == u'\n'; }

// The first encoded word from AFrom on; false when there is none, or when the first "=?" starts none.
bool FindEncodedWord(const QString &AText, qsizetype AFrom, TEncodedWord &AWord)
{
    AWord.Open = AText.indexOf(QLatin1String("=?"), AFrom);
    if (AWord.Open < 0)
        return false;
    AWord.Question = AText.indexOf(u'?', AWord.Open + 2);
    // There must be room for the letter and its following "?" after the charset.
    if (AWord.Question < 0 || AWord.Question + 3 > AText.size())
        return false;
    AWord.Close = AText.indexOf(QLatin1String("?="), AWord.Question + 3);
    if (AWord.Close < 0)
        return false;
    AWord.End = AWord.Close + 2;
    AWord.Letter = AText.at(AWord.Question + 1).toUpper();
    return true;
}

} // namespace

QString TSMEMLFile::DecodeEncodedWords(const QString &AText)
{
    // Each replacement writes a text shorter than what it replaces, or leaves it unsearched, so the loop
    // ends. Nothing before a word holds "=?", so the search goes on where the decoded text begins (one
    // character earlier when that character and the decoded text's first form "=?") rather than at the
    // start: the same result in linear time. The decoded text is written over the word's end in place.
    QString Work = AText;
    QString Done;
    qsizetype From = 0;
    TEncodedWordDecoder Decoder;
    // Lets the decoder learn that a word continues the previous one.
    qsizetype Following = -1; // where the word that follows the last one with only white space between begins
    TEncodedWord Word;
    while (FindEncodedWord(Work, From, Word)) {
        Done.append(QStringView(Work).mid(From, Word.Open - From));
        // A word of any other letter gives nothing; it is no encoded word, so the white space around it stays.
        QString Decoded;
        bool Follows = false;
        qsizetype Next = Word.End;
        if (Word.IsEncoded()) {
            // The encoded text lies between the "?" after the letter and the closing "?=".
            const QStringView Text = QStringView(Work).mid(Word.Question + 3, Word.Close - Word.Question - 3);
            const QByteArray Bytes =
                Word.Letter == u'B' ? DecodeBase64Leniently(Text) : DecodeQuotedPrintable(Text, true);
            // White space between two encoded words is no part of the text: a sender folds a long text
            // between words, and splits it into words wherever a word grows too long.
            while (Next < Work.size() && IsLinearWhiteSpace(Work.at(Next)))
                ++Next;
            TEncodedWord NextWord;
            Follows = QStringView(Work).mid(Next).startsWith(QLatin1String("=?")) &&
                      FindEncodedWord(Work, Next, NextWord) && NextWord.Open == Next && NextWord.IsEncoded();
            // Also tells the decoder whether this word directly continues the previous one and,
            // when another word follows, that word's charset.
            Decoded = Decoder.Decode(Word.Charset(Work), Bytes, Word.Open == Following,
                                     Follows ? NextWord.Charset(Work) : QStringView());
        }
        Following = Follows ? Next : -1;
        // When another encoded word follows, the white space up to it is replaced too, so
        // "=?utf-8?Q?a?= =?utf-8?Q?b?=" gives "ab".
        const qsizetype End = Follows ? Next : Word.End;
        if (Decoded.size() >= End - Word.Open) {
            // Not shorter than what it replaces (a charset that gives more characters than bytes): taken as
            // it is, not searched again.
            Done.append(Decoded);
            From = End;
            continue;
        }
        // The decoded text is written at the end of the replaced span. Work keeps its length, and
        // the span's start, left unchanged, is never read again because From moves past it.
        qsizetype Start = End - Decoded.size();
        for (qsizetype I = 0; I < Decoded.size(); ++I)
            Work[Start + I] = Decoded.at(I);
        // A "=" already in Done and a decoded text starting with "?" would form "=?". The "=" is
        // moved back into Work so the search can find that word; Start - 1 is still inside the
        // replaced span because the decoded text was shorter.
        if (Done.endsWith(u'=') && Start < Work.size() && Work.at(Start) == u'?') {
            Done.chop(1);
            Work[--Start] = u'=';
        }
        From = Start;
    }
    Done.append(QStringView(Work).mid(From));
    return Done;
}

void TSMEMLFile::ClearMessage()
{
    TSMMessage::ClearMessage();
    FBoundary.clear();
    FBoundaries.clear();
    FBoundaryCount.clear();
    FLines.clear();
    FPosition = 0;
    // FCurrent goes back to the message's own collection, where header and body properties are
    // added.
    FCurrent = &FProperties;
}

void TSMEMLFile::LoadFromFile(const QString &AFileName)
{
    TSMMessage::LoadFromFile(AFileName);
    QFile File;
    if (!OpenNativeFile(File, AFileName))
        throw ESMMessageError(File.errorString().toStdString());
    // At most CMaxFileSize bytes are read, and the text parser works only on those.
    LoadFromStream(File.read(CMaxFileSize));
}

void TSMEMLFile::LoadFromStream(const QByteArray &AData)
{
    ClearMessage();
    // CR, LF and CR LF each end a line; a last piece without a line end is a line too.
    const char *Data = AData.constData();
    const qsizetype Size = AData.size();
    qsizetype Start = 0;
    for (qsizetype I = 0; I < Size; ++I) {
        if (Data[I] != '\r' && Data[I] != '\n')
            continue;
        // Each byte is read as one Windows-1252 character. "a\r\nb\rc" gives the lines "a", "b"
        // and "c", and a final line break adds no empty line.
        FLines.append(DecodeWindows1252(QByteArray::fromRawData(Data + Start, I - Start)));
        if (Data[I] == '\r' && I + 1 < Size && Data[I + 1] == '\n')
            ++I;
        Start = I + 1;
    }
    if (Start < Size)
        FLines.append(DecodeWindows1252(QByteArray::fromRawData(Data + Start, Size - Start)));

    // A top-level boundary makes the body multipart; otherwise the rest is one body.
    if (ReadHeaderBlock(FProperties))
        ReadMultipart(FBoundary, FProperties, 0);
    else
        ReadSingleBody(FProperties);
}

// FPosition must be below the line count. Header lines go through HeaderLineText first; body lines
// are folded the same way.
QString TSMEMLFile::ReadLogicalLine(bool AHeader)
{
    const auto Text = [AHeader](const QString &ALine) { return AHeader ? HeaderLineText(ALine) : ALine; };
    QString Line = Text(FLines.at(FPosition++));
    // An empty line is never joined, since it ends a header block.
    if (Line.isEmpty())
        return Line;
    // Folded lines join with one blank; the file's last line is never joined.
    while (FPosition + 1 < FLines.size()) {
        QString &Next = FLines[FPosition];
        // The tab replacement is written back into FLines, so a later pass over the same line sees
        // blanks.
        Next.replace(u'\t', u' ');
        if (!Next.startsWith(u' '))
            break;
        Line += u' ' + TMetaBase::TrimBlanks(Text(Next));
        ++FPosition;
    }
    return Line;
}

// Two passes over the same lines. The first stores the whole raw block, up to the first empty
// line, as the transport headers. The second, from the same start, applies each header to
// AProperties and also stops at a delimiter of FBoundary. It returns true only when this block's
// Content-Type declared a boundary.
bool TSMEMLFile::ReadHeaderBlock(TMSGProperties &AProperties)
{
    FCurrent = &AProperties;
    FTransferEncoding.clear();
    FCharset.clear();
    FBoundaryDeclared = false;

    const qsizetype Start = FPosition;
    QString Headers;
    while (!AtEnd()) {
        const QString Line = ReadLogicalLine(true);
        if (Line.isEmpty())
            break;
        if (Line.startsWith(QLatin1String("CONTENT-TRANSFER-ENCODING:"), Qt::CaseInsensitive))
            ApplyHeader(Line);
        Headers += Line + CCrLf;
    }
    // Rewinds so the second pass reads the same lines again.
    FPosition = Start;
    if (!Headers.isEmpty())
        AddText(CTagTransportHeaders, Headers);

    while (!AtEnd()) {
        const QString Line = ReadLogicalLine(true);
        // A part whose headers are followed directly by a delimiter ends there, with the delimiter
        // consumed. FBoundary can change within the block once a Content-Type declares a new one.
        if (Line.isEmpty() || IsDelimiterOf(Line, FBoundary))
            break;
        ApplyHeader(Line);
    }
    return FBoundaryDeclared;
}

bool TSMEMLFile::IsDelimiterOf(const QString &ALine, const QString &ABoundary) const
{
    const QString Dashes = QStringLiteral("--");
    // Accepts "b", "--b", "b--" and "--b--".
    return ALine == ABoundary + Dashes || ALine == Dashes + ABoundary + Dashes || ALine == ABoundary ||
           ALine == Dashes + ABoundary;
}

// Adds to whichever collection ReadHeaderBlock last pointed FCurrent at.
void TSMEMLFile::AddText(uint32_t ATagID, const QString &AText) { FCurrent->Add(ATagID).Value = AText; }

void TSMEMLFile::ApplyHeader(const QString &ALine)
{
    const THeader *Header = nullptr;
    // Prefixes match case-insensitively and the first match wins; lines with no known header are
    // ignored.
    for (const THeader &Candidate : CHeaders)
        if (ALine.startsWith(QLatin1String(Candidate.Name), Qt::CaseInsensitive)) {
            Header = &Candidate;
            break;
        }
    if (!Header)
        return;
    // One character after the colon, normally a blank, is skipped.
    const QString Value = ALine.mid(qsizetype(std::strlen(Header->Name)) + 1);
    switch (Header->Treatment) {
    case htRaw:
        AddText(Header->Tag, Value);
        break;
    case htAddress: {
        // The first mailbox: its display name (or the comment that older mailers write the name in)
        // and its address; a text without any address is a name; an empty group gives nothing.
        const TMailbox Box = FirstMailbox(Value);
        QString Name = Box.DisplayName.isEmpty() ? Box.Comment : Box.DisplayName;
        if (!Box.HasAddress && !Box.EmptyGroup)
            Name = CleanValue(Value);
        Name = DecodeEncodedWords(TMetaBase::TrimBlanks(Name));
        const QString Address = TMetaBase::TrimBlanks(Box.Address);
        // A part without a name or address adds nothing. CC has the same tag for name and address,
        // so it can add two entries with that tag.
        if (!Name.isEmpty())
            AddText(Header->Tag, Name);
        if (!Address.isEmpty())
            AddText(Header->AddressTag, Address);
        break;
    }
    case htSubject:
        AddText(Header->Tag, DecodeEncodedWords(CleanValue(Value)));
        break;
    case htDate: {
        TDateTime Date;
        // The date property is added whatever the parse result.
        TEmailDateParser::TryParseDateTime(Value, Date);
        FCurrent->Add(Header->Tag).Value = TMSGDateTime{Date};
        break;
    }
    case htPriority: {
        const QString Lower = Value.toLower();
        int64_t Priority;
        // Checked in this order: any value holding "urgent" gives 1, "non-priority" gives -1, and
        // otherwise a leading number n gives 3 - n. "1 (Highest)" gives 2, "5" gives -2, and a
        // value with no number gives 0.
        if (Lower.contains(QLatin1String("urgent"))) {
            Priority = 1;
        } else if (Lower.contains(QLatin1String("non-priority"))) {
            Priority = -1;
        } else {
            bool Ok = false;
            const int Number = Value.trimmed().section(u' ', 0, 0).toInt(&Ok);
            Priority = 3 - (Ok ? Number : 3);
        }
        FCurrent->Add(Header->Tag).Value = Priority;
        break;
    }
    case htContentType: {
        const bool Named = Value.contains(QLatin1String("name="), Qt::CaseInsensitive);
        // Only a text type without a file name marks the part as text, so a named text file stays
        // an attachment.
        if (!Named && (Value.contains(QLatin1String("text/plain"), Qt::CaseInsensitive) ||
                       Value.contains(QLatin1String("text/html"), Qt::CaseInsensitive) ||
                       Value.contains(QLatin1String("text/rtf"), Qt::CaseInsensitive)))
            AddText(CTagMessageClass, QStringLiteral("IPM.Note"));
        AddText(Header->Tag, Value);
        QString Text;
        if (TextAfter(Value, QLatin1String("charset="), Text))
            FCharset = CleanValue(Text);
        if (TextAfter(Value, QLatin1String("name="), Text))
            AddText(CTagAttachFileName, DecodeEncodedWords(CleanValue(Text)));
        if (TextAfter(Value, QLatin1String("boundary="), Text)) {
            // With 'boundary="abc"; x=1', the text is cut after the closing quote to '"abc"', and
            // CleanValue gives 'abc'.
            if (const qsizetype Quote = Text.indexOf(QLatin1String("\";")); Quote >= 0)
                Text.truncate(Quote + 1);
            FBoundary = CleanValue(Text);
            // Pushed on the stack that ReadSingleBody checks for delimiters of any open part.
            PushBoundary(FBoundary);
            FBoundaryDeclared = true;
        }
        break;
    }
    case htLocation: {
        const QString Lower = Value.toLower();
        // Only URL-like values are kept. The file name is whatever follows the last "/".
        if (Lower.contains(QLatin1String("http://")) || Lower.contains(QLatin1String("https://")) ||
            Lower.contains(QLatin1String("file://"))) {
            AddText(Header->Tag, Value);
            AddText(Header->AddressTag, Value.mid(Value.lastIndexOf(u'/') + 1));
        }
        break;
    }
    case htEncoding:
        // Stored trimmed and in upper case for the comparisons in ReadSingleBody.
        FTransferEncoding = Value.trimmed().toUpper();
        break;
    }
}

void TSMEMLFile::PushBoundary(const QString &ABoundary)
{
    // The list keeps the nesting order, and the count map allows the same boundary to be pushed
    // more than once.
    FBoundaries.append(ABoundary);
    ++FBoundaryCount[ABoundary];
}

void TSMEMLFile::PopBoundariesAfter(const QString &ABoundary)
{
    qsizetype Last = FBoundaries.size() - 1;
    // Finds the last entry that contains ABoundary as a substring and keeps it. Only entries above
    // it are removed, each lowering its count, and a count reaching zero is dropped. Nothing is
    // popped when no entry matches.
    while (Last >= 0 && !FBoundaries.at(Last).contains(ABoundary))
        --Last;
    if (Last < 0)
        return;
    while (FBoundaries.size() > Last + 1) {
        const QString Removed = FBoundaries.takeLast();
        if (--FBoundaryCount[Removed] <= 0)
            FBoundaryCount.remove(Removed);
    }
}

// Returns 1 for a closing delimiter ("b--" or "--b--") of any stacked boundary, 2 for an opening
// one ("b" or "--b"), and 0 otherwise. With "abc" stacked, "--abc--" gives 1 and "--abc" gives 2.
int TSMEMLFile::StackDelimiter(const QString &ALine) const
{
    if (FBoundaryCount.isEmpty())
        return 0;
    const bool Leading = ALine.startsWith(QLatin1String("--"));
    if (ALine.endsWith(QLatin1String("--"))) {
        const QString Inner = ALine.chopped(2);
        if (FBoundaryCount.contains(Inner) || (Leading && Inner.size() >= 2 && FBoundaryCount.contains(Inner.mid(2))))
            return 1;
    }
    if (FBoundaryCount.contains(ALine) || (Leading && FBoundaryCount.contains(ALine.mid(2))))
        return 2;
    return 0;
}

void TSMEMLFile::ReadMultipart(const QString &ABoundary, TMSGProperties &AProperties, int ADepth)
{
    const QString Opening = QStringLiteral("--") + ABoundary;
    // Skips the preamble, up to the first line that is exactly "b" or "--b".
    while (!AtEnd() && FLines.at(FPosition) != ABoundary && FLines.at(FPosition) != Opening)
        ++FPosition;
    // Each part starts at an opening line of this boundary. The loop ends at any other line, such
    // as an outer boundary's opening or whatever follows a closing delimiter.
    while (!AtEnd() && (FLines.at(FPosition) == ABoundary || FLines.at(FPosition) == Opening)) {
        ++FPosition;
        // Saved so a part's own Content-Transfer-Encoding does not leak into the next part or the
        // enclosing one.
        const QString Encoding = FTransferEncoding;
        // Every part is added as an attachment-tagged property before its headers are read, even a
        // part that turns out empty.
        TMSGProperty &Part = AProperties.Add(CTagAttachment);
        TMSGProperties &Sub = Part.SubProperties();
        if (ReadHeaderBlock(Sub)) {
            // Below CMaxPartDepth, a nested multipart is read recursively; past it, the whole
            // nested part is read as one body.
            if (ADepth + 1 < CMaxPartDepth)
                ReadMultipart(FBoundary, Sub, ADepth + 1);
            else
                ReadSingleBody(Sub);
            // Restores this level's boundary and drops the nested ones from the stack, so the next
            // delimiter is matched against this level.
            FBoundary = ABoundary;
            PopBoundariesAfter(ABoundary);
        } else {
            ReadSingleBody(Sub);
        }
        FCurrent = &AProperties;
        FTransferEncoding = Encoding;

        // A text part's bodies belong to the enclosing message, and so do its attachments.
        if (Sub.GetPropertyByTag(CTagMessageClass)) {
            const auto Promote = [&AProperties](uint32_t ATag, const QString &ABody, const QString &AHas,
                                                TSMMessageFormat AFormat) {
                // A body moves up only when the part has one and the enclosing collection has none
                // yet, so the first text part's body wins.
                if (ABody.isEmpty() || !AHas.isEmpty())
                    return;
                AProperties.Add(ATag).Value = ABody;
                AProperties.SetMessageFormat(AFormat);
            };
            Promote(CTagPlainBody, Sub.GetBody(), AProperties.GetBody(), mfText);
            Promote(CTagHtmlBody, Sub.GetHTMLBody(), AProperties.GetHTMLBody(), mfHTML);
            Promote(CTagRtfBody, Sub.GetRTFBody(), AProperties.GetRTFBody(), mfRTF);
            for (int I = 0; I < Sub.GetAttachmentCount(); ++I)
                AProperties.AddCopy(*Sub.GetAttachment(I));
        }
    }
}

void TSMEMLFile::ReadSingleBody(TMSGProperties &AProperties)
{
    QString Text;
    bool First = true;
    while (!AtEnd()) {
        // A closing delimiter is consumed here, while an opening one is left for ReadMultipart to
        // see.
        const int Delimiter = StackDelimiter(FLines.at(FPosition));
        if (Delimiter == 1)
            ++FPosition;
        if (Delimiter != 0)
            break;
        if (!First)
            Text += CCrLf;
        Text += ReadLogicalLine(false);
        First = false;
    }

    QByteArray Bytes;
    const bool Utf8 = FCharset.toUpper() == QLatin1String("UTF-8");
    bool Decoded = true;
    // Quoted-printable and base64 give bytes, which are decoded as UTF-8 when the charset says so
    // and as Windows-1252 otherwise.
    if (FTransferEncoding == QLatin1String("QUOTED-PRINTABLE"))
        Bytes = DecodeQuotedPrintable(Text, false);
    else if (FTransferEncoding == QLatin1String("BASE64"))
        Bytes = DecodeBase64(Text);
    else if (FTransferEncoding.isEmpty() || FTransferEncoding == QLatin1String("7BIT") ||
             FTransferEncoding == QLatin1String("8BIT") || FTransferEncoding == QLatin1String("BINARY"))
        Decoded = false;
    else
        Text.clear();
    if (Decoded)
        Text = DecodeBytes(Bytes, Utf8);
    else if (Utf8)
        Text = QString::fromUtf8(EncodeWindows1252(Text));
    if (Text.isEmpty() || Text == CCrLf)
        return;

    // The message's own collection, when IsMainProperties() holds, or a text part gets a body. Its
    // kind is chosen from how the text starts, case ignored.
    if (AProperties.IsMainProperties() || AProperties.GetPropertyByTag(CTagMessageClass)) {
        uint32_t Tag = CTagPlainBody;
        TSMMessageFormat Format = mfText;
        if (Text.startsWith(QLatin1String("<HTML"), Qt::CaseInsensitive) ||
            Text.startsWith(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive)) {
            Tag = CTagHtmlBody;
            Format = mfHTML;
        } else if (Text.startsWith(QLatin1String("{\\RTF1"), Qt::CaseInsensitive)) {
            Tag = CTagRtfBody;
            Format = mfRTF;
        }
        AProperties.Add(Tag).Value = Text;
        // A plain body does not replace an HTML or RTF format already set.
        if (Format != mfText || AProperties.MessageFormat() == mfUnknown)
            AProperties.SetMessageFormat(Format);
        return;
    }
    // Any other part's body is the attachment's data, kept as bytes where it was encoded.
    TMSGProperty &Data = AProperties.Add(CTagAttachData);
    // Encoded data keeps its decoded bytes; otherwise the text is turned back into its
    // Windows-1252 bytes. ValueLength records their count.
    Data.Value = Decoded ? Bytes : EncodeWindows1252(Text);
    Data.ValueLength = std::get<QByteArray>(Data.Value).size();
}
