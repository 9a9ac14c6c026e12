/*
 * Tests widget_fold, a section whose header row holds a fold button and an optional title and
 * whose body can be hidden so that only the header shows. Most tests build a window_with_fold,
 * wait until it is exposed, click the button that fold_button finds, and then compare the outer
 * row height, widget geometry and the folded signal's argument. Row heights and signal counts are
 * checked right after a click. Geometry uses QTRY_COMPARE because widgets only move once the event
 * loop has run.
 */
#include "orv/qt/layout.h"
#include "orv/qt/properties.h"
#include "orv/qt/widget_fold.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace p = orv::qt::property;
using orv::qt::cell;
using orv::qt::layout;
using orv::qt::widget_fold;

namespace {

// Header row height given to every section here; a folded section and its outer row are expected
// to shrink to exactly this.
constexpr int header_height = 30;

QPushButton* fold_button(widget_fold& fold)
{
    // The button is found among the fold's children because widget_fold hands out no accessor for
    // it.
    return fold.findChild<QPushButton*>();
}

QList<QLabel*> titles(widget_fold& fold)
{
    // Titles are searched in the header cell's widget, the parent of header_content(), so a label
    // put into the header content would be counted too.
    return fold.header_content()->parentWidget()->findChildren<QLabel*>();
}

// A shown window whose outer layout holds a section in its first row (given
// `row_height`, 0 = shared) and a label in the second.
struct window_with_fold
{
    // With row_height 250 the section's row is fixed inside the 600-high window. With 0 it shares
    // the height with the label row, which the shared-row test expects to give 300 each.
    explicit window_with_fold(QPushButton* button = nullptr, int row_height = 250)
        : outer(new layout(&window, 1, false)), fold(new widget_fold(QStringLiteral("Details"), button, 0.5, header_height))
    {
        window.resize(400, 600);
        auto* body_text = new QLabel(QStringLiteral("body"));
        // The body gets content so that folding has something to hide.
        fold->body()->add_(cell(body_text));
        cell section(fold);
        section.row_height = row_height;
        outer->add_(section);
        below = new QLabel(QStringLiteral("below"));
        outer->add_(cell(below));
        // Showing starts the layout pass; callers must wait for exposure before checking geometry.
        window.show();
    }

    // Row 0 of the outer layout is the section's row; folding overwrites this value and unfolding
    // must put it back.
    int outer_row() const { return outer->row_heights.at(0); }

    QWidget window;
    layout* outer;
    widget_fold* fold;
    QLabel* below;
};

} // namespace

class tst_widget_fold : public QObject
{
    Q_OBJECT
private slots:
    void folding_and_unfolding_restore_the_row();
    void shared_row_is_shared_again_after_unfolding();
    void callers_button_keeps_its_text();
    void title_label_only_with_a_title();
    void header_and_body_cells();
    void body_follows_the_outer_row_height();
    void folds_itself_without_an_outer_layout();
    void nested_section_folds_at_once_data();
    void nested_section_folds_at_once();
};

void tst_widget_fold::folding_and_unfolding_restore_the_row()
{
    window_with_fold w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QPushButton* button = fold_button(*w.fold);
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("fold"));
    QTRY_COMPARE(w.fold->geometry(), QRect(0, 0, 400, 250));
    QSignalSpy folded(w.fold, &widget_fold::folded);

    // Folded, the outer row drops to 30 and the label below moves up to y = 30 with height 600 −
    // 30 = 570. The signal argument is false on folding and true on unfolding.
    button->click();
    QVERIFY(w.fold->folded_state());
    QCOMPARE(button->text(), QStringLiteral("unfold"));
    QCOMPARE(w.outer_row(), header_height);
    QCOMPARE(folded.count(), 1);
    QCOMPARE(folded.at(0).at(0).toBool(), false);
    QTRY_COMPARE(w.fold->height(), header_height);
    QTRY_COMPARE(w.below->geometry(), QRect(0, header_height, 400, 600 - header_height));

    // Unfolding restores the fixed 250, so the label goes back to y = 250 with 600 − 250 = 350
    // height.
    button->click();
    QVERIFY(!w.fold->folded_state());
    QCOMPARE(button->text(), QStringLiteral("fold"));
    QCOMPARE(w.outer_row(), 250);
    QCOMPARE(folded.count(), 2);
    QCOMPARE(folded.at(1).at(0).toBool(), true);
    QTRY_COMPARE(w.fold->height(), 250);
    QTRY_COMPARE(w.below->geometry(), QRect(0, 250, 400, 350));
}

void tst_widget_fold::shared_row_is_shared_again_after_unfolding()
{
    window_with_fold w(nullptr, 0);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QTRY_COMPARE(w.fold->height(), 300);
    fold_button(*w.fold)->click();
    QTRY_COMPARE(w.fold->height(), header_height);
    fold_button(*w.fold)->click();
    // The row must return to 0, meaning shared, rather than being frozen at the 300 it had before
    // folding.
    QCOMPARE(w.outer_row(), 0);
    QTRY_COMPARE(w.fold->height(), 300);
}

