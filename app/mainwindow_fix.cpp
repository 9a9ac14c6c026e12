// Fixing the recording times of the loaded files, and undoing the last fix.
#include "app/mainwindow.h"

#include "app/between_files.h"
#include "app/date_tags.h"
#include "app/drops_paused.h"
#include "app/exif_cache.h"
#include "app/failed_file.h"
#include "app/failed_files_question.h"
#include "app/paint_pacing.h"
#include "app/quit_request.h"
#include "app/table_data_model.h"
#include "ui_mainwindow.h"

#include "exiftool/exiftool.h"

#include "orv/button_dark.h"
#include "orv/message_box.h"
#include "orv/progress_dialog.h"

#include <QDateTime>

namespace {

// One row of the table as the fix sees it.
struct table_row
{
    QString path;
    QDateTime recording_time;
    QDateTime new_time;

    bool has_valid_times() const { return recording_time.isValid() && new_time.isValid(); }
};

// One row's part in a fix: the write queued for it, or why it is left alone.
struct row_fix
{
    QString path;
    QString why_not; // the file cannot take its new time
    exif_tag_map tags;
    QList<undo_entry> undo_info;
    orv::exif_response* write = nullptr; // handed to tags_written_by, which deletes it
};

table_row read_row(const QAbstractItemModel& model, int row)
{
    return {model.index(row, 0).data(Qt::UserRole).toString(),
            model.index(row, 1).data(Qt::UserRole).toDateTime(),
            model.index(row, 2).data(Qt::UserRole).toDateTime()};
}

QList<table_row> read_rows(const QAbstractItemModel& model)
{
    QList<table_row> rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << read_row(model, row);
    return rows;
}

// Why the fix leaves a row's file alone, empty when it can write it. ExifTool
// would write a year beyond 1-9999 cut to four digits (or refuse some tags and
// keep others), and a zone beyond UTC-12:00..UTC+14:00 exists nowhere.
QString why_new_time_cannot_be_applied(const table_data_model& model, const table_row& row)
{
    switch (model.new_time_problem_of(row.path)) {
    case new_time_problem::year_out_of_range:
        return MainWindow::tr("The new recording time lies outside the years 1 to 9999.");
    case new_time_problem::zone_out_of_range:
        return MainWindow::tr("The new time zone lies outside UTC-12:00 to UTC+14:00.");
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
        return MainWindow::tr("ExifTool read nothing from the file (it could not read it, or gave no answer in "
                              "time), so it has no recording time to change.");
    const QDate date(values.value(exif_key::rec_year).toInt(), values.value(exif_key::rec_month).toInt(),
                     values.value(exif_key::rec_day).toInt());
    const QTime time(values.value(exif_key::rec_hour).toInt(), values.value(exif_key::rec_minute).toInt(),
                     values.value(exif_key::rec_second).toInt());
    if (!row.recording_time.isValid() && date.isValid() && time.isValid())
        return MainWindow::tr("The recording time %1 does not exist in this computer's time zone: it falls into "
                              "the hour skipped when daylight saving time begins.")
            .arg(QStringLiteral("%1 %2").arg(date.toString(QStringLiteral("yyyy:MM:dd")),
                                             time.toString(QStringLiteral("hh:mm:ss"))));
    if (!row.recording_time.isValid())
        return MainWindow::tr("The file holds no readable recording time.");
    return MainWindow::tr("The new recording time does not exist in this computer's time zone: it falls into "
                          "the hour skipped when daylight saving time begins.");
}

// True unless the user answers the question with its No button. A request
// to quit ends the box without an answer; it counts as No, which writes
// nothing.
bool user_continues(QWidget* parent, const QString& text, const QString& yes_text, const QString& no_text)
{
    if (quit_requested())
        return false;
    const QMessageBox::StandardButton answer = orv::message_box::question(
        parent, MainWindow::tr("Continue?"), text, yes_text, no_text, QMessageBox::NoButton);
    return answer != QMessageBox::No && !quit_requested();
}

bool user_continues(QWidget* parent, const QString& text)
{
    return user_continues(parent, text, MainWindow::tr("Continue"), MainWindow::tr("Abort"));
}

} // namespace

bool MainWindow::confirm_fix()
{
    const QList<table_row> rows = read_rows(*model);

    if (model->alter_timezone) {
        const auto cr3_files = std::count_if(rows.begin(), rows.end(), [](const table_row& row) {
            return row.path.endsWith(QLatin1String(".cr3"), Qt::CaseInsensitive);
        });
        return cr3_files == 0
            || user_continues(ui->centralWidget,
                              tr("Trying to alter/set timezone of %1 CR3 images.\n"
                                 "The CR3 format does not support timezone information.\n"
                                 "All other values except the timezone will work normally.")
                                  .arg(cr3_files));
    }

    const QDateTime limit(QDate(1972, 1, 1), QTime(0, 0, 0), Qt::LocalTime);
    int before_1972 = 0;
    int without_zone = 0;
    const auto cache = exif_cache::instance();
    for (const table_row& row : rows) {
        if (row.new_time.isValid() && row.new_time < limit)
            ++before_1972;
        if (row.has_valid_times()) {
            const exif_tag_map tags = cache->tags[row.path];
            const bool has_iptc =
                tags.contains(QStringLiteral("IPTC:DateCreated")) || tags.contains(QStringLiteral("IPTC:TimeCreated"));
            if (has_iptc && cache->values[row.path].value(QStringLiteral("iptc_timezone")).isEmpty())
                ++without_zone;
        }
    }

    if (without_zone != 0
        && !user_continues(ui->centralWidget,
                           tr("%1 files do not have any timezone information set and you have not specified a "
                              "timezone to use.\nIf you continue your computers local timezone will be used.\n\n"
                              "Warning: Adding the timezone to an image can not be undone.")
                               .arg(without_zone)))
        return false;

    return before_1972 == 0
        || user_continues(
               ui->centralWidget,
               tr("%1 files would be assigned a recording time prior to the 1st of January 1972 00:00:00.\n"
                  "The files system time can't be altered to times before this point.\n"
                  "If you continue the files date/time according to your operating system might not be correct "
                  "(i.e. displayed as a date in the future or simply stuck at the 1st of January 1972).\n"
                  "The EXIF timestamps can handle this situation and dates prior to the 1st of January 1972 "
                  "00:00:00 will be saved correctly.")
                   .arg(before_1972));
}

fix_report MainWindow::write_new_times()
{
    undo_map.clear();
    undo_identities.clear();
    button_undo->setEnabled(false);

    const int rows = model->rowCount();
    fix_progress->setRange(0, rows);
    fix_progress->setValue(0);
    process_events_between_files();

    const paint_pacing pacing;
    const auto cache = exif_cache::instance();
    // What the fix does with a row: nothing (no valid times), a failure of its
    // own, or a write, queued at once.
    const auto start_row = [&](int r) {
        row_fix fix;
        const table_row row = read_row(*model, r);
        fix.path = row.path;
        if (!row.has_valid_times()) {
            fix.why_not = why_row_has_no_time(row, cache->values[row.path], cache->tags[row.path]);
            return fix;
        }
        fix.why_not = why_new_time_cannot_be_applied(*model, row);
        if (fix.why_not.isEmpty()) // the tags to write come from the file as it was read
            fix.why_not = why_file_changed(row.path, cache->identities.value(row.path), identity_taken::at_load);
        if (!fix.why_not.isEmpty())
            return fix;
        const exif_tag_map& file_tags = cache->tags[row.path];
        fix.tags = without_unsettable_file_dates(
            fix_tag_map(file_tags, cache->values[row.path], row.new_time, model->alter_timezone, model->timezone));
        fix.undo_info = undo_entries_for(create_undo_info(row.path), fix.tags);
        fix.write = orv::exiftool::write_tags_async(row.path, fix.tags, fix_write_mode(file_tags, fix.tags));
        return fix;
    };

    // The next row's write is queued before the current one is waited for, so
    // ExifTool goes on to it while the window takes this one's result.
    fix_report report;
    row_fix next = rows > 0 ? start_row(0) : row_fix();
    for (int r = 0; r < rows; ++r) {
        row_fix current = std::move(next);
        next = row_fix();
        // After a request to quit only a write that ExifTool has already
        // begun is waited for; a queued one is taken back.
        if (quit_requested() && (!current.write || orv::exiftool::withdraw(current.write))) {
            if (current.write)
                orv::exiftool::tags_written_by(current.write, current.tags); // only deletes it
            break;
        }
        if (r + 1 < rows && !quit_requested())
            next = start_row(r + 1);
        if (current.write) {
            QString reason;
            QStringList warnings;
            if (orv::exiftool::tags_written_by(current.write, current.tags, &reason, &warnings)) {
                undo_map.insert(current.path, current.undo_info);
                undo_identities.insert(current.path, file_identity::of(current.path));
                if (!warnings.isEmpty())
                    report.written_with_warnings << failed_file{current.path, warnings.join(QLatin1Char('\n'))};
            } else {
                report.failed << failed_file{current.path, reason};
            }
        } else if (!current.why_not.isEmpty()) {
            report.failed << failed_file{current.path, current.why_not};
        }
        fix_progress->setValue(r + 1);
        process_events_between_files();
    }
    fix_progress->reset();
    if (quit_requested())
        qInfo("Quitting: the fix wrote %d of %d files and left the others as they were.", int(undo_map.size()),
              rows);
    return report;
}

void MainWindow::on_button_fix_time_clicked()
{
    // From the first question to the closing reset the rows must stay as the user saw them.
    const drops_paused no_drops_meanwhile(ui->widget_dropper);
    if (!confirm_fix())
        return;

    const fix_report report = write_new_times();

    // A request to quit keeps the changes, which writes nothing more.
    bool undone = false;
    if (!report.failed.isEmpty() && !quit_requested()
        && failed_files_question::ask_undo(ui->centralWidget, report.failed) && !quit_requested()) {
        on_button_undo_clicked();
        undone = true;
    }
    if (!undone && !report.written_with_warnings.isEmpty() && !quit_requested())
        failed_files_question::report_written_with_warnings(ui->centralWidget, report.written_with_warnings);
    button_undo->setEnabled(!undo_map.isEmpty());
    on_button_reset_clicked();
}

QList<undo_entry> MainWindow::create_undo_info(QString const& path)
{
    const auto cache = exif_cache::instance();
    return build_undo_info(cache->values[path], cache->tags[path]);
}

void MainWindow::on_button_undo_clicked()
{
    const drops_paused no_drops_meanwhile(ui->widget_dropper);
    fix_progress->setRange(0, undo_map.size());
    fix_progress->setValue(0);
    process_events_between_files();

    failed_files failed;
    const paint_pacing pacing;
    int i = 0;
    int restored = 0;
    for (auto it = undo_map.cbegin(); it != undo_map.cend() && !quit_requested(); ++it) {
        // The old values belong to the file as the fix left it, not to one
        // put in its place since.
        QString reason = why_file_changed(it.key(), undo_identities.value(it.key()), identity_taken::after_fix);
        // Restores and deletes only: nothing the fix did not touch is added.
        if (reason.isEmpty()
            && write_date_tags(it.key(), undo_tag_map(it.value()), &reason, orv::write_mode::existing_only))
            ++restored;
        else
            failed << failed_file{it.key(), reason};
        fix_progress->setValue(++i);
        process_events_between_files();
    }
    fix_progress->reset();
    if (quit_requested())
        qInfo("Quitting: the undo restored %d of %d files and left the others as they were.", restored,
              int(undo_map.size()));

    undo_map.clear();
    undo_identities.clear();
    button_undo->setEnabled(false);

    if (!failed.isEmpty() && !quit_requested())
        failed_files_question::report_unrestored(ui->centralWidget, failed);
}
