/*
 * Tests orv::split and orv::qt::stylesheet. split cuts text at a separator and either passes each
 * piece to a callback as a non-owning array or returns a vector of strings. stylesheet parses
 * declarations into selectors, with top-level declarations under the empty selector name, and
 * to_string writes them back in key order, where a later duplicate key replaces an earlier one.
 * Parsing is flat: it cuts at ';' and at the first ':' without understanding braces, as several
 * rows show.
 */
#include "orv/qt/stylesheet.h"
#include "orv/split.h"

#include <QWidget>
#include <QtTest>

#include <string>
#include <vector>

using strings = std::vector<std::string>;
// Registers the vector type so that it can serve as a QTest data column.
Q_DECLARE_METATYPE(strings)

namespace {

// The pieces the callback form hands out, copied.
strings pieces_of(const std::string& text, char separator, int limit)
{
    strings pieces;
    // Pieces borrow from the text, so they are copied into std::string while the callback runs.
    orv::split(text, separator, [&pieces](orv::array<char>& piece) {
        // split hands out pieces that do not own their buffer.
        QVERIFY(!piece.owned);
        pieces.emplace_back(piece.data, size_t(piece.size));
    }, limit);
    return pieces;
}

} // namespace

class tst_stylesheet : public QObject
{
    Q_OBJECT
private slots:
    void split_callback_form_data();
    void split_callback_form();
    void split_vector_form_differs_only_on_empty_text();
    void split_frees_pieces_the_callback_owns();

    void parse_and_write_data();
    void parse_and_write();
    void later_declaration_replaces_earlier();
    void selectors_are_written_in_blocks_in_order();
    void apply_sets_and_clears_widget_sheet();
};

void tst_stylesheet::split_callback_form_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<strings>("pieces");

    QTest::newRow("empty text gives no piece") << "" << 0 << strings{};
    QTest::newRow("no separator") << "abc" << 0 << strings{"abc"};
    QTest::newRow("separators") << "a;b;c" << 0 << strings{"a", "b", "c"};
    QTest::newRow("trailing separator gives empty last piece") << "a;b;" << 0 << strings{"a", "b", ""};
    QTest::newRow("leading and doubled") << ";a;;b" << 0 << strings{"", "a", "", "b"};
    QTest::newRow("only a separator") << ";" << 0 << strings{"", ""};
    // limit caps the number of cuts: limit 1 turns a;b;c into a and b;c, and limit 2 cuts twice,
    // leaving c;d whole.
    QTest::newRow("limit 1 keeps the rest whole") << "a;b;c" << 1 << strings{"a", "b;c"};
    QTest::newRow("limit 2") << "a;b;c;d" << 2 << strings{"a", "b", "c;d"};
    QTest::newRow("limit above the count") << "a;b" << 5 << strings{"a", "b"};
    // A zero or negative limit cuts at every separator.
    QTest::newRow("negative limit means none") << "a;b;c" << -1 << strings{"a", "b", "c"};
}

void tst_stylesheet::split_callback_form()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(strings, pieces);
    QCOMPARE(pieces_of(text.toStdString(), ';', limit), pieces);
    // The vector form is compared only for non-empty text, where the two forms agree.
    if (!text.isEmpty())
        QCOMPARE(orv::split(text.toStdString(), ';', limit), pieces);
}

void tst_stylesheet::split_vector_form_differs_only_on_empty_text()
{
    // Empty text gives one empty string from the vector form but no callback at all from the
    // callback form.
    QCOMPARE(orv::split(std::string(), ';'), strings{""});
    QCOMPARE(pieces_of(std::string(), ';', 0), strings{});
}

void tst_stylesheet::split_frees_pieces_the_callback_owns()
{
    // A callback may hand the piece a buffer of its own; split frees it
    // (LeakSanitizer would report it otherwise).
    int seen = 0;
    orv::split("x:y", ':', [&seen](orv::array<char>& piece) {
        ++seen;
        char* copy = new char[size_t(piece.size) + 1];
        piece.data = copy;
        piece.owned = true;
    });
    // One callback per piece: x and y.
    QCOMPARE(seen, 2);
}

