#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class MainWindow;
class QAbstractItemModel;
class QPushButton;
class QTableView;

// Drives a shown MainWindow as a user would: loads files by its three roads,
// types the offset into the fields and clicks its buttons.
class main_window_driver
{
public:
    main_window_driver();
    ~main_window_driver();

    MainWindow* window() const { return main_window; }
    QTableView* table() const;
    QAbstractItemModel* model() const;
    QPushButton* button(const char* name) const;

    // The three roads into the table.
    void load(const QStringList& paths);
    void drop(const QList<QUrl>& urls);
    void open_request(const QString& path); // sent to the application object

    // Types `text` into the offset field "year", "month", ..., "second" or "timezone".
    void type_offset(const QString& field, const QString& text);

    struct row
    {
        QString path;
        QDateTime recording_time;
        QDateTime new_time;
    };
    QList<row> rows() const;
    QStringList paths() const;

    void click(const char* button_name);

private:
    MainWindow* main_window = nullptr;
};
