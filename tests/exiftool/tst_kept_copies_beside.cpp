// What is found under the names of a photo's kept copies when another
// program makes, renames or removes them between two looks, or puts another
// folder where the photo's folder was: every look finds what is there at
// that moment, also when the folder's times were left as they were, as a
// file system that keeps them in coarse steps does. Real folders, changed
// with plain system calls.

#include "photo_write/kept_copies_beside.h"
#include "photo_write/kept_copy_name.h"
#include "photo_write/new_version_fingerprint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder of the photo, as a test's steps name it, and where it is.
const QString photo_folder_token = QStringLiteral("F");
const QString photo_folder = QStringLiteral("in/folder");
const QString photo_name = QStringLiteral("photo.jpg");

// The names the steps use for kept copies of the photo: K0 as an earlier
// Datewell named them, K1 and K2 with two fingerprints; OTHER, one of
// another photo's.
QString name_for(const QString& token)
{
    const QString photo = QStringLiteral("/x/") + photo_name;
    if (token == QLatin1String("K0"))
        return photo_name + QStringLiteral(".datewell-new");
    if (token == QLatin1String("K1"))
        return QFileInfo(orv::kept_copy_name::of(photo, orv::new_version_fingerprint::of("one"))).fileName();
    if (token == QLatin1String("K2"))
        return QFileInfo(orv::kept_copy_name::of(photo, orv::new_version_fingerprint::of("two"))).fileName();
    if (token == QLatin1String("OTHER"))
        return QFileInfo(orv::kept_copy_name::of(QStringLiteral("/x/other.jpg"), orv::new_version_fingerprint::of("one")))
            .fileName();
    if (token == photo_folder_token)
        return photo_folder;
    return token;
}

// `path` with its tokens replaced, in the folder `root` unless it is empty.
QByteArray resolved(const QString& root, const QString& path)
{
    QStringList parts = path.split(QLatin1Char('/'));
    for (QString& part : parts)
        part = name_for(part);
    const QString joined = parts.join(QLatin1Char('/'));
    return QFile::encodeName(root.isEmpty() ? joined : root + QLatin1Char('/') + joined);
}

// Does one step, "what path [path]", in `root`, as another program would.
bool run_step(const QString& root, const QString& step)
{
    const QStringList words = step.split(QLatin1Char(' '));
    const QString& what = words.at(0);
    const QByteArray first = resolved(root, words.at(1));
    if (what == QLatin1String("file")) {
        const int made = ::open(first.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        return made >= 0 && ::close(made) == 0;
    }
    if (what == QLatin1String("folder"))
        return ::mkdir(first.constData(), 0700) == 0;
    if (what == QLatin1String("unlink"))
        return ::unlink(first.constData()) == 0;
    if (what == QLatin1String("rmdir"))
        return ::rmdir(first.constData()) == 0;
    if (what == QLatin1String("symlink")) // the link, then where it leads from its folder
        return ::symlink(resolved({}, words.at(2)).constData(), first.constData()) == 0;
    if (what == QLatin1String("link"))
        return ::link(first.constData(), resolved(root, words.at(2)).constData()) == 0;
    if (what == QLatin1String("rename"))
        return ::rename(first.constData(), resolved(root, words.at(2)).constData()) == 0;
    return false;
}

QStringList names_for(const QStringList& tokens)
{
    QStringList names;
    for (const QString& token : tokens)
        names << name_for(token);
    names.sort();
    return names;
}

// The names of what kept_copies_beside() finds beside the photo in `root`.
QStringList found_in(const QString& root)
{
    const QString folder = root + QLatin1Char('/') + photo_folder;
    QStringList names;
    for (const QString& path : orv::kept_copies_beside(folder + QLatin1Char('/') + photo_name)) {
        if (!path.startsWith(folder + QLatin1Char('/')))
            return {QStringLiteral("not in the photo's folder: ") + path};
        names << QFileInfo(path).fileName();
    }
    names.sort();
    return names;
}

// The folder's times, to set back later as a file system that keeps them in
// coarse steps leaves them.
bool times_of(const QByteArray& folder, struct timespec (&times)[2])
{
    struct stat status = {};
    if (::stat(folder.constData(), &status) != 0)
        return false;
    times[0] = status.st_atim;
    times[1] = status.st_mtim;
    return true;
}

} // namespace

