#include "smmsg.h"

#include "CompoundFile.h"
#include "QEM.RTL.Meta.Date.h"
#include "platform/compound/CompoundFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

// 15 January 2020, 09:30 UTC and 1 July 2023, 12:00 UTC as file times.
constexpr uint64_t CJanuary2020 = 132235542000000000ull;
constexpr uint64_t CJuly2023 = 133326864000000000ull;

QString DateAndTime(TDateTime AValue) { return FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn:ss"), AValue); }

QString Substg(uint32_t ATag) { return QStringLiteral("__substg1.0_%1").arg(ATag, 8, 16, QLatin1Char('0')).toUpper(); }

QByteArray Utf16(const QString &AText)
{
    return QByteArray(reinterpret_cast<const char *>(AText.utf16()), AText.size() * 2);
}

// One 16-byte entry of a properties stream.
QByteArray Entry(uint16_t AType, uint16_t AId, const QByteArray &AValue, uint32_t AFlags = 6)
{
    QByteArray Value = AValue.left(8);
    Value.append(QByteArray(8 - Value.size(), '\0'));
    return LittleEndian16(AType) + LittleEndian16(AId) + LittleEndian32(AFlags) + Value;
}

QByteArray PropertiesStream(int AHeaderSize, const QByteArray &AEntries)
{
    return QByteArray(AHeaderSize, '\0') + AEntries;
}

const QString CProps = QStringLiteral("__properties_version1.0");

std::unique_ptr<TSMMSGFile> Load(const QList<TCompoundStream> &AStreams)
{
    auto Message = std::make_unique<TSMMSGFile>();
    Message->LoadFromStream(MakeCompoundFile(AStreams));
    return Message;
}

} // namespace

// Subject, sender and recipient come from the text streams of the message's own storage, each from the
// 16-bit form first, then the 8-bit one.
TEST(SMMSGFileTest, AnswersHeaderTextsByTagOrder)
{
    struct TCase {
        QList<TCompoundStream> Streams;
        const char *Subject;
        const char *Sender;
        const char *Recipient;
    };
    const TCase Cases[] = {
        {{{Substg(0x0037001F), Utf16(QStringLiteral("Grüße"))}}, "Grüße", "", ""},
        // The 8-bit form is Windows-1252 and loses its trailing NUL.
        {{{Substg(0x0037001E), QByteArray("Gr\xFC\xDF"
                                          "e \x80\0",
                                          8)}},
         "Grüße €",
         "",
         ""},
        {{{Substg(0x0037001E), "eight"}, {Substg(0x0037001F), Utf16(QStringLiteral("sixteen"))}}, "sixteen", "", ""},
        // The conversation topic stands in for a missing subject.
        {{{Substg(0x0070001E), QByteArray("Topic\0", 6)}}, "Topic", "", ""},
        // A name with a blank is quoted before the address; a name without blank or punctuation is not.
        {{{Substg(0x0042001F), Utf16(QStringLiteral("Hans Müller"))},
          {Substg(0x0065001F), Utf16(QStringLiteral("hm@x.de"))}},
         "",
         "\"Hans Müller\" <hm@x.de>",
         ""},
        {{{Substg(0x0042001E), "Hans"}, {Substg(0x0065001E), "h@x.de"}}, "", "Hans <h@x.de>", ""},
        {{{Substg(0x0042001E), "M. Hans"}, {Substg(0x0065001E), "h@x.de"}}, "", "\"M. Hans\" <h@x.de>", ""},
        {{{Substg(0x0042001E), "Hans:"}, {Substg(0x0065001E), "h@x.de"}}, "", "\"Hans:\" <h@x.de>", ""},
        // Quotes, brackets and backslashes of a name are quoted and escaped, so the text splits back.
        {{{Substg(0x0042001E), "Hans \"H\" <M>"}, {Substg(0x0065001E), "h@x.de"}},
         "",
         "\"Hans \\\"H\\\" <M>\" <h@x.de>",
         ""},
        {{{Substg(0x0042001E), "a\\b"}, {Substg(0x0065001E), "h@x.de"}}, "", "\"a\\\\b\" <h@x.de>", ""},
        // The first NUL of a 16-bit name goes; only an address answers the address, only a name the name.
        {{{Substg(0x0042001F), Utf16(QStringLiteral("Hans") + QChar(0))}}, "", "Hans", ""},
        {{{Substg(0x0065001F), Utf16(QStringLiteral("h@x.de"))}}, "", "h@x.de", ""},
        // Without received-representing name and address the display list of the To recipients.
        {{{Substg(0x0E04001F), Utf16(QStringLiteral("Anna Schmidt; Bob"))}}, "", "", "Anna Schmidt; Bob"},
        {{{Substg(0x0E04001F), Utf16(QStringLiteral("Display"))},
          {Substg(0x0044001F), Utf16(QStringLiteral("Anna Schmidt"))},
          {Substg(0x0078001F), Utf16(QStringLiteral("as@y.de"))}},
         "",
         "",
         "\"Anna Schmidt\" <as@y.de>"},
        // The message's own texts are looked for in its own storage only.
        {{{QStringLiteral("__recip_version1.0_#00000000/") + Substg(0x0037001F), Utf16(QStringLiteral("inner"))}},
         "",
         "",
         ""},
    };
    for (const TCase &Case : Cases) {
        const auto Message = Load(Case.Streams);
        EXPECT_EQ(Message->GetSubject(), QString::fromUtf8(Case.Subject)) << Case.Subject;
        EXPECT_EQ(Message->GetSenderName(), QString::fromUtf8(Case.Sender)) << Case.Sender;
        EXPECT_EQ(Message->GetRecipientName(), QString::fromUtf8(Case.Recipient)) << Case.Recipient;
    }
}

