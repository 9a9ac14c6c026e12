/*
 * Tests orv::qt::layout, a grid whose cells (orv::qt::cell) hold a widget plus margins, paddings,
 * spans, fixed sizes and a background widget. Cells are placed either by a cursor that wraps by
 * row or by column, or at explicit positions. recalc_spannings turns covered cells into
 * placeholders and fills gaps with empty cells. setGeometry places each widget from column_widths
 * and row_heights, where 0 means an equal share of the free space. The static
 * layout::widgets_in_cells maps each widget to its cell across all layouts, and
 * layout::current_cell names the clicked cell, so several tests check that both stay consistent
 * when widgets or layouts are deleted.
 */
#include "orv/exception.h"
#include "orv/qt/layout.h"
#include "orv/qt/properties.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <vector>

namespace p = orv::qt::property;
using orv::qt::cell;
using orv::qt::layout;

using positions = QVector<QPoint>;
using sizes = std::vector<int>;
Q_DECLARE_METATYPE(sizes)

namespace {

// A parent of known size with a layout on it. The parent stays hidden, so
// geometry passes run only when a test calls setGeometry().
struct fixture
{
    // wrap 0 means the cursor never wraps. vertical makes the cursor fill columns instead of rows.
    explicit fixture(int wrap = 0, bool vertical = false, QSize size = QSize(300, 200))
        : grid(new layout(&parent, wrap, vertical))
    {
        parent.resize(size);
    }

    // Adds a cell with no position, so the layout's cursor chooses it.
    QLabel* add_auto(bool newline = false, int column_span = 1)
    {
        auto* label = new QLabel;
        cell c(label);
        c.newline = newline;
        c.column_span = column_span;
        grid->add_(c);
        return label;
    }

    // The tests expect placement to use the parent's size, so an empty rectangle is enough to
    // trigger a pass.
    void lay_out() { grid->setGeometry(QRect()); }

    QPoint position_of(QWidget* w) const
    {
        // at() throws if the widget is in no cell, which makes a lost record fail the test.
        const cell* c = layout::widgets_in_cells.at(w);
        return QPoint(c->column, c->row);
    }

    QWidget parent;
    layout* grid;
};

} // namespace

class tst_grid_layout : public QObject
{
    Q_OBJECT
private slots:
    void cursor_fills_cells_data();
    void cursor_fills_cells();
    void span_leaves_placeholders_the_cursor_skips();
    void explicit_cell_inside_a_span_is_covered();
    void gaps_are_filled_with_empty_cells();

    void geometry_of_a_cell_data();
    void geometry_of_a_cell();
    void empty_cells_take_no_room_along_the_row();
    void background_covers_cell_with_paddings();
    void widgets_are_adopted_by_the_parent();
    void repeated_passes_stop_until_the_size_changes();

    void size_hints();
    void items_are_cells_in_row_order();
    void add_item_is_refused();

    void property_ids_follow_creation_order();
    void properties_apply_in_order();
    void properties_act_on_widget_and_background();
    void cell_sizes_are_given_to_row_and_column_when_added();

    void resize_row_lays_out_the_window_again();
    void resize_row_column_needs_both_to_change();
    void click_callback_sees_its_cell();
    void destroyed_layout_leaves_no_cell_records();
    void deleted_widget_leaves_its_cell();
    void deleted_widget_leaves_every_cell();
    void deleted_widget_before_the_layout_is_installed();
    void covered_widget_leaves_no_record();
};

void tst_grid_layout::cursor_fills_cells_data()
{
    QTest::addColumn<int>("wrap");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("newline_after");  // index of the cell with newline, -1 none
    QTest::addColumn<positions>("expected");

    // wrap 2 along rows: after two cells the cursor moves to column 0 of the next row.
    QTest::newRow("rows of two") << 2 << false << -1
                                 << positions{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}};
    QTest::newRow("columns of two") << 2 << true << -1
                                    << positions{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}};
    QTest::newRow("never wraps") << 0 << false << -1
                                 << positions{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    QTest::newRow("newline ends the row") << 0 << false << 1
                                          << positions{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}};
    QTest::newRow("newline ends the column") << 0 << true << 1
                                             << positions{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}};
    // The newline and the wrap fall on the same cell, yet the cursor advances only one row: the
    // fifth cell lands at row 2, not row 3.
    QTest::newRow("newline right at a wrap") << 2 << false << 1
                                             << positions{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}};
}

