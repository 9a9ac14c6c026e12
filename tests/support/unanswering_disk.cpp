/*
 * Drives a FUSE pass-through disk, run by a Python script, over three folders in a temporary
 * directory: backing holds the files, mount shows them through the file system, and control holds
 * files whose presence or text the script acts on. Every method only creates, rewrites, reads or
 * removes a control file; none waits for the script to notice. The destructor removes the hold
 * files before the disk process member is destroyed, so held calls go on first.
 */
#include "unanswering_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace test_support {

namespace {

// A held call goes on by itself after this long, the way such a disk comes
// back: a test that fails ends instead of hanging.
constexpr int release_after_s = 150;

} // namespace

// Delegates with only report_no_size set.
unanswering_disk::unanswering_disk(bool report_no_size)
    : unanswering_disk(options{report_no_size, false, false})
{
}

unanswering_disk::unanswering_disk(const options& chosen)
{
    QDir root(dir.path());
    // Any folder that cannot be made leaves failure set and the disk never started.
    if (!dir.isValid() || !root.mkdir(QStringLiteral("backing")) || !root.mkdir(QStringLiteral("mount"))
        || !root.mkdir(QStringLiteral("control"))) {
        failure = QStringLiteral("the folders could not be made");
        return;
    }
    // The script gets the three folders and the release delay in seconds, then one flag per chosen
    // option.
    QStringList arguments{root.filePath(QStringLiteral("backing")), root.filePath(QStringLiteral("mount")),
                          root.filePath(QStringLiteral("control")), QString::number(release_after_s)};
    if (chosen.report_no_size)
        arguments << QStringLiteral("--no-size");
    if (chosen.link_read_only)
        arguments << QStringLiteral("--link-read-only");
    if (chosen.log_calls)
        arguments << QStringLiteral("--log-calls");
    // When start fails, why_not() gives the process's own reason.
    if (!disk.start(QStringLiteral(DATEWELL_SOURCE_DIR "/tests/support/unanswering_disk.py"), arguments,
                    root.filePath(QStringLiteral("mount"))))
        failure = disk.why_not();
}

unanswering_disk::~unanswering_disk()
{
    answer_again(); // before the disk is ended: a held call goes on
}

QString unanswering_disk::backing_path(const QString& name) const
{
    return dir.filePath(QStringLiteral("backing/") + name);
}

QString unanswering_disk::mounted_path(const QString& name) const
{
    return dir.filePath(QStringLiteral("mount/") + name);
}

QString unanswering_disk::control_path(const char* name) const
{
    return dir.filePath(QStringLiteral("control/") + QLatin1String(name));
}

void unanswering_disk::stop_answering()
{
    // An empty file named block is enough; opening it for writing creates it.
    QFile(control_path("block")).open(QIODevice::WriteOnly);
}

void unanswering_disk::stop_answering_from(const QString& name)
{
    // The name alone, with no call line before it, as block_at's text.
    stop_answering_at(name.toUtf8());
}

void unanswering_disk::stop_answering_from_write_to(const QString& name)
{
    stop_answering_from_call(QStringLiteral("write"), name);
}

void unanswering_disk::stop_answering_from_call(const QString& call, const QString& name)
{
    // For example call "write" and name "a.jpg" give the text "write\na.jpg".
    stop_answering_at(call.toUtf8() + '\n' + name.toUtf8());
}

void unanswering_disk::hold_file_from(const QString& name, const QString& call)
{
    // Same layout as block_at: the name alone, or the call and the name on two lines.
    write_control("hold_at", call.isEmpty() ? name.toUtf8() : call.toUtf8() + '\n' + name.toUtf8());
}

void unanswering_disk::stop_answering_at(const QByteArray& what)
{
    write_control("block_at", what);
}

void unanswering_disk::write_control(const char* name, const QByteArray& what)
{
    // Written in full under another name first: the file system must never
    // read half a name.
    const QString path = control_path(name);
    QFile next(path + QStringLiteral(".new"));
    if (next.open(QIODevice::WriteOnly))
        next.write(what);
    // Closing flushes the text before the rename makes it visible under the real name.
    next.close();
    ::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(), QFile::encodeName(path).constData());
}

void unanswering_disk::fail_calls(const QString& call, const QString& pattern, const QString& error_name)
{
    QFile rules(control_path("fail"));
    // The rules so far are read back and the new one appended, so rules add up; a missing file
    // starts an empty list.
    QByteArray all = rules.open(QIODevice::ReadOnly) ? rules.readAll() : QByteArray();
    rules.close();
    // One rule per line, its three fields split by spaces, such as "write *.jpg EIO".
    all += call.toUtf8() + ' ' + pattern.toUtf8() + ' ' + error_name.toUtf8() + '\n';
    write_control("fail", all);
}

void unanswering_disk::stop_failing()
{
    // Removing the file drops every rule at once.
    QFile::remove(control_path("fail"));
}

QStringList unanswering_disk::calls() const
{
    QFile log(control_path("calls"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // Empty lines are skipped; a missing log gives an empty list.
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool unanswering_disk::holding() const
{
    // Either control file present counts as holding.
    return QFileInfo::exists(control_path("block")) || QFileInfo::exists(control_path("held"));
}

void unanswering_disk::drop_held_calls()
{
    // drop_held exists before the hold files are removed, so it is already there when the held
    // calls are let go.
    QFile(control_path("drop_held")).open(QIODevice::WriteOnly);
    answer_again();
}

void unanswering_disk::answer_again()
{
    // Removes every trigger and hold file; removing one that is absent does nothing.
    QFile::remove(control_path("block_at"));
    QFile::remove(control_path("hold_at"));
    QFile::remove(control_path("block"));
    QFile::remove(control_path("held"));
}

} // namespace test_support
