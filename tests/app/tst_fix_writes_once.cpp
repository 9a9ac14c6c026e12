// The fix writes a file only when its times change, only the tags whose text
// changes, and once however many names it was loaded under. Real files, the
// real ExifTool.
#include "app/mainwindow.h"
#include "support/exiftool_reader.h"
#include "support/main_window_driver.h"
#include "support/modal_answerer.h"
#include "support/child_process.h"
#include "support/test_files.h"
#include "support/window_test_fixture.h"

#include "photo_write/file_identity.h"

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

// An XMP packet laid out otherwise than ExifTool lays one out: a packet it
// rewrites does not keep its bytes.
const QByteArray xmp_date_alone = R"(<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>
<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>
<rdf:Description rdf:about='' xmlns:photoshop='http://ns.adobe.com/photoshop/1.0/'
  photoshop:DateCreated='2024-05-10'/>
</rdf:RDF></x:xmpmeta>
<?xpacket end='w'?>)";

// A file of `format` ("eps" or "jpg") with `xmp_date_alone` as its XMP and
// `assignments` written.
bool make_file_with_xmp_date_alone(const QString& path, const QString& format, const QStringList& assignments)
{
    if (format == QLatin1String("eps")) {
        QFile eps(path);
        if (!eps.open(QIODevice::WriteOnly)
            || eps.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 8 8\n%%EndComments\n"
                         "newpath 0 0 moveto 8 8 lineto stroke\nshowpage\n%%EOF\n")
                   < 0)
            return false;
    } else if (!test_files::make_media(path, format)) {
        return false;
    }
    QFile xmp(path + QStringLiteral(".xmp"));
    if (!xmp.open(QIODevice::WriteOnly) || xmp.write(xmp_date_alone) != xmp_date_alone.size())
        return false;
    xmp.close();
    return test_files::set_tags(path, QStringList{QStringLiteral("-XMP<=") + xmp.fileName()} + assignments);
}

// The XMP packet of the file as it is stored.
QByteArray xmp_packet(const QString& path)
{
    return test_support::run_program(QStringLiteral("exiftool"), {QStringLiteral("-b"), QStringLiteral("-XMP"),
                                                                  QStringLiteral("--"), path})
        .standard_output;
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
    void dates_that_keep_their_text_are_not_written_data();
    void dates_that_keep_their_text_are_not_written();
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

void tst_fix_writes_once::dates_that_keep_their_text_are_not_written_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<QString>("moved_tag"); // a date tag the shift moves, or empty
    QTest::addColumn<QString>("moved_to");

    // +22 h leaves 10 May 2024, the date alone of the XMP, as it is.
    QTest::newRow("EPS whose only date is a date alone") << "eps" << QStringList() << "" << "";
    QTest::newRow("JPEG, a time of day beside the date alone")
        << "jpg" << QStringList{"-ExifIFD:DateTimeOriginal=2024:05:10 00:30:00"} << "ExifIFD:DateTimeOriginal"
        << "2024:05:10 22:30:00";
}

void tst_fix_writes_once::dates_that_keep_their_text_are_not_written()
{
    QFETCH(QString, format);
    QFETCH(QStringList, assignments);
    QFETCH(QString, moved_tag);
    QFETCH(QString, moved_to);

    const QString path = path_of("dated." + format);
    QVERIFY(make_file_with_xmp_date_alone(path, format, assignments));
    const qint64 modified_ns = Q_INT64_C(1614834367123456789);
    QVERIFY(test_files::set_modification_time_ns(path, modified_ns));
    const QByteArray bytes = test_files::bytes(path), packet = xmp_packet(path);
    QVERIFY(packet.contains("DateCreated"));

    driver->load({path});
    driver->type_offset("hour", "22");
    driver->click("button_fix_time");
    QVERIFY2(answerer->seen.isEmpty(), answerer->seen.isEmpty() ? "" : qPrintable(answerer->seen[0].text));

    // The XMP keeps every byte; a file with nothing else to move keeps all of
    // its bytes and gets its new modification time only.
    QCOMPARE(xmp_packet(path), packet);
    if (moved_tag.isEmpty())
        QCOMPARE(test_files::bytes(path), bytes);
    else
        QCOMPARE(exiftool_reader::value(path, moved_tag), moved_to);
    QVERIFY(test_files::modification_time_ns(path) != modified_ns);

    QVERIFY(driver->button("button_undo")->isEnabled());
    driver->click("button_undo");
    QVERIFY2(answerer->seen.isEmpty(), answerer->seen.isEmpty() ? "" : qPrintable(answerer->seen[0].text));
    QCOMPARE(xmp_packet(path), packet);
    if (moved_tag.isEmpty())
        QCOMPARE(test_files::bytes(path), bytes);
    QCOMPARE(test_files::modification_time_ns(path), modified_ns);
}

int main(int argc, char* argv[])
{
    return run_window_test<tst_fix_writes_once>(argc, argv);
}

#include "tst_fix_writes_once.moc"