// Dates are fixed-size values of the properties stream; the first of the date tags that exists wins,
// searched below the message's own level too, and the file time is shown in local time.
TEST(SMMSGFileTest, AnswersTheMessageDateFromThePropertiesStream)
{
    const auto Delivery = Load({{CProps, PropertiesStream(32, Entry(0x0040, 0x0E06, LittleEndian64(CJanuary2020)))}});
    EXPECT_EQ(DateAndTime(Delivery->GetMessageDate()), QStringLiteral("15.01.2020 10:30:00"));

    const auto Submit = Load({{CProps, PropertiesStream(32, Entry(0x0040, 0x0E06, LittleEndian64(CJanuary2020)) +
                                                                Entry(0x0040, 0x0039, LittleEndian64(CJuly2023)))}});
    EXPECT_EQ(DateAndTime(Submit->GetMessageDate()), QStringLiteral("01.07.2023 14:00:00"));

    // A recipient's properties stream has a header of 8 bytes.
    const auto Recipient = Load({{QStringLiteral("__recip_version1.0_#00000000/") + CProps,
                                  PropertiesStream(8, Entry(0x0040, 0x3007, LittleEndian64(CJuly2023)))}});
    EXPECT_EQ(DateAndTime(Recipient->GetMessageDate()), QStringLiteral("01.07.2023 14:00:00"));

    const auto None = Load({{Substg(0x0037001F), Utf16(QStringLiteral("x"))},
                            {CProps, PropertiesStream(32, Entry(0x0003, 0x0E07, LittleEndian32(1)))}});
    EXPECT_TRUE(IsNoDateTime(None->GetMessageDate()));
}

