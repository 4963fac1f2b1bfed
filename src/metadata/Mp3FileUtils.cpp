#include "Mp3FileUtils.h"

#include "NativeNames.h"

#include "QEM.RTL.TextEncoding.h"
#include "private/MediaInfoValues.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// The ID3v1 genre list with its usual extensions, spelled as MP3 software has always shown it.
constexpr const char *CGenres[] = {"Blues",
                                   "Classic Rock",
                                   "Country",
                                   "Dance",
                                   "Disco",
                                   "Funk",
                                   "Grunge",
                                   "Hip-Hop",
                                   "Jazz",
                                   "Metal",
                                   "New Age",
                                   "Oldies",
                                   "Other",
                                   "Pop",
                                   "R&B",
                                   "Rap",
                                   "Reggae",
                                   "Rock",
                                   "Techno",
                                   "Industrial",
                                   "Alternative",
                                   "Ska",
                                   "Death Metal",
                                   "Pranks",
                                   "Soundtrack",
                                   "Euro-Techno",
                                   "Ambient",
                                   "Trip-Hop",
                                   "Vocal",
                                   "Jazz+Funk",
                                   "Fusion",
                                   "Trance",
                                   "Classical",
                                   "Instrumental",
                                   "Acid",
                                   "House",
                                   "Game",
                                   "Sound Clip",
                                   "Gospel",
                                   "Noise",
                                   "AlternRock",
                                   "Bass",
                                   "Soul",
                                   "Punk",
                                   "Space",
                                   "Meditative",
                                   "Instrumental Pop",
                                   "Instrumental Rock",
                                   "Ethnic",
                                   "Gothic",
                                   "Darkwave",
                                   "Techno-Industrial",
                                   "Electronic",
                                   "Pop-Folk",
                                   "Eurodance",
                                   "Dream",
                                   "Southern Rock",
                                   "Comedy",
                                   "Cult",
                                   "Gangsta",
                                   "Top 40",
                                   "Christian Rap",
                                   "Pop/Funk",
                                   "Jungle",
                                   "Native American",
                                   "Cabaret",
                                   "New Wave",
                                   "Psychadelic",
                                   "Rave",
                                   "Showtunes",
                                   "Trailer",
                                   "Lo-Fi",
                                   "Tribal",
                                   "Acid Punk",
                                   "Acid Jazz",
                                   "Polka",
                                   "Retro",
                                   "Musical",
                                   "Rock & Roll",
                                   "Hard Rock",
                                   "Folk",
                                   "Folk-Rock",
                                   "National Folk",
                                   "Swing",
                                   "Fast Fusion",
                                   "Bebob",
                                   "Latin",
                                   "Revival",
                                   "Celtic",
                                   "Bluegrass",
                                   "Avantgarde",
                                   "Gothic Rock",
                                   "Progessive Rock",
                                   "Psychedelic Rock",
                                   "Symphonic Rock",
                                   "Slow Rock",
                                   "Big Band",
                                   "Chorus",
                                   "Easy Listening",
                                   "Acoustic",
                                   "Humour",
                                   "Speech",
                                   "Chanson",
                                   "Opera",
                                   "Chamber Music",
                                   "Sonata",
                                   "Symphony",
                                   "Booty Bass",
                                   "Primus",
                                   "Porn Groove",
                                   "Satire",
                                   "Slow Jam",
                                   "Club",
                                   "Tango",
                                   "Samba",
                                   "Folklore",
                                   "Ballad",
                                   "Power Ballad",
                                   "Rhythmic Soul",
                                   "Freestyle",
                                   "Duet",
                                   "Punk Rock",
                                   "Drum Solo",
                                   "A Cappella",
                                   "Euro-House",
                                   "Dance Hall",
                                   "Goa",
                                   "Drum & Bass",
                                   "Club-House",
                                   "Hardcore",
                                   "Terror",
                                   "Indie",
                                   "BritPop",
                                   "Afro-Punk",
                                   "Polsk Punk",
                                   "Beat",
                                   "Christian Gangsta Rap",
                                   "Heavy Metal",
                                   "Black Metal",
                                   "Crossover",
                                   "Contemporary Christian",
                                   "Christian Rock",
                                   "Merengue",
                                   "Salsa",
                                   "Trash Metal",
                                   "Anime",
                                   "JPop",
                                   "Synthpop"};
