#include "exiftool/definitions_file.h"

#include "exiftool/exiftool_log.h"
#include "photo_write/open_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orv {

namespace {

// "datewell-exiftool-<process id>-<token>.config". The process id only tells
// a reader whose file it is; the lock decides whether that one still runs.
const QLatin1String name_start("datewell-exiftool-");

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// Whether the open file `descriptor` holds `definitions` and nothing else.
bool holds(int descriptor, const QByteArray& definitions)
{
    QByteArray bytes(definitions.size() + 1, Qt::Uninitialized);
    return read_at(descriptor, 0, bytes.size(), bytes.data()) == definitions.size()
           && std::memcmp(bytes.constData(), definitions.constData(), size_t(definitions.size())) == 0;
}

// Whether `path` names the open file `descriptor` itself: no link, and no
// other file put in its place.
bool names(const QString& path, int descriptor)
{
    struct stat by_name;
    struct stat held;
    return ::lstat(encoded(path).constData(), &by_name) == 0 && ::fstat(descriptor, &held) == 0
           && S_ISREG(by_name.st_mode) && same_file(by_name, held);
}

} // namespace

definitions_file::definitions_file(const QByteArray& written)
    : definitions(written)
{
}

definitions_file::~definitions_file()
{
    QMutexLocker lock(&mutex);
    let_go();
}

QString definitions_file::current()
{
    QMutexLocker lock(&mutex);
    if (descriptor >= 0 && names(file_path, descriptor) && holds(descriptor, definitions))
        return file_path;
    if (descriptor >= 0)
        qCWarning(exiftool_log(), "%s: ExifTool's definitions of date tags in '%s' were removed or changed; they "
                                  "are written again.",
                  Q_FUNC_INFO, qUtf8Printable(file_path));
    let_go();
    remove_left_by_ended_datewells(definitions);
    write_new();
    return file_path;
}

// Removes the file only while its name still leads to the file this process
// wrote; what another put in its place stays.
void definitions_file::let_go()
{
    if (descriptor < 0)
        return;
    if (names(file_path, descriptor))
        ::unlink(encoded(file_path).constData());
    ::close(descriptor);
    descriptor = -1;
    file_path.clear();
}

void definitions_file::write_new()
{
    const QDir folder(QDir::tempPath());
    QString failure;
    for (int attempt = 0; attempt < 16 && descriptor < 0; ++attempt) {
        const QString candidate = folder.filePath(name_start
                                                  + QStringLiteral("%1-%2.config")
                                                        .arg(QCoreApplication::applicationPid())
                                                        .arg(QRandomGenerator::system()->generate64(), 0, 36));
        const int created =
            ::open(encoded(candidate).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (created < 0) {
            failure = QString::fromLocal8Bit(std::strerror(errno));
            if (errno == EEXIST)
                continue;
            break;
        }
        // Locked before the definitions are in it: a file that holds them
        // never has a free lock while this process runs.
        const bool written = ::flock(created, LOCK_EX | LOCK_NB) == 0
                             && write_at(created, 0, definitions.constData(), definitions.size());
        if (!written) {
            failure = QString::fromLocal8Bit(std::strerror(errno));
            ::unlink(encoded(candidate).constData());
            ::close(created);
            continue;
        }
        descriptor = created;
        file_path = candidate;
    }
    if (descriptor < 0)
        qCWarning(exiftool_log(), "%s: Could not write ExifTool's definitions of date tags into '%s' (%s); tags "
                                  "such as XMP-exif:DateTime keep their value.",
                  Q_FUNC_INFO, qUtf8Printable(folder.path()), qUtf8Printable(failure));
}

void definitions_file::remove_left_by_ended_datewells(const QByteArray& definitions)
{
    static const QRegularExpression form(QStringLiteral("^datewell-exiftool-\\d+-\\w+\\.config$"));
    const QDir folder(QDir::tempPath());
    const QStringList entries =
        folder.entryList({name_start + QLatin1String("*.config")}, QDir::Files | QDir::System | QDir::Hidden);
    for (const QString& name : entries) {
        if (!form.match(name).hasMatch())
            continue;
        const QString entry = folder.filePath(name);
        const open_file file(entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
        struct stat status;
        if (!file.is_open() || ::fstat(file.handle(), &status) != 0 || !S_ISREG(status.st_mode)
            || status.st_uid != ::geteuid())
            continue;
        // Its Datewell holds the lock for as long as it runs. The lock taken
        // here goes with the descriptor.
        if (::flock(file.handle(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (holds(file.handle(), definitions) && names(entry, file.handle()))
            ::unlink(encoded(entry).constData());
    }
}

} // namespace orv
