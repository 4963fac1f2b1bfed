#!/usr/bin/env python3
# A file system that passes every call through to a folder, as FUSE servers of the older protocol (libfuse 2:
# ntfs-3g, sshfs, gvfs) are seen by the kernel: renames with flags are refused, and files cannot be made without
# a name. With a hard-link answer other than "yes" it refuses hard links too, with that error.
#   passthrough.py BACKING-FOLDER MOUNT-POINT yes|EPERM|EOPNOTSUPP|ENOSYS [FLAG,FLAG...]
# Flags:
#   caseblind  names are matched without regard to letter case, as on exFAT, FAT and SMB: each part of a path
#              finds the stored name that differs from it in case alone (the exact name first), a name can be made
#              only where no such name is stored (else EEXIST), a rename onto a name stored in another case
#              replaces that entry, which keeps its stored spelling, and listings show the stored names. The
#              kernel takes each spelling for a file of its own; it caches no names or attributes then (unless
#              keepcache), as a cached one would go stale when the file changes under another spelling.
#   noattrs    permissions and times cannot be set (chmod and utimens answer ENOSYS), as with fusefat.
#   keepcache  the kernel keeps what it knows of each name for an hour (its attributes, and its pages across opens),
#              as it may with exFAT through FUSE: with caseblind, what one spelling cached goes stale once the file
#              changes under another.
import errno
import os
import sys

from fusepy import FUSE, FuseOSError, Operations


class Passthrough(Operations):
    def __init__(self, root, links, flags):
        self.root = root
        self.links = links
        self.caseblind = "caseblind" in flags
        self.noattrs = "noattrs" in flags

    def _path(self, path):
        real = self.root
        for name in filter(None, path.split("/")):
            real = os.path.join(real, self._stored(real, name) if self.caseblind else name)
        return real

    # The name in the backing folder that ANAME stands for: itself when stored so, else the one stored in another
    # case; itself again where there is none (a name to be made, or one that gives ENOENT).
    @staticmethod
    def _stored(folder, name):
        if os.path.lexists(os.path.join(folder, name)):
            return name
        try:
            entries = sorted(os.listdir(folder))
        except OSError:
            return name
        key = name.casefold()
        return next((entry for entry in entries if entry.casefold() == key), name)

    def getattr(self, path, fh=None):
        st = os.lstat(self._path(path))
        keys = ("st_mode", "st_nlink", "st_size", "st_uid", "st_gid", "st_atime", "st_mtime", "st_ctime", "st_ino")
        return {key: getattr(st, key) for key in keys}

    def readdir(self, path, fh):
        return [".", ".."] + os.listdir(self._path(path))

    def readlink(self, path):
        return os.readlink(self._path(path))

    def mkdir(self, path, mode):
        os.mkdir(self._path(path), mode)

    def rmdir(self, path):
        os.rmdir(self._path(path))

    def unlink(self, path):
        os.unlink(self._path(path))

    def symlink(self, target, source):
        os.symlink(source, self._path(target))

    def rename(self, old, new):
        source = self._path(old)
        target = self._path(new)
        # The source's own name in another case spells it anew.
        if target == source:
            target = os.path.join(os.path.dirname(target), os.path.basename(new))
        os.rename(source, target)

    def link(self, target, source):
        if self.links != "yes":
            raise FuseOSError(getattr(errno, self.links))
        os.link(self._path(source), self._path(target))

    def chmod(self, path, mode):
        if self.noattrs:
            raise FuseOSError(errno.ENOSYS)
        os.chmod(self._path(path), mode)

    def chown(self, path, uid, gid):
        os.chown(self._path(path), uid, gid)

    def utimens(self, path, times=None):
        if self.noattrs:
            raise FuseOSError(errno.ENOSYS)
        os.utime(self._path(path), times)

    def truncate(self, path, length, fh=None):
        os.truncate(self._path(path), length)

    def open(self, path, flags):
        return os.open(self._path(path), flags)

    def create(self, path, mode, fi=None):
        return os.open(self._path(path), os.O_WRONLY | os.O_CREAT | os.O_EXCL, mode)

    def read(self, path, size, offset, fh):
        return os.pread(fh, size, offset)

    def write(self, path, data, offset, fh):
        return os.pwrite(fh, data, offset)

    def flush(self, path, fh):
        return 0

    def release(self, path, fh):
        os.close(fh)
        return 0

    def fsync(self, path, datasync, fh):
        os.fsync(fh)
        return 0

    def statfs(self, path):
        st = os.statvfs(self._path(path))
        keys = ("f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail", "f_ffree", "f_files", "f_flag",
                "f_frsize", "f_namemax")
        return {key: getattr(st, key) for key in keys}


if __name__ == "__main__":
    flags = sys.argv[4].split(",") if len(sys.argv) > 4 else []
    if "keepcache" in flags:
        caches = {"entry_timeout": 3600, "attr_timeout": 3600, "kernel_cache": True}
    elif "caseblind" in flags:
        caches = {"entry_timeout": 0, "attr_timeout": 0}
    else:
        caches = {}
    FUSE(Passthrough(sys.argv[1], sys.argv[3], flags), sys.argv[2], foreground=True, nothreads=True, **caches)
