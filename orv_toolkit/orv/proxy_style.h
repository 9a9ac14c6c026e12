#pragma once

#include <QProxyStyle>

namespace orv {

// The application style: the platform style with the toolkit's adjustments.
class proxy_style : public QProxyStyle
{
    Q_OBJECT
public:
    proxy_style();

    // Tooltip wake-up delay in milliseconds (SH_ToolTip_WakeUpDelay).
    int tooltip_delay = 700;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* return_data = nullptr) const override;
};

} // namespace orv
