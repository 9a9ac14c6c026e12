// Child program for the language tests: stores its first argument as the
// "lang" setting ("-" stores nothing) and prints the language suffix. The
// system language comes from the environment the test gives it.
#include "orv/language.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
    QCoreApplication::setApplicationName(QStringLiteral("helper_language"));
    if (argc < 2)
        return 2;

    const QString stored = QString::fromLocal8Bit(argv[1]);
    {
        QSettings settings;
        if (stored == QLatin1String("-"))
            settings.remove(QStringLiteral("lang"));
        else
            settings.setValue(QStringLiteral("lang"), stored);
    }
    std::printf("%s\n", orv::get_language_suffix(QStringLiteral("lang")).toUtf8().constData());
    return 0;
}
