// The fingerprint a kept copy's name carries: XXH64 of all its bytes, the
// value `xxhsum -H1` prints, so that a copy is judged alike wherever it is
// read. Sizes on both sides of the checksum's 32- and 8-byte steps and of the
// chunks a file is read in.

#include "photo_write/new_version_fingerprint.h"

#include <QTemporaryFile>
#include <QTest>

namespace {

// The bytes the expected values were taken from with `xxhsum -H1`.
QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + 7) & 0xff);
    return bytes;
}

} // namespace

class tst_new_version_fingerprint : public QObject
{
    Q_OBJECT

private slots:
    void of_bytes_and_of_file_data();
    void of_bytes_and_of_file();
};

void tst_new_version_fingerprint::of_bytes_and_of_file_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty") << 0 << QByteArray("ef46db3751d8e999");
    QTest::newRow("1 byte") << 1 << QByteArray("a96c7f0ce858bbb7");
    QTest::newRow("3 bytes") << 3 << QByteArray("56e6957632a487f9");
    QTest::newRow("4 bytes") << 4 << QByteArray("c60d15b1e3ff8f04");
    QTest::newRow("7 bytes") << 7 << QByteArray("afbefc3d6c6f9a8e");
    QTest::newRow("8 bytes") << 8 << QByteArray("3da5c7aa269683e0");
    QTest::newRow("31 bytes") << 31 << QByteArray("4a74f3a1a39ad4a1");
    QTest::newRow("32 bytes") << 32 << QByteArray("8d57d6a4671cc43d");
    QTest::newRow("33 bytes") << 33 << QByteArray("62c9fd21ed857664");
    QTest::newRow("100 bytes") << 100 << QByteArray("efa0ad2d3e70c151");
    QTest::newRow("1 MiB and 5 bytes") << (1024 * 1024 + 5) << QByteArray("f05249148f6c93b4");
}

void tst_new_version_fingerprint::of_bytes_and_of_file()
{
    QFETCH(int, size);
    QFETCH(QByteArray, expected);
    const QByteArray bytes = pattern(size);
    QCOMPARE(orv::new_version_fingerprint::of(bytes), expected);

    QTemporaryFile file;
    QVERIFY(file.open());
    QCOMPARE(file.write(bytes), qint64(size));
    QVERIFY(file.flush());
    QCOMPARE(orv::new_version_fingerprint::of_file(int(file.handle())), std::optional<QByteArray>(expected));
}

QTEST_GUILESS_MAIN(tst_new_version_fingerprint)
#include "tst_new_version_fingerprint.moc"