void tst_grid_layout::cursor_fills_cells()
{
    QFETCH(int, wrap);
    QFETCH(bool, vertical);
    QFETCH(int, newline_after);
    QFETCH(positions, expected);

    fixture f(wrap, vertical);
    positions placed;
    for (int i = 0; i < expected.size(); ++i) {
        placed << f.position_of(f.add_auto(i == newline_after));
    }
    QCOMPARE(placed, expected);
}

void tst_grid_layout::span_leaves_placeholders_the_cursor_skips()
{
    fixture f;
    f.add_auto(false, 2);
    // The span's second column becomes a placeholder as soon as the cell is added, and count()
    // includes it.
    QVERIFY(f.grid->grid.at({1, 0}).placeholder);
    QCOMPARE(f.position_of(f.add_auto()), QPoint(2, 0));
    QCOMPARE(f.grid->count(), 3);
}

void tst_grid_layout::explicit_cell_inside_a_span_is_covered()
{
    fixture f(0, false, QSize(300, 100));
    auto* tall = new QLabel;
    cell c(tall);
    c.row_span = 2;
    f.grid->add_(c, 0, 0);
    auto* hidden_under = new QLabel;
    // The fourth argument skips the span recalculation, so the cell still holds its widget until
    // recalc_spannings runs.
    f.grid->add_(cell(hidden_under), 0, 1, true);  // no recalculation yet
    QVERIFY(!f.grid->grid.at({0, 1}).placeholder);
    f.grid->recalc_spannings();
    QVERIFY(f.grid->grid.at({0, 1}).placeholder);
    QCOMPARE(f.grid->grid.at({0, 1}).widget(), nullptr);

    hidden_under->setGeometry(1, 2, 3, 4);
    f.lay_out();
    // The covered widget is no longer positioned, so the geometry set by hand survives the pass.
    QCOMPARE(hidden_under->geometry(), QRect(1, 2, 3, 4));  // no longer laid out
    // Two shared rows of 50 each are spanned, giving the full 100.
    QCOMPARE(tall->geometry(), QRect(0, 0, 300, 100));      // both shared rows
}

void tst_grid_layout::gaps_are_filled_with_empty_cells()
{
    fixture f;
    f.grid->add(new QLabel, 2, 1);
    // An explicit cell far from the origin does not grow the grid until recalc_spannings fills the
    // 3 × 2 rectangle with empty cells.
    QCOMPARE(f.grid->grid.size(), size_t(1));  // the grid grows after the recalculation
    f.grid->recalc_spannings();
    QCOMPARE(f.grid->grid.size(), size_t(6));
    QCOMPARE(f.grid->count(), 1);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
            QCOMPARE(f.grid->grid.at({x, y}).isEmpty(), !(x == 2 && y == 1));
    // Empty cells count as free: automatic cells overwrite them.
    QCOMPARE(f.position_of(f.add_auto()), QPoint(0, 0));
    QCOMPARE(f.position_of(f.add_auto()), QPoint(1, 0));
    QCOMPARE(f.grid->grid.size(), size_t(6));
}

