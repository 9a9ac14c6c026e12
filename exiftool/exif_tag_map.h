#pragma once

#include <QMap>
#include <QString>

// Tag name (with its family-1 group when read with group names, for example
// "ExifIFD:DateTimeOriginal") to ExifTool's text value.
using exif_tag_map = QMap<QString, QString>;
