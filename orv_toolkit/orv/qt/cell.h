#pragma once

#include "orv/property.h"

#include <QLayoutItem>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace orv::qt {

class layout;

// One cell of orv::qt::layout: an optional widget, a background widget drawn
// behind the cell's area, and how the widget sits in the cell (margins,
// paddings, fixed size, spans, offset). Cells are values: copies share the
// widget and the background. A cell forgets its widget when the widget is
// deleted.
class cell : public QLayoutItem
{
public:
    cell();
    explicit cell(QWidget* widget);
    cell(const cell&) = default;
    cell& operator=(const cell&) = default;
    ~cell() override = default;

    QWidget* background() const;

    void margin(float m);
    void padding(float p);

    // Change the size of this cell's column and/or row in its owner layout and
    // lay the window out again. The float argument has no effect. The cell
    // must sit in a layout that is installed on a widget; otherwise nothing
    // happens.
    void resize_column(int width, float);
    void resize_row(int height, float);
    // Only when both the column width and the row height differ from their
    // current entries are both changed.
    void resize_row_column(int width, int height, float);

    // Applies properties and property vectors in argument order; later ones
    // override earlier ones.
    template <typename... Args>
    void apply_properties(Args&&... args)
    {
        apply_property_list(join_property_vectors(std::forward<Args>(args)...));
    }

    // QLayoutItem
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect&) override;
    QRect geometry() const override;
    bool isEmpty() const override;
    QWidget* widget() override;
    QWidget* widget() const;

    bool placeholder = false;
    float margins[4] = {-1, -1, -1, -1};  // left, right, top, bottom; negative = not set
    float paddings[4] = {0, 0, 0, 0};     // left, right, top, bottom
    float width = -1;                     // fixed widget width; <= 0 stretches
    float height = -1;                    // fixed widget height; <= 0 stretches
    int row_span = 1;
    int column_span = 1;
    int column_width = -1;   // > 0: given to the cell's column when added
    int row_height = -1;     // > 0: given to the cell's row when added
    int cell_column_width = 0;  // >= 1: used instead of the first column's width
    int offset_x = 0;
    int offset_y = 0;
    bool newline = false;
    int row = 0;
    int column = 0;
    orv::qt::layout* owner = nullptr;

private:
    friend class layout;

    // Deletes the background widget when the last cell sharing it goes while
    // the widget still has no parent (it never reached a geometry pass);
    // otherwise the parent widget owns it.
    struct background_keeper
    {
        explicit background_keeper(QWidget* w) : widget(w) {}
        ~background_keeper();
        QPointer<QWidget> widget;
    };

    void apply_property_list(const std::vector<orv::property*>& properties);
    void forget_widget();
    // Follows the owner's parent widget up to the window; null when the owner
    // is not installed on a widget.
    QWidget* top_window() const;
    // Resizes the window up and back and lays out the owner layout again.
    void relayout(QWidget* window) const;

    std::shared_ptr<background_keeper> background_owner;
    QPointer<QWidget> cell_widget;
};

} // namespace orv::qt
