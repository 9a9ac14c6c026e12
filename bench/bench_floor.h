#pragma once

// The floor: one stay-open ExifTool, started with the bridge's own program
// and arguments, fed the bridge's own read and write commands one after
// another through plain pipes. No Qt event loop, no threads: the driver
// sleeps in read() until the ready marker of each command has arrived. What
// the bridge costs beyond this is Datewell's overhead.

#include "exiftool/exif_tag_map.h"
#include "exiftool/exiftool_arguments.h"
#include "exiftool/exiftool_config.h"
#include "exiftool/exiftool_worker.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

// The argument vector posix_spawn takes: the program, then `arguments`, then
// a null pointer; it owns the strings it points to.
class spawn_argv
{
public:
    spawn_argv(const char* program, const QStringList& arguments)
    {
        storage.emplace_back(program);
        for (const QString& argument : arguments)
            storage.push_back(argument.toUtf8());
        for (QByteArray& argument : storage)
            pointers.push_back(argument.data());
        pointers.push_back(nullptr);
    }
    spawn_argv(const spawn_argv&) = delete;
    spawn_argv& operator=(const spawn_argv&) = delete;

    char* const* data() { return pointers.data(); }

private:
    std::vector<QByteArray> storage;
    std::vector<char*> pointers;
};

// The command lines the bridge sends to read every tag of a file with
// family-1 group names: its own, so the floor reads with the same options.
inline QByteArray read_command(const QString& path)
{
    return orv::exiftool_arguments::read_command(path, true).value_or(QByteArray());
}

// Where the floor's ExifTool writes the new version of `path`.
inline QString new_version_of(const QString& path)
{
    return path + QStringLiteral(".floor-new");
}

// The command lines the bridge sends to write `tags` into a new version of a
// file; the floor then renames it over the file (put_in_place).
inline QByteArray write_command(const QString& path, const exif_tag_map& tags,
                                orv::write_mode mode = orv::write_mode::create_missing)
{
    return orv::exiftool_arguments::write_command(path, true, tags, mode).value_or(QByteArray())
           + orv::exiftool_arguments::output_arguments(new_version_of(path)).value_or(QByteArray());
}

// The command lines that have ExifTool write `tags` into the file itself, in
// place, the way a user's exiftool with -overwrite_original_in_place does.
inline QByteArray in_place_write_command(const QString& path, const exif_tag_map& tags,
                                         orv::write_mode mode = orv::write_mode::create_missing)
{
    return orv::exiftool_arguments::write_command(path, false, tags, mode).value_or(QByteArray());
}

// The least a write can do once ExifTool has written the new version of
// `path`: rename it over the file.
inline bool put_in_place(const QString& path)
{
    return std::rename(new_version_of(path).toLocal8Bit().constData(), path.toLocal8Bit().constData()) == 0;
}

class floor_exiftool
{
public:
    floor_exiftool() = default;
    floor_exiftool(const floor_exiftool&) = delete;
    floor_exiftool& operator=(const floor_exiftool&) = delete;
    ~floor_exiftool() { stop(); }

    // Starts "perl" with the script and arguments the bridge uses; standard
    // error goes to /dev/null.
    bool start()
    {
        spawn_argv argv("perl",
                        orv::exiftool_worker::stay_open_arguments(orv::exiftool_worker::script_path()));

        int to_child[2];
        int from_child[2];
        if (pipe2(to_child, O_CLOEXEC) != 0)
            return false;
        if (pipe2(from_child, O_CLOEXEC) != 0) {
            close(to_child[0]);
            close(to_child[1]);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // The definitions the bridge hands its ExifTool: a descriptor given
        // itself stays open in the child.
        if (const int definitions = orv::exiftool_config::descriptor_to_hand_over(); definitions >= 0)
            posix_spawn_file_actions_adddup2(&actions, definitions, definitions);
        const int spawned = posix_spawnp(&child, "perl", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(to_child[0]);
        close(from_child[1]);
        input = to_child[1];
        output = from_child[0];
        if (spawned != 0) {
            child = 0;
            stop();
            return false;
        }
        return true;
    }

    pid_t pid() const { return child; }

    // Sends one command (its lines, each ending with "\n") with the next
    // number and returns the answer before the ready marker; nothing when
    // the pipes failed.
    std::optional<QByteArray> request(const QByteArray& command)
    {
        const int id = next_id++;
        const QByteArray framed = command + QStringLiteral("\n-execute%1\n").arg(id).toUtf8();
        const QByteArray marker = QStringLiteral("{ready%1}\n").arg(id).toUtf8();
        if (!write_all(framed))
            return std::nullopt;
        char chunk[2048];
        for (;;) {
            const int found = pending.indexOf(marker);
            if (found >= 0) {
                const QByteArray answer = pending.left(found);
                pending.remove(0, found + marker.size());
                return answer;
            }
            const ssize_t got = ::read(output, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return std::nullopt;
            pending.append(chunk, int(got));
        }
    }

    // The stop command, then waits for the child to end.
    void stop()
    {
        if (input >= 0) {
            write_all("-stay_open\n0\n");
            close(input);
            input = -1;
        }
        if (output >= 0) {
            close(output);
            output = -1;
        }
        if (child > 0) {
            int status = 0;
            waitpid(child, &status, 0);
            child = 0;
        }
    }

private:
    bool write_all(const QByteArray& bytes)
    {
        qsizetype offset = 0;
        while (offset < bytes.size()) {
            const ssize_t put = ::write(input, bytes.constData() + offset, size_t(bytes.size() - offset));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            offset += put;
        }
        return true;
    }

    pid_t child = 0;
    int input = -1;
    int output = -1;
    int next_id = 0;
    QByteArray pending;
};

} // namespace bench
