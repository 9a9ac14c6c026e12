#pragma once

#include <QByteArray>

#include <optional>

namespace orv {

// One stream of the ExifTool child (standard output or standard error) cut
// into the parts that belong to each command. A command's part ends where its
// marker, a line the child prints once the command is done, stands as a
// whole line of its own; the bytes after the marker stay and begin the part
// of the next command.
//
// Big answers arrive in many small reads: each search looks only at the bytes
// that can hold a marker not yet seen, so an answer is searched once in all,
// and an answer that ends the buffer is handed over without a copy.
class exiftool_answer_framing
{
public:
    // The part that comes next ends with `marker` (a line, ending with a line
    // feed). Forgets a part found but not taken; the search starts afresh.
    void expect(const QByteArray& marker);
    const QByteArray& marker() const { return expected; }

    // Adds bytes read from the child.
    void append(const char* bytes, int size);
    void append(const QByteArray& bytes);

    // Looks for the expected marker in what has arrived. True once the part
    // before it has been found (and from then on until it is taken).
    bool find_part();
    bool has_part() const { return part.has_value(); }
    // The part found by find_part(); empty when there is none.
    QByteArray take_part();

    // Forgets a part found but not taken; the search starts afresh.
    void forget_part();
    // Forgets every byte and any part: what the child still said belongs to
    // no command.
    void clear();

    // Bytes that have arrived and belong to no part found yet.
    const QByteArray& pending() const { return buffer; }
    // Where the next search of pending() begins: a marker starting before it
    // would have been found already.
    int next_search_from() const { return searched; }

    // Where `marker` (ending with a line feed) stands as a whole line of its
    // own in `buffer`, searching from `from`; -1 when it does not. ExifTool's
    // argument output turns line breaks inside values into ".", so no value or
    // file name can make a line of its own.
    static int find_line(const QByteArray& buffer, const QByteArray& marker, int from = 0);

    // The marker line ExifTool prints on standard output once command `id`
    // is done: "{ready<id>}".
    static QByteArray ready_marker(int id);
    // The line that ends the standard-error output of command `id`, carrying
    // `token` so that no file name or value can imitate it.
    static QByteArray error_marker(int id, const QByteArray& token);
    // `text` without the error marker lines that carry `token`: the worker's
    // own end-of-command lines are no news for a reader of the log.
    static QByteArray without_error_markers(const QByteArray& text, const QByteArray& token);

private:
    QByteArray expected;
    QByteArray buffer;
    int searched = 0; // bytes of `buffer` already searched for `expected`
    std::optional<QByteArray> part;
};

} // namespace orv
