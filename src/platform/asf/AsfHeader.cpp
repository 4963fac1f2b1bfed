#include "AsfHeader.h"

#include <QIODevice>

#include <algorithm>
#include <limits>

namespace Asf {

namespace {

constexpr uint64_t CObjectHeaderSize = 24; // GUID and 64-bit size
constexpr uint64_t CHeaderDataSize = 6;    // object count (4) and two reserved bytes

// Reads little-endian values from one stretch of the device, never past its end: every length is
// checked against what remains before anything is allocated for it.
class TReader final {
public:
    TReader(QIODevice &ADevice, uint64_t AStart, uint64_t AEnd) : FDevice(ADevice), FPos(AStart), FEnd(AEnd) {}

    uint64_t Left() const { return FEnd > FPos ? FEnd - FPos : 0; }

    bool Bytes(uint64_t ACount, QByteArray &ABytes)
    {
        if (ACount > Left() || !SeekHere())
            return false;
        ABytes = FDevice.read(qint64(ACount));
        if (uint64_t(ABytes.size()) != ACount)
            return false;
        FPos += ACount;
        return true;
    }
    bool Skip(uint64_t ACount)
    {
        if (ACount > Left())
            return false;
        FPos += ACount;
        return true;
    }
    bool Guid(TGuid &AGuid)
    {
        QByteArray Raw;
        if (!Bytes(16, Raw))
            return false;
        AGuid = TGuid::FromBytes(Raw);
        return true;
    }
    template <typename T> bool Number(T &AValue)
    {
        QByteArray Raw;
        if (!Bytes(sizeof(T), Raw))
            return false;
        uint64_t Value = 0;
        for (std::size_t I = sizeof(T); I-- > 0;)
            Value = Value << 8 | uint8_t(Raw[qsizetype(I)]);
        AValue = T(Value);
        return true;
    }
    // The next ACount bytes (at most what remains) as a reader of their own, skipped here.
    TReader Part(uint64_t ACount)
    {
        ACount = std::min(ACount, Left());
        TReader Result(FDevice, FPos, FPos + ACount);
        FPos += ACount;
        return Result;
    }

private:
    // Nested readers share the device, so each read starts by going to its own position.
    bool SeekHere() { return FDevice.pos() == qint64(FPos) || FDevice.seek(qint64(FPos)); }

    QIODevice &FDevice;
    uint64_t FPos;
    uint64_t FEnd;
};

QString Utf16Le(const QByteArray &ABytes)
{
    QString Text(ABytes.size() / 2, Qt::Uninitialized);
    for (qsizetype I = 0; I < Text.size(); ++I)
        Text[I] = QChar(char16_t(uint8_t(ABytes[2 * I]) | uint8_t(ABytes[2 * I + 1]) << 8));
    return Text;
}

// Without blanks, control characters and zeros at both ends.
QString Trimmed(const QString &AText)
{
    qsizetype Start = 0;
    qsizetype End = AText.size();
    while (Start < End && AText[Start].unicode() <= u' ')
        ++Start;
    while (End > Start && AText[End - 1].unicode() <= u' ')
        --End;
    return AText.mid(Start, End - Start);
}

bool IsName(const QString &AName, const char *AUpper)
{
    const QLatin1String Upper(AUpper);
    if (AName.size() != Upper.size())
        return false;
    for (qsizetype I = 0; I < AName.size(); ++I)
        if (AName[I].toUpper() != QChar(Upper[I]))
            return false;
    return true;
}

// The state of one walk: the header values, the attributes by the object kind they come from, and
// which objects were seen.
class TWalk final {
public:
    explicit TWalk(THeader &AHeader) : FHeader(AHeader) {}

    bool AllSeen() const { return FSeenAudio && FSeenContent && FSeenExtendedContent && FSeenExtension; }
    bool StreamComplete() const { return FSeenFileProperties && FSeenAudio && FSeenExtension; }
    bool Damaged() const { return FDamaged; }

    void Object(const TGuid &AGuid, TReader &AData)
    {
        bool Read = true;
        if (AGuid == CFilePropertiesObject)
            Read = FileProperties(AData);
        else if (AGuid == CStreamPropertiesObject)
            Read = StreamProperties(AData);
        else if (AGuid == CExtendedContentDescriptionObject)
            Read = ExtendedContent(AData);
        else if (AGuid == CStreamBitratePropertiesObject)
            Read = StreamBitrates(AData);
        else if (AGuid == CHeaderExtensionObject)
            Read = HeaderExtension(AData);
        else if (AGuid == CContentDescriptionObject)
            Read = ContentDescription(AData);
        FDamaged = FDamaged || !Read;
    }

