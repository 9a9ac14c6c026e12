#pragma once

#include <set>
#include <string_view>
#include <vector>

// Constant tables of ExifTool names, built before main() and kept until the
// process ends. The views point into the program's constant text (plain
// ASCII, NUL-terminated; the length excludes the NUL).
namespace orv::exiftool_data {

// Bare names of the tags ExifTool reads but does not write, strictly
// increasing by byte value.
extern const std::vector<std::string_view> forbidden_tags;

// Lower-case extensions, without dot, of the formats ExifTool can write.
extern const std::set<std::string_view> writable_file_extensions;

// "FileAccessDate", "FileCreateDate", "FileModifyDate".
extern const std::vector<std::string_view> filesystem_tags;

} // namespace orv::exiftool_data
