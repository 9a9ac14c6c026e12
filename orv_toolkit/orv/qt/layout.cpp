/*
 * Implements the cursor-filled grid layout. add_ stores a copy of each cell in grid, keyed by
 * position, and records its widget in the static widgets_in_cells map. It then rebuilds span
 * placeholders and empty filler cells through recalc_spannings and grows the row and column
 * tables. On each geometry pass, setGeometry splits the parent's free space among rows and columns
 * of size 0 and hands each cell's rectangle to lay_out_cell, which moves and sizes the widget and
 * its background. Qt's item interface sees only cells with a widget, and placeholders, in
 * row-major order.
 */
#include "orv/qt/layout.h"

#include "orv/exception.h"

#include <algorithm>
#include <numeric>

namespace orv::qt {

// Shared by every layout. Entries point into the grids of live layouts, so each layout erases its
// own entries when it is destroyed.
std::map<QWidget*, cell*> layout::widgets_in_cells;
// Set just before a button's click callback runs, and cleared when the layout owning that cell is
// destroyed.
cell* layout::current_cell = nullptr;

namespace {

// Makes `parent` the widget's parent; a widget that was not hidden on purpose
// is shown again, as Qt's own layouts do. Without a parent yet the widget is
// left alone: it is adopted when the layout is installed.
void adopt(QWidget* widget, QWidget* parent)
{
    // Skipping a widget that already has this parent keeps repeated geometry passes from calling
    // setParent and show again.
    if (!widget || !parent || widget->parentWidget() == parent)
        return;
    // Checked before setParent, because setParent hides the widget. WA_WState_ExplicitShowHide
    // tells an explicit hide() apart from a widget that was never shown.
    const bool hidden_on_purpose = widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
    widget->setParent(parent);
    if (!hidden_on_purpose)
        widget->show();
}

// zero_counts_as replaces each 0 entry: sum({50,0,30}, 20) is 100, and sum({50,0,30}, 0) is 80.
int sum(const std::vector<int>& sizes, int zero_counts_as)
{
    return std::accumulate(sizes.begin(), sizes.end(), 0,
                           [zero_counts_as](int total, int s) { return total + (s == 0 ? zero_counts_as : s); });
}

int zero_count(const std::vector<int>& sizes)
{
    return int(std::count(sizes.begin(), sizes.end(), 0));
}

// The pixel size of entry `index`, or the share when the entry is 0.
float size_or_share(const std::vector<int>& sizes, int index, float share)
{
    // Entries past the table's end count as 0 and take the share, which covers spans that reach
    // beyond the last row or column.
    const int s = size_t(index) < sizes.size() ? sizes[size_t(index)] : 0;
    return s != 0 ? float(s) : share;
}

struct span
{
    float position;  // where the widget starts
    float extent;    // how long it is
};

// Places a widget of fixed `length` (when above 0) or stretches it over the
// cell, along one axis. `before`/`after` are margins (negative = not set).
span place(float cell_start, float cell_extent, float length, float before, float after, float pad_before,
           float pad_after)
{
    // With a fixed length, the margins only choose the anchor. With neither margin set the widget
    // is centred: start 0, extent 100, length 40 gives position 30. With only 'after' set, the
    // widget ends that far from the cell's end; with only 'before' set, it starts that far from
    // the cell's start.
    if (length > 0) {
        if (before < 0 && after < 0)
            return {cell_start + cell_extent * 0.5f - length * 0.5f, length};
        if (before < 0)
            return {cell_start + cell_extent - length - after, length};
        if (after < 0)
            return {cell_start + before, length};
        return {cell_start, length};
    }
    // When stretching, unset margins count as 0 and the paddings also shrink the widget: extent
    // 100, margins 5 and unset, paddings 2 and 2 give position start+7 and extent 91.
    const float b = std::max(before, 0.f);
    const float a = std::max(after, 0.f);
    return {cell_start + b + pad_before, cell_extent - b - a - pad_before - pad_after};
}

int whole(float value)
{
    // Negative extents, which come from margins and paddings larger than the cell, become 0 before
    // they are used as a widget size.
    return int(std::max(0.f, value));
}

} // namespace

layout::layout(QWidget* parent, int wrap_after, bool runs_vertically)
    : QLayout(parent), vertical(runs_vertically), wrap(wrap_after)
{
    // Margins are zero because setGeometry positions cells from the parent's top-left corner and
    // never reads QLayout's margins.
    setContentsMargins(0, 0, 0, 0);
}

layout::layout(int wrap_after, bool runs_vertically) : layout(nullptr, wrap_after, runs_vertically) {}

layout::~layout()
{
    // Only this layout's entries are erased; their cells are destroyed with grid, so those
    // pointers would otherwise point at freed cells.
    for (auto it = widgets_in_cells.begin(); it != widgets_in_cells.end();) {
        if (it->second->owner == this)
            it = widgets_in_cells.erase(it);
        else
            ++it;
    }
    if (current_cell && current_cell->owner == this)
        current_cell = nullptr;
}

bool layout::occupied(const cell_position& position) const
{
    const auto it = grid.find(position);
    // Empty filler cells from recalc_spannings do not block the cursor; only placeholders and
    // cells with a live widget do.
    return it != grid.end() && (it->second.placeholder || it->second.widget());
}

void layout::advance_cursor()
{
    // along is the axis the cursor walks and across the one it wraps into: running horizontally
    // with wrap 3 gives (0,0), (1,0), (2,0), (0,1).
    int& along = vertical ? cursor.y : cursor.x;
    int& across = vertical ? cursor.x : cursor.y;
    ++along;
    if (wrap != 0 && along >= wrap) {
        ++across;
        along = 0;
    }
}

void layout::skip_occupied()
{
    // The loop ends because the grid holds finitely many occupied positions and the cursor keeps
    // moving forward.
    while (occupied(cursor))
        advance_cursor();
}

cell& layout::store(cell c, const cell_position& position)
{
    // Reparented before storing, so a layout already installed on a widget shows the widget at
    // once; with no parent widget yet, adoption waits for lay_out_cell.
    if (QWidget* w = c.widget())
        adopt(w, parentWidget());
    c.owner = this;
    c.column = position.x;
    c.row = position.y;
    // The record of the replaced cell's widget is dropped while the old cell is still in place.
    const auto replaced = grid.find(position);
    if (replaced != grid.end())
        forget_record(replaced->second);
    // insert_or_assign reuses the existing map node, so pointers to the cell at this position stay
    // valid and now refer to the new cell.
    cell& stored = grid.insert_or_assign(position, std::move(c)).first->second;
    if (QWidget* w = stored.widget())
        record(w, stored);
    return stored;
}

void layout::record(QWidget* widget, cell& c)
{
    // Only a new entry connects to destroyed. A widget recorded again after its entry was dropped
    // gets a further connection, which erases by the same key.
    const auto [entry, added] = widgets_in_cells.insert_or_assign(widget, &c);
    if (added) {
        // No record may outlive its widget: another widget may later be
        // made at the same address.
        QObject::connect(widget, &QObject::destroyed, [widget] { widgets_in_cells.erase(widget); });
    }
}

void layout::forget_record(const cell& c)
{
    QWidget* const w = c.widget();
    if (!w)
        return;
    const auto entry = widgets_in_cells.find(w);
    // Erased only when the record points at this very cell; the same widget may since have been
    // recorded for another cell, whose record must stay.
    if (entry != widgets_in_cells.end() && entry->second == &c)
        widgets_in_cells.erase(entry);
}

void layout::grow_to(const cell_position& position)
{
    // New rows and columns start at 0, so they share the free space until they are given a size.
    if (column_widths.size() < size_t(position.x) + 1)
        column_widths.resize(size_t(position.x) + 1, 0);
    if (row_heights.size() < size_t(position.y) + 1)
        row_heights.resize(size_t(position.y) + 1, 0);
}

void layout::add_(cell c)
{
    // Skips again because cells placed at explicit positions since the last add may now occupy the
    // cursor's position.
    skip_occupied();
    const cell& stored = store(std::move(c), cursor);
    // Runs before the cursor moves, so this cell's span placeholders already exist when
    // skip_occupied steps over them.
    recalc_spannings();
    last_position = cursor;
    grow_to(last_position);
    // The cell's own width overwrites the entry for the whole column: column_width 80 at column 2
    // sets column_widths[2] to 80 for every row.
    if (stored.column_width > 0)
        column_widths[size_t(last_position.x)] = stored.column_width;
    if (stored.row_height > 0)
        row_heights[size_t(last_position.y)] = stored.row_height;
    // newline starts the next line at position 0 even when wrap is 0, moving the across coordinate
    // forward by one.
    if (stored.newline) {
        int& along = vertical ? cursor.y : cursor.x;
        int& across = vertical ? cursor.x : cursor.y;
        ++across;
        along = 0;
    } else {
        advance_cursor();
    }
    skip_occupied();
}

void layout::add_(cell c, unsigned x, unsigned y, bool no_recalc)
{
    const cell_position position{int(x), int(y)};
    store(std::move(c), position);
    if (!no_recalc)
        recalc_spannings();
    grow_to(position);
    // last_position moves but the cursor stays where it was, so a later add_(cell) may land before
    // this cell.
    last_position = position;
}

void layout::add(QWidget* widget, unsigned x, unsigned y)
{
    add_(cell(widget), x, y);
}

void layout::recalc_spannings()
{
    // A placeholder holds no widget but counts as occupied and as a layout item.
    cell placeholder;
    placeholder.placeholder = true;

    // Cells covered by a span may themselves be spanning cells met later in
    // the walk; as placeholders they cover nothing any more.
    for (const auto& [position, c] : grid) {
        // A cell spanning 2 columns and 2 rows at (1,1) gets placeholders at (2,1), (1,2) and
        // (2,2), which replace any cells already at those positions.
        for (int i = 0; i < c.column_span; ++i) {
            for (int j = 0; j < c.row_span; ++j) {
                if (i != 0 || j != 0)
                    add_(placeholder, unsigned(position.x + i), unsigned(position.y + j), true);
            }
        }
    }

    // Fills every missing position inside the tables with an empty cell, so setGeometry finds a
    // cell in each slot. Fillers are not occupied, so the cursor can still use them.
    for (int x = 0; size_t(x) < column_widths.size(); ++x) {
        for (int y = 0; size_t(y) < row_heights.size(); ++y) {
            if (grid.find({x, y}) == grid.end())
                add_(cell(), unsigned(x), unsigned(y), true);
        }
    }
}

void layout::addItem(QLayoutItem* item)
{
    // Deleted first because the layout owns items passed here, and throwing would otherwise lose
    // this one.
    delete item;
    throw orv::exception("This layout works different. Use add() instead.");
}

Qt::Orientations layout::expandingDirections() const
{
    return Qt::Horizontal | Qt::Vertical;
}

QSize layout::minimumSize() const
{
    // Only fixed sizes count, since shared rows and columns may shrink to 0.
    return QSize(sum(column_widths, 0), sum(row_heights, 0));
}

QSize layout::sizeHint() const
{
    // Each shared row or column asks for 20 px: column_widths {50,0,0} gives a width hint of 90.
    return QSize(sum(column_widths, 20), sum(row_heights, 20));
}

int layout::count() const
{
    // Uses the same test and order as nth_laid_out_cell, so itemAt with any index below count()
    // finds a cell.
    return int(std::count_if(grid.begin(), grid.end(),
                             [](const auto& entry) { return entry.second.placeholder || entry.second.widget(); }));
}

cell* layout::nth_laid_out_cell(int index) const
{
    if (index < 0)
        return nullptr;
    for (const auto& [position, c] : grid) {
        if (!c.placeholder && !c.widget())
            continue;
        // index counts down over laid-out cells only, walking the grid row by row in
        // cell_position's order.
        if (index-- == 0)
            return const_cast<cell*>(&c);
    }
    return nullptr;
}

QLayoutItem* layout::itemAt(int index) const
{
    return nth_laid_out_cell(index);
}

QLayoutItem* layout::takeAt(int index)
{
    cell* taken = nth_laid_out_cell(index);
    QWidget* const w = taken ? taken->widget() : nullptr;
    if (!w)
        return nullptr;
    // Qt takes only the first item that holds the widget; every cell lets it go.
    for (auto& [position, c] : grid) {
        if (c.widget() == w) {
            forget_record(c);
            c.forget_widget();
        }
    }
    // Null gives Qt no item to delete; the cells stay in the grid without a widget.
    return nullptr;
}

cell* layout::grid_cell(const cell_position& position)
{
    const auto it = grid.find(position);
    return it == grid.end() ? nullptr : &it->second;
}

void layout::connect_click(QAbstractButton* button, cell* button_cell, std::function<void()> on_click)
{
    connect(button, &QAbstractButton::clicked, this, [button_cell, on_click = std::move(on_click)] {
        // Set right before the callback so on_click can reach the button's cell; the pointer is
        // the grid node, and grid entries are never erased.
        current_cell = button_cell;
        on_click();
    });
}

QWidget* layout::holder_for(QLayout* inner)
{
    // The holder has no parent yet; it gets one when its cell is adopted in store or in a geometry
    // pass.
    auto* holder = new QWidget;
    holder->setLayout(inner);
    return holder;
}

void layout::lay_out_again()
{
    QWidget* const parent = parentWidget();
    if (!parent)
        return;
    // Resetting the last size defeats setGeometry's unchanged-size check, so the pass always runs.
    last_width = -1;
    last_height = -1;
    setGeometry(parent->rect());
}

void layout::setGeometry(const QRect& rect)
{
    // QLayout keeps its record of the rect; the placement below ignores rect and uses the parent's
    // full size.
    QLayout::setGeometry(rect);
    QWidget* const parent = parentWidget();
    if (!parent)
        return;
    const int parent_width = parent->width();
    const int parent_height = parent->height();
    // At an unchanged parent size, four further passes still run while repeat_count counts from 0
    // to 4; after that, passes are skipped until the size changes.
    if (parent_width == last_width && parent_height == last_height) {
        if (repeat_count > 3)
            return;
        ++repeat_count;
    } else {
        repeat_count = 0;
    }
    last_width = parent_width;
    last_height = parent_height;

    // With no rows there is no cell to place.
    if (row_heights.empty())
        return;
    // Free space is negative when the fixed sizes exceed the parent; the shares then go negative
    // and stretched widgets shrink to 0 through whole().
    const int free_width = parent_width - sum(column_widths, 0);
    const int free_height = parent_height - sum(row_heights, 0);
    const int shared_columns = zero_count(column_widths);
    const int shared_rows = zero_count(row_heights);
    // For example, parent width 400 and column_widths {100,0,0} leave 300 free for two shared
    // columns, so each share is 150.
    const float share_width = shared_columns ? float(free_width) / float(shared_columns) : 0.f;
    const float share_height = shared_rows ? float(free_height) / float(shared_rows) : 0.f;

    float y_pos = 0;
    for (int y = 0; size_t(y) < row_heights.size(); ++y) {
        float x_pos = 0;
        for (int x = 0; size_t(x) < column_widths.size(); ++x) {
            cell* c = grid_cell({x, y});
            if (!c)
                continue;
            float cell_width = 0;
            // A column_span below 1 gives the cell no width.
            if (c->column_span >= 1) {
                // cell_column_width replaces only the first column's width; each further spanned
                // column adds its own size or share.
                cell_width = c->cell_column_width >= 1 ? float(c->cell_column_width)
                                                       : size_or_share(column_widths, x, share_width);
                for (int k = 1; k < c->column_span; ++k)
                    cell_width += size_or_share(column_widths, x + k, share_width);
            }
            float cell_height = 0;
            for (int k = 0; k < c->row_span; ++k)
                cell_height += size_or_share(row_heights, y + k, share_height);
            lay_out_cell(*c, x_pos, y_pos, cell_width, cell_height);
            // x_pos moves only past cells that hold a widget: a spanning cell's width already
            // covers its placeholders, and empty filler cells take no width.
            if (c->widget())
                x_pos += cell_width;
        }
        // Rows advance by their own size or share, never by a span, so a widget spanning several
        // rows overlaps the rows below it.
        y_pos += size_or_share(row_heights, y, share_height);
    }
}

void layout::lay_out_cell(cell& c, float x_pos, float y_pos, float cell_width, float cell_height)
{
    // Same side order as cell::margins and cell::paddings.
    enum { left, right, top, bottom };
    const span h = place(x_pos, cell_width, c.width, c.margins[left], c.margins[right], c.paddings[left],
                         c.paddings[right]);
    const span v = place(y_pos, cell_height, c.height, c.margins[top], c.margins[bottom], c.paddings[top],
                         c.paddings[bottom]);
    QWidget* const parent = parentWidget();
    if (QWidget* w = c.widget()) {
        // The offset moves only the widget, not its background.
        w->move(int(h.position + float(c.offset_x)), int(v.position + float(c.offset_y)));
        w->setFixedSize(whole(h.extent), whole(v.extent));
    }
    if (QWidget* bg = c.background()) {
        // The background covers the widget's area grown by the paddings, so with paddings it is
        // larger than the widget.
        bg->move(int(h.position - c.paddings[left]), int(v.position - c.paddings[top]));
        bg->setFixedSize(whole(h.extent + c.paddings[left] + c.paddings[right]),
                         whole(v.extent + c.paddings[top] + c.paddings[bottom]));
        // Lowered only when first adopted, which puts the background below the siblings present at
        // that time.
        if (bg->parentWidget() != parent) {
            adopt(bg, parent);
            bg->lower();
        }
    }
    if (QWidget* w = c.widget()) {
        adopt(w, parent);
        // Raised on every pass, so the widget stays above backgrounds adopted later.
        w->raise();
    }
}

} // namespace orv::qt
