// The private folder a write makes beside a photo is that write's alone: an
// ExifTool that ends between two requests costs no write and leaves nothing
// behind, a folder that only has the name of Datewell's is never removed,
// and a folder put in place of the write's own under its name gets nothing
// of the photo. Real ExifTool, stopped from inside at exact points
// (tests/exiftool/CopyPhaseStop.pm).

#include "exiftool/exiftool.h"
#include "photo_write/leftover_sweep.h"
#include "photo_write/private_folder.h"
#include "support/child_process.h"
#include "support/hung_exiftool.h"
#include "support/test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using orv::exiftool;

namespace {

const QString date_tag = QStringLiteral("IPTC:DateCreated");
const QString old_date = QStringLiteral("2019:07:05");
const QString new_date = QStringLiteral("2021:03:04");

// Every path under `folder` with the bytes of each file (a link: its
// target), so that any change to what it holds shows.
QStringList contents_of(const QString& folder)
{
    QStringList found;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        const QString what = entry.isSymLink() ? QStringLiteral("-> ") + entry.symLinkTarget()
                             : entry.isFile() ? QString::number(qHash(test_files::bytes(entry.filePath())))
                                              : QStringLiteral("folder");
        found << entry.filePath() + QLatin1Char(' ') + what;
    }
    found.sort();
    return found;
}

QStringList private_folders_in(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".datewell-*")}, QDir::Dirs | QDir::Hidden | QDir::System);
}

bool no_exiftool_runs()
{
    return test_support::children_of(QCoreApplication::applicationPid(), QStringLiteral("exiftool")).isEmpty();
}

} // namespace

class tst_exiftool_private_folder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void fix_and_undo_after_exiftool_ended_while_idle();
    void folder_with_only_the_name_is_left_alone_data();
    void folder_with_only_the_name_is_left_alone();
    void folder_put_in_place_of_the_writes_own_gets_nothing_data();
    void folder_put_in_place_of_the_writes_own_gets_nothing();
    void names_that_read_as_patterns_data();
    void names_that_read_as_patterns();

private:
    // A fresh folder holding a copy of the photo under `name`.
    QString photo(const QString& name);

    QTemporaryDir dir;
    QString original;
    QString folder;
};

void tst_exiftool_private_folder::initTestCase()
{
    QVERIFY(dir.isValid());
    original = dir.filePath(QStringLiteral("original.jpg"));
    QVERIFY(test_files::write_jpeg(original));
    QVERIFY(test_files::set_tags(original, {QStringLiteral("-IPTC:DateCreated=") + old_date}));
}

void tst_exiftool_private_folder::cleanup()
{
    test_support::let_exiftool_run_through();
}

QString tst_exiftool_private_folder::photo(const QString& name)
{
    folder = dir.filePath(QStringLiteral("photos"));
    QDir(folder).removeRecursively();
    const QString path = folder + QLatin1Char('/') + name;
    return QDir().mkpath(folder) && QFile::copy(original, path) ? path : QString();
}

void tst_exiftool_private_folder::fix_and_undo_after_exiftool_ended_while_idle()
{
    // ExifTool ends between requests (a crash, the out-of-memory killer, a
    // user's kill): the next write reaches a new one and is done, the undo
    // after it as well.
    const QString path = photo(QStringLiteral("idle.jpg"));
    QVERIFY(!path.isEmpty());
    QCOMPARE(exiftool::read_tags(path).value(date_tag), old_date);
    for (const QString& date : {new_date, old_date}) {
        test_support::kill_exiftool();
        QTRY_VERIFY_WITH_TIMEOUT(no_exiftool_runs(), 20000);
        const exif_tag_map tags{{date_tag, date}};
        QString reason;
        QVERIFY2(exiftool::tags_written_by(exiftool::write_tags_async(path, tags), tags, &reason),
                 qPrintable(reason));
        QCOMPARE(exiftool::read_tags(path).value(date_tag), date);
        QCOMPARE(private_folders_in(folder), QStringList());
    }
}

void tst_exiftool_private_folder::folder_with_only_the_name_is_left_alone_data()
{
    QTest::addColumn<bool>("marked");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("photos");
    // Another member of a shared folder cannot delete the files in the
    // user's own subfolder, but can rename it.
    QTest::newRow("a folder of the user's, renamed") << false << 0755 << 3;
    QTest::newRow("a private folder of the user's, renamed") << false << 0700 << 1;
    QTest::newRow("Datewell's mark, but more than a write leaves") << true << 0700 << 3;
    QTest::newRow("Datewell's mark, but others may write into it") << true << 0770 << 1;
}

