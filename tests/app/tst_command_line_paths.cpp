// Datewell started with paths on its command line, as a file manager starts
// it: the files, and the files directly inside the folders, reach the table
// once the window shows, as open-file requests would bring them; whatever is
// no existing path is refused with a line on standard error.
#include "app/command_line_paths.h"
#include "support/child_process.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <unistd.h>

#include <functional>

namespace {

// A folder of photos: one.jpg, last.jpg, and album/ holding b.jpg, c.jpg, a
// hidden file and a subfolder with one more photo.
bool make_photos(const QDir& dir)
{
    return dir.mkpath(QStringLiteral("album/sub")) && test_files::write_jpeg(dir.filePath("one.jpg"))
        && test_files::write_jpeg(dir.filePath("last.jpg")) && test_files::write_jpeg(dir.filePath("album/b.jpg"))
        && test_files::write_jpeg(dir.filePath("album/c.jpg"))
        && test_files::write_jpeg(dir.filePath("album/.hidden.jpg"))
        && test_files::write_jpeg(dir.filePath("album/sub/d.jpg"));
}

// Datewell (its own main(), saying what reaches the table and which boxes
// it shows) started by `script`, a shell command line in which "$0" is the
// program, so that names may be written as bytes that are not UTF-8. Its
// standard output is read line by line until `enough` holds for the lines so
// far; then it is stopped.
class datewell_run
{
public:
    QStringList lines;

    bool run(const QString& folder, const QString& script, const std::function<bool(const QStringList&)>& enough)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/settings"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder);
        process.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), script, test_support::helper_path(QStringLiteral("helper_datewell_main"))});
        if (!process.waitForStarted())
            return false;
        const auto read_enough = [&] {
            unfinished_line += process.readAllStandardOutput();
            for (int end = unfinished_line.indexOf('\n'); end >= 0; end = unfinished_line.indexOf('\n')) {
                lines << QString::fromUtf8(unfinished_line.left(end));
                unfinished_line.remove(0, end + 1);
            }
            return enough(lines) || process.state() == QProcess::NotRunning;
        };
        const bool got_enough = QTest::qWaitFor(read_enough, 60000) && enough(lines);
        if (process.state() == QProcess::Running)
            ::kill(pid_t(process.processId()), SIGTERM);
        process.waitForFinished(60000);
        if (!got_enough)
            qWarning("%s", process.readAllStandardError().constData());
        return got_enough;
    }

    QStringList starting_with(const QString& start) const
    {
        QStringList found;
        for (const QString& line : lines) {
            if (line.startsWith(start))
                found << line;
        }
        return found;
    }

private:
    QProcess process;
    QByteArray unfinished_line;
};

} // namespace

class tst_command_line_paths : public QObject
{
    Q_OBJECT

private slots:
    void sorts_arguments_data();
    void sorts_arguments();
    void opens_files_and_folders_of_the_command_line();
    void names_undecodable_arguments_in_one_box();
    void names_unreadable_files_of_a_folder();
};

void tst_command_line_paths::sorts_arguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("refused");
    QTest::newRow("nothing") << QStringList() << QStringList() << QStringList();
    QTest::newRow("relative and absolute, in order")
        << QStringList{"one.jpg", "@/album/", "album/../last.jpg"}
        << QStringList{"@/one.jpg", "@/album", "@/last.jpg"} << QStringList();
    QTest::newRow("no such path, options, empty")
        << QStringList{"--help", "one.jpg", "missing.jpg", "", "-platform"} << QStringList{"@/one.jpg"}
        << QStringList{"--help", "missing.jpg", "", "-platform"};
    QTest::newRow("broken link") << QStringList{"broken.jpg"} << QStringList() << QStringList{"broken.jpg"};
    // Its bytes are gone: the load names it as left out, with the reason.
    const QString undecodable = QString::fromUtf8("bad\xef\xbf\xbd.jpg");
    QTest::newRow("name that did not decode") << QStringList{undecodable} << QStringList{"@/" + undecodable}
                                              << QStringList();
}

void tst_command_line_paths::sorts_arguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, refused);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QDir dir(temporary.path());
    QVERIFY(make_photos(dir));
    QVERIFY(QFile::link(dir.filePath("gone.jpg"), dir.filePath("broken.jpg")));
    const auto in_dir = [&](QStringList list) {
        return list.replaceInStrings(QStringLiteral("@"), dir.path());
    };

    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const command_line_paths sorted = sort_command_line(in_dir(arguments));
    QDir::setCurrent(previous);

    QCOMPARE(sorted.paths, in_dir(paths));
    QCOMPARE(sorted.refused, refused);
}

