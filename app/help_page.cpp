#include "app/help_page.h"

#include "orv/language.h"
#include "orv/message_box.h"
#include "orv/own_file.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

QString help_page_text(const QString& lang)
{
    QFile page(QStringLiteral(":/help/index_%1.html").arg(lang));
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
    return QDir::tempPath() + QStringLiteral("/datewell_help_%1.html").arg(lang);
}

void show_help_page(QWidget* parent)
{
    const QString lang = orv::get_language_suffix(QStringLiteral("lang"));
    const QString path = help_file_path(lang);
    if (!orv::write_own_file(path, help_page_text(lang).toUtf8())) {
        orv::message_box::warning(parent, QCoreApplication::translate("MainWindow", "Help"),
                                  QCoreApplication::translate("MainWindow", "The help page could not be written to %1.")
                                      .arg(QDir::toNativeSeparators(path)));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
