#pragma once

#include <QStringList>

class QProgressDialog;
class QWidget;

// On Linux a file manager opens files with Datewell by starting it with their
// paths as arguments (the "%F" of its desktop entry); Qt sends no open-file
// event there. This loads what such arguments name into the main window, as
// open-file requests for them would, in one load.

// What the command line holds after the program's name: the arguments that
// name an existing file or folder, or a name whose bytes did not decode (made
// absolute, in the given order), and everything else, as given.
struct command_line_paths
{
    QStringList paths;
    QStringList refused;
};

command_line_paths sort_command_line(const QStringList& arguments_after_program);

// Once the event loop runs, says on standard error which arguments are no
// existing path and has the main window `window` load the files they name (a
// folder's files as an open-file request takes them) with its `load_files`,
// all in one load; the disk is looked at away from the window, and
// `progress` tells when it does not answer. Reads what Qt left of the command line once it took its
// own options (-platform, -style, ...). Call after the window has been shown.
void open_command_line_paths(QWidget* window, QProgressDialog* progress);
