/*
 * Finds and settles what ended Datewells left in a photo's folder. sweep_beside decides from
 * `swept`, which maps each folder to its modification time, whether the folder is due, and calls
 * sweep. sweep lists only the entries whose names match a private folder or an old part file. It
 * asks private_folder::look_at_left about each private folder, removes those left by an ended
 * write and names the rest. Every entry found gives at most one note.
 */
#include "photo_write/leftover_sweep.h"

#include "photo_write/photo_write_log.h"
#include "photo_write/private_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace orv {

namespace {

QDateTime modified(const QString& folder)
{
    return QFileInfo(folder).lastModified();
}

// The photo whose new version the private folder `left` in `folder` held:
// ExifTool writes it there under the photo's own name. Empty when the
// folder holds nothing, or no photo of that name is beside it.
QString photo_of_private_folder(const private_folder& left, const QString& folder)
{
    const QString held = left.held_file_name();
    const QString photo = folder + QLatin1Char('/') + held;
    return !held.isEmpty() && QFileInfo::exists(photo) ? photo : QString();
}

} // namespace

QList<leftover_note> leftover_sweep::sweep_beside(const QString& photo, bool for_read)
{
    const QString folder = QFileInfo(photo).path();
    const auto known = swept.constFind(folder);
    // For a write, a folder already swept is never swept again; for a read, it is swept again only
    // when its modification time differs from the one stored.
    if (known != swept.cend() && (!for_read || known.value() == modified(folder)))
        return {};
    const QList<leftover_note> found = sweep(folder);
    // The time is taken after the sweep, since removals change the folder's time; taken before,
    // the next read would find a difference and sweep again for nothing.
    swept.insert(folder, modified(folder));
    return found;
}

QList<leftover_note> leftover_sweep::sweep(const QString& folder)
{
    static const QRegularExpression old_part(QStringLiteral("\\.datewell-part-[0-9a-f]{16}$"));
    QList<leftover_note> told;
    const QDir dir(folder);
    // Hidden is needed because private folders' names begin with a dot, and System also lists
    // sockets, FIFOs, devices and broken links, so that anything under these names is seen.
    const QFileInfoList entries =
        dir.entryInfoList({QStringLiteral(".datewell-*"), QStringLiteral("*.datewell-part-*")},
                          QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.filePath();
        if (private_folder::is_private_folder_name(entry.fileName())) {
            std::shared_ptr<private_folder> left;
            const private_folder::left_state state = private_folder::look_at_left(path, left);
            // A folder held by a running write is skipped and the user is told nothing of it.
            if (state == private_folder::left_state::held)
                continue;
            if (state == private_folder::left_state::not_datewells) {
                qCWarning(photo_write_log(), "%s: '%s' has the name of a folder of Datewell's, but is not one that "
                                             "Datewell left; left as it is.",
                          Q_FUNC_INFO, qUtf8Printable(path));
                told << leftover_note{folder, QCoreApplication::translate(
                                                  "orv::exiftool",
                                                  "\"%1\" has the name of a folder that Datewell makes while it "
                                                  "writes a file, but Datewell cannot tell that it made it, so it "
                                                  "left it as it is. Look at what it holds before you delete it.")
                                                  .arg(path)};
                continue;
            }
            // The photo is looked up before remove(), which takes away what the folder holds and
            // so the name held_file_name gives.
            const QString photo = photo_of_private_folder(*left, folder);
            // A folder that could not be removed gets no note.
            if (!left->remove())
                continue;
            qCWarning(photo_write_log(), "%s: Removed '%s', left by a Datewell that was ended while ExifTool wrote.",
                      Q_FUNC_INFO, qUtf8Printable(path));
            // With no photo of the held name beside it, the note belongs to the folder.
            if (photo.isEmpty())
                told << leftover_note{folder, QCoreApplication::translate(
                                                  "orv::exiftool",
                                                  "Datewell removed \"%1\", an unfinished new version of a file that "
                                                  "a Datewell that was ended had left there; the files in that "
                                                  "folder kept what they held.")
                                                  .arg(path)};
            else
                told << leftover_note{photo, QCoreApplication::translate(
                                                 "orv::exiftool",
                                                 "Datewell removed \"%1\", an unfinished new version of \"%2\" that "
                                                 "a Datewell that was ended had left; \"%2\" kept what it held.")
                                                 .arg(path, photo)};
        } else if (entry.isFile() && !entry.isSymLink() && old_part.match(entry.fileName()).hasMatch()) {
            // The photo's path is what precedes the last ".datewell-part-", so
            // "/p/a.jpg.datewell-part-0123456789abcdef" belongs to "/p/a.jpg".
            told << leftover_note{path.left(path.lastIndexOf(QLatin1String(".datewell-part-"))),
                                  QCoreApplication::translate("orv::exiftool",
                                                              "\"%1\" is an unfinished new version of a file, left "
                                                              "by an earlier Datewell that was ended while ExifTool "
                                                              "wrote it. It is not used and may be deleted.")
                                      .arg(path)};
        }
    }
    return told;
}

} // namespace orv
