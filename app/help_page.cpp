/*
 * Reads the help page of the interface language from the resources, writes it to the user's cache
 * folder and asks the desktop to open that file. When either step fails, a message box tells the
 * user.
 */
#include "app/help_page.h"

#include "app/interface_language.h"

#include "orv/message_box.h"
#include "orv/own_file.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

QString help_page_text(const QString& lang)
{
    QFile page(QStringLiteral(":/help/index_%1.html").arg(lang));
    // A language without a page gives an empty text, which show_help_page still writes as an empty
    // file.
    if (!page.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(page.readAll());
#ifdef Q_OS_MACOS
    // The Mac keyboard has Cmd where the pages say Ctrl (or Strg).
    text.replace(QLatin1String("Ctrl"), QLatin1String("Cmd"));
    text.replace(QLatin1String("Strg"), QLatin1String("Cmd"));
#endif
    return text;
}

QString help_file_path(const QString& lang)
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
        + QStringLiteral("/datewell_help_%1.html").arg(lang);
}

void show_help_page(QWidget* parent)
{
    const QString lang = interface_language();
    const QString path = help_file_path(lang);
    // The cache folder may not exist yet, so mkpath creates it with any parents. Its own result is
    // not checked: only the write's result decides.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!orv::write_own_file(path, help_page_text(lang).toUtf8())) {
        orv::message_box::warning(parent, QCoreApplication::translate("MainWindow", "Help"),
                                  QCoreApplication::translate("MainWindow", "The help page could not be written to %1.")
                                      .arg(QDir::toNativeSeparators(path)));
        return;
    }
    // openUrl only reports whether something was started to open the file. On false the page stays
    // on disk and its path is shown.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        orv::message_box::information(
            parent, QCoreApplication::translate("MainWindow", "Help"),
            QCoreApplication::translate("MainWindow",
                                        "No web browser could be opened for the help page. It has been written "
                                        "to\n%1\nand can be opened in any web browser.")
                .arg(QDir::toNativeSeparators(path)),
            QMessageBox::Ok, QMessageBox::Ok);
}
