#include "QEM.RTL.TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TextEncoding, ReadingAcceptsBomUtf8AndFallsBackToWindows1252)
{
    const struct {
        QByteArray Bytes;
        const char16_t *Expected;
    } Cases[] = {
        {"plain", u"plain"},
        {"\xEF\xBB\xBF"
         "Gr\xC3\xB6\xC3\x9F"
         "e",
         u"Größe"}, // UTF-8 with its mark
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         u"Größe"}, // UTF-8 without
        {"Gr\xF6\xDF"
         "e",
         u"Größe"},                                                      // Windows-1252
        {"\x80 \x84\x93\x94 \x9F", u"\x20AC \x201E\x201C\x201D \x0178"}, // the code page's own 0x80..0x9F
        {"\x81\x8D\x8F\x90\x9D", u"\x0081\x008D\x008F\x0090\x009D"},     // undefined bytes stay control characters
        {"\xC3\xB6 und \xF6", u"ö und ö"},                               // mixed: each byte sequence on its own
        {"\xC0\xAF", u"À¯"},                                             // overlong form is no UTF-8
        {"\xED\xA0\x80", u"\x00ED\x00A0\x20AC"},                         // encoded surrogate is no UTF-8
        {"\xE2\x82", u"\x00E2\x201A"},                                   // cut-off sequence at the end
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {QByteArray("\xFF\xFE"
                    "A\0\xE4\0",
                    6),
         u"Aä"},                                     // UTF-16 LE with its mark
        {QByteArray("\xFE\xFF\0A\0\xE4", 6), u"Aä"}, // UTF-16 BE with its mark
        {"", u""},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(TextFromFileBytes(Case.Bytes), QString::fromUtf16(Case.Expected)) << Case.Bytes.toHex().data();
}

TEST(TextEncoding, Windows1252DecodesEveryByte)
{
    QByteArray All;
    for (int I = 0; I < 256; ++I)
        All += static_cast<char>(I);
    const QString Text = DecodeWindows1252(All);
    ASSERT_EQ(Text.size(), 256);
    EXPECT_EQ(Text[0x41], u'A');
    EXPECT_EQ(Text[0x80], u'€');
    EXPECT_EQ(Text[0x8A], u'Š');
    EXPECT_EQ(Text[0x99], u'™');
    EXPECT_EQ(Text[0xA0], QChar(0x00A0));
    EXPECT_EQ(Text[0xE4], u'ä');
    EXPECT_EQ(Text[0xFF], u'ÿ');
    // Valid UTF-8 is still read byte by byte here.
    EXPECT_EQ(DecodeWindows1252("\xC3\xA4"), QStringLiteral("Ã¤"));
}

TEST(TextEncoding, FilesAreWrittenAsUtf8WithoutBomAndReadBack)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Name = Dir.filePath(QStringLiteral("list.txt"));
    const QString Text = QStringLiteral("Größe\r\n€ 5\r\n");
    ASSERT_TRUE(WriteTextFile(Name, Text));
    QFile File(Name);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_EQ(File.readAll(), QByteArray("Gr\xC3\xB6\xC3\x9F"
                                         "e\r\n\xE2\x82\xAC 5\r\n"));
    File.close();
    QString Read;
    ASSERT_TRUE(ReadTextFile(Name, Read));
    EXPECT_EQ(Read, Text);

    EXPECT_FALSE(ReadTextFile(Dir.filePath(QStringLiteral("missing.txt")), Read));
    EXPECT_TRUE(Read.isEmpty());
    EXPECT_FALSE(WriteTextFile(Dir.filePath(QStringLiteral("no/such/folder/x.txt")), Text));
}

TEST(TextEncoding, MetadataBytesWithoutByteOrderRules)
{
    // UTF-8 where it is well-formed, Windows-1252 for the other bytes; a BOM-like start is text.
    EXPECT_EQ(DecodeUtf8Or1252("M\xC3\xBCn M\xFC\x80"), QStringLiteral("Mün Mü€"));
    EXPECT_EQ(DecodeUtf8Or1252("\xFF\xFE"
                               "a"),
              QStringLiteral("ÿþa"));
    EXPECT_EQ(DecodeUtf16Bytes(QByteArray("H\0\xE4\0!", 5), false), QStringLiteral("Hä"));
    EXPECT_EQ(DecodeUtf16Bytes(QByteArray("\0H\0\xE4", 4), true), QStringLiteral("Hä"));
}
