/*
 * Tests button_dark, a QPushButton whose look comes from a generated style sheet and optional
 * icons derived into normal, hover and disabled images. The sheet tests call one setter and search
 * the rebuilt styleSheet text for rules that must or must not be there. The icon tests save small
 * images to a temporary dir, load them, and then read the derived pixels or render the button. The
 * mouse tests drive presses and releases and check the checked state, the modifiers and the
 * release hook. The static enable_padding is shared by every button, so the test restores it right
 * after building one.
 */
#include "orv/button_dark.h"

#include <QButtonGroup>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using sheet_change = std::function<void(orv::button_dark&)>;
// Lets a lambda that changes a button travel through a QTest data column.
Q_DECLARE_METATYPE(sheet_change)

namespace {

// Hover and normal tint colours; the tests expect tinted pixels to take these RGB values while
// keeping each source pixel's alpha.
const orv::pixel_argb hover_color = 0xFFF0F0F0;
const orv::pixel_argb normal_color = 0xFF818885;

QImage argb_image(int width, int height, QRgb fill)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

// The button alone, without window background, on a transparent image.
QImage render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    // A transparent start lets the tests find pixels the button left untouched, because their
    // alpha stays 0.
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// The default last rule of every sheet; the red-text row shows that its colour follows the text
// colour, at 50 percent.
QString disabled_rule()
{
    return "QPushButton::disabled{color:rgba(129,136,133,50%);}";
}

} // namespace

class tst_button_dark : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    // Writes into the fixture's temporary dir; files saved under the same name in different tests
    // overwrite each other.
    QString save(QImage const& image, QString const& name)
    {
        const QString path = dir.filePath(name);
        image.save(path);
        return path;
    }

private slots:
    void default_sheet();
    void sheet_without_class_padding();
    void sheet_setters_data();
    void sheet_setters();
    void sheet_keeps_percent_signs_of_values();
    void icon_setters_and_the_checked_rule();

    void plain_icon_tints();
    void multicolor_icon_shifts_from_the_closest_pixel_data();
    void multicolor_icon_shifts_from_the_closest_pixel();
    void missing_icon_warns_and_keeps_the_previous_one();
    void icon_that_never_loaded_paints_nothing();
    void icon_image_follows_button_state_data();
    void icon_image_follows_button_state();
    void painter_on_a_foreign_button_fails_the_assertion();

    void toggle_on_press();
    void modifiers_live_until_release_is_handled();
    void uncheck_in_exclusive_group();
};

void tst_button_dark::default_sheet()
{
    orv::button_dark button;
    const QString sheet = button.styleSheet();
    QVERIFY(sheet.startsWith("QPushButton{color:rgb(198,213,210);border-style:none;border-width:3px;"
                             "border-image:url(:/gui/button/dark_normal.png) 3 stretch;text-align:center;;"
                             "background:transparent;padding: 0.25em 1em;}"));
    QVERIFY(sheet.contains("QPushButton::checked{border-style:none;border-width:3px;"
                           "border-image:url(:/gui/button/dark_pressed.png) 3 stretch;}"));
    QVERIFY(sheet.contains("QPushButton::pressed{border-style:none;border-width:3px;"
                           "border-image:url(:/gui/button/dark_pressed.png) 3 stretch;}"));
    QVERIFY(sheet.contains("QToolTip{border:1px solid rgb(99,99,99);background-image:none;"
                           "background-color:rgb(47,47,47);}"));
    QVERIFY(sheet.endsWith(disabled_rule()));
    // Buttons take no keyboard focus by default.
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    QVERIFY(button.text().isEmpty());
}

void tst_button_dark::sheet_without_class_padding()
{
    // enable_padding is static and is read when a button is built, so restoring it at once does
    // not affect this button.
    orv::button_dark::enable_padding = false;
    orv::button_dark button("Load");
    orv::button_dark::enable_padding = true;
    QVERIFY(!button.styleSheet().contains("padding"));
    button.set_extra_padding(2); // the per-button padding still works
    // The ';;' after text-align marks the slot for extra padding; here it holds the 2px values.
    QVERIFY(button.styleSheet().contains("text-align:center;padding-left: 2px; padding-right: 2px;;"));
}

