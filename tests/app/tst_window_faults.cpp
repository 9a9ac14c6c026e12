// The main window's load and fix when ExifTool hangs in the middle of them.
// Both have ExifTool work on the next file while the window takes the current
// one's result, so a hang can meet either; whichever it meets, it costs that
// one file and one time-out, and the rest is served by a new ExifTool.
#include "exiftool/exiftool.h"
#include "support/child_process.h"
#include "support/exiftool_reader.h"
#include "support/hung_exiftool.h"
#include "support/test_files.h"
#include "support/window_test_fixture.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

namespace {

const QString original_time = QStringLiteral("2019:07:05 14:03:59");

QString recording_time_in(const QString& path)
{
    return exiftool_reader::value(path, QStringLiteral("ExifIFD:DateTimeOriginal"));
}

} // namespace

class tst_window_faults : public QObject, window_test_fixture
{
    Q_OBJECT

private slots:
    void initTestCase() { orv::exiftool::set_request_timeout_for_tests(test_support::hung_exiftool_timeout_ms); }
    void init() { set_up(); }
    void cleanup() { tear_down(); }
    void hung_exiftool_costs_one_file_of_a_load();
    void hung_exiftool_costs_one_file_of_a_fix();

private:
    QStringList dated_photos(int count);

    test_files::file_stock stock;
};

QStringList tst_window_faults::dated_photos(int count)
{
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString path = path_of(QStringLiteral("photo%1.jpg").arg(i));
        const bool copied = stock.copy(path, QStringLiteral("dated photo"), [](const QString& made) {
            return test_files::write_jpeg(made)
                && test_files::tag_write_error(made, {QStringLiteral("-ExifIFD:DateTimeOriginal=") + original_time})
                       .isEmpty();
        });
        if (!copied)
            return {};
        files << path;
    }
    return files;
}

void tst_window_faults::hung_exiftool_costs_one_file_of_a_load()
{
    const QStringList files = dated_photos(5);
    QVERIFY(!files.isEmpty());

    // Stops ExifTool when the first row appears.
    QList<qint64> hung;
    QObject::connect(driver->model(), &QAbstractItemModel::rowsInserted, driver->model(), [&hung] {
        if (hung.isEmpty())
            hung = test_support::stop_exiftool();
    });
    driver->load(files);

    QCOMPARE(hung.size(), 1);
    const QList<main_window_driver::row> rows = driver->rows();
    QCOMPARE(rows.size(), files.size());
    QStringList without_time;
    for (const main_window_driver::row& row : rows) {
        if (!row.recording_time.isValid())
            without_time << row.path;
    }
    QCOMPARE(without_time.size(), 1);
    QVERIFY(without_time.first() != files.first());
    QVERIFY(!test_support::process_alive(hung.first()));
}

void tst_window_faults::hung_exiftool_costs_one_file_of_a_fix()
{
    const QStringList files = dated_photos(5);
    QVERIFY(!files.isEmpty());
    driver->load(files);
    driver->type_offset("hour", "1");

    // ExifTool writes the first file and hangs in the second, while the
    // window takes the first one's result.
    const QString flag = path_of(QStringLiteral("hung.flag"));
    test_support::stop_next_exiftool_at(QStringLiteral("created"), QStringLiteral("stop"), flag, 1);
    const auto run_through = qScopeGuard([] { test_support::let_exiftool_run_through(); });
    answerer->queue(QMessageBox::Yes); // keep the changes in the other files
    driver->click("button_fix_time");

    QVERIFY2(QFile::exists(flag), "ExifTool never hung in a write");
    QCOMPARE(answerer->seen.size(), 1);
    // One file, not the first, is named as failed: the one ExifTool was
    // writing when it stopped. It keeps its old time, as the message says;
    // every other file has the new one.
    const QString question = answerer->seen.first().text;
    QStringList named;
    for (const QString& file : files) {
        if (question.contains(QDir::toNativeSeparators(file)))
            named << file;
    }
    QCOMPARE(named.size(), 1);
    QVERIFY(named.first() != files.first());
    QVERIFY2(question.contains(QLatin1String("the file was left as it was")), qPrintable(question));
    const QString new_time = QStringLiteral("2019:07:05 15:03:59");
    for (const QString& file : files)
        QCOMPARE(recording_time_in(file), file == named.first() ? original_time : new_time);
    QCOMPARE(QDir(folder()).entryList({QStringLiteral("*_exiftool_tmp"), QStringLiteral("*.datewell-*")}, QDir::Files),
             QStringList());
    QVERIFY(!test_support::exiftool_stopped());
}

int main(int argc, char* argv[])
{
    return run_window_test<tst_window_faults>(argc, argv);
}

#include "tst_window_faults.moc"
