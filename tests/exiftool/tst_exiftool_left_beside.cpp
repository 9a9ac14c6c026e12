// What a write leaves beside a photo when Datewell itself is ended, and what
// the next read or write of the photo makes of it: an unfinished new version
// never passes for a complete one and never stands in the way, and a complete
// one is never passed over in silence. Real ExifTool, real files; Datewell's
// side is a real process that the test kills.

#include "exiftool/exiftool.h"
#include "photo_write/in_place_write.h"
#include "photo_write/leftover_sweep.h"
#include "photo_write/read_precheck.h"
#include "support/child_process.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>

using orv::exiftool;

namespace {

const QString old_date = QStringLiteral("2019:07:05");
const QString new_date = QStringLiteral("2021:03:04");
const exif_tag_map new_tags{{QStringLiteral("IPTC:DateCreated"), new_date}};
const QString date_tag = QStringLiteral("IPTC:DateCreated");

} // namespace

class tst_exiftool_left_beside : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void datewell_killed_while_exiftool_writes_leaves_nothing_complete();
    void folder_of_a_running_write_is_left_alone();
    void part_of_an_earlier_version_is_named();
    void not_datewells_at_the_kept_name_data();
    void not_datewells_at_the_kept_name();
    void complete_new_version_beside_the_photo_data();
    void complete_new_version_beside_the_photo();

private:
    // A fresh photo with the old date, named `name`.
    QString photo(const QString& name);
    // What a write left beside `photo`.
    QStringList left_beside(const QString& photo) const;
    // The private folders in the test's folder.
    QStringList private_folders() const;

    QTemporaryDir dir;
    QString original;
};

void tst_exiftool_left_beside::initTestCase()
{
    QVERIFY(dir.isValid());
    original = dir.filePath(QStringLiteral("original.jpg"));
    QVERIFY(test_files::write_jpeg(original));
    QVERIFY(test_files::set_tags(original, {QStringLiteral("-IPTC:DateCreated=") + old_date}));
}

QString tst_exiftool_left_beside::photo(const QString& name)
{
    const QString path = dir.filePath(name);
    QFile::remove(path);
    return QFile::copy(original, path) ? path : QString();
}

QStringList tst_exiftool_left_beside::left_beside(const QString& photo) const
{
    return QDir(dir.path()).entryList({QFileInfo(photo).fileName() + QStringLiteral(".*")},
                                      QDir::Files | QDir::Hidden | QDir::System);
}

QStringList tst_exiftool_left_beside::private_folders() const
{
    return QDir(dir.path()).entryList({QStringLiteral(".datewell-*")}, QDir::Dirs | QDir::Hidden);
}

void tst_exiftool_left_beside::datewell_killed_while_exiftool_writes_leaves_nothing_complete()
{
    const QString killed = photo(QStringLiteral("killed.jpg"));
    QVERIFY(!killed.isEmpty());
    const QString flag = dir.filePath(QStringLiteral("killed.flag"));
    QFile::remove(flag);

    // ExifTool stops with its new version begun; then Datewell is killed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PERL5OPT"), QStringLiteral("-I" DATEWELL_SOURCE_DIR "/tests/exiftool -MCopyPhaseStop"));
    environment.insert(QStringLiteral("COPY_PHASE_STOP_AT"), QStringLiteral("created"));
    environment.insert(QStringLiteral("COPY_PHASE_STOP_HOW"), QStringLiteral("stop"));
    environment.insert(QStringLiteral("COPY_PHASE_STOP_FLAG"), flag);
    QProcess datewell;
    datewell.setProcessEnvironment(environment);
    datewell.start(test_support::helper_path(QStringLiteral("helper_write_until_killed")), {killed});
    QVERIFY(datewell.waitForStarted());
    QList<qint64> children;
    QTRY_VERIFY_WITH_TIMEOUT(
        (children = test_support::children_of(datewell.processId(), QStringLiteral("exiftool"))).size() == 1
            && test_support::process_stopped(children.first()),
        30000);
    QVERIFY(::kill(pid_t(datewell.processId()), SIGKILL) == 0);
    QVERIFY(datewell.waitForFinished());
    // Its ExifTool goes with it.
    QTRY_VERIFY_WITH_TIMEOUT(!test_support::process_alive(children.first()), 30000);

    QCOMPARE(test_files::bytes(killed), test_files::bytes(original));
    // What is left is a private folder of Datewell's, which no one else can
    // enter, and nothing beside the photo reads as its complete new version.
    QCOMPARE(left_beside(killed), QStringList());
    const QStringList folders = private_folders();
    QCOMPARE(folders.size(), 1);
    struct stat status = {};
    QVERIFY(::stat(QFile::encodeName(dir.filePath(folders.first())).constData(), &status) == 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0700));

    // The next read removes it and says so; the photo is read as it is.
    orv::read_precheck found;
    QCOMPARE(exiftool::tags_read_by(exiftool::read_tags_async(killed, true), &found).value(date_tag), old_date);
    QVERIFY2(found.refusal.isEmpty(), qPrintable(found.refusal));
    const QString notes = found.notes.join(QLatin1Char('\n'));
    QVERIFY2(notes.contains(dir.filePath(folders.first())) && notes.contains(QStringLiteral("removed")),
             qPrintable(notes));
    QCOMPARE(private_folders(), QStringList());

    QString reason;
    QVERIFY2(exiftool::write_tags(killed, new_tags, &reason), qPrintable(reason));
    QCOMPARE(exiftool::read_tags(killed).value(date_tag), new_date);
    QCOMPARE(left_beside(killed), QStringList());
    exiftool::shutdown();
}

