// The workflow benchmark: loading and fixing N photos three ways, side by side
// in one run, on files it makes itself.
//   1. the floor: the bridge's own read and write commands, one after another
//      through one stay-open ExifTool, by a driver without an event loop;
//   2. Datewell's road: MainWindow::load_files, the fix-time slot and the undo,
//      headless (the undo timed against the fix);
//   3. what a user would type instead: one exiftool command over the folder.
// The floor and Datewell's road once more while another program writes and
// flushes a file in a loop beside them; then Datewell's fix on a FUSE disk
// that answers each flush late, against ExifTool writing in place there.
// Then the file table with many rows: sorting and a scroll pass.
// Run it through bench/run_workflow_bench.sh (see the README).

#include "bench_disks.h"
#include "bench_files.h"
#include "bench_floor.h"
#include "bench_measure.h"
#include "bench_modal.h"
#include "bench_parts.h"
#include "bench_report.h"
#include "bench_table.h"

#include "app/date_tags.h"
#include "app/exif_cache.h"
#include "app/mainwindow.h"
#include "app/table_data_model.h"
#include "app/unchanged_date_tags.h"
#include "exiftool/exif_answer.h"
#include "exiftool/exiftool.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The offset every road applies.
constexpr int offset_hours = 1;
// Both times are read back from ExifTool:DateTimeOriginal; the fixed time is exactly offset_hours
// (one hour) later than the restored time, which is what an undo must bring the file back to.
constexpr char expected_new_time[] = "2019:07:05 15:03:59";
constexpr char expected_restored_time[] = "2019:07:05 14:03:59";

// Built by parse_options from the command line; the defaults here match the defaults given to the
// parser there.
struct options
{
    // Photos per road and per round; parse_options keeps it at least 1, so the halves in
    // run_side_by_side are never both empty.
    int files = 300;
    // Rows of the table test after the rounds; 0 skips that test.
    int rows = 5000;
    // Each printed figure is the median over this many rounds, so one slow round cannot move it on
    // its own.
    int rounds = 1;
    int slow_files = 100;     // photos of the slow-flush road; 0 skips it
    int flush_delay_ms = 15;  // how late the slow disk answers each flush
    bool neighbour = true;    // the road beside a program that flushes a file
    // When empty, main makes a QTemporaryDir and works in it.
    QString folder; // empty: a temporary folder
    // Also turns off the removal of each round's folder at the end of that round.
    bool keep = false;
};

// One entry per round in each vector, pushed in round order; median_ratio pairs entries by index,
// so load, fix and undo of one road must be pushed in the same round.
struct road_figures
{
    std::vector<bench::span> load;
    std::vector<bench::span> fix;
    std::vector<bench::span> undo; // Datewell's road only
};

// Returns false so that callers can write `return fail(...)` from a function that returns bool.
bool fail(const char* what)
{
    std::fprintf(stderr, "workflow_bench: %s\n", what);
    return false;
}

// What the exiftool command line prints with these arguments, trimmed. Run
// through posix_spawn rather than QProcess: a fork would leave every page of
// this process copy-on-write, and the next road timed would pay a page fault
// for each page it writes first.
QString exiftool_output(const QStringList& arguments)
{
    // argv must outlive posix_spawnp below, which reads the argument array it points into.
    bench::spawn_argv argv("exiftool", arguments);

    // O_CLOEXEC keeps both ends out of the child; the dup2 below gives the child a copy on
    // standard output, and that copy does not carry the flag.
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0)
        return QString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output is redirected; the child's standard error stays this process's.
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    pid_t pid = 0;
    // posix_spawnp looks "exiftool" up on PATH and passes this process's environment on.
    const int spawned = posix_spawnp(&pid, "exiftool", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must close before reading, otherwise read would never see end of
    // file, because this process would still hold a writer.
    close(output[1]);
    QByteArray text;
    char chunk[4096];
    // Reads until end of file (got == 0); EINTR retries, any other error ends the loop, and a
    // failed spawn skips the loop entirely, leaving the text empty.
    for (ssize_t got; spawned == 0 && (got = ::read(output[0], chunk, sizeof chunk)) != 0;) {
        if (got > 0)
            text.append(chunk, int(got));
        else if (errno != EINTR)
            break;
    }
    // Only a spawned child is waited for; its exit status is not looked at, only what it printed.
    close(output[0]);
    if (spawned == 0)
        waitpid(pid, nullptr, 0);
    // trimmed drops the trailing newline, so "-ver" or "-s3" output compares equal to a bare
    // value.
    return QString::fromUtf8(text).trimmed();
}

// The recording time ExifTool reads from a fixed file, as a check that a road
// did its work.
QString recording_time_of(const QString& path)
{
    // -s3 prints the bare value only, e.g. "2019:07:05 15:03:59", with no tag name.
    return exiftool_output({QStringLiteral("-s3"), QStringLiteral("-ExifIFD:DateTimeOriginal"), path});
}

// Only the first and the last file of a road are read back, so a check costs two exiftool runs
// whatever the road's size; a mismatch is reported with the path and both times.
bool check_time(const char* road, const QStringList& paths, const char* expected)
{
    for (const QString& path : {paths.first(), paths.last()}) {
        const QString time = recording_time_of(path);
        if (time != QLatin1String(expected)) {
            std::fprintf(stderr, "workflow_bench: %s left %s at '%s', expected '%s'\n", road, qPrintable(path),
                         qPrintable(time), expected);
            return false;
        }
    }
    return true;
}