void tst_stylesheet::parse_and_write_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("written");

    QTest::newRow("empty") << "" << "";
    // Keys are written in sorted order, each followed by ';', whatever order they came in.
    QTest::newRow("keys come out in order")
        << "color:red;background:blue" << "background:blue;color:red;";
    // Only the first colon separates the key from the value.
    QTest::newRow("value keeps further colons")
        << "image:url(:/gui/combobox/arrow.png);" << "image:url(:/gui/combobox/arrow.png);";
    // 'color' has no colon, ':red' has no key and 'width:' has no value, so only height:5 is kept.
    QTest::newRow("no colon, no key or no value stores nothing")
        << "color;:red;width:;height:5" << "height:5;";
    // Blanks belong to the key, so ' color' and 'color' are separate entries, and ' color' comes
    // first because a space sorts before letters.
    QTest::newRow("blanks are kept, so keys differ")
        << "color:red; color: blue" << " color: blue;color:red;";
    QTest::newRow("comment runs into the key")
        << "/* dark */color:red;" << "/* dark */color:red;";
    // The text parses to 'QPushButton{color' with value 'red' and 'border' with value
    // '0}QLabel{color:blue}'; uppercase sorts before lowercase, so the original order survives.
    QTest::newRow("braces are not understood: flat list")
        << "QPushButton{color:red;border:0}QLabel{color:blue}"
        << "QPushButton{color:red;border:0}QLabel{color:blue};";
    // '}' has no colon and is dropped, leaving the block unclosed.
    QTest::newRow("a closing brace alone is no declaration")
        << "QLabel{color:red;}" << "QLabel{color:red;";
    // 'a{b{c' gets the value 'd}}' and sorts before 'e'.
    QTest::newRow("nested braces stay inside values")
        << "a{b{c:d}};e:f" << "a{b{c:d}};e:f;";
}

void tst_stylesheet::parse_and_write()
{
    QFETCH(QString, sheet);
    QFETCH(QString, written);
    const orv::qt::stylesheet model(sheet);
    QCOMPARE(QString::fromStdString(model.to_string()), written);
}

void tst_stylesheet::later_declaration_replaces_earlier()
{
    orv::qt::stylesheet model(QStringLiteral("color:red;border:1px solid black;"));
    // Top-level declarations are stored under the empty selector name.
    QCOMPARE(model.selectors.at("").at("color"), std::string("red"));
    // set parses more text into the same model, and blue replaces red under the same key instead
    // of adding an entry.
    model.set("color:blue;");
    QCOMPARE(model.selectors.size(), size_t(1));
    QCOMPARE(model.selectors.at("").size(), size_t(2));
    QCOMPARE(model.to_string(), std::string("border:1px solid black;color:blue;"));

    // A widget's sheet followed by new text, as the grid layout merges them.
    const QString merged = QString::fromStdString(
        orv::qt::stylesheet(QStringLiteral("color:red;font-size:12px;") + QStringLiteral("color:blue"))
            .to_string());
    QCOMPARE(merged, QStringLiteral("color:blue;font-size:12px;"));
}

void tst_stylesheet::selectors_are_written_in_blocks_in_order()
{
    orv::qt::stylesheet model(QStringLiteral("color:white;"));
    model.selectors["QPushButton:hover"]["color"] = "red";
    model.selectors["QLabel"]["border"] = "0";
    model.selectors["QLabel"]["background"] = "none";
    model.selectors["QToolTip"];  // no declarations: written as nothing
    // The empty selector's declarations come first without braces, then each named selector in
    // name order as a block ending in a newline; QToolTip has no declarations and is skipped.
    QCOMPARE(model.to_string(),
             std::string("color:white;QLabel{background:none;border:0;}\nQPushButton:hover{color:red;}\n"));
}

void tst_stylesheet::apply_sets_and_clears_widget_sheet()
{
    QWidget widget;
    orv::qt::stylesheet(QStringLiteral("color:red;color:green")).apply(&widget);
    QCOMPARE(widget.styleSheet(), QStringLiteral("color:green;"));
    // An empty model clears the widget's sheet to an empty string.
    orv::qt::stylesheet().apply(&widget);
    QCOMPARE(widget.styleSheet(), QString());

    // Text that is not ASCII survives the round trip.
    orv::qt::stylesheet(QStringLiteral("font-family:Überschrift")).apply(&widget);
    QCOMPARE(widget.styleSheet(), QStringLiteral("font-family:Überschrift;"));
}

QTEST_MAIN(tst_stylesheet)
#include "tst_stylesheet.moc"
