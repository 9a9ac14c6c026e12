// Installing Datewell into a prefix gives a Linux desktop what it needs: the
// program, which runs from there, a valid desktop entry that opens the chosen
// files with it, for the media types of every extension the open-file dialog
// offers, and its icon.
#include "support/child_process.h"
#include "support/key_value_lines.h"

#include "exiftool/exiftool_data.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

namespace {

// The entry's lines as key and value ("MimeType" -> "image/jpeg;...").
QMap<QString, QString> entry_values(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return test_support::key_values(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')));
}

} // namespace

class tst_desktop_install : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void entry_is_valid_and_opens_the_chosen_files();
    void entry_names_the_types_of_the_dialogs_extensions();
    void icons_are_square_and_drawn_data();
    void icons_are_square_and_drawn();
    void installed_program_runs();

private:
    QTemporaryDir prefix;
    QString entry;
};

void tst_desktop_install::initTestCase()
{
    QVERIFY(prefix.isValid());
    const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
    QVERIFY(!cmake.isEmpty());
    const test_support::child_result installed = test_support::run_program(
        cmake, {"--install", DATEWELL_BINARY_DIR, "--prefix", prefix.path()});
    QVERIFY2(!installed.crashed_or_failed(), installed.standard_error.constData());
    entry = prefix.filePath("share/applications/datewell.desktop");
    QVERIFY(QFile::exists(entry));
}

void tst_desktop_install::entry_is_valid_and_opens_the_chosen_files()
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    QVERIFY2(!validator.isEmpty(), "desktop-file-validate (Debian package desktop-file-utils) is missing");
    const test_support::child_result validated = test_support::run_program(validator, {entry});
    QVERIFY2(!validated.crashed_or_failed(), validated.standard_output.constData());
    QVERIFY2(validated.stdout_lines().isEmpty(), validated.standard_output.constData()); // not even a hint

    const QMap<QString, QString> values = entry_values(entry);
    QCOMPARE(values.value("Type"), QStringLiteral("Application"));
    QCOMPARE(values.value("Name"), QStringLiteral("Datewell"));
    QCOMPARE(values.value("Exec"), QStringLiteral("datewell %F"));
    QCOMPARE(values.value("Icon"), QStringLiteral("datewell"));
    QCOMPARE(values.value("Categories"), QStringLiteral("Graphics;Photography;"));
}

void tst_desktop_install::entry_names_the_types_of_the_dialogs_extensions()
{
    QStringList listed = entry_values(entry).value("MimeType").split(QLatin1Char(';'));
    QCOMPARE(listed.takeLast(), QString()); // the list ends with ';'
    for (const char* everyday : {"image/jpeg", "image/png", "image/tiff", "image/heif", "image/x-canon-cr2",
                                 "image/x-adobe-dng", "video/mp4", "video/quicktime"})
        QVERIFY2(listed.contains(QLatin1String(everyday)), everyday);

    // Every listed type is that of an extension the dialog offers, and every
    // such extension's picture or video type is listed.
    const QMimeDatabase database;
    QSet<QString> of_extensions;
    for (const auto& extension : orv::exiftool_data::writable_file_extensions) {
        const QString name = QStringLiteral("file.") + QString::fromUtf8(extension.data(), int(extension.size()));
        for (const QMimeType& type : database.mimeTypesForFileName(name)) {
            of_extensions.insert(type.name());
            if ((type.name().startsWith("image/") || type.name().startsWith("video/")) && type.name() != "image/x-eps")
                QVERIFY2(listed.contains(type.name()), qPrintable(name + ": " + type.name()));
        }
    }
    for (const QString& type : listed)
        QVERIFY2(of_extensions.contains(type), qPrintable(type));
    // Documents, drawings and sound are no photos or videos, even where
    // ExifTool can write their metadata.
    for (const QString& type : listed) {
        QVERIFY2(type.startsWith("image/") || type.startsWith("video/"), qPrintable(type));
        QVERIFY2(type != "image/x-eps", qPrintable(type)); // PostScript
    }
    QVERIFY(!listed.contains(QStringLiteral("application/octet-stream")));
    QCOMPARE(listed.removeDuplicates(), 0);
}

void tst_desktop_install::icons_are_square_and_drawn_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("48") << 48;
    QTest::newRow("96") << 96;
}

void tst_desktop_install::icons_are_square_and_drawn()
{
    QFETCH(int, size);
    const QImage icon(prefix.filePath(QStringLiteral("share/icons/hicolor/%1x%1/apps/datewell.png").arg(size)));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    // Transparent in the corners, drawn in the middle.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(size - 1, size - 1)), 0);
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
}

void tst_desktop_install::installed_program_runs()
{
    // It finds its libraries under the prefix and refuses what is no path.
    QTemporaryDir settings;
    QVERIFY(settings.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    QProcess datewell;
    datewell.setProcessEnvironment(environment);
    datewell.setWorkingDirectory(settings.path());
    datewell.start(prefix.filePath("bin/datewell"), {"--open", "missing.jpg"});
    QVERIFY(datewell.waitForStarted());
    QByteArray errors;
    const QByteArray refusal = "datewell: cannot open \"missing.jpg\": no such file or folder\n";
    const auto refused = [&] {
        errors += datewell.readAllStandardError();
        return errors.contains(refusal) || datewell.state() == QProcess::NotRunning;
    };
    QTRY_VERIFY_WITH_TIMEOUT(refused(), 60000);
    QVERIFY2(errors.contains("datewell: cannot open \"--open\": no such file or folder\n"), errors.constData());
    QVERIFY2(errors.contains(refusal), errors.constData());

    if (datewell.state() == QProcess::Running)
        ::kill(pid_t(datewell.processId()), SIGTERM);
    QVERIFY(datewell.waitForFinished(60000));
    QCOMPARE(datewell.exitStatus(), QProcess::NormalExit);
    QCOMPARE(datewell.exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_desktop_install)
#include "tst_desktop_install.moc"
