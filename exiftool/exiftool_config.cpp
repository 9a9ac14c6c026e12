#include "exiftool/exiftool_config.h"

#include "exiftool/definitions_file.h"
#include "exiftool/definitions_in_memory.h"

#include <atomic>

namespace orv::exiftool_config {

namespace {

// Perl, read by ExifTool. Each date is written and shifted as ExifTool's own
// XMP dates are; its value reads back as before.
const QByteArray definitions = QByteArrayLiteral(R"(%Image::ExifTool::UserDefined = (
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
)");

std::atomic<bool> in_file_only{false};
// Read in a child between fork and exec: a plain lock-free load there.
std::atomic<int> handed_over{-1};

const definitions_in_memory& in_memory()
{
    static const definitions_in_memory kept(definitions);
    // What Datewells that ended before they could remove their files left
    // in the temporary folder goes once; the file road sweeps by itself.
    static const bool swept = kept.made() && (definitions_file::remove_left_by_ended_datewells(definitions), true);
    Q_UNUSED(swept)
    return kept;
}

definitions_file& in_file()
{
    static definitions_file kept(definitions);
    return kept;
}

} // namespace

QString path()
{
    if (!in_file_only && in_memory().made()) {
        handed_over = in_memory().descriptor();
        return in_memory().path();
    }
    handed_over = -1;
    return in_file().current();
}

int descriptor_to_hand_over()
{
    return handed_over.load(std::memory_order_relaxed);
}

QStringList with_current_definitions(QStringList arguments)
{
    const int option = arguments.indexOf(QStringLiteral("-config"));
    if (option >= 0 && option + 1 < arguments.size())
        arguments[option + 1] = path();
    return arguments;
}

void remove_left_by_ended_datewells()
{
    definitions_file::remove_left_by_ended_datewells(definitions);
}

void keep_in_a_file_for_tests(bool in_a_file)
{
    in_file_only = in_a_file;
}

} // namespace orv::exiftool_config