void tst_button_dark::sheet_setters_data()
{
    using setter = sheet_change;
    QTest::addColumn<setter>("change");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QString>("last_rule");

    // Padding fills the slot right after text-align, so the ';;' that marks an empty slot no
    // longer appears there.
    QTest::newRow("extra padding 4")
        << setter([](orv::button_dark& b) { b.set_extra_padding(4); })
        << QStringList{"text-align:center;padding-left: 4px; padding-right: 4px;;background:transparent;"}
        << QStringList{"text-align:center;;"} << disabled_rule();
    QTest::newRow("extra padding back to 0")
        << setter([](orv::button_dark& b) {
               b.set_extra_padding(4);
               b.set_extra_padding(0);
           })
        << QStringList{"text-align:center;;background"} << QStringList{"padding-left"} << disabled_rule();
    // 0x80FF0000 is alpha 128 over pure red. The colour is placed after text-align, and the
    // disabled rule switches to the same RGB at 50%.
    QTest::newRow("half-transparent red text")
        << setter([](orv::button_dark& b) { b.set_text_color(0x80FF0000); })
        << QStringList{"text-align:center;color:rgba(255,0,0,128);;background"} << QStringList{disabled_rule()}
        << "QPushButton::disabled{color:rgba(255,0,0,50%);}";
    // The reset removes the colour and brings back the default disabled rule.
    QTest::newRow("text colour reset")
        << setter([](orv::button_dark& b) {
               b.set_text_color(0x80FF0000);
               b.reset_text_color();
           })
        << QStringList{"text-align:center;;"} << QStringList{"rgba(255,0,0"} << disabled_rule();
    // The type names the border images: 'header' gives header_normal and header_pressed, and no
    // 'dark_' image remains.
    QTest::newRow("header type")
        << setter([](orv::button_dark& b) { b.set_type("header"); })
        << QStringList{":/gui/button/header_normal.png", ":/gui/button/header_pressed.png"}
        << QStringList{"dark_"} << disabled_rule();
    QTest::newRow("left-aligned")
        << setter([](orv::button_dark& b) { b.set_text_align("left"); }) << QStringList{"text-align:left;;"}
        << QStringList{"text-align:center"} << disabled_rule();
    // With the second and fourth flags false, neither the checked rule nor the pressed rule is
    // left in the sheet.
    QTest::newRow("no checked or pressed border")
        << setter([](orv::button_dark& b) { b.set_style(true, false, true, false); }) << QStringList{}
        << QStringList{"::checked", "::pressed"} << disabled_rule();
}

void tst_button_dark::sheet_setters()
{
    using setter = sheet_change;
    QFETCH(setter, change);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFETCH(QString, last_rule);

    orv::button_dark button;
    change(button);
    const QString sheet = button.styleSheet();
    for (auto const& text : present)
        QVERIFY2(sheet.contains(text), qPrintable(text));
    for (auto const& text : absent)
        QVERIFY2(!sheet.contains(text), qPrintable(text));
    QVERIFY(sheet.endsWith(last_rule));
    QVERIFY(!sheet.contains(QRegularExpression("%\\d"))); // every placeholder filled
}

void tst_button_dark::sheet_keeps_percent_signs_of_values()
{
    orv::button_dark button;
    // '%3' and '%2' look like placeholders to a later QString::arg; the checks expect them to
    // appear in the sheet verbatim.
    button.set_type("x%3y");
    button.set_text_align("left%2");
    button.set_extra_padding(2);
    const QString sheet = button.styleSheet();
    QVERIFY2(sheet.contains(":/gui/button/x%3y_normal.png"), qPrintable(sheet));
    QVERIFY2(sheet.contains(":/gui/button/x%3y_pressed.png"), qPrintable(sheet));
    QVERIFY2(sheet.contains("text-align:left%2;padding-left: 2px; padding-right: 2px;;background"), qPrintable(sheet));
}

void tst_button_dark::icon_setters_and_the_checked_rule()
{
    const QString path = save(argb_image(4, 4, 0xFFFFFFFF), "white.png");
    orv::button_dark button;
    // Setting a checked icon drops the checked border rule only on the next rebuild.
    // update_stylesheet forces that rebuild, and a pressed icon leaves the pressed rule in place.
    button.set_checked_icon(path, -1, -1, hover_color, normal_color);
    QVERIFY(button.styleSheet().contains("::checked")); // left only at the next rebuild
    button.set_pressed_icon(path, -1, -1, hover_color, normal_color);
    button.update_stylesheet();
    QVERIFY(!button.styleSheet().contains("::checked"));
    QVERIFY(button.styleSheet().contains("::pressed"));
}

