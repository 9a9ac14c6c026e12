#pragma once

#include "app/failed_file.h"
#include "app/file_change.h"
#include "app/undo.h"

#include "exiftool/exif_tag_map.h"
#include "exiftool/exiftool.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

class QProgressDialog;
class table_data_model;
class working_through_files;

// What the last fix changed, so that the undo can write it back: per file
// the old values of the tags it wrote, and the file's identity right after
// the write (the undo writes only into files that are still the same).
using undo_information = QMap<QString, QList<undo_entry>>;
using undo_identity_map = QMap<QString, std::optional<file_identity>>;

// The writing loops of a fix and of its undo, on the GUI thread. Each works
// through its files in order and keeps ExifTool busy: the writes of the next
// files (orv::exiftool::writes_worth_queuing in all) are queued before the
// current one's result is waited for, so that ExifTool writes on while the
// files before are put in place. The progress dialog shows how many files
// are done; between two files `work` lets the event loop run. After a
// request to quit a loop finishes the files ExifTool has begun and starts
// nothing more.
class fix_run
{
public:
    fix_run(QProgressDialog& progress, const working_through_files& work, undo_information& undo_map,
            undo_identity_map& identities);

    // Writes the new recording time of every row of `model` into its file,
    // replacing the undo information with that of the files written. Returns,
    // in row order, the files left alone or not written, each with the
    // reason, and those written while ExifTool warned of something else.
    fix_report write_new_times(const table_data_model& model);

    // Writes the old values of every file in the undo information back,
    // in path order, and empties it. Returns the files not restored, and
    // those restored while ExifTool warned of something else.
    fix_report undo();

private:
    // A file's part in a loop: the write queued for it, or why it is left alone.
    struct queued_write
    {
        QString path;
        QString why_not;
        exif_tag_map tags;
        QList<undo_entry> undo_info; // a fix's record of the old values
        orv::owned_response write;
    };
    // What came of it.
    struct written_file
    {
        QString path;
        bool written = false;
        QString reason; // why it was not written or left alone; empty for a row without times
        QStringList warnings;
        std::optional<file_identity> identity_after; // of a file written, right after the write
    };

    // Works through `count` files, queuing each with `start` ahead of the
    // one waited for and handing each result to `take` in order. Returns how
    // many files it took before a request to quit ended it.
    int write_ahead(int count, const std::function<queued_write(int)>& start,
                    const std::function<void(const queued_write&, const written_file&)>& take);
    // Lists `file` in `report` when ExifTool wrote it with warnings.
    static void note_warnings(fix_report& report, const written_file& file);

    QProgressDialog& progress;
    const working_through_files& work;
    undo_information& undo_map;
    undo_identity_map& identities;
};