static_assert(std::size(CGenres) == CGenreCount);

// ID3v1 genre bytes above this index name no genre.
constexpr int CLastId3v1Genre = 125;

constexpr qint64 CId3v1Size = 128;
constexpr qint64 CId3v2HeaderSize = 10;

// Header flags of the ID3v2 tag.
constexpr quint8 CFlagUnsynchronisation = 0x80;
constexpr quint8 CFlagCompression = 0x40; // version 2.2
constexpr quint8 CFlagExtended = 0x40;    // versions 2.3 and 2.4
constexpr quint8 CFlagExperimental = 0x20;
constexpr quint8 CFlagFooter = 0x10; // version 2.4

QString DecodeTrimmed(const QByteArray &ABytes) { return MediaInfoValues::TrimBlanks(DecodeWindows1252(ABytes)); }

quint32 BigEndian32(const char *ABytes)
{
    const auto *B = reinterpret_cast<const quint8 *>(ABytes);
    return (quint32(B[0]) << 24) | (quint32(B[1]) << 16) | (quint32(B[2]) << 8) | B[3];
}

// Opens a file for reading and hands it to AReader; the errors of a missing or unreadable file.
template <class F> TMP3Error ReadFile(const QString &AFileName, F AReader)
{
    if (!IsNativeFile(AFileName))
        return MP3ERR_NoFile;
    try {
        QFile File;
        if (!OpenNativeFile(File, AFileName))
            return MP3ERR_FOpenR;
        return AReader(File);
    } catch (...) {
        return MP3ERR_FOpenR;
    }
}

// ANumerator / ADenominator rounded to the nearest whole number, halves to the even one.
quint64 DivideRounded(unsigned __int128 ANumerator, unsigned __int128 ADenominator)
{
    unsigned __int128 Quotient = ANumerator / ADenominator;
    const unsigned __int128 Twice = (ANumerator % ADenominator) * 2;
    if (Twice > ADenominator || (Twice == ADenominator && (Quotient & 1)))
        ++Quotient;
    return Quotient > std::numeric_limits<quint64>::max() ? std::numeric_limits<quint64>::max() : quint64(Quotient);
}

// Bit rates in kbit/s by bit-rate index 0 to 14 (index 0 is the free format).
constexpr int CBitrates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // MPEG-1 Layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},    // MPEG-1 Layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},     // MPEG-1 Layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},    // MPEG-2 and 2.5 Layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},         // MPEG-2 and 2.5 Layers II, III
};

constexpr int CSampleRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

int SamplesPerFrame(const TMpegFrameHeader &AHeader)
{
    if (AHeader.layer == 1)
        return 384;
    if (AHeader.layer == 2 || AHeader.version == 1)
        return 1152;
    return 576;
}

// Reads a device through a window of its own: ACount bytes at a position are answered from the window
// when they lie in it, else the window is read anew from that position.
class TByteWindow final {
public:
    TByteWindow(QIODevice &AStream, qint64 ASize, qint64 AWindowSize)
        : FStream(AStream), FSize(ASize), FWindowSize(AWindowSize)
    {
    }
    // The bytes, or null when they do not all lie in the device.
    const quint8 *At(qint64 APos, qint64 ACount)
    {
        if (APos < 0 || ACount > FWindowSize || APos + ACount > FSize)
            return nullptr;
        if (APos < FPos || APos + ACount > FPos + FBytes.size()) {
            FPos = APos;
            FBytes = FStream.seek(APos) ? FStream.read(FWindowSize) : QByteArray();
            if (FBytes.size() < ACount)
                return nullptr;
        }
        return reinterpret_cast<const quint8 *>(FBytes.constData()) + (APos - FPos);
    }

private:
    QIODevice &FStream;
    qint64 FSize;
    qint64 FWindowSize;
    qint64 FPos = 0;
    QByteArray FBytes;
};