void tst_grid_layout::geometry_of_a_cell_data()
{
    QTest::addColumn<sizes>("columns");
    QTest::addColumn<sizes>("rows");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("column_span");
    QTest::addColumn<QSizeF>("fixed");          // width, height; -1 stretches
    QTest::addColumn<QRectF>("margins");        // left, top, right, bottom as x, y, width, height; -1 unset
    QTest::addColumn<QRectF>("paddings");
    QTest::addColumn<QRect>("expected");

    const QSizeF stretch(-1, -1);
    const QRectF unset(-1, -1, -1, -1);
    const QRectF none(0, 0, 0, 0);

    // Parent 300 x 200 throughout.
    QTest::newRow("one shared cell fills the parent")
        << sizes{0} << sizes{0} << QPoint(0, 0) << 1 << stretch << unset << none << QRect(0, 0, 300, 200);
    // Three columns, the first 100 fixed, so the two shared ones get (300 − 100) / 2 = 100 each.
    // The span starts at x 100 and is 200 wide. Then left margin 5 and left padding 3 move x to
    // 108, and width 200 − 5 − 7 − 3 − 4 = 186. Vertically y = 2 + 1 and height 200 − 2 − 4 − 1 −
    // 2 = 191.
    QTest::newRow("span over shared columns, less margins and paddings")
        << sizes{100, 0, 0} << sizes{0} << QPoint(1, 0) << 2 << stretch << QRectF(5, 2, 7, 4)
        << QRectF(3, 1, 4, 2) << QRect(100 + 5 + 3, 2 + 1, 200 - 5 - 7 - 3 - 4, 200 - 2 - 4 - 1 - 2);
    // 200 − 50 leaves 150 for two shared rows of 75. Row 2 starts at 50 + 75 = 125.
    QTest::newRow("shared rows split the free height")
        << sizes{0} << sizes{50, 0, 0} << QPoint(0, 2) << 1 << stretch << unset << none << QRect(0, 125, 300, 75);
    // Column 0 is 200 wide. With no margin on either side, the 50-wide widget is centred at (200 −
    // 50) / 2 = 75.
    QTest::newRow("fixed width centred without margins")
        << sizes{200, 0} << sizes{0} << QPoint(0, 0) << 1 << QSizeF(50, -1) << unset << none
        << QRect(75, 0, 50, 200);
    // 200 − 10 − 50 = 140: the widget sits against the right margin.
    QTest::newRow("fixed width with only a right margin sits right")
        << sizes{200, 0} << sizes{0} << QPoint(0, 0) << 1 << QSizeF(50, -1) << QRectF(-1, -1, 10, -1) << none
        << QRect(140, 0, 50, 200);
    QTest::newRow("fixed width with only a left margin sits left")
        << sizes{200, 0} << sizes{0} << QPoint(0, 0) << 1 << QSizeF(50, -1) << QRectF(10, -1, -1, -1) << none
        << QRect(10, 0, 50, 200);
    // With margins on both sides, the fixed-width widget sits at the cell's start, at 0, not after
    // the left margin.
    QTest::newRow("fixed width with both margins sits at the cell's start")
        << sizes{200, 0} << sizes{0} << QPoint(0, 0) << 1 << QSizeF(50, -1) << QRectF(10, -1, 10, -1) << none
        << QRect(0, 0, 50, 200);
    QTest::newRow("fixed height top-aligned by a top margin of 0")
        << sizes{0} << sizes{0} << QPoint(0, 0) << 1 << QSizeF(-1, 40) << QRectF(-1, 0, -1, -1) << none
        << QRect(0, 0, 300, 40);
    // 200 − 5 − 40 = 155.
    QTest::newRow("fixed height bottom-aligned")
        << sizes{0} << sizes{0} << QPoint(0, 0) << 1 << QSizeF(-1, 40) << QRectF(-1, -1, -1, 5) << none
        << QRect(0, 155, 300, 40);
    // Left and right margins of 200 leave 300 − 400. The width is clamped to 0 at x 200 instead of
    // going negative.
    QTest::newRow("margins larger than the cell give size 0")
        << sizes{0} << sizes{0} << QPoint(0, 0) << 1 << stretch << QRectF(200, 0, 200, 0) << none
        << QRect(200, 0, 0, 200);
    // 300 / 7 = 42.86, so each of the seven shared columns is 42 wide.
    QTest::newRow("fractional shares are truncated")
        << sizes{0, 0, 0, 0, 0, 0, 0} << sizes{0} << QPoint(0, 0) << 1 << stretch << unset << none
        << QRect(0, 0, 42, 200);
    // The span covers 400 + 0, yet the expected width stays at the parent's 300.
    QTest::newRow("fixed columns wider than the parent squeeze shared ones to nothing")
        << sizes{400, 0} << sizes{0} << QPoint(0, 0) << 2 << stretch << unset << none
        << QRect(0, 0, 300, 200);
}