class tst_kept_copies_beside : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void changed_between_looks_data();
    void changed_between_looks();
    void changed_after_looks_at_many_other_folders();
    void changed_more_than_the_kernel_keeps_track_of();

private:
    // A fresh folder holding the photo's folder with the photo in it, and
    // "elsewhere" beside it.
    QString fresh_root();

    QTemporaryDir dir;
    int roots = 0;
};

void tst_kept_copies_beside::initTestCase()
{
    QVERIFY(dir.isValid());
}

QString tst_kept_copies_beside::fresh_root()
{
    const QString root = dir.filePath(QString::number(++roots));
    if (!QDir().mkdir(root))
        return {};
    for (const QString& step : {QStringLiteral("folder in"), QStringLiteral("folder F"),
                                QStringLiteral("file F/") + photo_name, QStringLiteral("folder elsewhere")}) {
        if (!run_step(root, step))
            return {};
    }
    return root;
}

void tst_kept_copies_beside::changed_between_looks_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("found_first");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("found_then");
    QTest::addColumn<bool>("times_set_back");
    const struct
    {
        const char* name;
        QStringList setup;
        QStringList found_first;
        QStringList steps;
        QStringList found_then;
    } rows[] = {
        // Names made in the folder.
        {"file made", {}, {}, {"file F/K1"}, {"K1"}},
        {"folder made", {}, {}, {"folder F/K1"}, {"K1"}},
        {"link made", {}, {}, {"symlink F/K1 photo.jpg"}, {"K1"}},
        {"second name made", {}, {}, {"link F/photo.jpg F/K1"}, {"K1"}},
        {"earlier Datewell's made", {}, {}, {"file F/K0"}, {"K0"}},
        {"another photo's made", {}, {}, {"file F/OTHER"}, {}},
        {"made and removed", {}, {}, {"file F/K1", "unlink F/K1"}, {}},
        // Names renamed.
        {"renamed in from the folder", {"file F/photo.jpg.part"}, {}, {"rename F/photo.jpg.part F/K1"}, {"K1"}},
        {"renamed in from another folder", {"file elsewhere/K1"}, {}, {"rename elsewhere/K1 F/K1"}, {"K1"}},
        {"renamed over another", {"file F/K1", "file F/K2"}, {"K1", "K2"}, {"rename F/K1 F/K2"}, {"K2"}},
        {"renamed to another copy's name", {"file F/K1"}, {"K1"}, {"rename F/K1 F/K2"}, {"K2"}},
        {"renamed away in the folder", {"file F/K1"}, {"K1"}, {"rename F/K1 F/photo.jpg.old"}, {}},
        {"renamed to another folder", {"file F/K1"}, {"K1"}, {"rename F/K1 elsewhere/K1"}, {}},
        // Names removed.
        {"file removed", {"file F/K1"}, {"K1"}, {"unlink F/K1"}, {}},
        {"folder removed", {"folder F/K1"}, {"K1"}, {"rmdir F/K1"}, {}},
        {"removed and made again", {"file F/K1"}, {"K1"}, {"unlink F/K1", "folder F/K1"}, {"K1"}},
        {"one removed, another made", {"file F/K1"}, {"K1"}, {"unlink F/K1", "file F/K2"}, {"K2"}},
        // Another folder where the photo's folder was.
        {"folder moved away, another made", {"file F/K1"}, {"K1"}, {"rename F old", "folder F", "file F/K2"}, {"K2"}},
        {"folder moved away, an empty one made", {"file F/K1"}, {"K1"}, {"rename F old", "folder F"}, {}},
        {"folder moved away, another moved in",
         {"file F/K1", "file elsewhere/K2"},
         {"K1"},
         {"rename F old", "rename elsewhere F"},
         {"K2"}},
        {"folder removed, another made",
         {"file F/K1"},
         {"K1"},
         {"unlink F/K1", "unlink F/photo.jpg", "rmdir F", "folder F", "file F/K2"},
         {"K2"}},
        {"folder's parent moved, another made",
         {"file F/K1"},
         {"K1"},
         {"rename in out", "folder in", "folder F", "file F/K2"},
         {"K2"}},
        {"folder replaced by a link to another",
         {"file F/K1", "file elsewhere/K2"},
         {"K1"},
         {"rename F old", "symlink F ../elsewhere"},
         {"K2"}},
        {"link switched to another folder",
         {"file F/K1", "rename F one", "symlink F ../one", "file elsewhere/K2"},
         {"K1"},
         {"unlink F", "symlink F ../elsewhere"},
         {"K2"}},
        // The same folder, changed while it was elsewhere.
        {"folder moved away and back, changed meanwhile",
         {"file F/K1"},
         {"K1"},
         {"rename F old", "file old/K2", "unlink old/K1", "rename old F"},
         {"K2"}},
    };
    for (const bool set_back : {false, true}) {
        for (const auto& row : rows)
            QTest::addRow("%s%s", row.name, set_back ? ", times set back" : "")
                << row.setup << row.found_first << row.steps << row.found_then << set_back;
    }
}