    // The attributes in the editor's order, whatever the order of their objects in the file.
    QList<TAttribute> Attributes() const { return FContent + FExtendedContent + FExtension; }

    uint32_t MaximumBitrate() const { return FMaximumBitrate; }
    uint32_t AverageBytesPerSecond() const { return FAverageBytesPerSecond; }

private:
    bool FileProperties(TReader &AData)
    {
        FSeenFileProperties = true;
        uint64_t PlayDuration = 0; // 100-ns units, preroll included
        uint64_t Preroll = 0;      // milliseconds
        uint32_t Flags = 0;
        if (!AData.Skip(16) || !AData.Number(FHeader.FileSize) || !AData.Skip(16) || !AData.Number(PlayDuration) ||
            !AData.Skip(8) || !AData.Number(Preroll))
            return false;
        const uint64_t PrerollTicks = Preroll > std::numeric_limits<uint64_t>::max() / 10000
                                          ? std::numeric_limits<uint64_t>::max()
                                          : Preroll * 10000;
        // A preroll longer than the play time leaves no play time (not a negative one).
        FHeader.Duration = PlayDuration > PrerollTicks ? int64_t((PlayDuration - PrerollTicks) / 10000) : 0;
        if (!AData.Number(Flags))
            return false;
        FHeader.Seekable = Flags & 0x02;
        return AData.Skip(8) && AData.Number(FMaximumBitrate);
    }

    bool StreamProperties(TReader &AData)
    {
        TGuid StreamType;
        if (!AData.Guid(StreamType))
            return false;
        if (StreamType != CAudioMedia)
            return true;
        FSeenAudio = true;
        // Error correction type, time offset, data lengths, flags and reserved bytes, then the audio format.
        uint16_t BlockAlign = 0;
        return AData.Skip(38) && AData.Number(FHeader.CodecID) && AData.Number(FHeader.Channels) &&
               AData.Number(FHeader.SampleRate) && AData.Number(FAverageBytesPerSecond) && AData.Number(BlockAlign) &&
               AData.Number(FHeader.BitsPerSample);
    }

    bool ExtendedContent(TReader &AData)
    {
        FSeenExtendedContent = true;
        uint16_t Count = 0;
        if (!AData.Number(Count))
            return false;
        for (uint16_t I = 0; I < Count; ++I) {
            TAttribute Attribute;
            uint16_t NameLength = 0;
            uint16_t ValueLength = 0;
            QByteArray Name;
            if (!AData.Number(NameLength) || !AData.Bytes(NameLength, Name) || !AData.Number(Attribute.Type) ||
                !AData.Number(ValueLength) || !AData.Bytes(ValueLength, Attribute.Value))
                return false;
            Attribute.Name = Trimmed(Utf16Le(Name));
            if (Attribute.Type == atBool && IsName(Attribute.Name, "ISVBR")) {
                uint32_t Flag = 0;
                for (qsizetype B = std::min<qsizetype>(Attribute.Value.size(), 4); B-- > 0;)
                    Flag = Flag << 8 | uint8_t(Attribute.Value[B]);
                FHeader.VBR = FHeader.VBR || Flag != 0;
            }
            FExtendedContent.append(Attribute);
        }
        return true;
    }

    bool StreamBitrates(TReader &AData)
    {
        uint16_t Count = 0;
        uint16_t Flags = 0;
        if (!AData.Number(Count))
            return false;
        return Count == 0 || (AData.Number(Flags) && AData.Number(FHeader.Bitrate));
    }

    bool HeaderExtension(TReader &AData)
    {
        FSeenExtension = true;
        // Two reserved fields (a GUID and a 16-bit number) and the size of the data, then sub-objects.
        if (AData.Left() <= 46 - CObjectHeaderSize)
            return true;
        if (!AData.Skip(22))
            return false;
        while (AData.Left() > 0) {
            TGuid Guid;
            uint64_t Size = 0;
            if (!AData.Guid(Guid) || !AData.Number(Size) || Size < CObjectHeaderSize ||
                Size - CObjectHeaderSize > AData.Left())
                return false;
            TReader Sub = AData.Part(Size - CObjectHeaderSize);
            if ((Guid == CMetadataObject || Guid == CMetadataLibraryObject) && !MetadataRecords(Sub))
                return false;
        }
        return true;
    }

