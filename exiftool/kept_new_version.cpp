#include "exiftool/kept_new_version.h"

#include "exiftool/exiftool_log.h"
#include "exiftool/in_place_write.h"
#include "exiftool/open_file.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace orv {

namespace {

// Whether the open regular files `a` and `b` hold the same bytes.
bool same_bytes(int a, int b)
{
    struct stat a_status = {};
    struct stat b_status = {};
    if (::fstat(a, &a_status) != 0 || ::fstat(b, &b_status) != 0 || !S_ISREG(a_status.st_mode)
        || !S_ISREG(b_status.st_mode) || a_status.st_size != b_status.st_size)
        return false;
    constexpr size_t chunk = 1024 * 1024;
    std::vector<char> a_bytes(chunk);
    std::vector<char> b_bytes(chunk);
    for (qint64 offset = 0;; offset += chunk) {
        const qint64 a_count = read_at(a, offset, chunk, a_bytes.data());
        const qint64 b_count = read_at(b, offset, chunk, b_bytes.data());
        if (a_count < 0 || a_count != b_count || std::memcmp(a_bytes.data(), b_bytes.data(), size_t(a_count)) != 0)
            return false;
        if (a_count == 0)
            return true;
    }
}

// Removes `kept` when it holds the very bytes of `file`: the copy over the
// file was done, and only its removal was cut off. True when it is gone.
bool remove_if_copy_was_done(const QString& file, const QString& kept)
{
    const QByteArray kept_name = QFile::encodeName(kept);
    const open_file version(kept, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    const open_file original(file, O_RDONLY);
    if (!version.is_open() || !original.is_open() || !same_bytes(version.handle(), original.handle()))
        return false;
    // Only the file that was compared: whatever may have taken its name
    // since stays.
    struct stat compared = {};
    struct stat named = {};
    if (::fstat(version.handle(), &compared) != 0 || ::lstat(kept_name.constData(), &named) != 0
        || compared.st_dev != named.st_dev || compared.st_ino != named.st_ino || ::unlink(kept_name.constData()) != 0)
        return false;
    qCInfo(exiftool_log(), "%s: Removed '%s': '%s' holds the same bytes, so Datewell was ended after it had put "
                           "that new version in place.",
           Q_FUNC_INFO, qUtf8Printable(kept), qUtf8Printable(file));
    return true;
}

} // namespace

QString kept_new_version_in_the_way(const QString& file)
{
    const QString kept = in_place_write::complete_name(file);
    struct stat status = {};
    // Any other failure of the look-up (a folder that cannot be searched)
    // fails the command on the file itself as well.
    if (::lstat(QFile::encodeName(kept).constData(), &status) != 0 || remove_if_copy_was_done(file, kept))
        return {};
    return QCoreApplication::translate("orv::exiftool",
                                       "Datewell was ended while it put a new version in place of \"%1\", so \"%1\" "
                                       "may be damaged. Its complete new version is \"%2\". Put \"%2\" in place of "
                                       "\"%1\" (or delete \"%2\" if \"%1\" is fine), then load \"%1\" again.")
        .arg(file, kept);
}

} // namespace orv
