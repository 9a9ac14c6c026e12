/*
 * Tests the toolkit's styled input widgets (radio button, combo box, line edit, framed panel and
 * scroll-bar styling) and the GUI resource images they draw with. Sheets are checked by exact
 * substrings, and drawing is checked by rendering widgets onto transparent images and reading
 * single pixels, so a colour or geometry change shows up as a wrong grey level or colour. The
 * panel border images are compared pixel by pixel against panel_levels, and the panel test relies
 * on that table for its corner values.
 */
#include "orv/styled_inputs.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTableView>
#include <QWheelEvent>
#include <QtTest>

namespace {

// The widget alone, without window background, on a transparent image.
QImage render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves the window background out, so pixels the
    // widget does not paint stay transparent.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void send_wheel_down(QWidget& widget)
{
    // The event position is in widget coordinates, and the global position is mapped from the same
    // point.
    const QPointF centre(widget.width() / 2.0, widget.height() / 2.0);
    // An angleDelta of (0,-120) is one standard wheel notch downward, with no pixel delta and no
    // inversion.
    QWheelEvent event(centre, widget.mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&widget, &event);
}

// Expected grey levels of the 9x9 panel border image, row by row; the last row is all 0, which
// panel_frame reads at the bottom edge.
const QList<QList<int>> panel_levels = {
    {80, 72, 65, 65, 65, 65, 65, 55, 41}, {72, 69, 59, 59, 59, 59, 59, 46, 32}, {65, 59, 47, 47, 47, 47, 47, 41, 29},
    {65, 59, 47, 47, 47, 47, 47, 41, 29}, {65, 59, 47, 47, 47, 47, 47, 41, 29}, {65, 59, 47, 47, 47, 47, 47, 41, 29},
    {54, 45, 40, 40, 40, 40, 40, 36, 26}, {40, 31, 28, 28, 28, 28, 28, 26, 24}, {0, 0, 0, 0, 0, 0, 0, 0, 0}};

} // namespace

class tst_styled_inputs : public QObject
{
    Q_OBJECT
private slots:
    void gui_images_data();
    void gui_images();
    void panel_border_levels_data();
    void panel_border_levels();

    void radio_sheet();
    void combobox_emits_clicked_on_every_release();
    void combobox_wheel_data();
    void combobox_wheel();
    void lineedit_frame_and_fill_data();
    void lineedit_frame_and_fill();
    void panel_frame_data();
    void panel_frame();
    void scroll_bars_share_one_style_owned_by_the_area();
};

void tst_styled_inputs::gui_images_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    // Six 9x9 button images, one per type and state, such as :/gui/button/dark_normal.png.
    for (QString type : {"dark", "header", "blank"})
        for (QString state : {"normal", "pressed"})
            QTest::newRow(qPrintable(type + state))
                << QString(":/gui/button/%1_%2.png").arg(type, state) << QSize(9, 9);
    for (QString name : {"unchecked", "checked", "disabled_unchecked", "disabled_checked"}) {
        // Radio images are 13x13 and checkbox images 16x16, each in the same four states.
        QTest::newRow(qPrintable("radio " + name)) << ":/gui/radio/" + name + ".png" << QSize(13, 13);
        QTest::newRow(qPrintable("checkbox " + name)) << ":/gui/checkbox/" + name + ".png" << QSize(16, 16);
    }
    QTest::newRow("arrow") << ":/gui/combobox/arrow.png" << QSize(24, 24);
}

void tst_styled_inputs::gui_images()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    // Each image must carry alpha so that its transparent parts show the widget behind it.
    QVERIFY(image.hasAlphaChannel());
}

void tst_styled_inputs::panel_border_levels_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QList<QList<int>>>("levels");
    QList<QList<int>> topless = panel_levels;
    // The topless variant repeats the third row in the first two, so it has no distinct top edge.
    for (int row = 0; row < 2; ++row)
        topless[row] = panel_levels[2];
    QTest::newRow("border") << ":/gui/panel/border.png" << panel_levels;
    QTest::newRow("border_topless") << ":/gui/panel/border_topless.png" << topless;
}