// A fixed file holds the template's time moved by offset_hours.
bool check_fixed(const char* road, const QStringList& paths)
{
    return check_time(road, paths, expected_new_time);
}

// ---- 1. The floor ---------------------------------------------------------

// The write commands the fix sends for the files, built by the application's
// own code from what the floor read; with `in_place`, the commands that have
// ExifTool write each file in place instead.
QList<QByteArray> fix_commands(const QStringList& paths, const QList<QByteArray>& answers, bool in_place = false)
{
    // The application's shared cache is used so that fix_tag_map and fix_write_mode see the tags
    // exactly as Datewell would have loaded them.
    const auto cache = exif_cache::instance();
    // A model kept only for its offset, set the same way measure_parts sets it, so
    // new_recording_time gives each path's time plus offset_hours.
    table_data_model offsets;
    offsets.datetime_offset_changed(0, 0, 0, offset_hours, 0, 0, false, 0.0);
    QList<QByteArray> commands;
    // answers must hold one answer per path in the same order, as floor_load appends them; the
    // i-th command then belongs to the i-th path.
    for (int i = 0; i < paths.size(); ++i) {
        const QString& path = paths.at(i);
        // The floor's raw answer is parsed into a tag map and put into the cache as if Datewell
        // had read the file.
        cache->load_tags(path, orv::exif_answer::parse_tags(orv::exif_answer::text(answers.at(i))));
        // File dates that cannot be set are dropped first, then any tag whose new value matches
        // what the file already holds, so the commands write only what changes.
        const exif_tag_map tags = without_unchanged_tags(
            without_unsettable_file_dates(
                fix_tag_map(cache->tags[path], cache->values[path], offsets.new_recording_time(path), false, path)),
            cache->tags[path]);
        // The write mode is chosen from the file's cached tags and the tags to write.
        const orv::write_mode mode = fix_write_mode(cache->tags[path], tags);
        // Without `in_place` the commands come from write_command; those files need put_in_place
        // afterwards (see floor_fix).
        commands << (in_place ? bench::in_place_write_command(path, tags, mode) : bench::write_command(path, tags, mode));
    }
    // Datewell's rows are loaded meanwhile and keep their entries.
    for (const QString& path : paths) {
        // Only the floor's own paths are removed, and only after every command is built, since
        // each command needs its path's entries.
        cache->tags.remove(path);
        cache->values.remove(path);
    }
    // One command per path, in the order of paths.
    return commands;
}

// Reads the files through the floor's ExifTool, appending each answer to
// `answers`; nothing when ExifTool stopped answering.
std::optional<bench::span> floor_load(bench::floor_exiftool& floor, const QStringList& paths,
                                      QList<QByteArray>& answers)
{
    // The stopwatch also takes the floor's ExifTool CPU time, by its pid.
    const bench::stopwatch watch(floor.pid());
    for (const QString& path : paths) {
        // One blocking round trip per file; a missing answer ends the whole road.
        std::optional<QByteArray> answer = floor.request(bench::read_command(path));
        if (!answer) {
            fail("the floor's ExifTool stopped answering a read");
            return std::nullopt;
        }
        // Answers are appended, not replaced: run_side_by_side calls this twice with one list, so
        // the second half's answers follow the first's.
        answers << *answer;
    }
    // A failure returns before finish, so no partial figure is recorded.
    return watch.finish();
}

// Sends the write commands through the floor's ExifTool; nothing when a file
// was not written.
std::optional<bench::span> floor_fix(bench::floor_exiftool& floor, const QList<QByteArray>& commands,
                                     const QStringList& paths)
{
    // commands and paths are indexed together: the i-th command must write the i-th path.
    const bench::stopwatch watch(floor.pid());
    for (int i = 0; i < commands.size(); ++i) {
        // A write counts only when ExifTool answered, the answer does not report a failed write,
        // and put_in_place succeeds for the same path.
        std::optional<QByteArray> answer = floor.request(commands.at(i));
        if (!answer || orv::exif_answer::reports_failed_write(orv::exif_answer::text(*answer))
            || !bench::put_in_place(paths.at(i))) {
            fail("the floor's ExifTool did not write a file");
            return std::nullopt;
        }
    }
    // The time includes put_in_place for every file, as it runs inside the loop.
    return watch.finish();
}

// Sends the commands that have ExifTool write each file in place; nothing
// when a file was not written.
std::optional<bench::span> floor_fix_in_place(bench::floor_exiftool& floor, const QList<QByteArray>& commands)
{
    // No put_in_place step here: these commands have ExifTool write each file in place.
    const bench::stopwatch watch(floor.pid());
    for (const QByteArray& command : commands) {
        std::optional<QByteArray> answer = floor.request(command);
        // Either a missing answer or a reported failed write ends the road.
        if (!answer || orv::exif_answer::reports_failed_write(orv::exif_answer::text(*answer))) {
            fail("ExifTool did not write a file in place");
            return std::nullopt;
        }
    }
    // A failure returns before finish, so no partial figure is recorded.
    return watch.finish();
}

// ---- 2. Datewell's road -----------------------------------------------------

