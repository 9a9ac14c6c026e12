#include "exiftool/read_precheck.h"

#include "exiftool/kept_new_version.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace orv {

namespace {

file_times times_of(const QFileInfo& info)
{
    return {info.birthTime(), info.metadataChangeTime(), info.lastModified()};
}

// Why `photo` is not read; empty when nothing stands in the way. A file that
// is not there is read all the same: ExifTool names what is wrong with it.
QString why_read_not_sent(const QFileInfo& photo)
{
    if (photo.exists() && !photo.isReadable())
        return QCoreApplication::translate("orv::exiftool",
                                           "You may not read this file (its permissions forbid it), so it was not "
                                           "loaded.");
    return kept_new_version_in_the_way(photo.filePath());
}

} // namespace

file_times file_times::of(const QString& path)
{
    return times_of(QFileInfo(path));
}

read_precheck check_before_read(const QString& photo)
{
    read_precheck found;
    // One look at the file answers both the permissions and the times.
    const QFileInfo info(photo);
    found.times = times_of(info);
    found.refusal = why_read_not_sent(info);
    if (found.refusal.isEmpty())
        found.identity = file_identity::of(photo);
    return found;
}

} // namespace orv