void tst_styled_inputs::panel_border_levels()
{
    QFETCH(QString, path);
    QFETCH(QList<QList<int>>, levels);
    const QImage image(path);
    QCOMPARE(image.size(), QSize(9, 9));
    // Grayscale8 means qGray returns the stored level exactly.
    QCOMPARE(image.format(), QImage::Format_Grayscale8);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            QCOMPARE(qGray(image.pixel(x, y)), levels[y][x]);
}

void tst_styled_inputs::radio_sheet()
{
    QWidget parent;
    orv::radio radio(&parent);
    QVERIFY(radio.text().isEmpty());
    QCOMPARE(radio.parentWidget(), &parent);
    // The sheet starts with the spacing, then the enabled indicator images, and ends with the
    // shared tooltip rules.
    QVERIFY(radio.styleSheet().startsWith("QRadioButton{spacing:4px;}"
                                          "QRadioButton::indicator:enabled:unchecked{image:url(:/gui/radio/unchecked.png);}"));
    QVERIFY(radio.styleSheet().contains("QRadioButton::indicator:!enabled:checked"
                                        "{image:url(:/gui/radio/disabled_checked.png);}"));
    QVERIFY(radio.styleSheet().endsWith(orv::tooltip_sheet()));
    // spacing is read only when init builds the sheet, so init must be called again after a
    // change.
    radio.spacing = 10;
    radio.init();
    QVERIFY(radio.styleSheet().startsWith("QRadioButton{spacing:10px;}"));
}

void tst_styled_inputs::combobox_emits_clicked_on_every_release()
{
    orv::combobox box(false, nullptr);
    box.addItems({"de", "en"});
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy clicked(&box, &orv::combobox::clicked);

    // A release emits clicked even though no press and no popup came before it.
    QTest::mouseRelease(&box, Qt::LeftButton); // a release without a popup
    QCOMPARE(clicked.count(), 1);
    QTest::mouseRelease(&box, Qt::RightButton);
    QCOMPARE(clicked.count(), 2);
    QVERIFY(box.styleSheet().contains("QComboBox::down-arrow{image:url(:/gui/combobox/arrow.png);width:20;}"));
}

void tst_styled_inputs::combobox_wheel_data()
{
    QTest::addColumn<bool>("block_wheel");
    QTest::newRow("wheel blocked") << true;
    QTest::newRow("wheel free") << false;
}

void tst_styled_inputs::combobox_wheel()
{
    QFETCH(bool, block_wheel);
    orv::combobox box(block_wheel, nullptr);
    QComboBox plain;
    // Both boxes get the same items, size and one wheel notch, so the plain box serves as the
    // control.
    for (QComboBox* b : {static_cast<QComboBox*>(&box), &plain}) {
        b->addItems({"one", "two", "three"});
        b->resize(120, 24);
        send_wheel_down(*b);
    }
    QCOMPARE(plain.currentIndex(), 1); // the wheel steps a plain combo box
    // With the wheel blocked the notch leaves index 0; otherwise it steps to 1, as the plain box
    // does.
    QCOMPARE(box.currentIndex(), block_wheel ? 0 : 1);
}

void tst_styled_inputs::lineedit_frame_and_fill_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("border_color"); // invalid: keep the default
    QTest::addColumn<QColor>("frame");
    QTest::addColumn<QColor>("fill");
    QTest::newRow("default") << true << QColor() << QColor(99, 99, 99) << QColor(38, 38, 38);
    QTest::newRow("red frame") << true << QColor(200, 0, 0) << QColor(200, 0, 0) << QColor(38, 38, 38);
    // When disabled, frame and fill take fixed greys (75 and 47) and the red border colour does
    // not show.
    QTest::newRow("disabled ignores the frame colour")
        << false << QColor(200, 0, 0) << QColor(75, 75, 75) << QColor(47, 47, 47);
}

