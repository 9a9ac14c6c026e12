#include "exiftool/exiftool_config.h"

#include "exiftool/exiftool_log.h"

#include <QDir>
#include <QTemporaryFile>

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

std::unique_ptr<QTemporaryFile> written_definitions()
{
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/datewell-exiftool-XXXXXX.config"));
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
