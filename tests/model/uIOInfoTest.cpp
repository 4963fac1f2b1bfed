/*
 * Tests the shared IOReader list, which records paths that could not be used together with a
 * reason text. The existence checks for file and folder paths record nothing for paths that are
 * merely absent, and record one entry for a path that breaks a rule. A check can also judge an
 * errno the caller already received. AddError and AddException turn codes and exceptions into
 * reasons, and the stored reason follows the current language. Because the list is global, each
 * test clears it before reading counts.
 */
#include "uIOInfo.h"

#include "NativeNames.h"
#include "QEM.RTL.Translation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>
#include <stdexcept>
#include <string>

namespace {

// Gives each test a new temporary folder that holds one empty file, a.txt, and empties the shared
// list before and after the test so that counts start at zero.
class IOReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        QFile File(FDir.filePath(QStringLiteral("a.txt")));
        // Opening the file for writing creates it empty; the QFile closes it when SetUp returns.
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        IOReader->Clear();
    }
    void TearDown() override
    {
        IOReader->Clear();
        // Restores German, because the expected reasons below are German and one test switches the
        // language to English.
        LanguageManager->SetLanguage(lngDe);
    }

    QTemporaryDir FDir;
};

TEST_F(IOReaderTest, ExistenceTestsThatCompleteRecordNothing)
{
    const QString Folder = FDir.path();
    const QString File = FDir.filePath(QStringLiteral("a.txt"));
    const QString Missing = FDir.filePath(QStringLiteral("missing"));
    struct {
        QString Path;
        bool FileResult;
        bool FolderResult;
    } const Cases[] = {
        {Folder, true, true},
        {Folder + QLatin1Char('/'), true, true},
        {File, true, false},
        {File + QLatin1Char('/'), true, false},
        // A file that is gone is still accepted; a folder that is gone is skipped silently.
        {Missing, true, false},
        {Missing + QStringLiteral("/x"), true, false},
        // A file used as a folder is "not there", not an error.
        {File + QStringLiteral("/x"), true, false},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Path.toStdString());
        EXPECT_EQ(IOReader->IsValidFilePathParam(Case.Path), Case.FileResult);
        EXPECT_EQ(IOReader->IsValidFolderPathParam(Case.Path), Case.FolderResult);
        // Every folder refused here is refused because none is there, which the caller is told.
        bool Gone = true;
        // Gone starts as true, so an accepted folder shows that this overload also sets it to
        // false.
        EXPECT_EQ(IOReader->IsValidFolderPathParam(Case.Path, Gone), Case.FolderResult);
        EXPECT_EQ(Gone, !Case.FolderResult);
    }
    // No case in the loop may leave a record, whether the path was accepted or absent.
    EXPECT_EQ(IOReader->Count(), 0);
}

TEST_F(IOReaderTest, FailedTestsAreRecordedWithTheirReason)
{
    // One path is 5000 characters long, and another has a single 300-character element; both get
    // the same reason text.
    const QString TooLong = QStringLiteral("/") + QString(5000, QLatin1Char('x'));
    const QString LongElement = FDir.path() + QLatin1Char('/') + QString(300, QLatin1Char('n'));
    const QString WithNul = FDir.path() + QStringLiteral("/a") + QChar(0) + QStringLiteral("b");
    const QString LoneSurrogate = FDir.path() + QLatin1Char('/') + QChar(0xD800);
    struct {
        QString Path;
        const char *Reason;
    } const Cases[] = {
        {TooLong, "Der angegebene Pfad ist zu lang"},
        {LongElement, "Der angegebene Pfad ist zu lang"},
        {WithNul, "Ungültige Zeichen im Pfad"},
        {LoneSurrogate, "Das Pfadformat wird nicht unterstützt"},
    };
    for (const auto &Case : Cases) {
        IOReader->Clear();
        EXPECT_FALSE(IOReader->IsValidFilePathParam(Case.Path));
        EXPECT_FALSE(IOReader->IsValidFolderPathParam(Case.Path));
        // A refusal for a reason is no folder gone: it is named here, once.
        bool Gone = true;
        EXPECT_FALSE(IOReader->IsValidFolderPathParam(Case.Path, Gone));
        EXPECT_FALSE(Gone);
        // Each of the three calls adds its own entry, so the overload that reports Gone records as
        // well.
        ASSERT_EQ(IOReader->Count(), 3);
        for (int I = 0; I < 3; ++I) {
            EXPECT_EQ(IOReader->Items(I)->Name(), Case.Path);
            EXPECT_EQ(IOReader->Items(I)->ExceptionMsg(), QString::fromUtf8(Case.Reason));
        }
    }
}

