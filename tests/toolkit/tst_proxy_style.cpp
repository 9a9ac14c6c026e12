/*
 * Checks orv::proxy_style over a Fusion base: its tooltip timings start from the style that is
 * current when it is built, four hints return fixed or configured values, and other hints pass
 * through to the base style. initTestCase installs Fusion so that the expected values do not
 * depend on the platform's own style.
 */
#include "orv/proxy_style.h"

#include <QApplication>
#include <QStyleFactory>
#include <QtTest>


class tst_proxy_style : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void tooltip_timing_starts_from_current_style();
    void hints_data();
    void hints();
    void other_hints_come_from_base_style();
};

void tst_proxy_style::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

void tst_proxy_style::tooltip_timing_starts_from_current_style()
{
    // Read before the proxy is built, since the proxy takes its starting values from the current
    // application style.
    const QStyle* platform = QApplication::style();
    orv::proxy_style style;
    QCOMPARE(style.tooltip_delay, platform->styleHint(QStyle::SH_ToolTip_WakeUpDelay));
    QCOMPARE(style.tooltip_cooldown, platform->styleHint(QStyle::SH_ToolTip_FallAsleepDelay));
}

void tst_proxy_style::hints_data()
{
    QTest::addColumn<int>("hint");
    QTest::addColumn<int>("expected");
    QTest::newRow("combo box opens a plain list") << int(QStyle::SH_ComboBox_Popup) << 0;
    // The value is a mouse-button mask: a left click moves the handle straight to the clicked
    // point.
    QTest::newRow("left click moves slider handle") << int(QStyle::SH_Slider_AbsoluteSetButtons)
                                                    << int(Qt::LeftButton);
    QTest::newRow("tooltip delay") << int(QStyle::SH_ToolTip_WakeUpDelay) << 2000;
    QTest::newRow("tooltip cooldown") << int(QStyle::SH_ToolTip_FallAsleepDelay) << 4321;
}

void tst_proxy_style::hints()
{
    QFETCH(int, hint);
    QFETCH(int, expected);
    // Installed as the application style, as main does.
    auto* style = new orv::proxy_style;
    // Both the field and the setter are used, so each path must reach styleHint.
    style->tooltip_delay = 2000;
    style->set_tooltip_cooldown(4321);
    // QApplication takes ownership of the style; installing Fusion again afterwards deletes the
    // proxy and restores the state the other tests expect.
    QApplication::setStyle(style);
    QCOMPARE(QApplication::style()->styleHint(QStyle::StyleHint(hint)), expected);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

void tst_proxy_style::other_hints_come_from_base_style()
{

    orv::proxy_style style;
    style.set_tooltip_delay(1);
    QCOMPARE(style.tooltip_delay, 1);
    for (const auto hint : {QStyle::SH_Menu_SubMenuPopupDelay, QStyle::SH_ScrollBar_LeftClickAbsolutePosition,
                            QStyle::SH_Widget_ShareActivation}) {
        QCOMPARE(style.styleHint(hint), style.baseStyle()->styleHint(hint));
    }
}

QTEST_MAIN(tst_proxy_style)
#include "tst_proxy_style.moc"