void tst_button_dark::plain_icon_tints()
{
    // Four alphas, from opaque to fully transparent, with differing colours: the tint must replace
    // every colour and keep every alpha.
    QImage source = argb_image(2, 2, 0);
    source.setPixel(0, 0, qRgba(10, 20, 30, 255));
    source.setPixel(1, 0, qRgba(200, 100, 50, 128));
    source.setPixel(0, 1, qRgba(255, 255, 255, 1));
    source.setPixel(1, 1, qRgba(0, 0, 0, 0));
    const QString path = save(source, "tint.png");

    orv::button_dark button;
    button.set_icon(path, -1, -1, hover_color, normal_color);
    // A width and height of -1 keep the image's own size, here 2.
    QCOMPARE(button.icon.path, path);
    QCOMPARE(button.icon.width, 2);
    QVERIFY(button.icon.normal && button.icon.hover && button.icon.disabled);

    const int alphas[2][2] = {{255, 128}, {1, 0}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            const int alpha = alphas[y][x];
            QCOMPARE(button.icon.normal->pixel(x, y), qRgba(0x81, 0x88, 0x85, alpha));
            QCOMPARE(button.icon.hover->pixel(x, y), qRgba(0xF0, 0xF0, 0xF0, alpha));
            // The disabled image is the normal tint at half alpha, by shift: 255 gives 127, 128
            // gives 64, 1 gives 0.
            QCOMPARE(button.icon.disabled->pixel(x, y), qRgba(0x81, 0x88, 0x85, alpha >> 1));
        }
    }
}

void tst_button_dark::multicolor_icon_shifts_from_the_closest_pixel_data()
{
    QTest::addColumn<QList<QRgb>>("pixels");
    QTest::addColumn<quint32>("normal");
    QTest::addColumn<quint32>("hover");
    QTest::addColumn<QList<QRgb>>("expected_hover");

    // Reference (130,136,133) is 2 away from the normal colour: shift +110,+104,+107.
    QTest::newRow("closest pixel is the reference, results clamp")
        << QList<QRgb>{qRgb(100, 100, 100), qRgb(130, 136, 133), qRgb(200, 200, 200)} << quint32(0xFF818885)
        << quint32(0xFFF0F0F0) << QList<QRgb>{qRgb(210, 204, 207), qRgb(240, 240, 240), qRgb(255, 255, 255)};
    // Every pixel is 765 away from white: the reference is black.
    QTest::newRow("all pixels at the greatest distance: black reference")
        << QList<QRgb>{qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)} << quint32(0xFFFFFFFF) << quint32(0xFF102030)
        << QList<QRgb>{qRgb(0x10, 0x20, 0x30), qRgb(0x10, 0x20, 0x30), qRgb(0x10, 0x20, 0x30)};
    // Normal 60: 50 and 70 are both 30 away and 50 comes first; hover 70 shifts by +20.
    QTest::newRow("first of equally close pixels wins")
        << QList<QRgb>{qRgb(50, 50, 50), qRgb(70, 70, 70), qRgb(40, 40, 40)} << quint32(0xFF3C3C3C)
        << quint32(0xFF464646) << QList<QRgb>{qRgb(70, 70, 70), qRgb(90, 90, 90), qRgb(60, 60, 60)};
}

void tst_button_dark::multicolor_icon_shifts_from_the_closest_pixel()
{
    QFETCH(QList<QRgb>, pixels);
    QFETCH(quint32, normal);
    QFETCH(quint32, hover);
    QFETCH(QList<QRgb>, expected_hover);
    QImage source = argb_image(pixels.size(), 1, 0);
    for (int x = 0; x < pixels.size(); ++x)
        source.setPixel(x, 0, pixels[x]);
    const QString path = save(source, "multi.png");

    orv::button_dark button;
    // The normal image keeps the loaded colours. Hover is shifted by the difference between the
    // hover colour and the source pixel closest to the normal colour, and clamped to 0..255.
    button.set_multicolor_icon(path, 0, 0, hover, normal);
    QVERIFY(button.icon.multicolor);
    for (int x = 0; x < pixels.size(); ++x) {
        QCOMPARE(button.icon.normal->pixel(x, 0), pixels[x]); // stays as loaded
        // Disabled halves the alpha of these opaque pixels: 255 gives 127.
        QCOMPARE(qAlpha(button.icon.disabled->pixel(x, 0)), 127);
    }
    QList<QRgb> shifted;
    for (int x = 0; x < pixels.size(); ++x)
        shifted << button.icon.hover->pixel(x, 0);
    QCOMPARE(shifted, expected_hover);
}

