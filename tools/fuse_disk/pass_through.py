# The plain FUSE pass-through that the disks of the tests and the benchmark
# are made of: every operation on the mounted file system is done on the
# same name in BACKING. A disk that behaves otherwise (does not answer, fails
# chosen calls, answers flushes late) is a subclass that overrides what it
# does differently. Started with /usr/bin/python3 and Debian's python3-fusepy.
import errno
import os

import fusepy


class PassThrough(fusepy.Operations):
    def __init__(self, backing):
        self.backing = backing

    def _real(self, path):
        return os.path.join(self.backing, path.lstrip('/'))

    def __call__(self, op, path, *args):
        # A failure of the backing folder is the caller's failure, with its
        # error number.
        try:
            return super().__call__(op, path, *args)
        except OSError as e:
            raise fusepy.FuseOSError(e.errno or errno.EIO)

    def init(self, path):
        print('mounted', flush=True)

    def getattr(self, path, fh=None):
        st = os.lstat(self._real(path))
        return {k: getattr(st, k) for k in ('st_atime', 'st_ctime', 'st_gid', 'st_mode', 'st_mtime', 'st_nlink',
                                            'st_size', 'st_uid', 'st_ino')}

    def access(self, path, mode):
        if not os.access(self._real(path), mode):
            raise fusepy.FuseOSError(errno.EACCES)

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

    def release(self, path, fh):
        os.close(fh)


# Mounts `disk` at `mount_point` and answers its calls until the process is
# ended, which unmounts it. Names and attributes are not cached in the
# kernel: every look-up reaches the disk, so that a file's identity is always
# its own. `options` are further mount options (direct_io=True, ...).
def serve(disk, mount_point, **options):
    fusepy.FUSE(disk, mount_point, foreground=True, nothreads=False, attr_timeout=0, entry_timeout=0,
                negative_timeout=0, **options)
