// Sorting the file table by name and by recording time, the refused sort by
// the new time, and files loaded from disk through ExifTool. Runs with an
// English collation so that names sort by the user's locale, not by code.
#include "app/exif_cache.h"
#include "app/table_data_model.h"
#include "exiftool/exiftool.h"
#include "support/model_rows.h"
#include "support/test_files.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <ctime>

namespace {

exif_tag_map tags_recorded_at(const QString& text)
{
    return exif_tag_map{{QStringLiteral("ExifIFD:DateTimeOriginal"), text}};
}

QStringList names_in_row_order(const table_data_model& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << QDir(QDir::tempPath()).relativeFilePath(model.index(row, 0).data(Qt::UserRole).toString());
    return names;
}

} // namespace

class tst_table_data_model_sort : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void by_file_name_data();
    void by_file_name();
    void by_recording_time_data();
    void by_recording_time();
    void recording_time_orders_as_pairwise_comparisons_data();
    void recording_time_orders_as_pairwise_comparisons();
    void doubled_hour_sorts_between_its_neighbours_data();
    void doubled_hour_sorts_between_its_neighbours();
    void refused_column_restores_indicator();
    void never_sorted_resort_only_reports();
    void loaded_files_keep_the_sort_order();

private:
    QString make_file(const QString& relative_path);
    QStringList relative(const QStringList& relative_paths) const;

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<table_data_model> model;
};

