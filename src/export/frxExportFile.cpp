#include "frxExportFile.h"

#include "QEM.RTL.FormatSettings.h"
#include "QEM.RTL.IO.NameLock.h"
#include "QEM.RTL.IO.NativeFiles.h"
#include "QEM.RTL.IO.Utils.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"
#include "ReportExportFilter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
const char *const CCannotTrash = "Die vorhandene Datei %s1 konnte nicht in den Papierkorb verschoben werden: %s2";
const char *const CWaitingForTurn =
    "Ein anderer Export an denselben Ort wie %s1 läuft gerade; dieser Export wartet, bis er fertig ist.";
const char *const CTurnNotCome = "Die Datei %s1 konnte nicht geschrieben werden: Ein anderer Export an denselben Ort "
                                 "ist nach %s2 Sekunden noch nicht fertig.";
const char *const CWithoutLock = "Die Datei %s1 wird ohne Sperre gegen gleichzeitige Exporte geschrieben: %s2";
const char *const CNotPrivateFolder = "%s1 ist kein privater Ordner des Benutzers.";
const char *const CNotOwnFile = "%s1 ist keine eigene Datei des Benutzers.";
const char *const CLateFileKept = "Eine Datei, die zugleich nach %s1 exportiert wurde, konnte nicht in den "
                                  "Papierkorb verschoben werden und liegt jetzt unter %s2.";

QString Translated(const char *AText, const QString &AParam1, const QString &AParam2 = QString())
{
    const QString Text = QString::fromUtf8(AText);
    if (LanguageManager)
        return LanguageManager->GetWithParam(Text, AParam1, AParam2);
    return QString(Text).replace(QLatin1String("%s1"), AParam1).replace(QLatin1String("%s2"), AParam2);
}

// The links the system follows in one path before it gives up (ELOOP).
constexpr int CLinkChainLimit = 40;
// Runs that finish at the same moment may each find the target free and then taken by another, or find the old
// file replaced by another run's export before it reaches the trash: a commit looks at the target anew that many
// times before it gives up. Each race lost is another run's commit done.
constexpr int CRaceTries = 64;

enum TTargetClass { tcNew, tcRegular, tcLinkToRegular, tcStream, tcFolder, tcLeadsNowhere, tcUnusable };

// Whether a chain of links passes through a process's file-descriptor folder (/dev/stdout leads to
// /proc/self/fd/1): what stands behind it is an open stream of a process, written to as it is, even when it
// is a regular file that a shell redirected.
bool IsProcessFileLink(QByteArray APath)
{
    for (int Step = 0; Step < CLinkChainLimit; ++Step) {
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

// Whether a file made without a name can be given one later: it is named through /proc.
bool CanNameUnnamedFiles()
{
    static const bool Can = ::access("/proc/self/fd", X_OK) == 0;
    return Can;
}

constexpr qsizetype CBufferSize = 64 * 1024;

std::function<void(TExportNotice, const QString &)> &TurnNotice()
{
    static std::function<void(TExportNotice, const QString &)> Notice;
    return Notice;
}

void TellAboutTurn(TExportNotice AKind, const QString &AText = QString())
{
    if (TurnNotice()) {
        TurnNotice()(AKind, AText);
    } else if (!AText.isEmpty()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(AText));
        std::fflush(stderr);
    }
}

// Why no place for the locks served, place by place.
QString RefusalsText(const QList<TNameLock::TRefusal> &ARefusals)
{
    QStringList Reasons;
    for (const TNameLock::TRefusal &Refusal : ARefusals) {
        const QString Place = QDir::toNativeSeparators(QFile::decodeName(Refusal.Path));
        switch (Refusal.Kind) {
        case TNameLock::rkNotPrivateFolder:
            Reasons << Translated(CNotPrivateFolder, Place);
            break;
        case TNameLock::rkNotOwnFile:
            Reasons << Translated(CNotOwnFile, Place);
            break;
        case TNameLock::rkSystemError:
            Reasons << Place + QStringLiteral(": ") + qt_error_string(Refusal.Error) + QLatin1Char('.');
            break;
        }
    }
    return Reasons.join(QLatin1Char(' '));
}

} // namespace