void tst_grid_layout::geometry_of_a_cell()
{
    QFETCH(sizes, columns);
    QFETCH(sizes, rows);
    QFETCH(QPoint, at);
    QFETCH(int, column_span);
    QFETCH(QSizeF, fixed);
    QFETCH(QRectF, margins);
    QFETCH(QRectF, paddings);
    QFETCH(QRect, expected);

    fixture f;
    // Widgets in the columns before, so that the row's position reaches the cell.
    for (int x = 0; x < at.x(); ++x)
        f.grid->add(new QLabel, unsigned(x), unsigned(at.y()));
    auto* label = new QLabel;
    cell c(label);
    c.column_span = column_span;
    c.width = float(fixed.width());
    c.height = float(fixed.height());
    // Index order of cell::margins and cell::paddings: left, right, top, bottom. This differs from
    // the order in which the margins and paddings QRectF columns pack their sides.
    enum { left, right, top, bottom };
    c.margins[left] = float(margins.x());
    c.margins[top] = float(margins.y());
    c.margins[right] = float(margins.width());
    c.margins[bottom] = float(margins.height());
    c.paddings[left] = float(paddings.x());
    c.paddings[top] = float(paddings.y());
    c.paddings[right] = float(paddings.width());
    c.paddings[bottom] = float(paddings.height());
    f.grid->add_(c, unsigned(at.x()), unsigned(at.y()));
    // Set after add_, which does not touch these lists for an explicit position, so the data row
    // alone decides the sizes.
    f.grid->column_widths = columns;
    f.grid->row_heights = rows;
    f.grid->recalc_spannings();
    f.lay_out();

    QCOMPARE(label->geometry(), expected);
    // The layout pins the widget to its size by setting both minimum and maximum.
    QCOMPARE(label->minimumSize(), expected.size());
    QCOMPARE(label->maximumSize(), expected.size());
}

void tst_grid_layout::empty_cells_take_no_room_along_the_row()
{
    fixture f;
    f.grid->column_widths = {100, 0};
    f.grid->row_heights = {50, 0};
    auto* second = new QLabel;
    f.grid->add(second, 1, 0);
    auto* below = new QLabel;
    f.grid->add(below, 0, 1);
    auto* beside = new QLabel;
    f.grid->add(beside, 1, 1);
    f.lay_out();
    // Column 0 is 100 fixed, but the empty cell in front takes no room, so the widget starts at 0
    // and gets the shared column's 300 − 100 = 200.
    QCOMPARE(second->geometry(), QRect(0, 0, 200, 50));   // (0,0) is empty: no room taken
    QCOMPARE(below->geometry(), QRect(0, 50, 100, 150));  // rows always take their height
    QCOMPARE(beside->geometry(), QRect(100, 50, 200, 150));
}

void tst_grid_layout::background_covers_cell_with_paddings()
{
    fixture f;
    auto* label = new QLabel;
    cell c(label);
    c.padding(10);
    c.margins[0] = 5;  // left
    c.offset_x = 3;
    c.offset_y = -2;
    f.grid->add_(c, 0, 0);
    f.lay_out();
    QWidget* background = f.grid->grid.at({0, 0}).background();
    // x = margin 5 + padding 10 + offset 3 = 18, y = padding 10 + offset −2 = 8. The paddings are
    // subtracted from the size on both sides.
    QCOMPARE(label->geometry(), QRect(5 + 10 + 3, 10 - 2, 300 - 5 - 20, 200 - 20));
    // The background spans the paddings but not the margins: x starts after the left margin of 5.
    QCOMPARE(background->geometry(), QRect(5, 0, 300 - 5, 200));  // the offset moves the widget only
    QCOMPARE(background->parentWidget(), &f.parent);
}

