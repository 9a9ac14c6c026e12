// The date-tag definitions that ExifTool loads at its start: in memory, out
// of reach of any other program, and handed to every ExifTool started; where
// they must go into a file, one private to this user, there with its
// definitions at every start of ExifTool, and those of Datewells that ended
// (nobody holds their lock) removed, whatever process id their names bear.
#include "exiftool/exiftool.h"
#include "exiftool/exiftool_config.h"
#include "support/child_process.h"
#include "support/exiftool_reader.h"
#include "support/test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <memory>

using orv::exiftool;

class tst_exiftool_config : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void definitions_in_memory_are_out_of_reach();
    void own_definitions_file_is_private();
    void definitions_of_other_datewells_data();
    void definitions_of_other_datewells();
    void definitions_lost_between_starts_data();
    void definitions_lost_between_starts();

private:
    // This program's temporary folder, shared with no other test program.
    QTemporaryDir temp;
    QTemporaryDir photos;
};

namespace {

QByteArray contents_of(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool make(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

QString definitions_named(qint64 pid)
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("datewell-exiftool-%1-aB3dE9.config").arg(pid));
}

// A process id that no process has: the system hands out only smaller ones.
qint64 unused_pid()
{
    return contents_of(QStringLiteral("/proc/sys/kernel/pid_max")).trimmed().toLongLong();
}

// Another program that holds the lock (flock) of `path` until it is ended,
// as the Datewell that wrote the file does while it runs.
class lock_holder
{
public:
    explicit lock_holder(const QString& path)
    {
        process.start(QStringLiteral("perl"),
                      {QStringLiteral("-MFcntl=:flock"), QStringLiteral("-e"),
                       QStringLiteral("open(my $f, '<', $ARGV[0]) or die $!; flock($f, LOCK_EX) or die $!; "
                                      "$| = 1; print qq(locked\\n); <STDIN>;"),
                       path});
    }
    ~lock_holder()
    {
        process.closeWriteChannel();
        process.waitForFinished(30000);
    }
    bool holds()
    {
        while (!process.canReadLine())
            if (!process.waitForReadyRead(30000))
                return false;
        return process.readLine() == "locked\n";
    }

private:
    QProcess process;
};

// Ends every ExifTool of this process and waits until they are gone.
void kill_exiftool()
{
    const QList<qint64> children =
        test_support::children_of(QCoreApplication::applicationPid(), QStringLiteral("exiftool"));
    QVERIFY(!children.isEmpty());
    for (const qint64 pid : children)
        ::kill(pid_t(pid), SIGKILL);
    for (const qint64 pid : children)
        QTRY_VERIFY_WITH_TIMEOUT(!test_support::process_alive(pid), 30000);
}

} // namespace

void tst_exiftool_config::initTestCase()
{
    QVERIFY(temp.isValid() && photos.isValid());
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    QCOMPARE(QDir::tempPath(), QDir(temp.path()).canonicalPath());
}

void tst_exiftool_config::cleanupTestCase()
{
    exiftool::shutdown(false);
}