// Recipients and attachments become containers; an attachment holding a message becomes a nested tree
// whose properties stream has a header of 24 bytes, an embedded document stays one binary value.
TEST(SMMSGFileTest, BuildsRecipientsAttachmentsAndEmbeddedObjects)
{
    const QString Attach0 = QStringLiteral("__attach_version1.0_#00000000/");
    const QString Attach1 = QStringLiteral("__attach_version1.0_#00000001/");
    const QString Embedded = Attach0 + Substg(0x3701000D) + u'/';
    const QString Document = Attach1 + Substg(0x3701000D) + u'/';
    const auto Message = Load({
        {QStringLiteral("__nameid_version1.0/") + Substg(0x00020102), "guid"},
        {QStringLiteral("__recip_version1.0_#00000000/") + Substg(0x3001001F), Utf16(QStringLiteral("Anna"))},
        {Embedded + Substg(0x001A001E), QByteArray("IPM.Note\0", 9)},
        {Embedded + Substg(0x0037001F), Utf16(QStringLiteral("Forwarded"))},
        {Embedded + CProps, PropertiesStream(24, Entry(0x0040, 0x0039, LittleEndian64(CJanuary2020)))},
        {Document + QStringLiteral("\001CompObj"), "compobj"},
        {Document + QStringLiteral("WordDocument"), "word text"},
        {Substg(0x0037001F), Utf16(QStringLiteral("Outer"))},
    });
    const TMSGProperties &Top = Message->Properties();
    EXPECT_EQ(Message->GetSubject(), QStringLiteral("Outer"));
    EXPECT_EQ(DateAndTime(Message->GetMessageDate()), QStringLiteral("15.01.2020 10:30:00"));

    const TMSGProperty *Recipient = Top.GetPropertyByTag(0x0C000000);
    ASSERT_NE(Recipient, nullptr);
    EXPECT_EQ(Recipient->SubProperties().GetPropertyAsString(0x3001001F), QStringLiteral("Anna"));
    EXPECT_NE(Top.GetPropertyByTag(0x00010000), nullptr);

    // The attachments in directory order: the embedded message, then the document.
    int Attachments = 0;
    const TMSGProperty *Embeds[2] = {};
    for (int I = 0; I < Top.Count(); ++I)
        if (Top.Item(I).TagID == 0x37000000 && Attachments < 2)
            Embeds[Attachments++] = &Top.Item(I);
    ASSERT_EQ(Attachments, 2);
    const TMSGProperty *Inner = Embeds[0]->SubProperties().GetPropertyByTag(0x3701000D);
    ASSERT_NE(Inner, nullptr);
    EXPECT_EQ(Inner->SubProperties().GetSubject(), QStringLiteral("Forwarded"));
    EXPECT_EQ(TMSGProperties::AttachmentKind(*Embeds[0]), akMessage);

    const TMSGProperty *Object = Embeds[1]->SubProperties().GetPropertyByTag(0x3701000D);
    ASSERT_NE(Object, nullptr);
    EXPECT_EQ(Object->SubProperties().Count(), 0);
    EXPECT_EQ(TMSGProperties::AttachmentKind(*Embeds[1]), akOLEObject);
    const QByteArray *Bytes = std::get_if<QByteArray>(&Object->Value);
    ASSERT_NE(Bytes, nullptr);
    const TCompoundEntry Copy = OpenCompoundMemory(*Bytes);
    QByteArray Word;
    ASSERT_TRUE(Copy.ChildByName(QStringLiteral("WordDocument")).ReadAll(Word, 100));
    EXPECT_EQ(Word, QByteArray("word text"));
    EXPECT_TRUE(Copy.ChildByName(QStringLiteral("\001CompObj")).IsStream());
}