void SetExportWaitNotice(std::function<void(TExportNotice, const QString &)> ANotice)
{
    TurnNotice() = std::move(ANotice);
}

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

void TfrxExportFile::FailErrno(const char *AText, int AErrno) { Fail(AText, qt_error_string(AErrno)); }

int TfrxExportFile::Step(TStep AStep)
{
    if (!FStepHook)
        return 0;
    const int Answer = FStepHook(AStep);
    if (Answer == CKilled)
        throw TKilled();
    return Answer;
}

void TfrxExportFile::Reset()
{
    Close();
    FDirect.reset();
    FDevice = nullptr;
    FKind = tkNone;
    FOpen = false;
    FFileName.clear();
    FPlace.clear();
    FWorkName.clear();
    FBuffer.clear();
    FWriteFailed = false;
    FFailure.clear();
    FTrash = TTrashEntry();
    FBytesWritten = 0;
    FKeepsOwnMode = false;
    FPrivateWhileWritten = false;
    FFinalMode = 0;
}

void TfrxExportFile::Close()
{
    if (FFd >= 0)
        ::close(FFd);
    FFd = -1;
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
        FOpen = true;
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
        FOpen = true;
        return true;
    }
    FPlace = QFile::encodeName(QDir::cleanPath(QFileInfo(FFileName).absoluteFilePath()));
    // Replacing a link to a file writes the file it leads to; a link that goes to the trash is replaced itself.
    if (Class == tcLinkToRegular && AMode == rmReplace) {
        char Resolved[PATH_MAX];
        if (::realpath(FPlace.constData(), Resolved))
            FPlace = Resolved;
    }
    // The new file is made with the rights it is to have, so that the umask and a default ACL of the folder narrow
    // them as they do for any new file: the rights of the file it replaces where that is the user's own, else the
    // usual ones. Another user's file passes nothing on, neither its rights nor its set-ID bits.
    mode_t Mode = 0666;
    struct stat Old;
    if (AMode != rmNumbered && ::stat(FPlace.constData(), &Old) == 0 && S_ISREG(Old.st_mode) &&
        Old.st_uid == ::geteuid()) {
        Mode = Old.st_mode & 0777;
        FKeepsOwnMode = true;
    }
    FKind = AMode == rmNumbered ? tkNumbered : tkFile;
    CreateFile(ParentOf(FPlace), Mode);
    FOpen = true;
    return true;
}

void TfrxExportFile::CreateFile(const QByteArray &AFolder, mode_t AMode)
{
    int Error = Step(stCreate);
    if (!Error && !CanNameUnnamedFiles())
        Error = EOPNOTSUPP;
    if (!Error)
        Error = NativeCalls().OpenUnnamed(AFolder.constData(), AMode, FFd);
    // A file system that cannot make a file without a name (NFS, FUSE, vfat, CIFS): the file is written under a
    // hidden work name beside the target instead, and a run killed before it ends leaves that file behind.
    if (Error == EOPNOTSUPP || Error == EISDIR)
        Error = ClaimWorkName(
            FPlace,
            [this, AMode](const QByteArray &AName) {
                FFd = ::open(AName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, AMode);
                return FFd < 0 ? errno : 0;
            },
            FWorkName);
    if (Error) {
        FFd = -1;
        FKind = tkNone;
        FailErrno(CCannotCreate, Error);
    }
    struct stat Made;
    FFinalMode = FKeepsOwnMode || ::fstat(FFd, &Made) != 0 ? AMode : Made.st_mode & 07777;
    // A file with a name is the user's alone while it is written; it gets its rights back before it takes the
    // target's name.
    if (!FWorkName.isEmpty())
        FPrivateWhileWritten = NativeCalls().Fchmod(FFd, FFinalMode & 0700) == 0;
}

void TfrxExportFile::Write(const QByteArray &ABytes) { Write(ABytes.constData(), ABytes.size()); }

