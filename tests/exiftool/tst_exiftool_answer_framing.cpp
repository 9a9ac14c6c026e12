// Cutting the child's output into the answers of its commands, on byte
// strings as they arrive read by read: whole-line markers, markers split
// between reads, the search window, several answers in one read, and the
// standard-error marker lines.

#include "exiftool/exiftool_answer_framing.h"

#include <QTest>

using orv::exiftool_answer_framing;

namespace {

// The marker of command 7, "{ready7}\n" as markers() checks: nine bytes, the size the
// search-window examples subtract.
const QByteArray ready7 = exiftool_answer_framing::ready_marker(7);

// Feeds `reads` one by one and looks for the part after each, as the worker
// does when the child signals new output.
void feed(exiftool_answer_framing& framing, const QByteArrayList& reads)
{
    // Searching after every append, not once at the end, exercises the window that reaches back
    // over bytes of earlier reads.
    for (const QByteArray& read : reads) {
        framing.append(read);
        framing.find_part();
    }
}

} // namespace

class tst_exiftool_answer_framing : public QObject
{
    Q_OBJECT

private slots:
    void markers();
    void parts_data();
    void parts();
    void several_answers_in_one_read();
    void search_window_data();
    void search_window();
    void answer_that_ends_the_buffer_is_handed_over_without_a_copy();
    void found_part_stays_until_taken();
    void expecting_or_clearing_forgets_what_was_found();
    void own_error_marker_lines_are_dropped_data();
    void own_error_marker_lines_are_dropped();
};

void tst_exiftool_answer_framing::markers()
{
    QCOMPARE(exiftool_answer_framing::ready_marker(0), QByteArray("{ready0}\n"));
    QCOMPARE(exiftool_answer_framing::ready_marker(12), QByteArray("{ready12}\n"));
    QCOMPARE(exiftool_answer_framing::error_marker(3, "9f0a"), QByteArray("{stderr3-9f0a}\n"));
}

void tst_exiftool_answer_framing::parts_data()
{
    QTest::addColumn<QByteArray>("marker");
    QTest::addColumn<QByteArrayList>("reads");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("part");
    QTest::addColumn<QByteArray>("pending");

    const QByteArray none;
    // A marker counts only as a whole line: it must start the buffer or follow a line feed, and
    // include its own line feed.
    QTest::newRow("marker at the start of the buffer")
        << ready7 << QByteArrayList{"{ready7}\n"} << true << none << none;
    QTest::newRow("marker after a line feed")
        << ready7 << QByteArrayList{"-A=1\n-B=2\n{ready7}\n"} << true << QByteArray("-A=1\n-B=2\n") << none;
    // The same bytes inside a path line are data, so nothing is found and all of it stays pending.
    QTest::newRow("marker inside a line")
        << ready7 << QByteArrayList{"-Directory=/a/{ready7}\n"} << false << none
        << QByteArray("-Directory=/a/{ready7}\n");
    QTest::newRow("marker inside a line, then as a line")
        << ready7 << QByteArrayList{"-Directory=/a/{ready7}\n-B=2\n{ready7}\n"} << true
        << QByteArray("-Directory=/a/{ready7}\n-B=2\n") << none;
    // The search reaches back into the earlier read, so a marker cut after "{rea" is still found.
    QTest::newRow("marker split over two reads")
        << ready7 << QByteArrayList{"one\n{rea", "dy7}\n"} << true << QByteArray("one\n") << none;
    QTest::newRow("marker in a read of its own")
        << ready7 << QByteArrayList{"one\n", "{ready7}\n"} << true << QByteArray("one\n") << none;
    QTest::newRow("line feed of the marker in the next read")
        << ready7 << QByteArrayList{"one\n{ready7}", "\n"} << true << QByteArray("one\n") << none;
    // Without its closing line feed the marker is incomplete, so the bytes wait for the next read.
    QTest::newRow("marker without its line feed")
        << ready7 << QByteArrayList{"one\n{ready7}"} << false << none << QByteArray("one\n{ready7}");
    QTest::newRow("marker inside a line, split over two reads")
        << ready7 << QByteArrayList{"x{rea", "dy7}\n"} << false << none << QByteArray("x{ready7}\n");
    QTest::newRow("byte by byte")
        << ready7 << QByteArrayList{"a", "\n", "{", "r", "e", "a", "d", "y", "7", "}", "\n"} << true
        << QByteArray("a\n") << none;
    // Only the exact marker matches; each of these differs from "{ready7}\n" in some byte.
    QTest::newRow("marker of another command")
        << ready7 << QByteArrayList{"{ready1}\n{ready17}\n{ready77}\n"} << false << none
        << QByteArray("{ready1}\n{ready17}\n{ready77}\n");
    // Bytes after the marker belong to the next command and stay pending.
    QTest::newRow("bytes after the marker stay")
        << ready7 << QByteArrayList{"a\n{ready7}\nearly"} << true << QByteArray("a\n") << QByteArray("early");
    QTest::newRow("empty reads") << ready7 << QByteArrayList{"", "{ready7}\n", ""} << true << none << none;
    // A standard-error marker carries the command number and a token; only the token given to
    // error_marker ends the part.
    QTest::newRow("standard error up to its token line")
        << exiftool_answer_framing::error_marker(3, "9f0a")
        << QByteArrayList{"Warning: one\n{stderr3-9f0a}\nError: next\n"} << true << QByteArray("Warning: one\n")
        << QByteArray("Error: next\n");
    QTest::newRow("standard error with another token")
        << exiftool_answer_framing::error_marker(3, "9f0a") << QByteArrayList{"{stderr3-0000}\n"} << false << none
        << QByteArray("{stderr3-0000}\n");
}

