/*
 * Warns at most once per run that ExifTool could not be started, quoting the start failure's
 * reason. It says whether Perl or ExifTool itself is the thing to install.
 */
#include "app/exiftool_missing_notice.h"

#include "exiftool/exiftool.h"
#include "exiftool/exiftool_worker.h"
#include "orv/message_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// ExifTool is there, but not the Perl that runs it.
bool only_perl_is_missing()
{
    // Perl counts as the missing piece only when ExifTool's script is on disk and no "perl" is on
    // the search path; any other failure reads as ExifTool missing.
    return QFileInfo::exists(orv::exiftool_worker::script_path())
           && QStandardPaths::findExecutable(QStringLiteral("perl")).isEmpty();
}

} // namespace

void tell_once_if_exiftool_is_missing(QWidget* parent)
{
    // The flag lasts for the whole process, so every call after the first warning returns at once,
    // even while the failure persists.
    static bool told = false;
    const QString reason = orv::exiftool::start_failure();
    if (told || reason.isEmpty())
        return;
    // The flag is set before the box opens, so a call made while the modal box is open does not
    // show a second one.
    told = true;
    const bool perl_missing = only_perl_is_missing();
    const QString title = perl_missing
                              ? QCoreApplication::translate("exiftool_missing_notice", "Perl is missing")
                              : QCoreApplication::translate("exiftool_missing_notice", "ExifTool is missing");
    const QString text =
        perl_missing
            ? QCoreApplication::translate("exiftool_missing_notice",
                                          "Datewell reads and changes recording times through ExifTool, which "
                                          "could not be started:\n%1\n\nExifTool is a Perl program, and no "
                                          "\"perl\" was found on the search path. No recording time can be "
                                          "shown or changed until Perl is installed. Install it, then start "
                                          "Datewell again.")
            : QCoreApplication::translate("exiftool_missing_notice",
                                          "Datewell reads and changes recording times through ExifTool, which "
                                          "could not be started:\n%1\n\nNo recording time can be shown or "
                                          "changed until ExifTool is installed (on Debian and Ubuntu: the package "
                                          "libimage-exiftool-perl). Install it, then start Datewell again.");
    // %1 in either text takes the start failure's reason.
    orv::message_box::warning(parent, title, text.arg(reason), QMessageBox::Ok, QMessageBox::Ok);
}