void tst_kept_copies_beside::changed_between_looks()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, found_first);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, found_then);
    QFETCH(bool, times_set_back);
    const QString root = fresh_root();
    QVERIFY(!root.isEmpty());
    for (const QString& step : setup)
        QVERIFY2(run_step(root, step), qPrintable(step));
    QCOMPARE(found_in(root), names_for(found_first));
    // Looked at again before anything changed.
    QCOMPARE(found_in(root), names_for(found_first));

    const QByteArray folder = resolved(root, photo_folder_token);
    struct timespec times[2] = {};
    QVERIFY(times_of(folder, times));
    for (const QString& step : steps)
        QVERIFY2(run_step(root, step), qPrintable(step));
    if (times_set_back)
        QVERIFY(::utimensat(AT_FDCWD, folder.constData(), times, 0) == 0);
    QCOMPARE(found_in(root), names_for(found_then));
    QCOMPARE(found_in(root), names_for(found_then));
}

void tst_kept_copies_beside::changed_after_looks_at_many_other_folders()
{
    // However many folders were looked at since, a folder looked at before
    // is not taken to be as it was.
    const QString root = fresh_root();
    QVERIFY(!root.isEmpty());
    QCOMPARE(found_in(root), QStringList());
    for (int other = 0; other < 1000; ++other) {
        const QString other_root = fresh_root();
        QVERIFY(!other_root.isEmpty());
        QCOMPARE(found_in(other_root), QStringList());
    }
    const QByteArray folder = resolved(root, photo_folder_token);
    struct timespec times[2] = {};
    QVERIFY(times_of(folder, times));
    QVERIFY(run_step(root, QStringLiteral("file F/K1")));
    QVERIFY(::utimensat(AT_FDCWD, folder.constData(), times, 0) == 0);
    QCOMPARE(found_in(root), names_for({QStringLiteral("K1")}));
}

void tst_kept_copies_beside::changed_more_than_the_kernel_keeps_track_of()
{
    // More changes at once than the kernel keeps for a program to read: the
    // kept copy made last is found all the same.
    QFile limit(QStringLiteral("/proc/sys/fs/inotify/max_queued_events"));
    if (!limit.open(QIODevice::ReadOnly))
        QSKIP("The kernel tells no limit of the changes it keeps.");
    bool read = false;
    const int most_changes = limit.readAll().trimmed().toInt(&read);
    QVERIFY(read && most_changes > 0);
    if (most_changes > 1000000)
        QSKIP("The kernel keeps too many changes to outrun.");
    const QString root = fresh_root();
    QVERIFY(!root.isEmpty());
    QCOMPARE(found_in(root), QStringList());
    const QByteArray folder = resolved(root, photo_folder_token);
    struct timespec times[2] = {};
    QVERIFY(times_of(folder, times));
    for (int made = 0; made <= most_changes; ++made)
        QVERIFY(run_step(root, QStringLiteral("file F/") + QString::number(made)));
    QVERIFY(run_step(root, QStringLiteral("file F/K1")));
    QVERIFY(::utimensat(AT_FDCWD, folder.constData(), times, 0) == 0);
    QCOMPARE(found_in(root), names_for({QStringLiteral("K1")}));
}

QTEST_GUILESS_MAIN(tst_kept_copies_beside)
#include "tst_kept_copies_beside.moc"