void tst_grid_layout::widgets_are_adopted_by_the_parent()
{
    // Filled before it is installed, as the foldable section does.
    auto* loose = new layout(2, false);
    auto* label = new QLabel(QStringLiteral("text"));
    loose->add_(cell(label));
    // A layout with no parent holds the widget without reparenting it. setLayout then hands it to
    // the window.
    QCOMPARE(label->parentWidget(), nullptr);

    QWidget window;
    window.resize(200, 100);
    window.setLayout(loose);
    QCOMPARE(label->parentWidget(), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(label->geometry(), QRect(0, 0, 200, 100));
    QVERIFY(label->isVisible());
    // The cell's background is reparented together with the widget.
    QVERIFY(loose->grid.at({0, 0}).background()->parentWidget() == &window);

    // Added while the window shows: reparented and shown at once.
    auto* later = new QLabel(QStringLiteral("later"));
    loose->add_(cell(later));
    // When the owner is already visible, adding a widget reparents and shows it immediately.
    QCOMPARE(later->parentWidget(), &window);
    QVERIFY(later->isVisible());
}

void tst_grid_layout::repeated_passes_stop_until_the_size_changes()
{
    fixture f;
    auto* label = new QLabel;
    f.grid->add_(cell(label));
    // Each of five passes at the same parent size puts the geometry back.
    for (int pass = 0; pass < 5; ++pass) {
        label->setGeometry(1, 1, 1, 1);
        f.lay_out();
        QCOMPARE(label->geometry(), QRect(0, 0, 300, 200));
    }
    label->setFixedSize(1, 1);
    label->move(1, 1);
    // The test expects this pass to leave the widget alone, so passes stop repeating while the
    // size is unchanged.
    f.lay_out();  // sixth pass at the same size
    QCOMPARE(label->geometry(), QRect(1, 1, 1, 1));

    f.parent.resize(120, 80);
    // A new parent size makes passes run again.
    f.lay_out();
    QCOMPARE(label->geometry(), QRect(0, 0, 120, 80));
}

void tst_grid_layout::size_hints()
{
    fixture f;
    QCOMPARE(f.grid->minimumSize(), QSize(0, 0));
    f.grid->column_widths = {100, 0};
    f.grid->row_heights = {0, 0, 30};
    // The fixed sizes add up as they are, and each shared column or row adds 20: 100 + 20 = 120
    // wide and 30 + 2 × 20 = 70 high.
    QCOMPARE(f.grid->sizeHint(), QSize(120, 70));
    // The minimum counts only fixed sizes: 100 and 30.
    QCOMPARE(f.grid->minimumSize(), QSize(100, 30));
    QCOMPARE(f.grid->expandingDirections(), Qt::Horizontal | Qt::Vertical);
}

void tst_grid_layout::items_are_cells_in_row_order()
{
    // With wrap 2 and vertical, the four cells go to (0,0), (0,1), (1,0) and (1,1). The wide cell
    // at (0,2) leaves a placeholder at (1,2).
    fixture f(2, true);  // filled down columns, listed along rows
    QVector<QWidget*> added;
    for (int i = 0; i < 4; ++i)
        added << f.add_auto();
    cell wide(new QLabel);
    wide.column_span = 2;
    f.grid->add_(wide, 0, 2);
    added << wide.widget();

    QCOMPARE(f.grid->count(), 6);  // five widgets and one placeholder
    // itemAt walks row by row, so the column-filled order 0,1,2,3 is read back as 0,2,1,3. The
    // placeholder has no widget.
    const QVector<QWidget*> expected{added[0], added[2], added[1], added[3], added[4], nullptr};
    for (int i = 0; i < f.grid->count(); ++i)
        QCOMPARE(f.grid->itemAt(i)->widget(), expected[i]);
    QVERIFY(!f.grid->itemAt(5)->isEmpty());  // placeholders count as occupied
    QCOMPARE(f.grid->itemAt(-1), nullptr);
    QCOMPARE(f.grid->itemAt(f.grid->count()), nullptr);
    // takeAt never hands out an item, so Qt cannot remove cells behind the layout's back.
    QCOMPARE(f.grid->takeAt(0), nullptr);
    QCOMPARE(f.grid->takeAt(-1), nullptr);
}

void tst_grid_layout::add_item_is_refused()
{
    fixture f;
    QLabel label;
    try {
        // Qt's own add methods throw orv::exception, so every cell has to go through add().
        f.grid->addWidget(&label);
        QFAIL("addWidget was accepted");
    } catch (const orv::exception& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("This layout works different. Use add() instead."));
    }
    QCOMPARE(f.grid->count(), 0);
}

void tst_grid_layout::property_ids_follow_creation_order()
{
    // The type ids are fixed numbers that follow the order in which the properties are created, so
    // reordering or inserting a property changes them.
    QCOMPARE(p::margin.type, 0);
    QCOMPARE(p::size.type, 12);
    QCOMPARE(p::style_sheet.type, 13);
    QCOMPARE(p::row_height.type, 16);
    QCOMPARE(p::widget_size_as_cell_column_width.type, 28);
    // Comparing a property value with its property type tells whether the value is of that kind.
    QVERIFY(&p::margin == p::margin);
    QVERIFY(!(&p::margin == p::padding));
}

