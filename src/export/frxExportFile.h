#pragma once

// The target every writer writes its file through, and the start and end of a writer's run on it.

#include "QEM.RTL.IO.Trash.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include <sys/types.h>

class QFile;
class QIODevice;
class TNameLock;

// One export's target file. A regular file is written without a name in the target's folder and takes the name
// only when Commit succeeds, so a run that fails, is cancelled or is killed leaves no partial file and keeps the old
// one. A FIFO or character device (also behind /dev/stdout or another process file link) is written to directly. A
// stream that the caller gives is written as it is. Errors are thrown as std::runtime_error with a translated text
// that names the file and the system's reason.
class TfrxExportFile final {
public:
    // What happens to a file that already stands at the target once the new one is complete.
    enum TReplaceMode {
        rmReplace,  // the new file takes its place
        rmTrashOld, // the old file goes to the trash (a link to a file: the link itself, never its target)
        rmNumbered, // the new file takes the first free name "name(n).ext", n = 1, 2, ..., never one another file holds
    };

    // The steps by which a regular file becomes the export, in the order they are taken. Whatever step a run is
    // killed after, the target holds a complete file, the old or the new one, and the old one is at most also in
    // the trash, with its note. Runs of this program on one machine that export to one folder take turns from the
    // first look at the target on (stTrashInfo, stLinkNew) to the end of the commit.
    enum TStep {
        stCreate,    // Open: the new file is made, without a name (or under a hidden work name where the file system
                     // cannot make one without), in the target's folder
        stSync,      // Commit: the new file's bytes are written out and synced to the disk
        stTrashInfo, // an old file at the target (rmTrashOld): its note is written into the trash and synced
        stTrashOld,  // the old file is hard-linked into the trash and stays at the target as well
        stTrashCopy, // where the file system refuses hard links: the old file is copied into the trash instead
        stLinkNew,   // the new file takes a name: the target where nothing stands, the numbered name, or a work
                     // name beside the target
        stReplace,   // the work name is renamed over the target, in one step
    };
    // A step hook's answer that ends the run at that step as a kill would: nothing after it is done and nothing is
    // cleaned up. Any other non-zero answer is an error number that the step fails with, as its system call would.
    static constexpr int CKilled = -1;
    using TStepHook = std::function<int(TStep)>;
    // Thrown by a step whose hook answered CKilled.
    struct TKilled {};

    TfrxExportFile();
    // Cancels a run that was neither committed nor cancelled.
    ~TfrxExportFile();
    TfrxExportFile(const TfrxExportFile &) = delete;
    TfrxExportFile &operator=(const TfrxExportFile &) = delete;

    // For tests: called before each step of a regular file's export (set it before Open).
    void SetStepHook(TStepHook AHook) { FStepHook = std::move(AHook); }

    // Opens AStream when given, else AFileName (prefixed with ADefaultPath when it names no folder). False
    // without a file name and stream: nothing to export. Throws when the target cannot take an export (a
    // folder, a block device, a socket, a link that leads nowhere) or the file cannot be created.
    bool Open(const QString &AFileName, const QString &ADefaultPath = QString(), QIODevice *AStream = nullptr,
              TReplaceMode AMode = rmReplace);
    // Throws when the bytes could not be written. After that the file takes no more bytes and throws no more (the
    // error has been told once); a commit then fails with the same error.
    void Write(const QByteArray &ABytes);
    void Write(const char *AData, qint64 ASize);
    // Completes the run: a regular file takes its name (with rmTrashOld the old file goes to the trash as it is
    // replaced; with rmNumbered the first numbered name that no other file holds at that moment); a FIFO or device
    // is flushed and closed. Throws when that fails: the old file then stays where it was, and nothing of the new
    // one is left, in its folder or in the trash.
    void Commit();
    // Drops the run: a regular file's new contents are discarded (the old file stays). What already went
    // into a FIFO, device or given stream cannot be taken back. Never throws.
    void Cancel();

    bool IsOpen() const { return FOpen; }
    // The bytes written since Open.
    qint64 BytesWritten() const { return FBytesWritten; }
    // True for a FIFO or character device: the bytes go straight to it, nothing is replaced.
    bool IsStream() const { return FKind == tkStream; }
    // True when the target was opened by its name, false for a stream the caller gave.
    bool OwnsFile() const { return FKind != tkNone && FKind != tkGiven; }
    // The target; with rmNumbered the numbered name once Commit has claimed it.
    QString FileName() const { return FFileName; }

