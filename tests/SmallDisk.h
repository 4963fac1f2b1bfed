#pragma once

// A small file system for tests that need a disk that fills up: a tmpfs mounted in a mount namespace of a shell
// script's own (unshare), so no root is needed where the kernel lets users make namespaces, and nothing outside
// the script sees it. Where that cannot be had, the test skips.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct TSmallDiskRun {
    bool Available = false; // false: no such file system could be made here
    int ExitCode = -1;      // the script's
    QByteArray StdOut;
    QByteArray StdErr;
};

// Mounts a tmpfs with the mount options AOptions (such as "size=64k") at AMount, then runs AScript under sh with
// AMount as $1 and AArguments after it. Whatever the script wants to keep it copies out of the mount: the mount is
// gone when the script ends.
inline TSmallDiskRun RunOnSmallDisk(const QString &AMount, const QString &AOptions, const QString &AScript,
                                    const QStringList &AArguments = {},
                                    const QProcessEnvironment &AEnvironment = QProcessEnvironment::systemEnvironment())
{
    constexpr int CNoDisk = 77;
    TSmallDiskRun Result;
    QProcess Script;
    Script.setProcessEnvironment(AEnvironment);
    Script.start(
        QStringLiteral("unshare"),
        QStringList{QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                    QStringLiteral("sh"), QStringLiteral("-c"),
                    QStringLiteral("mount -t tmpfs -o \"$0\" tmpfs \"$1\" 2>/dev/null || exit %1\n").arg(CNoDisk) +
                        AScript,
                    AOptions, AMount} +
            AArguments);
    if (!Script.waitForStarted() || !Script.waitForFinished(120000)) {
        Script.kill();
        Script.waitForFinished();
        return Result;
    }
    Result.ExitCode = Script.exitStatus() == QProcess::NormalExit ? Script.exitCode() : -1;
    Result.StdOut = Script.readAllStandardOutput();
    Result.StdErr = Script.readAllStandardError();
    // unshare itself fails when the kernel refuses the namespace.
    Result.Available = Result.ExitCode != CNoDisk && !Result.StdErr.startsWith("unshare:");
    return Result;
}