void tst_grid_layout::properties_apply_in_order()
{
    cell c;
    // The comma operator joins properties into one list that is applied left to right. margin(1,
    // 2, 3, 4) is read as top, right, bottom, left, and margin_top(9) then overrides top.
    c.apply_properties((p::margin(1, 2, 3, 4), p::margin_top(9)));
    QCOMPARE(c.margins[0], 4.f);  // left
    QCOMPARE(c.margins[1], 2.f);  // right
    QCOMPARE(c.margins[2], 9.f);  // top
    QCOMPARE(c.margins[3], 3.f);  // bottom

    // Separate arguments are joined in argument order, flags included.
    c.apply_properties(p::padding(1, 2, 3, 4), p::newline, (p::padding_left(7), p::row_span(3)));
    // padding(1, 2, 3, 4) follows the same top, right, bottom, left order, and the later
    // padding_left(7) replaces the 4.
    QCOMPARE(c.paddings[0], 7.f);
    QCOMPARE(c.paddings[1], 2.f);
    QCOMPARE(c.paddings[2], 1.f);
    QCOMPARE(c.paddings[3], 3.f);
    QVERIFY(c.newline);
    QCOMPARE(c.row_span, 3);

    // A property of another kind is ignored.
    orv::property_type<int> unknown;
    // An unknown property type and an empty property vector leave the cell unchanged.
    c.apply_properties(unknown(5), orv::make_property_vector());
    QCOMPARE(c.row_span, 3);
}

void tst_grid_layout::properties_act_on_widget_and_background()
{
    auto* label = new QLabel;
    label->setStyleSheet(QStringLiteral("color:red;border:0;"));
    label->resize(33, 44);
    cell c(label);
    c.apply_properties(p::style_sheet(QStringLiteral("color:blue;")), p::widget_size_as_cell_column_width,
                       p::background_style_sheet(QStringLiteral("background-color:red;")),
                       p::background_disable, p::disable, p::hide, p::offset(4, 5));
    // The new style sheet is merged by key: color is replaced and moved to the end, while border:0
    // is kept.
    QCOMPARE(label->styleSheet(), QStringLiteral("border:0;color:blue;"));
    QCOMPARE(c.width, 33.f);
    QCOMPARE(c.height, 44.f);
    // widget_size_as_cell_column_width copies the widget's current 33 × 44 into the cell's width
    // and height, and its width into cell_column_width.
    QCOMPARE(c.cell_column_width, 33);
    QCOMPARE(c.background()->styleSheet(),
             QStringLiteral("background-color:red;background-color:none;background-image:none;"));
    QVERIFY(!label->isEnabled());
    QVERIFY(label->isHidden());
    QCOMPARE(c.offset_x, 4);
    QCOMPARE(c.offset_y, 5);

    c.apply_properties(p::size(20, 10));
    // size fixes the widget by setting equal minimum and maximum sizes.
    QCOMPARE(label->minimumSize(), QSize(20, 10));
    QCOMPARE(label->maximumSize(), QSize(20, 10));

    // Without a widget the widget effects do nothing.
    cell empty;
    empty.apply_properties(p::size(20, 10), p::hide, p::style_sheet(QStringLiteral("color:red")));
    // With no widget, the cell still records the size.
    QCOMPARE(empty.width, 20.f);

    // A hidden widget stays hidden when the layout adopts it.
    QWidget parent;
    auto* grid = new layout(&parent, 0, false);
    grid->add_(c);
    QCOMPARE(label->parentWidget(), &parent);
    // Adoption shows a widget only if it was not hidden explicitly.
    QVERIFY(label->isHidden());
}

void tst_grid_layout::cell_sizes_are_given_to_row_and_column_when_added()
{
    fixture f(2);
    auto* button = new QPushButton;
    // With wrap 2, the button goes to (0,0) and the layout to (1,0). Each automatic cell writes
    // its column_width and row_height into its column and row.
    f.grid->add(button, nullptr, (p::column_width(80), p::row_height(30)));
    f.grid->add(new QVBoxLayout, p::column_width(60));
    QCOMPARE(f.grid->column_widths, (sizes{80, 60}));
    QCOMPARE(f.grid->row_heights, (sizes{30}));

    // An explicit position applies neither.
    cell c(new QLabel);
    c.row_height = 99;
    f.grid->add_(c, 0, 1);
    // For an explicit position, row_heights only grows to cover row 1, with a shared 0, and the
    // cell's 99 is ignored.
    QCOMPARE(f.grid->row_heights, (sizes{30, 0}));
}