// A frame of the same stream as AFirst: valid, of its version, layer and sample rate, with a bit rate.
bool SameStream(const TMpegFrameHeader &AHeader, const TMpegFrameHeader &AFirst)
{
    return AHeader.valid && AHeader.version == AFirst.version && AHeader.layer == AFirst.layer &&
           AHeader.samplerate == AFirst.samplerate && AHeader.bitrate != 0;
}

// The header at APos when it starts a frame of AFirst's stream that the next frame's header confirms.
bool ConfirmedFrame(TByteWindow &AWindow, qint64 APos, const TMpegFrameHeader &AFirst, TMpegFrameHeader &AHeader)
{
    const quint8 *At = AWindow.At(APos, 4);
    if (!At || At[0] != 0xFF || At[1] < 0xE0)
        return false;
    AHeader = ParseMpegFrameHeader(At);
    if (!SameStream(AHeader, AFirst))
        return false;
    const quint8 *Next = AWindow.At(APos + AHeader.framelength, 4);
    return Next && SameStream(ParseMpegFrameHeader(Next), AFirst);
}

// How far a probe looks for a frame: more than two of the longest frames.
constexpr qint64 CProbeSize = 8192;

// Whether a file without a VBR header varies its bit rate: its second frame, or the first frame found at
// a quarter, half and three quarters of the audio, has another bit rate than its first frame. A file of
// constant bit rate costs three small reads.
bool BitRateVaries(QIODevice &AStream, qint64 ASize, qint64 AFirstPos, const TMpegFrameHeader &AFirst,
                   const TMpegFrameHeader &ASecond)
{
    if (ASecond.bitrate != AFirst.bitrate)
        return true;
    TByteWindow Window(AStream, ASize, CProbeSize);
    for (int Quarter = 1; Quarter <= 3; ++Quarter) {
        const qint64 Start = AFirstPos + (ASize - AFirstPos) / 4 * Quarter;
        for (qint64 Pos = Start; Pos + 4 <= std::min(ASize, Start + CProbeSize / 2); ++Pos) {
            TMpegFrameHeader Header;
            if (ConfirmedFrame(Window, Pos, AFirst, Header)) {
                if (Header.bitrate != AFirst.bitrate)
                    return true;
                break;
            }
        }
    }
    return false;
}

struct TFrameCount {
    qint64 Frames = 0;
    qint64 Bytes = 0;
};

// Walks the frames of AFirst's stream from APos on, each header giving where the next one begins. Where
// no frame begins, the walk goes on at the next confirmed frame within 64 KiB (damaged data); it ends at
// the end of the file or where the stream ends (an ID3v1 or APE tag, say).
TFrameCount WalkFrames(QIODevice &AStream, qint64 ASize, qint64 APos, const TMpegFrameHeader &AFirst)
{
    constexpr qint64 CResyncLimit = 65536;
    TByteWindow Window(AStream, ASize, 65536);
    TFrameCount Count;
    qint64 Pos = APos;
    while (Pos + 4 <= ASize) {
        const quint8 *At = Window.At(Pos, 4);
        TMpegFrameHeader Header;
        if (At)
            Header = ParseMpegFrameHeader(At);
        if (At && SameStream(Header, AFirst) && Pos + Header.framelength <= ASize) {
            ++Count.Frames;
            Count.Bytes += Header.framelength;
            Pos += Header.framelength;
            continue;
        }
        qint64 Found = -1;
        for (qint64 Next = Pos + 1; Next + 4 <= ASize && Next <= Pos + CResyncLimit; ++Next)
            if (ConfirmedFrame(Window, Next, AFirst, Header)) {
                Found = Next;
                break;
            }
        if (Found < 0)
            break;
        Pos = Found;
    }
    return Count;
}

} // namespace

QString GenreName(int AIndex)
{
    return AIndex >= 0 && AIndex < CGenreCount ? QString::fromLatin1(CGenres[AIndex]) : QString();
}

// ---- ID3v1 ----

