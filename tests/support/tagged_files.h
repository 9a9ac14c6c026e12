#pragma once

#include "exiftool/exif_tag_map.h"

#include <QString>
#include <QStringList>

class table_data_model;

namespace test_support {

// Saves a small JPEG without metadata at path. False when it cannot be saved.
bool write_jpeg(const QString& path);

// Runs the exiftool command on path with the given assignments (such as
// "-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59"), changing the file in place.
// Returns the empty text on success, else what exiftool said.
QString exiftool_assign(const QString& path, const QStringList& assignments);

// Adds path as a row of model, which reads the file through the bridge, and
// then lets the metadata cache derive the file's values from tags instead of
// what the file holds.
void add_row_with_tags(table_data_model& model, const QString& path, const exif_tag_map& tags);

} // namespace test_support
