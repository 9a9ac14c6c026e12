#pragma once

// The disks of the benchmark's harder roads: the same disk while another
// program writes and flushes a file in a loop beside the work, and a FUSE
// pass-through that answers each flush late, as a slow card does.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

// The argument that makes the benchmark program the flushing program.
constexpr char flush_loop_option[] = "--flush-loop";

// The flushing program: writes 256 KB over the start of `path` and flushes
// it, again and again, until it is ended. Never returns.
[[noreturn]] inline void run_flush_loop(const char* path)
{
    const int file = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    std::vector<char> block(256 * 1024);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = char(i * 7919 % 251);
    for (unsigned round = 0; file >= 0; ++round) {
        block[0] = char(round);
        if (::pwrite(file, block.data(), block.size(), 0) < 0 || ::fsync(file) != 0)
            break;
    }
    ::_exit(1);
}

// Another program that writes and flushes a file in `folder` for as long as
// this object lives.
class flushing_neighbour
{
public:
    explicit flushing_neighbour(const QString& folder)
        : file(QDir(folder).filePath(QStringLiteral("neighbour.bin")))
    {
        const QByteArray self = QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
        const QByteArray target = QFile::encodeName(file);
        char* const argv[] = {const_cast<char*>(self.constData()), const_cast<char*>(flush_loop_option),
                              const_cast<char*>(target.constData()), nullptr};
        if (posix_spawn(&child, self.constData(), nullptr, nullptr, argv, environ) != 0)
            child = 0;
    }
    ~flushing_neighbour()
    {
        if (child > 0) {
            ::kill(child, SIGTERM);
            ::waitpid(child, nullptr, 0);
        }
        QFile::remove(file);
    }
    flushing_neighbour(const flushing_neighbour&) = delete;
    flushing_neighbour& operator=(const flushing_neighbour&) = delete;

    bool running() const { return child > 0; }

private:
    QString file;
    pid_t child = 0;
};

// A FUSE pass-through (bench/slow_flush_disk.py) of a folder of its own
// that answers each flush `delay_ms` late and counts the flushes. Needs
// /dev/fuse, the right to mount and Debian's python3-fusepy; see why_not().
class slow_flush_disk
{
public:
    slow_flush_disk(const QString& folder, int delay_ms)
        : root(folder)
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
            failure = QStringLiteral("no /dev/fuse on this machine");
            return;
        }
        if (!QFileInfo::exists(QStringLiteral("/usr/lib/python3/dist-packages/fusepy.py"))) {
            failure = QStringLiteral("python3-fusepy is not installed (tools/dev.sh deps)");
            return;
        }
        QDir(root).mkpath(QStringLiteral("backing"));
        QDir(root).mkpath(QStringLiteral("mount"));
        helper.setProcessChannelMode(QProcess::SeparateChannels);
        helper.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(DATEWELL_SOURCE_DIR "/bench/slow_flush_disk.py"), backing_path(QString()),
                      mounted_path(QString()), count_file(), QString::number(delay_ms)});
        const QDeadlineTimer deadline(30000);
        QByteArray said;
        while (!said.contains("mounted") && helper.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            helper.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            said += helper.readAllStandardOutput();
        }
        if (!said.contains("mounted")) {
            helper.kill();
            helper.waitForFinished();
            failure = QStringLiteral("the FUSE file system could not be mounted: %1")
                          .arg(QString::fromLocal8Bit(helper.readAllStandardError()).trimmed());
        }
    }
    ~slow_flush_disk()
    {
        if (!failure.isEmpty())
            return;
        helper.terminate(); // the file system unmounts itself as it ends
        if (!helper.waitForFinished(10000)) {
            helper.kill();
            helper.waitForFinished();
        }
        ::umount2(QFile::encodeName(mounted_path(QString())).constData(), MNT_DETACH);
    }
    slow_flush_disk(const slow_flush_disk&) = delete;
    slow_flush_disk& operator=(const slow_flush_disk&) = delete;

    // Why the disk could not be made; empty when it is mounted.
    QString why_not() const { return failure; }
    QString backing_path(const QString& name) const { return root + QStringLiteral("/backing/") + name; }
    QString mounted_path(const QString& name) const { return root + QStringLiteral("/mount/") + name; }
    // The flushes answered so far.
    long flushes() const
    {
        QFile count(count_file());
        return count.open(QIODevice::ReadOnly) ? long(count.readAll().count('\n')) : 0;
    }

private:
    QString count_file() const { return root + QStringLiteral("/flushes"); }

    QString root;
    QProcess helper;
    QString failure;
};

} // namespace bench
