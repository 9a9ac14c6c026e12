#pragma once

#include "exiftool/exif_tag_map.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orv::exif_answer {

// ExifTool's answer bytes as text: UTF-8 up to the first NUL byte.
QString text(const QByteArray& data);

// The tag lines "-NAME=VALUE" of an answer to a read with C-style escapes
// (read_command()). Lines without "=" are skipped; names are trimmed; each
// value is everything after the first "=", unescaped, as the file holds it
// (blanks at its ends and further "=" included) but for zero bytes; a later
// line replaces an earlier one of the same name.
exif_tag_map parse_tags(const QString& text);

// Whether the answer to a write says that the file, or its new version, was
// not written.
bool reports_failed_write(const QString& text);

// Whether the answer to a write counts no file as written ("0 image files
// updated", "1 image files unchanged"): ExifTool found nothing it could do,
// and the file is as it was.
bool reports_unchanged_file(const QString& text);

// The message of one line of ExifTool's standard-error output, without its
// "Warning:" or "Error:" and without the " - FILE" by which ExifTool names
// the file the message is about (`file` as it was sent).
QString message_of(const QString& line, const QString& file);

// The lines of ExifTool's standard-error output for a write of `tags` into
// `file` that mean the write did not do all it was asked: errors, and
// warnings whose message names one of the tags sent or says that ExifTool
// cannot write, create, delete or change something ("Can't yet write SD9 or
// SD10 X3F images"). Warnings ExifTool marks as minor or as "written anyway",
// and warnings about other things (the file's structure, ...), leave every
// tag written and are not among them.
QStringList write_problems(const QString& error_text, const exif_tag_map& tags, const QString& file);

// Whether a write whose answer is `text`, with `error_text` on standard
// error, did all it was asked for `file`: ExifTool neither failed, nor left the
// file as it was, nor reported a write problem.
bool counts_as_written(const QString& text, const QString& error_text, const exif_tag_map& tags, const QString& file);

// The messages of the warnings of a write that are not write problems: the
// tags were written, but ExifTool says what else it did to the file (such as
// dropping a damaged directory).
QStringList write_warnings(const QString& error_text, const exif_tag_map& tags, const QString& file);

} // namespace orv::exif_answer
