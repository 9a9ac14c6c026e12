/*
 * Merges two lists of failed files so that each path appears once.
 */
#include "app/failed_file.h"

#include <QStringList>

#include <algorithm>

failed_files joined_by_file(failed_files first, const failed_files& then)
{
    for (const failed_file& file : then) {
        const auto same = std::find_if(first.begin(), first.end(),
                                       [&](const failed_file& known) { return known.path == file.path; });
        if (same == first.end()) {
            first << file;
            continue;
        }
        // Reasons are merged line by line, dropping empty lines and repeats: "a\nb" joined with
        // "b\nc" gives "a\nb\nc".
        QStringList lines = same->reason.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& line : file.reason.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!lines.contains(line))
                lines << line;
        }
        same->reason = lines.join(QLatin1Char('\n'));
    }
    return first;
}