void tst_button_dark::missing_icon_warns_and_keeps_the_previous_one()
{
    const QString path = save(argb_image(3, 3, 0xFF000000), "kept.png");
    orv::button_dark button;
    button.set_icon(path, -1, -1, hover_color, normal_color);

    QTest::ignoreMessage(QtWarningMsg, "Can't open icon: '/no/such/icon.png'.");
    // The load fails, so the path and image stay, yet the new colours are still applied: a black
    // pixel becomes pure blue in the normal image and pure green in the hover image.
    button.set_icon("/no/such/icon.png", -1, -1, 0xFF00FF00, 0xFF0000FF);
    QCOMPARE(button.icon.path, path);
    // The previous image, re-derived in the new colours.
    QCOMPARE(button.icon.normal->pixel(1, 1), qRgba(0, 0, 255, 255));
    QCOMPARE(button.icon.hover->pixel(1, 1), qRgba(0, 255, 0, 255));

    // An empty path warns the same way and also keeps the old icon.
    QTest::ignoreMessage(QtWarningMsg, "Can't open icon: ''.");
    button.set_icon(QString(), -1, -1, hover_color, normal_color);
    QCOMPARE(button.icon.path, path);
}

void tst_button_dark::icon_that_never_loaded_paints_nothing()
{
    orv::button_dark with_missing_icon("x");
    orv::button_dark without_icon("x");
    for (auto* b : {&with_missing_icon, &without_icon})
        b->setFixedSize(40, 30);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Can't open icon: '.*missing.png'."));
    with_missing_icon.set_icon(dir.filePath("missing.png"), -1, -1, hover_color, normal_color);
    // A failed first load still installs the paint hook but leaves no image, and the button then
    // renders the same as one that never had an icon.
    QVERIFY(with_missing_icon.icon_paint);
    QVERIFY(!with_missing_icon.icon.normal);
    QCOMPARE(render(with_missing_icon), render(without_icon));
}

void tst_button_dark::icon_image_follows_button_state_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("normal") << "normal" << qRgba(0x81, 0x88, 0x85, 255);
    // A disabled button shows the icon at half alpha, 255 to 127.
    QTest::newRow("disabled") << "disabled" << qRgba(0x81, 0x88, 0x85, 127);
    // A checked button that highlights uses the hover image.
    QTest::newRow("checked, highlighted") << "checked" << qRgba(0xF0, 0xF0, 0xF0, 255);
    QTest::newRow("checked, no highlight") << "checked plain" << qRgba(0x81, 0x88, 0x85, 255);
}

void tst_button_dark::icon_image_follows_button_state()
{
    QFETCH(QString, state);
    QFETCH(QRgb, expected);
    const QString path = save(argb_image(16, 16, 0xFFFFFFFF), "square16.png");

    orv::button_dark button;
    button.paint_base = false; // only the icon
    button.setFixedSize(23, 22);
    button.set_icon(path, -1, -1, hover_color, normal_color);
    button.setCheckable(true);
    button.setEnabled(state != "disabled");
    button.setChecked(state.startsWith("checked"));
    // With highlight_when_checked off, a checked button keeps the normal image.
    button.highlight_when_checked = state != "checked plain";

    const QImage image = render(button);
    // A 16x16 icon centred on 23x22 lands at (3, 3).
    QCOMPARE(image.pixel(3, 3), expected);
    // (18,18) is the icon's last pixel, 3 + 16 - 1. The four alpha checks one pixel outside each
    // corner confirm that nothing else was painted.
    QCOMPARE(image.pixel(18, 18), expected);
    QCOMPARE(qAlpha(image.pixel(2, 3)), 0);
    QCOMPARE(qAlpha(image.pixel(3, 2)), 0);
    QCOMPARE(qAlpha(image.pixel(19, 18)), 0);
    QCOMPARE(qAlpha(image.pixel(18, 19)), 0);
}

