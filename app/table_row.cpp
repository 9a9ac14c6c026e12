/*
 * Reads the file table's rows through any item model's user role: the path from column 0 and the
 * recording and new times from columns 1 and 2.
 */
#include "app/table_row.h"

#include <QAbstractItemModel>

table_row read_row(const QAbstractItemModel& model, int row)
{
    return {model.index(row, 0).data(Qt::UserRole).toString(),
            model.index(row, 1).data(Qt::UserRole).toDateTime(),
            model.index(row, 2).data(Qt::UserRole).toDateTime()};
}

QList<table_row> read_rows(const QAbstractItemModel& model)
{
    QList<table_row> rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << read_row(model, row);
    return rows;
}
