#include "ID3v2Frames.h"

#include "QEM.RTL.TextEncoding.h"
#include "private/MediaInfoValues.h"

#include <QIODevice>

#include <iterator>

namespace {

constexpr TID3v2FrameDescriptionData CFrameIDs[] = {
    {"", "", ""},            // IDv2_UNKNOWN
    {"TP1", "TPE1", "TPE1"}, // IDv2_ARTIST
    {"TT2", "TIT2", "TIT2"}, // IDv2_TITEL
    {"TAL", "TALB", "TALB"}, // IDv2_ALBUM
    {"TYE", "TYER", "TDRC"}, // IDv2_YEAR
    {"TCO", "TCON", "TCON"}, // IDv2_GENRE
    {"TRK", "TRCK", "TRCK"}, // IDv2_TRACK
    {"TCM", "TCOM", "TCOM"}, // IDv2_COMPOSER
    {"TP2", "TPE2", "TPE2"}, // IDv2_BANDACCOMPANIMENT
    {"TPA", "TPOS", "TPOS"}, // IDv2_PARTOFASET
    {"COM", "COMM", "COMM"}, // IDv2_COMMENT
};
static_assert(std::size(CFrameIDs) == IDv2_COMMENT + 1);

// Format flags of version 2.3.
constexpr quint8 CV3Grouping = 0x20;
// Format flags of version 2.4.
constexpr quint8 CV4Grouping = 0x40;
constexpr quint8 CV4Unsynchronised = 0x02;
constexpr quint8 CV4DataLengthIndicator = 0x01;
// Compression, encryption and the undefined bits: the data cannot be read.
constexpr quint8 CV4Unreadable = 0x80 | 0x20 | 0x10 | 0x08 | 0x04;

quint8 ByteAt(const QByteArray &ABytes, qsizetype AIndex) { return static_cast<quint8>(ABytes.at(AIndex)); }

// Bytes of the frame data decoded by the frame's encoding byte and trimmed of blanks and control
// characters at both ends, which also drops terminating zeros.
QString DecodeText(const QByteArray &ABytes, quint8 AEncoding)
{
    QString Text;
    switch (AEncoding) {
    case 0:
        Text = DecodeWindows1252(ABytes);
        break;
    case 1:
        // The first two bytes are the byte-order mark; only FE FF means big-endian.
        if (ABytes.size() >= 2)
            Text = DecodeUtf16Bytes(ABytes.mid(2), ByteAt(ABytes, 0) == 0xFE && ByteAt(ABytes, 1) == 0xFF);
        break;
    case 2:
        Text = DecodeUtf16Bytes(ABytes, true);
        break;
    case 3:
        Text = QString::fromUtf8(ABytes);
        break;
    default:
        break;
    }
    return MediaInfoValues::TrimBlanks(Text);
}

TFrameIDs FrameKindOf(const QByteArray &AIDString, int AVersion)
{
    for (int ID = IDv2_UNKNOWN + 1; ID < int(std::size(CFrameIDs)); ++ID)
        if (FrameIDString(static_cast<TFrameIDs>(ID), AVersion) == AIDString)
            return static_cast<TFrameIDs>(ID);
    return IDv2_UNKNOWN;
}

} // namespace

QByteArray FrameIDString(TFrameIDs AID, int AMajorVersion)
{
    const TID3v2FrameDescriptionData &Row = CFrameIDs[AID];
    return QByteArray(AMajorVersion == 2 ? Row.IDv2 : AMajorVersion == 3 ? Row.IDv3 : Row.IDv4);
}

