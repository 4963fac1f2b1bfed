/*
 * Checks the loader for the system media-information library and the thin wrappers around its
 * calls. It covers load results for missing, invalid and unsuitable libraries, prefetching, calls
 * on a null handle and reading a generated WAV file. It also checks how date values are reordered.
 * The file-reading test skips when the system library is absent. The generated WAV has a known
 * rate and length, which makes the expected values exact.
 */
#include "MediaInfoLibrary.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace MediaInfoDll;

namespace {

// A mono 16-bit PCM WAV file of 8000 samples a second, lasting AMSecs milliseconds.
QByteArray MakeWav(int AMSecs)
{
    // Two bytes per mono 16-bit sample at 8000 samples a second, so 500 ms give 8000 bytes.
    const quint32 DataSize = quint32(8000 * 2 * AMSecs / 1000);
    QByteArray Bytes;
    auto Put32 = [&Bytes](quint32 AValue) {
        char Raw[4];
        qToLittleEndian(AValue, Raw);
        Bytes.append(Raw, 4);
    };
    auto Put16 = [&Bytes](quint16 AValue) {
        char Raw[2];
        qToLittleEndian(AValue, Raw);
        Bytes.append(Raw, 2);
    };
    Bytes.append("RIFF");
    // The RIFF size counts everything after its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and
    // 8 for the data chunk header, 36 in all, plus the samples.
    Put32(36 + DataSize);
    Bytes.append("WAVEfmt ");
    Put32(16);
    Put16(1);        // PCM
    Put16(1);        // channels
    Put32(8000);     // samples a second
    Put32(8000 * 2); // bytes a second
    Put16(2);        // block size
    Put16(16);       // bits a sample
    Bytes.append("data");
    Put32(DataSize);
    Bytes.append(QByteArray(int(DataSize), '\0'));
    return Bytes;
}

QString WriteFile(const QTemporaryDir &ADir, const QString &AName, const QByteArray &ABytes)
{
    const QString FileName = ADir.filePath(AName);
    QFile File(FileName);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(ABytes);
    return FileName;
}

TEST(MediaInfoLibraryTest, MissingOrUnusableLibrariesAreReportedNotFatal)
{
    QTemporaryDir Dir;
    QString Error;
    // A path that does not exist is not found, while an existing file that is no library fails;
    // both fill Error.
    EXPECT_EQ(LoadLibrary(Dir.filePath("none/libmediainfo.so.0"), &Error), lrNotFound);
    EXPECT_FALSE(Error.isEmpty());

    Error.clear();
    const QString NotALibrary = WriteFile(Dir, "libmediainfo.so.0", "this is no shared object");
    EXPECT_EQ(LoadLibrary(NotALibrary, &Error), lrFailed);
    EXPECT_FALSE(Error.isEmpty());

    // A real library without the media-information functions.
    Error.clear();
    // libz is found by its name but lacks the media-information functions, so it counts as failed,
    // not missing.
    EXPECT_EQ(LoadLibrary("libz.so.1", &Error), lrFailed);
    EXPECT_FALSE(Error.isEmpty());

    // The error text is optional.
    EXPECT_EQ(LoadLibrary("libquillon-no-such-library.so.0"), lrNotFound);
}

TEST(MediaInfoLibraryTest, AFailedPrefetchLeavesTheErrorToTheBindingThatFollows)
{
    QTemporaryDir Dir;
    const QString NotALibrary = WriteFile(Dir, "libmediainfo.so.0", "this is no shared object");
    // Prefetch is given a missing path, a bad file and the system name. The LoadLibrary calls
    // after it must still report their own results and messages.
    Prefetch({Dir.filePath("none/libmediainfo.so.0"), NotALibrary, QString::fromLatin1(CLibraryName)});
    QString Error;
    EXPECT_EQ(LoadLibrary(NotALibrary, &Error), lrFailed);
    EXPECT_FALSE(Error.isEmpty());
    const TLoadResult System = LoadLibrary(QString::fromLatin1(CLibraryName), &Error);
    // The system library may be missing on the machine running the test, so both results pass.
    EXPECT_TRUE(System == lrLoaded || System == lrNotFound) << Error.toStdString();
}

TEST(MediaInfoLibraryTest, CallsWithoutAHandleGiveNothing)
{
    // A null handle gives 0 from Open and an empty string from Get, and Close accepts it.
    EXPECT_EQ(MediaInfo_Open(nullptr, "/tmp/x.wav"), 0u);
    EXPECT_TRUE(MediaInfo_Get(nullptr, miStreamGeneral, 0, "Format").isEmpty());
    MediaInfo_Close(nullptr);
}

TEST(MediaInfoLibraryTest, ReadsAFileThroughTheSystemLibrary)
{
    QString Error;
    if (LoadLibrary(QString::fromLatin1(CLibraryName), &Error) != lrLoaded)
        GTEST_SKIP() << "no media-information library on this system: " << Error.toStdString();
    ASSERT_TRUE(IsLoaded());
    // Owned holds the handle for the whole test, while Handle is the raw pointer passed to the
    // calls.
    const THandle Owned = MediaInfo_New();
    ASSERT_NE(Owned, nullptr);
    void *const Handle = Owned.get();

    QTemporaryDir Dir;
    // A non-ASCII name: the path reaches the library as wide characters.
    const QString Wav = WriteFile(Dir, QString::fromUtf8("Müller ä.wav"), MakeWav(500));
    ASSERT_NE(MediaInfo_Open(Handle, Wav), 0u);
    EXPECT_EQ(MediaInfo_Get(Handle, miStreamGeneral, 0, "Format"), "Wave");
    EXPECT_EQ(MediaInfo_Get(Handle, miStreamGeneral, 0, "Duration"), "500");
    EXPECT_EQ(MediaInfo_Get(Handle, miStreamAudio, 0, "SamplingRate"), "8000");
    // 16 bits on one channel at 8000 samples a second are 128000 bits a second. Likewise, 8000
    // bytes at 16000 bytes a second give the 500 ms duration.
    EXPECT_EQ(MediaInfo_Get(Handle, miStreamAudio, 0, "BitRate"), "128000");
    EXPECT_TRUE(MediaInfo_Get(Handle, miStreamVideo, 0, "Width").isEmpty());
    EXPECT_TRUE(MediaInfo_Get(Handle, miStreamGeneral, 0, "NoSuchParameter").isEmpty());
    MediaInfo_Close(Handle);

    // The handle is reused after Close, and a missing file makes Open return 0.
    EXPECT_EQ(MediaInfo_Open(Handle, Dir.filePath("missing.wav")), 0u);
    MediaInfo_Close(Handle);
}

TEST(MediaInfoLibraryTest, DatesAreHandedOnWithTheZoneInFront)
{
    struct TCase {
        const char *Value;
        const char *Expected;
    };
    // Only a date with a time, optionally with fractional seconds, and a trailing UTC is rewritten
    // with the zone first and the fraction dropped. Every other shape passes through unchanged,
    // including a T separator, a bare dot or extra words.
    const TCase Cases[] = {
        {"2010-05-01 12:34:56 UTC", "UTC 2010-05-01 12:34:56"},
        {"2010-05-01 12:34:56.789 UTC", "UTC 2010-05-01 12:34:56"},
        {"UTC 2010-05-01 12:34:56", "UTC 2010-05-01 12:34:56"},
        {"2010-05-01 12:34:56", "2010-05-01 12:34:56"},
        {"2010-05-01 UTC", "2010-05-01 UTC"},
        {"2010-05-01T12:34:56 UTC", "2010-05-01T12:34:56 UTC"},
        {"2010-05-01 12:34:56. UTC", "2010-05-01 12:34:56. UTC"},
        {"2010-05-01 12:34:56 x UTC", "2010-05-01 12:34:56 x UTC"},
        {"Title UTC", "Title UTC"},
        {"", ""},
    };
    for (const TCase &Case : Cases)
        EXPECT_EQ(NormalizeDateValue(QString::fromLatin1(Case.Value)), QString::fromLatin1(Case.Expected))
            << Case.Value;
}

} // namespace
