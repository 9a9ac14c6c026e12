#pragma once

#include <QString>

class QWidget;

// The help page of a language from the resources (":/help/index_<lang>.html"),
// with its key names adapted to this platform's keyboard; empty when there is
// no page for the language.
QString help_page_text(const QString& lang);

// Where the help page of a language is written: the user's own cache folder
// (a fixed name in the shared temporary folder could be taken by another user).
QString help_file_path(const QString& lang);

// Writes the help page of the current language to the user's cache folder and
// opens it in the default browser. When the file cannot be written, tells the
// user and opens nothing; when no browser opens it, tells the user where it is.
void show_help_page(QWidget* parent);