void tst_exiftool_answer_framing::parts()
{
    QFETCH(QByteArray, marker);
    QFETCH(QByteArrayList, reads);
    QFETCH(bool, found);
    QFETCH(QByteArray, part);
    QFETCH(QByteArray, pending);

    exiftool_answer_framing framing;
    framing.expect(marker);
    feed(framing, reads);
    QCOMPARE(framing.has_part(), found);
    QCOMPARE(framing.take_part(), part);
    QCOMPARE(framing.pending(), pending);
    // Taking the part also clears it.
    QVERIFY(!framing.has_part());
}

void tst_exiftool_answer_framing::several_answers_in_one_read()
{
    exiftool_answer_framing framing;
    // One read holds three answers and the start of a fourth; each expect followed by find_part
    // cuts one answer from what the previous take left.
    framing.append(QByteArray("a\n{ready1}\n{ready2}\nc\n{ready3}\nd"));
    // Command 2's marker directly follows command 1's, so its answer is empty.
    const QList<QPair<int, QByteArray>> answers{{1, "a\n"}, {2, ""}, {3, "c\n"}};
    for (const auto& [id, answer] : answers) {
        framing.expect(exiftool_answer_framing::ready_marker(id));
        QVERIFY(framing.find_part());
        QCOMPARE(framing.take_part(), answer);
    }
    // The trailing "d" waits for a marker still to come.
    QCOMPARE(framing.pending(), QByteArray("d"));
}

void tst_exiftool_answer_framing::search_window_data()
{
    // After each read the search looks only at what that read added and at
    // the bytes before it where a marker could have begun.
    QTest::addColumn<QByteArrayList>("reads");
    QTest::addColumn<QList<int>>("next_search_from");

    const QByteArray sixteen("0123456789abcde\n");
    // Fewer bytes than a marker: 3 - 9 + 1 is negative, so the search starts at 0.
    QTest::newRow("shorter than a marker") << QByteArrayList{"abc"} << QList<int>{0};
    // Sixteen bytes and a nine-byte marker give 16 - 9 + 1 = 8: a marker starting at 8 or later
    // would run past the end and may still be completed by the next read, while one starting at 7
    // or earlier was already checked whole.
    QTest::newRow("one read") << QByteArrayList{sixteen} << QList<int>{16 - ready7.size() + 1};
    QTest::newRow("reads that add up")
        << QByteArrayList{sixteen, sixteen, "x"}
        << QList<int>{16 - ready7.size() + 1, 32 - ready7.size() + 1, 33 - ready7.size() + 1};
    QTest::newRow("marker inside a line")
        << QByteArrayList{"x{ready7}\n", "y"} << QList<int>{10 - ready7.size() + 1, 11 - ready7.size() + 1};
    QTest::newRow("found: the next search starts at the beginning")
        << QByteArrayList{sixteen, "{ready7}\nrest"} << QList<int>{16 - ready7.size() + 1, 0};
}

