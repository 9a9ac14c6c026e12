// A photo written by a user who is not its owner, only a member of its group
// (a shared family folder): the write runs as a second user through setpriv
// (helper_write_and_report), so the test needs root and skips itself
// without. What the user is told matches what the photo holds, and another
// user's file under a name of Datewell's own stands in no one's way.

#include "support/child_process.h"
#include "support/key_value_lines.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString date_tag = QStringLiteral("IPTC:DateCreated");
const QString old_date = QStringLiteral("2019:07:05");
const QString new_date = QStringLiteral("2021:03:04");
// A user other than the photo's owner (root), in the photo's group (root's).
const QString other_user = QStringLiteral("65534");
const QString photos_group = QStringLiteral("0");

} // namespace

class tst_exiftool_other_user : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void group_members_write_data();
    void group_members_write();
    void another_users_file_at_a_kept_name_in_a_sticky_folder();

private:
    QTemporaryDir dir;
    QString original;
};

void tst_exiftool_other_user::initTestCase()
{
    if (::geteuid() != 0)
        QSKIP("Writing as a second user needs root (setpriv).");
    if (test_support::run_program(QStringLiteral("setpriv"),
                                  {QStringLiteral("--reuid=") + other_user, QStringLiteral("--regid=") + photos_group,
                                   QStringLiteral("--clear-groups"), QStringLiteral("true")})
            .crashed_or_failed())
        QSKIP("setpriv cannot run a program as a second user here.");
    QVERIFY(dir.isValid());
    // The second user reaches the test's folder and the tests' programs.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    original = dir.filePath(QStringLiteral("original.jpg"));
    QVERIFY(test_files::write_jpeg(original));
    QVERIFY(test_files::set_tags(original, {QStringLiteral("-IPTC:DateCreated=") + old_date}));
}

void tst_exiftool_other_user::group_members_write_data()
{
    QTest::addColumn<int>("folder_mode");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("told");
    // The tags are written; only the owner may set the modification date:
    // a warning on a file that was written, not a failure.
    QTest::newRow("shared folder") << 0775 << true << QStringLiteral("modification date could not be set");
    // Nothing can be made beside the photo: said in those words, before
    // ExifTool is asked.
    QTest::newRow("folder the group cannot write") << 0755 << false << QStringLiteral("cannot be written");
}

void tst_exiftool_other_user::group_members_write()
{
    QFETCH(int, folder_mode);
    QFETCH(bool, written);
    QFETCH(QString, told);
    const QString folder = dir.filePath(QStringLiteral("shared"));
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(folder_mode)) == 0);
    const QString photo = folder + QStringLiteral("/photo.jpg");
    QVERIFY(QFile::copy(original, photo));
    QVERIFY(::chmod(QFile::encodeName(photo).constData(), 0664) == 0);
    QVERIFY(test_files::set_modification_time_ns(photo, 1500000000LL * 1000000000LL));
    const QByteArray before = test_files::bytes(photo);

    const test_support::child_result result = test_support::run_program(
        QStringLiteral("setpriv"),
        {QStringLiteral("--reuid=") + other_user, QStringLiteral("--regid=") + photos_group,
         QStringLiteral("--clear-groups"), test_support::helper_path(QStringLiteral("helper_write_and_report")),
         photo});
    QVERIFY2(!result.crashed_or_failed(), qPrintable(result.stderr_text()));
    const QMap<QString, QString> report = test_support::key_values(result.stdout_lines());
    QCOMPARE(report.value(QStringLiteral("written")), written ? QStringLiteral("1") : QStringLiteral("0"));
    const QString said = report.value(written ? QStringLiteral("warnings") : QStringLiteral("reason"));
    QVERIFY2(said.contains(told) && said.contains(written ? photo : folder), qPrintable(said));

    struct stat status = {};
    QVERIFY(::stat(QFile::encodeName(photo).constData(), &status) == 0);
    QCOMPARE(status.st_uid, uid_t(0));
    QCOMPARE(status.st_mode & 07777, mode_t(0664));
    if (written) {
        const test_support::child_result tags = test_support::run_program(
            QStringLiteral("exiftool"), {QStringLiteral("-s3"), QStringLiteral("-IPTC:DateCreated"), photo});
        QCOMPARE(tags.stdout_text().trimmed(), new_date);
    } else {
        QCOMPARE(test_files::bytes(photo), before);
    }
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("photo.jpg")});
}

void tst_exiftool_other_user::another_users_file_at_a_kept_name_in_a_sticky_folder()
{
    // A folder every user may write, where each may remove only their own
    // files (mode 1777, as /tmp), with a photo of one user.
    const QString writer = QStringLiteral("65533");
    const QString folder = dir.filePath(QStringLiteral("sticky"));
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 01777) == 0);
    const QString photo = folder + QStringLiteral("/photo.jpg");
    QVERIFY(QFile::copy(original, photo));
    QVERIFY(::chown(QFile::encodeName(photo).constData(), writer.toUInt(), writer.toUInt()) == 0);
    const auto as_user = [](const QString& user, const QStringList& command) {
        return test_support::run_program(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=") + user,
                                                                                QStringLiteral("--regid=") + user,
                                                                                QStringLiteral("--clear-groups")}
                                                                        + command);
    };

    // Another user leaves a file under the name of a kept new version of
    // that photo, which its owner cannot remove.
    const QString planted = photo + QStringLiteral(".datewell-new");
    QVERIFY(!as_user(other_user, {QStringLiteral("touch"), planted}).crashed_or_failed());

    const test_support::child_result result =
        as_user(writer, {test_support::helper_path(QStringLiteral("helper_write_and_report")), photo});
    QVERIFY2(!result.crashed_or_failed(), qPrintable(result.stderr_text()));
    const QMap<QString, QString> report = test_support::key_values(result.stdout_lines());
    QVERIFY2(report.value(QStringLiteral("written")) == QLatin1String("1"),
             qPrintable(report.value(QStringLiteral("reason"))));
    const test_support::child_result tags = test_support::run_program(
        QStringLiteral("exiftool"), {QStringLiteral("-s3"), QStringLiteral("-IPTC:DateCreated"), photo});
    QCOMPARE(tags.stdout_text().trimmed(), new_date);
    // The other user's file is left as it was.
    struct stat status = {};
    QVERIFY(::stat(QFile::encodeName(planted).constData(), &status) == 0);
    QCOMPARE(status.st_uid, uid_t(other_user.toUInt()));
    QCOMPARE(status.st_size, off_t(0));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("photo.jpg"), QStringLiteral("photo.jpg.datewell-new")}));
}

QTEST_GUILESS_MAIN(tst_exiftool_other_user)

#include "tst_exiftool_other_user.moc"
