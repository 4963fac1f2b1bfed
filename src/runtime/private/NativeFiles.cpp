/*
 * Path and file helpers for the trash and the export's commit; each call that fails hands back
 * errno straight away.
 */
#include "private/NativeFiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

QByteArray ParentOf(const QByteArray &APath)
{
    const qsizetype Slash = APath.lastIndexOf('/');
    // For example, "a" gives ".", "/a" gives "/" and "/a/b" gives "/a".
    if (Slash < 0)
        return QByteArrayLiteral(".");
    return Slash == 0 ? QByteArrayLiteral("/") : APath.left(Slash);
}

int WriteAll(int AFd, const char *AData, qint64 ASize)
{
    for (qint64 Done = 0; Done < ASize;) {
        const ssize_t Written = ::write(AFd, AData + Done, size_t(ASize - Done));
        if (Written < 0) {
            // An interrupted write retries the same remaining bytes.
            if (errno == EINTR)
                continue;
            return errno;
        }
        Done += Written;
    }
    return 0;
}

int RenameNoReplace(const QByteArray &AFrom, const QByteArray &ATo)
{
    return ::renameat2(AT_FDCWD, AFrom.constData(), AT_FDCWD, ATo.constData(), RENAME_NOREPLACE) == 0 ? 0 : errno;
}
