// The list of the failed-files question over the main window on an 800x600
// screen (the offscreen platform's): with forty failed files it shows the
// first eight whole, and every line, long reasons and paths included, wraps
// at the list's width instead of running under a scroll bar at the right
// edge.
#include "app/failed_files_list.h"
#include "app/failed_files_question.h"
#include "app/mainwindow.h"
#include "support/main_window_driver.h"
#include "support/main_window_test_main.h"
#include "support/modal_answerer.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

// Registers failed_file with Qt's meta-type system, so that QList<failed_file> can be a column of
// the data-driven test below.
Q_DECLARE_METATYPE(failed_file)

namespace {

// A one-line reason with no path in it. In the "no answer" row it is expected to fit the view
// unwrapped, since wraps is false there.
const QString no_answer = QStringLiteral(
    "ExifTool gave no answer within 60 seconds; the file may have been changed all the same.");
// A one-line reason that ends in a full path. It is still expected to fit the list's width, since
// wraps is false in its row.
const QString not_valid = QStringLiteral(
    "Error: Not a valid JPG (looks more like a PNG) - /home/someone/Pictures/2019/Holiday/IMG_0001.JPG");
// A reason of two lines joined by a line break. In few_files_need_no_scrolling, two such files
// make six blocks, so each file takes three blocks: its path and one block per reason line.
const QString two_lines = QStringLiteral("Warning: [minor] Maker notes could not be parsed - "
                                         "/home/someone/Pictures/2019/Holiday/IMG_0001.JPG\n")
                          + not_valid;
// Three copies of two_lines joined by line breaks, so six reason lines. With the path, each file
// takes seven blocks, which the data row below expects to leave no room for eight files.
const QString six_lines = QStringList{two_lines, two_lines, two_lines}.join('\n');

// Builds count files in folder that all share one reason. The names are numbered with four
// zero-padded digits: i = 7 gives ".../IMG_0007.JPG" and i = 39 gives ".../IMG_0039.JPG".
QList<failed_file> failed(int count, const QString& reason, const QString& folder)
{
    QList<failed_file> files;
    for (int i = 0; i < count; ++i)
        files << failed_file{QStringLiteral("%1/IMG_%2.JPG").arg(folder).arg(i, 4, 10, QLatin1Char('0')), reason};
    return files;
}

// What the list and its box look like while the box is shown.
struct seen_list
{
    QRect screen, box;
    int viewport_width = 0;
    int viewport_height = 0;
    // Starts out true, so a box that has no list leaves a value that fails the test's "no
    // horizontal bar" check.
    bool horizontal_bar = true;
    // Natural width in pixels of the widest laid-out line of any block, rounded up.
    int widest_line = 0;
    // One entry per text block of the list's document, in document order; wider_than_view and
    // block_bottoms run parallel to it.
    QList<int> lines_per_block;
    QList<bool> wider_than_view; // each block's text on one line
    QList<int> block_bottoms; // in the viewport, of each block's last line
};

// Registers a handler for the next modal before calling ask_undo, because ask_undo blocks in the
// box's own event loop. The handler measures the shown list, then clicks Keep, which ends that
// loop so that ask_undo returns and seen holds the measurements.
seen_list look_at_shown_question(const QList<failed_file>& files)
{
    seen_list seen;
    test_support::on_next_modal([&](QWidget* modal) {
        auto* list = modal->findChild<failed_files_list*>();
        // Without a list there is nothing to measure. Closing the box still lets ask_undo return,
        // and the empty lines_per_block then fails the caller's first check.
        if (!list) {
            modal->close();
            return;
        }
        seen.screen = modal->screen()->availableGeometry();
        seen.box = modal->frameGeometry();
        seen.viewport_width = list->viewport()->width();
        seen.viewport_height = list->viewport()->height();
        // A maximum above zero counts as a bar too, so content wider than the viewport is caught
        // even while the bar itself is not visible.
        seen.horizontal_bar = list->horizontalScrollBar()->isVisible() || list->horizontalScrollBar()->maximum() > 0;
        for (QTextBlock block = list->document()->begin(); block.isValid(); block = block.next()) {
            list->document()->documentLayout()->blockBoundingRect(block); // lays out a block not yet shown
            const QTextLayout* layout = block.layout();
            seen.lines_per_block << layout->lineCount();
            // Measures the block's whole text as if set on one line. A block wider than the
            // viewport must have been wrapped into more than one line.
            seen.wider_than_view << (list->fontMetrics().horizontalAdvance(block.text()) > seen.viewport_width);
            for (int i = 0; i < layout->lineCount(); ++i)
                seen.widest_line = std::max(seen.widest_line, int(std::ceil(layout->lineAt(i).naturalTextWidth())));
            // The cursor rectangle at the block's end gives the bottom of its last line in
            // viewport coordinates; this tells whether a file lies wholly inside the view.
            QTextCursor end(block);
            end.movePosition(QTextCursor::EndOfBlock);
            seen.block_bottoms << list->cursorRect(end).bottom();
        }
        qobject_cast<failed_files_question*>(modal)->keep_button()->click();
    });
    main_window_driver driver;
    // The box is placed over a fresh main window's central widget. The last argument is the count
    // of other files whose changes would be kept, as the question's text in
    // tst_failed_files_question shows.
    failed_files_question::ask_undo(driver.window()->centralWidget(), files, 1);
    return seen;
}

} // namespace

