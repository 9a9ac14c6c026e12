#pragma once

#include <QMap>
#include <QString>

class QWidget;

namespace orv {

// Ctrl+Shift+G, anywhere in the application, shows which build is running:
// platform, ABI, compiler, application name and version, build time, the
// component revisions and the application's extra lines.
class application_information_box
{
public:
    // Creates the application-wide shortcut on window (which owns it); the
    // box is shown with window as its parent. extra: label to value.
    static void install(QWidget* window, QMap<QString, QString> extra);

    // The box's text.
    static QString information_text(const QMap<QString, QString>& extra);

    static void show_information(QWidget* window, const QMap<QString, QString>& extra);
};

} // namespace orv