// A path of ABytes bytes under "/" whose elements are all short enough to exist.
QString PathOfLength(int ABytes)
{
    QString Result;
    // Adds elements of at most 200 characters until the length is reached. For example, with
    // ABytes 250 the first element is "/" plus 200 characters, for 201 in all, and the second is
    // "/" plus min(200, 250 - 201 - 1) = 48 characters, for 250.
    while (Result.size() < ABytes)
        Result += QLatin1Char('/') + QString(std::min<int>(200, ABytes - int(Result.size()) - 1), QLatin1Char('p'));
    return Result;
}

TEST_F(IOReaderTest, ATestTheCallerRanIsJudgedLikeOwnOne)
{
    const QString File = FDir.filePath(QStringLiteral("a.txt"));
    const QString WithNul = FDir.path() + QStringLiteral("/a") + QChar(0) + QStringLiteral("b");
    struct {
        QString Path;
        // Holds the errno of a test the caller already ran; 0 means that test succeeded.
        int Error;
        const char *Reason; // null: accepted without a record
    } const Cases[] = {
        {File, 0, nullptr},
        {File, ENOENT, nullptr},
        {File, ENOTDIR, nullptr},
        {File, EACCES, "Zugriff verweigert"},
        // A link loop leads nowhere, like a link whose target is gone.
        {File, ELOOP, nullptr},
        {File, EIO, "Unbekannter Fehler"},
        {File, ENAMETOOLONG, "Der angegebene Pfad ist zu lang"},
        // A test relative to the listed folder succeeds where the whole path cannot be opened.
        {PathOfLength(PATH_MAX - 1), 0, nullptr},
        {PathOfLength(PATH_MAX), 0, "Der angegebene Pfad ist zu lang"},
        {QString(PATH_MAX / 2, QChar(0x00E4)), 0, "Der angegebene Pfad ist zu lang"},
        {WithNul, 0, "Ungültige Zeichen im Pfad"},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Path.left(40).toStdString() + " " + std::to_string(Case.Error));
        IOReader->Clear();
        // The check accepts only the cases that have no reason; every refusal leaves exactly one
        // entry, checked below.
        EXPECT_EQ(IOReader->IsValidFilePathParam(Case.Path, Case.Error), Case.Reason == nullptr);
        if (!Case.Reason) {
            EXPECT_EQ(IOReader->Count(), 0);
            continue;
        }
        ASSERT_EQ(IOReader->Count(), 1);
        EXPECT_EQ(IOReader->Items(0)->Name(), Case.Path);
        EXPECT_EQ(IOReader->Items(0)->ExceptionMsg(), QString::fromUtf8(Case.Reason));
    }

    // At the length limit both forms of the test agree.
    for (int Bytes : {PATH_MAX - 1, PATH_MAX}) {
        const QString Path = PathOfLength(Bytes);
        EXPECT_EQ(IOReader->IsValidFilePathParam(Path, ENOENT), IOReader->IsValidFilePathParam(Path)) << Bytes;
    }
}

