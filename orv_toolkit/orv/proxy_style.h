#pragma once

#include <QProxyStyle>

namespace orv {

// The application style: the platform style with the toolkit's adjustments.
// Combo boxes open a plain list, a click on a slider groove moves the handle
// straight there, and the tooltip timing is adjustable.
class proxy_style : public QProxyStyle
{
    Q_OBJECT
public:
    // Takes the tooltip timing of the application's current style.
    proxy_style();

    // Milliseconds before a tooltip is shown (SH_ToolTip_WakeUpDelay).
    int tooltip_delay = 0;
    // Milliseconds after which a tooltip falls asleep (SH_ToolTip_FallAsleepDelay).
    int tooltip_cooldown = 0;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* return_data = nullptr) const override;

public slots:
    void set_tooltip_delay(int delay);
    void set_tooltip_cooldown(int delay);
};

} // namespace orv