class datewell_road
{
public:
    // Both children are looked up by object name; either may be null when the window lacks it,
    // which usable() reports.
    datewell_road()
        : window(new MainWindow)
        , table(window->findChild<QTableView*>(QStringLiteral("tableView")))
        , hour_field(window->findChild<QLineEdit*>(QStringLiteral("lineedit_hour")))
    {
        // The window is shown and events are processed once, so it is laid out and painted before
        // any clock runs.
        window->resize(1100, 800);
        window->show();
        QCoreApplication::processEvents();
    }

    // Every other member dereferences table or hour_field, so run checks this first.
    bool usable() const { return table && hour_field; }
    // Used by the table test after the rounds.
    QTableView& view() const { return *table; }

    // The ExifTool child of the bridge (started by the first request).
    pid_t exiftool_pid(pid_t other) const
    {
        // Returns the first child of this process that is not `other` (the floor's ExifTool), or 0
        // when there is none; run calls it only after the warm-up, once the bridge's ExifTool is
        // running.
        for (pid_t pid : bench::child_processes()) {
            if (pid != other)
                return pid;
        }
        return 0;
    }

    // The slots are invoked by name with a direct connection, so they run to their end inside the
    // caller's stopwatch; invokeMethod fails when no such invokable exists.
    bool load(const QStringList& paths)
    {
        // Success also needs one table row per path, so a load that skipped files fails.
        return QMetaObject::invokeMethod(window.get(), "load_files", Qt::DirectConnection, Q_ARG(QStringList, paths))
            && table->model()->rowCount() == paths.size();
    }

    // The offset is typed into the hour field first, as a user would, before the fix slot reads
    // it.
    bool fix()
    {
        hour_field->setText(QString::number(offset_hours));
        // A fix that went through leaves the table empty; any row left makes this false.
        return QMetaObject::invokeMethod(window.get(), "on_button_fix_time_clicked", Qt::DirectConnection)
            && table->model()->rowCount() == 0;
    }

    // Only whether the slot could be invoked is reported; run_side_by_side checks the files' times
    // afterwards.
    bool undo() { return QMetaObject::invokeMethod(window.get(), "on_button_undo_clicked", Qt::DirectConnection); }

    // Empties the table between phases; its result is not used.
    void reset() { QMetaObject::invokeMethod(window.get(), "on_button_reset_clicked", Qt::DirectConnection); }

private:
    // The window is owned here and deleted with the road.
    std::unique_ptr<MainWindow> window;
    QTableView* table;
    QLineEdit* hour_field;
};

// What the loaded files hold: growth of the resident memory and of the heap.
struct memory_growth
{
    // Difference in KiB of VmRSS across Datewell's load; it can be negative.
    long resident_kib = 0;
    // Difference in malloc's in-use bytes across the same load.
    double heap_bytes = 0.0;
};

// The floor and Datewell's road side by side. The host's speed drifts by tens
// of percent within minutes, so each Datewell phase runs between the two
// halves of the floor's same phase, and the floor's figure is the sum of its
// halves: a drift during the round falls on both sides alike.
bool run_side_by_side(bench::floor_exiftool& floor, const QStringList& floor_paths, datewell_road& road,
                      pid_t bridge_exiftool, const QStringList& datewell_paths, road_figures& floor_figures,
                      road_figures& datewell_figures, memory_growth& growth)
{
    // For an odd count the second half is one larger, e.g. 301 files give 150 and 151.
    const int half = int(floor_paths.size()) / 2;
    const QStringList floor_first = floor_paths.mid(0, half);
    const QStringList floor_second = floor_paths.mid(half);

    // Shared by both load halves, so it ends with every floor path's answer in order, as
    // fix_commands needs.
    QList<QByteArray> answers;
    bench::settle_disk();
    const std::optional<bench::span> floor_load_first = floor_load(floor, floor_first, answers);
    if (!floor_load_first)
        return false;
    // Memory is sampled right around Datewell's load, so the floor's reads do not count in it.
    const long resident_before = bench::resident_kib();
    const double heap_before = bench::heap_in_use_bytes();
    const bench::stopwatch load_watch(bridge_exiftool);
    if (!road.load(datewell_paths))
        return fail("MainWindow::load_files did not fill the table");
    datewell_figures.load.push_back(load_watch.finish());
    growth.resident_kib = bench::resident_kib() - resident_before;
    growth.heap_bytes = bench::heap_in_use_bytes() - heap_before;
    const std::optional<bench::span> floor_load_second = floor_load(floor, floor_second, answers);
    if (!floor_load_second)
        return false;
    // The floor's load is the sum of its halves measured around Datewell's load.
    floor_figures.load.push_back(*floor_load_first + *floor_load_second);

    // Commands are built before any fix clock starts, so their building is not timed.
    const QList<QByteArray> commands = fix_commands(floor_paths, answers);
    bench::settle_disk();
    // The command halves are cut at the same index as the path halves, keeping each command with
    // its path.
    const std::optional<bench::span> floor_fix_first = floor_fix(floor, commands.mid(0, half), floor_first);
    if (!floor_fix_first)
        return false;
    bench::settle_disk();
    const bench::stopwatch fix_watch(bridge_exiftool);
    if (!road.fix())
        return fail("the fix did not end with an empty table");
    datewell_figures.fix.push_back(fix_watch.finish());
    bench::settle_disk();
    const std::optional<bench::span> floor_fix_second = floor_fix(floor, commands.mid(half), floor_second);
    if (!floor_fix_second)
        return false;
    floor_figures.fix.push_back(*floor_fix_first + *floor_fix_second);
    // Both roads are checked before the undo, so an undo is only timed after a fix that worked.
    if (!check_fixed("the floor", floor_paths) || !check_fixed("Datewell", datewell_paths))
        return false;

    // The undo of the same files, against Datewell's own fix.
    bench::settle_disk();
    // The undo works on the files Datewell has just fixed and is compared with the floor's fix.
    const bench::stopwatch undo_watch(bridge_exiftool);
    if (!road.undo())
        return fail("the undo could not be started");
    datewell_figures.undo.push_back(undo_watch.finish());
    // After the undo the files must hold the template's time again.
    return check_time("Datewell's undo", datewell_paths, expected_restored_time);
}

