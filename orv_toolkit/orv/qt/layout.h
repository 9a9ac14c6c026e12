#pragma once

#include "orv/qt/cell.h"
#include "orv/qt/cell_position.h"

#include <QAbstractButton>
#include <QLayout>

#include <functional>
#include <map>
#include <type_traits>
#include <vector>

namespace orv::qt {

// A grid layout that places widgets in cells addressed by column and row.
// Cells are filled by a cursor that runs along rows (or down columns when
// `vertical`) and wraps after `wrap` cells (0: never). Rows and columns have
// fixed pixel sizes, or 0 to share the space the fixed ones leave. Positions
// are computed from the size of the widget the layout is installed on;
// QLayout's margins and spacing play no part. Widgets are added with add() and
// add_(), never through QLayout::addItem()/addWidget().
class layout : public QLayout
{
    Q_OBJECT
public:
    layout(QWidget* parent, int wrap, bool vertical);
    explicit layout(int wrap = 0, bool vertical = false);
    ~layout() override;

    // Places a copy of the cell at the next free position of the cursor.
    void add_(cell c);
    // Places a copy of the cell at (x, y), replacing whatever cell was there.
    // The cursor does not move; the cell's column width and row height are
    // not applied.
    void add_(cell c, unsigned x, unsigned y, bool no_recalc = false);
    // Rebuilds the placeholders of all spans and fills gaps with empty cells.
    void recalc_spannings();
    // Runs a geometry pass now, also at an unchanged size of the parent widget.
    void lay_out_again();

    // A button in the next free cell. When on_click is set it runs on every
    // click, with current_cell pointing at the button's cell.
    template <typename Button, typename... Properties>
    std::enable_if_t<std::is_base_of_v<QAbstractButton, Button>> add(Button* button,
                                                                     std::function<void()> on_click,
                                                                     Properties&&... properties)
    {
        cell c(button);
        c.apply_properties(std::forward<Properties>(properties)...);
        add_(c);
        if (on_click)
            connect_click(button, grid_cell(last_position), std::move(on_click));
    }

    // A new plain widget holding `inner` as its layout, in the next free cell.
    template <typename... Properties>
    void add(QLayout* inner, Properties&&... properties)
    {
        cell c(holder_for(inner));
        c.apply_properties(std::forward<Properties>(properties)...);
        add_(c);
    }

    // The widget at (x, y), without properties.
    void add(QWidget* widget, unsigned x, unsigned y);

    // Throws orv::exception: this layout is filled with add() and add_().
    void addItem(QLayoutItem* item) override;
    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    QLayoutItem* itemAt(int index) const override;
    // Returns null: cells are never removed. A widget taken out of the layout
    // (removed, or destroyed while a child of the layout's widget) is dropped
    // from its cell so that the cell never points at a deleted widget.
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;

    std::map<cell_position, cell> grid;
    std::vector<int> row_heights;    // 0: the row shares the free height
    std::vector<int> column_widths;  // 0: the column shares the free width
    cell_position last_position;
    cell_position cursor;
    int last_width = -1;
    int last_height = -1;
    int repeat_count = 0;
    bool vertical;
    int wrap;

    // Every widget placed in a cell, mapped to its cell in its layout's grid.
    // An entry goes when its widget is destroyed or leaves that cell, and
    // when the layout is destroyed.
    static std::map<QWidget*, cell*> widgets_in_cells;
    // The cell of the button whose click callback is running (or ran last).
    static cell* current_cell;

private:
    bool occupied(const cell_position& position) const;
    void advance_cursor();
    void skip_occupied();
    // Stores the cell at the position and records its widget; returns the stored cell.
    cell& store(cell c, const cell_position& position);
    static void record(QWidget* widget, cell& c);
    // Drops the record of the cell's widget when it points at this cell.
    static void forget_record(const cell& c);
    void grow_to(const cell_position& position);
    cell* grid_cell(const cell_position& position);
    cell* nth_laid_out_cell(int index) const;
    void lay_out_cell(cell& c, float x_pos, float y_pos, float cell_width, float cell_height);
    void connect_click(QAbstractButton* button, cell* button_cell, std::function<void()> on_click);
    static QWidget* holder_for(QLayout* inner);
};

} // namespace orv::qt
