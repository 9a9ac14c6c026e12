/*
 * Answers four style hints itself and passes every other hint on to the base style. The tooltip
 * timing starts as the timing of the style that was current at construction, and the two slots
 * change it later.
 */
#include "orv/proxy_style.h"

#include <QApplication>

namespace orv {

proxy_style::proxy_style()
    : QProxyStyle(static_cast<QStyle*>(nullptr))
{
    const QStyle* current = QApplication::style();
    tooltip_delay = current->styleHint(SH_ToolTip_WakeUpDelay);
    tooltip_cooldown = current->styleHint(SH_ToolTip_FallAsleepDelay);
}

int proxy_style::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* return_data) const
{
    switch (hint) {
    case SH_ComboBox_Popup:
        // Returning 0 turns off the popup look, so a combo box opens a plain list.
        return 0;
    case SH_Slider_AbsoluteSetButtons:
        return Qt::LeftButton;
    case SH_ToolTip_WakeUpDelay:
        return tooltip_delay;
    case SH_ToolTip_FallAsleepDelay:
        return tooltip_cooldown;
    default:
        return QProxyStyle::styleHint(hint, option, widget, return_data);
    }
}

void proxy_style::set_tooltip_delay(int delay)
{
    tooltip_delay = delay;
}

void proxy_style::set_tooltip_cooldown(int delay)
{
    tooltip_cooldown = delay;
}

} // namespace orv
