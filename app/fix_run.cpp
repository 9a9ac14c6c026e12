#include "app/fix_run.h"

#include "app/date_tags.h"
#include "app/exif_cache.h"
#include "app/kept_while_writing.h"
#include "app/quit_request.h"
#include "app/table_data_model.h"
#include "app/table_row.h"
#include "app/unchanged_date_tags.h"
#include "app/working_through_files.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QSet>

#include <deque>
#include <utility>

namespace {

// Why the fix leaves a row's file alone, empty when it can write it. ExifTool
// would write a year beyond 1-9999 cut to four digits (or refuse some tags and
// keep others), and a zone beyond UTC-12:00..UTC+14:00 exists nowhere.
QString why_new_time_cannot_be_applied(const table_data_model& model, const table_row& row)
{
    switch (model.new_time_problem_of(row.path)) {
    case new_time_problem::year_out_of_range:
        return QCoreApplication::translate("MainWindow",
                                           "The new recording time lies outside the years 1 to 9999.");
    case new_time_problem::zone_out_of_range:
        return QCoreApplication::translate("MainWindow",
                                           "The new time zone lies outside UTC-12:00 to UTC+14:00.");
    case new_time_problem::zone_without_place:
        return QCoreApplication::translate("MainWindow",
                                           "The file holds no tag that could keep the new time zone (neither EXIF's "
                                           "zone tags, nor IPTC's time, nor a date with a zone of its own), so its "
                                           "new time would be read in another zone.");
    case new_time_problem::stored_text_not_restorable:
        return QCoreApplication::translate("MainWindow",
                                           "A date of the file is stored in a form that ExifTool cannot write back "
                                           "as it stands, so the undo could not restore it.");
    case new_time_problem::none:
        break;
    }
    return QString();
}

// Why a row shows no recording time or no new time, for a row the fix leaves
// alone for that reason.
QString why_row_has_no_time(const table_row& row, const exif_cache::value_map& values, const exif_tag_map& tags)
{
    if (tags.isEmpty())
        return QCoreApplication::translate("MainWindow",
                                           "ExifTool read nothing from the file (it could not read it, or gave no "
                                           "answer in time), so it has no recording time to change.");
    const QDate date(values.value(exif_key::rec_year).toInt(), values.value(exif_key::rec_month).toInt(),
                     values.value(exif_key::rec_day).toInt());
    const QTime time(values.value(exif_key::rec_hour).toInt(), values.value(exif_key::rec_minute).toInt(),
                     values.value(exif_key::rec_second).toInt());
    if (!row.recording_time.isValid() && date.isValid() && time.isValid())
        return QCoreApplication::translate("MainWindow",
                                           "The recording time %1 does not exist in this computer's time zone: it "
                                           "falls into the hour skipped when daylight saving time begins.")
            .arg(QStringLiteral("%1 %2").arg(date.toString(QStringLiteral("yyyy:MM:dd")),
                                             time.toString(QStringLiteral("hh:mm:ss"))));
    if (!row.recording_time.isValid())
        return QCoreApplication::translate("MainWindow", "The file holds no readable recording time.");
    return QCoreApplication::translate("MainWindow",
                                       "The new recording time does not exist in this computer's time zone: it "
                                       "falls into the hour skipped when daylight saving time begins.");
}

// Whether the fix changes anything in the row's file: its time moves, or a
// zone change was entered. A file it leaves as it is is not written at all.
bool changes_times(const table_data_model& model, const table_row& row)
{
    return model.zone_changes(row.path) || row.new_time != row.recording_time;
}

} // namespace

fix_run::fix_run(QProgressDialog& progress, const working_through_files& work, undo_information& undo_map,
                 undo_identity_map& identities)
    : progress(progress)
    , work(work)
    , undo_map(undo_map)
    , identities(identities)
{
}

int fix_run::write_ahead(int count, const std::function<queued_write(int)>& start,
                         const std::function<void(const queued_write&, const written_file&)>& take)
{
    progress.setRange(0, count);
    progress.setValue(0);
    work.between_files();

    // A request to quit that came before the first file starts nothing.
    std::deque<queued_write> queued;
    int started = 0;
    const auto queue_more = [&] {
        while (started < count && int(queued.size()) < orv::exiftool::writes_worth_queuing && !quit_requested())
            queued.push_back(start(started++));
    };
    queue_more();
    bool taken_back = false;
    int taken = 0;
    while (!queued.empty()) {
        // After a request to quit only the writes that ExifTool has already
        // begun are waited for; the queued ones are taken back, the last
        // first, so that any it begins meanwhile is the first of them: the
        // files written are the first ones, none skipped.
        if (quit_requested() && !taken_back) {
            taken_back = true;
            for (auto later = queued.rbegin(); later != queued.rend(); ++later) {
                if (later->write && orv::exiftool::withdraw(later->write))
                    later->write.reset();
            }
        }
        queued_write current = std::move(queued.front());
        queued.pop_front();
        if (taken_back && !current.write)
            continue;
        queue_more();
        written_file result;
        result.path = current.path;
        result.reason = current.why_not;
        if (current.write)
            result.written = orv::exiftool::tags_written_by(std::move(current.write), current.tags, &result.reason,
                                                            &result.warnings, &result.identity_after);
        take(current, result);
        progress.setValue(++taken);
        work.between_files();
    }
    progress.reset();
    return taken;
}