QString tst_table_data_model_sort::make_file(const QString& relative_path)
{
    const QString path = dir->filePath(relative_path);
    QDir().mkpath(QFileInfo(path).path());
    if (!test_files::write_jpeg(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QStringList tst_table_data_model_sort::relative(const QStringList& relative_paths) const
{
    QStringList names;
    for (const QString& path : relative_paths)
        names << QDir(QDir::tempPath()).relativeFilePath(dir->filePath(path));
    return names;
}

void tst_table_data_model_sort::initTestCase()
{
    qRegisterMetaType<Qt::SortOrder>();
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
}

void tst_table_data_model_sort::init()
{
    dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/sort-XXXXXX"));
    QVERIFY(dir->isValid());
    model = std::make_unique<table_data_model>(nullptr);
    model->datetime_format_changed(QStringLiteral("dd.MM.yyyy - HH:mm:ss"));
}

void tst_table_data_model_sort::cleanup()
{
    model.reset();
    dir.reset();
    exif_cache::instance()->clear();
}

void tst_table_data_model_sort::cleanupTestCase()
{
    orv::exiftool::shutdown(false);
}

void tst_table_data_model_sort::by_file_name_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");

    const QStringList mixed_case{"c.jpg", "B.jpg", "a.jpg"};
    // Character codes would put "B" before "a".
    QTest::newRow("locale collation") << mixed_case << int(Qt::AscendingOrder)
                                      << QStringList{"a.jpg", "B.jpg", "c.jpg"};
    QTest::newRow("locale collation, descending") << mixed_case << int(Qt::DescendingOrder)
                                                  << QStringList{"c.jpg", "B.jpg", "a.jpg"};
    // The folder does not count unless the names are equal.
    const QStringList folders{"b/2.jpg", "a/same.jpg", "c/1.jpg", "B/same.jpg"};
    QTest::newRow("equal names by full path") << folders << int(Qt::AscendingOrder)
                                              << QStringList{"c/1.jpg", "b/2.jpg", "a/same.jpg", "B/same.jpg"};
    QTest::newRow("equal names by full path, descending")
        << folders << int(Qt::DescendingOrder) << QStringList{"B/same.jpg", "a/same.jpg", "b/2.jpg", "c/1.jpg"};
}

void tst_table_data_model_sort::by_file_name()
{
    QFETCH(QStringList, added);
    QFETCH(int, order);
    QFETCH(QStringList, expected);
    for (const QString& path : added)
        model->add_file(make_file(path), true);

    QSignalSpy about_to_change(model.get(), &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy changed(model.get(), &QAbstractItemModel::layoutChanged);
    model->sort(0, Qt::SortOrder(order));
    QCOMPARE(names_in_row_order(*model), relative(expected));
    QCOMPARE(about_to_change.count(), 1);
    QCOMPARE(changed.count(), 1);
}

void tst_table_data_model_sort::by_recording_time_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("ascending") << int(Qt::AscendingOrder) << QStringList{"b.jpg", "c.jpg", "a.jpg"};
    QTest::newRow("descending") << int(Qt::DescendingOrder) << QStringList{"a.jpg", "c.jpg", "b.jpg"};
}

void tst_table_data_model_sort::by_recording_time()
{
    QFETCH(int, order);
    QFETCH(QStringList, expected);
    test_support::add_row_with_tags(*model, make_file("a.jpg"), tags_recorded_at("2021:01:01 00:00:00"));
    test_support::add_row_with_tags(*model, make_file("b.jpg"), tags_recorded_at("2019:12:31 23:59:59"));
    test_support::add_row_with_tags(*model, make_file("c.jpg"), tags_recorded_at("2020:06:15 12:00:00"));
    // The offset would put b last if it counted; only the recording time does.
    model->datetime_offset_changed(0, 0, 0, 0, 0, 0, true, 3.0);

    model->sort(1, Qt::SortOrder(order));
    QCOMPARE(names_in_row_order(*model), relative(expected));
}

void tst_table_data_model_sort::recording_time_orders_as_pairwise_comparisons_data()
{
    QTest::addColumn<int>("order");
    QTest::newRow("ascending") << int(Qt::AscendingOrder);
    QTest::newRow("descending") << int(Qt::DescendingOrder);
}

void tst_table_data_model_sort::recording_time_orders_as_pairwise_comparisons()
{
    // The sort looks each time up once; the order must be the one that
    // comparing QDateTime values pair by pair with the same std::sort gives,
    // equal times included. Berlin time: times on both sides of the
    // daylight-saving changes, one in the missing hour, rows without a valid
    // date, hour 24, fractional seconds, dates before 1970 and after 2037.
    // Not the doubled hour: which of its two instants a local time gets
    // depends on the C library's earlier conversions (see below).
    const QStringList times{
        "2019:10:27 00:30:00", "2019:10:27 01:59:59", "2019:10:27 03:00:00", "2019:10:26 23:00:00",
        "2019:10:28 00:30:00", "2019:03:31 02:30:00", "2019:03:31 01:59:59", "2019:03:31 03:00:00",
        "0000:00:00 00:00:00", "0000:00:00 10:00:00", "1970:01:01 00:30:00", "1969:12:31 23:00:00",
        "2019:07:05 24:00:00", "2019:07:05 00:00:00", "2019:07:05 14:03:59.25", "2019:07:05 14:03:00",
        "1900:01:01 12:00:00", "2040:06:01 12:00:00", "1850:06:01 00:00:00", "2015:12:31 23:59:59",
        "2016:01:01 00:00:00"};
    QFETCH(int, order);
    // Each time three times, scattered, so that ties meet in quicksort steps.
    const int rows = 3 * times.size();
    for (int row = 0; row < rows; ++row) {
        const QString path = make_file(QStringLiteral("row-%1.jpg").arg(row, 2, 10, QLatin1Char('0')));
        test_support::add_row_with_tags(*model, path, tags_recorded_at(times.at(row * 8 % times.size())));
    }
    QStringList expected;
    for (int row = 0; row < rows; ++row)
        expected << model->index(row, 0).data(Qt::UserRole).toString();
    std::sort(expected.begin(), expected.end(), [this, order](const QString& a, const QString& b) {
        return order == Qt::AscendingOrder ? model->get_dt(a) < model->get_dt(b) : model->get_dt(b) < model->get_dt(a);
    });

    model->sort(1, Qt::SortOrder(order));
    QStringList sorted;
    for (int row = 0; row < rows; ++row)
        sorted << model->index(row, 0).data(Qt::UserRole).toString();
    QCOMPARE(sorted, expected);
}

void tst_table_data_model_sort::doubled_hour_sorts_between_its_neighbours_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");
    const QStringList ascending{"27.10.2019 - 01:59:59", "27.10.2019 - 02:30:00", "27.10.2019 - 02:30:00",
                                "27.10.2019 - 02:30:00", "27.10.2019 - 03:00:00"};
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    QTest::newRow("ascending") << int(Qt::AscendingOrder) << ascending;
    QTest::newRow("descending") << int(Qt::DescendingOrder) << descending;
}

void tst_table_data_model_sort::doubled_hour_sorts_between_its_neighbours()
{
    // 02:30 on the night that Berlin leaves summer time happens twice; either
    // instant lies after 01:59:59 summer time and before 03:00 winter time.
    QFETCH(int, order);
    QFETCH(QStringList, expected);
    const QStringList times{"2019:10:27 02:30:00", "2019:10:27 03:00:00", "2019:10:27 02:30:00",
                            "2019:10:27 01:59:59", "2019:10:27 02:30:00"};
    for (int row = 0; row < times.size(); ++row)
        test_support::add_row_with_tags(*model, make_file(QStringLiteral("row-%1.jpg").arg(row)),
                                        tags_recorded_at(times.at(row)));
    model->sort(1, Qt::SortOrder(order));
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, 1).data().toString();
    QCOMPARE(shown, expected);
}

