// Saving and clearing the logs of the log window.
#include "orv/application_log.h"

#include "orv/log_file.h"
#include "orv/message_box.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTextEdit>

namespace orv {

// Writes report_text as UTF-8 to a new ".log" file on the desktop. Returns its path, or an empty
// string after a warning box if the file can't be opened or fewer bytes than the report were
// written.
QString application_log::save_log()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Creates the desktop folder if it does not exist, so that opening the file does not fail only
    // for that reason.
    QDir().mkpath(desktop);
    const QString title = tr("Failed to save application logs");

    // A second save within the same second gets a name of its own.
    QFile file;
    if (!log_file::open_new(file, desktop + QLatin1Char('/') + log_file_name(), QStringLiteral(".log"))) {
        message_box::warning(window, title,
                             tr("Can't save the application logs to\n%1\n\nYou might not have write permission "
                                "or the disk might be full.")
                                 .arg(file.fileName()),
                             QMessageBox::Ok, QMessageBox::NoButton);
        return QString();
    }

    const QByteArray report = report_text().toUtf8();
    const QString path = file.fileName();
    const qint64 written = log_file::write_and_close(file, report);
    // Any short write counts as a failure. The message gives both counts, for example 4096/10000,
    // and the partly written file is left where it is.
    if (written != report.size()) {
        message_box::warning(window, title,
                             tr("Failed to write the complete application logs to\n%1\n\nCould only write %2/%3 "
                                "bytes. The disk might be full.")
                                 .arg(path, QString::number(written), QString::number(report.size())),
                             QMessageBox::Ok, QMessageBox::NoButton);
        return QString();
    }
    return path;
}

// An empty path means save_log has already warned, so the confirmation box appears only after a
// full save.
void application_log::save_to_disk()
{
    const QString path = save_log();
    if (!path.isEmpty()) {
        message_box::information(window, tr("Application logs saved"),
                                 tr("The application logs were saved to\n%1").arg(path), QMessageBox::Ok,
                                 QMessageBox::NoButton);
    }
}

// Only an explicit Yes goes on. Each entry keeps its name but loses its stored text and its view's
// contents, so a later save and the window show the same empty logs.
void application_log::clear_logs()
{
    const auto answer = message_box::question(window, tr("Clear application logs"),
                                              tr("Do you really want to clear the application logs?"),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes)
        return;
    for (log_entry& entry : logs) {
        entry.text.clear();
        entry.view->clear();
    }
}

} // namespace orv
