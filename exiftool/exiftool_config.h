#pragma once

#include <QString>
#include <QStringList>

namespace orv::exiftool_config {

// A file of definitions that ExifTool loads at its start ("-config"): date
// tags that some programs write and ExifTool reads, but does not know how to
// write (XMP-exif:DateTime, a non-standard copy of EXIF's ModifyDate that
// lens-data tools store). Each Datewell keeps its own in memory, where
// nothing can remove or change it (definitions_in_memory), and hands it to
// each ExifTool it starts (descriptor_to_hand_over()); where the system
// cannot, in a file of the temporary folder that is written again whenever
// it was lost (definitions_file).
//
// The path of the definitions, made sure to hold them right now; asked for
// before every start of ExifTool. The empty text when they could not be
// written; ExifTool then runs without definitions and leaves such tags as
// they are.
QString path();

// The descriptor a child started with path()'s definitions must keep open
// across its start (exec), or -1. Safe between fork and exec.
int descriptor_to_hand_over();

// `arguments` of an ExifTool start with the file after their "-config"
// replaced by path() of this moment (the empty text, which makes ExifTool read
// no definitions at all, when it cannot be written). Arguments without
// "-config" are left as they are.
QStringList with_current_definitions(QStringList arguments);

// Removes from the temporary folder the definitions left by this user's
// Datewells that ended before they could remove their own files (see
// definitions_file). Done once at the first path() and whenever path()
// writes a file.
void remove_left_by_ended_datewells();

// Makes path() keep the definitions in a file, as where they cannot be kept
// in memory (false: in memory again where the system can).
void keep_in_a_file_for_tests(bool in_a_file);

} // namespace orv::exiftool_config
