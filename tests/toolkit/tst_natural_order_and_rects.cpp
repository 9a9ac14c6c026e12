/*
 * Checks orv's natural string comparator and two rectangle helpers with data-driven Qt tests,
 * where each _data function fills a table whose rows the matching test function fetches. The
 * comparator is treated as a strict less-than: each row gives the answer both ways round, and
 * false both ways means the strings rank equal. It is also run inside std::stable_sort and
 * std::sort to check the order over whole lists.
 */
#include "orv/misc_qt.h"

#include <QtTest>

#include <algorithm>

class tst_natural_order_and_rects : public QObject
{
    Q_OBJECT
private slots:
    void natural_order_data();
    void natural_order();
    void natural_order_sorts_file_names();
    void natural_order_sorts_long_numbers();
    void rotate_90_data();
    void rotate_90();
    void inside_rotated_data();
    void inside_rotated();
};

void tst_natural_order_and_rects::natural_order_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("a_before_b");
    QTest::addColumn<bool>("b_before_a");
    // Digit runs compare by value, so 2 precedes 10 even though a character-by-character
    // comparison would put file10 first.
    QTest::newRow("numbers by value") << "file2" << "file10" << true << false;
    QTest::newRow("digit before letter") << "a1" << "ab" << true << false;
    QTest::newRow("digit before blank") << "file10" << "file 2" << true << false;
    QTest::newRow("prefix first") << "abc" << "abcd" << true << false;
    // Leading zeros are ignored, so 01 and 1 are the same number, and with nothing after them
    // neither string comes first.
    QTest::newRow("leading zeros equal") << "x01" << "x1" << false << false;
    // Because 007 and 7 are equal, the next characters decide, 'a' against 'b'; in the next row x7
    // has nothing left, so it comes first.
    QTest::newRow("after equal numbers the text decides") << "x007a" << "x7b" << true << false;
    QTest::newRow("equal numbers, a ends first") << "x7" << "x007b" << true << false;
    QTest::newRow("empty before text") << "" << "a" << true << false;
    QTest::newRow("empty and empty") << "" << "" << false << false;
    QTest::newRow("same text") << "photo 12.jpg" << "photo 12.jpg" << false << false;
    QTest::newRow("by code unit, upper before lower") << "B" << "a" << true << false;
    QTest::newRow("number at the start") << "9 lives" << "10 lives" << true << false;
    QTest::newRow("numbers beyond 32 bits") << "n4294967296" << "n4294967297" << true << false;
    // Numbers whose difference does not fit in a signed 64-bit value.
    QTest::newRow("19 digits against a small number") << "f0" << "f9223372036854775809" << true << false;
    QTest::newRow("largest 64-bit number against 1") << "n1" << "n18446744073709551615" << true << false;
    QTest::newRow("2^62 against 2^63 + 1") << "f4611686018427387904" << "f9223372036854775809" << true << false;
    // Ranking before 'a' shows this character counts as a digit, as in the 'digit before letter'
    // row.
    QTest::newRow("non-ASCII decimal digit counts as digit")
        << QString("x") + QChar(0x0663) << "xa" << true << false; // ARABIC-INDIC DIGIT THREE
}

void tst_natural_order_and_rects::natural_order()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, a_before_b);
    QFETCH(bool, b_before_a);
    // Checking both directions catches a comparator that answers true both ways, which no row
    // allows.
    QCOMPARE(orv::compare_qstring_naturally(a, b), a_before_b);
    QCOMPARE(orv::compare_qstring_naturally(b, a), b_before_a);
}

void tst_natural_order_and_rects::natural_order_sorts_file_names()
{
    QStringList names{"img10.jpg", "img2.jpg", "img1.jpg", "img1b.jpg", "img20.jpg", "img3.jpg", "img"};
    // img comes first as a prefix, and img1.jpg precedes img1b.jpg because '.' is below 'b'.
    std::stable_sort(names.begin(), names.end(), orv::compare_qstring_naturally);
    QCOMPARE(names, QStringList({"img", "img1.jpg", "img1b.jpg", "img2.jpg", "img3.jpg", "img10.jpg", "img20.jpg"}));
}

