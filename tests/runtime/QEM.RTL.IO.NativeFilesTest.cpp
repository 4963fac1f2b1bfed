#include "QEM.RTL.IO.NativeFiles.h"

#include "FileSystemKinds.h"
#include "TempFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace {

class NativeFiles : public ::testing::Test, protected TTempFolderFixture {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    QByteArray Native(const char *AName) const { return QFile::encodeName(Path(QString::fromUtf8(AName))); }
    QString Names() const
    {
        return QDir(Dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)
            .join(u' ');
    }
};

} // namespace

// On every kind of file system a file or folder takes a free name and leaves its old one; a name that is taken is
// refused with EEXIST and left as it was, also when it already holds the same file (a second hard link); a real
// error is answered as it is, and the file keeps its old name.
TEST_F(NativeFiles, RenamingNeverReplacesAndWorksOnEveryKindOfFileSystem)
{
    for (const TFileSystemKind &Kind : FileSystemKinds()) {
        SCOPED_TRACE(Kind.Name);
        QDir(Dir.path()).removeRecursively();
        QDir().mkpath(Dir.path());
        Write(QStringLiteral("from"), "FROM");
        Write(QStringLiteral("taken"), "TAKEN");
        ASSERT_EQ(::link(Native("from").constData(), Native("second").constData()), 0);
        MakeFolders({"folder/inner"});
        TFileSystemKindCalls Calls(Kind);

        const int Refused = IsRealError(Kind.RenameFlagError) ? Kind.RenameFlagError : EEXIST;
        EXPECT_EQ(RenameNoReplace(Native("from"), Native("taken")), Refused);
        EXPECT_EQ(RenameNoReplace(Native("from"), Native("second")), Refused);
        EXPECT_EQ(RenameNoReplace(Native("folder"), Native("taken")), Refused);
        EXPECT_EQ(Names(), QStringLiteral("folder from second taken"));
        EXPECT_EQ(Read(QStringLiteral("taken")), QByteArray("TAKEN"));

        const int File = RenameNoReplace(Native("from"), Native("to"));
        if (Calls.RealErrorGiven) {
            EXPECT_EQ(File, Calls.RealErrorGiven);
            EXPECT_EQ(Read(QStringLiteral("from")), QByteArray("FROM"));
            EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("to"))));
            continue;
        }
        EXPECT_EQ(File, 0);
        EXPECT_EQ(RenameNoReplace(Native("folder"), Native("moved")), 0);
        EXPECT_EQ(Read(QStringLiteral("to")), QByteArray("FROM"));
        EXPECT_TRUE(QFileInfo(Path(QStringLiteral("moved/inner"))).isDir());
        EXPECT_EQ(Names(), QStringLiteral("moved second taken to"));
    }
}

// Where a rename is a link and an unlink, an unlink that reports an error is checked against what the folder holds:
// done means the rename is done; not done takes the new name back while it holds the same file; anything else keeps
// both names. The file always keeps a name.
TEST_F(NativeFiles, AFailedUnlinkNeverLeavesTheFileWithoutAName)
{
    enum TThen { thDone, thNotDone, thReplaced, thUnreadable };
    class TCalls final : public TNativeCalls {
    public:
        TThen Then = thDone;
        QByteArray From;
        bool Looked = false;
        int RenameNoReplaceFlag(const char *, const char *) override { return EINVAL; }
        int Unlink(const char *APath) override
        {
            if (From != APath)
                return TNativeCalls::Unlink(APath);
            if (Then == thDone)
                TNativeCalls::Unlink(APath);
            if (Then == thReplaced) {
                TNativeCalls::Unlink(APath);
                QFile Other(QFile::decodeName(APath));
                if (Other.open(QIODevice::WriteOnly))
                    Other.write("OTHER");
            }
            Looked = false;
            return EIO;
        }
        int Lstat(const char *APath, struct stat &AStat) override
        {
            if (Then == thUnreadable && From == APath && !std::exchange(Looked, true))
                return EACCES;
            return TNativeCalls::Lstat(APath, AStat);
        }
    };
    const struct {
        const char *Name;
        TThen Then;
        int Answer;
        const char *Names; // what the folder holds afterwards
    } Cases[] = {
        {"done, the reply lost", thDone, 0, "to"},
        {"not done", thNotDone, EIO, "from"},
        {"not done, another file at the old name", thReplaced, EIO, "from to"},
        {"the old name cannot be looked at", thUnreadable, EIO, "from to"},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        QDir(Dir.path()).removeRecursively();
        QDir().mkpath(Dir.path());
        Write(QStringLiteral("from"), "FROM");
        TCalls Calls;
        Calls.Then = C.Then;
        Calls.From = Native("from");
        Calls.Looked = true;
        const TNativeCallsOverride Override(Calls);
        EXPECT_EQ(RenameNoReplace(Native("from"), Native("to")), C.Answer);
        EXPECT_EQ(Names(), QString::fromLatin1(C.Names));
        if (C.Then == thReplaced)
            continue;
        for (const QString &Name : Names().split(u' ')) {
            EXPECT_EQ(Read(Name), QByteArray("FROM")) << Name.toStdString();
        }
    }
}

