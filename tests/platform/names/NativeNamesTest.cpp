/*
 * Checks the mapping between raw file name bytes and QString text. Every byte string must convert
 * back unchanged, and valid UTF-8 becomes its plain text. Other bytes are kept so they can be
 * shown escaped in backslash-x hex form and found again on disk. The cases cover invalid and
 * boundary UTF-8 forms, joined paths, surrogates that stand for no byte, and files whose names are
 * not UTF-8.
 */
#include "NativeNames.h"

#include "TestSupport.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// UTF-8 as text, a byte-order mark at the start included.
QString Utf8(const QByteArray &ABytes)
{
    // ConvertInitialBom keeps a leading byte-order mark as a character instead of dropping it, so
    // expected names can start with one.
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return Decoder(ABytes);
}

TEST(NativeNames, EveryNameComesBackAsItsBytesAndIsShownEscaped)
{
    const std::pair<QByteArray, const char *> Cases[] = {
        {QByteArray("plain.txt"), "plain.txt"},
        {QByteArray("\xc3\x84rger.txt"), "Ärger.txt"},
        {QByteArray("\xf0\x9f\x98\x80.png"), "\xf0\x9f\x98\x80.png"},
        {QByteArray("bad\xffname.txt"), "bad\\xffname.txt"},
        {QByteArray("caf\xe9/\xe4\xf6\xfc"), "caf\\xe9/\\xe4\\xf6\\xfc"},
        {QByteArray("\xc3\xa4rger\xc3"), "ärger\\xc3"},
        // An overlong form, an encoded surrogate and a code point beyond U+10FFFF are not UTF-8 either.
        {QByteArray("\xc0\xaf"), "\\xc0\\xaf"},
        {QByteArray("\xed\xa0\x80x"), "\\xed\\xa0\\x80x"},
        {QByteArray("\xf4\x90\x80\x80"), "\\xf4\\x90\\x80\\x80"},
        // A byte that is not UTF-8 right after a character outside the BMP.
        {QByteArray("\xf0\x9f\x98\x80\xfe"), "\xf0\x9f\x98\x80\\xfe"},
        // A byte-order mark at the start is part of the name.
        {QByteArray("\xef\xbb\xbfx\x80"), "\xef\xbb\xbfx\\x80"},
        {QByteArray("\xff\xef\xbb\xbf\xef\xbb\xbfy"), "\\xff\xef\xbb\xbf\xef\xbb\xbfy"},
    };
    for (const auto &[Native, Shown] : Cases) {
        SCOPED_TRACE(Native.toHex().constData());
        const QString Text = NativeNameToText(Native);
        EXPECT_EQ(TextToNativeName(Text), Native);
        EXPECT_EQ(NativeNameShown(Text), Utf8(Shown));
        EXPECT_TRUE(IsNativeNameText(Text));
        // A name is valid UTF-8 when its shown form decodes the same as its bytes, that is, when
        // nothing was escaped. Only then is the text plain and free of kept bytes.
        const bool Valid = Utf8(Shown) == Utf8(Native);
        EXPECT_EQ(HoldsNativeBytes(Text), !Valid);
        if (Valid) {
            EXPECT_EQ(Text, Utf8(Native));
        }
    }
}

TEST(NativeNames, PathsJoinedFromTheirPartsNameTheSameBytes)
{
    const QString Path = NativeNameToText(QByteArray("/t/caf\xe9")) + QLatin1Char('/') +
                         NativeNameToText(QByteArray("\xf0\x9f\x98\x80")) + NativeNameToText(QByteArray("\xff.txt"));
    // Bytes converted in separate parts stay the same bytes after concatenation, even next to a
    // character outside the BMP.
    EXPECT_EQ(TextToNativeName(Path), QByteArray("/t/caf\xe9/\xf0\x9f\x98\x80\xff.txt"));
}

TEST(NativeNames, SurrogatesThatStandForNoByteAreNoName)
{
    for (const QString &Text : {QString(QChar(0xD800)), QStringLiteral("a") + QChar(0xDC7F), QString(QChar(0xDF00))})
        EXPECT_FALSE(IsNativeNameText(Text));
}

TEST(NativeNames, FilesAreFoundAndReadByTheirBytes)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    // Folder and file names hold a lone 0xE9 byte, which is invalid as UTF-8.
    const QByteArray Folder = QFile::encodeName(Dir.path()) + "/d\xe9";
    ASSERT_EQ(::mkdir(Folder.constData(), 0700), 0);
    const QByteArray File = Folder + "/caf\xe9.txt";
    ASSERT_TRUE(WriteFileByBytes(File, "latin"));

    const QString Text = NativeNameToText(File);
    EXPECT_TRUE(IsNativeFile(Text));
    EXPECT_FALSE(IsNativeFile(NativeNameToText(Folder)));
    // A text with an embedded NUL names no file, even though the part before it does.
    EXPECT_FALSE(IsNativeFile(Text + QChar(0) + QStringLiteral("x")));
    QFile Read;
    ASSERT_TRUE(OpenNativeFile(Read, Text));
    EXPECT_EQ(Read.size(), 5);
    EXPECT_EQ(Read.readAll(), QByteArray("latin"));
    Read.close();
    // The text Qt would make of the bytes names no file.
    EXPECT_FALSE(IsNativeFile(QFile::decodeName(File)));
    QFile Lossy;
    EXPECT_FALSE(OpenNativeFile(Lossy, QFile::decodeName(File)));

    // The tree is removed through its byte names.
    RemoveTreeByBytes(AT_FDCWD, Folder.constData());
}

} // namespace