// std::sort needs a strict weak ordering; with one it leaves every pair in order.
void tst_natural_order_and_rects::natural_order_sorts_long_numbers()
{
    const QStringList numbers{"0",
                              "1",
                              "9",
                              "4294967296",
                              "4611686018427387904",
                              "9223372036854775807",
                              "9223372036854775808",
                              "9223372036854775809",
                              "13835058055282163712",
                              "18446744073709551615"};
    QStringList expected;
    for (const QString& number : numbers)
        expected << QStringLiteral("f") + number;
    QStringList names;
    // Since 7 and 10 share no factor, (i * 7 + copy * 3) % 10 reaches every index once per copy,
    // so names holds eight copies of each entry, each copy shuffled from a different offset.
    for (int copy = 0; copy < 8; ++copy) {
        for (int i = 0; i < expected.size(); ++i)
            names << expected[(i * 7 + copy * 3) % expected.size()];
    }
    std::sort(names.begin(), names.end(), orv::compare_qstring_naturally);
    // After sorting, positions 0 to 7 hold the first entry, 8 to 15 the second, and so on, so i /
    // 8 picks the expected string.
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(names[i], expected[i / 8]);
}

void tst_natural_order_and_rects::rotate_90_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("turns");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("rotated");
    QTest::addColumn<QRect>("expected");
    const QRect r(QPoint(0, 0), QPoint(9, 19));
    const QSize picture(100, 50);
    // r is 10 by 20 at the origin of a 100 by 50 picture; a clockwise turn sends y 0..19 to x
    // 50-20=30..49 and x 0..9 to y 0..9, giving (30, 0, 20, 10).
    QTest::newRow("no turn") << r << 0 << picture << QSize() << QRect(0, 0, 10, 20);
    QTest::newRow("clockwise") << r << 1 << picture << QSize() << QRect(30, 0, 20, 10);
    QTest::newRow("half turn") << r << 2 << picture << QSize() << QRect(90, 30, 10, 20);
    QTest::newRow("counter-clockwise") << r << 3 << picture << QSize() << QRect(0, 90, 20, 10);
    // Turns wrap modulo four, negative counts included: -1 acts as 3, and 5 acts as 1.
    QTest::newRow("minus one is counter-clockwise") << r << -1 << picture << QSize() << QRect(0, 90, 20, 10);
    QTest::newRow("five is clockwise") << r << 5 << picture << QSize() << QRect(30, 0, 20, 10);
    // The clockwise result (30, 0, 20, 10) belongs to a 50 by 100 picture; scaled to 25 by 50,
    // every value halves to (15, 0, 10, 5).
    QTest::newRow("clockwise into a scaled size") << r << 1 << picture << QSize(25, 50) << QRect(15, 0, 10, 5);
    QTest::newRow("picture without area") << r << 1 << QSize(0, 50) << QSize() << QRect();
}

void tst_natural_order_and_rects::rotate_90()
{
    QFETCH(QRect, rect);
    QFETCH(int, turns);
    QFETCH(QSize, picture);
    QFETCH(QSize, rotated);
    QFETCH(QRect, expected);
    QCOMPARE(orv::qrect_rotate_90_inside_rect(rect, turns, picture, rotated), expected);
}

void tst_natural_order_and_rects::inside_rotated_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<float>("angle");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("no turn") << QRect(0, 0, 200, 100) << 0.0f << QRect(0, 0, 200, 100);
    QTest::newRow("quarter turn") << QRect(0, 0, 200, 100) << 90.0f << QRect(50, 25, 100, 50);
    QTest::newRow("minus quarter turn") << QRect(0, 0, 200, 100) << -90.0f << QRect(50, 25, 100, 50);
    // 71 matches 100 / (cos 45° + sin 45°) ≈ 70.7 rounded, and the offset (100 - 71) / 2 = 14.5
    // rounds to 15.
    QTest::newRow("45 degrees, square") << QRect(0, 0, 100, 100) << 45.0f << QRect(15, 15, 71, 71);
    QTest::newRow("half turn") << QRect(0, 0, 200, 100) << 180.0f << QRect(0, 0, 200, 100);
    // Offsets count from the origin, and the result is cut to rect.
    QTest::newRow("rect away from the origin") << QRect(10, 10, 200, 100) << 0.0f << QRect(10, 10, 190, 90);
    QTest::newRow("empty rect") << QRect() << 30.0f << QRect();
}

void tst_natural_order_and_rects::inside_rotated()
{
    QFETCH(QRect, rect);
    QFETCH(float, angle);
    QFETCH(QRect, expected);
    QCOMPARE(orv::qrect_inside_rotated(rect, angle), expected);
}

// These tests use only strings and geometry, so no widget application is created.
QTEST_GUILESS_MAIN(tst_natural_order_and_rects)
#include "tst_natural_order_and_rects.moc"