TEST_F(NativeFiles, NamesAreCutBetweenCharacters)
{
    const struct {
        QByteArray Name;
        qsizetype Max;
        QByteArray Cut;
    } Cases[] = {
        {"short", 10, "short"},
        {"abcdef", 3, "abc"},
        {"ab\xc3\xbc", 3, "ab"}, // ü does not fit whole
        {"a\xe2\x82\xac"
         "b",
         3, "a"}, // nor does €
        {"a\xe2\x82\xac"
         "b",
         4, "a\xe2\x82\xac"},
        {"\xf0\x9f\x98\x80x", 2, ""}, // nor an emoji
        {"abc", 0, ""},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(CutName(C.Name, C.Max), C.Cut) << C.Name.toHex().constData() << " " << C.Max;
}

// A work name is hidden, fits the file system's limit however long the target's name, and differs from every
// other; a search ends on any answer but "taken", and gives up after a named number of taken names.
TEST_F(NativeFiles, WorkNamesFitTheLimitAndEveryClaimEnds)
{
    const qsizetype Limit = NameLimit(QFile::encodeName(Dir.path()));
    ASSERT_GT(Limit, 30);
    for (const qsizetype Length : {qsizetype(1), qsizetype(200), qsizetype(238), Limit}) {
        SCOPED_TRACE(Length);
        const QByteArray Target = QFile::encodeName(Dir.path()) + '/' + QByteArray(Length - 1, 'a') + "\xc3\xbc";
        QByteArrayList Taken;
        for (int I = 0; I < 2; ++I) {
            QByteArray Name;
            ASSERT_EQ(ClaimWorkName(
                          Target,
                          [](const QByteArray &AName) {
                              QFile File(QFile::decodeName(AName));
                              return File.open(QIODevice::WriteOnly | QIODevice::NewOnly) ? 0 : ENAMETOOLONG;
                          },
                          Name),
                      0);
            const QByteArray Own = Name.mid(Name.lastIndexOf('/') + 1);
            EXPECT_TRUE(Own.startsWith('.'));
            EXPECT_LE(Own.size(), Limit);
            EXPECT_FALSE(Taken.contains(Name));
            Taken << Name;
        }
    }

    int Tries = 0;
    QByteArray Name = "unchanged";
    EXPECT_EQ(ClaimWorkName(
                  Native("x"), [&Tries](const QByteArray &) { return ++Tries, ENOSPC; }, Name),
              ENOSPC);
    EXPECT_EQ(Tries, 1);
    Tries = 0;
    EXPECT_EQ(ClaimWorkName(
                  Native("x"), [&Tries](const QByteArray &) { return ++Tries, EEXIST; }, Name),
              EEXIST);
    EXPECT_EQ(Tries, CFreeNameTries);
    EXPECT_EQ(Name, QByteArray("unchanged"));
}