void TfrxExportFile::Write(const char *AData, qint64 ASize)
{
    if (FWriteFailed)
        return;
    if (!FOpen)
        Fail(CCannotWrite, QString());
    try {
        if (FFd >= 0) {
            if (FBuffer.size() + ASize > CBufferSize) {
                FlushBuffer();
                if (ASize >= CBufferSize) {
                    WriteOut(AData, ASize);
                    FBytesWritten += ASize;
                    return;
                }
            }
            FBuffer.append(AData, ASize);
            FBytesWritten += ASize;
            return;
        }
        // A write that runs out of room stores what fits and gives no reason; the next write of the rest then
        // fails with the system's reason (no space left, file too large).
        for (qint64 Done = 0; Done < ASize;) {
            const qint64 Written = FDevice->write(AData + Done, ASize - Done);
            if (Written <= 0)
                Fail(CCannotWrite, FDevice->errorString());
            Done += Written;
            FBytesWritten += Written;
        }
    } catch (const std::runtime_error &E) {
        // Told once: the rest of the run writes nothing, and a commit fails with the same error.
        FWriteFailed = true;
        FFailure = E.what();
        throw;
    }
}

void TfrxExportFile::WriteOut(const char *AData, qint64 ASize)
{
    if (const int Error = WriteAll(FFd, AData, ASize))
        FailErrno(CCannotWrite, Error);
}

void TfrxExportFile::FlushBuffer()
{
    if (FBuffer.isEmpty())
        return;
    const QByteArray Pending = std::move(FBuffer);
    FBuffer = QByteArray();
    WriteOut(Pending.constData(), Pending.size());
}

void TfrxExportFile::Commit()
{
    if (!FOpen)
        return;
    if (FWriteFailed) {
        Cancel();
        throw std::runtime_error(FFailure);
    }
    switch (FKind) {
    case tkNone:
        return;
    case tkGiven:
        FDevice = nullptr;
        FOpen = false;
        return;
    case tkStream: {
        const bool Ok = (FDirect->flush() || FDirect->flush()) && FDirect->error() == QFileDevice::NoError;
        const QString Reason = FDirect->errorString();
        FDirect->close();
        FDirect.reset();
        FDevice = nullptr;
        FOpen = false;
        if (!Ok)
            Fail(CCannotWrite, Reason);
        return;
    }
    case tkFile:
    case tkNumbered:
        break;
    }
    // Held from the first look at the target until the commit has ended, taken back steps included.
    TNameLock Turn;
    try {
        // Every byte is on the disk before any name changes, so a full disk or a kill leaves the old file where
        // it was.
        FlushBuffer();
        int Error = Step(stSync);
        if (!Error && ::fdatasync(FFd) != 0)
            Error = errno;
        if (Error)
            FailErrno(CCannotWrite, Error);
        // The rights it is to have, where the system did not give them at its making: the user's own old file's
        // (the umask may have narrowed them), or those a private work file had. Where the file system sets no
        // rights (FAT through FUSE), the file keeps what it has.
        if (FKeepsOwnMode || FPrivateWhileWritten)
            NativeCalls().Fchmod(FFd, FFinalMode);
        // A file with a work name is renamed from here on, and where the rename is a link and an unlink (NFS),
        // unlinking an open file would leave a ".nfs…" file behind.
        if (!FWorkName.isEmpty())
            Close();
        TakeTurn(Turn);
        if (FKind == tkNumbered)
            CommitNumbered();
        else
            CommitFixedName();
    } catch (const TKilled &) {
        // As after a kill: whatever is on the disk stays as it is.
        Close();
        FWorkName.clear();
        FOpen = false;
        throw;
    } catch (...) {
        Cancel();
        throw;
    }
    Close();
    FTrash = TTrashEntry();
    FOpen = false;
}

