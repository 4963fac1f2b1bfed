/*
 * Extracts the IPTC-IIM items of a JPEG in three stages. JpegPhotoshopResources walks the segments
 * before the first scan and joins the payloads of the APP13 "Photoshop 3.0" segments.
 * IptcBlockOfPhotoshopResources picks resource 0x0404 out of those resources, and SplitIptcBlock
 * cuts that block into items. Each stage stops at the first malformed part and keeps what it had
 * already read.
 */
#include "IptcBlock.h"

#include <QIODevice>

namespace {

// Photoshop resources of a JPEG beyond this are not read (real ones hold a few kilobytes).
constexpr qsizetype CMaxResources = 4 * 1024 * 1024;
// Bounds the segment walk, so a file made only of standalone markers still ends.
constexpr int CMaxSegments = 100000;

uint32_t BE16(const QByteArray &ABytes, qsizetype APos)
{
    return uint32_t(uint8_t(ABytes[APos])) << 8 | uint8_t(ABytes[APos + 1]);
}

uint32_t BE32(const QByteArray &ABytes, qsizetype APos) { return BE16(ABytes, APos) << 16 | BE16(ABytes, APos + 2); }

} // namespace

QList<TIptcItem> SplitIptcBlock(const QByteArray &ABlock)
{
    QList<TIptcItem> Items;
    qsizetype Pos = 0;
    // The smallest item is 5 bytes: marker, record, dataset and a two-byte length.
    while (Pos + 5 <= ABlock.size() && ABlock[Pos] == 0x1C) {
        TIptcItem Item;
        Item.Record = uint8_t(ABlock[Pos + 1]);
        Item.Dataset = uint8_t(ABlock[Pos + 2]);
        uint64_t Length = BE16(ABlock, Pos + 3);
        Pos += 5;
        // For example, length bytes 0x80 0x04 mean the next four bytes hold the length; more than
        // 8 would not fit in 64 bits.
        if (Length & 0x8000) {
            // Extended form: the low 15 bits count the bytes that hold the length.
            const qsizetype Count = qsizetype(Length & 0x7FFF);
            if (Count > 8 || Pos + Count > ABlock.size())
                break;
            Length = 0;
            for (qsizetype I = 0; I < Count; ++I)
                Length = Length << 8 | uint8_t(ABlock[Pos + I]);
            Pos += Count;
        }
        // The comparison is done in 64 bits, so a huge extended length stops the reading instead
        // of wrapping.
        if (Length > uint64_t(ABlock.size() - Pos))
            break;
        Item.Bytes = ABlock.mid(Pos, qsizetype(Length));
        Pos += qsizetype(Length);
        Items.append(Item);
    }
    return Items;
}

QByteArray IptcBlockOfPhotoshopResources(const QByteArray &AResources)
{
    qsizetype Pos = 0;
    while (Pos + 12 <= AResources.size() && AResources.mid(Pos, 4) == "8BIM") {
        const uint32_t Id = BE16(AResources, Pos + 4);
        // A Pascal string padded to an even length, then the data size and the data (also padded).
        const qsizetype NameLength = uint8_t(AResources[Pos + 6]);
        // The length byte plus the name is padded to even: a name of length 0 takes 2 bytes, so
        // the size sits at Pos + 8.
        qsizetype SizePos = Pos + 6 + ((NameLength + 2) & ~qsizetype(1));
        if (SizePos + 4 > AResources.size())
            break;
        const uint64_t Size = BE32(AResources, SizePos);
        const qsizetype Data = SizePos + 4;
        if (Size > uint64_t(AResources.size() - Data))
            break;
        if (Id == 0x0404)
            return AResources.mid(Data, qsizetype(Size));
        // The data is padded to even as well: a size of 5 puts the next resource at Data + 6.
        Pos = Data + qsizetype((Size + 1) & ~uint64_t(1));
    }
    return QByteArray();
}

QByteArray JpegPhotoshopResources(QIODevice &ADevice)
{
    QByteArray Resources;
    if (!ADevice.isOpen() || ADevice.isSequential() || !ADevice.seek(0))
        return Resources;
    const QByteArray Start = ADevice.read(2);
    if (Start != QByteArray("\xFF\xD8", 2))
        return Resources;
    static const QByteArray CSignature("Photoshop 3.0\0", 14);
    for (int Segment = 0; Segment < CMaxSegments; ++Segment) {
        char Byte = 0;
        if (!ADevice.getChar(&Byte) || uint8_t(Byte) != 0xFF)
            break;
        char Marker = char(0xFF);
        // Repeated 0xFF fill bytes before a marker are skipped.
        while (uint8_t(Marker) == 0xFF)
            if (!ADevice.getChar(&Marker))
                return Resources;
        const uint8_t Code = uint8_t(Marker);
        // These markers carry no length field.
        if (Code == 0xD8 || Code == 0x01 || (Code >= 0xD0 && Code <= 0xD7))
            continue;
        if (Code == 0xD9 || Code == 0xDA)
            break; // the metadata segments come before the scan
        const QByteArray LengthBytes = ADevice.read(2);
        if (LengthBytes.size() != 2)
            break;
        // The stored length counts its own two bytes, so a value below 2 gives a negative length
        // and stops the walk.
        const qint64 Length = qint64(BE16(LengthBytes, 0)) - 2;
        if (Length < 0)
            break;
        // An APP13 segment that would pass the cap is skipped by the seek below, not read.
        if (Code == 0xED && Resources.size() + Length <= CMaxResources) {
            const QByteArray Data = ADevice.read(Length);
            if (Data.size() != Length)
                break;
            if (Data.startsWith(CSignature))
                Resources += Data.mid(CSignature.size());
        } else if (Length > ADevice.size() - ADevice.pos() || !ADevice.seek(ADevice.pos() + Length)) {
            break;
        }
    }
    return Resources;
}
