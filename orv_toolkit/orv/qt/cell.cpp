/*
 * Keeps one grid cell's placement settings and widget handles, and edits its owner layout's column
 * widths and row heights. apply_property_list matches properties by id and writes margins,
 * paddings, fixed size, spans and offsets, which layout::lay_out_cell later reads; a few
 * properties act on the widget at once. The resize methods need owner, column and row, which
 * layout::store sets, and they force a new geometry pass on the whole window. The QLayoutItem
 * overrides return fixed values, because the owner layout computes all geometry from its own
 * tables.
 */
#include "orv/qt/cell.h"

#include "orv/qt/layout.h"
#include "orv/qt/properties.h"
#include "orv/qt/stylesheet.h"

#include <algorithm>

namespace orv::qt {

namespace {

// Indices into margins and paddings, in the order the header lists them: left, right, top, bottom.
enum side { left, right, top, bottom };

// The four sides of margin and padding values arrive as top, right, bottom, left.
void set_sides(float (&sides)[4], const std::vector<int>& trbl)
{
    // Needs at least four entries; for trbl {1,2,3,4} the sides become {4,2,1,3} in left, right,
    // top, bottom order.
    sides[top] = float(trbl[0]);
    sides[right] = float(trbl[1]);
    sides[bottom] = float(trbl[2]);
    sides[left] = float(trbl[3]);
}

// Grows `sizes` to hold `index` and sets the entry; false when it already had
// that value.
bool set_entry(std::vector<int>& sizes, int index, int value)
{
    // A negative index changes nothing and reports no change, so callers skip the relayout.
    if (index < 0)
        return false;
    // New entries between the old end and index are 0, which the layout reads as shared sizes; for
    // example {50} with index 2 becomes {50,0,value}.
    if (sizes.size() < size_t(index) + 1)
        sizes.resize(size_t(index) + 1, 0);
    // Reporting no change lets callers skip the window relayout when the size is already set.
    if (sizes[size_t(index)] == value)
        return false;
    sizes[size_t(index)] = value;
    return true;
}

} // namespace

cell::background_keeper::~background_keeper()
{
    // A widget that has a parent is deleted with that parent. QPointer turns null if the widget
    // was deleted elsewhere, so it is never deleted twice.
    if (widget && !widget->parent())
        delete widget.data();
}

// Every cell, even an empty filler, gets its own background widget; copies made from the cell
// share the same keeper.
cell::cell() : background_owner(std::make_shared<background_keeper>(new QWidget)) {}

// Delegates so that a cell with a widget also gets its own background widget.
cell::cell(QWidget* widget) : cell()
{
    cell_widget = widget;
}

QWidget* cell::background() const
{
    // Null when this cell was moved from, or when the background widget has been deleted.
    return background_owner ? background_owner->widget.data() : nullptr;
}

void cell::margin(float m)
{
    // Sets all four sides. A negative value marks every margin unset again, which centres a
    // fixed-size widget in its cell.
    std::fill(std::begin(margins), std::end(margins), m);
}

void cell::padding(float p)
{
    std::fill(std::begin(paddings), std::end(paddings), p);
}

QWidget* cell::top_window() const
{
    // The owner's parentWidget is the widget the layout is installed on; walking parentWidget
    // upward ends at the top-level widget.
    QWidget* window = owner ? owner->parentWidget() : nullptr;
    while (window && window->parentWidget())
        window = window->parentWidget();
    return window;
}

void cell::relayout(QWidget* window) const
{
    const QSize size = window->size();
    // Growing the window by one pixel and back makes it see a size change and lay its children out
    // again, while it ends at its old size.
    window->resize(size.width(), size.height() + 1);
    window->resize(size);
    // The window's resize does not reach a layout whose widget keeps its size
    // (inside a fixed row, or where shared rows swallow the extra pixel).
    owner->lay_out_again();
}

void cell::resize_column(int new_width, float)
{
    // Does nothing without a window or when the column already has this width. The width applies
    // to the cell's whole column, in every row.
    QWidget* window = top_window();
    if (!window || !set_entry(owner->column_widths, column, new_width))
        return;
    relayout(window);
}

void cell::resize_row(int new_height, float)
{
    QWidget* window = top_window();
    if (!window || !set_entry(owner->row_heights, row, new_height))
        return;
    relayout(window);
    // Unlike the other two resize methods, this one also repaints the window right after the
    // relayout.
    window->repaint();
}

void cell::resize_row_column(int new_width, int new_height, float)
{
    QWidget* window = top_window();
    if (!window)
        return;
    std::vector<int>& widths = owner->column_widths;
    std::vector<int>& heights = owner->row_heights;
    // Reads an entry without growing the table; a missing entry counts as 0, the shared size.
    const auto entry = [](const std::vector<int>& sizes, int index) {
        return size_t(index) < sizes.size() ? sizes[size_t(index)] : 0;
    };
    // If either size already matches, neither is set: with column width 80 and row height 30, the
    // call (80, 40) changes nothing.
    if (entry(widths, column) == new_width || entry(heights, row) == new_height)
        return;
    set_entry(widths, column, new_width);
    set_entry(heights, row, new_height);
    relayout(window);
}

void cell::apply_property_list(const std::vector<orv::property*>& properties)
{
    namespace p = orv::qt::property;
    // Read once before the loop; properties that act on the widget do nothing when the cell has no
    // widget or the widget is gone.
    QWidget* const w = cell_widget.data();
    QWidget* const bg = background();
    // Each pointer is matched to a global property by id, and values are read from that global
    // rather than through the pointer. Later entries overwrite earlier ones.
    for (orv::property* prop : properties) {
        if (prop == p::margin) {
            // margin and padding carry four values in top, right, bottom, left order; set_sides
            // reorders them.
            set_sides(margins, p::margin.values);
        } else if (prop == p::margin_top) {
            margins[top] = float(p::margin_top.value);
        } else if (prop == p::margin_bottom) {
            margins[bottom] = float(p::margin_bottom.value);
        } else if (prop == p::margin_left) {
            margins[left] = float(p::margin_left.value);
        } else if (prop == p::margin_right) {
            margins[right] = float(p::margin_right.value);
        } else if (prop == p::padding) {
            set_sides(paddings, p::padding.values);
        } else if (prop == p::padding_top) {
            paddings[top] = float(p::padding_top.value);
        } else if (prop == p::padding_bottom) {
            paddings[bottom] = float(p::padding_bottom.value);
        } else if (prop == p::padding_left) {
            paddings[left] = float(p::padding_left.value);
        } else if (prop == p::padding_right) {
            paddings[right] = float(p::padding_right.value);
        } else if (prop == p::width) {
            width = float(p::width.value);
        } else if (prop == p::height) {
            height = float(p::height.value);
        } else if (prop == p::size) {
            // Unlike width and height on their own, size also fixes the widget's size at once,
            // before any geometry pass.
            width = float(p::size.values[0]);
            height = float(p::size.values[1]);
            if (w)
                w->setFixedSize(p::size.values[0], p::size.values[1]);
        } else if (prop == p::style_sheet) {
            if (w)
                stylesheet(w->styleSheet() + p::style_sheet.value).apply(w);
        } else if (prop == p::background_style_sheet) {
            if (bg)
                bg->setStyleSheet(bg->styleSheet() + p::background_style_sheet.value);
        } else if (prop == p::background_disable) {
            if (bg)
                bg->setStyleSheet(bg->styleSheet() + QStringLiteral("background-color:none;background-image:none;"));
        } else if (prop == p::row_height) {
            // row_height and column_width are only stored here; layout::add_(cell) writes them
            // into the cell's row and column when the cursor places the cell.
            row_height = p::row_height.value;
        } else if (prop == p::row_span) {
            row_span = p::row_span.value;
        } else if (prop == p::column_span) {
            column_span = p::column_span.value;
        } else if (prop == p::column_width) {
            column_width = p::column_width.value;
        } else if (prop == p::hide) {
            if (w)
                w->hide();
        } else if (prop == p::disable) {
            if (w)
                w->setEnabled(false);
        } else if (prop == p::cell_column_width) {
            cell_column_width = p::cell_column_width.value;
        } else if (prop == p::newline) {
            // newline is a flag: its presence alone makes the cursor start a new line after this
            // cell.
            newline = true;
        } else if (prop == p::offset_x) {
            offset_x = p::offset_x.value;
        } else if (prop == p::offset_y) {
            offset_y = p::offset_y.value;
        } else if (prop == p::offset) {
            offset_x = p::offset.values[0];
            offset_y = p::offset.values[1];
        } else if (prop == p::widget_size || prop == p::widget_size_as_cell_column_width) {
            // Takes the widget's current size as the cell's fixed size; skipped when there is no
            // widget.
            if (!w)
                continue;
            width = float(w->width());
            height = float(w->height());
            if (prop == p::widget_size_as_cell_column_width)
                cell_column_width = w->width();
        }
    }
}

void cell::forget_widget()
{
    // Called from layout::takeAt when Qt lets go of the widget; the cell keeps its background and
    // all its settings.
    cell_widget = nullptr;
}

QSize cell::sizeHint() const
{
    // These fixed sizes never affect placement, because the layout positions widgets itself and
    // never calls a cell's setGeometry.
    return QSize(100, 100);
}

QSize cell::minimumSize() const
{
    return QSize(100, 100);
}

QSize cell::maximumSize() const
{
    return QSize(100, 100);
}

Qt::Orientations cell::expandingDirections() const
{
    return Qt::Horizontal | Qt::Vertical;
}

// Does nothing; layout::lay_out_cell moves the widget and the background directly.
void cell::setGeometry(const QRect&) {}

QRect cell::geometry() const
{
    return QRect(0, 0, 100, 100);
}

bool cell::isEmpty() const
{
    // A placeholder counts as non-empty even without a widget, matching layout::count, which also
    // counts placeholders.
    return !placeholder && !widget();
}

QWidget* cell::widget()
{
    return cell_widget.data();
}

QWidget* cell::widget() const
{
    return cell_widget.data();
}

} // namespace orv::qt
