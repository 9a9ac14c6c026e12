#include "app/command_line_paths.h"

#include "app/load_candidates.h"
#include "app/off_window.h"

#include "photo_write/disk_call_watch.h"
#include "orv/message_handler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

#include <iostream>

namespace {

void tell_refused(const QString& argument)
{
    const QString line = QCoreApplication::translate("command_line_paths",
                                                     "datewell: cannot open \"%1\": no such file or folder")
                             .arg(argument);
    const QMutexLocker console(orv::console_mutex());
    std::cerr << line.toLocal8Bit().constData() << std::endl;
}

// What the command line offers the load.
struct command_line_offer
{
    command_line_paths sorted;
    QStringList files; // the files of `sorted.paths`, folders listed
};

} // namespace

command_line_paths sort_command_line(const QStringList& arguments_after_program)
{
    command_line_paths sorted;
    for (const QString& argument : arguments_after_program) {
        const QFileInfo path(argument);
        if (path.exists() || is_loadable_path(argument))
            sorted.paths << QDir::cleanPath(path.absoluteFilePath());
        else
            sorted.refused << argument;
    }
    return sorted;
}

void open_command_line_paths(QWidget* window, QProgressDialog* progress)
{
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty())
        return;

    // Once the event loop runs, one load of everything the arguments name,
    // as one open-file request would load one of them: one progress, one
    // sort, and one message naming every file left out. The arguments are
    // looked at, and their folders listed, away from the window: their disk
    // may not answer. The call goes to the window itself; the application
    // object would pass a call queued to it on to the window, which would
    // run it a second time.
    QMetaObject::invokeMethod(
        window,
        [window, progress = QPointer<QProgressDialog>(progress), arguments] {
            const auto offered = off_window<command_line_offer>(
                [arguments](orv::disk_call_watch& calls) {
                    command_line_offer offer;
                    for (const QString& argument : arguments) {
                        const orv::disk_call_watch::call call(calls, QFileInfo(argument).absoluteFilePath());
                        const command_line_paths sorted = sort_command_line({argument});
                        offer.sorted.paths << sorted.paths;
                        offer.sorted.refused << sorted.refused;
                    }
                    offer.files = files_offered(offer.sorted.paths, calls);
                    return offer;
                },
                progress);
            if (!offered)
                return;
            for (const QString& argument : offered->sorted.refused)
                tell_refused(argument);
            if (!offered->sorted.paths.isEmpty())
                QMetaObject::invokeMethod(window, "load_files", Qt::DirectConnection,
                                          Q_ARG(QStringList, offered->files));
        },
        Qt::QueuedConnection);
}
