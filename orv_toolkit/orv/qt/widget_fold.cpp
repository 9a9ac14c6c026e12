/*
 * Builds a foldable section on two-column orv layouts: a fold button, a content widget beside it,
 * and a body below that spans both columns. Folding reads the height that the enclosing orv layout
 * stores for this section's row, remembers it, and asks the outer cell to resize the row to the
 * header height. Unfolding restores the remembered height. The outer cell is found through
 * layout::widgets_in_cells, so the link exists only after the section has been placed in a cell.
 */
#include "orv/qt/widget_fold.h"

#include "orv/qt/layout.h"
#include "orv/qt/properties.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace orv::qt {

namespace {

// This is the grid key that follow_outer_row_height() looks up for the body cell.
const cell_position body_position{0, 1};

// The cell that holds `widget` in an installed outer layout, or null.
cell* outer_cell(QWidget* widget)
{
    const auto it = layout::widgets_in_cells.find(widget);
    // An entry whose cell has no owner, or whose cell now holds another widget, counts as absent.
    if (it == layout::widgets_in_cells.end() || !it->second->owner || it->second->widget() != widget)
        return nullptr;
    return it->second;
}

int& row_entry(cell& c)
{
    std::vector<int>& heights = c.owner->row_heights;
    // Pads row_heights with zeros so the returned reference is valid. For example, row 3 with two
    // entries resizes the vector to four, and the new entry reads 0.
    if (heights.size() < size_t(c.row) + 1)
        heights.resize(size_t(c.row) + 1, 0);
    return heights[size_t(c.row)];
}

} // namespace

widget_fold::widget_fold(QString title, QPushButton* caller_button, double resize_arg, int header)
    : QWidget(nullptr),
      main_layout(new orv::qt::layout(2, false)),
      own_button(caller_button == nullptr),
      header_height(header),
      content_layout(new orv::qt::layout(1, false)),
      body_layout(new orv::qt::layout(1, false)),
      resize_argument(resize_arg),
      button(caller_button)
{
    namespace p = orv::qt::property;
    if (!button)
        button = new QPushButton(tr("fold"));

    main_layout->add(button, [this] { toggle(); }, p::row_height(header_height));
    const int hint_width = button->sizeHint().width();
    // The button's width hint minus 20 sets the width of column 0, so a hint of 80 gives 60. A
    // zero hint falls back to header_height.
    main_layout->column_widths[0] = hint_width != 0 ? hint_width - 20 : header_height;

    auto* content = new QWidget;
    content->setLayout(content_layout);
    main_layout->add(content, 1, 0);
    if (!title.isEmpty())
        content_layout->add_(cell(new QLabel(title)));

    main_layout->add(body_layout, (p::column_span(2), p::height(400), p::margin_top(0)));

    // This is deferred to the event loop because, during construction, the section sits in no
    // outer cell yet, so outer_cell would find nothing.
    QTimer::singleShot(0, this, [this] { follow_outer_row_height(); });

    setLayout(main_layout);
    relayout_window();
}

void widget_fold::relayout_window()
{
    QWidget* top = window();
    while (top->parentWidget())
        top = top->parentWidget();
    const QSize size = top->size();
    // Growing the top window by one pixel and shrinking it back forces a resize, so its layouts
    // recompute.
    top->resize(size.width(), size.height() + 1);
    top->resize(size);
    top->repaint();
}

int widget_fold::outer_row_height() const
{
    cell* c = outer_cell(const_cast<widget_fold*>(this));
    // Even in this const method, row_entry can grow the outer layout's row_heights.
    return c ? row_entry(*c) : -1;
}

void widget_fold::follow_outer_row_height()
{
    const int height = outer_row_height();
    if (height < 0)
        return;
    const auto body_cell = main_layout->grid.find(body_position);
    if (body_cell != main_layout->grid.end())
        body_cell->second.height = float(height);
}

void widget_fold::set_outer_row_height(int height)
{
    if (cell* c = outer_cell(this)) {
        c->resize_row(height, float(resize_argument));
        return;
    }
    // Not in an outer layout cell: fold the section itself.
    resize(width(), height);
}

void widget_fold::toggle()
{
    is_folded = !is_folded;
    int new_height;
    if (is_folded) {
        const int current = outer_row_height();
        // Outside an outer cell, the section's own height is what gets remembered.
        unfolded_height = current >= 0 ? current : height();
        new_height = header_height;
        if (own_button)
            button->setText(tr("unfold"));
    } else {
        new_height = unfolded_height;
        if (own_button)
            button->setText(tr("fold"));
    }
    set_outer_row_height(new_height);
    // The signal carries the unfolded state, which is the opposite of is_folded.
    emit folded(!is_folded);
}

} // namespace orv::qt