// The fixed-size entries of a properties stream, each by its type; an entry whose value would run past
// the stream has none, and the next entry is still read.
TEST(SMMSGFileTest, ReadsPropertiesStreamEntriesByType)
{
    TSMMSGFile Message;
    TMSGProperty &Stream = Message.Properties().Add(0);
    const QByteArray Data = PropertiesStream(
        32, Entry(0x0002, 0x0001, LittleEndian16(uint16_t(-2))) + Entry(0x0003, 0x0002, LittleEndian32(70000)) +
                Entry(0x000B, 0x0003, QByteArray("\x01")) + Entry(0x0004, 0x0004, LittleEndian32(0x3FC00000)) +
                Entry(0x0014, 0x0005, LittleEndian64(1234567890123ull)) + Entry(0x0019, 0x0006, LittleEndian32(5)) +
                Entry(0x0040, 0x0007, LittleEndian64(CJanuary2020)) + Entry(0x0102, 0x0008, "abcdefgh") +
                Entry(0x1234, 0x0009, "x") +
                // A text whose length reaches past the stream's end.
                Entry(0x0008, 0x000A, LittleEndian16(200) + "Hi"));
    TSMMSGFile::ReadPropertiesStream(Data, 32, Stream);
    const TMSGProperties &Entries = Stream.SubProperties();
    ASSERT_EQ(Entries.Count(), 10);
    const struct {
        uint32_t Tag;
        const char *Text;
    } Expected[] = {{0x00010002, "-2"},
                    {0x00020003, "70000"},
                    {0x0003000B, "True"},
                    {0x00040005, "1.5"},
                    {0x00050014, "1234567890123"},
                    {0x0006000A, "5"},
                    {0x00070040, "15.01.2020 10:30:00"},
                    {0x00080102, "abcdefgh"},
                    {0x00090000, ""},
                    {0x000A0000, ""}};
    for (int I = 0; I < Entries.Count(); ++I) {
        EXPECT_EQ(Entries.Item(I).TagID, Expected[I].Tag) << I;
        EXPECT_EQ(Entries.Item(I).ValueAsString(), QString::fromUtf8(Expected[I].Text)) << I;
        EXPECT_EQ(Entries.Item(I).Reserved1, 6u);
    }
    // A short text that fits is read.
    TMSGProperty &Short = Message.Properties().Add(0);
    TSMMSGFile::ReadPropertiesStream(PropertiesStream(8, Entry(0x0008, 0x0037, LittleEndian16(3) + "Hey")), 8, Short);
    EXPECT_EQ(Short.SubProperties().GetPropertyAsString(0x0037001F), QStringLiteral("Hey"));
}

// Crafted files end their read: storages nested 40 deep are read 32 levels down, and a file that is no
// compound file is refused.
TEST(SMMSGFileTest, StopsAtDeepStoragesAndRefusesOtherFiles)
{
    QString Path;
    QList<TCompoundStream> Streams;
    for (int Level = 1; Level <= 40; ++Level) {
        Path += QStringLiteral("__substg1.0_%1/").arg(0x37010000 + Level, 8, 16, QLatin1Char('0')).toUpper();
        Streams.append({Path + Substg(0x0037001F), Utf16(QString::number(Level))});
    }
    const auto Deep = Load(Streams);
    int Depth = 0;
    for (const TMSGProperties *Level = &Deep->Properties();;) {
        const TMSGProperty *Storage = Level->GetPropertyByTag(uint32_t(0x37010000 + Depth + 1));
        if (!Storage)
            break;
        EXPECT_EQ(Level->GetPropertyAsString(0x0037001F), Depth ? QString::number(Depth) : QString());
        ++Depth;
        Level = &Storage->SubProperties();
    }
    EXPECT_EQ(Depth, TSMMSGFile::CMaxStorageDepth);

    TSMMSGFile Message;
    EXPECT_THROW(Message.LoadFromStream("This is plain text, not a message."), ESMMessageError);
    QTemporaryDir Dir;
    EXPECT_THROW(Message.LoadFromFile(Dir.filePath(QStringLiteral("missing.msg"))), ESMMessageError);
    QFile Text(Dir.filePath(QStringLiteral("text.msg")));
    ASSERT_TRUE(Text.open(QIODevice::WriteOnly));
    Text.write("Subject: not a compound file\r\n");
    Text.close();
    EXPECT_THROW(Message.LoadFromFile(Text.fileName()), ESMMessageError);
}
