#include "QEM.RTL.Meta.Email.h"

#include "platform/compound/CompoundFixtures.h"
#include "smmsg.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// 15 January 2020, 09:30 UTC as a file time.
constexpr uint64_t CJanuary2020 = 132235542000000000ull;

QByteArray Utf16(const QString &AText)
{
    return QByteArray(reinterpret_cast<const char *>(AText.utf16()), AText.size() * 2);
}

class EmailInfoTest : public ::testing::Test {
protected:
    QString Write(const QString &AName, const QByteArray &ABytes)
    {
        const QString FileName = Dir.filePath(AName);
        QFile File(FileName);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(ABytes);
        return FileName;
    }

    QTemporaryDir Dir;
    TEmailInfo Info;
};

} // namespace

TEST(EmailAddressTest, SplitsNameAddressAndDomain)
{
    const struct {
        const char *Text;
        const char *Name;
        const char *Address;
        const char *Domain;
    } Cases[] = {
        {"\"Müller, Hans\" <hans@example.org>", "Müller, Hans", "hans@example.org", "example.org"},
        {"Barry <barry@digicool.com>", "Barry", "barry@digicool.com", "digicool.com"},
        {"\"Jörg\" <j@x.de>", "Jörg", "j@x.de", "x.de"},
        {"Hans Peter Maier <hpm@x.de>", "Hans Peter Maier", "hpm@x.de", "x.de"},
        // A bare address names itself; the older form with a comment is named by the comment.
        {"hans@example.org", "hans@example.org", "hans@example.org", "example.org"},
        {"bbb@ddd.com (John X. Doe)", "John X. Doe", "bbb@ddd.com", "ddd.com"},
        {"<a@x.de> (Anna)", "Anna", "a@x.de", "x.de"},
        {"Anna (work) <a@x.de>", "Anna", "a@x.de", "x.de"},
        // Escapes inside quotes, blanks and an obsolete route inside the brackets.
        {R"("Hans \"Hansi\" M." <h@x.de>)", "Hans -Hansi- M.", "h@x.de", "x.de"},
        {"Anna < a @ x.de >", "Anna", "a@x.de", "x.de"},
        {"<@relay.org:a@x.de>", "a@x.de", "a@x.de", "x.de"},
        {"\"a@b\"@x.de", "-a@b-@x.de", "-a@b-@x.de", "x.de"},
        // An empty address: the name alone.
        {"MAILER DAEMON <>", "MAILER DAEMON", "", ""},
        // A display name with a comma but without its quotes.
        {"Müller, Hans <h@x.de>", "Müller, Hans", "h@x.de", "x.de"},
        // A list gives its first mailbox, a group its first member, an empty group nothing.
        {"a@x.de, Bob <b@y.de>", "a@x.de", "a@x.de", "x.de"},
        {"a@x.de; b@y.de", "a@x.de", "a@x.de", "x.de"},
        {"Team: \"Anna\" <a@x.de>, b@y.de;", "Anna", "a@x.de", "x.de"},
        {"Undisclosed recipients:;", "", "", ""},
        {"undisclosed-recipients:", "", "", ""},
        // A text without an address is a name only, as an Outlook message may hold one.
        {"Anna Schmidt", "Anna Schmidt", "", ""},
        {"Anna Schmidt; Bob", "Anna Schmidt; Bob", "", ""},
        // Characters that are no good in file names are made safe.
        {"\"Chor: Nord/Süd\" <c@x.de>", "Chor- Nord-Süd", "c@x.de", "x.de"},
        {"  ", "", "", ""},
        {"", "", "", ""},
        // Unclosed quotes, comments and brackets end with the text.
        {"\"Anna <a@x.de>", "Anna", "a@x.de", "x.de"},
        {"Anna <a@x.de", "Anna", "a@x.de", "x.de"},
        {"a@x.de (Anna", "Anna", "a@x.de", "x.de"},
    };
    for (const auto &Case : Cases) {
        const TAddressInfo Info = TEmailInfo::SplitAddress(QString::fromUtf8(Case.Text));
        EXPECT_EQ(Info.Name, QString::fromUtf8(Case.Name)) << Case.Text;
        EXPECT_EQ(Info.Address, QString::fromUtf8(Case.Address)) << Case.Text;
        EXPECT_EQ(Info.Domain, QString::fromUtf8(Case.Domain)) << Case.Text;
    }

    // Quotes that never close, each hiding the next behind a backslash, are read in one pass (read again
    // from every quote, the time grew with the square of the line's length).
    const QString Quotes = QStringLiteral("\"\\").repeated(200000) + QStringLiteral("<a@x.de>");
    EXPECT_EQ(TEmailInfo::SplitAddress(Quotes).Address, QStringLiteral("a@x.de"));
}

