#pragma once

class QWidget;

// When ExifTool could not be started, tells the user once per run what is
// missing and how to get it. Does nothing while ExifTool runs.
void tell_once_if_exiftool_is_missing(QWidget* parent);
