/*
 * Provides test doubles and byte images for the stream reader tests. TFakeMediaInfo answers from a
 * map filled by Set and logs its calls, so tests can check counts, the questions asked and whether
 * any came while closed. MakeWav and MakeMp4 build minimal files that WriteMediaFile puts into a
 * temporary folder. SystemMediaInfoHandle binds the real library once per run.
 */
#include "MediaFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace MediaInfoDll;

TFakeMediaInfo &TFakeMediaInfo::Set(TStreamKind AKind, const char *AParameter, const QString &AValue)
{
    // The key is the pair of stream kind and parameter name. A later Set for the same pair
    // replaces the value, and returning *this lets calls chain.
    FValues[{AKind, QString::fromLatin1(AParameter)}] = AValue;
    return *this;
}

bool TFakeMediaInfo::Open(const QString &AFileName)
{
    // The count and the name are recorded before the possible throw, so a failed Open still shows
    // in them. The open state then follows Opens.
    ++OpenCount;
    OpenedName = AFileName;
    if (OpenThrows)
        throw std::runtime_error("open failed");
    FIsOpen = Opens;
    return Opens;
}

QString TFakeMediaInfo::Get(TStreamKind AStreamKind, const QString &AParameter)
{
    // Every question is logged, including one that throws or comes while closed. Nothing in this
    // class clears AskedWhileClosed once it is set.
    Asked.append(QString::number(AStreamKind) + u':' + AParameter);
    if (!FIsOpen)
        AskedWhileClosed = true;
    if (AParameter == Throws)
        throw std::runtime_error("question failed");
    const auto Found = FValues.find({AStreamKind, AParameter});
    return Found == FValues.end() ? QString() : Found->second;
}

void TFakeMediaInfo::Close()
{
    ++CloseCount;
    FIsOpen = false;
}

namespace {

void Put32(QByteArray &ABytes, quint32 AValue)
{
    char Raw[4];
    qToBigEndian(AValue, Raw);
    ABytes.append(Raw, 4);
}

void Put16(QByteArray &ABytes, quint16 AValue)
{
    char Raw[2];
    qToBigEndian(AValue, Raw);
    ABytes.append(Raw, 2);
}

QByteArray Box(const char *AType, const QByteArray &APayload)
{
    QByteArray Bytes;
    // The size counts the 8-byte header, so a 100-byte payload gives 108.
    Put32(Bytes, quint32(8 + APayload.size()));
    Bytes.append(AType, 4);
    return Bytes + APayload;
}

QByteArray UnityMatrix()
{
    QByteArray Bytes;
    for (quint32 Value : {0x10000u, 0u, 0u, 0u, 0x10000u, 0u, 0u, 0u, 0x40000000u})
        Put32(Bytes, Value);
    return Bytes;
}

} // namespace

QByteArray MakeWav(int AMSecs)
{
    // Two bytes per sample at 8000 samples a second, so 500 ms gives 8000 data bytes.
    const quint32 DataSize = quint32(8000 * 2 * AMSecs / 1000);
    QByteArray Bytes;
    auto PutLE32 = [&Bytes](quint32 AValue) {
        char Raw[4];
        qToLittleEndian(AValue, Raw);
        Bytes.append(Raw, 4);
    };
    auto PutLE16 = [&Bytes](quint16 AValue) {
        char Raw[2];
        qToLittleEndian(AValue, Raw);
        Bytes.append(Raw, 2);
    };
    Bytes.append("RIFF");
    // The 36 covers "WAVE", the 8-byte fmt header with its 16 bytes, and the 8-byte data header.
    PutLE32(36 + DataSize);
    Bytes.append("WAVEfmt ");
    PutLE32(16);
    PutLE16(1);        // PCM
    PutLE16(1);        // channels
    PutLE32(8000);     // samples a second
    PutLE32(8000 * 2); // bytes a second
    PutLE16(2);        // block size
    PutLE16(16);       // bits a sample
    Bytes.append("data");
    PutLE32(DataSize);
    Bytes.append(QByteArray(int(DataSize), '\0'));
    return Bytes;
}

QByteArray MakeMp4(qint64 AUnixTime, quint32 ADurationMSecs, bool AWithTrack)
{
    // MP4 times count seconds from 1904-01-01 00:00 UTC; the time scale is milliseconds here.
    const auto Created = quint32(AUnixTime + 2082844800);
    // 2082844800 is the number of seconds from 1904 to 1970, and the sum is cut to 32 bits. The
    // fields are version and flags, creation and modification time, time scale 1000, and duration.
    QByteArray Mvhd;
    for (quint32 Value : {0u, Created, Created, 1000u, ADurationMSecs})
        Put32(Mvhd, Value);
    Put32(Mvhd, 0x10000); // rate 1.0
    Put16(Mvhd, 0x100);   // volume 1.0
    Mvhd.append(10, '\0');
    Mvhd += UnityMatrix();
    Mvhd.append(24, '\0');
    // The one track uses ID 1, so the next free ID is 2.
    Put32(Mvhd, 2); // next track
    QByteArray Movie = Box("mvhd", Mvhd);
    if (AWithTrack) {
        QByteArray Tkhd;
        for (quint32 Value : {7u, Created, Created, 1u, 0u, ADurationMSecs})
            Put32(Tkhd, Value);
        Tkhd.append(16, '\0'); // reserved, layer, group, volume, reserved
        Tkhd += UnityMatrix();
        Tkhd.append(8, '\0'); // no picture size
        QByteArray Mdhd;
        for (quint32 Value : {0u, Created, Created, 1000u, ADurationMSecs})
            Put32(Mdhd, Value);
        Put16(Mdhd, 0x55c4); // language "und"
        Put16(Mdhd, 0);
        QByteArray Hdlr(8, '\0');
        Hdlr.append("vide");
        // Twelve reserved bytes plus the zero that ends an empty handler name.
        Hdlr.append(13, '\0');
        Movie += Box("trak", Box("tkhd", Tkhd) + Box("mdia", Box("mdhd", Mdhd) + Box("hdlr", Hdlr)));
    }
    QByteArray Ftyp("isom");
    // The major brand, the minor version, then the compatible brands "isom" and "mp41".
    Put32(Ftyp, 0x200);
    Ftyp.append("isommp41");
    return Box("ftyp", Ftyp) + Box("moov", Movie);
}

QString WriteMediaFile(const QTemporaryDir &ADir, const QString &AName, const QByteArray &ABytes)
{
    const QString FileName = ADir.filePath(AName);
    QFile File(FileName);
    // A failed open is recorded as a test failure but does not stop the helper, and the name is
    // returned either way.
    EXPECT_TRUE(File.open(QIODevice::WriteOnly)) << AName.toStdString();
    File.write(ABytes);
    return FileName;
}

QString MediaFixture(const char *AName)
{
    return QStringLiteral(QUILLON_TEST_DATA "/metadata/") + QLatin1String(AName);
}

void *SystemMediaInfoHandle()
{
    // Deleted at the end of the run, before the library (loaded first) tears itself down.
    static const THandle Handle = [] {
        // The static is built once, on the first call. When loading does not report lrLoaded, the
        // handle stays null and later calls return null without trying again.
        return LoadLibrary(QString::fromLatin1(CLibraryName)) == lrLoaded ? MediaInfo_New() : nullptr;
    }();
    return Handle.get();
}
