#include "app/drop_files_widget.h"

#include "app/load_candidates.h"
#include "app/off_window.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// Local paths of the dropped URLs; web links are skipped.
QStringList local_paths(const QMimeData& mime)
{
    QStringList paths;
    if (!mime.hasUrls())
        return paths;
    for (const QUrl& url : mime.urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

drop_files_widget::drop_files_widget(QWidget* parent)
    : QWidget(parent)
{
}

void drop_files_widget::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
        e->acceptProposedAction();
}

void drop_files_widget::dropEvent(QDropEvent* e)
{
    // Folders are listed away from the window: their disk may not answer.
    const QStringList paths = local_paths(*e->mimeData());
    const std::optional<QStringList> files = off_window<QStringList>(
        [paths](orv::disk_call_watch& calls) { return files_offered(paths, calls); }, listing_progress);
    if (files)
        emit files_dropped(*files);
    e->acceptProposedAction();
}