class tst_failed_files_list : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void shows_eight_files_with_wrapped_lines_data();
    void shows_eight_files_with_wrapped_lines();
    void few_files_need_no_scrolling();
};

void tst_failed_files_list::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The height checks below depend on this screen size, so a platform with any other screen
    // fails here rather than later.
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(800, 600));
}

void tst_failed_files_list::shows_eight_files_with_wrapped_lines_data()
{
    const QString holiday = QStringLiteral("/home/someone/Pictures/2019/Holiday");
    QTest::addColumn<QList<failed_file>>("files");
    QTest::addColumn<bool>("wraps");
    QTest::addColumn<bool>("eight_fit");
    // Every row has forty files, well over the eight meant to be in view, so there is always more
    // to scroll to.
    QTest::newRow("no answer from ExifTool") << failed(40, no_answer, holiday) << false << true;
    QTest::newRow("not valid") << failed(40, not_valid, holiday) << false << true;
    QTest::newRow("two-line answers") << failed(40, two_lines, holiday) << false << true;
    // Both the reason and the folder are long and contain blanks, so blocks grow wider than the
    // view and must wrap at spaces.
    QTest::newRow("reasons wrapping once")
        << failed(40,
                  QStringLiteral("Error: Not a valid JPG (looks more like a PNG) - %1/Day 3 - the long walk up to the "
                                 "lake/IMG_0001.JPG")
                      .arg(holiday),
                  holiday + QStringLiteral(" in the mountains/Day 3 - the long walk up to the lake"))
        << true << true;
    QTest::newRow("no reasons") << failed(40, QString(), holiday) << false << true;
    // A 150-character folder name with no blanks is wider than the list, so its lines must break
    // inside the word itself.
    QTest::newRow("paths without blanks, wider than the list")
        << failed(40, no_answer, QStringLiteral("/media/someone/CARD/DCIM/") + QString(150, QLatin1Char('x'))) << true
        << true;
    // Seven lines a file: the screen has no room for eight of them.
    QTest::newRow("six-line answers") << failed(40, six_lines, holiday) << false << false;
}

void tst_failed_files_list::shows_eight_files_with_wrapped_lines()
{
    QFETCH(QList<failed_file>, files);
    QFETCH(bool, wraps);
    QFETCH(bool, eight_fit);
    const seen_list seen = look_at_shown_question(files);
    // An empty list means the handler found no failed_files_list in the box.
    QVERIFY(!seen.lines_per_block.isEmpty());

    QVERIFY2(seen.box.width() <= seen.screen.width() && seen.box.height() <= seen.screen.height(),
             qPrintable(QStringLiteral("box %1x%2").arg(seen.box.width()).arg(seen.box.height())));
    QVERIFY(!seen.horizontal_bar);
    QVERIFY2(seen.widest_line <= seen.viewport_width,
             qPrintable(QStringLiteral("%1 > %2").arg(seen.widest_line).arg(seen.viewport_width)));
    // Each block that is wider than the view as one line must have been laid out on more than one
    // line.
    for (int block = 0; block < seen.lines_per_block.size(); ++block) {
        if (seen.wider_than_view.at(block))
            QVERIFY2(seen.lines_per_block.at(block) > 1, qPrintable(QString::number(block)));
    }
    // Checks that a row expecting wrapping actually has a block wide enough to need it, and that
    // the other rows have none.
    QCOMPARE(seen.wider_than_view.contains(true), wraps);

    // All lines of the first eight files lie inside the view; more files are
    // there to scroll to.
    int blocks_of_eight = 0;
    // Adds up the blocks of the first files_in_view files. With two_lines, each file gives three
    // blocks, so eight files give 24 and index 23 is the last block of the eighth file.
    for (int i = 0; i < failed_files_list::files_in_view; ++i)
        blocks_of_eight += failed_files_list::lines_of(files.at(i)).size();
    const bool eight_in_view = seen.block_bottoms.at(blocks_of_eight - 1) < seen.viewport_height;
    QVERIFY2(eight_in_view == eight_fit, qPrintable(QStringLiteral("the eighth file ends at %1 of %2")
                                                        .arg(seen.block_bottoms.at(blocks_of_eight - 1))
                                                        .arg(seen.viewport_height)));
    // The last block ends at or below the viewport's bottom, so the remaining files are there to
    // scroll to.
    QVERIFY(seen.block_bottoms.last() >= seen.viewport_height);
    if (!eight_fit) // the list took all the room the screen has
        QVERIFY2(seen.box.height() > seen.screen.height() - 100, qPrintable(QString::number(seen.box.height())));
}

void tst_failed_files_list::few_files_need_no_scrolling()
{
    // Two files of two reason lines each: 2 × (1 path + 2 lines) = 6 blocks.
    const QList<failed_file> files = failed(2, two_lines, QStringLiteral("/home/someone/Pictures"));
    const seen_list seen = look_at_shown_question(files);
    QCOMPARE(seen.lines_per_block.size(), 6);
    QVERIFY(!seen.horizontal_bar);
    // With so few blocks, the last one ends inside the viewport.
    QVERIFY(seen.block_bottoms.last() < seen.viewport_height);
}

int main(int argc, char* argv[])
{
    return run_main_window_test<tst_failed_files_list>(argc, argv, "Datewell-failed-files-list-test");
}
#include "tst_failed_files_list.moc"
