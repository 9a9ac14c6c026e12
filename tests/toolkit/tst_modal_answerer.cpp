// A test whose dialog gets no answer, or an answer that leaves it open, fails
// with a message naming the dialog instead of hanging.
#include "support/child_process.h"

#include <QtTest>

class tst_modal_answerer : public QObject
{
    Q_OBJECT
private slots:
    void dialog_without_an_answer_fails_the_test_data();
    void dialog_without_an_answer_fails_the_test();
};

void tst_modal_answerer::dialog_without_an_answer_fails_the_test_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("no answer queued") << QStringLiteral("unanswered") << QStringLiteral("came without an answer");
    QTest::newRow("answer leaves it open") << QStringLiteral("left open") << QStringLiteral("left it open");
}

void tst_modal_answerer::dialog_without_an_answer_fails_the_test()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    const test_support::child_result result = test_support::run_helper(QStringLiteral("helper_modal_answerer"), {fault});
    QVERIFY(result.normal_exit);
    QCOMPARE(result.exit_code, 1); // one failed test function
    const QString output = result.stdout_text();
    QVERIFY2(output.contains(QStringLiteral("FAIL!  : helper_modal_answerer::dialog()")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("dialog \"Shift the dates?\" (QMessageBox)")), qPrintable(output));
    QVERIFY2(output.contains(message), qPrintable(output));
}

QTEST_MAIN(tst_modal_answerer)
#include "tst_modal_answerer.moc"
