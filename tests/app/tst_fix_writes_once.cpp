// The fix writes a file only when its times change, and once however many
// names it was loaded under. Real files, the real ExifTool.
#include "app/mainwindow.h"
#include "support/exiftool_reader.h"
#include "support/main_window_driver.h"
#include "support/modal_answerer.h"
#include "support/test_files.h"
#include "support/window_test_fixture.h"

#include "exiftool/file_identity.h"

#include <QFile>
#include <QPushButton>
#include <QtTest>

#include <unistd.h>

namespace {

bool make_jpeg(const QString& path, const QString& date_time_original)
{
    return test_files::make_media(path, QStringLiteral("jpg"))
           && test_files::set_tags(path, {QStringLiteral("-ExifIFD:DateTimeOriginal=") + date_time_original});
}

} // namespace

class tst_fix_writes_once : public QObject, private window_test_fixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fix_without_any_change_writes_nothing_data();
    void fix_without_any_change_writes_nothing();
    void file_loaded_under_several_names_is_written_once();
};

void tst_fix_writes_once::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_fix_writes_once::init()
{
    set_up();
}

void tst_fix_writes_once::cleanup()
{
    tear_down();
}

void tst_fix_writes_once::fix_without_any_change_writes_nothing_data()
{
    QTest::addColumn<QStringList>("typed"); // field=text
    QTest::newRow("nothing typed") << QStringList{};
    QTest::newRow("zeros typed") << QStringList{"hour=0", "minute=0", "day=0"};
    QTest::newRow("an hour there and back") << QStringList{"hour=1", "minute=-60"};
}

void tst_fix_writes_once::fix_without_any_change_writes_nothing()
{
    QFETCH(QStringList, typed);
    const QString photo = path_of("photo.jpg"), other = path_of("other.jpg");
    QVERIFY(make_jpeg(photo, "2019:07:05 14:03:59"));
    QVERIFY(make_jpeg(other, "2020:01:02 03:04:05"));
    const auto before_photo = orv::file_identity::of(photo), before_other = orv::file_identity::of(other);
    QVERIFY(before_photo && before_other);

    driver->load({photo, other});
    for (const QString& field : typed)
        driver->type_offset(field.section('=', 0, 0), field.section('=', 1));
    const bool offset_moves = typed.contains("hour=1");
    if (!offset_moves)
        answerer->queue(QMessageBox::Ok);
    driver->click("button_fix_time");

    // Neither a byte nor the file's status-change time moved: not written.
    QVERIFY(orv::file_identity::of(photo) == before_photo);
    QVERIFY(orv::file_identity::of(other) == before_other);
    if (offset_moves) {
        // Times that move and come back: each file is left alone, silently.
        QVERIFY(answerer->seen.isEmpty());
        QVERIFY(!driver->button("button_undo")->isEnabled());
        return;
    }
    QCOMPARE(answerer->seen.size(), 1);
    QCOMPARE(answerer->seen[0].title, QString("Fix time"));
    QVERIFY2(answerer->seen[0].text.contains("no recording time would change"), qPrintable(answerer->seen[0].text));
    // Nothing happened: the files stay loaded for an offset to be entered.
    QCOMPARE(driver->paths(), (QStringList{other, photo}));
}

void tst_fix_writes_once::file_loaded_under_several_names_is_written_once()
{
    const QString photo = path_of("photo.jpg");
    QVERIFY(make_jpeg(photo, "2019:07:05 14:03:59"));
    const QString hard_link = path_of("hard.jpg"), first_symlink = path_of("link1.jpg"),
                  second_symlink = path_of("link2.jpg");
    QCOMPARE(::link(QFile::encodeName(photo).constData(), QFile::encodeName(hard_link).constData()), 0);
    QVERIFY(QFile::link(photo, first_symlink));
    QVERIFY(QFile::link("photo.jpg", second_symlink)); // relative, as "ln -s" makes it

    driver->load({photo, hard_link, first_symlink, second_symlink});
    QCOMPARE(driver->model()->rowCount(), 4);
    driver->type_offset("hour", "1");
    driver->click("button_fix_time");

    // No row is named as changed by another program: Datewell wrote the file
    // itself, once, and so moved its time by one hour, not four.
    QVERIFY2(answerer->seen.isEmpty(), answerer->seen.isEmpty() ? "" : qPrintable(answerer->seen[0].text));
    QCOMPARE(exiftool_reader::value(photo, "ExifIFD:DateTimeOriginal"), QString("2019:07:05 15:03:59"));
    QVERIFY(QFileInfo(first_symlink).isSymLink() && QFileInfo(second_symlink).isSymLink());

    QVERIFY(driver->button("button_undo")->isEnabled());
    driver->click("button_undo");
    QVERIFY2(answerer->seen.isEmpty(), answerer->seen.isEmpty() ? "" : qPrintable(answerer->seen[0].text));
    QCOMPARE(exiftool_reader::value(photo, "ExifIFD:DateTimeOriginal"), QString("2019:07:05 14:03:59"));
}

int main(int argc, char* argv[])
{
    return run_window_test<tst_fix_writes_once>(argc, argv);
}

#include "tst_fix_writes_once.moc"