void tst_exiftool_private_folder::folder_with_only_the_name_is_left_alone()
{
    QFETCH(bool, marked);
    QFETCH(int, mode);
    QFETCH(int, photos);
    const QString path = photo(QStringLiteral("shared.jpg"));
    QVERIFY(!path.isEmpty());
    const QString named = folder + QStringLiteral("/.datewell-00000000000000aa");
    if (marked) {
        QVERIFY(test_files::make_left_private_folder(named, original));
    } else {
        QVERIFY(QDir().mkdir(named));
        QVERIFY(QFile::copy(original, named + QStringLiteral("/original.jpg")));
    }
    for (int i = 1; i < photos; ++i)
        QVERIFY(QFile::copy(original, named + QStringLiteral("/wedding-%1.jpg").arg(i)));
    QVERIFY(::chmod(QFile::encodeName(named).constData(), mode_t(mode)) == 0);
    const QStringList before = contents_of(named);

    const QList<orv::leftover_note> told = orv::leftover_sweep::sweep(folder);
    QCOMPARE(contents_of(named), before);
    QCOMPARE(told.size(), 1);
    const QString& text = told.first().text;
    QVERIFY2(text.contains(named) && text.contains(QStringLiteral("left it as it is")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("removed")), qPrintable(text));
    QCOMPARE(told.first().belongs_to, folder);
    // A read of a photo beside it leaves it as well.
    QCOMPARE(exiftool::read_tags(path).value(date_tag), old_date);
    QCOMPARE(contents_of(named), before);
}

void tst_exiftool_private_folder::folder_put_in_place_of_the_writes_own_gets_nothing_data()
{
    QTest::addColumn<bool>("dangling_link");
    QTest::newRow("an empty folder") << false;
    QTest::newRow("a link under the photo's name to a file not yet there") << true;
}

void tst_exiftool_private_folder::folder_put_in_place_of_the_writes_own_gets_nothing()
{
    // Someone who may rename entries in the photo's folder (a member of a
    // group sharing it) watches it, renames the write's private folder away
    // and puts a folder of their own under its name just before ExifTool
    // makes the new version.
    QFETCH(bool, dangling_link);
    const QString path = photo(QStringLiteral("private.jpg"));
    QVERIFY(!path.isEmpty());
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
    const QString flag = dir.filePath(QStringLiteral("opening.flag"));
    QFile::remove(flag);
    test_support::stop_next_exiftool_at(QStringLiteral("opening"), QStringLiteral("stop"), flag);
    const exif_tag_map tags{{date_tag, new_date}};
    orv::owned_response write = exiftool::write_tags_async(path, tags);
    QTRY_VERIFY_WITH_TIMEOUT(test_support::exiftool_stopped(), 30000);

    const QStringList made = private_folders_in(folder);
    QCOMPARE(made.size(), 1);
    const QString name = folder + QLatin1Char('/') + made.first();
    const QString moved_away = folder + QStringLiteral("/moved-away");
    QVERIFY(QFile::rename(name, moved_away));
    QVERIFY(QDir().mkdir(name));
    QVERIFY(::chmod(QFile::encodeName(name).constData(), 0777) == 0);
    const QString chosen = dir.filePath(QStringLiteral("chosen.jpg"));
    QFile::remove(chosen);
    if (dangling_link)
        QVERIFY(QFile::link(chosen, name + QStringLiteral("/private.jpg")));
    const QStringList planted = contents_of(name);
    // Any file made in it and moved away again shows in its time.
    const qint64 planted_changed = test_files::modification_time_ns(name);
    test_support::continue_exiftool();

    QString reason;
    QVERIFY2(exiftool::tags_written_by(std::move(write), tags, &reason), qPrintable(reason));
    QCOMPARE(exiftool::read_tags(path).value(date_tag), new_date);
    QCOMPARE(contents_of(name), planted);
    QCOMPARE(test_files::modification_time_ns(name), planted_changed);
    QVERIFY(!QFileInfo::exists(chosen));
    // The write's own folder, wherever it was moved, holds nothing of the
    // photo any more.
    const QStringList left = QDir(moved_away).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY2(!left.contains(QStringLiteral("private.jpg")), qPrintable(left.join(QLatin1Char(' '))));
}

void tst_exiftool_private_folder::names_that_read_as_patterns_data()
{
    // ExifTool reads "%f", "%d", "%e", "%c" in a file name it is to write as
    // a pattern; a photo's own name is its name all the same.
    QTest::addColumn<QString>("name");
    QTest::newRow("%f") << QStringLiteral("100%f.jpg");
    QTest::newRow("%d and %e") << QStringLiteral("%d-%e.jpg");
    QTest::newRow("%-2c") << QStringLiteral("copy%-2c.jpg");
    QTest::newRow("a lone %") << QStringLiteral("100%.jpg");
}

void tst_exiftool_private_folder::names_that_read_as_patterns()
{
    QFETCH(QString, name);
    const QString path = photo(name);
    QVERIFY(!path.isEmpty());
    const exif_tag_map tags{{date_tag, new_date}};
    QString reason;
    QVERIFY2(exiftool::tags_written_by(exiftool::write_tags_async(path, tags), tags, &reason), qPrintable(reason));
    QCOMPARE(exiftool::read_tags(path).value(date_tag), new_date);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
}

QTEST_GUILESS_MAIN(tst_exiftool_private_folder)

#include "tst_exiftool_private_folder.moc"