void TID3v1Tag::Clear()
{
    FTitle = FArtist = FAlbum = FComment = QByteArray(30, '\0');
    FYear = QByteArray(4, '\0');
    FTrack = 0;
    FGenre = 0;
    FVersion = 0;
    FExists = false;
}

TMP3Error TID3v1Tag::ReadFromStream(QIODevice &AStream)
{
    try {
        Clear();
        const qint64 Size = AStream.size();
        if (Size < CId3v1Size || !AStream.seek(Size - CId3v1Size))
            return MP3ERR_SRead;
        const QByteArray Record = AStream.read(CId3v1Size);
        if (Record.size() < CId3v1Size)
            return MP3ERR_SRead;
        if (!Record.startsWith("TAG"))
            return ID3ERR_NoTag;
        FTitle = Record.mid(3, 30);
        FArtist = Record.mid(33, 30);
        FAlbum = Record.mid(63, 30);
        FYear = Record.mid(93, 4);
        // Version 1.1 keeps a track number in the last two bytes of the comment.
        const bool WithTrack = Record.at(125) == 0 && Record.at(126) != 0;
        FComment = Record.mid(97, WithTrack ? 28 : 30);
        FTrack = WithTrack ? quint8(Record.at(126)) : 0;
        FGenre = quint8(Record.at(127));
        FVersion = WithTrack ? 1 : 0;
        FExists = true;
        return MP3ERR_None;
    } catch (...) {
        return ID3ERR_Unclassified;
    }
}

TMP3Error TID3v1Tag::ReadFromFile(const QString &AFilename)
{
    return ReadFile(AFilename, [this](QIODevice &AFile) { return ReadFromStream(AFile); });
}

QString TID3v1Tag::Title() const { return DecodeTrimmed(FTitle); }
QString TID3v1Tag::Artist() const { return DecodeTrimmed(FArtist); }
QString TID3v1Tag::Album() const { return DecodeTrimmed(FAlbum); }
QString TID3v1Tag::Comment() const { return DecodeTrimmed(FComment); }
QString TID3v1Tag::Year() const { return DecodeWindows1252(FYear); }
QString TID3v1Tag::Track() const { return QString::number(FTrack); }
QString TID3v1Tag::Genre() const { return FGenre <= CLastId3v1Genre ? GenreName(FGenre) : QString(); }

// ---- ID3v2 ----

void TID3v2Tag::Clear()
{
    FFrames.clear();
    fExists = false;
    fVersion = TID3Version();
    fFlgUnsynch = fFlgCompression = fFlgExtended = fFlgExperimental = fFlgFooterPresent = fFlgUnknown = false;
    fPaddingSize = 0;
    fTagSize = 0;
}

TMP3Error TID3v2Tag::ReadFromStream(QIODevice &AStream)
{
    try {
        return ReadTag(AStream);
    } catch (...) {
        // A tag that could not be held in memory, for one; nothing is shown, the tag counts as absent.
        return ID3ERR_Unclassified;
    }
}

TMP3Error TID3v2Tag::ReadFromFile(const QString &AFilename)
{
    return ReadFile(AFilename, [this](QIODevice &AFile) { return ReadFromStream(AFile); });
}

