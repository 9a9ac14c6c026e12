#pragma once

#include <QLineEdit>
#include <QTimer>

namespace orv {

// A line edit that selects its whole text when it gets the focus, once the
// events that gave the focus (the click that placed the cursor) are done.
class combobox_lineedit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    ~combobox_lineedit() override = default;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        QTimer::singleShot(0, Qt::PreciseTimer, this, &QLineEdit::selectAll);
    }
};

} // namespace orv
