// Loading files into the table (open-file dialog, drop, open-file request) and the reset.
#include "app/mainwindow.h"

#include "app/exif_cache.h"
#include "app/paint_pacing.h"
#include "app/table_data_model.h"
#include "ui_mainwindow.h"

#include "exiftool/exiftool_data.h"
#include "orv/progress_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileOpenEvent>

namespace {

// "*.360 *.3g2 ... *.xmp " - every pattern followed by one blank.
QString writable_file_patterns()
{
    QString patterns;
    for (const auto& extension : orv::exiftool_data::writable_file_extensions)
        patterns += QStringLiteral("*.%1 ").arg(QString::fromUtf8(extension.data(), int(extension.size())));
    return patterns;
}

// The files an open-file request names: the file itself, or the readable,
// non-hidden files directly inside a folder.
QStringList files_of_open_request(const QString& path)
{
    QStringList candidates;
    if (QFileInfo(path).isDir()) {
        const QFileInfoList entries =
            QDir(path).entryInfoList(QDir::Files | QDir::Readable | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo& entry : entries)
            candidates << entry.absoluteFilePath();
    } else {
        candidates << path;
    }

    QStringList files;
    for (const QString& candidate : qAsConst(candidates)) {
        if (QFileInfo(candidate).isFile())
            files << candidate;
    }
    return files;
}

} // namespace

void MainWindow::load_files(QStringList filenames)
{
    load_progress->setRange(0, filenames.size());
    load_progress->setValue(0);
    QCoreApplication::processEvents(QEventLoop::AllEvents);

    const paint_pacing pacing;
    int loaded = 0;
    for (const QString& path : qAsConst(filenames)) {
        model->add_file(path, true);
        load_progress->setValue(++loaded);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    }
    // An empty list never reaches the maximum that closes the dialog by itself.
    load_progress->reset();
    model->resort();
}

void MainWindow::on_button_load_images_clicked()
{
    const QString start_path = last_load_path + QStringLiteral("/__dummy.file");
    const QString filter = tr("Supported Files(%1)").arg(writable_file_patterns());
    const QStringList chosen = QFileDialog::getOpenFileNames(this, tr("Select files"), start_path, filter);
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

    load_files(files_of_open_request(static_cast<QFileOpenEvent*>(e)->file()));
    return true;
}

void MainWindow::on_button_reset_clicked()
{
    model->clear();
    ui->widget_time_adjust->clear();
    exif_cache::instance()->clear(); // the derived values, then the tags
}
