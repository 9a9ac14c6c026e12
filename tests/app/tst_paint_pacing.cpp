// Painting at the display's pace during the loops: no paint that a window asks
// for is lost, whether it is delivered while the pacing lasts or after it.
#include "app/paint_pacing.h"

#include <QApplication>
#include <QtTest>
#include <QWidget>

#include <memory>

namespace {

class counting_window : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

class tst_paint_pacing : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void requests_while_pacing_are_painted();
    void request_held_at_the_end_is_painted_after();
    void window_closed_while_held();
    void pause_after_paints_data();
    void pause_after_paints();

private:
    std::unique_ptr<counting_window> window;
};

void tst_paint_pacing::init()
{
    window = std::make_unique<counting_window>();
    window->resize(200, 100);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void tst_paint_pacing::cleanup()
{
    window.reset();
}

void tst_paint_pacing::requests_while_pacing_are_painted()
{
    const paint_pacing pacing;
    for (int round = 0; round < 3; ++round) {
        const int before = window->paints;
        window->update();
        QTRY_VERIFY(window->paints > before);
    }
}

void tst_paint_pacing::request_held_at_the_end_is_painted_after()
{
    const int before_pacing = window->paints;
    {
        const paint_pacing pacing;
        window->repaint(); // painted at once: the window's first paint under the pacing
        window->update();  // asked for within the same frame, so held back
        QCoreApplication::processEvents();
    }
    QTRY_VERIFY(window->paints >= before_pacing + 2);

    // Qt asks again for later changes only once the held request was handled.
    const int before = window->paints;
    window->update();
    QTRY_VERIFY(window->paints > before);
}

void tst_paint_pacing::window_closed_while_held()
{
    auto other = std::make_unique<counting_window>();
    other->show();
    QVERIFY(QTest::qWaitForWindowExposed(other.get()));
    const paint_pacing pacing;
    other->repaint();
    other->update();
    QCoreApplication::processEvents();
    other.reset();

    const int before = window->paints;
    window->update();
    QTRY_VERIFY(window->paints > before);
}

void tst_paint_pacing::pause_after_paints_data()
{
    QTest::addColumn<QList<double>>("paints"); // ms each, in order
    QTest::addColumn<qint64>("pause");         // ms, with 16-ms frames

    QTest::newRow("before the first paint") << QList<double>{} << qint64(16);
    QTest::newRow("fast window: one frame") << QList<double>{0.3} << qint64(16);
    QTest::newRow("slow window: thirty paints") << QList<double>{3.0} << qint64(90);
    QTest::newRow("steady paints") << QList<double>{3.0, 3.0, 3.0} << qint64(90);
    // One paint slowed by the machine counts for a quarter.
    QTest::newRow("one slow paint among fast ones") << QList<double>{1.0, 1.0, 9.0} << qint64(90);
    QTest::newRow("slower paints, capped") << QList<double>{3.0, 40.0} << qint64(250);
    QTest::newRow("very slow first paint, capped") << QList<double>{100.0} << qint64(250);
}

// A window full of rows still shows progress four times a second, whatever
// one paint took.
void tst_paint_pacing::pause_after_paints()
{
    QFETCH(QList<double>, paints);
    QFETCH(qint64, pause);

    paint_pause next(16);
    for (double took : paints)
        next.painted(took);
    QCOMPARE(next.ms(), pause);
}

QTEST_MAIN(tst_paint_pacing)
#include "tst_paint_pacing.moc"
