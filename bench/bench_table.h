#pragma once

// The main window's file table with many rows: how long filling, sorting and
// one scroll pass (a paint per page) take in an offscreen view.

#include "bench_measure.h"

#include "app/exif_cache.h"
#include "app/table_data_model.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QScrollBar>
#include <QStringList>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

// Recording times spread over a decade in a scrambled order, with an IPTC
// zone, as the cache would hold them after reading real photos.
inline void give_rows_recording_times(const QStringList& paths)
{
    const auto cache = exif_cache::instance();
    const QDateTime base(QDate(2012, 3, 1), QTime(8, 0, 0), Qt::LocalTime);
    for (int i = 0; i < paths.size(); ++i) {
        const qint64 scrambled = (qint64(i) * 7919) % paths.size();
        const QDateTime time = base.addSecs(scrambled * 63131);
        exif_tag_map tags;
        tags.insert(QStringLiteral("ExifIFD:DateTimeOriginal"), time.toString(QStringLiteral("yyyy:MM:dd hh:mm:ss")));
        tags.insert(QStringLiteral("IPTC:DateCreated"), time.toString(QStringLiteral("yyyy:MM:dd")));
        tags.insert(QStringLiteral("IPTC:TimeCreated"), time.toString(QStringLiteral("hh:mm:ss")) + "+02:00");
        cache->load_tags(paths.at(i), tags);
    }
}

struct frame_times
{
    int frames = 0;
    double mean_ms = 0.0;
    double p95_ms = 0.0;
    double max_ms = 0.0;
};

// One pass from the first to the last row, a page at a time, each page
// painted at once.
inline frame_times scroll_pass(QTableView& view)
{
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(0);
    std::vector<double> times;
    const int step = std::max(1, bar->pageStep());
    for (int value = 0;; value += step) {
        const double start = wall_seconds();
        bar->setValue(std::min(value, bar->maximum()));
        view.viewport()->repaint();
        times.push_back((wall_seconds() - start) * 1000.0);
        if (value >= bar->maximum())
            break;
    }
    frame_times result;
    result.frames = int(times.size());
    double sum = 0.0;
    for (double t : times)
        sum += t;
    result.mean_ms = sum / result.frames;
    std::sort(times.begin(), times.end());
    result.p95_ms = times[size_t(0.95 * (times.size() - 1))];
    result.max_ms = times.back();
    return result;
}

// Sorting through the header, as a click on it does, and the paint after
// it; milliseconds.
inline double sort_and_paint(QTableView& view, int column, Qt::SortOrder order)
{
    const double start = wall_seconds();
    view.sortByColumn(column, order);
    view.viewport()->repaint();
    return (wall_seconds() - start) * 1000.0;
}

// The recording time of every row looked up once, in milliseconds: what a
// sort costs at least when it looks each row's time up only once.
inline double recording_time_lookups(const table_data_model& model, const QStringList& paths)
{
    const double start = wall_seconds();
    for (const QString& path : paths)
        model.get_dt(path);
    return (wall_seconds() - start) * 1000.0;
}

inline void print_table_figures(QTableView& view, const QStringList& paths)
{
    const int rows = paths.size();
    std::printf("\nFile table with %d rows (offscreen view %dx%d)\n", rows, view.viewport()->width(),
                view.viewport()->height());
    struct sort_case
    {
        const char* name;
        int column;
        Qt::SortOrder order;
    };
    const sort_case cases[] = {{"by recording time, ascending", 1, Qt::AscendingOrder},
                               {"by recording time, descending", 1, Qt::DescendingOrder},
                               {"by name, ascending", 0, Qt::AscendingOrder},
                               {"by name, descending", 0, Qt::DescendingOrder}};
    // Smooth: a click on a header answered within 100 ms, 95% of the frames
    // of a scroll within 16 ms (60 frames a second).
    constexpr double sort_limit_ms = 100.0;
    constexpr double frame_limit_ms = 16.0;
    double slowest_sort = 0.0;
    for (const sort_case& c : cases) {
        const double ms = sort_and_paint(view, c.column, c.order);
        slowest_sort = std::max(slowest_sort, ms);
        std::printf("  sort %-36s %9.1f ms (with the paint after it)\n", c.name, ms);
    }
    if (const auto* model = qobject_cast<const table_data_model*>(view.model())) {
        std::printf("  each row's recording time looked up once  %9.1f ms (a sort's least cost)\n",
                    recording_time_lookups(*model, paths));
    }
    const frame_times pass = scroll_pass(view);
    std::printf("  scroll pass, a page per frame: %d frames, mean %.2f ms, p95 %.2f ms, max %.2f ms\n", pass.frames,
                pass.mean_ms, pass.p95_ms, pass.max_ms);
    std::printf("  sorting within %.0f ms: %s; scrolling, p95 frame within %.0f ms: %s\n", sort_limit_ms,
                slowest_sort <= sort_limit_ms ? "met" : "MISSED", frame_limit_ms,
                pass.p95_ms <= frame_limit_ms ? "met" : "MISSED");
}

} // namespace bench
