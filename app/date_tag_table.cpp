#include "app/date_tag_table.h"

#include <algorithm>
#include <cstring>

namespace {

using c = date_convention;
constexpr on_fix moved = on_fix::moved;
constexpr on_fix kept = on_fix::kept;

} // namespace

constexpr group_digest iptc_digest{"Photoshop:IPTCDigest", "File:CurrentIPTCDigest"};

// tag, convention, fix, recording-time rank, zone rank, tag of its date, tag of its time, added on a zone change,
// tag of its zone, sent as stored, digest of its group
constexpr date_tag_row date_tag_rows[] = {
    // When the picture was taken, digitised and last changed, and the
    // thumbnail's change, as the camera's clock showed them.
    {"ExifIFD:DateTimeOriginal", c::wall_clock, moved, 1, 0,
     nullptr, nullptr, false, "ExifIFD:OffsetTimeOriginal", false, nullptr},
    {"ExifIFD:CreateDate", c::wall_clock, moved, 9, 0,
     nullptr, nullptr, false, "ExifIFD:OffsetTimeDigitized", false, nullptr},
    {"IFD0:ModifyDate", c::wall_clock, moved, 14, 0, nullptr, nullptr, false, "ExifIFD:OffsetTime", false, nullptr},
    {"IFD1:ModifyDate", c::wall_clock, moved, 0, 0, nullptr, nullptr, false, nullptr, false, nullptr},
    // The zones of those times: written on a zone change only, and added
    // beside them then where nothing else would give the file its new zone.
    {"ExifIFD:OffsetTimeOriginal", c::zone, moved, 0, 1, nullptr, nullptr, false, nullptr, false, nullptr},
    {"ExifIFD:OffsetTimeDigitized", c::zone, moved, 0, 0, nullptr, nullptr, false, nullptr, false, nullptr},
    {"ExifIFD:OffsetTime", c::zone, moved, 0, 0, nullptr, nullptr, false, nullptr, false, nullptr},
    // XMP's dates; a later edit's time (ModifyDate) never tells the file's zone.
    {"XMP-photoshop:DateCreated", c::own_zone, moved, 12, 10, nullptr, nullptr, false, nullptr, false, nullptr},
    {"XMP-exif:DateTimeOriginal", c::own_zone, moved, 3, 7, nullptr, nullptr, false, nullptr, false, nullptr},
    {"XMP-exif:DateTimeDigitized", c::own_zone, moved, 10, 8, nullptr, nullptr, false, nullptr, false, nullptr},
    {"XMP-xmp:CreateDate", c::own_zone, moved, 11, 9, nullptr, nullptr, false, nullptr, false, nullptr},
    {"XMP-xmp:ModifyDate", c::own_zone, moved, 15, 0, nullptr, nullptr, false, nullptr, false, nullptr},
    {"XMP-tiff:DateTime", c::own_zone, moved, 0, 0, nullptr, nullptr, false, nullptr, false, nullptr},
    // A non-standard copy of EXIF's ModifyDate that lens-data tools write;
    // the bridge defines it for ExifTool, which cannot write it by itself.
    {"XMP-exif:DateTime", c::own_zone, moved, 0, 0, nullptr, nullptr, false, nullptr, false, nullptr},
    // A film's recording time in the local time with its zone, as phones
    // store it: Apple's key, the item list's and the user data's dates.
    {"Keys:CreationDate", c::own_zone, moved, 4, 3, nullptr, nullptr, false, nullptr, true, nullptr},
    {"UserData:DateTimeOriginal", c::own_zone, moved, 5, 4, nullptr, nullptr, false, nullptr, true, nullptr},
    {"ItemList:ContentCreateDate", c::own_zone, moved, 6, 5, nullptr, nullptr, false, nullptr, true, nullptr},
    {"UserData:ContentCreateDate", c::own_zone, moved, 7, 6, nullptr, nullptr, false, nullptr, true, nullptr},
    // A film's own dates, its tracks' and its media's: UTC instants.
    {"QuickTime:CreateDate", c::utc, moved, 8, 0, nullptr, nullptr, false, nullptr, false, nullptr},
    {"QuickTime:ModifyDate", c::utc, moved, 16, 0, nullptr, nullptr, false, nullptr, false, nullptr},
    {"Track#:MediaCreateDate", c::utc, moved, 0, 0, nullptr, nullptr, false, nullptr, false, nullptr},
    {"Track#:MediaModifyDate", c::utc, moved, 0, 0, nullptr, nullptr, false, nullptr, false, nullptr},
    {"Track#:TrackCreateDate", c::utc, moved, 0, 0, nullptr, nullptr, false, nullptr, false, nullptr},
    {"Track#:TrackModifyDate", c::utc, moved, 0, 0, nullptr, nullptr, false, nullptr, false, nullptr},
    {"PNG:ModifyDate", c::utc, moved, 0, 0, nullptr, nullptr, false, nullptr, false, nullptr},
    // IPTC: the date in one tag, the time with its zone in the other.
    {"IPTC:DateCreated", c::zoned, moved, 13, 2, nullptr, "IPTC:TimeCreated", true, nullptr, false, &iptc_digest},
    {"IPTC:TimeCreated", c::zoned, moved, 0, 0, "IPTC:DateCreated", nullptr, true, nullptr, false, &iptc_digest},
    {"IPTC:DigitalCreationDate", c::zoned, moved, 0, 0,
     nullptr, "IPTC:DigitalCreationTime", false, nullptr, false, &iptc_digest},
    {"IPTC:DigitalCreationTime", c::zoned, moved, 0, 0,
     "IPTC:DigitalCreationDate", nullptr, false, nullptr, false, &iptc_digest},
    // The file system's dates.
    {"System:FileModifyDate", c::instant, moved, 0, 0, nullptr, nullptr, false, nullptr, false, nullptr},
    {"System:FileInodeChangeDate", c::instant, moved, 0, 0, nullptr, nullptr, false, nullptr, false, nullptr},
    {"System:FileCreateDate", c::instant, moved, 0, 0, nullptr, nullptr, false, nullptr, false, nullptr},
    // Last: ExifTool drops this copy when it writes the ExifIFD one, so a
    // file holding both has both written.
    {"IFD0:DateTimeOriginal", c::wall_clock, moved, 2, 0,
     nullptr, nullptr, false, "ExifIFD:OffsetTimeOriginal", false, nullptr},
    // When the metadata was last edited, and the satellites' UTC time.
    {"XMP-xmp:MetadataDate", c::own_zone, kept, 0, 0, nullptr, nullptr, false, nullptr, false, nullptr},
    {"GPS:GPSDateStamp", c::utc, kept, 0, 0, nullptr, nullptr, false, nullptr, false, nullptr},
    {"GPS:GPSTimeStamp", c::utc, kept, 0, 0, nullptr, nullptr, false, nullptr, false, nullptr},
    {"XMP-exif:GPSDateTime", c::utc, kept, 0, 0, nullptr, nullptr, false, nullptr, false, nullptr},
};

