#pragma once

#include <QStringList>

class QCoreApplication;

// On Linux a file manager opens files with Datewell by starting it with their
// paths as arguments (the "%F" of its desktop entry); Qt sends no open-file
// event there. This turns such arguments into the same open-file requests,
// which the application object passes to the main window while it is shown.

// What the command line holds after the program's name: the arguments that
// name an existing file or folder, or a name whose bytes did not decode (made
// absolute, in the given order), and everything else, as given.
struct command_line_paths
{
    QStringList paths;
    QStringList refused;
};

command_line_paths sort_command_line(const QStringList& arguments_after_program);

// Says on standard error which arguments are no existing path, then, once the
// event loop runs, sends `application` one open-file request per path, each
// after the previous one has been handled. Reads what Qt left of the command
// line once it took its own options (-platform, -style, ...). Call after the
// main window has been shown.
void open_command_line_paths(QCoreApplication& application);
