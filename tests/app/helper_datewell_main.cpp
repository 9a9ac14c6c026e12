// Datewell's own main(), for tests that start the program with a command line
// of their choice. Says on standard output each row as it reaches the table:
// "row <path>" while the main window shows, "row while hidden <path>" else;
// each dialog that waits for an answer, as "box <title>: <text>" (line
// breaks of the text as "\n"), which it then closes with the choice that
// changes nothing; "loaded <window> <x> <y>" each time the load's progress
// dialog has gone, with the main window's X window id and the middle of the
// offset's hour field in that window;
// and the offset as the user types it, "offset <years> <months> <days>
// <hours> <minutes> <seconds>".

#define main datewell_main
#include "app/main.cpp"
#undef main

#include "app/failed_files_question.h"
#include "app/time_adjustment.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTableView>
#include <QTimer>

#include <cstdio>

namespace {

class say_when_hidden : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            const QWidget* window = static_cast<QWidget*>(parent()->parent());
            const auto* hour_field = window->findChild<QWidget*>("lineedit_hour");
            const QPoint middle = hour_field->mapTo(window, hour_field->rect().center());
            std::printf("loaded %llu %d %d\n", static_cast<unsigned long long>(window->winId()), middle.x(),
                        middle.y());
            std::fflush(stdout);
        }
        return QObject::eventFilter(watched, event);
    }
};

void say_rows_as_they_come()
{
    // Runs once the event loop does, the window made and shown.
    QTimer::singleShot(0, [] {
        auto* app = static_cast<orv::application<MainWindow>*>(QCoreApplication::instance());
        MainWindow* window = app->main_window.data();
        if (!window)
            return;
        QAbstractItemModel* model = window->findChild<QTableView*>(QStringLiteral("tableView"))->model();
        QObject::connect(model, &QAbstractItemModel::rowsInserted, window,
                         [window, model](const QModelIndex&, int first, int last) {
                             for (int row = first; row <= last; ++row)
                                 std::printf("%s %s\n", window->isVisible() ? "row" : "row while hidden",
                                             qUtf8Printable(model->index(row, 0).data(Qt::UserRole).toString()));
                             std::fflush(stdout);
                         });
        QObject::connect(window->findChild<time_adjustment*>(QStringLiteral("widget_time_adjust")),
                         &time_adjustment::time_offset_changed, window,
                         [](int years, int months, int days, int hours, int minutes, int seconds) {
                             std::printf("offset %d %d %d %d %d %d\n", years, months, days, hours, minutes, seconds);
                             std::fflush(stdout);
                         });
        // The load's progress dialog is the window's only one shown while
        // nothing is fixed: once it hides, the load has ended.
        for (QProgressDialog* progress : window->findChildren<QProgressDialog*>())
            progress->installEventFilter(new say_when_hidden(progress));
    });
}
Q_COREAPP_STARTUP_FUNCTION(say_rows_as_they_come)

// The text a dialog shows: a message box's, the failed-files box's, or that
// of its labels in order.
QString text_of(QWidget* dialog)
{
    if (auto* box = qobject_cast<QMessageBox*>(dialog))
        return box->text();
    if (auto* box = qobject_cast<failed_files_question*>(dialog))
        return box->text();
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    return texts.join(QLatin1Char('\n'));
}

// Looks for a dialog in its exec() loop each time the event loop is idle
// enough for a timer; a progress dialog shows while work runs and is left alone.
void say_and_close_dialogs()
{
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || qobject_cast<QProgressDialog*>(modal))
            return;
        std::printf("box %s: %s\n", qUtf8Printable(modal->windowTitle()),
                    qUtf8Printable(text_of(modal).replace(QLatin1Char('\n'), QLatin1String("\\n"))));
        std::fflush(stdout);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    timer->start();
}
Q_COREAPP_STARTUP_FUNCTION(say_and_close_dialogs)

} // namespace

int main(int argc, char* argv[])
{
    return datewell_main(argc, argv);
}
