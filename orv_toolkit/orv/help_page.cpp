#include "orv/language.h"
#include "orv/own_file.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

namespace orv {

namespace {

// Help pages name keyboard keys the way the platform's keyboard labels them.
// A page writes "CtXrl" or "StXrg" where the word "Ctrl" must stay as it is
// even on a Mac, whose pages show "Cmd" for "Ctrl" and "Strg".
QString localize_key_names(QString text)
{
#ifdef Q_OS_MACOS
    text.replace(QLatin1String("Ctrl"), QLatin1String("Cmd"));
    text.replace(QLatin1String("Strg"), QLatin1String("Cmd"));
#endif
    text.replace(QLatin1String("StXrg"), QLatin1String("Ctrl"));
    text.replace(QLatin1String("CtXrl"), QLatin1String("Ctrl"));
    return text;
}

} // namespace

void open_help(const QString& page_template)
{
    QString lang = get_language_suffix(QStringLiteral("lang"));
    if (!QFile::exists(page_template.arg(lang)))
        lang = QStringLiteral("en");

    QFile page(page_template.arg(lang));
    if (!page.open(QIODevice::ReadOnly)) {
        qWarning() << "Could not open help file for language" << lang << "with template" << page_template
                   << "resulting in" << page.fileName();
        return;
    }
    const QString text = localize_key_names(QString::fromUtf8(page.readAll().constData()));

    const QString name = QCoreApplication::applicationName().toLower().remove(QLatin1Char(' '));
    const QString target = QDir::tempPath() + QStringLiteral("/%1_help_%2.html").arg(name, lang);
    if (!write_own_file(target, text.toUtf8())) {
        qWarning() << "Could not write the help page to" << target;
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}

} // namespace orv
