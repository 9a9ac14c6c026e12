#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>

namespace orv {

// ExifTool's definitions in a file of the temporary folder, private to this
// user, where they cannot be kept in memory (definitions_in_memory). The
// file is locked (flock) for as long as this process runs and removed when it
// ends; one that was removed (by a temporary-file cleaner, say) or changed
// since is written again, under a new name.
class definitions_file
{
public:
    explicit definitions_file(const QByteArray& definitions);
    ~definitions_file();
    definitions_file(const definitions_file&) = delete;
    definitions_file& operator=(const definitions_file&) = delete;

    // The path of the file, made sure to hold the definitions right now; the
    // empty text when it could not be written.
    QString current();

    // Removes from the temporary folder the files of definitions left by this
    // user's Datewells that ended before they could remove their own (they
    // were killed, or crashed): files named as Datewell names them, holding
    // exactly `definitions`, whose lock nobody holds. A running Datewell
    // holds its lock whatever its process id looks like from here (in another
    // pid namespace, for one), so process ids decide nothing.
    static void remove_left_by_ended_datewells(const QByteArray& definitions);

private:
    void let_go();
    void write_new();

    const QByteArray definitions;
    QMutex mutex;
    int descriptor = -1;
    QString file_path;
};

} // namespace orv
