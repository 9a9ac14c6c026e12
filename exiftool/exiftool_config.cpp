#include "exiftool/exiftool_config.h"

#include "exiftool/exiftool_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace orv::exiftool_config {

namespace {

// Perl, read by ExifTool. Each date is written and shifted as ExifTool's own
// XMP dates are; its value reads back as before.
constexpr char definitions[] = R"(%Image::ExifTool::UserDefined = (
    'Image::ExifTool::XMP::exif' => {
        DateTime => {
            Groups => { 2 => 'Time' },
            Writable => 'date',
            Shift => 'Time',
            PrintConv => '$self->ConvertDateTime($val)',
            PrintConvInv => '$self->InverseDateTime($val,undef,1)',
        },
    },
);
1;
)";

// "datewell-exiftool-<process id>-XXXXXX.config": the process that wrote it
// is named, so that one left by a Datewell that was ended can be told from
// one a running Datewell's ExifTool still reads.
const QLatin1String name_start("datewell-exiftool-");

// Removes the definitions of this user's Datewells that were ended before
// they could remove their own.
void remove_left_by_ended_datewells(const QDir& folder)
{
    static const QRegularExpression form(QStringLiteral("^datewell-exiftool-(\\d+)-\\w+\\.config$"));
    const QFileInfoList entries =
        folder.entryInfoList({name_start + QLatin1String("*.config")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        const QRegularExpressionMatch match = form.match(entry.fileName());
        const pid_t writer = match.hasMatch() ? pid_t(match.captured(1).toLongLong()) : 0;
        if (writer > 0 && entry.ownerId() == ::geteuid() && ::kill(writer, 0) != 0 && errno == ESRCH)
            QFile::remove(entry.filePath());
    }
}

std::unique_ptr<QTemporaryFile> written_definitions()
{
    const QDir folder(QDir::tempPath());
    remove_left_by_ended_datewells(folder);
    auto file = std::make_unique<QTemporaryFile>(
        folder.filePath(name_start + QStringLiteral("%1-XXXXXX.config").arg(QCoreApplication::applicationPid())));
    if (!file->open() || file->write(definitions) != qint64(sizeof(definitions) - 1) || !file->flush()) {
        qCWarning(exiftool_log(), "%s: Could not write ExifTool's definitions of date tags (%s); tags such as "
                                  "XMP-exif:DateTime keep their value.",
                  Q_FUNC_INFO, qUtf8Printable(file->errorString()));
        return nullptr;
    }
    return file;
}

} // namespace

QString path()
{
    static const std::unique_ptr<QTemporaryFile> file = written_definitions();
    return file ? file->fileName() : QString();
}

} // namespace orv::exiftool_config