void tst_command_line_paths::opens_files_and_folders_of_the_command_line()
{
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QDir dir(temporary.path());
    QVERIFY(make_photos(dir));

    // Qt takes its own options from the command line: the platform comes only
    // from there, and is no refused argument.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath("settings"));
    QProcess datewell;
    datewell.setProcessEnvironment(environment);
    datewell.setWorkingDirectory(dir.path());
    datewell.start(test_support::helper_path(QStringLiteral("helper_datewell_main")),
                   {"-platform", "offscreen", dir.filePath("one.jpg"), "album", "missing.jpg", "--verbose",
                    "last.jpg"});
    QVERIFY(datewell.waitForStarted());

    // The paths are opened one after another: the last one's row comes last.
    const QString last_row = QStringLiteral("row ") + dir.filePath("last.jpg");
    QStringList rows;
    QByteArray unfinished_line;
    const auto last_row_came = [&] {
        unfinished_line += datewell.readAllStandardOutput();
        for (int end = unfinished_line.indexOf('\n'); end >= 0; end = unfinished_line.indexOf('\n')) {
            const QString line = QString::fromUtf8(unfinished_line.left(end));
            unfinished_line.remove(0, end + 1);
            if (line.startsWith(QLatin1String("row ")))
                rows << line;
        }
        return rows.contains(last_row) || datewell.state() == QProcess::NotRunning;
    };
    QTRY_VERIFY_WITH_TIMEOUT(last_row_came(), 60000);
    if (datewell.state() == QProcess::Running)
        ::kill(pid_t(datewell.processId()), SIGTERM);
    QVERIFY(datewell.waitForFinished(60000));
    const QString errors = QString::fromUtf8(datewell.readAllStandardError());
    QCOMPARE(datewell.exitStatus(), QProcess::NormalExit);
    QVERIFY2(datewell.exitCode() == 0, qPrintable(errors));

    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.first(), QStringLiteral("row ") + dir.filePath("one.jpg"));
    QStringList from_album = rows.mid(1, 2);
    from_album.sort();
    QCOMPARE(from_album, (QStringList{"row " + dir.filePath("album/b.jpg"), "row " + dir.filePath("album/c.jpg")}));
    QCOMPARE(rows.last(), last_row);

    const QStringList error_lines = errors.split('\n');
    QVERIFY2(error_lines.contains(QStringLiteral("datewell: cannot open \"missing.jpg\": no such file or folder")),
             qPrintable(errors));
    QVERIFY2(error_lines.contains(QStringLiteral("datewell: cannot open \"--verbose\": no such file or folder")),
             qPrintable(errors));
    QVERIFY2(!errors.contains(QLatin1String("\"-platform\"")) && !errors.contains(QLatin1String("\"offscreen\"")),
             qPrintable(errors));
}

void tst_command_line_paths::names_undecodable_arguments_in_one_box()
{
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QDir dir(temporary.path());
    QVERIFY(make_photos(dir));

    // Two names whose bytes are not UTF-8, around a photo.
    datewell_run datewell;
    const auto box_of_the_second_name_came = [](const QStringList& lines) {
        return std::any_of(lines.cbegin(), lines.cend(), [](const QString& line) {
            return line.startsWith(QLatin1String("box ")) && line.contains(QLatin1String("second"));
        });
    };
    QVERIFY(datewell.run(dir.path(),
                         QStringLiteral("exec \"$0\" \"$(printf 'first\\377.jpg')\" one.jpg \"$(printf 'second\\377.jpg')\""),
                         box_of_the_second_name_came));

    QCOMPARE(datewell.starting_with("row "), QStringList{"row " + dir.filePath("one.jpg")});
    const QStringList boxes = datewell.starting_with("box ");
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("box Load files: The following 2 files were left out:\\n"), qPrintable(boxes[0]));
    for (const char* name : {"first", "second"}) {
        QVERIFY2(boxes[0].contains(dir.filePath(QString::fromLatin1(name) + QChar(QChar::ReplacementCharacter) + ".jpg")),
                 qPrintable(boxes[0]));
    }
}

void tst_command_line_paths::names_unreadable_files_of_a_folder()
{
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QDir dir(temporary.path());
    QVERIFY(make_photos(dir));
    const QString secret = dir.filePath("album/secret.jpg");
    QVERIFY(test_files::write_jpeg(secret));
    QVERIFY(QFile::setPermissions(secret, {}));

    // The superuser reads every file: Datewell then runs as "nobody", who
    // may look into the folder but not into the file.
    QString script = QStringLiteral("exec \"$0\" album");
    if (::geteuid() == 0) {
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("running as root, and setpriv (util-linux), which would run Datewell as nobody, is missing");
        for (const QString& path : {dir.path(), dir.filePath("album")})
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadOther | QFile::ExeOther));
        QVERIFY(QFile::setPermissions(dir.filePath("album/b.jpg"), QFile::ReadOwner | QFile::ReadOther));
        QVERIFY(QFile::setPermissions(dir.filePath("album/c.jpg"), QFile::ReadOwner | QFile::ReadOther));
        // A home of its own, open to the user "nobody".
        QVERIFY(dir.mkdir("nobody"));
        QVERIFY(QFile::setPermissions(dir.filePath("nobody"), QFileDevice::Permissions(0x7777)));
        script = QStringLiteral("HOME=\"$PWD/nobody\" XDG_CONFIG_HOME=\"$PWD/nobody\" exec setpriv --reuid=65534 "
                                "--regid=65534 --clear-groups \"$0\" album");
    }

    datewell_run datewell;
    QVERIFY(datewell.run(dir.path(), script, [](const QStringList& lines) {
        return std::any_of(lines.cbegin(), lines.cend(),
                           [](const QString& line) { return line.startsWith(QLatin1String("box ")); });
    }));
    QStringList rows = datewell.starting_with("row ");
    rows.sort();
    QCOMPARE(rows, (QStringList{"row " + dir.filePath("album/b.jpg"), "row " + dir.filePath("album/c.jpg")}));
    const QStringList boxes = datewell.starting_with("box ");
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("box Load files: The following file was left out:\\n" + secret + "\\n    "),
             qPrintable(boxes[0]));
    QVERIFY2(boxes[0].contains("You may not read this file"), qPrintable(boxes[0]));
}

QTEST_GUILESS_MAIN(tst_command_line_paths)
#include "tst_command_line_paths.moc"