void TfrxExportFile::TakeTurn(TNameLock &ATurn)
{
    // Two runs that commit to one folder at the same time could otherwise each see the target as it was before the
    // other: where the file system can neither swap two names nor refuse to replace one, one export would be lost.
    // The turn is the folder's, not the name's, so that every spelling of one file (in another letter case on a
    // file system that ignores it), and every numbered name, shares it.
    const QString Shown = QDir::toNativeSeparators(FFileName);
    bool Told = false;
    const auto Waiting = [&Shown, &Told] {
        Told = true;
        TellAboutTurn(enWaiting, Translated(CWaitingForTurn, Shown));
    };
    const TNameLock::TResult Result = ATurn.Take(ParentOf(FPlace), Waiting);
    if (Told)
        TellAboutTurn(enWaitOver);
    switch (Result) {
    case TNameLock::nlHeld:
        return;
    case TNameLock::nlTimedOut:
        Fail(CTurnNotCome, QString::number((NameLockSettings().GiveUpAfterMs + 999) / 1000));
    case TNameLock::nlUnavailable:
        TellAboutTurn(enWithoutTurn, Translated(CWithoutLock, Shown, RefusalsText(ATurn.Refusals())));
        return;
    }
}

int TfrxExportFile::NameNewFile(const QByteArray &AName)
{
    if (const int Error = Step(stLinkNew))
        return Error;
    if (FWorkName.isEmpty())
        return LinkUnnamedNoReplace(FFd, AName);
    const int Error = RenameNoReplace(FWorkName, AName);
    if (!Error)
        FWorkName.clear();
    return Error;
}

void TfrxExportFile::CommitFixedName()
{
    for (int Attempt = 1;; ++Attempt) {
        struct stat Seen;
        bool Occupied = NativeCalls().Lstat(FPlace.constData(), Seen) == 0;
        if (Occupied && FMode == rmTrashOld) {
            const TOldFile Old = TrashOld(Seen);
            if (Old == ofReplaced) {
                if (Attempt >= CRaceTries)
                    FailErrno(CCannotTrash, ENOENT);
                continue;
            }
            Occupied = Old == ofKept;
        }
        if (Occupied)
            break;
        // Nothing stands at the target: the new file takes the name at once. Should another run's file have
        // arrived meanwhile, that one is the old file now.
        const int Error = NameNewFile(FPlace);
        if (!Error)
            return;
        if (Error != EEXIST || Attempt >= CRaceTries) {
            UndoTrash();
            FailErrno(CCannotWrite, Error);
        }
    }
    // The old file stays at the target until the new one takes its place in one rename; a work name exists for
    // that moment only (a run killed just then leaves it beside the target).
    if (FWorkName.isEmpty()) {
        QByteArray Work;
        if (const int Error = ClaimWorkName(
                FPlace, [this](const QByteArray &AName) { return NameNewFile(AName); }, Work)) {
            UndoTrash();
            FailErrno(CCannotWrite, Error);
        }
        FWorkName = Work;
    }
    int Error = Step(stReplace);
    if (!Error)
        Error = ReplaceOld();
    if (Error) {
        UndoTrash();
        FailErrno(CCannotWrite, Error);
    }
    FWorkName.clear();
}

int TfrxExportFile::ReplaceOld()
{
    TNativeCalls &Calls = NativeCalls();
    if (FMode != rmTrashOld || FTrash.IsEmpty() || FTrash.Moved())
        return Calls.Rename(FWorkName.constData(), FPlace.constData());
    // The old file is in the trash (linked or copied) and still at the target. Another program may have put a file
    // there since: the new file and the target swap their files in one step, so that whatever stood at the target
    // is seen afterwards under the work name, and a file that is not the trashed one goes to the trash as well. A
    // file system that cannot swap names (NFS, FUSE) replaces the target, and with it such a file; this program's
    // own runs take turns, so only another machine's or another program's file can meet that.
    for (int Attempt = 1;; ++Attempt) {
        int Error = Calls.Exchange(FWorkName.constData(), FPlace.constData());
        if (RenameFlagsRefused(Error))
            return Calls.Rename(FWorkName.constData(), FPlace.constData());
        if (Error == ENOENT) {
            // The target went away after the old file was trashed: its name is free, and taken as a new one.
            Error = RenameNoReplace(FWorkName, FPlace);
            if (Error == EEXIST && Attempt < CRaceTries)
                continue;
            return Error;
        }
        if (Error)
            return Error;
        break;
    }
    struct stat Replaced;
    if (Calls.Lstat(FWorkName.constData(), Replaced) == 0 && FTrash.IsTrashedFile(Replaced)) {
        Calls.Unlink(FWorkName.constData());
        return 0;
    }
    TTrashEntry Late;
    const int Error = PutIntoTrashAs(FWorkName, FPlace, Late);
    if (!Error)
        return 0;
    // It cannot go to the trash: the two swap back, so that it stands at the target again, and the run fails.
    if (Calls.Exchange(FWorkName.constData(), FPlace.constData()) == 0) {
        UndoTrash();
        FailErrno(CCannotTrash, Error);
    }
    // Not even that: the new export stands at the target and the other file under the work name, which the run
    // names as it fails.
    const QString Kept = QDir::toNativeSeparators(QFile::decodeName(FWorkName));
    FWorkName.clear();
    throw std::runtime_error(Translated(CLateFileKept, QDir::toNativeSeparators(FFileName), Kept).toStdString());
}

