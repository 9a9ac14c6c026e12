// A Qt Test program whose dialogs go wrong in the way named by its first
// argument, for a test of how the modal answerer fails a test:
// "unanswered": a message box comes with no answer queued;
// "left open": the queued answer leaves its dialog open.

#include "support/modal_answerer.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QtTest>

class helper_modal_answerer : public QObject
{
    Q_OBJECT
public:
    explicit helper_modal_answerer(QByteArray fault)
        : fault(std::move(fault))
    {
    }

private slots:
    void dialog()
    {
        if (fault == "left open")
            test_support::on_next_modal([](QWidget*) {});
        else
            modal_answerer::current(); // an answerer that has nothing queued
        QMessageBox box(QMessageBox::Question, QStringLiteral("Shift the dates?"), QStringLiteral("Shift them?"),
                        QMessageBox::Yes | QMessageBox::No);
        box.exec();
    }

private:
    QByteArray fault;
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    helper_modal_answerer test(argc > 1 ? QByteArray(argv[1]) : QByteArray());
    return QTest::qExec(&test, QStringList{QString::fromLocal8Bit(argv[0])});
}

#include "helper_modal_answerer.moc"