void tst_exiftool_left_beside::folder_of_a_running_write_is_left_alone()
{
    // A private folder whose lock another write holds (another Datewell on
    // the same folder) is not swept away under it.
    const QString held = photo(QStringLiteral("held.jpg"));
    QVERIFY(!held.isEmpty());
    const QString folder = dir.filePath(QStringLiteral(".datewell-00000000000000aa"));
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(test_files::write_jpeg(folder + QStringLiteral("/held.jpg")));
    const int locked = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(locked >= 0);
    auto unlock = qScopeGuard([&] { ::close(locked); });
    QVERIFY(::flock(locked, LOCK_EX) == 0);
    QVERIFY(orv::leftover_sweep::sweep(dir.path()).isEmpty());
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/held.jpg")));
    ::close(locked);
    unlock.dismiss();
    QCOMPARE(orv::leftover_sweep::sweep(dir.path()).size(), 1);
    QVERIFY(!QFileInfo::exists(folder));
}

void tst_exiftool_left_beside::part_of_an_earlier_version_is_named()
{
    const QString photo_path = photo(QStringLiteral("earlier.jpg"));
    QVERIFY(!photo_path.isEmpty());
    const QString part = photo_path + QStringLiteral(".datewell-part-0123456789abcdef");
    QVERIFY(QFile::copy(original, part));
    const QStringList told = orv::leftover_sweep::sweep(dir.path());
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(part) && told.first().contains(QStringLiteral("may be deleted")),
             qPrintable(told.first()));
    // Not removed: an earlier Datewell may still be writing it.
    QVERIFY(QFileInfo::exists(part));
    QVERIFY(QFile::remove(part));
}

void tst_exiftool_left_beside::not_datewells_at_the_kept_name_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"link to the photo", "link to a copy", "folder", "fifo", "second name of a copy"})
        QTest::newRow(kind) << kind;
}

void tst_exiftool_left_beside::not_datewells_at_the_kept_name()
{
    // Only a file a write left (a regular file of this user with one name)
    // is a kept new version; anything else at its name is never offered as
    // the photo's new version, and a write is refused naming it.
    QFETCH(QString, kind);
    const QString path = photo(QStringLiteral("planted.jpg"));
    QVERIFY(!path.isEmpty());
    const QString kept = orv::in_place_write::complete_name(path);
    const QString copy = dir.filePath(QStringLiteral("planted_copy.jpg"));
    QFile::remove(copy);
    QVERIFY(QFile::copy(original, copy));
    const QByteArray kept_name = QFile::encodeName(kept);
    if (kind == QLatin1String("link to the photo"))
        QVERIFY(::symlink(QFile::encodeName(path).constData(), kept_name.constData()) == 0);
    else if (kind == QLatin1String("link to a copy"))
        QVERIFY(::symlink(QFile::encodeName(copy).constData(), kept_name.constData()) == 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(kept));
    else if (kind == QLatin1String("fifo"))
        QVERIFY(::mkfifo(kept_name.constData(), 0600) == 0);
    else
        QVERIFY(::link(QFile::encodeName(copy).constData(), kept_name.constData()) == 0);
    const auto remove_planted = qScopeGuard([&] {
        if (!QFile::remove(kept))
            QDir().rmdir(kept);
    });
    const QByteArray before = test_files::bytes(path);

    QString reason;
    QCOMPARE(exiftool::read_tags(path, true, false, &reason).value(date_tag), old_date);
    QVERIFY2(reason.isEmpty(), qPrintable(reason));
    QVERIFY(!exiftool::write_tags(path, new_tags, &reason));
    QVERIFY2(reason.contains(QStringLiteral("is in the way")) && reason.contains(kept), qPrintable(reason));
    QVERIFY2(!reason.contains(QStringLiteral("in place of")), qPrintable(reason));
    QCOMPARE(test_files::bytes(path), before);
    QVERIFY(QFileInfo(kept).isSymLink() || QFileInfo::exists(kept));
}

