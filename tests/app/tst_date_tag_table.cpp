// The one table of date tags: its rows are consistent, it finds each file's
// tags by name (each track's too) and no other, and the README names every
// tag it moves or keeps.
#include "app/date_tag_table.h"

#include <QFile>
#include <QSet>
#include <QtTest>

class tst_date_tag_table : public QObject
{
    Q_OBJECT
private slots:
    void rows_are_consistent();
    void finds_tags_by_name_data();
    void finds_tags_by_name();
    void readme_names_every_tag();
};

void tst_date_tag_table::rows_are_consistent()
{
    QSet<QString> tags;
    QSet<int> source_ranks;
    QSet<int> zone_ranks;
    for (std::size_t i = 0; i < date_tag_row_count; ++i) {
        const date_tag_row& row = date_tag_rows[i];
        const QString tag = QString::fromLatin1(row.tag);
        QVERIFY2(!tags.contains(tag), row.tag);
        tags.insert(tag);
        QVERIFY2(row.source_rank == 0 || !source_ranks.contains(row.source_rank), row.tag);
        QVERIFY2(row.zone_rank == 0 || !zone_ranks.contains(row.zone_rank), row.tag);
        source_ranks.insert(row.source_rank);
        zone_ranks.insert(row.zone_rank);
        // The two halves of a date name each other.
        if (row.date_in)
            QCOMPARE(QString::fromLatin1(date_tag_row_of(row.date_in)->time_in), tag);
        if (row.time_in)
            QCOMPARE(QString::fromLatin1(date_tag_row_of(row.time_in)->date_in), tag);
        QVERIFY2(row.fix == on_fix::moved || (row.source_rank == 0 && row.zone_rank == 0), row.tag);
        // A date's zone tag is a row of zones.
        if (row.zone_in)
            QVERIFY2(date_tag_row_of(row.zone_in)->convention == date_convention::zone, row.tag);
    }
    QCOMPARE(recording_time_sources().value(0)->tag, "ExifIFD:DateTimeOriginal");
    QCOMPARE(zone_sources().value(0)->tag, "ExifIFD:OffsetTimeOriginal");
}

void tst_date_tag_table::finds_tags_by_name_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("row"); // empty: none

    QTest::newRow("EXIF") << "ExifIFD:DateTimeOriginal" << "ExifIFD:DateTimeOriginal";
    QTest::newRow("Apple's key") << "Keys:CreationDate" << "Keys:CreationDate";
    QTest::newRow("a track") << "Track12:MediaCreateDate" << "Track#:MediaCreateDate";
    QTest::newRow("a track without a number") << "Track:MediaCreateDate" << "";
    QTest::newRow("a track of another name") << "Track1x:MediaCreateDate" << "";
    QTest::newRow("a maker's raw date") << "CanonRaw:DateTimeOriginal" << "";
    QTest::newRow("a composite") << "Composite:SubSecDateTimeOriginal" << "";
    QTest::newRow("the group alone") << "ExifIFD:" << "";
}

void tst_date_tag_table::finds_tags_by_name()
{
    QFETCH(QString, tag);
    QFETCH(QString, row);
    const date_tag_row* found = date_tag_row_of(tag);
    QCOMPARE(found ? QString::fromLatin1(found->tag) : QString(), row);
}

void tst_date_tag_table::readme_names_every_tag()
{
    QFile readme(QStringLiteral(DATEWELL_SOURCE_DIR "/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    // Tag names may be broken across lines only where the text has a blank.
    const QString text = QString::fromUtf8(readme.readAll()).simplified();
    for (std::size_t i = 0; i < date_tag_row_count; ++i) {
        const QString tag = QString::fromLatin1(date_tag_rows[i].tag);
        const QRegularExpression named(QStringLiteral("(^|[\\s(,;])") + QRegularExpression::escape(tag)
                                       + QStringLiteral("([\\s),;.]|$)"));
        QVERIFY2(named.match(text).hasMatch(), qPrintable(tag));
    }
}

QTEST_GUILESS_MAIN(tst_date_tag_table)
#include "tst_date_tag_table.moc"
