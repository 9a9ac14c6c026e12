/*
 * Reads files back through the exiftool command line, one exiftool run per call, and turns its
 * answers into maps of tag to value or into plain text. dump and whole_dump share json_dump, which
 * parses the "-j" answer and differ only in their options; dates parses the "-args" lines instead.
 * changes_by_itself keeps the access and inode-change dates out of dump, whole_dump and dates.
 */
#include "support/exiftool_reader.h"

#include "support/shared_exiftool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace exiftool_reader {

namespace {

test_support::child_result exiftool(const QStringList& arguments)
{
    return test_support::run_exiftool(arguments);
}

bool changes_by_itself(const QString& tag)
{
    // These dates move whenever the file is read or written, so dumps taken before and after a
    // change would differ without them.
    return tag == QLatin1String("System:FileAccessDate") || tag == QLatin1String("System:FileInodeChangeDate");
}

// The JSON answer of "exiftool -j <options> -- <paths>", keyed by path.
QMap<QString, tag_dump> json_dump(const QStringList& options, const QStringList& paths)
{
    const test_support::child_result result =
        exiftool(QStringList{QStringLiteral("-j")} + options + QStringList{QStringLiteral("--")} + paths);
    QMap<QString, tag_dump> dumps;
    // An answer that is no JSON array, as when exiftool fails, gives an empty map; each element of
    // the array is one file.
    for (const QJsonValue& file : QJsonDocument::fromJson(result.standard_output).array()) {
        const QJsonObject object = file.toObject();
        tag_dump tags;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!changes_by_itself(it.key()))
                tags.insert(it.key(), it.value().toVariant().toString());
        }
        // The "SourceFile" entry names the file; dump(path) looks the file up under the path it
        // passed, and an entry missing there gives an empty dump.
        dumps.insert(object.value(QLatin1String("SourceFile")).toString(), tags);
    }
    return dumps;
}

} // namespace

QMap<QString, tag_dump> dump(const QStringList& paths)
{
    return json_dump({QStringLiteral("-G1"), QStringLiteral("-a")}, paths);
}

tag_dump dump(const QString& path)
{
    return dump(QStringList{path}).value(path);
}

tag_dump whole_dump(const QString& path)
{
    // "-G1:4" adds the family 4 group, the copy number, so each repeated tag gets a name of its
    // own.
    const QStringList options{QStringLiteral("-a"), QStringLiteral("-u"), QStringLiteral("-n"), QStringLiteral("-G1:4")};
    return json_dump(options, {path}).value(path);
}

tag_dump dates(const QString& path)
{
    const test_support::child_result result =
        exiftool({QStringLiteral("-a"), QStringLiteral("-G1"), QStringLiteral("-n"), QStringLiteral("-args"),
                  QStringLiteral("-time:all"), QStringLiteral("--"), path});
    tag_dump tags;
    for (const QByteArray& line : result.standard_output.split('\n')) {
        // Only the first "=" ends the key, so a value may hold "=" itself: "-IFD0:Make=A=B" gives
        // key "IFD0:Make" and value "A=B".
        const int equals = line.indexOf('=');
        if (!line.startsWith('-') || equals < 0)
            continue;
        const QString key = QString::fromUtf8(line.mid(1, equals - 1));
        if (!changes_by_itself(key))
            tags.insert(key, QString::fromUtf8(line.mid(equals + 1)));
    }
    return tags;
}

QString value(const QString& path, const QString& tag)
{
    // trimmed() drops the line break after the value, and an absent tag leaves the text empty.
    return exiftool({QStringLiteral("-s3"), QLatin1Char('-') + tag, QStringLiteral("--"), path})
        .stdout_text()
        .trimmed();
}

QStringList values(const QStringList& paths, const QString& tag)
{
    // "-T" prints one line per file, holding only the value when a single tag is asked for;
    // SkipEmptyParts drops the empty piece after the last line break.
    return exiftool(QStringList{QStringLiteral("-T"), QLatin1Char('-') + tag, QStringLiteral("--")} + paths)
        .stdout_text()
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int copies(const QString& path, const QString& tag)
{
    // The group is the part before the first ":", and each "[group]" in the "-G1 -s" listing
    // counts as one copy: "XMP-photoshop:DateCreated" counts "[XMP-photoshop]".
    const QString group = tag.section(QLatin1Char(':'), 0, 0);
    return exiftool({QStringLiteral("-a"), QStringLiteral("-G1"), QStringLiteral("-s"), QLatin1Char('-') + tag,
                     QStringLiteral("--"), path})
        .stdout_text()
        .count(QLatin1Char('[') + group + QLatin1Char(']'));
}

QString validation(const QString& path)
{
    return exiftool({QStringLiteral("-validate"), QStringLiteral("-warning"), QStringLiteral("-a"), QStringLiteral("--"),
                     path})
        .stdout_text();
}

} // namespace exiftool_reader
