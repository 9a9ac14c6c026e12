/*
 * Renders HTML once, at construction, into a transparent pixmap the size of the laid-out document,
 * and sets that pixmap as the button's icon at exactly its size.
 */
#include "orv/button_html.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>

namespace orv {

namespace {

QPixmap render_html(QString const& html)
{
    QTextDocument document;
    document.setHtml(html);
    const QSizeF size = document.size();
    QPixmap pixmap(static_cast<int>(size.width()), static_cast<int>(size.height()));
    pixmap.fill(Qt::transparent);
    // Empty HTML gives a zero-size, null pixmap, so nothing is painted and the icon is empty.
    if (!pixmap.isNull()) {
        QPainter painter(&pixmap);
        document.drawContents(&painter, QRectF(pixmap.rect()));
    }
    return pixmap;
}

} // namespace

button_html::button_html(QString const& html, QWidget* parent)
    : button(parent, QRect())
{
    const QPixmap pixmap = render_html(html);
    setIcon(QIcon(pixmap));
    setIconSize(pixmap.size());
}

// With no HTML the button gets an empty icon.
button_html::button_html(QWidget* parent)
    : button_html(QString(), parent)
{
}

button_html::~button_html() = default;

} // namespace orv