void tst_widget_fold::callers_button_keeps_its_text()
{
    // A button passed in by the caller keeps its own text instead of switching between fold and
    // unfold. It still toggles the section and is reparented into it.
    auto* own = new QPushButton(QStringLiteral("More"));
    window_with_fold w(own);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QSignalSpy folded(w.fold, &widget_fold::folded);
    own->click();
    QCOMPARE(w.outer_row(), header_height);
    own->click();
    QCOMPARE(w.outer_row(), 250);
    QCOMPARE(own->text(), QStringLiteral("More"));
    QCOMPARE(folded.count(), 2);
    QCOMPARE(own->parentWidget(), w.fold);
}

void tst_widget_fold::title_label_only_with_a_title()
{
    widget_fold titled(QStringLiteral("Options"), nullptr, 0, header_height);
    QCOMPARE(titles(titled).size(), 1);
    QCOMPARE(titles(titled).first()->text(), QStringLiteral("Options"));
    widget_fold untitled(QString(), nullptr, 0, header_height);
    QCOMPARE(titles(untitled).size(), 0);
}

void tst_widget_fold::header_and_body_cells()
{
    widget_fold fold(QStringLiteral("Options"), nullptr, 0, header_height);
    auto* main = qobject_cast<layout*>(fold.layout());
    QVERIFY(main);
    QPushButton* button = fold_button(fold);
    // Column 0 is expected to be 20 px narrower than the button's size hint.
    const int expected_column = button->sizeHint().width() - 20;
    QCOMPARE(main->column_widths.at(0), expected_column);
    QCOMPARE(main->row_heights.at(0), header_height);
    QCOMPARE(main->grid.at({0, 0}).widget(), button);
    QCOMPARE(main->grid.at({1, 0}).widget(), fold.header_content()->parentWidget());
    // Grid keys are {column, row}: the body sits at column 0, row 1 and spans both columns, so {1,
    // 1} is only a placeholder. Its height starts at 400.
    const cell& body = main->grid.at({0, 1});
    QCOMPARE(body.widget(), fold.body()->parentWidget());
    QCOMPARE(body.column_span, 2);
    QCOMPARE(body.height, 400.f);
    QCOMPARE(body.margins[2], 0.f);  // top: the body is top-aligned
    QVERIFY(main->grid.at({1, 1}).placeholder);
}

void tst_widget_fold::body_follows_the_outer_row_height()
{
    window_with_fold w;
    auto* main = qobject_cast<layout*>(w.fold->layout());
    // Until a timer has run, the body keeps its initial 400; afterwards it takes the outer row's
    // 250.
    QCOMPARE(main->grid.at({0, 1}).height, 400.f);  // before the event loop ran
    QTRY_COMPARE(main->grid.at({0, 1}).height, 250.f);

    // Folded, the body keeps the full height: only the header shows.
    fold_button(*w.fold)->click();
    // The body is not shrunk when folding, so unfolding needs no recomputation.
    QCOMPARE(main->grid.at({0, 1}).height, 250.f);
}

void tst_widget_fold::folds_itself_without_an_outer_layout()
{
    // With no outer layout to rewrite, folding resizes the widget itself: 200 → 30 → 200.
    widget_fold fold(QStringLiteral("Loose"), nullptr, 0, header_height);
    fold.resize(300, 200);
    fold.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fold));
    QSignalSpy folded(&fold, &widget_fold::folded);
    QTest::qWait(0);  // the body-height timer finds no outer row and changes nothing
    QCOMPARE(qobject_cast<layout*>(fold.layout())->grid.at({0, 1}).height, 400.f);

    fold_button(fold)->click();
    QCOMPARE(folded.count(), 1);
    QTRY_COMPARE(fold.height(), header_height);
    fold_button(fold)->click();
    QTRY_COMPARE(fold.height(), 200);
    QCOMPARE(folded.count(), 2);

    // An outer layout that is gone leaves nothing behind to resize.
    auto* holder = new QWidget;
    auto* outer = new layout(holder, 0, false);
    auto* inner = new widget_fold(QString(), nullptr, 0, header_height);
    outer->add_(cell(inner));
    // The layout is deleted before the click; folding must then only change the state and touch
    // nothing of the deleted layout.
    delete outer;
    fold_button(*inner)->click();
    QVERIFY(inner->folded_state());
    delete holder;
}

void tst_widget_fold::nested_section_folds_at_once_data()
{
    QTest::addColumn<int>("outer_row_height");
    QTest::newRow("outer row of fixed height") << 400;
    QTest::newRow("outer row shared with the next one") << 0;
}

// A section inside another section's body: the outer section keeps its size,
// so the window's resize alone never reaches the inner layout.
void tst_widget_fold::nested_section_folds_at_once()
{
    QFETCH(int, outer_row_height);
    window_with_fold w(nullptr, outer_row_height);
    auto* inner = new widget_fold(QStringLiteral("Inner"), nullptr, 0, header_height);
    cell inner_cell(inner);
    inner_cell.row_height = 200;
    w.fold->body()->add_(inner_cell);
    w.fold->body()->add_(cell(new QLabel(QStringLiteral("after the inner section"))));
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QTRY_COMPARE(inner->height(), 200);
    // Kept to prove that folding the inner section leaves the outer section's height unchanged.
    const int outer_height = w.fold->height();

    fold_button(*inner)->click();
    QVERIFY(inner->folded_state());
    QTRY_COMPARE(inner->height(), header_height);
    fold_button(*inner)->click();
    QTRY_COMPARE(inner->height(), 200);
    QCOMPARE(w.fold->height(), outer_height);
}

QTEST_MAIN(tst_widget_fold)
#include "tst_widget_fold.moc"
