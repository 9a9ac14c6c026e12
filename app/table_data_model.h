#pragma once

#include "app/date_tags.h"
#include "app/exif_cache.h"
#include "app/recording_time.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The model behind the main window's file table: one row per loaded file with
// its name, its recording time and its new recording time (the recording time
// moved by the entered offset). Times and zones are derived from the metadata
// cache; the model keeps what it derived for its rows only as long as the
// file's values in the cache, the offset and the display format stay the same.
class table_data_model : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum column { column_name = 0, column_recording_time = 1, column_new_recording_time = 2 };

    explicit table_data_model(QObject* parent = nullptr);
    ~table_data_model() override;

    // Appends a row for the file and loads its metadata; a path already in the
    // table is skipped. Without notify the views are not told of the new row.
    void add_file(const QString& path, bool notify);
    // Whether the table has a row for the file.
    bool holds(const QString& path) const { return file_set.contains(path); }
    // Adds every path in list order, then sorts again as last sorted.
    void add_files(const QStringList& paths);
    // Sorts again by the column and order of the last sort.
    void resort();
    // Removes every row.
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display role: the file name and the two time texts. User role: the full
    // path and the two times as local QDateTime values (invalid without a
    // valid recording time).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Column 0 sorts by file name, column 1 by recording time. Any other
    // column is refused with sort_order_override.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The file's recording time as the table shows it (wall-clock time in the
    // file's own zone, else in this computer's), invalid when the cache holds
    // no valid one. Derived afresh at every call, like the ones below.
    QDateTime get_dt(const QString& path) const;
    // The new recording time as the table shows it.
    QDateTime get_offset_dt(const QString& path) const;
    // The recording time moved by the offset: years, months, days, then hours,
    // minutes and seconds as elapsed seconds; with an entered zone change
    // (none for CR3 files, which keep their zone), the same wall-clock time in
    // the file's zone moved by that change.
    recording_time new_recording_time(const QString& path) const;
    // Whether an entered zone change applies to the file.
    bool zone_changes(const QString& path) const;
    // The file's zone; with_offset and an entered zone change give the zone
    // moved by that change.
    QString get_timezone_string(const QString& path, bool with_offset) const;
    // What keeps the fix from writing the file's new time (its year, its zone
    // when a zone change was entered, or a stored date text the undo could not
    // give back); none for a file without one.
    new_time_problem new_time_problem_of(const QString& path) const;

    // Whether the entered offset or zone change moves any time at all.
    bool changes_times() const;

    // The entered zone change: whether one was entered, and its hours.
    bool alter_timezone = false;
    double timezone = 0.0;

public slots:
    void datetime_format_changed(QString format);
    void datetime_offset_changed(int year, int month, int day, int hour, int minute, int second,
                                 bool alter_zone, double zone_hours);

signals:
    // A sort was refused; column and order are those of the last sort done.
    void sort_order_override(int column, Qt::SortOrder order);

private:
    // What the table shows of one file, each part derived when first asked
    // for. Kept until the offset or the display format changes, the rows are
    // cleared, or the file's values in the cache are no longer those it was
    // derived from.
    struct derived_row
    {
        exif_cache::value_map source;
        std::optional<recording_time> recorded;
        std::optional<recording_time> moved;
        std::optional<QString> recording_text;
        std::optional<QString> new_text;
    };
    // The file's entry, emptied first when the cache's values have changed;
    // valid until the next call.
    derived_row& derived(const QString& path) const;
    const recording_time& recorded_time(const QString& path) const;
    const recording_time& moved_time(const QString& path) const;
    QString display_text(const QString& path, int column) const;
    QString time_text(const QString& path, int column) const;
    bool file_name_less(const QString& a, const QString& b, Qt::SortOrder order) const;
    void sort_by_recording_time(Qt::SortOrder order);

    QStringList files;
    QSet<QString> file_set; // the paths of files, for the look-up of each added path
    int sort_order = Qt::AscendingOrder;
    int sort_column = -1;
    QString display_format;
    QFont header_font;
    int years = 0;
    int months = 0;
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    mutable QHash<QString, derived_row> derived_rows;
};