const std::size_t date_tag_row_count = sizeof(date_tag_rows) / sizeof(date_tag_rows[0]);

namespace {

// Whether `tag` of a row ("Track#:MediaCreateDate") names `file_tag`
// ("Track2:MediaCreateDate").
bool row_names(const char* tag, const QString& file_tag)
{
    constexpr char any_track[] = "Track#:";
    constexpr int any_track_size = sizeof(any_track) - 1;
    if (std::strncmp(tag, any_track, any_track_size) != 0)
        return file_tag == QLatin1String(tag);
    // "Track" and one or more digits, then ":" and the name.
    const QLatin1String name(tag + any_track_size);
    const int digits_end = file_tag.size() - name.size() - 1;
    if (digits_end <= 5 || !file_tag.startsWith(QLatin1String("Track")) || file_tag.at(digits_end) != QLatin1Char(':')
        || !file_tag.endsWith(name))
        return false;
    for (int i = 5; i < digits_end; ++i) {
        if (!file_tag.at(i).isDigit())
            return false;
    }
    return true;
}

} // namespace

const date_tag_row* date_tag_row_of(const QString& tag)
{
    for (std::size_t i = 0; i < date_tag_row_count; ++i) {
        if (row_names(date_tag_rows[i].tag, tag))
            return &date_tag_rows[i];
    }
    return nullptr;
}

namespace {

QList<const date_tag_row*> ranked(int date_tag_row::*rank)
{
    QList<const date_tag_row*> rows;
    for (std::size_t i = 0; i < date_tag_row_count; ++i) {
        if (date_tag_rows[i].*rank > 0)
            rows << &date_tag_rows[i];
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [rank](const date_tag_row* a, const date_tag_row* b) { return a->*rank < b->*rank; });
    return rows;
}

} // namespace

QList<const date_tag_row*> recording_time_sources()
{
    static const QList<const date_tag_row*> sources = ranked(&date_tag_row::source_rank);
    return sources;
}

QList<const date_tag_row*> zone_sources()
{
    static const QList<const date_tag_row*> sources = ranked(&date_tag_row::zone_rank);
    return sources;
}

QStringList moved_date_tags(const exif_tag_map& file_tags)
{
    QStringList tags;
    bool tracks_listed = false;
    for (std::size_t i = 0; i < date_tag_row_count; ++i) {
        const date_tag_row& row = date_tag_rows[i];
        if (row.fix != on_fix::moved)
            continue;
        const QString tag = QString::fromLatin1(row.tag);
        if (!tag.startsWith(QLatin1String("Track#:"))) {
            tags << tag;
            continue;
        }
        if (tracks_listed)
            continue;
        tracks_listed = true;
        // The map is ordered by name: the track groups stand together.
        const QString group_start = QStringLiteral("Track");
        for (auto it = file_tags.lowerBound(group_start); it != file_tags.cend() && it.key().startsWith(group_start);
             ++it) {
            const date_tag_row* found = date_tag_row_of(it.key());
            if (found && found->fix == on_fix::moved)
                tags << it.key();
        }
    }
    return tags;
}
