// What a write leaves beside a photo when Datewell itself is ended, and what
// the next read or write of the photo makes of it: an unfinished new version
// never passes for a complete one and never stands in the way, a complete one
// is never passed over in silence, a kept copy is offered as the way back only
// when its fingerprint proves it whole, and nothing that is not Datewell's is
// taken for its own. Real ExifTool, real files; Datewell's side is a real
// process that the test kills.

#include "exiftool/exiftool.h"
#include "photo_write/kept_copy_name.h"
#include "photo_write/leftover_sweep.h"
#include "photo_write/new_version_fingerprint.h"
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
    void not_datewells_at_a_kept_name_data();
    void not_datewells_at_a_kept_name();
    void kept_copy_beside_the_photo_data();
    void kept_copy_beside_the_photo();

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
    QStringList note_texts;
    for (const orv::leftover_note& note : found.notes)
        note_texts << note.text;
    const QString notes = note_texts.join(QLatin1Char('\n'));
    QVERIFY2(notes.contains(dir.filePath(folders.first())) && notes.contains(QStringLiteral("removed")),
             qPrintable(notes));
    // Told as about the photo whose new version it held.
    QCOMPARE(found.notes.size(), 1);
    QCOMPARE(found.notes.first().belongs_to, killed);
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
    QVERIFY(test_files::make_left_private_folder(folder, held));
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
    const QList<orv::leftover_note> told = orv::leftover_sweep::sweep(dir.path());
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().text.contains(part) && told.first().text.contains(QStringLiteral("may be deleted")),
             qPrintable(told.first().text));
    QCOMPARE(told.first().belongs_to, photo_path);
    // Not removed: an earlier Datewell may still be writing it.
    QVERIFY(QFileInfo::exists(part));
    QVERIFY(QFile::remove(part));
}

void tst_exiftool_left_beside::not_datewells_at_a_kept_name_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("fingerprinted"); // at the name this very write's new version would take first
    for (const bool fingerprinted : {false, true}) {
        for (const char* kind : {"link to the photo", "link to a copy", "folder", "fifo", "second name of a copy"})
            QTest::addRow("%s, %s", kind, fingerprinted ? "at the new version's name" : "at an earlier Datewell's")
                << kind << fingerprinted;
    }
}

void tst_exiftool_left_beside::not_datewells_at_a_kept_name()
{
    // Only a file a write left (a regular file of this user with one name)
    // is a kept new version; anything else at such a name (another user's
    // file in a shared folder, a link) is never followed, offered, removed
    // or in the way: the new version takes another name.
    QFETCH(QString, kind);
    QFETCH(bool, fingerprinted);
    const QString path = photo(QStringLiteral("planted.jpg"));
    QVERIFY(!path.isEmpty());
    // The new version's bytes, as ExifTool writes them for any copy of the
    // photo.
    const QString sample = photo(QStringLiteral("sample.jpg"));
    QVERIFY(exiftool::write_tags(sample, new_tags));
    const QString kept = fingerprinted
                             ? orv::kept_copy_name::of(path, orv::new_version_fingerprint::of(test_files::bytes(sample)))
                             : path + QStringLiteral(".datewell-new");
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

    QString reason;
    QCOMPARE(exiftool::read_tags(path, true, false, &reason).value(date_tag), old_date);
    QVERIFY2(reason.isEmpty(), qPrintable(reason));
    QVERIFY2(exiftool::write_tags(path, new_tags, &reason), qPrintable(reason));
    QCOMPARE(exiftool::read_tags(path).value(date_tag), new_date);
    QCOMPARE(test_files::bytes(path), test_files::bytes(sample));
    QCOMPARE(test_files::kept_copies_of(path), QStringList{kept});
    QCOMPARE(test_files::bytes(copy), test_files::bytes(original));
}

void tst_exiftool_left_beside::kept_copy_beside_the_photo_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("photo_holds"); // "mix": the start of its new version, the rest of its old bytes
    QTest::addColumn<QString>("copy_holds");  // what the kept copy holds
    QTest::addColumn<QString>("copy_named");  // by the fingerprint of "new", or as an earlier Datewell did
    QTest::addColumn<QString>("outcome");     // "done", "offered" (the way back), "named" (not offered)
    const struct
    {
        const char* name;
        const char* photo_holds;
        const char* copy_holds;
        const char* copy_named;
        const char* outcome;
    } rows[] = {
        // Only the removal of the kept copy was cut off.
        {"the copy done", "new", "new", "fingerprint", "done"},
        // The copy over the photo was cut off.
        {"the copy cut off", "mix", "new", "fingerprint", "offered"},
        // A power cut left the kept copy's name, but another file's bytes
        // under it, after the photo was whole, or while it was not.
        {"the copy done, its copy not whole", "new", "other", "fingerprint", "done"},
        {"the copy cut off, its copy not whole", "mix", "other", "fingerprint", "named"},
        // An earlier Datewell's copy proves nothing of what it holds.
        {"the copy done, an earlier Datewell's copy", "new", "new", "earlier", "done"},
        {"the copy cut off, an earlier Datewell's copy", "mix", "new", "earlier", "named"},
        {"the copy done, an earlier Datewell's copy not whole", "new", "other", "earlier", "named"},
    };
    for (const char* operation : {"read", "write"}) {
        for (const auto& row : rows)
            QTest::addRow("%s, %s", operation, row.name)
                << QString::fromLatin1(operation) << QString::fromLatin1(row.photo_holds)
                << QString::fromLatin1(row.copy_holds) << QString::fromLatin1(row.copy_named)
                << QString::fromLatin1(row.outcome);
    }
}