TEST_F(IOReaderTest, ListGrowsUntilClearedAndFollowsTheLanguage)
{
    const QString TooLong = QString(5000, QLatin1Char('y'));
    // The same path is refused twice and yields two entries, so the list keeps repeats rather than
    // merging them.
    IOReader->IsValidFolderPathParam(TooLong);
    IOReader->IsValidFolderPathParam(TooLong);
    ASSERT_EQ(IOReader->Count(), 2);
    // An index past the end gives a null pointer instead of failing.
    EXPECT_EQ(IOReader->Items(2), nullptr);

    LanguageManager->Load(QStringLiteral(QUILLON_BINARY_DIR "/languages.xml"));
    // The switch happens after the entries were recorded, so ExceptionMsg is read in the current
    // language, while GermanExceptionMsg keeps the German text.
    LanguageManager->SetLanguage(lngEn);
    EXPECT_EQ(IOReader->Items(0)->ExceptionMsg(), QStringLiteral("The specified path is too long"));
    EXPECT_EQ(IOReader->Items(0)->GermanExceptionMsg(), QStringLiteral("Der angegebene Pfad ist zu lang"));

    IOReader->Clear();
    EXPECT_EQ(IOReader->Count(), 0);
}

TEST_F(IOReaderTest, ErrorsAndExceptionsAreRecordedWithWhatTheySay)
{
    IOReader->AddError(QStringLiteral("/t/gone"), ENOENT);
    IOReader->AddError(QStringLiteral("/t/file/x"), ENOTDIR);
    // As with the existence checks, "not there" errors from ENOENT and ENOTDIR record nothing.
    EXPECT_EQ(IOReader->Count(), 0);
    IOReader->AddError(QStringLiteral("/t/locked"), EACCES);
    IOReader->AddError(QStringLiteral("/t/io"), EIO);
    // bad_alloc becomes the out-of-memory reason, a runtime_error keeps its own message including
    // the UTF-8 "ä", and a thrown int gets the unknown-error reason.
    IOReader->AddException(QStringLiteral("/t/full"), std::make_exception_ptr(std::bad_alloc()));
    IOReader->AddException(QStringLiteral("/t/own"), std::make_exception_ptr(std::runtime_error("Lesefehler: ä")));
    IOReader->AddException(QStringLiteral("/t/odd"), std::make_exception_ptr(42));
    const std::pair<const char *, const char *> Expected[] = {
        {"/t/locked", "Zugriff verweigert"},
        {"/t/io", "Unbekannter Fehler"},
        {"/t/full", "Nicht genügend Arbeitsspeicher"},
        {"/t/own", "Lesefehler: ä"},
        {"/t/odd", "Unbekannter Fehler"},
    };
    ASSERT_EQ(IOReader->Count(), 5);
    for (int I = 0; I < 5; ++I) {
        EXPECT_EQ(IOReader->Items(I)->Name(), QString::fromUtf8(Expected[I].first));
        EXPECT_EQ(IOReader->Items(I)->ExceptionMsg(), QString::fromUtf8(Expected[I].second));
    }
}

TEST(IOReaderNames, NamesAreRecordedWithTheirBytesShownEscaped)
{
    IOReader->Clear();
    // The bytes \xe9 and \xff are not valid UTF-8, so the recorded name shows them as \xNN escapes
    // instead of losing them.
    IOReader->Add(NativeNameToText(QByteArray("/t/caf\xe9/bad\xffname.txt")), ioeAccessDenied);
    ASSERT_EQ(IOReader->Count(), 1);
    EXPECT_EQ(IOReader->Items(0)->Name(), QStringLiteral("/t/caf\\xe9/bad\\xffname.txt"));
    IOReader->Clear();
}

TEST(IOReaderTexts, ReasonsAreRegistered)
{
    const QStringList Texts = LanguageManager->Texts();
    // Steps through every kind from ioePathTooLong to ioeOutOfMemory as integers and expects each
    // reason text among the language manager's registered texts.
    for (int Kind = ioePathTooLong; Kind <= ioeOutOfMemory; ++Kind)
        EXPECT_TRUE(Texts.contains(TIOReader::ReasonText(TIOErrorKind(Kind))));
}

} // namespace
