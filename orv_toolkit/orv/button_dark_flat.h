#pragma once

#include "orv/button_dark.h"

namespace orv {

// A dark button without a visible frame: transparent, light text that turns
// brighter when checked or hovered.
class button_dark_flat : public button_dark
{
    Q_OBJECT
public:
    explicit button_dark_flat(QString const& text = QString(), QWidget* parent = nullptr);
    ~button_dark_flat() override;
};

// A grey dark button with rounded corners.
class button_dark_round : public button_dark_flat
{
    Q_OBJECT
public:
    explicit button_dark_round(QString const& text = QString(), QWidget* parent = nullptr);
    ~button_dark_round() override;
};

} // namespace orv