TMP3Error TID3v2Tag::ReadTag(QIODevice &AStream)
{
    Clear();
    if (!AStream.seek(0))
        return MP3ERR_SRead;
    const QByteArray Header = AStream.read(CId3v2HeaderSize);
    if (Header.size() < CId3v2HeaderSize)
        return MP3ERR_SRead;
    if (!Header.startsWith("ID3"))
        return ID3ERR_NoTag;
    const int Major = Header.at(3);
    if (Major < 2 || Major > 4)
        return ID3ERR_Invalid_Header;

    fExists = true;
    fVersion = {Major, quint8(Header.at(4))};
    const auto Flags = quint8(Header.at(5));
    fFlgUnsynch = Flags & CFlagUnsynchronisation;
    if (Major == 2) {
        fFlgCompression = Flags & CFlagCompression;
        fFlgUnknown = Flags & 0x3F;
    } else {
        fFlgExtended = Flags & CFlagExtended;
        fFlgExperimental = Flags & CFlagExperimental;
        fFlgFooterPresent = Major == 4 && (Flags & CFlagFooter);
        fFlgUnknown = Flags & (Major == 4 ? 0x0F : 0x1F);
    }
    qint64 BodySize = SyncSafeToInt(Header.constData() + 6);
    fTagSize = BodySize + CId3v2HeaderSize + (fFlgFooterPresent ? CId3v2HeaderSize : 0);
    if (fFlgCompression)
        return ID3ERR_Compression;
    if (BodySize > AStream.size() - CId3v2HeaderSize)
        return MP3ERR_FOpenR;

    if (fFlgExtended) {
        // Skipped as a whole. Version 2.3 counts the bytes after the size field, 2.4 the whole
        // extended header with its size field.
        if (BodySize < 4)
            return MP3ERR_SRead;
        const QByteArray SizeField = AStream.read(4);
        if (SizeField.size() < 4)
            return MP3ERR_FOpenR;
        const qint64 Extended =
            Major == 3 ? 4 + qint64(BigEndian32(SizeField.constData())) : qint64(SyncSafeToInt(SizeField.constData()));
        if (Extended < 4 || Extended > BodySize)
            return MP3ERR_SRead;
        if (!AStream.seek(AStream.pos() + Extended - 4))
            return MP3ERR_FOpenR;
        BodySize -= Extended;
    }
    QByteArray Body = AStream.read(BodySize);
    if (Body.size() < BodySize)
        return MP3ERR_FOpenR;
    // Version 2.4 ignores the tag's flag: its frames say whether they are unsynchronised.
    if (fFlgUnsynch && Major < 4)
        Body = RemoveUnsynchronisation(Body);
    return ReadFrames(Body);
}

TMP3Error TID3v2Tag::ReadFrames(const QByteArray &ABody)
{
    QBuffer Stream;
    Stream.setData(ABody);
    Stream.open(QIODevice::ReadOnly);
    const int IDLength = fVersion.Major == 2 ? 3 : 4;
    while (Stream.size() - Stream.pos() >= IDLength) {
        const QByteArray ID = Stream.read(IDLength);
        if (!IsValidFrameID(ID, fVersion.Major)) {
            fPaddingSize = Stream.size() - Stream.pos() + IDLength;
            break;
        }
        auto Frame = std::make_unique<TID3v2Frame>(ID, fVersion.Major);
        if (!Frame->ReadFromStream(Stream))
            return MP3ERR_SRead;
        FFrames.push_back(std::move(Frame));
    }
    return MP3ERR_None;
}

QString TID3v2Tag::GetText(TFrameIDs AID) const
{
    const QByteArray ID = FrameIDString(AID, fVersion.Major);
    for (const auto &Frame : FFrames)
        if (Frame->IDString() == ID)
            return Frame->GetText();
    return QString();
}

QString TID3v2Tag::Genre() const
{
    const QString Text = GetText(IDv2_GENRE);
    const qsizetype Open = Text.indexOf(u'(');
    const qsizetype Close = Text.indexOf(u')');
    if (Open < 0 || Close <= Open)
        return Text;
    int64_t Number = 0;
    // Anything but a number in the 32-bit range counts as 255, which names no genre; nor does a
    // negative number.
    if (!MediaInfoValues::TryWholeNumber(Text.mid(Open + 1, Close - Open - 1), Number) ||
        Number > std::numeric_limits<qint32>::max() || Number < 0)
        return Text;
    const int Index = int(Number % 256);
    return Index < CGenreCount ? GenreName(Index) : Text;
}

QString TID3v2Tag::Comment() const
{
    const QByteArray ID = FrameIDString(IDv2_COMMENT, fVersion.Major);
    QString Language, Description, Text;
    for (const auto &Frame : FFrames) {
        if (Frame->IDString() != ID)
            continue;
        Frame->GetCommentsLyrics(Language, Description, Text);
        if (Description.isEmpty())
            return Text;
    }
    return QString();
}

// ---- MPEG audio frames ----

