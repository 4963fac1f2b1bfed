#pragma once

// A real file system mounted for a test while the object lives: a tmpfs, an overlay, a btrfs made in an image file.
// Mounting needs root; elsewhere, or where the kernel or a tool refuses, WhyNot() says why and the test skips. A
// mount that is still busy when the object goes is detached lazily, so a failed test leaves nothing mounted.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

class TTestMount final {
public:
    explicit TTestMount(const QString &AMountPoint) : FMountPoint(AMountPoint) {}
    ~TTestMount() { Unmount(); }
    TTestMount(const TTestMount &) = delete;
    TTestMount &operator=(const TTestMount &) = delete;

    // Mounts ASource as a file system of the type AType with the options AOptions (empty: the defaults) at the mount
    // point, which is made where it is missing. False, with WhyNot() telling why, when that cannot be done here.
    bool Mount(const QString &AType, const QString &ASource, const QStringList &AOptions = {})
    {
        if (::geteuid() != 0)
            return Refuse(QStringLiteral("mounting a file system needs root"));
        QDir().mkpath(FMountPoint);
        QStringList Arguments{QStringLiteral("-t"), AType};
        if (!AOptions.isEmpty())
            Arguments << QStringLiteral("-o") << AOptions.join(u',');
        Arguments << ASource << FMountPoint;
        if (!Run(QStringLiteral("mount"), Arguments))
            return false;
        FMounted = true;
        return true;
    }

    // Makes a btrfs file system in the image file AImage and mounts it through a loop device.
    bool MountBtrfsImage(const QString &AImage)
    {
        if (::geteuid() != 0)
            return Refuse(QStringLiteral("mounting a file system needs root"));
        QFile Image(AImage);
        // The smallest size mkfs.btrfs takes with its default profiles.
        if (!Image.open(QIODevice::WriteOnly) || !Image.resize(qint64(128) << 20))
            return Refuse(QStringLiteral("the image file cannot be made"));
        Image.close();
        if (!Run(QStringLiteral("mkfs.btrfs"), {QStringLiteral("-q"), AImage}))
            return false;
        return Mount(QStringLiteral("btrfs"), AImage, {QStringLiteral("loop")});
    }

    void Unmount()
    {
        if (!FMounted)
            return;
        FMounted = false;
        if (QProcess::execute(QStringLiteral("umount"), {FMountPoint}) != 0)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), FMountPoint});
    }

    QString WhyNot() const { return FWhyNot; }

    // Runs AProgram with AArguments to its end; false, with WhyNot() telling what it said, when it failed.
    bool Run(const QString &AProgram, const QStringList &AArguments)
    {
        QProcess Process;
        Process.setProcessChannelMode(QProcess::MergedChannels);
        Process.start(AProgram, AArguments);
        if (!Process.waitForStarted())
            return Refuse(AProgram + QStringLiteral(" cannot be started"));
        if (!Process.waitForFinished(120000)) {
            Process.kill();
            Process.waitForFinished();
            return Refuse(AProgram + QStringLiteral(" did not end"));
        }
        if (Process.exitStatus() != QProcess::NormalExit || Process.exitCode() != 0)
            return Refuse(AProgram + QStringLiteral(" ") + AArguments.join(u' ') + QStringLiteral(": ") +
                          QString::fromLocal8Bit(Process.readAll()).trimmed());
        return true;
    }

private:
    bool Refuse(const QString &AWhy)
    {
        FWhyNot = AWhy;
        return false;
    }

    QString FMountPoint;
    QString FWhyNot;
    bool FMounted = false;
};

// Asks the kernel to forget every folder and file no one holds (root only); false where it cannot be asked.
inline bool DropKernelCaches()
{
    const int Fd = ::geteuid() == 0 ? ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC) : -1;
    const bool Dropped = Fd >= 0 && ::write(Fd, "2", 1) == 1;
    if (Fd >= 0)
        ::close(Fd);
    return Dropped;
}
