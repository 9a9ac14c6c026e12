/*
 * install_translator makes each translator, tries to load its file, installs it and keeps its
 * pointer in a list that is never freed; every call of install_translators adds three more and
 * removes none.
 */
#include "app/translators.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <vector>

namespace {

// Never destroyed, so the installed translators stay reachable to the end.
std::vector<QTranslator*>& installed_translators()
{
    static auto* translators = new std::vector<QTranslator*>;
    return *translators;
}

void install_translator(const QString& file_name, const QString& directory = QString())
{
    auto* translator = new QTranslator;
    translator->load(file_name, directory);
    QCoreApplication::installTranslator(translator);
    installed_translators().push_back(translator);
}

} // namespace

void install_translators(const QString& suffix)
{
    // Only Qt's file gets a directory; the other two names are full resource paths.
    install_translator(QStringLiteral("qt_") + suffix, QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    install_translator(QStringLiteral(":/translations/") + suffix);
    install_translator(QStringLiteral(":/translations/toolkit_") + suffix);
}
