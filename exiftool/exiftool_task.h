#pragma once

#include "exiftool/exif_tag_map.h"
#include "exiftool/file_identity.h"

#include <QByteArray>
#include <QString>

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
    QString file;                      // the file the command reads or writes; empty when none
    QString photo;                     // for a write: the file it changes in place
    std::optional<file_identity> photo_as_read; // for a write: sent only while the photo is still this
    QString changed_text;                       // for a write: what its caller is told when it is not
    QString new_version;       // for a write: where ExifTool writes the new version of the photo
    QString file_modify_date;  // for a write: the photo's modification date it sets; empty when none
    exif_tag_map written_tags;  // for a write: the tags it sends

    // The operation name of a write.
    static QString write_operation() { return QStringLiteral("write"); }
};

} // namespace orv
