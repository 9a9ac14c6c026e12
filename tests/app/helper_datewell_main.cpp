// Datewell's own main(), for tests that start the program with a command line
// of their choice. Says on standard output each row as it reaches the table:
// "row <path>" while the main window shows, "row while hidden <path>" else.

#define main datewell_main
#include "app/main.cpp"
#undef main

#include <QAbstractItemModel>
#include <QTableView>
#include <QTimer>

#include <cstdio>

namespace {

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
    });
}
Q_COREAPP_STARTUP_FUNCTION(say_rows_as_they_come)

} // namespace

int main(int argc, char* argv[])
{
    return datewell_main(argc, argv);
}
