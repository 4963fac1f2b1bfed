#include "smmsg.h"

#include "MailFixtures.h"
#include "QEM.RTL.Meta.Date.h"
#include "private/MailText.h"

#include <QFile>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QString DateAndTime(TDateTime AValue) { return FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn:ss"), AValue); }

std::unique_ptr<TSMEMLFile> Load(const QByteArray &ABytes)
{
    auto Message = std::make_unique<TSMEMLFile>();
    Message->LoadFromStream(ABytes);
    return Message;
}

} // namespace

TEST(SMEMLFileTest, DecodesEncodedWords)
{
    const struct {
        const char *Text;
        const char *Decoded;
    } Cases[] = {
        // White space between two words goes, that between a word and text stays; the charset's case does
        // not matter.
        {"=?UTF-8?B?w5xiZXI=?= =?utf-8?Q?Gr=C3=B6=C3=9Fe?=", "ÜberGröße"},
        {"=?UTF-8?Q?a?=\t\r\n =?UTF-8?Q?b?==?UTF-8?Q?c?=", "abc"},
        {"=?UTF-8?Q?a?= b\t=?UTF-8?Q?c?= ", "a b\tc "},
        {"=?iso-8859-1?q?J=F6rg_M=FCller?=", "Jörg Müller"},
        {"=?windows-1252?Q?=80?= and text", "€ and text"},
        // Decoded text forming a word again is decoded again.
        {"=?UTF-8?Q?=3D=3FUTF-8=3FQ=3F=3D41=3F=3D?=", "A"},
        // A decoded "?" after a plain "=" makes a new word's start.
        {"==?UTF-8?Q?=3FUTF-8=3FQ=3FB=3F?==", "B"},
        // An unknown encoding letter gives nothing, and as it makes no encoded word the white space beside
        // it stays; a word without its end stays as it is.
        {"a=?UTF-8?X?abc?=b", "ab"},
        {"=?UTF-8?Q?a?= =?UTF-8?X?abc?= =?UTF-8?Q?d?=", "a  d"},
        {"a==?UTF-8?X?z?=?UTF-8?Q?b?=", "ab"},
        {"=?UTF-8?Q?C?= =?UTF-8?Q?open", "C =?UTF-8?Q?open"},
        {"=?UTF-8", "=?UTF-8"},
        {"plain", "plain"},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(TSMEMLFile::DecodeEncodedWords(QString::fromUtf8(Case.Text)), QString::fromUtf8(Case.Decoded))
            << Case.Text;
}

// Each word is read in the charset it declares, as Python's email package reads it.
TEST(SMEMLFileTest, EncodedWordsInTheirOwnCharsets)
{
    const struct {
        const char *Text;
        const char *Decoded;
    } Cases[] = {
        {"=?ISO-8859-2?Q?Za=BF=F3=B3=E6?=", "Zażółć"},
        {"=?KOI8-R?B?8NLJ18XU?=", "Привет"},
        {"=?koi8-r?Q?=F0=D2=C9=D7=C5=D4?=", "Привет"},
        {"=?ISO-8859-15?Q?=A4_Euro?=", "€ Euro"},
        {"=?ISO-8859-7?B?xevr3OTh?=", "Ελλάδα"},
        {"=?Shift_JIS?B?k/qWew==?=", "日本"},
        {"=?windows-1251?Q?=CF=F0=E8?=", "При"},
        // Words in different charsets side by side.
        {"=?ISO-8859-2?Q?=BF?= =?KOI8-R?Q?=F0?= =?ISO-8859-15?Q?=A4?=", "żП€"},
        // An RFC 2231 language is no part of the charset's name.
        {"=?ISO-8859-2*pl?Q?=BF=F3?=", "żó"},
        {"=?utf-8*de?Q?=C3=A4?=", "ä"},
        // Narrow names of wider charsets read as the wider one; the language and the case do not matter.
        {"=?gb2312*zh?Q?=D6=EC=E9F?=", "朱镕"},
        {"=?BIG5?B?ne8=?=", "嘅"},
        {"=?EUC-KR?Q?=8Cc?=", "똠"},
        {"=?Shift_JIS?Q?=87@?=", "①"},
        {"=?ISO-8859-9?Q?=80=DE?=", "€Ş"},
        {"=?TIS-620?Q?=80=A1?=", "€ก"},
        {"=?Unicode-1-1-UTF-8?Q?=C3=A4?=", "ä"},
        // The Latin names, no name and names no decoder knows read as Windows-1252.
        {"=?us-ascii?Q?=80?=", "€"},
        {"=?cp819?Q?=84=80=93?=", "„€“"},
        {"=?ISO-8859-1?Q?=E4=93?=", "ä“"},
        {"=??Q?=E4?=", "ä"},
        {"=?x-unknown?Q?=E4=80?=", "ä€"},
        {"=?no such charset?Q?=E4?=", "ä"},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(TSMEMLFile::DecodeEncodedWords(QString::fromUtf8(Case.Text)), QString::fromUtf8(Case.Decoded))
            << Case.Text;
}

// A character split between two words is a sender's fault: what can be read is read, with at most one
// replacement character.
TEST(SMEMLFileTest, CharactersSplitBetweenWords)
{
    const struct {
        const char *Text;
        const char *Decoded;
    } Cases[] = {
        {"=?UTF-8?Q?Za=C5?= =?UTF-8?Q?=BC=C3=B3=C5=82=C4=87?=", "Zażółć"},
        {"=?UTF-8?B?WmHF?= =?UTF-8?B?vMOz?=", "Zażó"},
        {"=?UTF-8?Q?=F0=9F?= =?utf-8?Q?=98=80!?=", "\xF0\x9F\x98\x80!"}, // one character outside the BMP
        {"=?UTF-8?Q?a=E2?= =?UTF-8?Q?=82?= =?UTF-8?Q?=AC?=", "a€"},      // over three words
        {"=?UTF-8?Q?Za=C5?=", "Za\xEF\xBF\xBD"},                         // the last word ends inside one
        {"=?UTF-8?Q?Za=C5?= plain", "Za\xEF\xBF\xBD plain"},             // so does a word before text
        {"=?UTF-8?Q?Za=C5?= =?ISO-8859-2?Q?=BF?=", "Za\xEF\xBF\xBDż"},   // or before another charset
        {"=?UTF-8?Q?Za=C5?= =?UTF-8?X?=BF?=", "Za\xEF\xBF\xBD "},        // or before no encoded word
        {"=?UTF-8?Q?a=E2=82?= =?UTF-8?Q?x?=", "a\xEF\xBF\xBDx"},         // not completed
        {"=?UTF-8?Q?a=E2=82?=", "a\xEF\xBF\xBD"},
        {"=?UTF-8?Q?a=C5?==?UTF-8?Q?=BC?=", "aż"}, // words without a blank between them
        {"=?Shift_JIS?Q?=93?= =?Shift_JIS?Q?=FA=96=7B?=", "日本"},
        {"=?Shift_JIS?Q?=93?=", "\xEF\xBF\xBD"},
        {"=?GB18030?Q?a=94?= =?GB18030?Q?=39?= =?GB18030?Q?=FC=36b?=", "a😀b"},
        // Words that name one charset by different labels.
        {"=?gb2312?Q?a=94?= =?GBK?Q?=39?= =?x-gbk?Q?=FC=36b?=", "a😀b"},
        {"=?shift_jis?Q?=93?= =?MS932?Q?=FA=96=7B?=", "日本"},
        {"=?UTF-16BE?Q?=00a=00?= =?UTF-16BE?Q?b?=", "ab"},
        // A charset with modes: words that each close their mode, as senders write them, and a character
        // split inside a mode.
        {"=?ISO-2022-JP?B?GyRCRnxLXBsoQg==?= =?ISO-2022-JP?B?GyRCOGwbKEI=?=", "日本語"},
        {"=?ISO-2022-JP?B?GyRCRg==?= =?ISO-2022-JP?B?fEtcGyhC?=", "日本"},
    };
    for (const auto &Case : Cases) {
        const QString Decoded = TSMEMLFile::DecodeEncodedWords(QString::fromUtf8(Case.Text));
        EXPECT_EQ(Decoded, QString::fromUtf8(Case.Decoded)) << Case.Text;
        EXPECT_LE(Decoded.count(QChar::ReplacementCharacter), 1) << Case.Text;
    }
}

// Headers as mailers write them, one mail each: long subjects split into many words and folded, words
// split inside a word or a character, charsets side by side, plain text around words, display names and
// attachment names. The texts are those Python's email package reads, except where a row says why not.
TEST(SMEMLFileTest, ReadsHeadersSplitIntoEncodedWords)
{
    const QList<TEncodedWordRow> Rows = EncodedWordRows();
    ASSERT_FALSE(Rows.isEmpty());
    for (const TEncodedWordRow &Row : Rows) {
        QFile File(EncodedWordFolder() + Row.File);
        ASSERT_TRUE(File.open(QIODevice::ReadOnly)) << Row.File.toStdString();
        const auto Message = Load(File.readAll());
        QString Text;
        if (Row.Header == QLatin1String("Subject"))
            Text = Message->GetSubject();
        else if (Row.Header == QLatin1String("From"))
            Text = Message->Properties().GetPropertyAsString(0x0042001E);
        else if (Row.Header == QLatin1String("To"))
            Text = Message->Properties().GetPropertyAsString(0x0044001E);
        else if (Message->GetAttachmentCount() > 0)
            Text = Message->GetAttachment(0)->SubProperties().GetPropertyAsString(0x3704001E);
        EXPECT_EQ(Text.toStdString(), Row.Expected.toStdString())
            << Row.File.toStdString() << ' ' << Row.Why.toStdString();
    }
}

// Every label of the WHATWG Encoding Standard's table, for each encoding Qt's decoders offer, in lower and
// upper case: a text that needs the encoding reads as Python's codec of it reads it, so a label read with a
// narrower or another decoder of the same name shows. The labels of Windows-1252 are read by our own table.
TEST(SMEMLFileTest, EveryCharsetLabelReadsAsItsEncoding)
{
    const QList<TCharsetLabelRow> Rows = CharsetLabelRows();
    ASSERT_FALSE(Rows.isEmpty());
    for (const TCharsetLabelRow &Row : Rows) {
        for (const QString &Label : Row.Labels) {
            const QByteArray Name = CharsetDecoderName(Label);
            if (Row.Encoding == QLatin1String("windows-1252"))
                EXPECT_TRUE(Name.isEmpty()) << Label.toStdString() << " -> " << Name.toStdString();
            else
                EXPECT_TRUE(QStringDecoder(Name.constData()).isValid())
                    << Label.toStdString() << " -> " << Name.toStdString();
            for (const QString &Spelling : {Label, Label.toUpper()}) {
                const QString Word = QStringLiteral("=?%1?B?%2?=").arg(Spelling, QString::fromLatin1(Row.Base64));
                EXPECT_EQ(TSMEMLFile::DecodeEncodedWords(Word).toStdString(), Row.Text.toStdString())
                    << Row.Encoding.toStdString() << ": " << Spelling.toStdString() << " -> " << Name.toStdString();
            }
        }
    }
}

TEST(SMEMLFileTest, SubjectAndNamesInOtherCharsets)
{
    const auto Message = Load("From: =?ISO-8859-2?Q?Pawe=B3?= <pawel@example.pl>\r\n"
                              "To: =?KOI8-R?B?8NLJ18XU?= <ivan@example.ru>\r\n"
                              "Subject: =?ISO-8859-15?Q?=A4_Euro?= =?ISO-8859-2?Q?Za=BF=F3=B3=E6?=\r\n\r\nBody\r\n");
    EXPECT_EQ(Message->GetSubject(), QStringLiteral("€ EuroZażółć"));
    EXPECT_EQ(Message->GetSenderName(), QStringLiteral("Paweł <pawel@example.pl>"));
    EXPECT_EQ(Message->GetRecipientName(), QStringLiteral("Привет <ivan@example.ru>"));
}

TEST(SMEMLFileTest, DecodesTransferEncodings)
{
    EXPECT_EQ(DecodeQuotedPrintable(u"a=3Db=\r\nc=e4_x  \t", false), QByteArray("a=bc\xe4_x"));
    EXPECT_EQ(DecodeQuotedPrintable(u"a_b=5F", true), QByteArray("a b_"));
    // A blank written as "=20" before a line break keeps the break.
    EXPECT_EQ(DecodeQuotedPrintable(u"end=20\r\nnext", false), QByteArray("end \r\nnext"));
    // One hexadecimal digit is a byte too; "=" before anything else is a soft break.
    EXPECT_EQ(DecodeQuotedPrintable(u"=4x=", false), QByteArray("\x04x"));
    EXPECT_EQ(DecodeBase64(u"SGVs\r\nbG8="), QByteArray("Hello"));
    EXPECT_EQ(DecodeBase64(u"SGk=QQ==xyz"), QByteArray("HiA"));
    EXPECT_EQ(DecodeBase64(u"====SGVsbG8h"), QByteArray("Hello!"));
}

// Encoded words: the padding may be missing, characters outside the alphabet are skipped, "=" ends a group
// early, and a lone character holds no byte.
TEST(SMEMLFileTest, DecodesBase64OfEncodedWordsLeniently)
{
    const struct {
        const char16_t *Text;
        const char *Bytes;
    } Cases[] = {
        {u"SGVsbG8h", "Hello!"},
        {u"SGVsbG8", "Hello"},
        {u"SGVsbA", "Hell"},
        {u"SGVsbG8hQ", "Hello!"},
        {u"Q", ""},
        {u"=Q==", ""},
        {u"Q=SGk", "Hi"},
        {u"SGk=QQ==SGk", "HiAHi"},
        {u"S G\tV*s\r\nbG8=", "Hello"},
        {u"S-G_V.s!b~G8", "Hello"},
        {u"", ""},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(DecodeBase64Leniently(Case.Text), QByteArray(Case.Bytes))
            << QString::fromUtf16(Case.Text).toStdString();
}

// Header lines: folded lines joined with single blanks, values from one character after the colon,
// addresses split at "<", dates read as mail dates, and headers up to the last line of a file.
TEST(SMEMLFileTest, ReadsTheHeaderBlock)
{
    const auto Message = Load("From: \"Hans M\xFCller\" <hans@example.org>\r\n"
                              "To: bob@example.org\r\n"
                              "Subject: a\r\n"
                              " b\r\n"
                              "\tc\r\n"
                              "Thread-Topic: topic\r\n"
                              "X-Priority: 1 (Highest)\r\n"
                              "Date: Tue, 15 Nov 1994 08:12:31 GMT");
    EXPECT_EQ(Message->GetSubject(), QStringLiteral("a b c"));
    EXPECT_EQ(Message->GetSenderName(), QStringLiteral("\"Hans Müller\" <hans@example.org>"));
    EXPECT_EQ(Message->GetRecipientName(), QStringLiteral("bob@example.org"));
    EXPECT_EQ(DateAndTime(Message->GetMessageDate()), QStringLiteral("15.11.1994 09:12:31"));
    EXPECT_EQ(Message->Properties().GetPropertyAsString(0x00260003), QStringLiteral("2"));
    EXPECT_EQ(Message->Properties().GetPropertyAsString(0x0070001E), QStringLiteral("topic"));
    // The header block is kept whole, one logical line each.
    EXPECT_TRUE(Message->Properties()
                    .GetPropertyAsString(0x007D001E)
                    .startsWith(QStringLiteral(
                        "From: \"Hans Müller\" <hans@example.org>\r\nTo: bob@example.org\r\nSubject: a b c\r\n")));

    // Lines may end with CR or LF alone; a body follows the empty line.
    const auto Bare = Load("Subject: =?UTF-8?B?w5xiZXI=?=\rFrom: Hans <h@x.de>\n\nBody line\n");
    EXPECT_EQ(Bare->GetSubject(), QStringLiteral("Über"));
    EXPECT_EQ(Bare->GetSenderName(), QStringLiteral("Hans <h@x.de>"));
    EXPECT_EQ(Bare->GetBody(), QStringLiteral("Body line"));
    EXPECT_EQ(Bare->Properties().MessageFormat(), mfText);

    // No date line, or one that cannot be read: no date.
    EXPECT_TRUE(IsNoDateTime(Load("Subject: x\r\n\r\n")->GetMessageDate()));
    EXPECT_TRUE(IsNoDateTime(Load("Date: yesterday\r\n\r\n")->GetMessageDate()));
}

// Each header line is read as UTF-8 when its bytes are UTF-8 and as Windows-1252 otherwise, so one mail
// may hold both; the bodies keep their declared charset.
TEST(SMEMLFileTest, ReadsHeaderLinesAsUtf8WhereTheyAreUtf8)
{
    const auto Message = Load("From: \"J\xC3\xB6rg\" <j@x.de>\r\n"
                              "To: \"M\xFCller\" <m@x.de>\r\n"
                              "Subject: Gr\xC3\xBC\xC3\x9F"
                              "e roh\r\n"
                              " und gefaltet \xE2\x82\xAC\r\n"
                              "Content-Type: text/plain; charset=utf-8\r\n"
                              "\r\n"
                              "K\xC3\xA4se\r\n");
    EXPECT_EQ(Message->GetSubject(), QStringLiteral("Grüße roh und gefaltet €"));
    EXPECT_EQ(Message->GetSenderName(), QStringLiteral("Jörg <j@x.de>"));
    EXPECT_EQ(Message->GetRecipientName(), QStringLiteral("Müller <m@x.de>"));
    EXPECT_EQ(Message->GetBody(), QStringLiteral("Käse"));

    // Bytes that are no UTF-8 ("\xC3" alone, "\xFC") and the five bytes the code page leaves undefined.
    const auto Legacy = Load("Subject: Gr\xFC\xDF"
                             "e \x80 \xC3 \x81 x\r\n\r\n");
    EXPECT_EQ(Legacy->GetSubject(), QStringLiteral("Grüße € Ã \u0081 x"));
}

TEST(SMEMLFileTest, ReadsPriorities)
{
    const struct {
        const char *Value;
        int Priority;
    } Cases[] = {{"1 (Highest)", 2}, {"3", 0}, {"5 (Lowest)", -2}, {"Urgent", 1}, {"non-priority", -1}, {"high", 0}};
    for (const auto &Case : Cases)
        EXPECT_EQ(Load(QByteArray("Priority: ") + Case.Value + "\r\n")->Properties().GetPropertyAsString(0x00260003),
                  QString::number(Case.Priority))
            << Case.Value;
}

// A multipart message: each part's header block and body go into an attachment container; a text
// part's body belongs to the message, other parts keep their decoded data, nested multiparts are
// walked, and a date in a part is found when the message has none.
TEST(SMEMLFileTest, WalksNestedMultipartBodies)
{
    const auto Message = Load("From: a@b.de\r\n"
                              "Subject: Parts\r\n"
                              "Content-Type: multipart/mixed; boundary=\"outer\"; x=y\r\n"
                              "\r\n"
                              "preamble\r\n"
                              "--outer\r\n"
                              "Content-Type: text/plain\r\n"
                              "\r\n"
                              "First text\r\n"
                              "--outer\r\n"
                              "Content-Type: multipart/alternative;\r\n"
                              "\tboundary=inner\r\n"
                              "\r\n"
                              "--inner\r\n"
                              "Content-Type: text/plain; charset=\"utf-8\"\r\n"
                              "Content-Transfer-Encoding: quoted-printable\r\n"
                              "\r\n"
                              "Gr=C3=BC=C3=9Fe\r\n"
                              "--inner\r\n"
                              "Content-Type: text/html\r\n"
                              "\r\n"
                              "<html>hi</html>\r\n"
                              "--inner--\r\n"
                              "--outer\r\n"
                              "Content-Type: application/octet-stream; name=\"=?UTF-8?Q?d=C3=A4ta.bin?=\"\r\n"
                              "Content-Transfer-Encoding: base64\r\n"
                              "Date: Tue, 15 Nov 1994 08:12:31 GMT\r\n"
                              "\r\n"
                              "AAEC\r\n"
                              "/w==\r\n"
                              "--outer--\r\n"
                              "epilogue\r\n");
    const TMSGProperties &Top = Message->Properties();
    EXPECT_EQ(Message->GetSubject(), QStringLiteral("Parts"));
    EXPECT_EQ(Message->GetSenderName(), QStringLiteral("a@b.de"));
    EXPECT_EQ(DateAndTime(Message->GetMessageDate()), QStringLiteral("15.11.1994 09:12:31"));
    ASSERT_EQ(Top.GetAttachmentCount(), 1);
    const TMSGProperty *File = Top.GetAttachment(0);
    EXPECT_EQ(File->SubProperties().GetPropertyAsString(0x3704001E), QStringLiteral("däta.bin"));
    const TMSGProperty *Data = File->SubProperties().GetPropertyByTag(0x37010102);
    ASSERT_NE(Data, nullptr);
    EXPECT_EQ(std::get<QByteArray>(Data->Value), QByteArray("\x00\x01\x02\xFF", 4));
    EXPECT_EQ(TMSGProperties::AttachmentKind(*File), akAttachment);

    // The first text part's body is the message's; the alternative part holds both of its text parts.
    EXPECT_EQ(Message->GetBody(), QStringLiteral("First text"));
    EXPECT_EQ(Top.MessageFormat(), mfText);
    std::vector<const TMSGProperty *> Parts;
    for (int I = 0; I < Top.Count(); ++I)
        if (Top.Item(I).TagID == 0x37000000)
            Parts.push_back(&Top.Item(I));
    ASSERT_EQ(Parts.size(), 3u);
    EXPECT_EQ(Parts[1]->SubProperties().GetBody(), QStringLiteral("Grüße"));
    EXPECT_EQ(Parts[1]->SubProperties().GetHTMLBody(), QStringLiteral("<html>hi</html>"));
    EXPECT_EQ(Parts[2], File);
}

// Malformed files end their read with the header values they hold: a boundary that never comes, a
// closing line without an opening one, an empty boundary, parts nested deeper than any mail, and an
// encoded subject of a mebibyte.
TEST(SMEMLFileTest, EndsOnMalformedInput)
{
    EXPECT_EQ(Load("Subject: s\r\nContent-Type: multipart/mixed; boundary=never\r\n\r\nbody\r\n")->GetSubject(),
              QStringLiteral("s"));
    EXPECT_EQ(
        Load("Subject: s\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b--\r\n--b\r\n\r\n--b")->GetSubject(),
        QStringLiteral("s"));
    const auto Empty = Load("Subject: s\r\nContent-Type: multipart/mixed; boundary=\r\n\r\n\r\n--\r\n\r\n\r\nx\r\n");
    EXPECT_EQ(Empty->GetSubject(), QStringLiteral("s"));

    QByteArray Nested = "Subject: deep\r\n";
    for (int Level = 0; Level < 200; ++Level)
        Nested += "Content-Type: multipart/mixed; boundary=b" + QByteArray::number(Level) + "\r\n\r\n--b" +
                  QByteArray::number(Level) + "\r\n";
    Nested += "Date: Tue, 15 Nov 1994 08:12:31 GMT\r\n\r\ntext\r\n";
    const auto Deep = Load(Nested);
    EXPECT_EQ(Deep->GetSubject(), QStringLiteral("deep"));
    EXPECT_TRUE(IsNoDateTime(Deep->GetMessageDate()));

    QByteArray Subject = "Subject: ";
    while (Subject.size() < 1024 * 1024)
        Subject += "=?UTF-8?B?w5w=?= ";
    const QString Decoded = Load(Subject + "\r\n")->GetSubject();
    // 61,681 words of one letter each; the blanks between them go.
    EXPECT_EQ(Decoded.size(), 61681);
    EXPECT_FALSE(Decoded.contains(u'='));
}
