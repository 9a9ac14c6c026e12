// Linked into every test program. Before main() runs, the program gets a home
// folder of its own, with its own settings, data and cache folders below it,
// and QStandardPaths switches to its test locations there. Two test programs
// (or the same one from two builds) running at once thus never share a
// settings file, and no test reads or changes the user's own settings. The
// child processes a test starts inherit the same home.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

class own_home
{
public:
    own_home()
    {
        if (!dir.isValid()) {
            std::fprintf(stderr, "No home folder of its own for the test: %s\n", qPrintable(dir.errorString()));
            std::exit(EXIT_FAILURE);
        }
        const QString home = dir.path();
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
        qputenv("XDG_STATE_HOME", QFile::encodeName(home + QStringLiteral("/.local/state")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));
        QStandardPaths::setTestModeEnabled(true);
    }

private:
    // Removed with everything in it when the program ends.
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/datewell-test-home-XXXXXX")};
};

const own_home home;

} // namespace
