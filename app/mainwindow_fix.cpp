// Fixing the recording times of the loaded files, and undoing the last fix.
#include "app/mainwindow.h"

#include "app/date_tags.h"
#include "app/exif_cache.h"
#include "app/failed_files_question.h"
#include "app/quit_request.h"
#include "app/table_data_model.h"
#include "app/table_row.h"
#include "app/unchanged_date_tags.h"
#include "app/working_through_files.h"
#include "ui_mainwindow.h"

#include "orv/button_dark.h"
#include "orv/message_box.h"
#include "orv/progress_dialog.h"

#include <QDateTime>

#include <algorithm>
#include <utility>

namespace {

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

// Whether the fix writes the file an IPTC time without a zone (neither its
// own nor the recording time's): ExifTool gives such a time this computer's zone.
bool gets_this_computers_zone(const table_data_model& model, const QString& path)
{
    const auto cache = exif_cache::instance();
    const exif_tag_map file_tags = cache->tags.value(path);
    const exif_tag_map written = without_unchanged_tags(
        fix_tag_map(file_tags, cache->values.value(path), model.new_recording_time(path), model.zone_changes(path),
                    path),
        file_tags);
    for (const QString& time : {QStringLiteral("IPTC:TimeCreated"), QStringLiteral("IPTC:DigitalCreationTime")}) {
        const auto text = written.constFind(time);
        if (text != written.cend() && trailing_zone(text->section(QLatin1Char(' '), 1)).isEmpty())
            return true;
    }
    return false;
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
                              tr("Trying to alter/set timezone of %n CR3 image(s).\n"
                                 "The CR3 format does not support timezone information.\n"
                                 "All other values except the timezone will work normally.",
                                 nullptr, int(cr3_files)));
    }

    const QDateTime limit(QDate(1972, 1, 1), QTime(0, 0, 0), Qt::LocalTime);
    int before_1972 = 0;
    int without_zone = 0;
    for (const table_row& row : rows) {
        if (row.new_time.isValid() && row.new_time < limit)
            ++before_1972;
        if (row.has_valid_times() && gets_this_computers_zone(*model, row.path))
            ++without_zone;
    }

    if (without_zone != 0
        && !user_continues(ui->centralWidget,
                           tr("%n file(s) do not have any timezone information set and you have not specified a "
                              "timezone to use.\nIf you continue your computers local timezone will be used.\n\n"
                              "Warning: Adding the timezone to an image can not be undone.",
                              nullptr, without_zone)))
        return false;

    return before_1972 == 0
        || user_continues(
               ui->centralWidget,
               tr("%n file(s) would be assigned a recording time prior to the 1st of January 1972 00:00:00.\n"
                  "The files system time can't be altered to times before this point.\n"
                  "If you continue the files date/time according to your operating system might not be correct "
                  "(i.e. displayed as a date in the future or simply stuck at the 1st of January 1972).\n"
                  "The EXIF timestamps can handle this situation and dates prior to the 1st of January 1972 "
                  "00:00:00 will be saved correctly.",
                  nullptr, before_1972));
}

void MainWindow::on_button_fix_time_clicked()
{
    // From the first question to the closing reset the rows must stay as the user saw them.
    const working_through_files work(ui->widget_dropper);
    if (!model->changes_times()) {
        // Nothing would change: no file is written, and the last fix can
        // still be undone. Loaded files are told why.
        if (model->rowCount() > 0 && !quit_requested())
            orv::message_box::information(ui->centralWidget, tr("Fix time"),
                                          tr("The offset is zero and no time zone was entered: no recording time "
                                             "would change, so no file was written."));
        return;
    }
    if (!confirm_fix())
        return;

    button_undo->setEnabled(false);
    const fix_report report = fix_run(*fix_progress, work, undo_map, undo_identities).write_new_times(*model);
    warned_by_last_fix = report.written_with_warnings;

    // A request to quit keeps the changes, which writes nothing more.
    bool undo_chosen = false;
    if (!report.failed.isEmpty() && !quit_requested()) {
        if (undo_map.isEmpty())
            failed_files_question::report(ui->centralWidget, report.failed,
                                          failed_files_question::kind::nothing_fixed);
        else
            undo_chosen = failed_files_question::ask_undo(ui->centralWidget, report.failed, int(undo_map.size()));
    }
    if (undo_chosen && !quit_requested()) {
        // The undo tells what ExifTool did to the files it restores.
        on_button_undo_clicked();
    } else if (!undo_chosen && !report.written_with_warnings.isEmpty() && !quit_requested()) {
        failed_files_question::report(ui->centralWidget, report.written_with_warnings,
                                      failed_files_question::kind::written_with_warnings);
    }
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
    // The fix's warnings belong to the fix that the undo takes back.
    const failed_files warned_by_the_fix = std::exchange(warned_by_last_fix, {});

    const working_through_files work(ui->widget_dropper);
    const fix_report report = fix_run(*fix_progress, work, undo_map, undo_identities).undo();
    button_undo->setEnabled(false);
    if (quit_requested())
        return;
    if (!report.failed.isEmpty())
        failed_files_question::report(ui->centralWidget, report.failed, failed_files_question::kind::undo_failed);
    // Only the files the undo wrote back: one it left alone keeps the fix's
    // changes and is listed above.
    failed_files warned;
    for (const failed_file& file : warned_by_the_fix) {
        if (std::none_of(report.failed.begin(), report.failed.end(),
                         [&](const failed_file& failed) { return failed.path == file.path; }))
            warned << file;
    }
    warned = joined_by_file(warned, report.written_with_warnings);
    if (!warned.isEmpty())
        failed_files_question::report(ui->centralWidget, warned, failed_files_question::kind::restored_with_warnings);
}
