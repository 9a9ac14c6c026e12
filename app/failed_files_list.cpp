/*
 * Fills a read-only, wrapping text view with each failed file's path and its indented, dimmed
 * reason lines, and sizes the view. lines_of builds a file's lines, keeping line breaks that
 * belong to the file's names inside one line. The constructor inserts those lines, and
 * fit_to_width measures the same lines with QTextLayout at the view's text width. From that it
 * sets a height covering the first files_in_view files. limit_height can then trim that height to
 * the room on screen.
 */
#include "app/failed_files_list.h"

#include "orv/styled_inputs.h"

#include <QFileInfo>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextLayout>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The first floor applies to fit_to_width's height, the second to limit_height's.
constexpr int least_lines_in_view = 12;
constexpr int least_lines_on_small_screens = 3;
const QColor reason_colour(150, 162, 159);

// The height `text` takes when wrapped as the list wraps its lines.
qreal height_when_wrapped(const QString& text, const QFont& font, const QTextOption& option, qreal width)
{
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    // Each new line gets the full width; the layout wraps the text into as many lines as it needs,
    // and the loop ends at the first invalid line once the text is used up.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// The line breaks of `text` that lie inside a name of `path` (the path, its
// folder, its own name) wherever the text names it: they belong to the name.
QVector<bool> breaks_inside_names(const QString& text, const QString& path)
{
    QVector<bool> inside(text.size(), false);
    const QFileInfo file(path);
    for (const QString& name : {path, file.path(), file.fileName()}) {
        // A name without a line break cannot hold one of the text's breaks.
        if (!name.contains(QLatin1Char('\n')))
            continue;
        // Every occurrence is searched, overlapping ones too, since the next search starts one
        // past the last hit. Marks are only ever set, so a break inside any name stays marked.
        for (int at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1)) {
            for (int i = at; i < at + name.size(); ++i)
                inside[i] = inside[i] || text.at(i) == QLatin1Char('\n');
        }
    }
    return inside;
}

// `reason` split at its line breaks, but not at those inside a name of
// `path`; each piece without the blanks at its ends.
QStringList reason_lines(const QString& reason, const QString& path)
{
    const QVector<bool> inside = breaks_inside_names(reason, path);
    QStringList lines;
    int start = 0;
    // The loop runs one past the end so that the piece after the last break is taken too; two
    // breaks in a row give an empty piece.
    for (int i = 0; i <= reason.size(); ++i) {
        if (i < reason.size() && (reason.at(i) != QLatin1Char('\n') || inside.at(i)))
            continue;
        // A piece that spans a name's break keeps that break, and only the piece's outer ends are
        // trimmed.
        lines << reason.mid(start, i - start).trimmed();
        start = i + 1;
    }
    return lines;
}

} // namespace

failed_files_list::failed_files_list(const QList<failed_file>& files, QWidget* parent)
    : QPlainTextEdit(parent)
    , files(files)
{
    setObjectName(QStringLiteral("failed_files"));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    orv::style_scrollbars(this);

    QTextCharFormat reason_format;
    reason_format.setForeground(reason_colour);
    QTextCursor cursor(document());
    for (const failed_file& file : files) {
        const QStringList lines = lines_of(file);
        for (int i = 0; i < lines.size(); ++i) {
            // A block is opened before every line but the first, so the list does not start with
            // an empty block.
            if (!cursor.atStart())
                cursor.insertBlock();
            // Path lines take the default format; reason lines take the quieter colour.
            cursor.insertText(lines.at(i), i == 0 ? QTextCharFormat() : reason_format);
        }
    }
    moveCursor(QTextCursor::Start);
}

void failed_files_list::fit_to_width(int width)
{
    setFixedWidth(width);
    ensurePolished();
    // The scrollbar's width is always subtracted, so the wrapping measured here matches what the
    // view shows whether or not it scrolls.
    const qreal text_width = width - 2 * frameWidth() - 2 * document()->documentMargin()
                             - verticalScrollBar()->sizeHint().width();
    const QTextOption option = document()->defaultTextOption();
    QList<qreal> file_heights;
    for (const failed_file& file : qAsConst(files)) {
        qreal height = 0;
        for (const QString& line : lines_of(file)) {
            // Text inserted with a line break becomes separate blocks, so each piece is measured
            // on its own.
            for (const QString& block : line.split(QLatin1Char('\n')))
                height += height_when_wrapped(block, font(), option, text_width);
        }
        file_heights << height;
    }
    const auto height_of_first = [&](int count) {
        return std::accumulate(file_heights.cbegin(), file_heights.cbegin() + std::min(count, int(file_heights.size())),
                               qreal(0));
    };

    const QFontMetrics metrics(font());
    const qreal all = height_of_first(file_heights.size());
    // With 16-pixel lines, the first eight files taking 150 and all files 500, shown is min(500,
    // max(192, 150)) = 192. If all files take only 100, it is 100.
    const qreal shown = std::min(all, std::max(qreal(metrics.lineSpacing() * least_lines_in_view),
                                               height_of_first(files_in_view)));
    // At least one line is shown, plus both frames, both document margins and the font's descent.
    setFixedHeight(int(std::ceil(std::max(shown, qreal(metrics.lineSpacing())))) + 2 * frameWidth()
                   + int(std::ceil(document()->documentMargin() * 2)) + metrics.descent());
}

QStringList failed_files_list::lines_of(const failed_file& file)
{
    QStringList lines{file.path};
    const QString reason = file.reason.trimmed();
    if (!reason.isEmpty()) {
        for (const QString& line : reason_lines(reason, file.path))
            lines << QStringLiteral("    ") + line;
    }
    return lines;
}

void failed_files_list::limit_height(int most)
{
    const QFontMetrics metrics(font());
    const int least = metrics.lineSpacing() * least_lines_on_small_screens + 2 * frameWidth();
    // A `most` below the floor gives way to the floor: with a floor of 60 and most of 40, the
    // height is 60.
    setFixedHeight(std::max(least, std::min(height(), most)));
}