void tst_exiftool_left_beside::kept_copy_beside_the_photo()
{
    QFETCH(QString, operation);
    QFETCH(QString, photo_holds);
    QFETCH(QString, copy_holds);
    QFETCH(QString, copy_named);
    QFETCH(QString, outcome);
    // A name that a shell would take for commands of its own.
    const QString cut_off = photo(QStringLiteral("cut off $(touch injected) it's.jpg"));
    QVERIFY(!cut_off.isEmpty());
    for (const QString& left : test_files::kept_copies_of(cut_off))
        QVERIFY(QFile::remove(left));
    // The new version: its comment makes it longer.
    const QString made = photo(QStringLiteral("new version.jpg"));
    QVERIFY(test_files::set_tags(made, {QStringLiteral("-IPTC:DateCreated=") + new_date,
                                        QStringLiteral("-Comment=") + QString(1000, QLatin1Char('c'))}));
    const QByteArray new_version = test_files::bytes(made);
    const QByteArray old_bytes = test_files::bytes(cut_off);
    QVERIFY(QFile::remove(made));
    const QByteArray photo_bytes = photo_holds == QLatin1String("new")
                                       ? new_version
                                       : new_version.left(new_version.size() / 2) + old_bytes.mid(new_version.size() / 2);
    // Another photo's bytes, as long as the new version.
    const QByteArray other = (old_bytes + QByteArray(new_version.size(), 'o')).right(new_version.size());
    const QString kept = copy_named == QLatin1String("earlier")
                             ? cut_off + QStringLiteral(".datewell-new")
                             : orv::kept_copy_name::of(cut_off, orv::new_version_fingerprint::of(new_version));
    for (const auto& [path, bytes] : {std::make_pair(cut_off, photo_bytes),
                                      std::make_pair(kept, copy_holds == QLatin1String("new") ? new_version : other)}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    }
    const QByteArray kept_before = test_files::bytes(kept);

    // A write after the fix: its date differs from the one the photo holds.
    const QString later_date = QStringLiteral("2022:05:06");
    QString reason;
    const bool done = operation == QLatin1String("read")
                          ? !exiftool::read_tags(cut_off, true, false, &reason).isEmpty()
                          : exiftool::write_tags(cut_off, {{date_tag, later_date}}, &reason);
    if (outcome == QLatin1String("done")) {
        // The photo holds its new version: the copy has done its part.
        QVERIFY2(done && reason.isEmpty(), qPrintable(reason));
        QCOMPARE(left_beside(cut_off), QStringList());
        QCOMPARE(exiftool::read_tags(cut_off).value(date_tag),
                 operation == QLatin1String("read") ? new_date : later_date);
        return;
    }
    QVERIFY(!done);
    QVERIFY2(reason.contains(QStringLiteral("Datewell was ended while it put a new version in place of \"%1\"")
                                 .arg(cut_off)),
             qPrintable(reason));
    QCOMPARE(test_files::bytes(cut_off), photo_bytes);
    QCOMPARE(test_files::bytes(kept), kept_before);
    QCOMPARE(left_beside(cut_off), QStringList{QFileInfo(kept).fileName()});
    const QStringList lines = reason.split(QLatin1Char('\n'));
    const auto command = std::find_if(lines.cbegin(), lines.cend(),
                                      [](const QString& line) { return line.startsWith(QLatin1String("cp ")); });
    if (outcome == QLatin1String("named")) {
        // A copy that nothing proves whole is never offered as the way back.
        QVERIFY2(reason.contains(kept) && reason.contains(QStringLiteral("cannot prove that it holds that version whole")),
                 qPrintable(reason));
        QVERIFY2(command == lines.cend(), qPrintable(reason));
        return;
    }
    QVERIFY2(reason.contains(QStringLiteral("Its complete new version is \"%1\"").arg(kept)), qPrintable(reason));
    // The command given for it, pasted into a shell, copies the contents into
    // the photo's own file, which keeps its mode, owner, links and extended
    // attributes, and does nothing else.
    QVERIFY2(command != lines.cend(), qPrintable(reason));
    QProcess shell;
    shell.setWorkingDirectory(QFileInfo(cut_off).path());
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), *command});
    QVERIFY(shell.waitForFinished(-1));
    QCOMPARE(shell.exitCode(), 0);
    QCOMPARE(test_files::bytes(cut_off), new_version);
    QVERIFY(!QFileInfo::exists(QFileInfo(cut_off).dir().filePath(QStringLiteral("injected"))));
    QVERIFY(QFile::remove(kept));
}

QTEST_GUILESS_MAIN(tst_exiftool_left_beside)
#include "tst_exiftool_left_beside.moc"
