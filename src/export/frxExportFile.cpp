#include "frxExportFile.h"

#include "QEM.RTL.FormatSettings.h"
#include "QEM.RTL.IO.Utils.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"
#include "ReportExportFilter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const CCannotCreate = "Die Datei %s1 konnte nicht erstellt werden: %s2";
const char *const CCannotWrite = "Die Datei %s1 konnte nicht geschrieben werden: %s2";
const char *const CIsFolder = "%s1 ist ein Ordner; exportiert werden kann nur in eine Datei.";
const char *const CLinkLeadsNowhere = "In %s1 kann nicht exportiert werden: Die Verknüpfung führt ins Leere.";
const char *const CNotAFile =
    "In %s1 kann nicht exportiert werden: Das ist weder eine Datei noch ein Gerät oder eine benannte Pipe.";
const char *const CCannotTrash = "Die vorhandene Datei %s1 konnte nicht in den Papierkorb verschoben werden.";

QString Translated(const char *AText, const QString &AParam1, const QString &AParam2 = QString())
{
    const QString Text = QString::fromUtf8(AText);
    if (LanguageManager)
        return LanguageManager->GetWithParam(Text, AParam1, AParam2);
    return QString(Text).replace(QLatin1String("%s1"), AParam1).replace(QLatin1String("%s2"), AParam2);
}

enum TTargetClass { tcNew, tcRegular, tcLinkToRegular, tcStream, tcFolder, tcLeadsNowhere, tcUnusable };

QByteArray ParentOf(const QByteArray &APath)
{
    const int Slash = APath.lastIndexOf('/');
    if (Slash < 0)
        return QByteArrayLiteral(".");
    return Slash == 0 ? QByteArrayLiteral("/") : APath.left(Slash);
}

// Whether a chain of links passes through a process's file-descriptor folder (/dev/stdout leads to
// /proc/self/fd/1): what stands behind it is an open stream of a process, written to as it is, even when it
// is a regular file that a shell redirected.
bool IsProcessFileLink(QByteArray APath)
{
    for (int Step = 0; Step < 40; ++Step) {
        struct stat St;
        if (::lstat(APath.constData(), &St) != 0 || !S_ISLNK(St.st_mode))
            return false;
        const QByteArray Parent = ParentOf(APath);
        char Resolved[PATH_MAX];
        if (::realpath(Parent.constData(), Resolved) && std::strncmp(Resolved, "/proc/", 6) == 0)
            return true;
        char Target[PATH_MAX];
        const ssize_t Length = ::readlink(APath.constData(), Target, sizeof(Target) - 1);
        if (Length <= 0)
            return false;
        const QByteArray Next(Target, Length);
        APath = Next.startsWith('/') ? Next : Parent + '/' + Next;
    }
    return false;
}

TTargetClass Classify(const QString &APath)
{
    const QByteArray Native = QFile::encodeName(APath);
    struct stat Own;
    // Nothing there (or its folder cannot be read: creating the file tells why).
    if (::lstat(Native.constData(), &Own) != 0)
        return tcNew;
    if (S_ISDIR(Own.st_mode))
        return tcFolder;
    if (S_ISREG(Own.st_mode))
        return tcRegular;
    if (S_ISCHR(Own.st_mode) || S_ISFIFO(Own.st_mode))
        return tcStream;
    if (!S_ISLNK(Own.st_mode))
        return tcUnusable;
    struct stat Target;
    if (::stat(Native.constData(), &Target) != 0)
        return tcLeadsNowhere;
    if (S_ISDIR(Target.st_mode))
        return tcFolder;
    if (IsProcessFileLink(Native))
        return tcStream;
    if (S_ISREG(Target.st_mode))
        return tcLinkToRegular;
    if (S_ISCHR(Target.st_mode) || S_ISFIFO(Target.st_mode))
        return tcStream;
    return tcUnusable;
}

QString ReasonOf(TTargetClass AClass, const QString &APath)
{
    const QString Shown = QDir::toNativeSeparators(APath);
    switch (AClass) {
    case tcFolder:
        return Translated(CIsFolder, Shown);
    case tcLeadsNowhere:
        return Translated(CLinkLeadsNowhere, Shown);
    case tcUnusable:
        return Translated(CNotAFile, Shown);
    case tcNew:
    case tcRegular:
    case tcLinkToRegular:
    case tcStream:
        break;
    }
    return QString();
}

// A free name beside APath for a file that takes APath's name later; the process and a count make it
// differ from that of every other run, in this process and in others, until it exists.
QString SiblingWorkName(const QString &APath)
{
    static std::atomic<quint64> Count{0};
    const QFileInfo Info(APath);
    const QString Stem = Info.absolutePath() + QStringLiteral("/.") + Info.fileName() + QStringLiteral(".quillon-") +
                         QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-');
    for (;;) {
        const QString Candidate = Stem + QString::number(++Count);
        struct stat St;
        if (::lstat(QFile::encodeName(Candidate).constData(), &St) != 0 && errno == ENOENT)
            return Candidate;
    }
}

