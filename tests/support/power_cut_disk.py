#!/usr/bin/python3
# A FUSE file system for tests that shows what a power cut leaves on a disk
# whose cache writes in any order: it holds one file, "card.img" (BACKING),
# for a loop device to make a disk of, and while the file "record" exists in
# CONTROL, it appends every write that reaches the file to the file
# "journal" there, and every flush of the file (the disk's cache flush) as a
# barrier: "W" offset length bytes, or "F" (offset and length as 8 and 4
# bytes, little-endian). What was written before a barrier is on the disk
# after a cut; what was written after it may be there, or not, or in part
# (tests/support/power_cut_card.h rebuilds such disks). Prints "mounted"
# once the file system is in place.
import errno
import os
import stat
import struct
import sys
import threading

import fusepy

NAME = '/card.img'


class PowerCutDisk(fusepy.Operations):
    def __init__(self, backing, control):
        self.backing = backing
        self.control = control
        self.lock = threading.Lock()

    def _record(self, entry):
        if not os.path.exists(os.path.join(self.control, 'record')):
            return
        with open(os.path.join(self.control, 'journal'), 'ab') as journal:
            journal.write(entry)

    def init(self, path):
        print('mounted', flush=True)

    def getattr(self, path, fh=None):
        if path == '/':
            return {'st_mode': stat.S_IFDIR | 0o755, 'st_nlink': 2}
        if path != NAME:
            raise fusepy.FuseOSError(errno.ENOENT)
        st = os.stat(self.backing)
        return {'st_mode': stat.S_IFREG | 0o600, 'st_nlink': 1, 'st_size': st.st_size,
                'st_mtime': st.st_mtime, 'st_ctime': st.st_ctime, 'st_atime': st.st_atime}

    def readdir(self, path, fh):
        return ['.', '..', NAME[1:]]

    def open(self, path, flags):
        if path != NAME:
            raise fusepy.FuseOSError(errno.ENOENT)
        return os.open(self.backing, os.O_RDWR)

    def read(self, path, size, offset, fh):
        return os.pread(fh, size, offset)

    def write(self, path, data, offset, fh):
        with self.lock:
            self._record(b'W' + struct.pack('<QI', offset, len(data)) + data)
            return os.pwrite(fh, data, offset)

    def fsync(self, path, datasync, fh):
        with self.lock:
            os.fsync(fh)
            self._record(b'F')

    def flush(self, path, fh):
        return 0

    def release(self, path, fh):
        os.close(fh)

    def truncate(self, path, length, fh=None):
        raise fusepy.FuseOSError(errno.EPERM)


def main():
    backing, mount_point, control = sys.argv[1:4]
    fusepy.FUSE(PowerCutDisk(backing, control), mount_point, foreground=True, nothreads=False, attr_timeout=0,
                entry_timeout=0, direct_io=True)


if __name__ == '__main__':
    main()