// ---- The slow-flush disk ------------------------------------------------------

struct slow_road_figures
{
    // One entry per round, each the sum of the two halves.
    std::vector<bench::span> in_place; // ExifTool writing the photos in place
    std::vector<bench::span> fix;      // Datewell's fix
    std::vector<double> datewell_flushes; // per photo
    std::vector<double> in_place_flushes; // per photo
};

// `count` copies of `photo` on `disk`, in its folder `name`, by their paths
// through the disk; empty when they could not be made.
QStringList photos_on(const bench::slow_flush_disk& disk, const QString& photo, const QString& name, int count)
{
    QStringList mounted;
    // If copy_photos returns nothing, the list is empty and the caller fails.
    for (const QString& behind : bench::copy_photos(photo, disk.backing_path(name), count))
        mounted << disk.mounted_path(name + QLatin1Char('/') + QFileInfo(behind).fileName());
    return mounted;
}

// Datewell's fix of `count` photos on the slow disk, between the two halves
// of ExifTool writing as many photos in place there (the floor's ExifTool,
// with -overwrite_original_in_place).
bool run_on_slow_disk(bench::floor_exiftool& floor, datewell_road& road, pid_t bridge_exiftool,
                      const bench::slow_flush_disk& disk, const QString& photo, int round, int count,
                      slow_road_figures& figures)
{
    // Each round gets its own folder names, so rounds do not write the same files.
    const QStringList in_place_paths =
        photos_on(disk, photo, QStringLiteral("in_place_%1").arg(round), count);
    const QStringList datewell_paths = photos_on(disk, photo, QStringLiteral("datewell_%1").arg(round), count);
    if (in_place_paths.isEmpty() || datewell_paths.isEmpty())
        return fail("could not copy the photos onto the slow disk");
    QList<QByteArray> answers;
    // The in-place paths are read first, so their commands can be built from real answers.
    if (!floor_load(floor, in_place_paths, answers))
        return false;
    // true picks the commands that write in place.
    const QList<QByteArray> commands = fix_commands(in_place_paths, answers, true);
    // Datewell's photos are loaded before any clock runs; only its fix is timed here.
    if (!road.load(datewell_paths))
        return fail("MainWindow::load_files did not fill the table from the slow disk");
    // count is at least 1 here; with 1, the first half is empty and the second holds the one
    // command.
    const int half = count / 2;

    bench::settle_disk();
    // Flush counts are read between phases, so each road's flushes can be told apart.
    const long before_in_place = disk.flushes();
    const std::optional<bench::span> first = floor_fix_in_place(floor, commands.mid(0, half));
    if (!first)
        return false;
    const long before_fix = disk.flushes();
    const bench::stopwatch fix_watch(bridge_exiftool);
    if (!road.fix())
        return fail("the fix on the slow disk did not end with an empty table");
    figures.fix.push_back(fix_watch.finish());
    const long after_fix = disk.flushes();
    const std::optional<bench::span> second = floor_fix_in_place(floor, commands.mid(half));
    if (!second)
        return false;
    figures.in_place.push_back(*first + *second);
    figures.datewell_flushes.push_back(double(after_fix - before_fix) / count);
    // The in-place count adds the flushes after Datewell's fix to those before it; e.g. marks 0,
    // 50, 150 and 200 give Datewell 100 and in place 50 + 50 = 100, or 1.00 per photo each with
    // count 100.
    figures.in_place_flushes.push_back(double(disk.flushes() - after_fix + before_fix - before_in_place) / count);
    // Both roads' files must hold the fixed time afterwards.
    return check_fixed("ExifTool in place on the slow disk", in_place_paths)
        && check_fixed("Datewell on the slow disk", datewell_paths);
}

// ---- 3. One command over the folder ---------------------------------------

// The command a user would type to shift the same date tags by the offset.
QStringList command_line_arguments(const QString& folder)
{
    // ExifTool's shift syntax: "+=1" moves each named date forward by one hour.
    const QString shift = QStringLiteral("+=%1").arg(offset_hours);
    // -q silences the messages, -m lets minor errors pass, and -overwrite_original_in_place writes
    // each file in place without a backup copy.
    return {QStringLiteral("-q"),
            QStringLiteral("-m"),
            QStringLiteral("-overwrite_original_in_place"),
            QStringLiteral("-AllDates") + shift,
            QStringLiteral("-XMP-photoshop:DateCreated") + shift,
            QStringLiteral("-IPTC:TimeCreated") + shift,
            QStringLiteral("-FileModifyDate") + shift,
            folder};
}