// Moves AFrom to ATo unless something stands at ATo already.
bool RenameNoReplace(const QString &AFrom, const QString &ATo)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(AFrom).constData(), AT_FDCWD, QFile::encodeName(ATo).constData(),
                       RENAME_NOREPLACE) == 0;
}

} // namespace

// ---- the export file -----------------------------------------------------------------------------------------

TfrxExportFile::TfrxExportFile() = default;

TfrxExportFile::~TfrxExportFile()
{
    if (IsOpen())
        Cancel();
}

QString TfrxExportFile::CheckTarget(const QString &APath) { return ReasonOf(Classify(APath), APath); }

void TfrxExportFile::Fail(const char *AText, const QString &AReason)
{
    throw std::runtime_error(Translated(AText, QDir::toNativeSeparators(FFileName), AReason).toStdString());
}

void TfrxExportFile::Reset()
{
    FSaveFile.reset();
    FDirect.reset();
    FDevice = nullptr;
    FKind = tkNone;
    FFileName.clear();
    FWorkName.clear();
    FTrashedAs.clear();
    FBytesWritten = 0;
}

bool TfrxExportFile::Open(const QString &AFileName, const QString &ADefaultPath, QIODevice *AStream, TReplaceMode AMode)
{
    if (IsOpen())
        Cancel();
    Reset();
    FMode = AMode;
    if (AStream) {
        FKind = tkGiven;
        FDevice = AStream;
        FFileName = AFileName;
        return true;
    }
    if (AFileName.isEmpty())
        return false;
    FFileName = AFileName;
    if (!ADefaultPath.isEmpty() && !AFileName.contains(QLatin1Char('/')))
        FFileName = QDir(ADefaultPath).filePath(AFileName);

    // A numbered name is chosen once the file is complete; what stands at the name itself does not matter.
    const TTargetClass Class = AMode == rmNumbered ? tcNew : Classify(FFileName);
    if (const QString Reason = ReasonOf(Class, FFileName); !Reason.isEmpty())
        throw std::runtime_error(Reason.toStdString());
    if (Class == tcStream) {
        auto File = std::make_unique<QFile>(FFileName);
        if (!File->open(QIODevice::WriteOnly | QIODevice::ExistingOnly))
            Fail(CCannotCreate, File->errorString());
        FKind = tkStream;
        FDevice = File.get();
        FDirect = std::move(File);
        return true;
    }
    // A save file follows a link and replaces its target; a link that goes to the trash is replaced itself, so
    // the new file is made beside it and takes the link's name once the link is gone.
    const bool Beside = (Class == tcLinkToRegular && AMode == rmTrashOld) || AMode == rmNumbered;
    FKind = AMode == rmNumbered ? tkNumbered : Beside ? tkLinkedFile : tkFile;
    FWorkName = Beside ? SiblingWorkName(FFileName) : FFileName;
    auto File = std::make_unique<QSaveFile>(FWorkName);
    if (!File->open(QIODevice::WriteOnly)) {
        const QString Reason = File->errorString();
        FKind = tkNone;
        Fail(CCannotCreate, Reason);
    }
    FDevice = File.get();
    FSaveFile = std::move(File);
    return true;
}

void TfrxExportFile::Write(const QByteArray &ABytes) { Write(ABytes.constData(), ABytes.size()); }

void TfrxExportFile::Write(const char *AData, qint64 ASize)
{
    if (!FDevice)
        Fail(CCannotWrite, QString());
    // A write that runs out of room stores what fits and gives no reason; the next write of the rest then
    // fails with the system's reason (no space left, file too large).
    for (qint64 Done = 0; Done < ASize;) {
        const qint64 Written = FDevice->write(AData + Done, ASize - Done);
        if (Written <= 0)
            Fail(CCannotWrite, FDevice->errorString());
        Done += Written;
        FBytesWritten += Written;
    }
}

void TfrxExportFile::TrashOld()
{
    const QByteArray Native = QFile::encodeName(FFileName);
    struct stat Own;
    if (::lstat(Native.constData(), &Own) != 0)
        return; // gone meanwhile: nothing to keep
    const TTargetClass Class = Classify(FFileName);
    if (Class != tcRegular && Class != tcLinkToRegular) {
        // Something else took the name since the run began; it is left alone.
        const QString Reason = ReasonOf(Class == tcStream ? tcUnusable : Class, FFileName);
        throw std::runtime_error(Reason.toStdString());
    }
    QString InTrash;
    if (!DeleteToRecycleBin(FFileName, &InTrash))
        Fail(CCannotTrash, QString());
    FTrashedAs = InTrash;
}

void TfrxExportFile::RestoreOld()
{
    if (FTrashedAs.isEmpty())
        return;
    if (RenameNoReplace(FTrashedAs, FFileName)) {
        // The trash keeps a note beside every file it holds: files/NAME goes with info/NAME.trashinfo.
        const QFileInfo InTrash(FTrashedAs);
        QFile::remove(InTrash.dir().absoluteFilePath(QStringLiteral("../info/")) + InTrash.fileName() +
                      QStringLiteral(".trashinfo"));
    }
    FTrashedAs.clear();
}

