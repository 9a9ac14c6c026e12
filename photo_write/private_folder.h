#pragma once

#include <QString>

#include <memory>

namespace orv {

class open_file;

// A folder of Datewell's own beside a photo, ".datewell-<16 hex digits>" in
// the photo's folder, where ExifTool writes the photo's new version. Made with
// the mode 0700 (which also masks any default ACL of the folder it is in), so
// that no one but this user can read what ExifTool writes there, whatever the
// photo's mode and the umask. While a write uses it, it is held with an
// exclusive flock on its own open descriptor: a folder whose lock is free was
// left by a Datewell that was ended (see leftover_sweep.h).
class private_folder
{
public:
    // A fresh name for a private folder beside `photo` (nothing is made).
    static QString name_beside(const QString& photo);
    // Whether `file_name` has the form of such a folder's name.
    static bool is_private_folder_name(const QString& file_name);

    // Makes the folder `path` and takes its lock. Without it, `why` receives
    // the reason in the user's words, naming `photo`.
    static std::shared_ptr<private_folder> make(const QString& path, const QString& photo, QString& why);
    // Takes the lock of the existing folder `path` of this user; nothing when
    // it is not such a folder or a running write holds it.
    static std::shared_ptr<private_folder> take_left(const QString& path);

    ~private_folder();
    private_folder(const private_folder&) = delete;
    private_folder& operator=(const private_folder&) = delete;

    const QString& path() const { return folder_path; }
    // Removes what the folder holds and the folder itself; true when it is
    // gone. The lock is let go of when this object goes.
    bool remove() const;

private:
    private_folder(const QString& path, int descriptor);

    QString folder_path;
    int descriptor; // the folder, open and locked
};

} // namespace orv