// The exiftool run goes over the whole folder, which must hold only these copies; paths is used
// only for the check afterwards.
bool run_command_line(const QString& folder, const QStringList& paths, std::vector<bench::span>& fixes)
{
    bench::spawn_argv argv("exiftool", command_line_arguments(folder));
    // No pid is known before the spawn, so the child's CPU time is taken from wait4 instead of the
    // stopwatch.
    const bench::stopwatch watch;
    pid_t pid = 0;
    // No file actions: the child shares this process's standard output and error.
    if (posix_spawnp(&pid, "exiftool", nullptr, nullptr, argv.data(), environ) != 0)
        return fail("could not run the exiftool command line");
    // Perl takes longer to compile ExifTool than this takes to arrive.
    bench::pin_to_cpu(pid, bench::exiftool_cpu());
    // wait4 gives the exit status and the child's own resource use together.
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    bench::span result = watch.finish();
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    // The figure is pushed before the exit status is judged.
    result.child_cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    fixes.push_back(result);
    // Any exit other than a normal one with status 0 counts as a failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fail("the exiftool command line failed");
    return check_fixed("the command line", paths);
}

// ---- The run ----------------------------------------------------------------

options parse_options(const QCoreApplication& app)
{
    // Each option's fourth constructor argument is its default value.
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Loads and fixes N photos three ways and times each."));
    parser.addHelpOption();
    const QCommandLineOption files({QStringLiteral("n"), QStringLiteral("files")},
                                   QStringLiteral("Photos per road (default 300)."), QStringLiteral("N"), "300");
    const QCommandLineOption rows(QStringLiteral("rows"), QStringLiteral("Rows of the table test, 0 skips it (default 5000)."),
                                  QStringLiteral("N"), "5000");
    const QCommandLineOption rounds(QStringLiteral("rounds"),
                                    QStringLiteral("Rounds; the figures are their medians (default 1)."),
                                    QStringLiteral("N"), "1");
    const QCommandLineOption folder(QStringLiteral("dir"), QStringLiteral("Working folder (default: a temporary one)."),
                                    QStringLiteral("folder"));
    const QCommandLineOption keep(QStringLiteral("keep"), QStringLiteral("Keep the working folder."));
    const QCommandLineOption slow_files(QStringLiteral("slow-files"),
                                        QStringLiteral("Photos fixed on the slow-flush FUSE disk, 0 skips it (default 100)."),
                                        QStringLiteral("N"), "100");
    const QCommandLineOption flush_delay(QStringLiteral("flush-delay"),
                                         QStringLiteral("How late the slow disk answers each flush, ms (default 15)."),
                                         QStringLiteral("ms"), "15");
    const QCommandLineOption no_neighbour(QStringLiteral("no-neighbour"),
                                          QStringLiteral("Skip the road beside a program that flushes a file in a loop."));
    parser.addOptions({files, rows, rounds, folder, keep, slow_files, flush_delay, no_neighbour});
    parser.process(app);

    options result;
    // A value that is not a number reads as 0 and is then clamped: e.g. "--rounds x" gives 1
    // round, "--rows x" skips the table test.
    result.files = std::max(1, parser.value(files).toInt());
    result.rows = std::max(0, parser.value(rows).toInt());
    result.rounds = std::max(1, parser.value(rounds).toInt());
    result.slow_files = std::max(0, parser.value(slow_files).toInt());
    result.flush_delay_ms = std::max(0, parser.value(flush_delay).toInt());
    result.neighbour = !parser.isSet(no_neighbour);
    result.folder = parser.value(folder);
    result.keep = parser.isSet(keep);
    return result;
}

// The first three fields of /proc/loadavg (the 1, 5 and 15 minute averages), or "?" when the file
// cannot be read.
QString load_average()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QStringLiteral("?");
}

// Called only when opts.neighbour is set; it prints no load figures, only fix and undo.
void print_beside_neighbour(const road_figures& floor_figures, const road_figures& datewell_figures,
                            const options& opts)
{
    std::printf("\nBeside another program that writes and flushes a file in a loop, on the same disk\n");
    bench::print_header();
    bench::print_span("1 floor: fix", bench::median(floor_figures.fix), opts.files);
    bench::print_span("2 Datewell: fix", bench::median(datewell_figures.fix), opts.files);
    bench::print_span("2 Datewell: undo", bench::median(datewell_figures.undo), opts.files);
    // The same 1.15 target as the quiet run, so both runs are judged alike.
    bench::print_ratio("fix, Datewell / floor", bench::median_ratio(datewell_figures.fix, floor_figures.fix), 1.15);
    bench::print_ratio("undo, Datewell / floor's fix", bench::median_ratio(datewell_figures.undo, floor_figures.fix),
                       1.15);
    if (opts.rounds > 1) {
        bench::print_round_ratios("  fix, Datewell / floor", datewell_figures.fix, floor_figures.fix);
        bench::print_round_ratios("  undo, Datewell / floor's fix", datewell_figures.undo, floor_figures.fix);
    }
    // The share of wall time that Datewell's fix spent on this process's CPU, targeted below 20%.
    bench::print_share("fixing (the fix-time slot)", bench::median(datewell_figures.fix), 20);
}

