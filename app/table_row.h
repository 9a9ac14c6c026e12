#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class QAbstractItemModel;

// One row of the file table as the fix sees it.
struct table_row
{
    QString path;
    QDateTime recording_time;
    QDateTime new_time;

    bool has_valid_times() const { return recording_time.isValid() && new_time.isValid(); }
};

table_row read_row(const QAbstractItemModel& model, int row);
QList<table_row> read_rows(const QAbstractItemModel& model);
