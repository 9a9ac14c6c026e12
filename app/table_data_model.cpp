/*
 * Serves a three-column Qt table model over a list of file paths, deriving each row's recording
 * time, new recording time and their texts from the shared metadata cache. add_file loads a file's
 * metadata before its row becomes visible, and sort reorders the path list by name or by recording
 * time between layout-change signals. Derived values live per path in derived_rows and are built
 * lazily on first request. derived() empties an entry whose source values no longer equal the
 * cache's current ones, and the format and offset slots drop every entry, so views read fresh
 * values after any change.
 */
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
    // With Julian days 2460000 and 2460003 the gap of 3 exceeds 2, so the dates decide; with
    // 2460000 and 2460002 the QDateTime comparison decides.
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
    // A path refused below is never put into file_set, so adding it again runs the addressability
    // check again.
    if (file_set.contains(path))
        return;
    const QString unaddressable = orv::exiftool::why_not_addressable(path);
    if (!unaddressable.isEmpty()) {
        // Reading or writing it would fail, or reach another file.
        qWarning() << "Left out" << path << "-" << unaddressable;
        return;
    }
    // The new row goes after the last one: with 4 rows, it becomes row 4.
    const int row = files.size();
    if (notify)
        beginInsertRows(QModelIndex(), row, row);
    files.append(path);
    file_set.insert(path);
    // Drops anything derived for this path while it had no row, such as by new_time_problem_of, so
    // the row starts from the values loaded next.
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
    // Before the first sort, sort_column is still -1, so this sort is refused and emits
    // sort_order_override with -1 instead of reordering.
    resort();
}

void table_data_model::resort()
{
    sort(sort_column, static_cast<Qt::SortOrder>(sort_order));
}

void table_data_model::clear()
{
    // The reset signals around all three containers make views drop every index they hold for the
    // old rows.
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
    // A row past the end of files gets an empty value rather than an out-of-range access.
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
            // The user role carries QDateTime values, which read_row in table_row.cpp takes for
            // the fix.
            return recorded_time(path).shown();
        case column_new_recording_time:
            return moved_time(path).shown();
        }
    }
    return QVariant();
}

QVariant table_data_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The base value answers vertical headers and any role or section not handled below.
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
        // Keeps the base width, sets every header 30 high, and widens only the name column to 300.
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
    // A refused sort reports the last sort done and leaves files, sort_column and sort_order
    // unchanged.
    if (column != column_name && column != column_recording_time) {
        emit sort_order_override(sort_column, static_cast<Qt::SortOrder>(sort_order));
        return;
    }
    // Views are told before and after the path list is reordered; the row count stays the same.
    emit layoutAboutToBeChanged();
    if (column == column_name)
        std::sort(files.begin(), files.end(),
                  [this, order](const QString& a, const QString& b) { return file_name_less(a, b, order); });
    else
        sort_by_recording_time(order);
    emit layoutChanged();
    // Stored only after a completed sort, so resort repeats exactly this column and order.
    sort_column = column;
    sort_order = order;
}

bool table_data_model::file_name_less(const QString& a, const QString& b, Qt::SortOrder order) const
{
    const QString name_a = file_name(a);
    const QString name_b = file_name(b);
    // Equal file names fall back to the full paths: "a/x.jpg" and "b/x.jpg" are ordered by their
    // directories. Equal paths give 0, which is false in both orders.
    const int result = name_a == name_b ? QString::localeAwareCompare(a, b)
                                        : QString::localeAwareCompare(name_a, name_b);
    return order == Qt::AscendingOrder ? result < 0 : result > 0;
}

void table_data_model::sort_by_recording_time(Qt::SortOrder order)
{
    // Each time is built once instead of twice per comparison; the cache does
    // not change while the sort runs. The same std::sort over the same row
    // order with the same answers gives the same order, equal times included.
    // Photos and films compare by their instants, whatever zone each is shown in.
    std::vector<timed_row> rows;
    rows.reserve(static_cast<std::size_t>(files.size()));
    for (const QString& path : qAsConst(files)) {
        const QDateTime time = recorded_time(path).shown();
        const bool valid = time.isValid();
        // Invalid times get Julian day 0. earlier() reads the day only when both times are valid,
        // so this value is never compared.
        rows.push_back({path, time, valid, valid ? time.date().toJulianDay() : 0});
    }
    std::sort(rows.begin(), rows.end(), [order](const timed_row& a, const timed_row& b) {
        // Descending order swaps the arguments, so equal times still compare false both ways.
        return order == Qt::AscendingOrder ? earlier(a, b) : earlier(b, a);
    });
    // rows holds exactly files.size() entries, one per path, so each index maps to one sorted
    // path.
    for (int row = 0; row < files.size(); ++row)
        files[row] = rows[static_cast<std::size_t>(row)].path;
}

QDateTime table_data_model::get_dt(const QString& path) const
{
    // Unlike recorded_time, this reads the cache directly and keeps nothing in derived_rows.
    return recording_time_of_file(exif_cache::instance()->values.value(path)).shown();
}

QDateTime table_data_model::get_offset_dt(const QString& path) const
{
    return new_recording_time(path).shown();
}

bool table_data_model::changes_times() const
{
    // A zone change of 0 hours still counts once alter_timezone is set.
    return alter_timezone || years != 0 || months != 0 || days != 0 || hours != 0 || minutes != 0 || seconds != 0;
}

