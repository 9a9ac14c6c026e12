/*
 * Works out the tags a date write carries along beside the dates, and their undo entries. These
 * are the XMP toolkit tag and the IPTC record versions, looked up under their own name or in a
 * further IPTC copy, plus the digests kept current. It also narrows the write mode so that no new
 * group is added, and restores the fraction of a second of the loaded modification time in the
 * undo entry. A fix adds the results to the tags it sends and to its undo list.
 */
#include "app/kept_while_writing.h"

#include "app/date_tag_table.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

const QString file_modify_date = QStringLiteral("System:FileModifyDate");

// The group of a tag name as sent ("XMP-dc" of "XMP-dc:Title#").
QString group_of(const QString& tag)
{
    // section returns the whole text when there is no colon, so a name without a group counts as
    // its own group.
    return tag.section(QLatin1Char(':'), 0, 0);
}

// What follows the group ("Title#" of "XMP-dc:Title#"); nothing without one.
QStringRef name_of(const QString& tag)
{
    const int colon = tag.indexOf(QLatin1Char(':'));
    return colon < 0 ? QStringRef() : tag.midRef(colon + 1);
}

bool writes_group(const exif_tag_map& written, const QString& prefix)
{
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        if (group_of(it.key()).startsWith(prefix))
            return true;
    }
    return false;
}

// Where `file_tags` holds `tag` ("IPTC:ApplicationRecordVersion"): under its
// own name or, for IPTC, in a further copy ("IPTC2:ApplicationRecordVersion").
exif_tag_map::const_iterator find_written(const exif_tag_map& file_tags, const QString& tag)
{
    const auto own = file_tags.constFind(tag);
    // An exact name wins. Only IPTC tags are sought in further copies; any other group gives the
    // end iterator when absent.
    if (own != file_tags.cend() || group_of(tag) != QLatin1String("IPTC"))
        return own;
    static const QRegularExpression further_iptc_copy(QStringLiteral("^IPTC\\d+$"));
    const QStringRef name = name_of(tag);
    for (auto it = file_tags.cbegin(); it != file_tags.cend(); ++it) {
        // The first matching copy met while iterating the map is taken.
        if (name_of(it.key()) == name && further_iptc_copy.match(group_of(it.key())).hasMatch())
            return it;
    }
    return file_tags.cend();
}

// Whether `file_tags` hold any tag of the group of `tag`, in any copy.
bool holds_group_of(const exif_tag_map& file_tags, const QString& tag)
{
    static const QRegularExpression further_iptc_copy(QStringLiteral("^IPTC\\d+$"));
    const QString group = group_of(tag);
    const bool iptc = group == QLatin1String("IPTC");
    for (auto it = file_tags.cbegin(); it != file_tags.cend(); ++it) {
        const QString held = group_of(it.key());
        // For IPTC, any group of IPTC followed by digits counts too. Other groups must match
        // exactly, so XMP-dc does not match XMP-x.
        if (held == group || (iptc && further_iptc_copy.match(held).hasMatch()))
            return true;
    }
    return false;
}

} // namespace

exif_tag_map tags_kept_while_writing(const exif_tag_map& file_tags, const exif_tag_map& written)
{
    exif_tag_map kept;
    // writes_group compares prefixes, so writing any XMP-dc or XMP-exif tag calls for the toolkit
    // tag.
    if (writes_group(written, QStringLiteral("XMP")))
        kept.insert(QStringLiteral("XMP-x:XMPToolkit"), QString());
    if (writes_group(written, QStringLiteral("IPTC"))) {
        for (const char* version :
             {"IPTC:EnvelopeRecordVersion", "IPTC:ApplicationRecordVersion", "IPTC:NewsPhotoVersion"})
            kept.insert(QLatin1String(version), QString());
    }
    // Each kept tag starts empty and takes the file's value when the file holds it. A tag the file
    // lacks stays empty.
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        const auto held = find_written(file_tags, it.key());
        if (held != file_tags.cend())
            it.value() = held.value();
    }
    return kept;
}

