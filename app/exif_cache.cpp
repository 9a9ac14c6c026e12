#include "app/exif_cache.h"

#include "app/date_tag_table.h"

#include "exiftool/exif_response.h"
#include "exiftool/exiftool.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <QtDebug>

namespace {

const QString exif_date_time_original = QStringLiteral("ExifIFD:DateTimeOriginal");
const QString ifd0_date_time_original = QStringLiteral("IFD0:DateTimeOriginal");
const QString iptc_date_created = QStringLiteral("IPTC:DateCreated");
const QString iptc_time_created = QStringLiteral("IPTC:TimeCreated");
const QString text_true = QStringLiteral("true");
const QString text_false = QStringLiteral("false");

// When the file came into being, in local time, as the file date that a fix
// sets and the undo restores: its birth time where ExifTool can set one
// (Windows, macOS), else its modification time. Linux cannot set a birth
// time: taken from there, a fixed file would show its old time again.
QDateTime creation_time(const orv::file_times& times)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    if (times.born.isValid())
        return times.born;
#endif
    return times.modified.isValid() ? times.modified : times.status_changed;
}

QString two_digits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Whether fields name a calendar date that the table can show.
bool is_valid_date(const recording_time_fields& fields)
{
    return QDate(fields.year.toInt(), fields.month.toInt(), fields.day.toInt()).isValid();
}

// Whether text is a zone as EXIF stores one: "+03:00", "-05:00".
bool is_zone_text(const QString& text)
{
    static const QRegularExpression zone(QStringLiteral("^[+-]\\d\\d:\\d\\d$"));
    return zone.match(text).hasMatch();
}

struct recording_time_source
{
    const date_tag_row* row = nullptr;
    QString text;
};

// The text of a tag of the date tag table, read as a date and time: a date
// kept in two tags as date and time together (the date alone without the
// time), an XMP-like time without seconds with zero seconds. The empty text
// when the file lacks the tag (or the date of the two).
QString date_time_text(const exif_tag_map& file_tags, const date_tag_row& row)
{
    const QString tag = QString::fromLatin1(row.tag);
    if (row.time_in) {
        const QString date = file_tags.value(tag).trimmed();
        const QString time = file_tags.value(QLatin1String(row.time_in)).trimmed();
        return date.isEmpty() || time.isEmpty() ? date : date + QLatin1Char(' ') + time;
    }
    // Blanks around a stored text are the tag's own bytes, not part of its date.
    const QString text = file_tags.value(tag).trimmed();
    return row.convention == date_convention::own_zone ? xmp_datetime_with_seconds(text) : text;
}

// Whether `row` is one of the copies of the time of taking that EXIF keeps.
bool is_exif_time_of_taking(const date_tag_row& row)
{
    return row.tag == exif_date_time_original || row.tag == ifd0_date_time_original;
}

// The recording time: the sources of the date tag table, best first. A
// DateTimeOriginal copy (ExifIFD, then IFD0) is the recording time as it
// stands, unless it says that no date was set or gives a date alone.
// Otherwise the first of the other tags that holds a valid date and a time of
// day; only when none does, the first that holds a date alone. Nothing when
// no tag holds a valid date: then the file system's date stands in.
recording_time_source recording_time_of(const exif_tag_map& file_tags)
{
    recording_time_source date_only;
    for (const date_tag_row* row : recording_time_sources()) {
        const QString text = date_time_text(file_tags, *row);
        const std::optional<recording_time_fields> fields = split_exif_datetime(text);
        if (is_exif_time_of_taking(*row) ? is_unset_datetime(text) : !fields || !is_valid_date(*fields))
            continue;
        if (!fields || fields->has_time)
            return {row, text};
        if (date_only.text.isEmpty() && is_valid_date(*fields))
            date_only = {row, text};
    }
    return date_only;
}

// ExifTool names the IPTC that a JPEG keeps in a trailer (AFCP) "IPTC2", and
// writes "IPTC:" tags there as well. A date or time that only such a copy
// holds is the file's IPTC date or time all the same.
exif_tag_map with_iptc_of_trailers(exif_tag_map file_tags)
{
    static const QRegularExpression other_copy(QStringLiteral("^IPTC[0-9]+:(DateCreated|TimeCreated)$"));
    exif_tag_map plain_names;
    for (auto it = file_tags.cbegin(); it != file_tags.cend(); ++it) {
        const QRegularExpressionMatch match = other_copy.match(it.key());
        const QString plain = QStringLiteral("IPTC:") + match.captured(1);
        if (match.hasMatch() && !file_tags.contains(plain) && !plain_names.contains(plain))
            plain_names.insert(plain, it.value());
    }
    for (auto it = plain_names.cbegin(); it != plain_names.cend(); ++it)
        file_tags.insert(it.key(), it.value());
    return file_tags;
}

