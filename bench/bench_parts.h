#pragma once

// Where Datewell's time goes: the layers under the main window measured on
// their own, each over the same photos: the bridge's blocking read and write
// calls, and the table model's add_file (bridge plus metadata cache).

#include "bench_measure.h"
#include "bench_report.h"

#include "app/date_tags.h"
#include "app/exif_cache.h"
#include "app/table_data_model.h"
#include "exiftool/exiftool.h"

#include <QStringList>

#include <vector>

namespace bench {

struct part_figures
{
    span bridge_read;
    span model_add;
    span bridge_write;
};

// Each figure as its median over the rounds.
inline part_figures median(const std::vector<part_figures>& rounds)
{
    std::vector<span> read, add, write;
    for (const part_figures& round : rounds) {
        read.push_back(round.bridge_read);
        add.push_back(round.model_add);
        write.push_back(round.bridge_write);
    }
    return {median(read), median(add), median(write)};
}

inline part_figures measure_parts(const QStringList& paths, pid_t exiftool_pid, int offset_hours)
{
    part_figures figures;
    {
        const stopwatch watch(exiftool_pid);
        for (const QString& path : paths)
            orv::exiftool::read_tags(path, true, false);
        figures.bridge_read = watch.finish();
    }

    table_data_model model;
    model.datetime_offset_changed(0, 0, 0, offset_hours, 0, 0, false, 0.0);
    {
        const stopwatch watch(exiftool_pid);
        for (const QString& path : paths)
            model.add_file(path, true);
        figures.model_add = watch.finish();
    }

    const auto cache = exif_cache::instance();
    QList<exif_tag_map> fixes;
    for (const QString& path : paths)
        fixes << fix_tag_map(cache->tags[path], cache->values[path], model.new_recording_time(path), false, path);
    {
        const stopwatch watch(exiftool_pid);
        for (int i = 0; i < paths.size(); ++i) {
            const QString& path = paths.at(i);
            write_date_tags(path, fixes.at(i), nullptr, fix_write_mode(cache->tags[path], fixes.at(i)));
        }
        figures.bridge_write = watch.finish();
    }
    cache->clear();
    return figures;
}

} // namespace bench