void tst_exiftool_config::definitions_in_memory_are_out_of_reach()
{
    const QString kept = orv::exiftool_config::path();
    QVERIFY2(kept.startsWith(QLatin1String("/proc/self/fd/")), qPrintable(kept));
    QVERIFY(contents_of(kept).contains("XMP::exif"));
    // No name in any folder, and not a byte can be changed.
    QCOMPARE(QDir(QDir::tempPath()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    const int written = ::open(QFile::encodeName(kept).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (written >= 0) {
        QCOMPARE(::write(written, "1;\n", 3), ssize_t(-1));
        QCOMPARE(::ftruncate(written, 0), -1);
        ::close(written);
    }
    QVERIFY(contents_of(kept).contains("XMP::exif"));
    QCOMPARE(orv::exiftool_config::path(), kept);
}

void tst_exiftool_config::own_definitions_file_is_private()
{
    orv::exiftool_config::keep_in_a_file_for_tests(true);
    const auto in_memory = qScopeGuard([] { orv::exiftool_config::keep_in_a_file_for_tests(false); });
    const QString written = orv::exiftool_config::path();
    QVERIFY(!written.isEmpty());
    QCOMPARE(QFileInfo(written).path(), QDir::tempPath());
    QCOMPARE(QFileInfo(written).permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                   | QFileDevice::ReadOther | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    // Its own lock keeps it from its own sweep as from any other Datewell's.
    orv::exiftool_config::remove_left_by_ended_datewells();
    QVERIFY(QFileInfo::exists(written));
    QCOMPARE(orv::exiftool_config::path(), written);
}

void tst_exiftool_config::definitions_of_other_datewells_data()
{
    QTest::addColumn<bool>("pid_alive");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("definitions");
    QTest::addColumn<bool>("removed");
    // A Datewell in another pid namespace (a sandbox, a container) has a
    // process id that means nothing here; one that ended may have left its
    // id to a new process.
    QTest::newRow("ended: id unused, lock free") << false << false << true << true;
    QTest::newRow("ended: id in use, lock free") << true << false << true << true;
    QTest::newRow("running: id unused, lock held") << false << true << true << false;
    QTest::newRow("running: id in use, lock held") << true << true << true << false;
    QTest::newRow("not Datewell's definitions") << false << false << false << false;
}

void tst_exiftool_config::definitions_of_other_datewells()
{
    QFETCH(bool, pid_alive);
    QFETCH(bool, locked);
    QFETCH(bool, definitions);
    QFETCH(bool, removed);
    const QByteArray own = contents_of(orv::exiftool_config::path());
    QVERIFY(!own.isEmpty());
    const QString other = definitions_named(pid_alive ? QCoreApplication::applicationPid() : unused_pid());
    QVERIFY(make(other, definitions ? own : QByteArray("1;\n")));
    std::unique_ptr<lock_holder> holder;
    if (locked) {
        holder = std::make_unique<lock_holder>(other);
        QVERIFY(holder->holds());
    }

    orv::exiftool_config::remove_left_by_ended_datewells();

    QCOMPARE(!QFileInfo::exists(other), removed);
    QFile::remove(other);
}

void tst_exiftool_config::definitions_lost_between_starts_data()
{
    QTest::addColumn<bool>("in_a_file");
    QTest::addColumn<QString>("loss");
    QTest::newRow("in memory, temporary folder emptied") << false << QStringLiteral("cleaner");
    QTest::newRow("file removed by a cleaner") << true << QStringLiteral("removed");
    QTest::newRow("file emptied") << true << QStringLiteral("emptied");
    QTest::newRow("file replaced by a symbolic link") << true << QStringLiteral("link");
}

void tst_exiftool_config::definitions_lost_between_starts()
{
    // ExifTool knows how to write XMP-exif:DateTime only from Datewell's
    // definitions, which it reads at each start.
    QFETCH(bool, in_a_file);
    QFETCH(QString, loss);
    orv::exiftool_config::keep_in_a_file_for_tests(in_a_file);
    const auto in_memory = qScopeGuard([] { orv::exiftool_config::keep_in_a_file_for_tests(false); });
    exiftool::shutdown(); // the next ExifTool starts with definitions kept this way
    const QString photo = photos.filePath(loss + QStringLiteral(".jpg"));
    QVERIFY(test_files::write_jpeg(photo));
    const exif_tag_map first{{QStringLiteral("XMP-exif:DateTime"), QStringLiteral("2024:05:10 09:15:30+02:00")}};
    QVERIFY(exiftool::write_tags(photo, first));

    const QString used = orv::exiftool_config::path();
    const QString elsewhere = photos.filePath(loss + QStringLiteral(".pl"));
    if (loss == QLatin1String("cleaner")) {
        QDir folder(QDir::tempPath());
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
            QVERIFY(folder.remove(name));
    } else if (loss == QLatin1String("removed")) {
        QVERIFY(QFile::remove(used));
    } else if (loss == QLatin1String("emptied")) {
        QFile file(used);
        QVERIFY(file.resize(0));
    } else {
        QVERIFY(make(elsewhere, "1;\n"));
        QVERIFY(QFile::remove(used));
        QVERIFY(QFile::link(elsewhere, used));
    }
    kill_exiftool();
    // The next request starts ExifTool again.
    QVERIFY(!exiftool::read_tags(photo, true, false).isEmpty());

    QString reason;
    const exif_tag_map second{{QStringLiteral("XMP-exif:DateTime"), QStringLiteral("2025:01:02 03:04:05+01:00")}};
    QVERIFY2(exiftool::write_tags(photo, second, &reason), qPrintable(reason));
    QCOMPARE(exiftool_reader::value(photo, QStringLiteral("XMP-exif:DateTime")),
             QStringLiteral("2025:01:02 03:04:05+01:00"));
    // What another put in place of the definitions stays as it is.
    if (loss == QLatin1String("link")) {
        QVERIFY(QFileInfo(used).isSymLink());
        QCOMPARE(contents_of(elsewhere), QByteArray("1;\n"));
        QVERIFY(QFile::remove(used));
    }
}

QTEST_GUILESS_MAIN(tst_exiftool_config)
#include "tst_exiftool_config.moc"