// A film's date as the UTC text it stands for: ExifTool shows the dates of
// most films as stored, in UTC; those of CR3 files in this computer's zone,
// followed by that zone.
QString utc_text_of_film_date(const QString& text)
{
    const date_time_tail tail = tail_of_exif_datetime(text);
    const std::optional<int> offset = zone_offset_seconds(tail.zone);
    if (!offset)
        return text;
    const std::optional<recording_time_fields> fields = split_exif_datetime(text);
    if (!fields || !fields->has_time)
        return text;
    const QDateTime zoned(QDate(fields->year.toInt(), fields->month.toInt(), fields->day.toInt()),
                          QTime(fields->hour.toInt(), fields->minute.toInt(), fields->second.toInt()),
                          Qt::OffsetFromUTC, *offset);
    return zoned.isValid() ? zoned.toUTC().toString(QLatin1String(exif_datetime_format)) : text;
}

// The zone of a date-time text ("+05:30"; "Z" as "+00:00"), the empty text
// when it holds none.
QString zone_of_text(const QString& text)
{
    const std::optional<int> offset = zone_offset_seconds(tail_of_exif_datetime(text).zone);
    return offset ? zone_text_of_offset(*offset) : QString();
}

// The zone the file's recording time is known in: the one EXIF records beside
// the time of taking, else the one EXIF records beside the recording time's
// own tag, else the zone the recording time's own text holds, else the first
// zone among the table's other sources of the zone. The empty text when the
// file holds none. A film's UTC date holds no zone of its own, nor does a
// later edit's time tell where the picture was taken.
QString zone_of_file(const exif_tag_map& file_tags, const recording_time_source& source)
{
    const QString zone_of_taking = file_tags.value(QStringLiteral("ExifIFD:OffsetTimeOriginal")).trimmed();
    if (is_zone_text(zone_of_taking))
        return zone_of_taking;
    const QString zone_of_source =
        source.row && source.row->zone_in ? file_tags.value(QLatin1String(source.row->zone_in)).trimmed() : QString();
    if (is_zone_text(zone_of_source))
        return zone_of_source;
    if (source.row && source.row->zone_rank > 0 && !zone_of_text(source.text).isEmpty())
        return zone_of_text(source.text);
    for (const date_tag_row* row : zone_sources()) {
        if (row->convention == date_convention::zone)
            continue;
        const QString text = row->time_in ? QStringLiteral("0000:00:00 ") + file_tags.value(QLatin1String(row->time_in))
                                       : file_tags.value(QLatin1String(row->tag));
        const QString zone = zone_of_text(text);
        if (!zone.isEmpty())
            return zone;
    }
    return QString();
}

} // namespace

QString zone_of_tags(const exif_tag_map& file_tags)
{
    const exif_tag_map tags = with_iptc_of_trailers(file_tags);
    return zone_of_file(tags, recording_time_of(tags));
}

recording_time recording_time_of_file(const exif_cache::value_map& values)
{
    const auto number = [&values](const char* key) { return values.value(key).toInt(); };
    const QDate date(number(exif_key::rec_year), number(exif_key::rec_month), number(exif_key::rec_day));
    // A time that does not read counts as midnight, as QDateTime takes it.
    QTime time(number(exif_key::rec_hour), number(exif_key::rec_minute), number(exif_key::rec_second));
    if (!time.isValid())
        time = QTime(0, 0);
    if (!date.isValid())
        return recording_time();
    const std::optional<int> zone = zone_offset_seconds(values.value(exif_key::iptc_timezone));
    // A film's date and the file system's are instants (the latter read in
    // this computer's zone); in the file's zone they show their wall-clock
    // time there.
    const bool utc = values.contains(exif_key::rec_utc);
    if (utc || values.contains(exif_key::rec_from_file_system)) {
        const recording_time instant =
            utc ? recording_time::utc_instant(date, time) : recording_time::without_zone(date, time);
        if (!zone || !instant.is_valid())
            return instant;
        const QDateTime in_zone = instant.utc().toOffsetFromUtc(*zone);
        return recording_time::in_zone(in_zone.date(), in_zone.time(), *zone);
    }
    if (zone)
        return recording_time::in_zone(date, time, *zone);
    return recording_time::without_zone(date, time);
}

std::shared_ptr<exif_cache> exif_cache::instance()
{
    static const std::shared_ptr<exif_cache> _cache = std::make_shared<exif_cache>(construction_key{});
    return _cache;
}

exif_cache::~exif_cache()
{
    drop_reads_ahead();
}

void exif_cache::load_file(const QString& path)
{
    const file_read read = take_read(path);
    identities[path] = read.before.identity;
    load_tags(path, read.tags, read.before.times);
}

exif_cache::file_read exif_cache::take_read(const QString& path)
{
    const auto done = reads_done.find(path);
    if (done != reads_done.end()) {
        file_read read = std::move(done->second);
        reads_done.erase(done);
        return read;
    }
    read_ahead(path);
    const auto started = reads_ahead.find(path);
    orv::owned_response response = std::move(started->second);
    reads_ahead.erase(started);
    file_read read;
    read.tags = orv::exiftool::tags_read_by(std::move(response), &read.before);
    return read;
}

