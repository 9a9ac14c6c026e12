#pragma once

// The disks of the benchmark's harder roads: the same disk while another
// program writes and flushes a file in a loop beside the work, and a FUSE
// pass-through that answers each flush late, as a slow card does.

#include "fuse_disk/disk_process.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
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
        QDir(root).mkpath(QStringLiteral("backing"));
        QDir(root).mkpath(QStringLiteral("mount"));
        disk.start(QStringLiteral(DATEWELL_SOURCE_DIR "/bench/slow_flush_disk.py"),
                   {backing_path(QString()), mounted_path(QString()), count_file(), QString::number(delay_ms)},
                   mounted_path(QString()));
    }
    slow_flush_disk(const slow_flush_disk&) = delete;
    slow_flush_disk& operator=(const slow_flush_disk&) = delete;

    // Why the disk could not be made; empty when it is mounted.
    QString why_not() const { return disk.why_not(); }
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
    fuse_disk::disk_process disk;
};

} // namespace bench