void tst_styled_inputs::lineedit_frame_and_fill()
{
    QFETCH(bool, enabled);
    QFETCH(QColor, border_color);
    QFETCH(QColor, frame);
    QFETCH(QColor, fill);

    orv::lineedit edit;
    // The default border is opaque rgb(99,99,99), the frame expected in the "default" row.
    QCOMPARE(edit.default_border_color, QColor(99, 99, 99, 255));
    QVERIFY(!edit.testAttribute(Qt::WA_MacShowFocusRect));
    // An invalid colour keeps the default; a valid one takes effect only through update_style.
    if (border_color.isValid()) {
        edit.border_color = border_color;
        edit.update_style();
        QVERIFY(edit.styleSheet().contains("border: 1px solid rgb(200,0,0);"));
    }
    edit.setEnabled(enabled);
    edit.resize(80, 24);
    const QImage image = render(edit);
    // (0,0) and (79,12) lie on the 1px frame at the corner and the right edge, and (40,12) is the
    // middle of the 80x24 field.
    QCOMPARE(QColor(image.pixel(0, 0)), frame);
    QCOMPARE(QColor(image.pixel(79, 12)), frame);
    QCOMPARE(QColor(image.pixel(40, 12)), fill);
}

void tst_styled_inputs::panel_frame_data()
{
    QTest::addColumn<bool>("topless");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("top_margin");
    QTest::addColumn<int>("corner_grey");
    // corner_grey 80 is panel_levels[0][0]; for topless it is 65, row 2's first level copied into
    // row 0.
    QTest::newRow("normal") << false << "orv--panel" << 3 << 80;
    QTest::newRow("topless") << true << "orv--panel_topless" << 0 << 65;
}

void tst_styled_inputs::panel_frame()
{
    QFETCH(bool, topless);
    QFETCH(QString, name);
    QFETCH(int, top_margin);
    QFETCH(int, corner_grey);

    auto* content = new QVBoxLayout;
    auto* label = new QLabel("content");
    content->addWidget(label);
    orv::panel panel(content, topless);
    panel.resize(120, 60);

    // The frame widget is found by its object name, which the sheet's #id selector also targets.
    auto* frame = panel.findChild<QWidget*>(name);
    QVERIFY(frame);
    // A 3px border width with a slice of 3 keeps the 3px corners unscaled while the edges stretch.
    QCOMPARE(panel.styleSheet(), QString("#%1 {border-style:solid; border-width:3px; "
                                         "border-image:url(:/gui/panel/border%2.png) 3 stretch;}")
                                     .arg(name, topless ? "_topless" : ""));
    // The topless frame drops its top margin, matching a border image with no distinct top edge.
    QCOMPARE(frame->layout()->contentsMargins(), QMargins(3, top_margin, 3, 3));
    QCOMPARE(panel.layout()->contentsMargins(), QMargins());
    QVERIFY(frame->isAncestorOf(label));
    // Children keep an empty sheet, because the id selector confines the border to the frame.
    QVERIFY(label->styleSheet().isEmpty());

    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    const QImage image = render(panel);
    QCOMPARE(qGray(image.pixel(0, 0)), corner_grey); // the tile's corner, unscaled
    // The bottom-right pixel comes from the border image's last row, which is all 0.
    QCOMPARE(qGray(image.pixel(119, 59)), 0); // the black bottom edge
}

void tst_styled_inputs::scroll_bars_share_one_style_owned_by_the_area()
{
    auto* table = new QTableView;
    orv::style_scrollbars(table);
    // Only direct children are searched, so a style owned by a scroll bar would not be counted.
    const auto styles = table->findChildren<QStyle*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(styles.size(), 1);
    QPointer<QStyle> style = styles.first();
    // inherits checks by class name, so the style must be Fusion or derived from it.
    QVERIFY(style->inherits("QFusionStyle"));

    QVERIFY(table->verticalScrollBar()->styleSheet().contains("width:11px;"));
    QVERIFY(table->horizontalScrollBar()->styleSheet().contains("subcontrol-position: left;"));
    // The 11px width in the sheet also sets the size hint, so both bars are 11 across.
    QCOMPARE(table->verticalScrollBar()->sizeHint().width(), 11);
    QCOMPARE(table->horizontalScrollBar()->sizeHint().height(), 11);

    delete table;
    // A QPointer becomes null when the object it tracks is deleted, which proves the table owned
    // the style.
    QVERIFY(style.isNull());
}

QTEST_MAIN(tst_styled_inputs)
#include "tst_styled_inputs.moc"