void tst_grid_layout::resize_row_lays_out_the_window_again()
{
    QWidget window;
    window.resize(200, 300);
    auto* grid = new layout(&window, 1, false);
    auto* top = new QLabel;
    auto* bottom = new QLabel;
    grid->add_(cell(top));
    grid->add_(cell(bottom));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // wrap 1 stacks the two labels. Two shared rows split the window's 300 into 150 each.
    QTRY_COMPARE(top->geometry(), QRect(0, 0, 200, 150));

    // resize_row writes the row height and lays the window out again without resizing it, so the
    // bottom row gets 300 − 40 = 260.
    layout::widgets_in_cells.at(top)->resize_row(40, 0.f);
    QCOMPARE(grid->row_heights, (sizes{40, 0}));
    QTRY_COMPARE(top->geometry(), QRect(0, 0, 200, 40));
    QTRY_COMPARE(bottom->geometry(), QRect(0, 40, 200, 260));
    QCOMPARE(window.size(), QSize(200, 300));

    layout::widgets_in_cells.at(bottom)->resize_column(120, 0.f);
    QTRY_COMPARE(bottom->geometry(), QRect(0, 40, 120, 260));
}

void tst_grid_layout::resize_row_column_needs_both_to_change()
{
    QWidget window;
    window.resize(200, 200);
    auto* grid = new layout(&window, 0, false);
    grid->add_(cell(new QLabel));
    cell* c = &grid->grid.at({0, 0});
    grid->column_widths = {50};
    grid->row_heights = {60};

    // resize_row_column changes nothing unless both the width and the height differ from the
    // current values.
    c->resize_row_column(70, 60, 0.f);  // new width, current height
    QCOMPARE(grid->column_widths, (sizes{50}));
    c->resize_row_column(50, 80, 0.f);  // current width, new height
    QCOMPARE(grid->row_heights, (sizes{60}));
    c->resize_row_column(70, 80, 0.f);
    QCOMPARE(grid->column_widths, (sizes{70}));
    QCOMPARE(grid->row_heights, (sizes{80}));

    // A cell in no installed layout has no window to lay out: nothing happens.
    cell loose;
    // A default cell has no owner, so these calls do nothing.
    loose.resize_row(10, 0.f);
    loose.resize_column(10, 0.f);
}

void tst_grid_layout::click_callback_sees_its_cell()
{
    fixture f(2);
    auto* first = new QPushButton;
    auto* second = new QPushButton;
    QVector<QPoint> clicked_cells;
    const auto record = [&clicked_cells] {
        // layout::current_cell points at the clicked widget's cell while its callback runs.
        clicked_cells << QPoint(layout::current_cell->column, layout::current_cell->row);
    };
    // With wrap 2, first goes to (0,0), the unconnected button to (1,0) and second to (0,1).
    f.grid->add(first, record);
    f.grid->add(new QPushButton, nullptr);  // no callback: not connected
    f.grid->add(second, record);
    second->click();
    first->click();
    QCOMPARE(clicked_cells, (QVector<QPoint>{{0, 1}, {0, 0}}));
}

void tst_grid_layout::destroyed_layout_leaves_no_cell_records()
{
    auto* keep_parent = new QWidget;
    auto* kept = new QLabel;
    auto* kept_grid = new layout(keep_parent, 0, false);
    kept_grid->add_(cell(kept));

    QPointer<QPushButton> button;
    {
        QWidget parent;
        auto* grid = new layout(&parent, 0, false);
        button = new QPushButton;
        // The callback is empty, but the click still sets current_cell, which the layout's
        // destruction must clear.
        grid->add(button.data(), [] {});
        button->click();
        QVERIFY(layout::current_cell != nullptr);
        QVERIFY(layout::widgets_in_cells.count(button.data()) == 1);
    }
    // The parent went out of scope and took the layout and the button with it.
    QVERIFY(button.isNull());
    QCOMPARE(layout::current_cell, nullptr);
    // Records are shared by all layouts. After the destruction, only the kept layout's cells may
    // remain.
    for (const auto& entry : layout::widgets_in_cells)
        QVERIFY(entry.second->owner == kept_grid);
    QCOMPARE(layout::widgets_in_cells.at(kept)->owner, kept_grid);
    delete keep_parent;
    // Deleting the last parent leaves no records behind.
    QVERIFY(layout::widgets_in_cells.empty());
}