void tst_table_data_model_sort::refused_column_restores_indicator()
{
    // Set up as the main window does it.
    QTableView view;
    view.setModel(model.get());
    view.setSortingEnabled(true);
    QHeaderView* header = view.horizontalHeader();
    connect(model.get(), &table_data_model::sort_order_override, header,
            [header](int column, Qt::SortOrder order) { header->setSortIndicator(column, order); });
    header->setSortIndicator(0, Qt::AscendingOrder);
    model->add_files({make_file("b.jpg"), make_file("a.jpg"), make_file("c.jpg")});
    QCOMPARE(names_in_row_order(*model), relative({"a.jpg", "b.jpg", "c.jpg"}));
    // A second click on the name header.
    header->setSortIndicator(0, Qt::DescendingOrder);
    const QStringList by_name = relative({"c.jpg", "b.jpg", "a.jpg"});
    QCOMPARE(names_in_row_order(*model), by_name);

    QSignalSpy refused(model.get(), &table_data_model::sort_order_override);
    QSignalSpy changed(model.get(), &QAbstractItemModel::layoutChanged);
    // A click on the new-time header.
    header->setSortIndicator(2, Qt::AscendingOrder);
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.at(0).at(0).toInt(), 0);
    QCOMPARE(refused.at(0).at(1).value<Qt::SortOrder>(), Qt::DescendingOrder);
    QCOMPARE(header->sortIndicatorSection(), 0);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(names_in_row_order(*model), by_name);

    // The last sort carried out is what the next load restores.
    model->clear();
    model->add_files({make_file("y.jpg"), make_file("x.jpg"), make_file("z.jpg")});
    QCOMPARE(names_in_row_order(*model), relative({"z.jpg", "y.jpg", "x.jpg"}));
}

void tst_table_data_model_sort::never_sorted_resort_only_reports()
{
    model->add_file(make_file("b.jpg"), true);
    model->add_file(make_file("a.jpg"), true);
    QSignalSpy refused(model.get(), &table_data_model::sort_order_override);
    QSignalSpy changed(model.get(), &QAbstractItemModel::layoutChanged);
    model->resort();
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.at(0).at(0).toInt(), -1);
    QCOMPARE(refused.at(0).at(1).value<Qt::SortOrder>(), Qt::AscendingOrder);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(names_in_row_order(*model), relative({"b.jpg", "a.jpg"}));
}

void tst_table_data_model_sort::loaded_files_keep_the_sort_order()
{
    // Real files, tagged by exiftool, read through the bridge.
    const QString summer = make_file("summer.jpg");
    const QString winter = make_file("winter.jpg");
    const QString untagged = make_file("untagged.jpg");
    QString error = test_files::tag_write_error(
        summer, {"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59", "-IPTC:TimeCreated=14:03:59+02:00"});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    error = test_files::tag_write_error(winter, {"-IFD0:DateTimeOriginal=2018:12:24 18:30:00"});
    QVERIFY2(error.isEmpty(), qPrintable(error));

    model->sort(1, Qt::AscendingOrder);
    model->add_files({untagged, summer, winter});

    // The untagged file has the day it was made, long after the two recording times.
    QCOMPARE(names_in_row_order(*model), relative({"winter.jpg", "summer.jpg", "untagged.jpg"}));
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("24.12.2018 - 18:30:00"));
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("05.07.2019 - 14:03:59  UTC+02:00"));
    model->datetime_offset_changed(0, 0, 0, 1, 0, 0, true, -1.0);
    QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("05.07.2019 - 15:03:59  UTC+01:00"));
    QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("24.12.2018 - 19:30:00  UTC-01:00"));
    QCOMPARE(model->index(2, 1).data(Qt::UserRole).toDateTime().date(), QFileInfo(untagged).lastModified().date());
}

int main(int argc, char** argv)
{
    // Collation and daylight saving must not depend on the machine. Qt reads
    // the system locale once; ExifTool's perl gets the machine's setting back,
    // since it would complain about a locale that is not installed.
    const QByteArray machine_locale = qgetenv("LC_ALL");
    qputenv("LC_ALL", "en_US.UTF-8");
    if (QLocale::system().name() != QLatin1String("en_US"))
        qFatal("system locale not taken over");
    if (machine_locale.isEmpty())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", machine_locale);
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QApplication app(argc, argv);
    tst_table_data_model_sort test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_table_data_model_sort.moc"