TMpegFrameHeader ParseMpegFrameHeader(const quint8 *ABytes)
{
    TMpegFrameHeader H;
    const quint8 B1 = ABytes[1], B2 = ABytes[2], B3 = ABytes[3];
    if (ABytes[0] != 0xFF || B1 < 0xE0)
        return H;
    static constexpr int CVersions[4] = {3, 0, 2, 1};
    static constexpr int CLayers[4] = {0, 3, 2, 1};
    H.version = CVersions[(B1 >> 3) & 3];
    H.layer = CLayers[(B1 >> 1) & 3];
    if (H.version == 0 || H.layer == 0)
        return H;
    H.protection = (B1 & 1) == 0;
    const int BitrateIndex = B2 >> 4;
    if (BitrateIndex == 15)
        return H;
    const int Table = H.version == 1 ? H.layer - 1 : (H.layer == 1 ? 3 : 4);
    H.bitrate = CBitrates[Table][BitrateIndex];
    const int RateIndex = (B2 >> 2) & 3;
    H.samplerate = RateIndex == 3 ? 0 : CSampleRates[H.version - 1][RateIndex];
    H.padding = (B2 >> 1) & 1;
    H.channelmode = B3 >> 6;
    H.modeextension = (B3 >> 4) & 3;
    H.copyright = B3 & 0x08;
    H.original = B3 & 0x04;
    H.emphasis = B3 & 3;
    if (H.layer == 2) {
        const bool Single = H.channelmode == 3;
        switch (H.bitrate) {
        case 32:
        case 48:
        case 56:
        case 80:
            if (!Single)
                return H;
            break;
        case 224:
        case 256:
        case 320:
        case 384:
            if (Single)
                return H;
            break;
        default:
            break;
        }
    }
    if (H.samplerate == 0)
        return H;
    if (H.layer == 1)
        H.framelength = (12000 * H.bitrate / H.samplerate + H.padding) * 4;
    else if (H.layer == 2 || H.version == 1)
        H.framelength = 144000 * H.bitrate / H.samplerate + H.padding;
    else
        H.framelength = 72000 * H.bitrate / H.samplerate + H.padding;
    H.valid = H.framelength >= 1;
    return H;
}

TMP3Error TMpegInfo::LoadFromFile(const QString &FileName)
{
    return ReadFile(FileName, [this](QIODevice &AFile) { return LoadFromStream(AFile); });
}

