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

# The plain pass-through this disk is built on.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tools', 'fuse_disk'))
from pass_through import PassThrough, serve


class SlowFlushDisk(PassThrough):
    def __init__(self, backing, count_file, delay_s):
        super().__init__(backing)
        self.count_file = count_file
        self.delay_s = delay_s
        self.count_lock = threading.Lock()

    def _flushed(self):
        time.sleep(self.delay_s)
        with self.count_lock, open(self.count_file, 'a') as f:
            f.write('.\n')

    def fsync(self, path, datasync, fh):
        super().fsync(path, datasync, fh)
        self._flushed()

    def fsyncdir(self, path, datasync, fh):
        folder = os.open(self._real(path), os.O_RDONLY | os.O_DIRECTORY)
        try:
            os.fsync(folder)
        finally:
            os.close(folder)
        self._flushed()


def main():
    backing, mount_point, count_file, delay_ms = sys.argv[1:5]
    disk = SlowFlushDisk(backing, count_file, float(delay_ms) / 1000.0)
    serve(disk, mount_point, big_writes=True)


if __name__ == '__main__':
    main()