// Sender and recipient of Internet mail and Outlook messages alike come out of every mailbox form
// with the same name, address and domain.
TEST_F(EmailInfoTest, SplitsTheMailboxesOfBothKinds)
{
    const struct {
        const char *Header;
        const char *Name;
        const char *Address;
        const char *Domain;
    } Cases[] = {
        {"Barry <barry@digicool.com>", "Barry", "barry@digicool.com", "digicool.com"},
        {"\"J\xC3\xB6rg\" <j@x.de>", "Jörg", "j@x.de", "x.de"},
        {"\"M\xFCller, Hans\" <hans@example.org>", "Müller, Hans", "hans@example.org", "example.org"},
        {"bbb@ddd.com (John X. Doe)", "John X. Doe", "bbb@ddd.com", "ddd.com"},
        {"MAILER DAEMON <>", "MAILER DAEMON", "", ""},
        {"bob@example.org", "bob@example.org", "bob@example.org", "example.org"},
        {"=?UTF-8?Q?J=C3=B6rg_Schmidt?= <joerg@example.com>", "Jörg Schmidt", "joerg@example.com", "example.com"},
        {"=?iso-8859-1?B?TfxsbGVyLCBIYW5z?= <h@x.de>", "Müller, Hans", "h@x.de", "x.de"},
        {"\"=?UTF-8?Q?Gr=C3=BC=C3=9Fe?=\" <g@x.de>", "Grüße", "g@x.de", "x.de"},
        {"Friends: \"Anna\" <a@x.de>, b@y.de;", "Anna", "a@x.de", "x.de"},
        {"Undisclosed recipients:;", "", "", ""},
        {"\"Hans \\\"Hansi\\\" M.\" <h@x.de>", "Hans -Hansi- M.", "h@x.de", "x.de"},
    };
    for (const auto &Case : Cases) {
        TSMEMLFile Mail;
        Mail.LoadFromStream(QByteArray("From: ") + Case.Header + "\r\nTo: " + Case.Header + "\r\n\r\n");
        Info.LoadFromMessage(Mail);
        EXPECT_EQ(Info.SenderName(), QString::fromUtf8(Case.Name)) << Case.Header;
        EXPECT_EQ(Info.SenderAddress(), QString::fromUtf8(Case.Address)) << Case.Header;
        EXPECT_EQ(Info.SenderDomain(), QString::fromUtf8(Case.Domain)) << Case.Header;
        EXPECT_EQ(Info.RecipientName(), QString::fromUtf8(Case.Name)) << Case.Header;
        EXPECT_EQ(Info.RecipientAddress(), QString::fromUtf8(Case.Address)) << Case.Header;
        EXPECT_EQ(Info.RecipientDomain(), QString::fromUtf8(Case.Domain)) << Case.Header;
    }

    // An Outlook message holds name and address apart; names with quotes, brackets or commas come back
    // whole.
    const struct {
        const char *Name;
        const char *Address;
        const char *ShownName;
        const char *Domain;
    } Outlook[] = {
        {"Barry", "barry@digicool.com", "Barry", "digicool.com"},
        {"Müller, Hans", "h@x.de", "Müller, Hans", "x.de"},
        {"Hans \"Hansi\" <M>", "h@x.de", "Hans -Hansi- -M-", "x.de"},
        {"a\\b", "ab@x.de", "a-b", "x.de"},
        {"Anna", "", "Anna", ""},
        {"", "bob@example.org", "bob@example.org", "example.org"},
    };
    const QString FileName = Dir.filePath(QStringLiteral("sender.msg"));
    for (const auto &Case : Outlook) {
        QList<TCompoundStream> Streams;
        if (*Case.Name)
            Streams.push_back({QStringLiteral("__substg1.0_0042001F"), Utf16(QString::fromUtf8(Case.Name))});
        if (*Case.Address)
            Streams.push_back({QStringLiteral("__substg1.0_0065001F"), Utf16(QString::fromUtf8(Case.Address))});
        ASSERT_TRUE(WriteCompoundFile(FileName, Streams));
        Info.LoadFromFile(FileName);
        EXPECT_EQ(Info.SenderName(), QString::fromUtf8(Case.ShownName)) << Case.Name;
        EXPECT_EQ(Info.SenderAddress(), QString::fromUtf8(Case.Address)) << Case.Name;
        EXPECT_EQ(Info.SenderDomain(), QString::fromUtf8(Case.Domain)) << Case.Name;
    }
}

