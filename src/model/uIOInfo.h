#pragma once

// The path checks the scan asks before it creates an entry, and the list of paths that could not be
// read, each with its reason (shown by the read-error dialog after the scan).

#include <QString>

#include <exception>
#include <memory>
#include <mutex>
#include <vector>

// One path that could not be read, or a filter expression that gave up on entries.
class TExceptionInfo {
public:
    // AParam fills the reason's %s1.
    TExceptionInfo(const QString &AName, const QString &AExceptionMsg, const QString &AParam = QString());

    // The path as the scan passed it, bytes of a name that are not UTF-8 shown as \xNN.
    const QString &Name() const { return FName; }
    // The reason in the language now chosen (stored in German, translated when read).
    QString ExceptionMsg() const;
    // The reason as stored.
    const QString &GermanExceptionMsg() const { return FExceptionMsg; }

private:
    QString FName;
    QString FExceptionMsg;
    QString FParam;
};

// The reasons, in the order the checks test them; the last two name what "unknown" would hide.
enum TIOErrorKind {
    ioePathTooLong,
    ioeInvalidChars,
    ioeFormatNotSupported,
    ioePathNotFound,
    ioeFileNotFound,
    ioeUnknown,
    ioeAccessDenied,
    ioeOutOfMemory,
};

class TIOReader {
public:
    TIOReader();
    ~TIOReader();
    TIOReader(const TIOReader &) = delete;
    TIOReader &operator=(const TIOReader &) = delete;

    // True when the existence test completes, whether the file exists or not; false (and the path
    // recorded with its reason) when the test fails with an error.
    bool IsValidFilePathParam(const QString &APath);
    // The same for a path whose existence test the caller has run already (the folder walk stats
    // every file it lists): AError is that test's errno, 0 when it succeeded.
    bool IsValidFilePathParam(const QString &APath, int AError);
    // True when the folder exists; false without a record when it does not; false with a record
    // when the test fails with an error.
    bool IsValidFolderPathParam(const QString &APath);
    // The same, telling the two refusals apart: AGone is set when the test completed and found no folder there
    // (nothing, or something else now), so that a caller who has seen one there can name what it loses.
    bool IsValidFolderPathParam(const QString &APath, bool &AGone);

    // Records a path that the scan cannot read.
    void Add(const QString &AName, TIOErrorKind AKind);
    // Records a path that failed with the system's error number AErrno. An error that only means "not
    // there (any more)" is not recorded.
    void AddError(const QString &AName, int AErrno);
    // Records an entry that was listed but had gone when it was to be read (a folder or a file), with the reason
    // the system gives for a path that is not there.
    void AddVanished(const QString &AName, bool AFolder);
    // Records a path whose reading raised AError, with the error's own text as the reason.
    void AddException(const QString &AName, std::exception_ptr AError);
    // Records an entry made elsewhere (TooComplexExpression, InvalidExpression).
    void Add(const TExceptionInfo &AInfo);
    // The entry for a filter criterion whose regular expression gave up on ACount entries (they counted as
    // not matching): the expression, and the reason with the count.
    static TExceptionInfo TooComplexExpression(const QString &AExpression, int ACount);
    // The entry for a filter criterion whose regular expression does not compile (it matches nothing): the
    // expression, and the reason with PCRE2's own words for the fault.
    static TExceptionInfo InvalidExpression(const QString &AExpression, const QString &AReason);

    // The recorded paths in recording order. The scan thread appends while it runs; read them after.
    int Count() const;
    // Null for an index out of range. The entry lives until Clear.
    const TExceptionInfo *Items(int AIndex) const;
    // Only the read-error dialog's close button empties the list.
    void Clear();

    // The stored (German) reason text of a kind.
    static QString ReasonText(TIOErrorKind AKind);

private:
    // False (with the kind) when the path text cannot name a file at all.
    static bool CheckText(const QString &APath, TIOErrorKind &AKind);
    // The text and existence tests shared by the file and folder checks; records a failure.
    bool TestPath(const QString &APath, bool &AExists, bool &AIsFolder);
    static TIOErrorKind KindOfErrno(int AErrno);
    void AddReason(const QString &AName, const QString &AReason);

    mutable std::mutex FLock;
    std::vector<std::unique_ptr<TExceptionInfo>> FList;
};

extern TIOReader *IOReader;

// Registers the reason texts, then creates IOReader.
void CreateIOReader();
void FreeIOReader();
