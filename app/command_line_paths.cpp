#include "app/command_line_paths.h"

#include "app/load_candidates.h"

#include "orv/message_handler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QMutexLocker>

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

void open_command_line_paths(QCoreApplication& application)
{
    const command_line_paths sorted = sort_command_line(QCoreApplication::arguments().mid(1));
    for (const QString& argument : sorted.refused)
        tell_refused(argument);
    if (sorted.paths.isEmpty())
        return;

    // Sent, not posted: each request loads its files before the next one
    // starts, as the loading lets pending events run between files.
    QMetaObject::invokeMethod(
        &application,
        [&application, paths = sorted.paths] {
            for (const QString& path : paths) {
                QFileOpenEvent request(path);
                QCoreApplication::sendEvent(&application, &request);
            }
        },
        Qt::QueuedConnection);
}
