#include "QEM.RTL.IO.NativeFiles.h"

#include "FileSystemKinds.h"
#include "TempFolderFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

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

// On every kind of file system a file or folder takes a free name and leaves its old one, a name that is taken is
// refused with EEXIST and left as it was, and a real error is answered as it is, with both names untouched.
TEST_F(NativeFiles, RenamingNeverReplacesAndWorksOnEveryKindOfFileSystem)
{
    for (const TFileSystemKind &Kind : FileSystemKinds()) {
        SCOPED_TRACE(Kind.Name);
        QDir(Dir.path()).removeRecursively();
        QDir().mkpath(Dir.path());
        Write(QStringLiteral("from"), "FROM");
        Write(QStringLiteral("taken"), "TAKEN");
        MakeFolders({"folder/inner"});
        TFileSystemKindCalls Calls(Kind);

        const int Taken = RenameNoReplace(Native("from"), Native("taken"));
        if (Calls.RealErrorGiven) {
            EXPECT_EQ(Taken, Calls.RealErrorGiven);
            EXPECT_EQ(RenameNoReplace(Native("from"), Native("to")), Calls.RealErrorGiven);
            EXPECT_EQ(Names(), QStringLiteral("folder from taken"));
            EXPECT_EQ(Read(QStringLiteral("taken")), QByteArray("TAKEN"));
            continue;
        }
        EXPECT_EQ(Taken, EEXIST);
        EXPECT_EQ(Read(QStringLiteral("taken")), QByteArray("TAKEN"));
        EXPECT_EQ(RenameNoReplace(Native("folder"), Native("taken")), EEXIST);

        const int File = RenameNoReplace(Native("from"), Native("to"));
        const int Folder = RenameNoReplace(Native("folder"), Native("moved"));
        if (Calls.RealErrorGiven) {
            // Only the folder met it: a folder cannot be hard-linked, and the file system's link call failed first.
            EXPECT_EQ(Folder, Calls.RealErrorGiven);
            continue;
        }
        EXPECT_EQ(File, 0);
        EXPECT_EQ(Folder, 0);
        EXPECT_EQ(Read(QStringLiteral("to")), QByteArray("FROM"));
        EXPECT_TRUE(QFileInfo(Path(QStringLiteral("moved/inner"))).isDir());
        EXPECT_EQ(Names(), QStringLiteral("moved taken to"));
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
