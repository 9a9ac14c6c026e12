#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace orv {

// A folder of Datewell's own beside a photo, ".datewell-<16 hex digits>" in
// the photo's folder, where ExifTool writes the photo's new version. Made with
// the mode 0700 (which also masks any default ACL of the folder it is in), so
// that no one but this user can read what ExifTool writes there, whatever the
// photo's mode and the umask.
//
// Everything Datewell does in it goes through the descriptor it holds open,
// never through the folder's name: in a folder that others may write to, the
// name can be renamed away and another folder put under it at any moment.
// ExifTool, too, is handed a path through that descriptor
// (path_for_child()).
//
// What makes the folder Datewell's is what only this user can put there: a
// mark file inside a folder that no one else may write to. A name, an owner
// or a free lock alone do not: another user of a shared folder can rename one
// of this user's own folders to such a name. While a write uses the folder,
// it is held with an exclusive flock on its descriptor; a marked folder whose
// lock is free was left by a Datewell that was ended (see leftover_sweep.h).
//
// The object owns the folder: when the last reference goes, the folder goes
// with what Datewell put in it, on every road (a request that was never sent,
// a child that ended, a write that was put in place).
class private_folder
{
public:
    // Whether `file_name` has the form of such a folder's name.
    static bool is_private_folder_name(const QString& file_name);
    // The mark inside each such folder: the name of the file and what it
    // holds.
    static QString mark_file_name();
    static QByteArray mark_contents();

    // Makes a fresh folder beside `photo`, marks it and takes its lock.
    // Without it, `why` receives the reason in the user's words, naming
    // `photo`.
    static std::shared_ptr<private_folder> make(const QString& photo, QString& why);

    // What a look at an existing folder of the form found.
    enum class left_state
    {
        removable, // Datewell's mark, its lock free, only what a write leaves in it
        held,      // Datewell's mark, held by a running write
        not_datewells, // no mark of Datewell's, or something in it a write does not leave
    };
    // Looks at the existing folder `path`; when it is `removable`, `left`
    // receives it, locked, and removes it when it goes.
    static left_state look_at_left(const QString& path, std::shared_ptr<private_folder>& left);

    ~private_folder();
    private_folder(const private_folder&) = delete;
    private_folder& operator=(const private_folder&) = delete;

    // The folder's path as it was made; for messages and logs only.
    const QString& path() const { return folder_path; }
    // The folder itself, open and locked.
    int descriptor() const { return folder; }
    // The folder it was made in (the photo's), open.
    int parent_descriptor() const { return parent; }
    // The path by which a child process of this user reaches `name` inside
    // this very folder, whatever has been renamed meanwhile: through Datewell's descriptor of
    // it in /proc. Where /proc does not lead to the folder, its path as made.
    QString path_for_child(const QString& name) const;

    // The name of the one file a write put in the folder beside its mark;
    // empty when it holds none, or more than one.
    QString held_file_name() const;
    // Removes what Datewell put in the folder and, when the name still leads
    // to it, the folder itself, now rather than when this object goes; true
    // when it is gone.
    bool remove();

private:
    private_folder(const QString& path, int parent, int folder);

    QString folder_path;
    int parent;  // the folder it is in, open
    int folder;  // the folder itself, open and locked
    bool removed = false;
};

} // namespace orv
