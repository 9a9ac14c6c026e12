#pragma once

#include "app/failed_file.h"

// The two text formats that go with the cache: ExifTool's date-time text and
// the zone text.
#include "app/exif_date_text.h"
#include "app/timezone_text.h"
#include "app/file_change.h"
#include "app/recording_time.h"
#include "exiftool/exif_tag_map.h"
#include "exiftool/exiftool.h"

#include <QHash>
#include <QMap>
#include <QString>

#include <map>
#include <memory>

namespace orv {
class exif_response;
}

// Keys of the values derived for each file. A key that is absent reads as the
// empty text.
namespace exif_key {
// The recording time, split into its digit groups.
constexpr char rec_year[] = "rec_year";
constexpr char rec_month[] = "rec_month";
constexpr char rec_day[] = "rec_day";
constexpr char rec_hour[] = "rec_hour";
constexpr char rec_minute[] = "rec_minute";
constexpr char rec_second[] = "rec_second";
// "true" when the recording time came from the file system: the file has no
// date tag of its own that holds a valid date.
constexpr char rec_from_file_system[] = "rec_from_file_system";
// "true" when the recording time is a film's UTC instant (its QuickTime
// date); the rec_ values are then UTC.
constexpr char rec_utc[] = "rec_utc";
// "true" when the recording time came from IFD0:DateTimeOriginal.
constexpr char date_time_original_in_ifd0[] = "DateTimeOriginalInIFD0";
// "true" or "false": the file has IPTC:DateCreated / IPTC:TimeCreated.
constexpr char has_iptc_date[] = "has_iptc_date";
constexpr char has_iptc_time[] = "has_iptc_time";
// The zone the recording time is known in ("+02:00"): EXIF
// OffsetTimeOriginal, else EXIF's zone of the recording time's own tag, else
// the zone of the recording time's own text, else the first zone among the
// date tag table's zone sources (IPTC's time, a film's
// Apple key, XMP's dates of taking and creating); the empty text when none
// holds one.
constexpr char iptc_timezone[] = "iptc_timezone";
// "true" once the file has been loaded.
constexpr char has_data[] = "has_data";
} // namespace exif_key

// The process-wide store of what is known about each loaded file: the tags
// ExifTool returned for it and a few values derived from them. Used on the GUI
// thread only; there is no lock.
class exif_cache
{
    struct construction_key
    {
        explicit construction_key() = default;
    };

public:
    using value_map = QMap<QString, QString>;

    // The one cache, created on the first call.
    static std::shared_ptr<exif_cache> instance();

    explicit exif_cache(construction_key) {}
    exif_cache(const exif_cache&) = delete;
    exif_cache& operator=(const exif_cache&) = delete;
    ~exif_cache();

    // Reads every tag of the file through ExifTool and derives its values.
    // The recording time is the first source of the date tag table that the
    // file holds: DateTimeOriginal (ExifIFD, else IFD0, else XMP), a film's
    // Apple key, item list or user data date, its QuickTime date, then the
    // other dates of taking, creating and last changing; a date alone only
    // when no tag holds a time. Only a file without any (or whose read
    // failed) takes its creation time.
    // Every look at the file itself is the bridge's worker's, never the
    // calling thread's: a disk that does not answer holds only the worker.
    void load_file(const QString& path);

    // Has ExifTool start reading `path` now, behind the requests before it,
    // so that it works while the caller is busy with another file; the next
    // load_file(path) takes this read's answer instead of asking again.
    void read_ahead(const QString& path);
    // Waits for the read of `path` (started now unless read_ahead started it)
    // and keeps its answer for load_file. Returns why the file was not read
    // (this user may not read it, ...), keeping nothing then; empty when it
    // was read, or its read failed otherwise.
    QString why_not_read(const QString& path);
    // What the reads taken by why_not_read found of Datewell's own files
    // beside their files and did with them, since the last call: one entry
    // per file a find belongs to (the photo whose new version it was, else
    // its folder), whichever read found it, with the notes about it.
    failed_files take_notes_of_reads();
    // Forgets the reads started ahead that no load_file has taken.
    void drop_reads_ahead();

    // The part of load_file after the read: stores file_tags as the file's
    // tags (an IPTC date or time that the file keeps only in a trailer also
    // under its plain "IPTC:" name, the name by which ExifTool writes it
    // there) and derives its values from them; `times` are the file's times
    // as the read found them, of which a file without a date tag takes its
    // creation time.
    void load_tags(const QString& path, const exif_tag_map& file_tags, const orv::file_times& times = {});

    // The steps of a load.
    void parse_recording_time(const QString& path, const QString& text);
    void read_iptc_fields(const QString& path, const exif_tag_map& file_tags);
    void use_creation_time(const QString& path, const orv::file_times& times);

    // Forgets every file: the reads started ahead, the derived values, then
    // the tags.
    void clear();

    // Per file path: the derived values (keys in exif_key) and the tags as
    // ExifTool returned them. Indexing a path that was never loaded gives an
    // empty entry.
    QMap<QString, value_map> values;
    QMap<QString, exif_tag_map> tags;
    // Per file path: the file's identity, taken just before its tags were
    // read; nothing when there was no file.
    QMap<QString, std::optional<file_identity>> identities;

private:
    // What a read found: the file's tags and what the worker saw of the file
    // just before ExifTool read it.
    struct file_read
    {
        exif_tag_map tags;
        orv::read_precheck before;
    };
    // The read of `path`: the answer of one started ahead, else of one made now.
    file_read take_read(const QString& path);

    // Reads started by read_ahead, per path.
    std::map<QString, orv::owned_response> reads_ahead;
    // Reads answered and waiting for their load_file, per path.
    std::map<QString, file_read> reads_done;
    // See take_notes_of_reads.
    failed_files notes_of_reads;
};

// The zone a load finds for a file whose tags are `file_tags` (the value of
// exif_key::iptc_timezone): the empty text when it finds none.
QString zone_of_tags(const exif_tag_map& file_tags);

// The recording time that a file's derived values hold: invalid without a
// valid date, a time that does not read as midnight.
recording_time recording_time_of_file(const exif_cache::value_map& values);
