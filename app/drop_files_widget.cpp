#include "app/drop_files_widget.h"

#include "app/load_candidates.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

// Local paths of the dropped URLs; a folder stands for the files directly
// inside it. Web links are skipped.
QStringList candidate_paths(const QMimeData& mime)
{
    QStringList candidates;
    if (!mime.hasUrls())
        return candidates;
    for (const QUrl& url : mime.urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).isDir())
            candidates << files_in_folder(path);
        else
            candidates << path;
    }
    return candidates;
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
    QStringList files;
    for (const QString& path : candidate_paths(*e->mimeData())) {
        if (is_loadable_path(path))
            files.append(path);
    }
    emit files_dropped(files);
    e->acceptProposedAction();
}
