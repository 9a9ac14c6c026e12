#include "orv/proxy_style.h"

namespace orv {

proxy_style::proxy_style() = default;

int proxy_style::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* return_data) const
{
    if (hint == QStyle::SH_ToolTip_WakeUpDelay)
        return tooltip_delay;
    return QProxyStyle::styleHint(hint, option, widget, return_data);
}

} // namespace orv
