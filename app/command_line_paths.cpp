#include "app/command_line_paths.h"

#include "app/load_candidates.h"

#include "orv/message_handler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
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

void open_command_line_paths(QWidget* window)
{
    const command_line_paths sorted = sort_command_line(QCoreApplication::arguments().mid(1));
    for (const QString& argument : sorted.refused)
        tell_refused(argument);
    if (sorted.paths.isEmpty())
        return;

    // Once the event loop runs, one load of everything the arguments name,
    // as one open-file request would load one of them: one progress, one
    // sort, and one message naming every file left out. The call goes to
    // the window itself; the application object would pass a call queued
    // to it on to the window, which would run it a second time.
    QMetaObject::invokeMethod(
        window,
        [window, paths = sorted.paths] {
            QStringList files;
            for (const QString& path : paths)
                files << files_of_open_request(path);
            QMetaObject::invokeMethod(window, "load_files", Qt::DirectConnection, Q_ARG(QStringList, files));
        },
        Qt::QueuedConnection);
}
