// Datewell on a machine with ExifTool but without the Perl that runs it: the
// notice names Perl as what is missing, not ExifTool. The search path of this
// test holds an "exiftool" and no perl.
#include "app/mainwindow.h"
#include "support/main_window_driver.h"
#include "support/main_window_test_main.h"
#include "support/modal_answerer.h"
#include "support/test_files.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_perl_missing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void notice_names_perl();

private:
    QTemporaryDir dir;
};

void tst_perl_missing::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dir.isValid());
    QVERIFY(QStandardPaths::findExecutable(QStringLiteral("perl")).isEmpty());
    QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty());
}

void tst_perl_missing::notice_names_perl()
{
    const QString file = dir.filePath(QStringLiteral("a.jpg"));
    QVERIFY(test_files::write_jpeg(file));

    modal_answerer answerer;
    answerer.queue(QMessageBox::Ok);
    main_window_driver driver;
    driver.load({file});

    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].title, QStringLiteral("Perl is missing"));
    const QString text = answerer.seen[0].text;
    QVERIFY2(text.contains(QLatin1String("no \"perl\" was found")), qPrintable(text));
    QVERIFY2(!text.contains(QLatin1String("libimage-exiftool-perl")), qPrintable(text));
    QCOMPARE(answerer.unexpected, 0);
}

int main(int argc, char* argv[])
{
    // A search path with an "exiftool" (never run: Perl would run it) and
    // without perl, set before the bridge first looks for either.
    const QByteArray folder = QDir::tempPath().toUtf8() + "/datewell-perl-missing-path";
    QDir().mkpath(QString::fromUtf8(folder));
    QFile script(QString::fromUtf8(folder) + QStringLiteral("/exiftool"));
    if (!script.open(QIODevice::WriteOnly)
        || !script.setPermissions(script.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser))
        return 1;
    script.close();
    qputenv("PATH", folder);
    return run_main_window_test<tst_perl_missing>(argc, argv, "Datewell-perl-missing-test");
}

#include "tst_perl_missing.moc"