// Called only when the disk was made (opts.slow_files > 0).
void print_slow_disk(const bench::slow_flush_disk& disk, const slow_road_figures& figures, const options& opts)
{
    std::printf("\nOn a FUSE disk that answers each flush %d ms late, %d photos\n", opts.flush_delay_ms,
                opts.slow_files);
    // A disk that could not be used prints its reason instead of the figures; run skipped it in
    // every round.
    if (!disk.why_not().isEmpty()) {
        std::printf("  skipped: %s\n", qPrintable(disk.why_not()));
        return;
    }
    bench::print_header();
    bench::print_span("4 ExifTool in place: fix", bench::median(figures.in_place), opts.slow_files);
    bench::print_span("4 Datewell: fix", bench::median(figures.fix), opts.slow_files);
    std::printf("  flushes per photo: Datewell %.2f, ExifTool in place %.2f\n",
                bench::median(figures.datewell_flushes), bench::median(figures.in_place_flushes));
    // Datewell's fix is compared with ExifTool writing in place on the same slow disk, with a
    // target of 1.15.
    bench::print_ratio("fix, Datewell / ExifTool in place", bench::median_ratio(figures.fix, figures.in_place), 1.15);
    if (opts.rounds > 1)
        bench::print_round_ratios("  fix, Datewell / ExifTool in place", figures.fix, figures.in_place);
}

