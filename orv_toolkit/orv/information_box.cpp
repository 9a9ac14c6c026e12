/*
 * Builds the build report and ties it to an application-wide shortcut. install connects the
 * shortcut to show_information, which shows information_text in the dark message box. The text is
 * collected from Qt's system information, the compiler and build-date macros and git_version,
 * followed by the caller's extra lines.
 */
#include "orv/information_box.h"

#include "orv/git_version.h"
#include "orv/message_box.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QSysInfo>

namespace orv {

namespace {

// The compiler that built this file, by its own name and version text.
QString compiler_line()
{
#if defined(__clang__)
    // String-literal concatenation puts the compiler's own version macro into the text when this
    // file is compiled.
    return QStringLiteral("clang Version: \"" __clang_version__ "\"\n");
#elif defined(__GNUC__)
    return QStringLiteral("gcc Version: \"" __VERSION__ "\"\n");
#else
    return QStringLiteral("Compiler Version: \"unknown\"\n");
#endif
}

} // namespace

void application_information_box::install(QWidget* window, QMap<QString, QString> extra)
{
    // Qt's Ctrl is the Command key on a Mac.
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+G")), window, nullptr, nullptr,
                                   Qt::ApplicationShortcut);
    // The lambda keeps its own moved-in copy of extra, so later changes to the caller's map do not
    // show. Using the shortcut as the connection's context ends the connection when the shortcut,
    // owned by window, is destroyed.
    QObject::connect(shortcut, &QShortcut::activated, shortcut,
                     [window, extra = std::move(extra)] { show_information(window, extra); });
}

QString application_information_box::information_text(const QMap<QString, QString>& extra)
{
    QString text;
    text += QStringLiteral("OS: %1\n").arg(QSysInfo::prettyProductName());
    text += QStringLiteral("ABI: %1\n").arg(QSysInfo::buildAbi());
    text += compiler_line();
    text += QStringLiteral("\nApplication: %1\nVersion: %2\n")
                .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
    // __DATE__ and __TIME__ are fixed when this file is compiled, so they show this file's last
    // compilation.
    text += QStringLiteral("Build: " __DATE__ " " __TIME__ "\n");
    text += QLatin1Char('\n') + QString::fromStdString(git_version::versions_formatted());
    // QMap iterates in key order, so the extra lines appear sorted by label. An empty map adds
    // neither the blank separator line nor any lines.
    if (!extra.isEmpty()) {
        text += QLatin1Char('\n');
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            text += QStringLiteral("%1:\t\t%2\n").arg(it.key(), it.value());
    }
    return text;
}

void application_information_box::show_information(QWidget* window, const QMap<QString, QString>& extra)
{
    // Only an OK button is offered, and the returned button is not used.
    message_box::information(window, QStringLiteral("Application Information"), information_text(extra),
                             QMessageBox::Ok, QMessageBox::NoButton);
}

} // namespace orv