orv::write_mode without_new_copies(const exif_tag_map& file_tags, const exif_tag_map& written, orv::write_mode mode)
{
    // Only create_missing is ever narrowed; any other mode comes back unchanged.
    if (mode != orv::write_mode::create_missing)
        return mode;
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        // A non-empty written tag that the file lacks both by name and by group would need a new
        // group, so create_missing stays.
        if (!it.value().isEmpty() && !file_tags.contains(it.key()) && !holds_group_of(file_tags, it.key()))
            return mode;
    }
    // Every written tag is either empty or lands in a name or group the file already holds.
    return orv::write_mode::into_existing_groups;
}

QList<undo_entry> kept_tags_undo_info(const exif_tag_map& file_tags, const exif_tag_map& kept)
{
    QList<undo_entry> entries;
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        const auto held = find_written(file_tags, it.key());
        const bool existed = held != file_tags.cend();
        // A tag the file lacks is recorded as not existing, with an empty old value.
        entries.append(undo_entry{it.key(), existed, existed ? held.value() : QString()});
    }
    return entries;
}

QList<undo_entry> with_modification_time_fraction(QList<undo_entry> entries,
                                                  const std::optional<orv::file_identity>& loaded)
{
    // No identity, or a negative time, leaves the entries as they are. For a negative time the
    // division below would give a negative remainder.
    if (!loaded || loaded->modified_ns < 0)
        return entries;
    // For example, 5250000000 gives 5 seconds and a fraction of 250000000.
    const qint64 seconds = loaded->modified_ns / 1000000000;
    const qint64 fraction = loaded->modified_ns % 1000000000;
    if (fraction == 0)
        return entries;
    for (undo_entry& entry : entries) {
        if (entry.tag != file_modify_date || !entry.existed)
            continue;
        // "yyyy:MM:dd hh:mm:ss+hh:mm": the fraction goes before the zone.
        static const QRegularExpression whole_seconds(QStringLiteral(
            "^(\\d{4}:\\d\\d:\\d\\d \\d\\d:\\d\\d:\\d\\d)(([+-])(\\d\\d):(\\d\\d))$"));
        const QRegularExpressionMatch parts = whole_seconds.match(entry.old_value);
        if (!parts.hasMatch())
            continue;
        // The stated wall-clock time read as UTC, less its zone, is the instant.
        const QString stated = parts.captured(1);
        const QDateTime as_utc(QDate::fromString(stated.left(10), QStringLiteral("yyyy:MM:dd")),
                               QTime::fromString(stated.mid(11), QStringLiteral("hh:mm:ss")), Qt::UTC);
        const int zone_seconds = (parts.captured(4).toInt() * 3600 + parts.captured(5).toInt() * 60)
                                 * (parts.captured(3) == QLatin1String("-") ? -1 : 1);
        // The fraction is added only when the stated time is the very second of the loaded
        // modification time. A stated 10:00:05+02:00 is 08:00:05 UTC, and that must equal seconds.
        if (!as_utc.isValid() || as_utc.toSecsSinceEpoch() - zone_seconds != seconds)
            continue;
        // The fraction is padded to nine digits, so 250000000 gives .250000000 and 5000 gives
        // .000005000. The zone follows as it stood.
        entry.old_value = stated + QStringLiteral(".%1").arg(fraction, 9, 10, QLatin1Char('0'))
                          + parts.captured(2);
    }
    return entries;
}

exif_tag_map digests_kept_current(const exif_tag_map& file_tags, const exif_tag_map& written)
{
    exif_tag_map digests;
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        const date_tag_row* row = date_tag_row_of(it.key());
        // Only tags whose date-table row names a digest are considered.
        if (!row || !row->digest)
            continue;
        const QString kept = file_tags.value(QLatin1String(row->digest->tag));
        // The digest is marked "new" only when the file holds it and it equals the value of the
        // row's current tag. A differing or absent digest is left alone.
        if (!kept.isEmpty() && kept == file_tags.value(QLatin1String(row->digest->current)))
            digests.insert(QLatin1String(row->digest->tag), QStringLiteral("new"));
    }
    return digests;
}

QList<undo_entry> digests_undo_info(const exif_tag_map& digests)
{
    QList<undo_entry> entries;
    // Each digest is recorded as existing, with the value "new" that was sent.
    for (auto it = digests.cbegin(); it != digests.cend(); ++it)
        entries.append(undo_entry{it.key(), true, it.value()});
    return entries;
}