    // The records of a metadata or metadata-library object: the first field is reserved in the one
    // and a language index in the other; the stream number 0 means the file as a whole.
    bool MetadataRecords(TReader &AData)
    {
        uint16_t Count = 0;
        if (!AData.Number(Count))
            return false;
        for (uint16_t I = 0; I < Count; ++I) {
            TAttribute Attribute;
            uint16_t First = 0;
            uint16_t NameLength = 0;
            uint32_t ValueLength = 0;
            QByteArray Name;
            if (!AData.Number(First) || !AData.Number(Attribute.StreamNumber) || !AData.Number(NameLength) ||
                !AData.Number(Attribute.Type) || !AData.Number(ValueLength) || !AData.Bytes(NameLength, Name) ||
                !AData.Bytes(ValueLength, Attribute.Value))
                return false;
            Attribute.Name = Trimmed(Utf16Le(Name));
            FExtension.append(Attribute);
        }
        return true;
    }

    bool ContentDescription(TReader &AData)
    {
        FSeenContent = true;
        static constexpr const char *CNames[] = {"Title", "Author", "Copyright", "Description", "Rating"};
        uint16_t Lengths[5] = {};
        for (uint16_t &Length : Lengths)
            if (!AData.Number(Length))
                return false;
        for (int I = 0; I < 5; ++I) {
            TAttribute Attribute;
            if (!AData.Bytes(Lengths[I], Attribute.Value))
                return false;
            if (Lengths[I] == 0)
                continue;
            Attribute.Name = QLatin1String(CNames[I]);
            Attribute.Type = atString;
            FContent.append(Attribute);
        }
        return true;
    }

    THeader &FHeader;
    QList<TAttribute> FContent;
    QList<TAttribute> FExtendedContent;
    QList<TAttribute> FExtension;
    uint32_t FMaximumBitrate = 0;
    uint32_t FAverageBytesPerSecond = 0;
    bool FSeenFileProperties = false;
    bool FSeenAudio = false;
    bool FSeenContent = false;
    bool FSeenExtendedContent = false;
    bool FSeenExtension = false;
    bool FDamaged = false;
};

} // namespace

TGuid TGuid::FromBytes(const QByteArray &ABytes)
{
    TGuid Guid;
    for (qsizetype I = 0; I < 16 && I < ABytes.size(); ++I)
        Guid.FBytes[std::size_t(I)] = uint8_t(ABytes[I]);
    return Guid;
}

QString TAttribute::Text() const { return Trimmed(Utf16Le(Value)); }

THeader ReadHeader(QIODevice &ADevice)
{
    THeader Header;
    const uint64_t DeviceSize = uint64_t(std::max<qint64>(ADevice.size(), 0));
    TReader Top(ADevice, 0, DeviceSize);
    TGuid Guid;
    if (!Top.Guid(Guid) || Guid != CHeaderObject)
        return Header;
    Header.IsAsf = true;
    Header.FileSize = DeviceSize;
    uint32_t Count = 0;
    if (!Top.Number(Header.HeaderSize) || !Top.Number(Count) || !Top.Skip(2))
        return Header;

    // Objects must lie inside the header and the file; the first that does not, or that is smaller
    // than its own object header, ends the walk (it could not lead on to the next one).
    const uint64_t End = std::min(Header.HeaderSize, DeviceSize);
    TWalk Walk(Header);
    bool Broken = false;
    uint64_t Pos = 16 + 8 + CHeaderDataSize;
    for (uint32_t I = 0; I < Count && !Walk.AllSeen(); ++I) {
        TReader Object(ADevice, Pos, End);
        uint64_t Size = 0;
        if (!Object.Guid(Guid) || !Object.Number(Size) || Size < CObjectHeaderSize ||
            Size - CObjectHeaderSize > Object.Left()) {
            Broken = true;
            break;
        }
        TReader Data = Object.Part(Size - CObjectHeaderSize);
        Walk.Object(Guid, Data);
        Pos += Size;
    }

    // The stream values count when the data object follows the header.
    if (Walk.StreamComplete() && Header.HeaderSize <= DeviceSize - 16) {
        TReader Data(ADevice, Header.HeaderSize, DeviceSize);
        if (Data.Guid(Guid) && Guid == CDataObject) {
            if (Header.Bitrate == 0) {
                const uint64_t Bitrate =
                    Header.VBR ? 8 * uint64_t(Walk.AverageBytesPerSecond()) : uint64_t(Walk.MaximumBitrate());
                Header.Bitrate = uint32_t(std::min<uint64_t>(Bitrate, std::numeric_limits<uint32_t>::max()));
            }
            Header.Walked = true;
            Header.Valid = Header.Channels >= 1 && Header.Channels <= 6 && Header.SampleRate >= 8000 &&
                           Header.SampleRate <= 96000 && Header.BitsPerSample >= 8 && Header.BitsPerSample <= 32;
        }
    }
    Header.Attributes.Items = Walk.Attributes();
    Header.Attributes.Complete = !Broken && !Walk.Damaged();
    return Header;
}

} // namespace Asf