void tst_grid_layout::deleted_widget_leaves_its_cell()
{
    fixture f;
    auto* doomed = new QLabel;
    auto* stays = new QLabel;
    f.grid->add_(cell(doomed));
    f.grid->add_(cell(stays));
    delete doomed;
    // Deleting a widget empties its cell and drops its record, so later passes cannot reach the
    // freed widget.
    QCOMPARE(f.grid->grid.at({0, 0}).widget(), nullptr);
    QCOMPARE(layout::widgets_in_cells.count(doomed), size_t(0));
    QCOMPARE(f.grid->count(), 1);
    f.lay_out();  // must not touch the deleted widget
    // The emptied cell still keeps its column, so two shared columns of 150 remain. Being empty,
    // it takes no room, so stays starts at x 0.
    QCOMPARE(stays->geometry(), QRect(0, 0, 150, 200));
}

void tst_grid_layout::deleted_widget_leaves_every_cell()
{
    fixture f;
    auto* twice = new QLabel;
    auto* stays = new QLabel;
    f.grid->add(twice, 0, 0);
    f.grid->add(twice, 1, 0);
    f.grid->add(stays, 2, 0);
    delete twice;
    f.lay_out();  // must not touch the deleted widget
    // Three shared columns give 100. Both cells that held the deleted widget are empty and take no
    // room.
    QCOMPARE(stays->geometry(), QRect(0, 0, 100, 200));
    QCOMPARE(f.grid->grid.at({0, 0}).widget(), nullptr);
    QCOMPARE(f.grid->grid.at({1, 0}).widget(), nullptr);
    QCOMPARE(layout::widgets_in_cells.count(twice), size_t(0));
    QCOMPARE(f.grid->count(), 1);
}

// The usual order: a layout made without a parent, filled, then installed.
void tst_grid_layout::deleted_widget_before_the_layout_is_installed()
{
    {
        // No parent: the layout has only wrap and vertical settings until setLayout installs it.
        auto* grid = new layout(0, false);
        auto* early = new QLabel;
        auto* stays = new QLabel;
        grid->add_(cell(early));
        grid->add_(cell(stays));
        delete early;
        QWidget parent;
        // Installing reparents the surviving widgets, so the deleted one must already have left
        // its cell.
        parent.setLayout(grid);  // must not touch the deleted widget
        QCOMPARE(grid->grid.at({0, 0}).widget(), nullptr);
        QCOMPARE(grid->count(), 1);
        QCOMPARE(stays->parentWidget(), &parent);
    }
    {
        // One widget in an installed and in a waiting layout.
        QWidget installed_parent;
        auto* installed = new layout(&installed_parent, 0, false);
        auto* waiting = new layout(0, false);
        auto* shared = new QLabel;
        installed->add_(cell(shared));
        // The widget sits in two layouts at once. Deleting it must clear the cell in each of them.
        waiting->add_(cell(shared));
        delete shared;
        QWidget later_parent;
        later_parent.setLayout(waiting);
        QCOMPARE(installed->grid.at({0, 0}).widget(), nullptr);
        QCOMPARE(waiting->grid.at({0, 0}).widget(), nullptr);
        QCOMPARE(waiting->count(), 0);
    }
}

// A widget whose cell another cell's span covers is in no cell any more;
// its record must not stay behind for a later widget at the same address.
void tst_grid_layout::covered_widget_leaves_no_record()
{
    fixture f;
    auto* covered = new QLabel;
    f.grid->add(covered, 0, 1);
    QCOMPARE(layout::widgets_in_cells.count(covered), size_t(1));
    cell tall(new QLabel);
    tall.row_span = 2;
    f.grid->add_(tall, 0, 0);
    // Adding the spanning cell turns (0,1) into a placeholder right away, and the covered widget's
    // record goes with it.
    QVERIFY(f.grid->grid.at({0, 1}).placeholder);
    QCOMPARE(layout::widgets_in_cells.count(covered), size_t(0));

    // Deleted while covered, or after its layout let it go.
    auto* let_go = new QLabel;
    f.grid->add(let_go, 1, 1);
    // A second widget at the same position replaces let_go, whose record is dropped.
    f.grid->add(new QLabel, 1, 1);
    QCOMPARE(layout::widgets_in_cells.count(let_go), size_t(0));
    delete covered;
    delete let_go;
    // Deleting widgets that are no longer in any cell must leave every remaining record pointing
    // at a cell that still holds its own widget.
    for (const auto& entry : layout::widgets_in_cells)
        QCOMPARE(entry.second->widget(), entry.first);
}

QTEST_MAIN(tst_grid_layout)
#include "tst_grid_layout.moc"