    // Why APath cannot take an export (translated), or an empty text when it can: it does not exist yet, or
    // it is a regular file, a link to one, a FIFO or a character device.
    static QString CheckTarget(const QString &APath);
    // "dir/name(n).ext" of "dir/name.ext" (the extension after the name's last dot, if any).
    static QString NumberedName(const QString &APath, qint64 ANumber);

private:
    enum TKind {
        tkNone,
        tkFile,     // a regular file, written without a name (or under a work name) and then linked or renamed
        tkNumbered, // the same, taking the first free numbered name
        tkStream,   // a FIFO or character device, written directly
        tkGiven,    // the caller's stream
    };

    [[noreturn]] void Fail(const char *AText, const QString &AReason);
    [[noreturn]] void FailErrno(const char *AText, int AErrno);
    // Asks the hook about a step: 0 to take it, else the error number it fails with; throws TKilled.
    int Step(TStep AStep);
    void Reset();
    // Makes the new file in AFolder with the rights AMode (which the umask and a default ACL narrow).
    void CreateFile(const QByteArray &AFolder, mode_t AMode);
    void WriteOut(const char *AData, qint64 ASize);
    void FlushBuffer();
    // Waits for this run's turn at the target's folder (see TNameLock); throws when another run keeps it too long.
    void TakeTurn(TNameLock &ATurn);
    void CommitFixedName();
    void CommitNumbered();
    enum TOldFile {
        ofGone,     // nothing stands at the target any more
        ofKept,     // a hard link of the old file is in the trash; the file still stands at the target
        ofMoved,    // the old file was moved into the trash
        ofReplaced, // another file took the target's name meanwhile (another run's export): look again
    };
    // Puts the old file at the target, the one ASeen describes, into the trash: by a hard link where the file
    // system has them, else as a copy.
    TOldFile TrashOld(const struct stat &ASeen);
    // Gives the new file, under its work name, the target's name, over the old file there.
    int ReplaceOld();
    // Takes back what TrashOld did, after a later step failed.
    void UndoTrash();
    // Gives the complete new file the name AName unless something stands there.
    int NameNewFile(const QByteArray &AName);
    void Close();

    TKind FKind = tkNone;
    TReplaceMode FMode = rmReplace;
    QString FFileName;
    QByteArray FPlace;    // the name the new file takes: the target, or the file a followed link leads to
    QByteArray FWorkName; // the new file's name while it is written, where it could not be made without one
    int FFd = -1;
    QByteArray FBuffer;
    bool FWriteFailed = false;
    std::string FFailure; // the error of the write that failed
    bool FOpen = false;
    std::unique_ptr<QFile> FDirect;
    QIODevice *FDevice = nullptr;
    TTrashEntry FTrash; // where the old file went in the trash during Commit
    TStepHook FStepHook;
    qint64 FBytesWritten = 0;
    bool FKeepsOwnMode = false;        // the new file takes the rights of the user's own file it replaces
    bool FPrivateWhileWritten = false; // a work file with a name, the user's alone until it is committed
    mode_t FFinalMode = 0;             // the rights the new file is to have once it takes its name
};

class TfrxCustomExportFilter;

// What a commit tells about its turn (see TNameLock).
enum TExportNotice {
    enWaiting,     // it waits for another run's commit to the same place; the text says so
    enWaitOver,    // that wait has ended, with the turn or without it (no text): what was shown before comes back
    enWithoutTurn, // it commits without a turn, since no place for the locks serves; the text says why
};
// Where a commit tells about its turn: standard error until a window sets its own place (an empty function puts
// standard error back).
void SetExportWaitNotice(std::function<void(TExportNotice, const QString &)> ANotice);

// Opens a writer's target with the filter's file name, default folder, stream and replace rule.
bool OpenExportFile(const TfrxCustomExportFilter &AFilter, std::unique_ptr<TfrxExportFile> &AFile);

// Ends a writer's file: commits it when the run went well, cancels it when the run failed or was stopped.
// After a commit, and when asked, opens a file the writer created itself (not a stream, FIFO or device) with
// its default program. AFile is empty afterwards, also when committing throws.
void FinishExportFile(const TfrxCustomExportFilter &AFilter, std::unique_ptr<TfrxExportFile> &AFile,
                      bool AOpenAfterExport);

// The list separator of the locale: ";" where the decimal separator is ",", else ",".
QChar frxLocaleListSeparator();

void RegisterExportFileTexts();