TMP3Error TMpegInfo::LoadFromStream(QIODevice &stream)
{
    *this = TMpegInfo();
    const qint64 Start = stream.pos();
    FFilesize = stream.size();

    // The file is searched through a window of 512 bytes; bytes outside it are read from the file.
    constexpr qint64 CWindowSize = 512;
    QByteArray Window;
    qint64 WindowPos = Start;
    auto Fill = [&](qint64 APos) {
        WindowPos = APos;
        Window = stream.seek(APos) ? stream.read(CWindowSize) : QByteArray();
    };
    // ACount bytes at APos, false when they do not all lie in the file.
    auto Fetch = [&](qint64 APos, qint64 ACount, QByteArray &ABytes) {
        if (APos < 0 || APos + ACount > FFilesize)
            return false;
        if (APos >= WindowPos && APos + ACount <= WindowPos + Window.size())
            ABytes = Window.mid(APos - WindowPos, ACount);
        else if (stream.seek(APos))
            ABytes = stream.read(ACount);
        else
            return false;
        return ABytes.size() == ACount;
    };
    auto Byte = [](const QByteArray &ABytes, int AIndex) { return quint8(ABytes.at(AIndex)); };

    Fill(Start);
    for (qint64 P = Start; P + 4 <= FFilesize; ++P) {
        if (P + 4 > WindowPos + Window.size()) {
            Fill(P);
            if (Window.size() < 4)
                break;
        }
        const auto *At = reinterpret_cast<const quint8 *>(Window.constData()) + (P - WindowPos);
        if (At[0] != 0xFF || At[1] < 0xE0)
            continue;
        const TMpegFrameHeader H1 = ParseMpegFrameHeader(At);
        if (!H1.valid)
            continue;
        const qint64 L1 = H1.framelength;
        // The frame and the header after it must lie in the file.
        if (P + L1 + 4 > FFilesize)
            continue;

        // A Xing or VBRI header in the first frame of a file of variable bit rate.
        const int XingOffset = H1.version == 1 ? (H1.channelmode == 3 ? 21 : 36) : (H1.channelmode == 3 ? 13 : 21);
        bool HasXing = false;
        bool HasVbri = false;
        quint32 FrameCount = 0;
        QByteArray Vbr;
        if (XingOffset + 12 <= L1 && Fetch(P + XingOffset, 12, Vbr) && Vbr.startsWith("Xing")) {
            HasXing = true;
            if (Byte(Vbr, 7) & 1)
                FrameCount = BigEndian32(Vbr.constData() + 8);
        } else if (54 <= L1 && Fetch(P + 36, 18, Vbr) && Vbr.startsWith("VBRI")) {
            HasVbri = true;
            FrameCount = BigEndian32(Vbr.constData() + 14);
        }

        // Confirmed by the next frame's header and the sync of the one after it.
        TMpegFrameHeader H2;
        if (!HasVbri) {
            QByteArray Next;
            if (!Fetch(P + L1, 4, Next))
                continue;
            H2 = ParseMpegFrameHeader(reinterpret_cast<const quint8 *>(Next.constData()));
            QByteArray Sync;
            if (!H2.valid || !Fetch(P + L1 + H2.framelength, 2, Sync) || Byte(Sync, 0) != 0xFF || Byte(Sync, 1) < 0xE0)
                continue;
        }

        if (HasXing || HasVbri) {
            const qint64 AudioBytes = FFilesize - P - L1;
            if (FrameCount == 0)
                continue;
            const quint64 Bitrate = DivideRounded((unsigned __int128)H1.samplerate * quint64(AudioBytes) * 8,
                                                  (unsigned __int128)FrameCount * quint64(SamplesPerFrame(H1)) * 1000);
            // A rate of 0 kbit/s, or one beyond any real file's, comes from a damaged header.
            if (Bitrate == 0 || Bitrate > std::numeric_limits<quint16>::max())
                continue;
            Fvbr = true;
            Fframes = FrameCount;
            Fbitrate = quint16(Bitrate);
            Fdauer = AudioBytes * 8 / qint64(Bitrate * 1000);
        } else {
            // A free-format header (bit-rate index 0) gives no bit rate to compute with.
            if (H1.bitrate == 0)
                continue;
            Fframes = qint64(DivideRounded(quint64(FFilesize - P), quint64(L1)));
            Fbitrate = quint16(H1.bitrate);
            Fdauer = (FFilesize - P) * 8 / (qint64(H1.bitrate) * 1000);
            // Without a VBR header the first frame speaks only for itself: where the bit rate varies, the
            // frames are counted, and play time and mean bit rate follow from their count and bytes.
            if (BitRateVaries(stream, FFilesize, P, H1, H2)) {
                const TFrameCount Count = WalkFrames(stream, FFilesize, P, H1);
                const quint64 Samples = quint64(Count.Frames) * quint64(SamplesPerFrame(H1));
                const quint64 Bitrate =
                    Samples == 0 ? 0
                                 : DivideRounded((unsigned __int128)quint64(Count.Bytes) * 8 * quint64(H1.samplerate),
                                                 (unsigned __int128)Samples * 1000);
                if (Bitrate > 0 && Bitrate <= std::numeric_limits<quint16>::max()) {
                    Fvbr = true;
                    FframesCounted = true;
                    Fframes = Count.Frames;
                    Fbitrate = quint16(Bitrate);
                    Fdauer = qint64(Samples / quint64(H1.samplerate));
                }
            }
        }
        Fversion = H1.version;
        Flayer = H1.layer;
        Fprotection = H1.protection;
        Fsamplerate = H1.samplerate;
        Fchannelmode = H1.channelmode;
        Fextension = H1.modeextension;
        Fcopyright = H1.copyright;
        Foriginal = H1.original;
        Femphasis = H1.emphasis;
        Fvalid = true;
        FfirstHeaderPosition = P;
        return MP3ERR_None;
    }
    return MPEGERR_NoFrame;
}
