/*
 * Cuts one child output stream into per-command parts. expect() sets the marker line and append()
 * gathers reads. find_part() searches only bytes not searched before and splits off the part,
 * which take_part() hands over. The static helpers build marker lines and strip error markers from
 * log text.
 */
#include "exiftool/exiftool_answer_framing.h"

#include <QtGlobal>

#include <utility>

namespace orv {

void exiftool_answer_framing::expect(const QByteArray& marker)
{
    expected = marker;
    forget_part();
}

void exiftool_answer_framing::append(const char* bytes, int size)
{
    buffer.append(bytes, size);
}

void exiftool_answer_framing::append(const QByteArray& bytes)
{
    buffer.append(bytes);
}

bool exiftool_answer_framing::find_part()
{
    if (part)
        return true;
    // With a 10-byte marker and 100 unmatched bytes, searched becomes 91, so the next call rescans
    // only 9 old bytes.
    const int at = find_line(buffer, expected, searched);
    if (at < 0) {
        // Only a marker that begins in the last bytes can still be completed
        // by the next read.
        searched = qMax(0, buffer.size() - expected.size() + 1);
        return false;
    }
    if (at + expected.size() == buffer.size()) {
        // The usual case: nothing follows the marker, so the buffer itself
        // becomes the part without a copy.
        buffer.truncate(at);
        part = std::move(buffer);
        buffer = QByteArray();
    } else {
        part = buffer.left(at);
        buffer.remove(0, at + expected.size());
    }
    // Offsets into the old buffer no longer apply once the part is cut off.
    searched = 0;
    return true;
}

QByteArray exiftool_answer_framing::take_part()
{
    QByteArray taken = part ? std::move(*part) : QByteArray();
    forget_part();
    return taken;
}

void exiftool_answer_framing::forget_part()
{
    part.reset();
    searched = 0;
}

void exiftool_answer_framing::clear()
{
    forget_part();
    buffer.clear();
}

int exiftool_answer_framing::find_line(const QByteArray& buffer, const QByteArray& marker, int from)
{
    for (int at = buffer.indexOf(marker, from); at >= 0; at = buffer.indexOf(marker, at + 1)) {
        // A match counts only at the start of a line, so marker text inside a longer line is
        // skipped.
        if (at == 0 || buffer.at(at - 1) == '\n')
            return at;
    }
    return -1;
}

QByteArray exiftool_answer_framing::ready_marker(int id)
{
    return "{ready" + QByteArray::number(id) + "}\n";
}

QByteArray exiftool_answer_framing::error_marker(int id, const QByteArray& token)
{
    return "{stderr" + QByteArray::number(id) + '-' + token + "}\n";
}

QByteArray exiftool_answer_framing::without_error_markers(const QByteArray& text, const QByteArray& token)
{
    const QByteArray end = '-' + token + '}';
    QByteArray kept;
    int from = 0;
    while (from < text.size()) {
        const int line_feed = text.indexOf('\n', from);
        const int line_end = line_feed < 0 ? text.size() : line_feed;
        const int next = line_feed < 0 ? text.size() : line_feed + 1;
        const QByteArray line = QByteArray::fromRawData(text.constData() + from, line_end - from);
        // A line is dropped only when it both starts with "{stderr" and ends with "-token}". A
        // last line without a line feed is checked too.
        if (!line.startsWith("{stderr") || !line.endsWith(end))
            kept.append(text.constData() + from, next - from);
        from = next;
    }
    return kept;
}

} // namespace orv
