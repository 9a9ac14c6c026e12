/*
 * Builds a MainWindow, shows it and reaches its widgets by object name, sending them the calls and
 * events a user's actions would cause. The window becomes the application's main_window when the
 * application is an orv::application<MainWindow>. rows() reads the table back from its model under
 * Qt::UserRole.
 */
#include "main_window_driver.h"

#include "app/mainwindow.h"
#include "orv/application.h"

#include <QApplication>
#include <QFileOpenEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

main_window_driver::main_window_driver()
    : main_window(new MainWindow(nullptr))
{
    // For any other application type the cast gives null and nothing is set.
    if (auto* app = dynamic_cast<orv::application<MainWindow>*>(QCoreApplication::instance()))
        app->main_window = main_window;
    main_window->show();
    // Runs the event loop briefly, so the window has been shown before the test acts.
    QTest::qWait(1);
}

main_window_driver::~main_window_driver()
{
    // The window has no parent, so the driver alone deletes it.
    delete main_window;
}

QTableView* main_window_driver::table() const
{
    return main_window->findChild<QTableView*>(QStringLiteral("tableView"));
}

QAbstractItemModel* main_window_driver::model() const
{
    return table()->model();
}

QPushButton* main_window_driver::button(const char* name) const
{
    return main_window->findChild<QPushButton*>(QLatin1String(name));
}

void main_window_driver::load(const QStringList& paths)
{
    // The call goes by name through the meta-object system, so load_files must be a slot or
    // invokable; within this thread it runs before load() returns.
    QMetaObject::invokeMethod(main_window, "load_files", Q_ARG(QStringList, paths));
}

void main_window_driver::drop(const QList<QUrl>& urls)
{
    QWidget* area = main_window->findChild<QWidget*>(QStringLiteral("widget_dropper"));
    QMimeData data;
    data.setUrls(urls);
    const QPoint centre = area->rect().center();
    // The enter event comes first, as in a real drag, so a widget that accepts or checks the data
    // on entering has done so before the drop.
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &enter);
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &drop);
}

void main_window_driver::open_request(const QString& path)
{
    QFileOpenEvent request(path);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &request);
}

void main_window_driver::type_offset(const QString& field, const QString& text)
{
    auto* edit = main_window->findChild<QLineEdit*>(QStringLiteral("lineedit_") + field);
    // On a missing field the test fails with the field's name, and the function returns.
    QVERIFY2(edit, qPrintable(field));
    edit->clear();
    QTest::keyClicks(edit, text);
}

QList<main_window_driver::row> main_window_driver::rows() const
{
    QList<row> result;
    const QAbstractItemModel* m = model();
    for (int r = 0; r < m->rowCount(); ++r)
        result.append({m->index(r, 0).data(Qt::UserRole).toString(), m->index(r, 1).data(Qt::UserRole).toDateTime(),
                       m->index(r, 2).data(Qt::UserRole).toDateTime()});
    return result;
}

QStringList main_window_driver::paths() const
{
    QStringList result;
    for (const row& r : rows())
        result << r.path;
    return result;
}

void main_window_driver::click(const char* button_name)
{
    QPushButton* target = button(button_name);
    QVERIFY2(target, button_name);
    QTest::mouseClick(target, Qt::LeftButton);
}
