/*
 * Runs a Python FUSE script as a child process, blocks in start until its standard output contains
 * "mounted", and on destruction ends that process and detaches the mount point. start records in
 * `mounted` and `failure` whether this worked. The destructor reads `mounted` to decide whether
 * any cleanup is due.
 */
#include "fuse_disk/disk_process.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <sys/mount.h>

namespace fuse_disk {

namespace {

constexpr int mount_wait_ms = 30000;
constexpr int end_wait_ms = 10000;
const char* const python = "/usr/bin/python3";

} // namespace

QString what_is_missing()
{
    if (!QFileInfo::exists(QStringLiteral("/dev/fuse")))
        return QStringLiteral("no /dev/fuse on this machine");
    if (!QFileInfo::exists(QStringLiteral("/usr/lib/python3/dist-packages/fusepy.py")))
        return QStringLiteral("python3-fusepy is not installed (tools/dev.sh deps)");
    return {};
}

bool disk_process::start(const QString& script_path, const QStringList& arguments, const QString& mount_at)
{
    failure = what_is_missing();
    if (!failure.isEmpty())
        return false;
    mount_point = mount_at;
    script.setProcessChannelMode(QProcess::SeparateChannels);
    script.start(QString::fromLatin1(python), QStringList{script_path} + arguments);
    const QDeadlineTimer deadline(mount_wait_ms);
    QByteArray said;
    // Output accumulates across reads so that "mounted" is found even when it arrives in pieces.
    // The loop also stops when the script exits or 30 s pass.
    while (!said.contains("mounted") && script.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        // Clamped to at least 1 ms, since the remaining time can reach 0 just before the deadline.
        script.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        said += script.readAllStandardOutput();
    }
    mounted = said.contains("mounted");
    if (!mounted) {
        // The process is killed and reaped before its standard error is read, so the message holds
        // all it wrote.
        script.kill();
        script.waitForFinished();
        failure = QStringLiteral("the FUSE file system could not be mounted: %1")
                      .arg(QString::fromLocal8Bit(script.readAllStandardError()).trimmed());
    }
    return mounted;
}

disk_process::~disk_process()
{
    // A failed start has already killed the script, so there is nothing to end or unmount.
    if (!mounted)
        return;
    script.terminate(); // the file system unmounts itself as it ends
    // The script gets 10 s to end after terminate, then it is killed.
    if (!script.waitForFinished(end_wait_ms)) {
        script.kill();
        script.waitForFinished();
    }
    ::umount2(QFile::encodeName(mount_point).constData(), MNT_DETACH); // when it could not
}

} // namespace fuse_disk