void exif_cache::read_ahead(const QString& path)
{
    if (reads_ahead.count(path) != 0 || reads_done.count(path) != 0)
        return;
    // The worker takes the file's identity just before ExifTool reads it: a
    // file replaced meanwhile then counts as changed.
    reads_ahead.emplace(path, orv::exiftool::read_tags_async(path, true));
}

QString exif_cache::why_not_read(const QString& path)
{
    file_read read = take_read(path);
    for (const orv::leftover_note& note : read.before.notes)
        notes_of_reads = joined_by_file(notes_of_reads, {failed_file{note.belongs_to, note.text}});
    const QString refusal = read.before.refusal;
    if (refusal.isEmpty())
        reads_done[path] = std::move(read);
    return refusal;
}

failed_files exif_cache::take_notes_of_reads()
{
    failed_files taken;
    taken.swap(notes_of_reads);
    return taken;
}

void exif_cache::drop_reads_ahead()
{
    // A read nobody waits for: one still queued is taken back, so ExifTool
    // never reads the file; one it is reading already ends unread.
    for (const auto& [path, response] : reads_ahead)
        orv::exiftool::withdraw(response);
    reads_ahead.clear();
    reads_done.clear();
}

void exif_cache::load_tags(const QString& path, const exif_tag_map& tags_read, const orv::file_times& times)
{
    const exif_tag_map file_tags = with_iptc_of_trailers(tags_read);
    tags[path] = file_tags;

    const recording_time_source source = recording_time_of(file_tags);
    const QString& recording_time = source.text;
    // The fix then writes the IFD0 copy in place of an ExifIFD one the file lacks.
    if (source.row && source.row->tag == ifd0_date_time_original && !file_tags.contains(exif_date_time_original))
        values[path][exif_key::date_time_original_in_ifd0] = text_true;

    if (file_tags.isEmpty()) {
        // ExifTool read nothing (it could not be started, or the read failed):
        // the file gets no recording time rather than one that merely looks right.
    } else if (recording_time.isEmpty()) {
        use_creation_time(path, times);
        values[path][exif_key::rec_from_file_system] = text_true;
    } else if (source.row && source.row->convention == date_convention::utc) {
        parse_recording_time(path, utc_text_of_film_date(recording_time));
        values[path][exif_key::rec_utc] = text_true;
    } else {
        parse_recording_time(path, recording_time);
    }
    read_iptc_fields(path, file_tags);
    values[path][exif_key::iptc_timezone] = zone_of_file(file_tags, source);
    values[path][exif_key::has_data] = text_true;
}

void exif_cache::parse_recording_time(const QString& path, const QString& text)
{
    if (text.isEmpty())
        return;
    const std::optional<recording_time_fields> fields = split_exif_datetime(text);
    if (!fields) {
        qWarning() << path << "Can't parse exif recording date/time..." << text;
        return;
    }
    value_map& file_values = values[path];
    file_values[exif_key::rec_year] = fields->year;
    file_values[exif_key::rec_month] = fields->month;
    file_values[exif_key::rec_day] = fields->day;
    if (fields->has_time) {
        file_values[exif_key::rec_hour] = fields->hour;
        file_values[exif_key::rec_minute] = fields->minute;
        file_values[exif_key::rec_second] = fields->second;
    }
}

void exif_cache::read_iptc_fields(const QString& path, const exif_tag_map& file_tags)
{
    value_map& file_values = values[path];
    file_values[exif_key::has_iptc_date] = file_tags.contains(iptc_date_created) ? text_true : text_false;
    file_values[exif_key::has_iptc_time] = text_false;
    file_values[exif_key::iptc_timezone] = QString();

    if (!file_tags.contains(iptc_time_created))
        return;
    file_values[exif_key::has_iptc_time] = text_true;
    file_values[exif_key::iptc_timezone] = trailing_zone(file_tags.value(iptc_time_created));
}

void exif_cache::use_creation_time(const QString& path, const orv::file_times& times)
{
    const QDateTime created = creation_time(times);
    const QDate date = created.date();
    const QTime time = created.time();
    value_map& file_values = values[path];
    file_values[exif_key::rec_year] = QString::number(date.year());
    file_values[exif_key::rec_month] = two_digits(date.month());
    file_values[exif_key::rec_day] = two_digits(date.day());
    file_values[exif_key::rec_hour] = two_digits(time.hour());
    file_values[exif_key::rec_minute] = two_digits(time.minute());
    file_values[exif_key::rec_second] = two_digits(time.second());
}

void exif_cache::clear()
{
    drop_reads_ahead();
    values.clear();
    tags.clear();
    identities.clear();
}