TEST_F(EmailInfoTest, ReadsInternetMail)
{
    Info.LoadFromFile(Write(QStringLiteral("note.EML"), "From: \"M\xFCller, Hans\" <hans@example.org>\r\n"
                                                        "To: =?UTF-8?Q?J=C3=B6rg?= <j@example.com>\r\n"
                                                        "Subject:  Re: a/b \t\r\n"
                                                        "Date: Mon, 1 Jan 2024 12:00:00 +0530\r\n"
                                                        "\r\n"
                                                        "Hello\r\n"));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.SenderName(), QStringLiteral("Müller, Hans"));
    EXPECT_EQ(Info.SenderAddress(), QStringLiteral("hans@example.org"));
    EXPECT_EQ(Info.SenderDomain(), QStringLiteral("example.org"));
    EXPECT_EQ(Info.RecipientName(), QStringLiteral("Jörg"));
    EXPECT_EQ(Info.RecipientAddress(), QStringLiteral("j@example.com"));
    EXPECT_EQ(Info.RecipientDomain(), QStringLiteral("example.com"));
    EXPECT_EQ(Info.Subject(), QStringLiteral("Re- a-b"));
    EXPECT_EQ(Info.MessageTime(), QStringLiteral("01.01.2024 07:30:00"));
    EXPECT_EQ(Info.GetValue(emaMessageDate), QStringLiteral("01.01.2024 07:30:00"));
}

TEST_F(EmailInfoTest, ReadsOutlookMessages)
{
    const QString Props = QStringLiteral("__properties_version1.0");
    const QByteArray DeliveryTime = QByteArray(32, '\0') + LittleEndian16(0x0040) + LittleEndian16(0x0E06) +
                                    LittleEndian32(6) + LittleEndian64(CJanuary2020);
    const QString FileName = Dir.filePath(QStringLiteral("mail.msg"));
    ASSERT_TRUE(
        WriteCompoundFile(FileName, {{QStringLiteral("__substg1.0_0042001F"), Utf16(QStringLiteral("Hans Müller"))},
                                     {QStringLiteral("__substg1.0_0065001F"), Utf16(QStringLiteral("hm@x.de"))},
                                     {QStringLiteral("__substg1.0_0E04001F"), Utf16(QStringLiteral("Anna"))},
                                     {QStringLiteral("__substg1.0_0037001F"), Utf16(QStringLiteral("Grüße"))},
                                     {Props, DeliveryTime}}));
    Info.LoadFromFile(FileName);
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.SenderName(), QStringLiteral("Hans Müller"));
    EXPECT_EQ(Info.SenderAddress(), QStringLiteral("hm@x.de"));
    EXPECT_EQ(Info.SenderDomain(), QStringLiteral("x.de"));
    EXPECT_EQ(Info.RecipientName(), QStringLiteral("Anna"));
    EXPECT_EQ(Info.RecipientDomain(), QString());
    EXPECT_EQ(Info.Subject(), QStringLiteral("Grüße"));
    EXPECT_EQ(Info.MessageTime(), QStringLiteral("15.01.2020 10:30:00"));

    // Without a time property the date stays empty; the texts still count.
    ASSERT_TRUE(WriteCompoundFile(FileName, {{QStringLiteral("__substg1.0_0037001F"), Utf16(QStringLiteral("x"))}}));
    Info.LoadFromFile(FileName);
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_TRUE(IsNoDateTime(Info.MessageDate()));
    EXPECT_EQ(Info.MessageTime(), QString());
}

// Files the parsers refuse or that hold nothing show no values, and a later read forgets an earlier one.
TEST_F(EmailInfoTest, ShowsNothingForUnreadableFiles)
{
    Info.LoadFromFile(Write(QStringLiteral("a.eml"), "Subject: first\r\n"));
    ASSERT_TRUE(Info.HasTagInfo());
    for (const QString &FileName :
         {Write(QStringLiteral("text.msg"), "Subject: plain text\r\n"), Write(QStringLiteral("empty.eml"), ""),
          Write(QStringLiteral("junk.eml"), QByteArray("\0\xff\x01\r\n\r\n", 6)),
          Dir.filePath(QStringLiteral("missing.eml"))}) {
        Info.LoadFromFile(FileName);
        EXPECT_FALSE(Info.HasTagInfo()) << FileName.toStdString();
        EXPECT_EQ(Info.Subject(), QString());
        EXPECT_EQ(Info.SenderName(), QString());
        EXPECT_TRUE(IsNoDateTime(Info.MessageDate()));
    }
}
