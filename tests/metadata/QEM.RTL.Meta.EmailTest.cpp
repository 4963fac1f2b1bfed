#include "QEM.RTL.Meta.Email.h"

#include "platform/compound/CompoundFixtures.h"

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
        {"hans@example.org", "hans@example.org", "hans@example.org", "example.org"},
        // An unquoted name keeps the whole text, its "<" made safe.
        {"Hans <h@x.de>", "Hans -h@x.de", "Hans -h@x.de", "x.de"},
        // A list of addresses has no one domain.
        {"a@x.de; b@y.de", "a@x.de; b@y.de", "a@x.de; b@y.de", ""},
        {"Anna Schmidt", "Anna Schmidt", "Anna Schmidt", ""},
        {"\"A\" <a@x.de>\" <b@y.de>", "", "", "y.de"},
        {"  ", "", "", ""},
    };
    for (const auto &Case : Cases) {
        const TAddressInfo Info = TEmailInfo::SplitAddress(QString::fromUtf8(Case.Text));
        EXPECT_EQ(Info.Name, QString::fromUtf8(Case.Name)) << Case.Text;
        EXPECT_EQ(Info.Address, QString::fromUtf8(Case.Address)) << Case.Text;
        EXPECT_EQ(Info.Domain, QString::fromUtf8(Case.Domain)) << Case.Text;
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
    EXPECT_EQ(Info.RecipientName(), QStringLiteral("Jörg -j@example.com"));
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
