#include "app/table_data_model.h"

#include "app/exif_cache.h"

#include "exiftool/exiftool.h"
#include "orv/desktop_font.h"

#include <QDebug>
#include <QFileInfo>
#include <QSize>

#include <algorithm>
#include <vector>

namespace {

QFont make_header_font()
{
    return orv::desktop_font(QStringLiteral("FreeSansBold"), 14, 75);
}

QString file_name(const QString& path)
{
    return QFileInfo(path).fileName();
}

// A row's recording time, looked up once per sort by recording time.
struct timed_row
{
    QString path;
    QDateTime time;
    bool valid;
    qint64 julian_day; // of a valid time
};

// Whether a's time goes before b's, with exactly the answer of QDateTime's
// operator<. That puts invalid times before all valid ones and orders two
// valid local times by their wall-clock values or, when their daylight-saving
// states differ, by their instants, which it converts again through the C
// library (mktime) at every comparison. Wall clock and instant of one time lie
// less than a day apart, so valid times whose dates are more than two days
// apart are ordered by their dates alone; only the other pairs need QDateTime.
bool earlier(const timed_row& a, const timed_row& b)
{
    if (a.valid && b.valid && (a.julian_day - b.julian_day > 2 || b.julian_day - a.julian_day > 2))
        return a.julian_day < b.julian_day;
    return a.time < b.time;
}

} // namespace

table_data_model::table_data_model(QObject* parent)
    : QAbstractTableModel(parent)
    , header_font(make_header_font())
{
}

table_data_model::~table_data_model() = default;

void table_data_model::add_file(const QString& path, bool notify)
{
    if (file_set.contains(path))
        return;
    const QString unaddressable = orv::exiftool::why_not_addressable(path);
    if (!unaddressable.isEmpty()) {
        // Reading or writing it would fail, or reach another file.
        qWarning() << "Left out" << path << "-" << unaddressable;
        return;
    }
    const int row = files.size();
    if (notify)
        beginInsertRows(QModelIndex(), row, row);
    files.append(path);
    file_set.insert(path);
    derived_rows.remove(path);
    // Runs ExifTool and waits; views see the row only once its values exist.
    exif_cache::instance()->load_file(path);
    if (notify)
        endInsertRows();
}

void table_data_model::add_files(const QStringList& paths)
{
    for (const QString& path : paths)
        add_file(path, true);
    resort();
}

void table_data_model::resort()
{
    sort(sort_column, static_cast<Qt::SortOrder>(sort_order));
}

void table_data_model::clear()
{
    beginResetModel();
    files.clear();
    file_set.clear();
    derived_rows.clear();
    endResetModel();
}

int table_data_model::rowCount(const QModelIndex&) const
{
    return files.size();
}

int table_data_model::columnCount(const QModelIndex&) const
{
    return 3;
}

QVariant table_data_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= files.size())
        return QVariant();
    const QString& path = files.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case column_name:
            return file_name(path);
        case column_recording_time:
        case column_new_recording_time:
            return display_text(path, index.column());
        }
    } else if (role == Qt::UserRole) {
        switch (index.column()) {
        case column_name:
            return path;
        case column_recording_time:
            return recording_time(path);
        case column_new_recording_time:
            return new_time(path);
        }
    }
    return QVariant();
}

QVariant table_data_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    const QVariant base = QAbstractTableModel::headerData(section, orientation, role);
    if (orientation != Qt::Horizontal)
        return base;
    switch (role) {
    case Qt::DisplayRole:
        switch (section) {
        case column_name:
            return tr("Photos");
        case column_recording_time:
            return tr("Recording Time");
        case column_new_recording_time:
            return tr("New Recording Time");
        }
        return base;
    case Qt::FontRole:
        return header_font;
    case Qt::TextAlignmentRole:
        return static_cast<unsigned>(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::InitialSortOrderRole:
        return static_cast<int>(Qt::AscendingOrder);
    case Qt::SizeHintRole: {
        QSize size = base.toSize();
        size.setHeight(30);
        if (section == column_name)
            size.setWidth(300);
        return size;
    }
    }
    return base;
}

void table_data_model::sort(int column, Qt::SortOrder order)
{
    if (column != column_name && column != column_recording_time) {
        emit sort_order_override(sort_column, static_cast<Qt::SortOrder>(sort_order));
        return;
    }
    emit layoutAboutToBeChanged();
    if (column == column_name)
        std::sort(files.begin(), files.end(),
                  [this, order](const QString& a, const QString& b) { return file_name_less(a, b, order); });
    else
        sort_by_recording_time(order);
    emit layoutChanged();
    sort_column = column;
    sort_order = order;
}

bool table_data_model::file_name_less(const QString& a, const QString& b, Qt::SortOrder order) const
{
    const QString name_a = file_name(a);
    const QString name_b = file_name(b);
    const int result = name_a == name_b ? QString::localeAwareCompare(a, b)
                                        : QString::localeAwareCompare(name_a, name_b);
    return order == Qt::AscendingOrder ? result < 0 : result > 0;
}