void TfrxExportFile::Commit()
{
    switch (FKind) {
    case tkNone:
        return;
    case tkGiven:
        FDevice = nullptr;
        return;
    case tkStream: {
        const bool Ok = (FDirect->flush() || FDirect->flush()) && FDirect->error() == QFileDevice::NoError;
        const QString Reason = FDirect->errorString();
        FDirect->close();
        FDirect.reset();
        FDevice = nullptr;
        if (!Ok)
            Fail(CCannotWrite, Reason);
        return;
    }
    case tkFile:
    case tkLinkedFile:
    case tkNumbered:
        break;
    }
    if (!FSaveFile)
        return;
    // Every byte is written before anything is moved, so a full disk leaves the old file where it was. A flush
    // that stores only part of the buffer gives no reason; the second one, on the rest, gives the system's.
    if (!FSaveFile->flush() && !FSaveFile->flush())
        Fail(CCannotWrite, FSaveFile->errorString());
    if (FMode == rmTrashOld)
        TrashOld();
    if (!FSaveFile->commit()) {
        const QString Reason = FSaveFile->errorString();
        FSaveFile.reset();
        FDevice = nullptr;
        RestoreOld();
        Fail(CCannotWrite, Reason);
    }
    FSaveFile.reset();
    FDevice = nullptr;
    if (FKind == tkNumbered) {
        ClaimNumberedName();
        return;
    }
    if (FKind == tkLinkedFile && !RenameNoReplace(FWorkName, FFileName)) {
        const QString Reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(FWorkName);
        RestoreOld();
        Fail(CCannotWrite, Reason);
    }
    FTrashedAs.clear();
}

// The complete file takes the first numbered name nothing holds: the rename fails on a name that exists, so
// runs that finish at the same moment each keep a name of their own.
void TfrxExportFile::ClaimNumberedName()
{
    for (qint64 N = 1;; ++N) {
        const QString Candidate = NumberedName(FFileName, N);
        if (RenameNoReplace(FWorkName, Candidate)) {
            FFileName = Candidate;
            return;
        }
        if (errno != EEXIST) {
            const QString Reason = QString::fromLocal8Bit(std::strerror(errno));
            QFile::remove(FWorkName);
            FFileName = Candidate;
            Fail(CCannotWrite, Reason);
        }
    }
}

QString TfrxExportFile::NumberedName(const QString &APath, qint64 ANumber)
{
    const qsizetype Slash = APath.lastIndexOf(QLatin1Char('/'));
    const QString Folder = APath.left(Slash + 1);
    const QString FileName = APath.mid(Slash + 1);
    const qsizetype Dot = FileName.lastIndexOf(QLatin1Char('.'));
    const QString Base = Dot < 0 ? FileName : FileName.left(Dot);
    const QString Ext = Dot < 0 ? QString() : FileName.mid(Dot);
    return Folder + Base + QLatin1Char('(') + QString::number(ANumber) + QLatin1Char(')') + Ext;
}

void TfrxExportFile::Cancel()
{
    if (FSaveFile) {
        if (FSaveFile->isOpen())
            FSaveFile->cancelWriting();
        FSaveFile.reset();
    }
    if (FDirect) {
        FDirect->close();
        FDirect.reset();
    }
    FDevice = nullptr;
}

// ---- what the writers share ----------------------------------------------------------------------------------

bool OpenExportFile(const TfrxCustomExportFilter &AFilter, std::unique_ptr<TfrxExportFile> &AFile)
{
    auto File = std::make_unique<TfrxExportFile>();
    if (!File->Open(AFilter.FileName, AFilter.DefaultPath, AFilter.Stream,
                    AFilter.ExistingFile == eefTrash    ? TfrxExportFile::rmTrashOld
                    : AFilter.ExistingFile == eefNumber ? TfrxExportFile::rmNumbered
                                                        : TfrxExportFile::rmReplace))
        return false;
    AFile = std::move(File);
    return true;
}

void FinishExportFile(const TfrxCustomExportFilter &AFilter, std::unique_ptr<TfrxExportFile> &AFile,
                      bool AOpenAfterExport)
{
    if (!AFile)
        return;
    const std::unique_ptr<TfrxExportFile> File = std::move(AFile);
    if (AFilter.RunFailed()) {
        File->Cancel();
        return;
    }
    File->Commit();
    if (AOpenAfterExport && File->OwnsFile() && !File->IsStream())
        ExecuteFile(File->FileName());
}

QChar frxLocaleListSeparator() { return FormatSettings().ListSeparator; }

void RegisterExportFileTexts()
{
    if (!LanguageManager)
        return;
    for (const char *Text : {CCannotCreate, CCannotWrite, CIsFolder, CLinkLeadsNowhere, CNotAFile, CCannotTrash})
        LanguageManager->Add(QString::fromUtf8(Text));
}
