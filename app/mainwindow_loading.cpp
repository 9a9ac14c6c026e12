// Loading files into the table (open-file dialog, drop, open-file request) and the reset.
#include "app/mainwindow.h"

#include "app/exif_cache.h"
#include "app/exiftool_missing_notice.h"
#include "app/failed_files_question.h"
#include "app/load_candidates.h"
#include "app/off_window.h"
#include "app/quit_request.h"
#include "app/table_data_model.h"
#include "app/working_through_files.h"
#include "ui_mainwindow.h"

#include "exiftool/exiftool.h"
#include "exiftool/exiftool_data.h"
#include "orv/progress_dialog.h"
#include "photo_write/disk_call_watch.h"
#include "photo_write/kept_new_version.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QStandardPaths>

#include <optional>
#include <utility>

namespace {

// "*.360 *.3g2 ... *.xmp " - every pattern followed by one blank.
QString writable_file_patterns()
{
    QString patterns;
    for (const auto& extension : orv::exiftool_data::writable_file_extensions)
        patterns += QStringLiteral("*.%1 ").arg(QString::fromUtf8(extension.data(), int(extension.size())));
    return patterns;
}

// The folder the open-file dialog starts in: the remembered one, else the
// pictures folder, else home; only one that exists.
QString start_folder(const QString& remembered)
{
    for (const QString& folder : {remembered, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

// Asks for the files to load. The dialog has no parent widget, so that it
// keeps its own, readable colours instead of taking the main window's light
// text onto Qt's light background; it is shown over the window all the same.
QStringList ask_for_files(QWidget* window, const QString& caption, const QString& folder, const QString& filter)
{
    QFileDialog dialog(nullptr, caption, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.adjustSize();
    dialog.move(window->frameGeometry().center() - dialog.rect().center());
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

// Why `path`, one of Datewell's own files, was not loaded; a kept new
// version is told with its photo, and how to use it when that is gone.
// Whether the photo is there is looked at away from the window (the load's
// own dialog tells of a disk that does not answer meanwhile); nothing when
// the application quits first.
std::optional<QString> why_own_file_not_loaded(const QString& path)
{
    const QString photo = photo_of_kept_new_version(path);
    if (photo.isEmpty())
        return MainWindow::tr("\"%1\" is a file Datewell made while writing a photo, not a photo of its own; it was "
                              "not loaded.")
            .arg(QDir::toNativeSeparators(path));
    // Whether the photo is there, and else whether the kept version holds
    // what its fingerprint says: only then is it offered in its place.
    const std::optional<std::pair<bool, bool>> looked = off_window<std::pair<bool, bool>>(
        [photo, path](orv::disk_call_watch& calls) {
            const orv::disk_call_watch::call call(calls, photo);
            const bool photo_there = QFileInfo::exists(photo);
            return std::make_pair(photo_there, !photo_there && orv::kept_new_version::proves_whole(path));
        },
        nullptr);
    if (!looked)
        return std::nullopt;
    const auto [photo_there, whole] = *looked;
    if (photo_there)
        return MainWindow::tr("\"%1\" is the new version of \"%2\" that Datewell kept beside it while it put it in "
                              "place; it is not a photo of its own and was not loaded. Load \"%2\" to learn what "
                              "to do with it.")
            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(photo));
    if (!whole)
        return MainWindow::tr("\"%1\" was to be the new version of \"%2\" that Datewell kept beside it while it put "
                              "it in place, and \"%2\" is gone (moved or deleted since). Datewell cannot prove that "
                              "it holds that new version whole (a power cut, for example, can leave such a file "
                              "damaged), so it does not offer it in the place of \"%2\". It was not loaded; check it "
                              "before you use it.")
            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(photo));
    return MainWindow::tr("\"%1\" is the new version of \"%2\" that Datewell kept beside it while it put it in "
                          "place, and \"%2\" is gone (moved or deleted since). It was not loaded. To use it, rename "
                          "it to \"%2\" (or copy it there), then load \"%2\". Only you can read it until you "
                          "change its permissions.")
        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(photo));
}

} // namespace

void MainWindow::load_files(QStringList filenames)
{
    const working_through_files work(ui->widget_dropper);
    load_progress->setRange(0, filenames.size());
    load_progress->setValue(0);
    work.between_files();

    // ExifTool reads the next file while the window adds the current one's
    // row and paints, instead of waiting for the window between files. Only
    // the bridge's worker looks at the files themselves: a disk that stops
    // answering holds it, never the window.
    const auto cache = exif_cache::instance();
    const auto to_read = [&](int i) {
        return orv::exiftool::addressable(filenames.at(i)) && !is_datewell_own_file(filenames.at(i))
               && !model->holds(filenames.at(i));
    };
    const auto read_ahead = [&](int i) {
        if (i < filenames.size() && to_read(i))
            cache->read_ahead(filenames.at(i));
    };
    read_ahead(0);
    failed_files left_out;
    for (int i = 0; i < filenames.size() && !quit_requested(); ++i) {
        read_ahead(i + 1);
        const QString& path = filenames.at(i);
        // Named by the user: a folder's listing leaves them out.
        if (is_datewell_own_file(path)) {
            const std::optional<QString> why = why_own_file_not_loaded(path);
            if (!why)
                break; // the application quits
            left_out << failed_file{path, *why};
            load_progress->setValue(i + 1);
            continue;
        }
        const QString why_not = orv::exiftool::why_not_addressable(path);
        // A file this user may not read is named with the reason, not added.
        const QString not_read = to_read(i) ? cache->why_not_read(path) : QString();
        if (!not_read.isEmpty()) {
            left_out << failed_file{path, not_read};
        } else if (!quit_requested()) {
            if (!why_not.isEmpty())
                left_out << failed_file{path, why_not}; // the table refuses it
            model->add_file(path, true);
        }
        load_progress->setValue(i + 1);
        work.between_files(50);
    }
    cache->drop_reads_ahead();
    const failed_files found_beside = cache->take_notes_of_reads();
    // An empty list never reaches the maximum that closes the dialog by itself.
    load_progress->reset();
    if (quit_requested())
        return;
    model->resort();
    tell_once_if_exiftool_is_missing(this);
    if (!left_out.isEmpty() && !quit_requested())
        failed_files_question::report(this, left_out, failed_files_question::kind::left_out);
    if (!found_beside.isEmpty() && !quit_requested())
        failed_files_question::report(this, found_beside, failed_files_question::kind::found_beside);
}

void MainWindow::on_button_load_images_clicked()
{
    const QString filter = tr("Supported Files(%1)").arg(writable_file_patterns());
    const QStringList chosen = ask_for_files(this, tr("Select files"), start_folder(last_load_path), filter);
    if (chosen.isEmpty())
        return;

    last_load_path = QFileInfo(chosen.first()).absolutePath();
    save_application_settings();
    load_files(chosen);
}

bool MainWindow::event(QEvent* e)
{
    if (e->type() != QEvent::FileOpen)
        return QMainWindow::event(e);

    // The folder is listed away from the window: its disk may not answer.
    const QString path = static_cast<QFileOpenEvent*>(e)->file();
    const auto files = off_window<QStringList>(
        [path](orv::disk_call_watch& calls) { return files_offered({path}, calls); }, load_progress);
    if (files)
        load_files(*files);
    return true;
}

void MainWindow::on_button_reset_clicked()
{
    model->clear();
    ui->widget_time_adjust->clear();
    exif_cache::instance()->clear(); // the derived values, then the tags
}
