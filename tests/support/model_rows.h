#pragma once

#include "exiftool/exif_tag_map.h"

#include <QString>

class table_data_model;

namespace test_support {

// Adds path as a row of model, which reads the file through the bridge, and
// then lets the metadata cache derive the file's values from tags instead of
// what the file holds.
void add_row_with_tags(table_data_model& model, const QString& path, const exif_tag_map& tags);

} // namespace test_support
