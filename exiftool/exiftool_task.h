#pragma once

#include "exiftool/exif_tag_map.h"
#include "photo_write/file_identity.h"
#include "photo_write/write_phase.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace orv {

class exif_response;

// One queued command of the ExifTool worker.
struct exiftool_task
{
    QString operation;                 // the caller's name for it; used in log lines
    exif_response* response = nullptr; // the caller's response; reached only through exif_response::use_if_alive
    int response_id = 0;               // the response's id, which frames the command
    QByteArray data;                   // argument lines, each ending with "\n", without the execute line
    int attempts = 0;                  // writes of this command that ended without its answer
    QString about;                     // the file the request is about, as its caller named it; may be empty
    QString photo;                     // for a read or write: the file it reads or changes in place
    std::optional<file_identity> photo_as_read; // for a write: sent only while the photo is still this
    QString changed_text;                       // for a write: what its caller is told when it is not
    bool makes_new_version = false; // for a write: ExifTool writes a new version of the photo
    QString file_modify_date;  // for a write: the photo's modification date it sets; empty when none
    exif_tag_map written_tags;  // for a write: the tags it sends
    std::shared_ptr<write_phase> phase; // for a write: how far it has got, shared with its caller

    // The operation name of a write.
    static QString write_operation() { return QStringLiteral("write"); }
    // The operation name of the read of a file's tags, which the worker
    // checks the file for just before it sends it (see check_before_read).
    static QString read_operation() { return QStringLiteral("read"); }
};

} // namespace orv
