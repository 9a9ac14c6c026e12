#include "photo_write/read_precheck.h"

#include "photo_write/kept_new_version.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace orv {

namespace {

file_times times_of(const QFileInfo& info)
{
    return {info.birthTime(), info.metadataChangeTime(), info.lastModified()};
}

} // namespace

file_times file_times::of(const QString& path)
{
    return times_of(QFileInfo(path));
}

read_precheck check_before_read(const QString& photo)
{
    read_precheck found;
    // First: a new version left beside the photo may give it its time.
    const kept_new_version kept = kept_new_version::beside(photo);
    for (const QString& note : kept.notes)
        found.notes << leftover_note{photo, note};
    // One look at the file answers both the permissions and the times.
    const QFileInfo info(photo);
    found.times = times_of(info);
    // A file that is not there is read all the same: ExifTool names what is
    // wrong with it.
    if (info.exists() && !info.isReadable())
        found.refusal = QCoreApplication::translate("orv::exiftool",
                                                    "You may not read this file (its permissions forbid it), so it "
                                                    "was not loaded.");
    else
        found.refusal = kept.refusal;
    if (found.refusal.isEmpty())
        found.identity = file_identity::of(photo);
    return found;
}

} // namespace orv
