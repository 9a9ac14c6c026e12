#pragma once

#include <QString>
#include <QWidget>

class QPushButton;

namespace orv::qt {

class layout;

// A section with a header (a fold button and, beside it, a title) and a body
// below. Placed in a cell of an outer orv::qt::layout, folding shrinks that
// outer row to the header's height and unfolding gives the row its former
// height back. Shown without such a cell, the section resizes itself instead.
class widget_fold : public QWidget
{
    Q_OBJECT
public:
    // Without a `button` the section makes its own, whose text follows the
    // state ("fold"/"unfold"). `resize_argument` is handed on to the row
    // resize, which does not use it.
    widget_fold(QString title, QPushButton* button, double resize_argument, int header_height);

    // Where the owner puts the header's content (beside the button, under the
    // title) and the body.
    orv::qt::layout* header_content() const { return content_layout; }
    orv::qt::layout* body() const { return body_layout; }
    bool folded_state() const { return is_folded; }

signals:
    // After every toggle: false right after folding, true right after unfolding.
    void folded(bool closed);

private:
    void toggle();
    void follow_outer_row_height();
    // The height entry of the outer row that holds this section, or -1 when
    // the section sits in no orv::qt::layout cell.
    int outer_row_height() const;
    void set_outer_row_height(int height);
    void relayout_window();

    orv::qt::layout* main_layout;
    bool own_button;
    bool is_folded = false;
    int header_height;
    int unfolded_height = 25;
    orv::qt::layout* content_layout;
    orv::qt::layout* body_layout;
    double resize_argument;
    QPushButton* button;
};

} // namespace orv::qt