void tst_exiftool_answer_framing::search_window()
{
    QFETCH(QByteArrayList, reads);
    QFETCH(QList<int>, next_search_from);
    QCOMPARE(reads.size(), next_search_from.size());

    exiftool_answer_framing framing;
    framing.expect(ready7);
    for (int i = 0; i < reads.size(); ++i) {
        feed(framing, {reads.at(i)});
        QCOMPARE(framing.next_search_from(), next_search_from.at(i));
    }
}

void tst_exiftool_answer_framing::answer_that_ends_the_buffer_is_handed_over_without_a_copy()
{
    exiftool_answer_framing framing;
    framing.expect(ready7);
    framing.append(QByteArray(100000, 'x') + '\n');
    // Nothing is found yet; the search only moves the window to just before the buffer's end.
    framing.find_part();
    framing.append(QByteArray("{ready7}\n"));
    // Records where the buffered bytes live just before the marker is found; the answer must point
    // at that same storage.
    const char* received = framing.pending().constData();
    QVERIFY(framing.find_part());
    const QByteArray answer = framing.take_part();
    QCOMPARE(answer.size(), 100001);
    QCOMPARE(answer.constData(), received);
    // The marker ended the buffer, so nothing is left pending.
    QVERIFY(framing.pending().isEmpty());
}

void tst_exiftool_answer_framing::found_part_stays_until_taken()
{
    // The answer on one stream waits for the other stream to end the command;
    // what arrives meanwhile belongs to the next command.
    exiftool_answer_framing framing;
    framing.expect(ready7);
    // The second read brings another complete answer, but while the first is found and not yet
    // taken, the later bytes stay untouched in pending.
    feed(framing, {"a\n{ready7}\n", "b\n{ready7}\n"});
    QVERIFY(framing.has_part());
    QCOMPARE(framing.take_part(), QByteArray("a\n"));
    QCOMPARE(framing.pending(), QByteArray("b\n{ready7}\n"));
    // Only one part is held at a time; a second take gives an empty array.
    QCOMPARE(framing.take_part(), QByteArray());
}

void tst_exiftool_answer_framing::expecting_or_clearing_forgets_what_was_found()
{
    exiftool_answer_framing framing;
    framing.expect(ready7);
    feed(framing, {"a\n{ready7}\nb\n"});
    // Expecting another marker drops the part that was found but not taken, and keeps only the
    // bytes after its marker.
    framing.expect(exiftool_answer_framing::ready_marker(8));
    QVERIFY(!framing.has_part());
    QCOMPARE(framing.marker(), QByteArray("{ready8}\n"));
    QCOMPARE(framing.pending(), QByteArray("b\n"));

    feed(framing, {"{ready8}\nc"});
    QVERIFY(framing.has_part());
    // clear drops the found part, all pending bytes and the search window.
    framing.clear();
    QVERIFY(!framing.has_part());
    QVERIFY(framing.pending().isEmpty());
    QCOMPARE(framing.next_search_from(), 0);
}

void tst_exiftool_answer_framing::own_error_marker_lines_are_dropped_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("kept");

    // Whole lines that match the marker pattern with token 9f0a are dropped, whatever command
    // number they carry, and other text is kept.
    QTest::newRow("only a marker") << QByteArray("{stderr3-9f0a}\n") << QByteArray();
    QTest::newRow("message and marker") << QByteArray("Warning: one\n{stderr3-9f0a}\n") << QByteArray("Warning: one\n");
    QTest::newRow("several markers") << QByteArray("{stderr1-9f0a}\nError: two\n{stderr2-9f0a}\n")
                                     << QByteArray("Error: two\n");
    // A marker at the very end without a line feed is still dropped.
    QTest::newRow("marker without its line feed") << QByteArray("a\n{stderr3-9f0a}") << QByteArray("a\n");
    // A marker with another token, or one inside a line, is kept as text.
    QTest::newRow("another token") << QByteArray("{stderr3-0000}\n") << QByteArray("{stderr3-0000}\n");
    QTest::newRow("marker inside a line") << QByteArray("Error: /a/{stderr3-9f0a}\n")
                                          << QByteArray("Error: /a/{stderr3-9f0a}\n");
    QTest::newRow("text without a line feed") << QByteArray("Warning") << QByteArray("Warning");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void tst_exiftool_answer_framing::own_error_marker_lines_are_dropped()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, kept);
    QCOMPARE(exiftool_answer_framing::without_error_markers(text, "9f0a"), kept);
}

QTEST_APPLESS_MAIN(tst_exiftool_answer_framing)

#include "tst_exiftool_answer_framing.moc"
