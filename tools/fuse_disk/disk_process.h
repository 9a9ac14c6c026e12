#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace fuse_disk {

// Why no FUSE disk served by a Python script can be mounted on this machine
// (no /dev/fuse, no python3-fusepy); empty when one can.
QString what_is_missing();

// The process of a FUSE disk that a Python script serves (with Debian's
// python3-fusepy; most are built on pass_through.py beside this file): the
// script prints "mounted" once its file system is in place. The disk is
// ended, and its mount point detached, when this is destroyed.
class disk_process
{
public:
    disk_process() = default;
    ~disk_process();
    disk_process(const disk_process&) = delete;
    disk_process& operator=(const disk_process&) = delete;

    // Starts /usr/bin/python3 `script` `arguments` and waits until the
    // script has mounted its file system at `mount_point`; false, with
    // why_not(), when it did not within 30 s or cannot here.
    bool start(const QString& script, const QStringList& arguments, const QString& mount_point);
    // Why the disk could not be mounted; empty when it is (or was not
    // started yet).
    QString why_not() const { return failure; }

private:
    QProcess script;
    QString mount_point;
    bool mounted = false;
    QString failure;
};

} // namespace fuse_disk