bool IsValidFrameID(const QByteArray &AID, int AMajorVersion)
{
    if (AID.size() != (AMajorVersion == 2 ? 3 : 4))
        return false;
    for (char C : AID)
        if (!((C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z')))
            return false;
    return true;
}

QByteArray RemoveUnsynchronisation(const QByteArray &AData)
{
    QByteArray Result;
    Result.reserve(AData.size());
    for (qsizetype I = 0; I < AData.size(); ++I) {
        Result.append(AData.at(I));
        if (ByteAt(AData, I) == 0xFF && I + 1 < AData.size() && AData.at(I + 1) == 0)
            ++I;
    }
    return Result;
}

quint32 SyncSafeToInt(const char *ABytes)
{
    quint32 Value = 0;
    for (int I = 0; I < 4; ++I)
        Value = (Value << 7) | (static_cast<quint8>(ABytes[I]) & 0x7F);
    return Value;
}

TID3v2Frame::TID3v2Frame(const QByteArray &AIDString, int AVersion)
    : fVersion(AVersion), fIDString(AIDString), fID(FrameKindOf(AIDString, AVersion))
{
}

bool TID3v2Frame::ReadFromStream(QIODevice &AStream)
{
    const qsizetype HeaderRest = fVersion == 2 ? 3 : 6;
    const QByteArray Rest = AStream.read(HeaderRest);
    if (Rest.size() < HeaderRest)
        return false;
    fHeader = fIDString + Rest;
    const auto *B = reinterpret_cast<const quint8 *>(Rest.constData());
    quint64 Size = 0;
    quint8 Format = 0;
    if (fVersion == 2) {
        Size = (quint64(B[0]) << 16) | (quint64(B[1]) << 8) | B[2];
    } else {
        Size = fVersion == 3 ? (quint64(B[0]) << 24) | (quint64(B[1]) << 16) | (quint64(B[2]) << 8) | B[3]
                             : SyncSafeToInt(Rest.constData());
        Format = B[5];
    }
    // The size comes from the file: it must fit in what is left before anything is read.
    if (Size > quint64(AStream.size() - AStream.pos()))
        return false;
    QByteArray Data = AStream.read(qint64(Size));
    if (quint64(Data.size()) != Size)
        return false;

    if (fVersion == 4 && (Format & CV4Unsynchronised))
        Data = RemoveUnsynchronisation(Data);
    fParsable = fVersion == 2 || (fVersion == 3 && (Format & ~CV3Grouping) == 0) ||
                (fVersion == 4 && (Format & CV4Unreadable) == 0);
    if (!fParsable) {
        fData = Data;
        return true;
    }
    qsizetype Start = 0;
    if ((fVersion == 3 && (Format & CV3Grouping)) || (fVersion == 4 && (Format & CV4Grouping))) {
        if (Data.size() > Start)
            fGroupID = ByteAt(Data, Start);
        ++Start;
    }
    if (fVersion == 4 && (Format & CV4DataLengthIndicator)) {
        fDataLength = Data.mid(Start, 4);
        Start += 4;
    }
    fData = Start < Data.size() ? Data.mid(Start) : QByteArray();
    return true;
}

QString TID3v2Frame::GetText() const
{
    if (!fParsable || fData.isEmpty())
        return QString();
    return DecodeText(fData.mid(1), ByteAt(fData, 0));
}

void TID3v2Frame::GetCommentsLyrics(QString &ALanguage, QString &ADescription, QString &AText) const
{
    ALanguage.clear();
    ADescription.clear();
    AText.clear();
    if (!fParsable || fData.size() <= 4)
        return;
    const quint8 Encoding = ByteAt(fData, 0);
    ALanguage = QString::fromLatin1(fData.mid(1, 3));
    // The description ends at its terminator: one zero byte, or for UTF-16 a pair of zero bytes at an
    // even distance from its start. Without one, the rest is the description.
    constexpr qsizetype CStart = 4;
    qsizetype End = fData.size();
    qsizetype TextStart = fData.size();
    if (Encoding == 1 || Encoding == 2) {
        for (qsizetype I = CStart; I + 1 < fData.size(); I += 2)
            if (fData.at(I) == 0 && fData.at(I + 1) == 0) {
                End = I;
                TextStart = I + 2;
                break;
            }
    } else {
        const qsizetype Zero = fData.indexOf('\0', CStart);
        if (Zero >= 0) {
            End = Zero;
            TextStart = Zero + 1;
        }
    }
    ADescription = DecodeText(fData.mid(CStart, End - CStart), Encoding);
    AText = DecodeText(fData.mid(TextStart), Encoding);
}
