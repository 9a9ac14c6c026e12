#pragma once

// Clocks and process figures for the benchmarks: wall time, the CPU time of
// this process (all its threads) and of a child process, and the resident
// memory of this process.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <chrono>
#include <vector>

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

namespace bench {

inline double wall_seconds()
{
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

// User plus system CPU time of this process, every thread included.
inline double own_cpu_seconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// User plus system CPU time of a running process, from /proc/<pid>/stat;
// 0 when it cannot be read.
inline double process_cpu_seconds(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0.0;
    const QByteArray stat = file.readAll();
    // The command name (field 2) is in parentheses and may hold blanks.
    const int after_name = stat.lastIndexOf(')');
    if (after_name < 0)
        return 0.0;
    const QList<QByteArray> fields = stat.mid(after_name + 2).split(' ');
    // Field 3 (state) is fields[0]; utime and stime are fields 14 and 15.
    if (fields.size() < 13)
        return 0.0;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / ticks;
}

// The processes whose parent is this process.
inline std::vector<pid_t> child_processes()
{
    std::vector<pid_t> children;
    const pid_t self = getpid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool is_pid = false;
        const pid_t pid = entry.toInt(&is_pid);
        if (!is_pid)
            continue;
        QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = file.readAll();
        const int after_name = stat.lastIndexOf(')');
        const QList<QByteArray> fields = stat.mid(after_name + 2).split(' ');
        if (after_name >= 0 && fields.size() > 1 && fields.at(1).toInt() == self)
            children.push_back(pid);
    }
    return children;
}

// Resident memory of this process in KiB (VmRSS of /proc/self/status).
inline long resident_kib()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Bytes of the heap in use (malloc's count, every arena).
inline double heap_in_use_bytes()
{
    return double(mallinfo2().uordblks);
}

// Wall time and CPU times of one measured stretch.
struct span
{
    double wall = 0.0;      // seconds
    double own_cpu = 0.0;   // this process, seconds
    double child_cpu = 0.0; // the ExifTool child, seconds (0 when not known)
};

// The processor every ExifTool of the benchmark runs on: the last one this
// process may use. A virtual machine's processors run at speeds that differ
// by tens of percent, and change, with the host's load; ExifTools compared
// with each other must share one, or the comparison measures the host.
inline int exiftool_cpu()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return -1;
    int last = -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed))
            last = cpu;
    }
    return last;
}

// Keeps the process `pid` on the processor `cpu` (see exiftool_cpu); false
// when that failed.
inline bool pin_to_cpu(pid_t pid, int cpu)
{
    if (pid <= 0 || cpu < 0)
        return false;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    return sched_setaffinity(pid, sizeof one, &one) == 0;
}

// Two stretches measured apart, as one.
inline span operator+(const span& a, const span& b)
{
    return {a.wall + b.wall, a.own_cpu + b.own_cpu, a.child_cpu + b.child_cpu};
}

// Measures the stretch between its construction and finish(); the child's
// CPU time is taken from `child` when it is not 0.
class stopwatch
{
public:
    explicit stopwatch(pid_t child = 0)
        : child(child)
        , wall_start(wall_seconds())
        , cpu_start(own_cpu_seconds())
        , child_start(child ? process_cpu_seconds(child) : 0.0)
    {
    }

    span finish() const
    {
        span result;
        result.wall = wall_seconds() - wall_start;
        result.own_cpu = own_cpu_seconds() - cpu_start;
        result.child_cpu = child ? process_cpu_seconds(child) - child_start : 0.0;
        return result;
    }

private:
    pid_t child;
    double wall_start;
    double cpu_start;
    double child_start;
};

} // namespace bench