void table_data_model::sort_by_recording_time(Qt::SortOrder order)
{
    // Each time is built once instead of twice per comparison; the cache does
    // not change while the sort runs. The same std::sort over the same row
    // order with the same answers gives the same order, equal times included.
    // (A time in the hour that the end of summer time doubles now keeps one of
    // its two instants for the whole sort; built anew, the C library may pick
    // either, depending on its earlier conversions.)
    std::vector<timed_row> rows;
    rows.reserve(static_cast<std::size_t>(files.size()));
    for (const QString& path : qAsConst(files)) {
        const QDateTime time = recording_time(path);
        const bool valid = time.isValid();
        rows.push_back({path, time, valid, valid ? time.date().toJulianDay() : 0});
    }
    std::sort(rows.begin(), rows.end(), [order](const timed_row& a, const timed_row& b) {
        return order == Qt::AscendingOrder ? earlier(a, b) : earlier(b, a);
    });
    for (int row = 0; row < files.size(); ++row)
        files[row] = rows[static_cast<std::size_t>(row)].path;
}

QDateTime table_data_model::get_dt(const QString& path) const
{
    const exif_cache::value_map file_values = exif_cache::instance()->values.value(path);
    const auto number = [&file_values](const char* key) { return file_values.value(key).toInt(); };
    return QDateTime(QDate(number(exif_key::rec_year), number(exif_key::rec_month), number(exif_key::rec_day)),
                     QTime(number(exif_key::rec_hour), number(exif_key::rec_minute), number(exif_key::rec_second), 0),
                     Qt::LocalTime);
}

QDateTime table_data_model::get_offset_dt(const QString& path) const
{
    return moved_by_offset(get_dt(path));
}

bool table_data_model::changes_times() const
{
    return alter_timezone || years != 0 || months != 0 || days != 0 || hours != 0 || minutes != 0 || seconds != 0;
}

QDateTime table_data_model::moved_by_offset(const QDateTime& time) const
{
    if (!time.isValid())
        return time;
    return time.addYears(years)
        .addMonths(months)
        .addDays(days)
        .addSecs(qint64(hours) * 3600)
        .addSecs(qint64(minutes) * 60)
        .addSecs(seconds);
}

QString table_data_model::get_timezone_string(const QString& path, bool with_offset) const
{
    const QString zone = exif_cache::instance()->values.value(path).value(exif_key::iptc_timezone);
    if (!with_offset || !alter_timezone)
        return zone;
    return shifted_timezone(zone, timezone);
}

new_time_problem table_data_model::new_time_problem_of(const QString& path) const
{
    const QDateTime time = new_time(path);
    if (!time.isValid())
        return new_time_problem::none;
    return check_new_time(time, alter_timezone ? get_timezone_string(path, true) : QString());
}

table_data_model::derived_row& table_data_model::derived(const QString& path) const
{
    const exif_cache::value_map current = exif_cache::instance()->values.value(path);
    auto entry = derived_rows.find(path);
    if (entry == derived_rows.end())
        return *derived_rows.insert(path, derived_row{current, {}, {}, {}, {}});
    // Equal at once while both still share one copy, as they do until the
    // cache changes the file's values.
    if (!(entry->source == current))
        *entry = derived_row{current, {}, {}, {}, {}};
    return *entry;
}

QDateTime table_data_model::recording_time(const QString& path) const
{
    derived_row& row = derived(path);
    if (!row.recording_time)
        row.recording_time = get_dt(path);
    return *row.recording_time;
}

QDateTime table_data_model::new_time(const QString& path) const
{
    if (const std::optional<QDateTime>& kept = derived(path).new_time)
        return *kept;
    const QDateTime shifted = moved_by_offset(recording_time(path));
    derived(path).new_time = shifted;
    return shifted;
}

QString table_data_model::display_text(const QString& path, int column) const
{
    const bool is_new_time = column == column_new_recording_time;
    {
        const derived_row& row = derived(path);
        const std::optional<QString>& kept = is_new_time ? row.new_text : row.recording_text;
        if (kept)
            return *kept;
    }
    const QString text = time_text(path, column);
    derived_row& row = derived(path);
    (is_new_time ? row.new_text : row.recording_text) = text;
    return text;
}

QString table_data_model::time_text(const QString& path, int column) const
{
    const bool is_new_time = column == column_new_recording_time;
    const QDateTime time = is_new_time ? new_time(path) : recording_time(path);
    const QString zone = get_timezone_string(path, is_new_time);
    if (is_new_time) {
        switch (new_time_problem_of(path)) {
        case new_time_problem::year_out_of_range:
            return tr("Cannot be applied: year %1").arg(time.date().year());
        case new_time_problem::zone_out_of_range:
            return tr("Cannot be applied: UTC%1").arg(zone);
        case new_time_problem::none:
            break;
        }
    }
    const QString text = time.isValid() && !display_format.isEmpty() ? time.toString(display_format) : QString();
    if (text.isEmpty())
        return QStringLiteral("-");
    return zone.isEmpty() ? text : text + QStringLiteral("  UTC") + zone;
}

void table_data_model::datetime_format_changed(QString format)
{
    emit layoutAboutToBeChanged();
    display_format = format;
    derived_rows.clear();
    emit layoutChanged();
}

void table_data_model::datetime_offset_changed(int year, int month, int day, int hour, int minute, int second,
                                               bool alter_zone, double zone_hours)
{
    emit layoutAboutToBeChanged();
    years = year;
    months = month;
    days = day;
    hours = hour;
    minutes = minute;
    seconds = second;
    alter_timezone = alter_zone;
    timezone = zone_hours;
    derived_rows.clear();
    emit layoutChanged();
}