TfrxExportFile::TOldFile TfrxExportFile::TrashOld(const struct stat &ASeen)
{
    const TTargetClass Class = Classify(QFile::decodeName(FPlace));
    if (Class == tcNew)
        return ofGone; // gone meanwhile: nothing to keep
    if (Class != tcRegular && Class != tcLinkToRegular) {
        // Something else took the name since the run began; it is left alone.
        const QString Reason = ReasonOf(Class == tcStream ? tcUnusable : Class, FFileName);
        throw std::runtime_error(Reason.toStdString());
    }
    // The old file stays at the target, a hard link of it in the trash (a copy where the file system has no hard
    // links), until the new file replaces it in one rename. When its note or its copy cannot be written (a full
    // disk), nothing is trashed.
    const auto Hook = [this](TTrashStep AStep) {
        return Step(AStep == tsNote ? stTrashInfo : AStep == tsFile ? stTrashOld : stTrashCopy);
    };
    const int Error = PutIntoTrash(FPlace, true, FTrash, Hook, &ASeen);
    if (Error == ENOENT) {
        // The old file went away since it was looked at: another run took it to the trash, and may have put its
        // own export in its place already.
        struct stat Now;
        const int Gone = NativeCalls().Lstat(FPlace.constData(), Now);
        if (Gone == ENOENT)
            return ofGone;
        if (Gone == 0 && !SameFile(Now, ASeen))
            return ofReplaced;
    }
    if (Error)
        FailErrno(CCannotTrash, Error);
    return FTrash.Moved() ? ofMoved : ofKept;
}

void TfrxExportFile::UndoTrash() { TakeBackFromTrash(FTrash); }

// The complete file takes the first numbered name nothing holds: the link fails on a name that exists, so runs
// that finish at the same moment each keep a name of their own, and no other name of the file ever exists.
void TfrxExportFile::CommitNumbered()
{
    const QString Base = QFile::decodeName(FPlace);
    int Error = EEXIST;
    for (qint64 N = 1; Error == EEXIST && N <= CFreeNameTries; ++N) {
        FFileName = NumberedName(Base, N);
        Error = NameNewFile(QFile::encodeName(FFileName));
    }
    if (Error)
        FailErrno(CCannotWrite, Error);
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
    Close();
    if (!FWorkName.isEmpty()) {
        ::unlink(FWorkName.constData());
        FWorkName.clear();
    }
    FBuffer.clear();
    if (FDirect) {
        FDirect->close();
        FDirect.reset();
    }
    FDevice = nullptr;
    FOpen = false;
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
    for (const char *Text :
         {CCannotCreate, CCannotWrite, CIsFolder, CLinkLeadsNowhere, CNotAFile, CCannotTrash, CWaitingForTurn,
          CTurnNotCome, CWithoutLock, CNotPrivateFolder, CNotOwnFile, CLateFileKept})
        LanguageManager->Add(QString::fromUtf8(Text));
}