void tst_button_dark::painter_on_a_foreign_button_fails_the_assertion()
{
    const QString path = save(argb_image(2, 2, 0xFFFFFFFF), "any.png");
    orv::button_dark owner;
    owner.set_icon(path, 0, 0, hover_color, normal_color);
    QPushButton foreign;
    QImage target(10, 10, QImage::Format_ARGB32);
    QPainter painter(&target);
    try {
        // icon_paint gets a plain QPushButton instead of the button_dark that owns it. The code
        // asserts on that, and ORV_ASSERT throws a std::string.
        owner.icon_paint(painter, &foreign);
        QFAIL("no assertion");
    } catch (std::string const& message) {
        QVERIFY2(QString::fromStdString(message).startsWith("assert \"bd\" failed at "), message.c_str());
        QVERIFY(message.find("button_dark_icon.cpp:") != std::string::npos);
        // Either painting path may be the one that checks the button, so both function names are
        // accepted.
        QVERIFY(message.find("get_custom_paint_ex") != std::string::npos
                || message.find("img_highlighter::paint") != std::string::npos);
    }
}

void tst_button_dark::toggle_on_press()
{
    orv::button_dark button("t");
    button.setCheckable(true);
    // With toggle_on_press, the left button checks on press and unchecks on release. The right
    // button flips the state once per press and keeps it after release.
    button.toggle_on_press = true;
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    QTest::mousePress(&button, Qt::LeftButton);
    QVERIFY(button.isChecked()); // acts while held
    QTest::mouseRelease(&button, Qt::LeftButton);
    QVERIFY(!button.isChecked());

    QTest::mousePress(&button, Qt::RightButton);
    QVERIFY(button.isChecked()); // the right button latches
    QTest::mouseRelease(&button, Qt::RightButton);
    QVERIFY(button.isChecked());
    QTest::mousePress(&button, Qt::RightButton);
    QTest::mouseRelease(&button, Qt::RightButton);
    QVERIFY(!button.isChecked());

    // Without toggle_on_press a checkable button toggles on click as usual.
    button.toggle_on_press = false;
    QTest::mousePress(&button, Qt::LeftButton);
    // A plain click does nothing on press and toggles on release.
    QVERIFY(!button.isChecked());
    QTest::mouseRelease(&button, Qt::LeftButton);
    QVERIFY(button.isChecked());
}

void tst_button_dark::modifiers_live_until_release_is_handled()
{
    orv::button_dark button("m");
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    Qt::KeyboardModifiers in_clicked;
    int releases = 0;
    // on_release runs once for each handled release; the count shows that this release reached it
    // exactly once.
    button.on_release = [&releases](QMouseEvent*) { ++releases; };
    // clicked is emitted while Qt handles the release, so reading modifiers() here shows that the
    // press's modifiers are still set at that point.
    connect(&button, &QPushButton::clicked, this, [&] { in_clicked = button.modifiers(); });

    QTest::mousePress(&button, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(button.modifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier));
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(in_clicked, Qt::KeyboardModifiers(Qt::ShiftModifier));
    // The modifiers are cleared once the release has been handled.
    QCOMPARE(button.modifiers(), Qt::KeyboardModifiers(Qt::NoModifier));
    QCOMPARE(releases, 1);
}

void tst_button_dark::uncheck_in_exclusive_group()
{
    QWidget window;
    auto* first = new orv::button_dark("1", &window);
    auto* second = new orv::button_dark("2", &window);
    second->move(0, 40);
    QButtonGroup group;
    for (auto* b : {first, second}) {
        b->setCheckable(true);
        // uncheck_in_exclusive_group lets a click on the checked button of an exclusive group
        // leave no button checked, which QButtonGroup normally prevents.
        b->uncheck_in_exclusive_group = true;
        group.addButton(b);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(first, Qt::LeftButton);
    QVERIFY(first->isChecked());
    QTest::mouseClick(second, Qt::LeftButton);
    QVERIFY(second->isChecked() && !first->isChecked());
    QTest::mouseClick(second, Qt::LeftButton); // clicking the checked one unchecks it
    QVERIFY(!second->isChecked() && !first->isChecked());
    // The group's exclusive setting is left on throughout.
    QVERIFY(group.exclusive());

    second->uncheck_in_exclusive_group = false;
    QTest::mouseClick(second, Qt::LeftButton);
    // With the option off, the group's usual rule holds: the first click checks the button, and
    // the second cannot uncheck it.
    QTest::mouseClick(second, Qt::LeftButton); // plain exclusive group: stays checked
    QVERIFY(second->isChecked());
}

QTEST_MAIN(tst_button_dark)
#include "tst_button_dark.moc"
