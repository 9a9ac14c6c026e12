/*
 * Checks how orv::application hands file-open events to its main window. recording_window records
 * each QFileOpenEvent that reaches it and returns a chosen answer. The application forwards an
 * event only to a main window that is set and visible, and sendEvent's result follows the window's
 * answer. main_window clears itself to null when the window is deleted, so later events go
 * nowhere.
 */
#include "orv/application.h"
#include "orv/main_window.h"

#include <QFileOpenEvent>
#include <QtTest>

namespace {

// Records the file-open events that reach it and answers with a set value.
class recording_window : public orv::main_window
{
public:
    QStringList opened;
    bool answer = true;

protected:
    // Catches FileOpen before the base class sees it and reports answer as the handled result;
    // every other event goes to main_window.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::FileOpen) {
            opened << static_cast<QFileOpenEvent*>(e)->file();
            return answer;
        }
        return orv::main_window::event(e);
    }
};

using test_application = orv::application<recording_window>;

test_application* app()
{
    // main constructs a test_application before running the tests, so this cast holds in every
    // test slot.
    return static_cast<test_application*>(QCoreApplication::instance());
}

bool send_file_open(const QString& path)
{
    QFileOpenEvent event(path);
    return QCoreApplication::sendEvent(app(), &event);
}

} // namespace

class tst_application : public QObject
{
    Q_OBJECT
private slots:
    void visible_window_gets_file_open_and_decides_result_data();
    void visible_window_gets_file_open_and_decides_result();
    void hidden_or_missing_window_gets_nothing();
    void main_window_meta_object();
};

void tst_application::visible_window_gets_file_open_and_decides_result_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("window accepts") << true;
    QTest::newRow("window declines") << false;
}

void tst_application::visible_window_gets_file_open_and_decides_result()
{
    QFETCH(bool, answer);
    recording_window window;
    window.answer = answer;
    // The application forwards only to the window it was given; the pointer is reset afterwards
    // because the window lives on the stack.
    app()->main_window = &window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The result of the send is the window's answer, passed through unchanged.
    QCOMPARE(send_file_open("/tmp/photo one.jpg"), answer);
    QCOMPARE(window.opened, QStringList{"/tmp/photo one.jpg"});
    app()->main_window = nullptr;
}

void tst_application::hidden_or_missing_window_gets_nothing()
{
    // With no main window set, the event is dropped.
    send_file_open("/tmp/no window.jpg"); // nothing recorded: no crash

    auto* window = new recording_window;
    app()->main_window = window;
    send_file_open("/tmp/never shown.jpg");
    QVERIFY(window->opened.isEmpty());

    window->show();
    // Having been shown once is not enough: the window must be visible when the event comes.
    window->hide();
    send_file_open("/tmp/hidden again.jpg");
    QVERIFY(window->opened.isEmpty());

    delete window;
    // main_window cleared itself when the window was deleted, so the next send must not reach
    // freed memory.
    QVERIFY(app()->main_window.isNull());
    send_file_open("/tmp/destroyed.jpg");
}

void tst_application::main_window_meta_object()
{
    orv::main_window window;
    QCOMPARE(window.metaObject()->className(), "orv::main_window");
    // qt_metacast with the class's own name returns the object itself, which shows that
    // main_window has its own meta-object.
    QCOMPARE(window.qt_metacast("orv::main_window"), static_cast<void*>(&window));
}

int main(int argc, char* argv[])
{
    test_application application(argc, argv);
    tst_application test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
