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
#   unanswering_disk.py BACKING MOUNT_POINT CONTROL RELEASE [--no-size]
#                       [--link-read-only] [--log-calls]
import errno
import fnmatch
import os
import sys
import time

# The plain pass-through this disk is built on.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'fuse_disk'))
import fusepy
from pass_through import PassThrough, serve


class UnansweringDisk(PassThrough):
    def __init__(self, backing, control, release, options):
        super().__init__(backing)
        self.control = control
        self.release_after = release
        self.no_size = '--no-size' in options
        self.link_read_only = '--link-read-only' in options
        self.log_calls = '--log-calls' in options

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
        return super().__call__(op, path, *args)

    def statfs(self, path):
        if self.no_size:
            return {}
        return super().statfs(path)

    def link(self, target, source):
        if self.link_read_only:
            raise fusepy.FuseOSError(errno.EROFS)
        super().link(target, source)


def main():
    arguments = [a for a in sys.argv[1:] if not a.startswith('--')]
    backing, mount_point, control, release = arguments
    disk = UnansweringDisk(backing, control, float(release), [a for a in sys.argv[1:] if a.startswith('--')])
    # No caching of contents in the kernel either: every call reaches this
    # process.
    serve(disk, mount_point, direct_io=True)


if __name__ == '__main__':
    main()