recording_time table_data_model::new_recording_time(const QString& path) const
{
    const recording_time recorded = recording_time_of_file(exif_cache::instance()->values.value(path));
    // The clock part is summed in 64 bits: 1 h 30 min 5 s give 5405 seconds. A 1000000-hour entry
    // gives 3600000000, which would not fit in an int.
    const recording_time moved = recorded.moved_by({years, months, days, qint64(hours) * 3600 + qint64(minutes) * 60 + seconds});
    // An invalid time, or a file without an applicable zone change, keeps only the plain move.
    if (!moved.is_valid() || !zone_changes(path))
        return moved;
    // Stored "+02:00" with a change of 1.5 hours gives "+03:30", which is 12600 seconds. A text
    // that does not parse leaves the moved time in its own zone.
    const std::optional<int> new_zone = zone_offset_seconds(get_timezone_string(path, true));
    return new_zone ? moved.with_zone(*new_zone) : moved;
}

bool table_data_model::zone_changes(const QString& path) const
{
    // CR3 files keep their zone: the fix leaves their zone tags alone.
    return alter_timezone && !path.endsWith(QLatin1String(".cr3"), Qt::CaseInsensitive);
}

QString table_data_model::get_timezone_string(const QString& path, bool with_offset) const
{
    const QString zone = exif_cache::instance()->values.value(path).value(exif_key::iptc_timezone);
    // Without with_offset, or when no zone change applies, the stored text is returned unchanged,
    // possibly empty.
    if (!with_offset || !zone_changes(path))
        return zone;
    return shifted_timezone(zone, timezone);
}

new_time_problem table_data_model::new_time_problem_of(const QString& path) const
{
    // Without a valid new time there is nothing to write, so there is no problem to report.
    const QDateTime time = moved_time(path).shown();
    if (!time.isValid())
        return new_time_problem::none;
    const new_time_problem problem =
        check_new_time(time, zone_changes(path) ? get_timezone_string(path, true) : QString());
    if (problem != new_time_problem::none)
        return problem;
    const auto cache = exif_cache::instance();
    // The checks run in a fixed order (range, then place for the zone, then stored text), and the
    // first one found is returned.
    if (!new_zone_has_a_place(cache->tags.value(path), cache->values.value(path), moved_time(path),
                              zone_changes(path), path))
        return new_time_problem::zone_without_place;
    return stored_text_not_written_back(cache->values.value(path), cache->tags.value(path))
        ? new_time_problem::stored_text_not_restorable
        : new_time_problem::none;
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

const recording_time& table_data_model::recorded_time(const QString& path) const
{
    derived_row& row = derived(path);
    // Computed at most once per entry; a changed source empties the entry and so forces a new
    // computation.
    if (!row.recorded)
        row.recorded = recording_time_of_file(row.source);
    return *row.recorded;
}

const recording_time& table_data_model::moved_time(const QString& path) const
{
    derived_row& row = derived(path);
    if (!row.moved)
        row.moved = new_recording_time(path);
    return *row.moved;
}

QString table_data_model::display_text(const QString& path, int column) const
{
    const bool is_new_time = column == column_new_recording_time;
    {
        // The reference is confined to this block because, under the header's rule, it holds only
        // until the next derived() call, and time_text makes such calls.
        const derived_row& row = derived(path);
        const std::optional<QString>& kept = is_new_time ? row.new_text : row.recording_text;
        if (kept)
            return *kept;
    }
    const QString text = time_text(path, column);
    // Looked up again after time_text for the same reason, rather than reusing the reference from
    // above.
    derived_row& row = derived(path);
    (is_new_time ? row.new_text : row.recording_text) = text;
    return text;
}

QString table_data_model::time_text(const QString& path, int column) const
{
    const bool is_new_time = column == column_new_recording_time;
    const QDateTime time = (is_new_time ? moved_time(path) : recorded_time(path)).shown();
    const QString zone = get_timezone_string(path, is_new_time);
    if (is_new_time) {
        // For the new-time column, any problem replaces the time with an explanation.
        switch (new_time_problem_of(path)) {
        case new_time_problem::year_out_of_range:
            return tr("Cannot be applied: year %1").arg(time.date().year());
        case new_time_problem::zone_out_of_range:
            return tr("Cannot be applied: UTC%1").arg(zone);
        case new_time_problem::zone_without_place:
            return tr("Cannot be applied: no tag of the file holds UTC%1").arg(zone);
        case new_time_problem::stored_text_not_restorable: {
            const auto cache = exif_cache::instance();
            return tr("Cannot be applied: %1")
                .arg(stored_text_not_written_back(cache->values.value(path), cache->tags.value(path))
                         .value_or(QString()));
        }
        case new_time_problem::none:
            break;
        }
    }
    // Format "yyyy-MM-dd" with zone "+02:00" gives "2020-05-01  UTC+02:00". An invalid time or an
    // empty format gives "-".
    const QString text = time.isValid() && !display_format.isEmpty() ? time.toString(display_format) : QString();
    if (text.isEmpty())
        return QStringLiteral("-");
    return zone.isEmpty() ? text : text + QStringLiteral("  UTC") + zone;
}

void table_data_model::datetime_format_changed(QString format)
{
    emit layoutAboutToBeChanged();
    display_format = format;
    // Every kept text was built with the old format, so all entries go, not just the texts.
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
    // Moved times, problems and texts all depend on the offset, so every entry is dropped.
    derived_rows.clear();
    emit layoutChanged();
}