void tst_exiftool_left_beside::complete_new_version_beside_the_photo_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("copy_done"); // the kept version holds the photo's very bytes
    for (const char* operation : {"read", "write"}) {
        QTest::addRow("%s, the copy cut off", operation) << operation << false;
        QTest::addRow("%s, the copy done", operation) << operation << true;
    }
}

void tst_exiftool_left_beside::complete_new_version_beside_the_photo()
{
    QFETCH(QString, operation);
    QFETCH(bool, copy_done);
    // A name that a shell would take for commands of its own.
    const QString cut_off = photo(QStringLiteral("cut off $(touch injected) it's.jpg"));
    QVERIFY(!cut_off.isEmpty());
    const QString kept = orv::in_place_write::complete_name(cut_off);
    QFile::remove(kept);
    QVERIFY(QFile::copy(cut_off, kept));
    if (!copy_done) {
        // The photo holds the start of its new version, which its comment
        // makes longer, and the rest of its old bytes.
        QVERIFY(test_files::set_tags(kept, {QStringLiteral("-IPTC:DateCreated=") + new_date,
                                            QStringLiteral("-Comment=") + QString(1000, QLatin1Char('c'))}));
        QByteArray mix = test_files::bytes(kept);
        mix = mix.left(mix.size() / 2) + test_files::bytes(cut_off).mid(mix.size() / 2);
        QFile file(cut_off);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(mix) == mix.size());
    }
    const QByteArray photo_before = test_files::bytes(cut_off);
    const QByteArray kept_before = test_files::bytes(kept);

    QString reason;
    const bool done = operation == QLatin1String("read")
                          ? !exiftool::read_tags(cut_off, true, false, &reason).isEmpty()
                          : exiftool::write_tags(cut_off, new_tags, &reason);
    if (copy_done) {
        // Only the removal of the kept version was cut off: it goes.
        QVERIFY2(done && reason.isEmpty(), qPrintable(reason));
        QCOMPARE(left_beside(cut_off), QStringList());
        QCOMPARE(exiftool::read_tags(cut_off).value(date_tag), operation == QLatin1String("read") ? old_date : new_date);
        return;
    }
    QVERIFY(!done);
    QVERIFY2(reason.contains(QStringLiteral("Datewell was ended while it put a new version in place of \"%1\"")
                                 .arg(cut_off)),
             qPrintable(reason));
    QVERIFY2(reason.contains(QStringLiteral("Its complete new version is \"%1\"").arg(kept)), qPrintable(reason));
    // The way back copies the contents into the photo's own file, which
    // keeps its mode, owner, links and extended attributes.
    QCOMPARE(test_files::bytes(cut_off), photo_before);
    QCOMPARE(test_files::bytes(kept), kept_before);
    QCOMPARE(left_beside(cut_off), QStringList{QFileInfo(kept).fileName()});

    // The command given for it, pasted into a shell, does just that and
    // nothing else.
    const QStringList lines = reason.split(QLatin1Char('\n'));
    const auto command = std::find_if(lines.cbegin(), lines.cend(),
                                      [](const QString& line) { return line.startsWith(QLatin1String("cp ")); });
    QVERIFY2(command != lines.cend(), qPrintable(reason));
    QProcess shell;
    shell.setWorkingDirectory(QFileInfo(cut_off).path());
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), *command});
    QVERIFY(shell.waitForFinished(-1));
    QCOMPARE(shell.exitCode(), 0);
    QCOMPARE(test_files::bytes(cut_off), kept_before);
    QVERIFY(!QFileInfo::exists(QFileInfo(cut_off).dir().filePath(QStringLiteral("injected"))));
}

QTEST_GUILESS_MAIN(tst_exiftool_left_beside)
#include "tst_exiftool_left_beside.moc"