void fix_run::note_warnings(fix_report& report, const written_file& file)
{
    if (file.written && !file.warnings.isEmpty())
        report.written_with_warnings << failed_file{file.path, file.warnings.join(QLatin1Char('\n'))};
}

fix_report fix_run::write_new_times(const table_data_model& model)
{
    undo_map.clear();
    identities.clear();

    const auto cache = exif_cache::instance();
    // The files already queued, by device and inode: a file loaded under
    // several names (hard or symbolic links) is written once, under the
    // first, rather than shifted again under each other one.
    QSet<std::pair<quint64, quint64>> files_queued;
    const auto queued_before = [&](const QString& path) {
        const std::optional<file_identity> loaded = cache->identities.value(path);
        if (!loaded)
            return false;
        const std::pair<quint64, quint64> file(loaded->device, loaded->inode);
        if (files_queued.contains(file))
            return true;
        files_queued.insert(file);
        return false;
    };
    // What the fix does with a row: nothing (no valid times, times that do
    // not change, a file written under another name), a failure of its own,
    // or a write.
    const auto start_row = [&](int r) {
        queued_write fix;
        const table_row row = read_row(model, r);
        fix.path = row.path;
        if (!row.has_valid_times()) {
            fix.why_not = why_row_has_no_time(row, cache->values[row.path], cache->tags[row.path]);
            return fix;
        }
        if (!changes_times(model, row) || queued_before(row.path))
            return fix;
        fix.why_not = why_new_time_cannot_be_applied(model, row);
        // The tags to write come from the file as it was read: without its
        // identity then, nothing tells that it is still that file.
        const std::optional<file_identity> as_read = cache->identities.value(row.path);
        if (fix.why_not.isEmpty() && !as_read)
            fix.why_not = file_changed_text(identity_taken::at_load);
        if (!fix.why_not.isEmpty())
            return fix;
        const exif_tag_map& file_tags = cache->tags[row.path];
        // Only the tags whose text changes: a file none of whose dates do is
        // not written at all, and one whose file dates alone change is not
        // rewritten by ExifTool.
        const exif_tag_map dates = without_unchanged_tags(
            without_unsettable_file_dates(fix_tag_map(file_tags, cache->values[row.path],
                                                      model.new_recording_time(row.path),
                                                      model.zone_changes(row.path), row.path)),
            file_tags);
        if (dates.isEmpty())
            return fix;
        const exif_tag_map kept = tags_kept_while_writing(file_tags, dates);
        const exif_tag_map digests = digests_kept_current(file_tags, dates);
        fix.tags = tags_as_sent(dates);
        fix.tags.insert(kept);
        fix.tags.insert(digests);
        // Recorded before anything is written: the dates, with the fraction of
        // a second of the modification time, what ExifTool would change on its
        // own while the undo writes them back, and the digests it keeps current.
        fix.undo_info = with_modification_time_fraction(
                            undo_entries_for(build_undo_info(cache->values[row.path], file_tags), dates), as_read)
                        + kept_tags_undo_info(file_tags, kept) + digests_undo_info(digests);
        // Checked just before ExifTool gets it, on the bridge's worker thread:
        // the write queued ahead waits while another program may still change
        // the file. The kept tags hold what the file has: they never call for
        // adding.
        const orv::write_mode mode = without_new_copies(file_tags, dates, fix_write_mode(file_tags, dates));
        fix.write = orv::exiftool::write_tags_async(row.path, fix.tags, mode, as_read,
                                                    file_changed_text(identity_taken::at_load));
        return fix;
    };

    fix_report report;
    const auto take_row = [&](const queued_write& fix, const written_file& row) {
        if (row.written) {
            undo_map.insert(row.path, fix.undo_info);
            identities.insert(row.path, row.identity_after);
            note_warnings(report, row);
        } else if (!row.reason.isEmpty()) {
            report.failed << failed_file{row.path, row.reason};
        }
    };

    const int rows = model.rowCount();
    write_ahead(rows, start_row, take_row);
    if (quit_requested())
        qInfo("Quitting: the fix wrote %d of %d files and left the others as they were, unless a line above "
              "says otherwise.", int(undo_map.size()),
              rows);
    return report;
}

fix_report fix_run::undo()
{
    const QStringList paths = undo_map.keys();
    // The old values belong to the file as the fix left it, not to one put in
    // its place since. Restores and deletes only: nothing the fix did not
    // touch is added.
    const auto start_file = [&](int i) {
        queued_write restore;
        restore.path = paths.at(i);
        const std::optional<file_identity> as_fixed = identities.value(restore.path);
        if (!as_fixed) {
            restore.why_not = file_changed_text(identity_taken::after_fix);
        } else {
            restore.tags = without_unsettable_file_dates(undo_tag_map(undo_map.value(restore.path)));
            restore.write = orv::exiftool::write_tags_async(restore.path, restore.tags,
                                                            orv::write_mode::existing_only, as_fixed,
                                                            file_changed_text(identity_taken::after_fix));
        }
        return restore;
    };

    fix_report report;
    int restored = 0;
    const auto take_file = [&](const queued_write&, const written_file& file) {
        if (file.written) {
            ++restored;
            note_warnings(report, file);
        } else {
            report.failed << failed_file{file.path, file.reason};
        }
    };

    write_ahead(paths.size(), start_file, take_file);
    if (quit_requested())
        qInfo("Quitting: the undo restored %d of %d files and left the others as they were, unless a line above "
              "says otherwise.",
              restored,
              int(paths.size()));
    undo_map.clear();
    identities.clear();
    return report;
}
