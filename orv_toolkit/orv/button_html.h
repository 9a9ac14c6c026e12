#pragma once

#include "orv/button.h"

namespace orv {

// An orv::button that shows rendered HTML as its icon, at the size of the
// laid-out document; its own text stays empty.
class button_html : public button
{
    Q_OBJECT
public:
    explicit button_html(QString const& html, QWidget* parent = nullptr);
    explicit button_html(QWidget* parent = nullptr);
    ~button_html() override;
};

} // namespace orv
