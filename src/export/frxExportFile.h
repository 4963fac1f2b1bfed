#pragma once

// The target every writer writes its file through, and the start and end of a writer's run on it.

#include <QByteArray>
#include <QChar>
#include <QString>

#include <memory>

class QFile;
class QIODevice;
class QSaveFile;

// One export's target file. A regular file is written beside its name and takes the name only when Commit
// succeeds, so a run that fails, is cancelled or is killed leaves no partial file and keeps the old one. A FIFO
// or character device (also behind /dev/stdout or another process file link) is written to directly. A stream
// that the caller gives is written as it is. Errors are thrown as std::runtime_error with a translated text
// that names the file and the reason.
class TfrxExportFile final {
public:
    // What happens to a file that already stands at the target once the new one is complete.
    enum TReplaceMode {
        rmReplace,  // the new file takes its place
        rmTrashOld, // the old file goes to the trash first (a link to a file: the link itself, never its target)
        rmNumbered, // the new file takes the first free name "name(n).ext", n = 1, 2, ..., claimed atomically
    };

    TfrxExportFile();
    // Cancels a run that was neither committed nor cancelled.
    ~TfrxExportFile();
    TfrxExportFile(const TfrxExportFile &) = delete;
    TfrxExportFile &operator=(const TfrxExportFile &) = delete;

    // Opens AStream when given, else AFileName (prefixed with ADefaultPath when it names no folder). False
    // without a file name and stream: nothing to export. Throws when the target cannot take an export (a
    // folder, a block device, a socket, a link that leads nowhere) or the file cannot be created.
    bool Open(const QString &AFileName, const QString &ADefaultPath = QString(), QIODevice *AStream = nullptr,
              TReplaceMode AMode = rmReplace);
    // Throws when the bytes could not be written.
    void Write(const QByteArray &ABytes);
    void Write(const char *AData, qint64 ASize);
    // Completes the run: a regular file takes its name (the old file goes to the trash first with
    // rmTrashOld; with rmNumbered the first numbered name that no other file holds at that moment); a FIFO or device is
    // flushed and closed. Throws when that fails: the old file then stays where it was and no part of the new one is
    // left.
    void Commit();
    // Drops the run: a regular file's new contents are discarded (the old file stays). What already went
    // into a FIFO, device or given stream cannot be taken back. Never throws.
    void Cancel();

    bool IsOpen() const { return FDevice != nullptr; }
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
        tkFile,       // a new or regular file, written through a save file at its own name
        tkLinkedFile, // a link to a regular file that goes to the trash: written beside the link
        tkNumbered,   // a new file written beside the name, taking the first free numbered name
        tkStream,     // a FIFO or character device, written directly
        tkGiven,      // the caller's stream
    };

    [[noreturn]] void Fail(const char *AText, const QString &AReason);
    void Reset();
    void TrashOld();
    void RestoreOld();
    void ClaimNumberedName();

    TKind FKind = tkNone;
    TReplaceMode FMode = rmReplace;
    QString FFileName;
    QString FWorkName; // where the save file writes (differs from FFileName for tkLinkedFile)
    std::unique_ptr<QSaveFile> FSaveFile;
    std::unique_ptr<QFile> FDirect;
    QIODevice *FDevice = nullptr;
    QString FTrashedAs; // where the old file went in the trash during Commit
    qint64 FBytesWritten = 0;
};

class TfrxCustomExportFilter;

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