// Every photo of every road is copied from one template in `work`, so all roads start from the
// same file.
bool run(const options& opts, const QString& work)
{
    // Read before any work, so the report can show how busy the machine was at the start and at
    // the end.
    const QString load_at_start = load_average();
    const QString photo = work + QStringLiteral("/template.jpg");
    if (!bench::make_template_photo(photo))
        return fail("could not make the template photo (Qt JPEG writer and exiftool needed)");

    // Both ExifTools are started and have read and written one photo before
    // any clock runs, so neither start nor Perl's loading of modules counts.
    const QStringList warm_up = bench::copy_photos(photo, work + QStringLiteral("/warm_up"), 2);
    // The first warm-up copy goes to the floor's ExifTool: a read, a small write and put_in_place,
    // as the floor's roads will do.
    bench::floor_exiftool floor;
    if (!floor.start() || !floor.request(bench::read_command(warm_up.at(0)))
        || !floor.request(bench::write_command(warm_up.at(0), {{QStringLiteral("IFD0:Make"), QStringLiteral("x")}}))
        || !bench::put_in_place(warm_up.at(0)))
        return fail("could not start the floor's ExifTool");
    // The window is made only after the floor's ExifTool is running.
    datewell_road road;
    if (!road.usable())
        return fail("the main window lacks its table or hour field");
    // Installed before Datewell's first load, so any message box from the warm-up onward is
    // answered.
    bench::modal_answerer answerer;
    // The second warm-up copy goes to Datewell: a load and a bridge write_tags, which starts the
    // bridge's ExifTool.
    if (!road.load({warm_up.at(1)})
        || !orv::exiftool::write_tags(warm_up.at(1), {{QStringLiteral("IFD0:Make"), QStringLiteral("x")}}))
        return fail("Datewell could not load and write the warm-up photo");
    // Clears the warm-up row, so the first round's load begins with an empty table.
    road.reset();
    // Found after the warm-up, when the bridge's ExifTool exists; passing the floor's pid keeps it
    // from being taken.
    const pid_t bridge_exiftool = road.exiftool_pid(floor.pid());
    // Both go on the same processor, the last one this process may use; a failure of either ends
    // the run.
    if (!bench::pin_to_cpu(floor.pid(), bench::exiftool_cpu())
        || !bench::pin_to_cpu(bridge_exiftool, bench::exiftool_cpu()))
        return fail("could not keep both ExifTools on one processor");

    road_figures floor_figures;
    road_figures datewell_figures;
    std::vector<bench::part_figures> part_rounds;
    std::vector<bench::span> command_fixes;
    road_figures neighbour_floor_figures;
    road_figures neighbour_datewell_figures;
    slow_road_figures slow_figures;
    std::unique_ptr<bench::slow_flush_disk> slow_disk;
    // The disk is made once for all rounds; each round uses its own folders on it.
    if (opts.slow_files > 0)
        slow_disk = std::make_unique<bench::slow_flush_disk>(work + QStringLiteral("/slow_disk"), opts.flush_delay_ms);
    memory_growth loaded_memory;
    // Each round copies fresh photos for every road into its own folder, so no road finds files
    // another road has already fixed.
    for (int round = 0; round < opts.rounds; ++round) {
        const QString base = work + QStringLiteral("/round_%1").arg(round);
        const QStringList floor_paths = bench::copy_photos(photo, base + QStringLiteral("/floor"), opts.files);
        const QStringList part_paths = bench::copy_photos(photo, base + QStringLiteral("/parts"), opts.files);
        const QStringList datewell_paths = bench::copy_photos(photo, base + QStringLiteral("/datewell"), opts.files);
        const QStringList command_paths = bench::copy_photos(photo, base + QStringLiteral("/command"), opts.files);
        if (floor_paths.isEmpty() || part_paths.isEmpty() || datewell_paths.isEmpty() || command_paths.isEmpty())
            return fail("could not copy the photos");

        // Datewell against the floor first, then the layers under the window,
        // then the command line. Each road starts with the files of the roads
        // before it on disk, so that their write-back does not fall into its time.
        memory_growth growth;
        // Only this first pair's memory growth is kept, and only from round 0.
        if (!run_side_by_side(floor, floor_paths, road, bridge_exiftool, datewell_paths, floor_figures,
                              datewell_figures, growth))
            return false;
        bench::settle_disk();
        // The layers under the window run after the pair, on their own copies; measure_parts
        // empties the cache at its end.
        part_rounds.push_back(bench::measure_parts(part_paths, bridge_exiftool, offset_hours));
        // The parts' write step must leave its photos fixed like the others.
        if (!check_fixed("the bridge's write_tags", part_paths))
            return false;
        bench::settle_disk();
        if (!run_command_line(base + QStringLiteral("/command"), command_paths, command_fixes))
            return false;
        // Memory from round 0 only; later rounds would start with a warmer heap.
        if (round == 0)
            loaded_memory = growth;

        // The same pair while another program writes and flushes a file on
        // the same disk.
        if (opts.neighbour) {
            // Fresh copies again, so this second pair also starts from unfixed files.
            const QStringList busy_floor_paths =
                bench::copy_photos(photo, base + QStringLiteral("/beside_floor"), opts.files);
            const QStringList busy_datewell_paths =
                bench::copy_photos(photo, base + QStringLiteral("/beside_datewell"), opts.files);
            if (busy_floor_paths.isEmpty() || busy_datewell_paths.isEmpty())
                return fail("could not copy the photos");
            bench::settle_disk();
            // The flushing program is started just before this pair, in this round's folder.
            const bench::flushing_neighbour neighbour(base);
            if (!neighbour.running())
                return fail("could not start the program that flushes a file beside the work");
            // The growth measured beside the neighbour is not reported.
            memory_growth ignored;
            if (!run_side_by_side(floor, busy_floor_paths, road, bridge_exiftool, busy_datewell_paths,
                                  neighbour_floor_figures, neighbour_datewell_figures, ignored))
                return false;
        }
        // A disk that could not be used is skipped in every round without failing the run.
        if (slow_disk && slow_disk->why_not().isEmpty()
            && !run_on_slow_disk(floor, road, bridge_exiftool, *slow_disk, photo, round, opts.slow_files,
                                 slow_figures))
            return false;
        // With --keep each round's folder stays for inspection.
        if (!opts.keep)
            QDir(base).removeRecursively();
    }
    // The floor's ExifTool is stopped before the report; the report's "-ver" call runs a separate
    // exiftool.
    floor.stop();
    // Each part's figure is the median over the rounds, figure by figure.
    const bench::part_figures parts = bench::median(part_rounds);

    const bench::span floor_load = bench::median(floor_figures.load);
    const bench::span floor_fix = bench::median(floor_figures.fix);
    const bench::span datewell_load = bench::median(datewell_figures.load);
    const bench::span datewell_fix = bench::median(datewell_figures.fix);
    const bench::span datewell_undo = bench::median(datewell_figures.undo);
    const bench::span command_fix = bench::median(command_fixes);

    // The load average is read a second time here, after all the rounds.
    std::printf("Datewell workflow benchmark: %d JPEG photos with EXIF, IPTC and XMP dates, offset +%d h,\n"
                "%d round(s) (medians), load average %s at the start and %s at the end, ExifTool %s,\n"
                "every ExifTool on processor %d\n\n",
                opts.files, offset_hours, opts.rounds, qPrintable(load_at_start), qPrintable(load_average()),
                qPrintable(exiftool_output({QStringLiteral("-ver")})), bench::exiftool_cpu());
    bench::print_header();
    bench::print_span("1 floor: load", floor_load, opts.files);
    bench::print_span("1 floor: fix", floor_fix, opts.files);
    bench::print_span("2 Datewell: load", datewell_load, opts.files);
    bench::print_span("2 Datewell: fix", datewell_fix, opts.files);
    bench::print_span("2 Datewell: undo", datewell_undo, opts.files);
    // false prints dashes for own CPU, since no Datewell process runs on the command line.
    bench::print_span("3 one exiftool command: fix", command_fix, opts.files, false);
    std::printf("  (own CPU: the measuring process, all threads; ExifTool s: CPU of the ExifTool process)\n");
    std::printf("Under the window: the same work without MainWindow\n");
    bench::print_span("  bridge read_tags", parts.bridge_read, opts.files);
    bench::print_span("  table_data_model::add_file", parts.model_add, opts.files);
    bench::print_span("  bridge write_tags", parts.bridge_write, opts.files);
    std::printf("\n");

    std::printf("Ratios\n");
    std::printf("  (Datewell / floor: the median of the rounds' ratios, each round's pair side by side)\n");
    bench::print_ratio("load, Datewell / floor", bench::median_ratio(datewell_figures.load, floor_figures.load), 1.15);
    bench::print_ratio("fix, Datewell / floor", bench::median_ratio(datewell_figures.fix, floor_figures.fix), 1.15);
    bench::print_ratio("undo, Datewell / floor's fix", bench::median_ratio(datewell_figures.undo, floor_figures.fix),
                       1.15);
    bench::print_ratio("undo / fix, Datewell, per file",
                       bench::median_ratio(datewell_figures.undo, datewell_figures.fix), 1.1);
    // A limit of 0 prints the ratio with no target.
    bench::print_ratio("load, ExifTool's CPU, Datewell / floor",
                       bench::median_ratio(datewell_figures.load, floor_figures.load, &bench::span::child_cpu), 0);
    bench::print_ratio("fix, ExifTool's CPU, Datewell / floor",
                       bench::median_ratio(datewell_figures.fix, floor_figures.fix, &bench::span::child_cpu), 0);
    std::printf("  (the layers under the window ran after the pair, not side by side with the floor)\n");
    // These ratios divide medians of separate phases, not per-round pairs; a zero wall time in the
    // denominator would print as infinite.
    bench::print_ratio("load, bridge read_tags / floor", parts.bridge_read.wall / floor_load.wall, 0);
    bench::print_ratio("load, table_data_model::add_file / floor", parts.model_add.wall / floor_load.wall, 0);
    bench::print_ratio("fix, bridge write_tags / floor", parts.bridge_write.wall / floor_fix.wall, 0);
    bench::print_ratio("fix, Datewell / one command", datewell_fix.wall / command_fix.wall, 0);
    if (opts.rounds > 1) {
        std::printf("  each round, in order:\n");
        bench::print_round_ratios("  load, Datewell / floor", datewell_figures.load, floor_figures.load);
        bench::print_round_ratios("  fix, Datewell / floor", datewell_figures.fix, floor_figures.fix);
        bench::print_round_ratios("  undo, Datewell / floor's fix", datewell_figures.undo, floor_figures.fix);
        bench::print_round_ratios("  undo / fix, Datewell", datewell_figures.undo, datewell_figures.fix);
    }
    // Datewell's load plus fix against the command line, which does both in one run.
    bench::print_ratio("load + fix, Datewell / one command", (datewell_load.wall + datewell_fix.wall) / command_fix.wall, 0);
    std::printf("Datewell's own CPU against the wall time\n");
    bench::print_share("loading (load_files)", datewell_load, 20);
    bench::print_share("fixing (the fix-time slot)", datewell_fix, 20);
    bench::print_share("bridge read_tags alone (waits, parses)", parts.bridge_read, 20);
    bench::print_share("bridge write_tags alone", parts.bridge_write, 20);
    if (opts.neighbour)
        print_beside_neighbour(neighbour_floor_figures, neighbour_datewell_figures, opts);
    if (slow_disk)
        print_slow_disk(*slow_disk, slow_figures, opts);
    // E.g. a heap growth of 3,072,000 bytes over 300 files prints 10.0 KiB per file.
    std::printf("Memory held per loaded file (growth over the load / %d): heap %.1f KiB, VmRSS %.1f KiB\n",
                opts.files, loaded_memory.heap_bytes / 1024.0 / opts.files,
                double(loaded_memory.resident_kib) / opts.files);
    // Printed only when at least one message box was answered.
    if (!answerer.answered.isEmpty())
        std::printf("Questions answered with Yes: %d\n", int(answerer.answered.size()));

    if (opts.rows > 0) {
        // ExifTool reports each missing file on standard error; the bridge's
        // debug line for each is of no interest here.
        QLoggingCategory::setFilterRules(QStringLiteral("exiftool.debug=false"));
        // The rows are paths that do not exist, named with five zero-padded digits, e.g.
        // "missing_00042.jpg", so that sorting by name follows the numbers.
        QStringList rows;
        for (int i = 0; i < opts.rows; ++i)
            rows << QStringLiteral("%1/table/missing_%2.jpg").arg(work).arg(i, 5, 10, QLatin1Char('0'));
        // Times filling the table through load_files, where each row costs one bridge round trip.
        const bench::stopwatch fill_watch(bridge_exiftool);
        if (!road.load(rows))
            return fail("the table did not take the rows");
        const bench::span fill = fill_watch.finish();
        std::printf("\n");
        bench::print_header();
        bench::print_span("load_files, files not found", fill, opts.rows);
        std::printf("  (every row one bridge round trip in which ExifTool finds no file)\n");
        // The cache is then given recording times for these rows, so that sorting by recording
        // time has values to compare.
        bench::give_rows_recording_times(rows);
        bench::print_table_figures(road.view(), rows);
        // Leaves the table empty again.
        road.reset();
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // With exactly two arguments whose first is the flush-loop option, the process runs the flush
    // loop on the second argument before any Qt setup.
    if (argc == 3 && std::strcmp(argv[1], bench::flush_loop_option) == 0)
        bench::run_flush_loop(argv[2]);
    // Offscreen by default, so the window needs no display; a platform already set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // With SIGPIPE ignored, writing to a pipe whose reader has closed gives an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    // The names are set before the application object is made; with test mode on, QStandardPaths
    // points at test locations rather than the user's own.
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Datewell"));
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);

    // parse_options may end the process, for instance on --help.
    const options opts = parse_options(app);
    // Declared here so the temporary folder lives until main returns; with --keep its automatic
    // removal is turned off.
    std::unique_ptr<QTemporaryDir> temporary;
    QString work = opts.folder;
    if (work.isEmpty()) {
        temporary = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/datewell_bench_XXXXXX"));
        temporary->setAutoRemove(!opts.keep);
        work = temporary->path();
    }
    // A folder given with --dir is made when it does not exist yet.
    QDir().mkpath(work);

    const bool ok = run(opts, work);
    // Standard output is flushed before returning, so the report is complete even when it goes to
    // a pipe or file.
    std::fflush(stdout);
    return ok ? 0 : 1;
}
