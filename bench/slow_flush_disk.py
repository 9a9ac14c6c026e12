#!/usr/bin/python3
# A FUSE pass-through for the workflow benchmark: mirrors BACKING at
# MOUNT_POINT, as a slow card or an NTFS drive mounted through FUSE would
# show it, and answers each flush (fsync of a file or of a folder) DELAY_MS
# late. Every flush adds one line to COUNT_FILE, so the benchmark can tell
# how many a road made. Prints "mounted" once the file system is in place;
# unmounts itself when it is terminated.
#   slow_flush_disk.py BACKING MOUNT_POINT COUNT_FILE DELAY_MS
import os
import sys
import threading
import time

import fusepy


class SlowFlushDisk(fusepy.Operations):
    def __init__(self, backing, count_file, delay_s):
        self.backing = backing
        self.count_file = count_file
        self.delay_s = delay_s
        self.count_lock = threading.Lock()

    def _real(self, path):
        return os.path.join(self.backing, path.lstrip('/'))

    def _flushed(self):
        time.sleep(self.delay_s)
        with self.count_lock, open(self.count_file, 'a') as f:
            f.write('.\n')

    def __call__(self, op, path, *args):
        try:
            return super().__call__(op, path, *args)
        except OSError as e:
            raise fusepy.FuseOSError(e.errno or 5)

    def init(self, path):
        print('mounted', flush=True)

    def getattr(self, path, fh=None):
        st = os.lstat(self._real(path))
        return {k: getattr(st, k) for k in ('st_atime', 'st_ctime', 'st_gid', 'st_mode', 'st_mtime', 'st_nlink',
                                            'st_size', 'st_uid', 'st_ino')}

    def access(self, path, mode):
        if not os.access(self._real(path), mode):
            raise fusepy.FuseOSError(13)

    def readdir(self, path, fh):
        return ['.', '..'] + os.listdir(self._real(path))

    def readlink(self, path):
        return os.readlink(self._real(path))

    def statfs(self, path):
        sv = os.statvfs(self._real(path))
        return {k: getattr(sv, k) for k in ('f_bavail', 'f_bfree', 'f_blocks', 'f_bsize', 'f_favail', 'f_ffree',
                                            'f_files', 'f_flag', 'f_frsize', 'f_namemax')}

    def chmod(self, path, mode):
        os.chmod(self._real(path), mode)

    def chown(self, path, uid, gid):
        os.chown(self._real(path), uid, gid)

    def utimens(self, path, times=None):
        os.utime(self._real(path), times)

    def mkdir(self, path, mode):
        os.mkdir(self._real(path), mode)

    def rmdir(self, path):
        os.rmdir(self._real(path))

    def unlink(self, path):
        os.unlink(self._real(path))

    def rename(self, old, new):
        os.rename(self._real(old), self._real(new))

    def link(self, target, source):
        os.link(self._real(source), self._real(target))

    def symlink(self, target, source):
        os.symlink(source, self._real(target))

    def open(self, path, flags):
        return os.open(self._real(path), flags)

    def create(self, path, mode, fi=None):
        return os.open(self._real(path), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, mode)

    def read(self, path, size, offset, fh):
        return os.pread(fh, size, offset)

    def write(self, path, data, offset, fh):
        return os.pwrite(fh, data, offset)

    def truncate(self, path, length, fh=None):
        if fh is not None:
            os.ftruncate(fh, length)
        else:
            os.truncate(self._real(path), length)

    def flush(self, path, fh):
        return 0

    def fsync(self, path, datasync, fh):
        os.fsync(fh)
        self._flushed()

    def fsyncdir(self, path, datasync, fh):
        folder = os.open(self._real(path), os.O_RDONLY | os.O_DIRECTORY)
        try:
            os.fsync(folder)
        finally:
            os.close(folder)
        self._flushed()

    def release(self, path, fh):
        os.close(fh)


def main():
    backing, mount_point, count_file, delay_ms = sys.argv[1:5]
    disk = SlowFlushDisk(backing, count_file, float(delay_ms) / 1000.0)
    # No caching of names and attributes in the kernel: every look-up reaches
    # this process, as the tests' FUSE disk does, so that a file's identity is
    # always its own.
    fusepy.FUSE(disk, mount_point, foreground=True, nothreads=False, attr_timeout=0, entry_timeout=0,
                negative_timeout=0, big_writes=True)


if __name__ == '__main__':
    main()
