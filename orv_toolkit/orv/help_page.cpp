#include "orv/language.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

// Help pages name keyboard keys the way the platform's keyboard labels them.
// A page writes "CtXrl" or "StXrg" where the word "Ctrl" must stay as it is
// even on a Mac, whose pages show "Cmd" for "Ctrl" and "Strg".
QString localize_key_names(QString text)
{
#ifdef Q_OS_MACOS
    text.replace(QLatin1String("Ctrl"), QLatin1String("Cmd"));
    text.replace(QLatin1String("Strg"), QLatin1String("Cmd"));
#endif
    text.replace(QLatin1String("StXrg"), QLatin1String("Ctrl"));
    text.replace(QLatin1String("CtXrl"), QLatin1String("Ctrl"));
    return text;
}

// Writes bytes to path in the shared temporary folder. Whatever another user
// placed at that path (a symbolic link, a file of theirs, a second name of
// some file) is neither followed nor written.
bool write_own_file(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat status = {};
    const bool own_plain_file = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)
                                && status.st_uid == ::geteuid() && status.st_nlink == 1;
    if (!own_plain_file || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return written;
}

} // namespace

void open_help(const QString& page_template)
{
    QString lang = get_language_suffix(QStringLiteral("lang"));
    if (!QFile::exists(page_template.arg(lang)))
        lang = QStringLiteral("en");

    QFile page(page_template.arg(lang));
    if (!page.open(QIODevice::ReadOnly)) {
        qWarning() << "Could not open help file for language" << lang << "with template" << page_template
                   << "resulting in" << page.fileName();
        return;
    }
    const QString text = localize_key_names(QString::fromUtf8(page.readAll().constData()));

    const QString name = QCoreApplication::applicationName().toLower().remove(QLatin1Char(' '));
    const QString target = QDir::tempPath() + QStringLiteral("/%1_help_%2.html").arg(name, lang);
    if (!write_own_file(target, text.toUtf8())) {
        qWarning() << "Could not write the help page to" << target;
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}

} // namespace orv
