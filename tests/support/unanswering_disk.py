#!/usr/bin/python3
# A FUSE pass-through file system for tests: mirrors BACKING at MOUNT_POINT,
# and can be made to stop answering, as a network share or a card reader that
# is pulled does. Controlled through files in CONTROL:
#   "block"     while it exists, every operation waits;
#   "block_at"  holds a file name, or an operation and a file name on two
#               lines ("write", "photo.jpg"; "open_write" is an open for
#               writing); the first operation on that name (of that kind)
#               creates "block" (from then on nothing answers). A name
#               that begins with "/" is the whole path in the file system
#               ("/photo.jpg": that file, not one of its name in a folder).
#   "hold_at"   as "block_at", but the first operation on that name (of
#               that kind) creates "held", which holds that name: from then
#               on no operation on that file answers, and those on any other
#               file do.
#   "drop_held" while it exists, a held operation that goes on fails (EIO)
#               instead of being done, as for a caller that is gone;
#   "calls"     with --log-calls, each operation is added to it as it comes,
#               one "operation path" a line (with the second path of a
#               rename or link after it).
#   "fail"      lines "operation pattern error" ("fsync /photo.jpg EIO"):
#               every such operation on a name that matches the pattern
#               (shell wildcards; one that begins with "/" is matched
#               against the whole path) fails with that error, undone.
# A blocked operation goes on by itself after RELEASE seconds at the latest,
# the way such a disk comes back, so that a broken test ends.
# With --no-size, statfs reports nothing at all (every field 0), as some FUSE
# drivers do. With --link-read-only, link() answers "read-only file system",
# as plain pass-throughs over some disks do. Prints "mounted" once the file
# system is in place.
import errno
import fnmatch
import os
import sys
import time

import fusepy


class UnansweringDisk(fusepy.Operations):
    def __init__(self, backing, control, release, options):
        self.backing = backing
        self.control = control
        self.release_after = release
        self.no_size = '--no-size' in options
        self.link_read_only = '--link-read-only' in options
        self.log_calls = '--log-calls' in options

    def _real(self, path):
        return os.path.join(self.backing, path.lstrip('/'))

    def _matches(self, pattern, path):
        return fnmatch.fnmatchcase(path if pattern.startswith('/') else os.path.basename(path), pattern)

    def _fail(self, op, path):
        try:
            with open(os.path.join(self.control, 'fail')) as f:
                rules = [line.split() for line in f.read().splitlines() if line.strip()]
        except FileNotFoundError:
            return
        for rule_op, pattern, error in rules:
            if rule_op == op and self._matches(pattern, path):
                raise fusepy.FuseOSError(getattr(errno, error))

    @staticmethod
    def _names(name, path):
        # A name that begins with "/" is the whole path.
        return name and (path if name.startswith('/') else os.path.basename(path)) == name

    def _trigger(self, trigger, made, op, path, args, keep_name):
        try:
            with open(os.path.join(self.control, trigger)) as f:
                words = f.read().split('\n', 1)
            name = words[-1].strip()
            kind = words[0] if len(words) == 2 else op
            kinds = {op}
            if op == 'open' and args and args[0] & (os.O_WRONLY | os.O_RDWR):
                kinds.add('open_write')
            if self._names(name, path) and kind in kinds:
                with open(os.path.join(self.control, made), 'w') as f:
                    f.write(name if keep_name else '')
                os.remove(os.path.join(self.control, trigger))
        except FileNotFoundError:
            pass

    def _holds(self, path):
        if os.path.exists(os.path.join(self.control, 'block')):
            return True
        try:
            with open(os.path.join(self.control, 'held')) as f:
                return self._names(f.read(), path)
        except FileNotFoundError:
            return False

    def _gate(self, op, path, args):
        self._trigger('block_at', 'block', op, path, args, False)
        self._trigger('hold_at', 'held', op, path, args, True)
        waited = 0.0
        held = self._holds(path)
        while self._holds(path) and waited < self.release_after:
            time.sleep(0.05)
            waited += 0.05
        if held and os.path.exists(os.path.join(self.control, 'drop_held')):
            raise fusepy.FuseOSError(errno.EIO)

    def __call__(self, op, path, *args):
        if op != 'init':
            if self.log_calls:
                with open(os.path.join(self.control, 'calls'), 'a') as f:
                    names = [path] + [a for a in args if isinstance(a, str)]
                    f.write('%s %s\n' % (op, ' '.join(names)))
            self._gate(op, path, args)
            self._fail(op, path)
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
        if self.no_size:
            return {}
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
        if self.link_read_only:
            raise fusepy.FuseOSError(errno.EROFS)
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


def main():
    arguments = [a for a in sys.argv[1:] if not a.startswith('--')]
    backing, mount_point, control, release = arguments
    disk = UnansweringDisk(backing, control, float(release), [a for a in sys.argv[1:] if a.startswith('--')])
    # No caching in the kernel: every call reaches this process.
    fusepy.FUSE(disk, mount_point, foreground=True, nothreads=False, attr_timeout=0, entry_timeout=0,
                negative_timeout=0, direct_io=True)


if __name__ == '__main__':
    main()
