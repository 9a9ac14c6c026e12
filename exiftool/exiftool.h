#pragma once

#include "exiftool/exif_tag_map.h"
#include "exiftool/exiftool_arguments.h"
#include "photo_write/file_identity.h"
#include "photo_write/photo_placer.h"
#include "photo_write/read_precheck.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace orv {

class exif_response;

// Lets go of a response the way the bridge needs: through deleteLater, since
// the wait that took its answer may still have the response's signals on the
// way; at once when no application is left to deliver them.
struct deferred_delete
{
    void operator()(exif_response* response) const;
};

// A response handed from the bridge to its caller, who owns it until handing
// it back to the wait for it (or letting it go: a request nobody waits for).
using owned_response = std::unique_ptr<exif_response, deferred_delete>;

// Creates the worker thread, the worker and the ExifTool process on the first
// call; later calls return at once. Every read and write calls it first.
void exiftool_worker_init();

// The face of the ExifTool bridge. Static operations only; any thread except
// the worker thread may call them. The blocking ones wait at most 60 s, and
// while they wait the calling thread keeps handling events other than user
// input. A disk that holds the worker in a call on a photo for a few seconds,
// or ExifTool that has not answered a request for as long, raises the
// unanswered_disk_notice for as long as it lasts during a wait; the wait then
// handles user input as well (see unanswered_disk_notice). The times are
// bridge_times.
class exiftool : public QObject
{
    Q_OBJECT

public:
    exiftool() = delete;
    ~exiftool() override;

    // How many writes a caller that works through many files keeps queued
    // to keep ExifTool busy: the one it writes, the one that follows at
    // once, and those whose new versions are put in place meanwhile, at most
    // photo_placer::max_in_flight.
    static constexpr int writes_worth_queuing = photo_placer::max_in_flight + 2;

    // All tags of `file`; an empty map when the request failed or timed out.
    // Then `reason` (when given) receives why the bridge did not send it or
    // why it failed (empty when there are no words for it, as when the child
    // died without a word).
    static exif_tag_map read_tags(const QString& file, bool group1 = true, bool verbose = false,
                                  QString* reason = nullptr);
    // Queues the read that read_tags(file, group1) makes and returns its
    // response at once, to be handed to tags_read_by.
    static owned_response read_tags_async(const QString& file, bool group1 = true);
    // Waits for a response of read_tags_async, at most 60 s, and returns its
    // tags; an empty map when the read failed or timed out. `before_read`
    // (when given) receives what the worker found on the file just before it
    // sent the read: the file's identity and times, or why the read was not
    // sent (check_before_read); nothing found when the read never got that
    // far. The calling thread never touches the file's disk.
    static exif_tag_map tags_read_by(owned_response response, read_precheck* before_read = nullptr);
    // Only the tags `names` of `file` (bare names, no group in the keys).
    static exif_tag_map read_specific_tags(const QString& file, const QStringList& names);
    // Writes `tags` into `file` in place; false when the request failed, timed
    // out or ExifTool reports that the file was not updated. An empty value
    // deletes the tag. Only regular files are written. When given, `reason`
    // receives ExifTool's own words on why the write failed, why the bridge
    // refused it, or that ExifTool did not answer in time (empty when there
    // are none, as when the child died without a word).
    // With write_mode::existing_only, tags the file does not have are not
    // added. ExifTool writes the new version beside the file; the bridge
    // copies it into the file itself, so the file keeps its inode, links,
    // owner and mode. A write that failed or timed out before ExifTool
    // answered leaves the file as it was.
    static bool write_tags(const QString& file, const exif_tag_map& tags, QString* reason = nullptr,
                           write_mode mode = write_mode::create_missing);
    // Queues the write and returns its response at once, to be handed to
    // tags_written_by. With `only_if_still`, the identity the file had when
    // the caller read it, ExifTool gets the command only while the file is
    // still that one, checked just before it is sent; otherwise the write
    // fails, saying that the file changed (`changed_text`, when given), and
    // the file is left alone. Never touches the file's disk on the calling
    // thread.
    static owned_response write_tags_async(const QString& file, const exif_tag_map& tags,
                                           write_mode mode = write_mode::create_missing,
                                           const std::optional<file_identity>& only_if_still = std::nullopt,
                                           const QString& changed_text = QString());
    // Waits for the response of write_tags_async(file, tags), at most 60 s,
    // and answers as write_tags(file, tags, reason) would. After a write that
    // succeeded, `warnings` (when given) receives what else ExifTool said it
    // did to the file, one message each, and `identity_after` (when given)
    // the file's identity right after the write, taken on the worker thread.
    // A disk that holds the worker in a call on a photo for a whole time-out
    // fails this wait, and every later one at once, naming that photo.
    static bool tags_written_by(owned_response response, const exif_tag_map& tags, QString* reason = nullptr,
                                QStringList* warnings = nullptr,
                                std::optional<file_identity>* identity_after = nullptr);
    // Takes back a request of the *_async operations while ExifTool has not
    // been sent its command: true when it was taken back (nothing of it
    // reaches ExifTool, and its wait fails at once); false when ExifTool has
    // it already or has answered it.
    static bool withdraw(const owned_response& response);
    // Hands one command (argument lines, each ending with "\n") to the worker
    // and returns its response; the caller owns it.
    static exif_response* start_task(const QString& file, const QString& operation, const QByteArray& data);

    // Stores "<organization> - <application>" as "Software" and "CreatorTool".
    static void set_application_info(exif_tag_map& tags);
    static bool write_application_info_to_exif(const QString& file);

    // A copy of `tags` without the names ExifTool does not write, the look
    // and thumbnail/image-structure names and, unless kept, "FileName" and
    // "Directory". Keys with a group in front are left alone.
    static exif_tag_map remove_nonwriteable_tags(const exif_tag_map& tags, bool keep_file_location = false);

    // Whether ExifTool can be told `path`: false for a name that holds
    // U+FFFD, the mark Qt leaves where it could not decode the bytes of a file
    // name (the original bytes are gone then, and the name, sent back, would
    // address another file), and for a name that cannot reach ExifTool
    // intact as an argument. Reads and writes refuse such paths.
    static bool addressable(const QString& path);
    // Why `path` cannot be told to ExifTool; empty when it can.
    static QString why_not_addressable(const QString& path);

    static void start();
    // Why ExifTool could not be started; empty while it runs or before the
    // first request.
    static QString start_failure();
    static void verbose(bool value = true);
    static void do_ping(bool value = true);
    // How long the blocking operations wait, 60 s unless a test that lets
    // ExifTool hang shortens it; the program itself never changes it.
    static void set_request_timeout_for_tests(int ms);
    // What the writes that the application's quit cut off while their disk
    // did not answer left in their files, one text each, where a file holds
    // anything but its old bytes (it may be damaged, or lack its new
    // modification date): for the user, once the quit is done. Each text is
    // handed out once.
    static QStringList take_what_a_quit_left();
    // Stops the ExifTool process, ends the worker thread and deletes both, at
    // once or, when `deferred`, through deleteLater; within seconds. A worker
    // held by a disk that does not answer is left behind, its child killed.
    static void shutdown(bool deferred = false);
};

} // namespace orv
