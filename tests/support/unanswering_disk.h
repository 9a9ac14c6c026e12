#pragma once

#include "fuse_disk/disk_process.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace test_support {

// A FUSE file system that the test makes (tests/support/unanswering_disk.py):
// a pass-through of a folder of its own that can be made to stop answering
// every call, as a network share or a card reader that is pulled does. Needs
// /dev/fuse, the right to mount and Debian's python3-fusepy; see why_not().
class unanswering_disk
{
public:
    struct options
    {
        // The file system reports no size at all (every statfs field 0), as
        // some FUSE drivers do.
        bool report_no_size = false;
        // link() answers "read-only file system", as plain pass-throughs
        // over some disks do.
        bool link_read_only = false;
        // Every call is noted, in order (calls()).
        bool log_calls = false;
    };
    // With `report_no_size`, see options.
    explicit unanswering_disk(bool report_no_size = false);
    explicit unanswering_disk(const options& chosen);
    // Lets the disk answer again and unmounts it.
    ~unanswering_disk();
    unanswering_disk(const unanswering_disk&) = delete;
    unanswering_disk& operator=(const unanswering_disk&) = delete;

    // Why the file system could not be made; empty when it is mounted.
    QString why_not() const { return failure; }
    // The folder behind the file system, reached without it.
    QString backing_path(const QString& name) const;
    // The same file through the file system.
    QString mounted_path(const QString& name) const;

    // From now on, no call is answered.
    void stop_answering();
    // From the first call on the file `name` on, no call is answered (a name
    // that begins with "/": only the file of that path in the file system).
    void stop_answering_from(const QString& name);
    // From the first write into the file `name` on, no call is answered.
    void stop_answering_from_write_to(const QString& name);
    // From the first `call` on the file `name` on, no call is answered: a
    // call as the FUSE library names it ("write", "utimens", "fsync", ...),
    // or "open_write", an open for writing.
    void stop_answering_from_call(const QString& call, const QString& name);
    // From the first call on the file `name` on (of the kind `call`, as
    // above, when given), no call on that file is answered; calls on other
    // files are, as when one file of a network share is held by its server.
    void hold_file_from(const QString& name, const QString& call = QString());
    // The calls made so far, one "operation /path" each (a rename or link
    // with its second path after it), in order (with
    // options::log_calls).
    QStringList calls() const;
    // Whether calls are held (the disk, or a file of it, does not answer).
    bool holding() const;
    // Every call held goes on; later ones are answered.
    void answer_again();
    // Every call held fails (EIO) without being done, as a disk does with the
    // call of a program that was killed meanwhile; later ones are answered.
    void drop_held_calls();

    // From now on every `call` (as in stop_answering_from_call()) on a name
    // that matches `pattern` (shell wildcards; a pattern that begins with
    // "/" is matched against the whole path in the file system) fails with
    // the error `error_name` ("EIO", "EACCES") and is not done; rules add up.
    void fail_calls(const QString& call, const QString& pattern, const QString& error_name);
    // No call fails any more.
    void stop_failing();

private:
    QString control_path(const char* name) const;
    void stop_answering_at(const QByteArray& what);
    // Gives the control file `name` the text `what` in one step: the file
    // system never reads half of it.
    void write_control(const char* name, const QByteArray& what);

    QTemporaryDir dir;
    fuse_disk::disk_process disk;
    QString failure;
};

} // namespace test_support
