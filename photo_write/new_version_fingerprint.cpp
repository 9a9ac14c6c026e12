#include "photo_write/new_version_fingerprint.h"

#include "photo_write/disk_call_watch.h"
#include "photo_write/open_file.h"

#include <QCryptographicHash>

namespace orv {

namespace {

constexpr qint64 chunk_size = 1024 * 1024;

QByteArray as_fingerprint(const QByteArray& digest)
{
    return digest.left(new_version_fingerprint::digits / 2).toHex();
}

} // namespace

QByteArray new_version_fingerprint::of(const QByteArray& bytes)
{
    return as_fingerprint(QCryptographicHash::hash(bytes, QCryptographicHash::Md5));
}

std::optional<QByteArray> new_version_fingerprint::of_file(int descriptor)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    QByteArray chunk(int(chunk_size), Qt::Uninitialized);
    for (qint64 offset = 0;; offset += chunk_size) {
        // A large file takes long on a slow disk that answers all the same.
        disk_call_watch::disk_answered();
        const qint64 got = read_at(descriptor, offset, chunk_size, chunk.data());
        if (got < 0)
            return std::nullopt;
        hash.addData(chunk.constData(), int(got));
        if (got < chunk_size)
            return as_fingerprint(hash.result());
    }
}

} // namespace orv
