/*
 * Tests the toolkit's styled check boxes, the button combo box and the combo box line edit, with
 * each Qt Test slot building its own widgets. The style-sheet checks compare the exact text a
 * widget builds, so any change to spacing, punctuation or order in that text breaks them. The
 * drawing checks render a widget with solid single-colour images, then use area_of to find where
 * each colour landed, which shows which image was chosen and where it was placed. The popup and
 * focus checks show real windows and wait for the window system before acting.
 */
#include "orv/button_combobox.h"
#include "orv/checkbox.h"
#include "orv/combobox_lineedit.h"
#include "orv/textedit.h"

#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Expected start of every orv::checkbox sheet with the default spacing and text colour;
// checkbox_indicator_sheets derives the initialised form from it by swapping in 7px and
// rgb(1,2,3).
QString const base_sheet =
    "QCheckBox{spacing:4px;color:rgb(198,213,210);background:transparent;margin: 2px 0px 2px 2px;}"
    "QToolTip{border:1px solid rgb(99,99,99);background-image:none;background-color:rgb(47,47,47);}";

// Indicator rules used when no indicator colour and no checked image are given;
// checkbox_default_images_exist also checks that these four resource paths load as 16x16 images.
QString const default_images =
    "QCheckBox::indicator:enabled:unchecked{image:url(:/gui/checkbox/unchecked.png);}"
    "QCheckBox::indicator:enabled:checked{image:url(:/gui/checkbox/checked.png);}"
    "QCheckBox::indicator:!enabled:unchecked{image:url(:/gui/checkbox/disabled_unchecked.png);}"
    "QCheckBox::indicator:!enabled:checked{image:url(:/gui/checkbox/disabled_checked.png);}";

// ARGB32 keeps the colour exactly, alpha included, so area_of can match the drawn pixels by
// equality.
QImage solid(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Bounding box of the pixels of exactly this colour.
QRect area_of(QImage const& image, QColor color)
{
    // A default QRect is empty, and uniting an empty rect with a 1x1 rect yields that rect, so the
    // result grows only from matching pixels and stays empty when none match.
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color)
                area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace

class tst_other_styled_widgets : public QObject
{
    Q_OBJECT
private slots:
    void checkbox_constructor();
    void checkbox_indicator_sheets_data();
    void checkbox_indicator_sheets();
    void checkbox_default_images_exist();

    void flat_checkbox_image_size_data();
    void flat_checkbox_image_size();
    void flat_checkbox_draws_image_for_state_data();
    void flat_checkbox_draws_image_for_state();

    void button_combobox_press_emits_clicked();
    void button_combobox_toggles_own_popup();
    void button_combobox_paints_only_through_callback();

    void combobox_lineedit_selects_all_on_click();
};

void tst_other_styled_widgets::checkbox_constructor()
{
    orv::checkbox unchecked("Keep dates");
    QCOMPARE(unchecked.text(), QString("Keep dates"));
    QVERIFY(!unchecked.isChecked());
    // A checkbox built with only a label takes the default sheet unchanged.
    QCOMPARE(unchecked.styleSheet(), base_sheet + default_images);

    // The third constructor argument sets the initial checked state.
    orv::checkbox checked("Keep dates", nullptr, true);
    QVERIFY(checked.isChecked());
}

void tst_other_styled_widgets::checkbox_indicator_sheets_data()
{
    QTest::addColumn<QColor>("indicator");
    QTest::addColumn<QString>("checked_image");
    QTest::addColumn<QString>("unchecked_image");
    QTest::addColumn<QString>("indicator_sheet");
    // Fully transparent black counts as no colour, so with no images the default image rules are
    // kept.
    QTest::newRow("no colour, no images") << QColor(0, 0, 0, 0) << "" << "" << default_images;
    // An unchecked image without a checked one still yields the default image rules.
    QTest::newRow("only the unchecked image is ignored") << QColor(0, 0, 0, 0) << "" << ":/u.png" << default_images;
    // Alpha 1 is enough to count as a colour: both states become plain squares, unchecked 14px
    // with a 1px grey border and checked 10px with a 3px white border, so both measure 14+2 = 10+6
    // = 16px across.
    QTest::newRow("almost transparent black is a colour")
        << QColor(0, 0, 0, 1) << "" << ""
        << "QCheckBox::indicator:unchecked{background-color:rgba(0,0,0,1);border:1px solid "
           "rgb(99,99,99);width:14px;height:14px;}"
           "QCheckBox::indicator:checked{background-color:rgba(0,0,0,1);border:3px solid "
           "rgb(255,255,255);width:10px;height:10px;}";
    QTest::newRow("coloured square")
        << QColor(10, 20, 30, 40) << "" << ""
        << "QCheckBox::indicator:unchecked{background-color:rgba(10,20,30,40);border:1px solid "
           "rgb(99,99,99);width:14px;height:14px;}"
           "QCheckBox::indicator:checked{background-color:rgba(10,20,30,40);border:3px solid "
           "rgb(255,255,255);width:10px;height:10px;}";
    // With a checked image the colour is not used; only the checked rules take the new image and a
    // border, while the unchecked rules keep the default paths with no size or border.
    QTest::newRow("checked image wins over colour")
        << QColor(10, 20, 30, 40) << ":/c.png" << ""
        << "QCheckBox::indicator:enabled:unchecked{image:url(:/gui/checkbox/unchecked.png);}"
           "QCheckBox::indicator:enabled:checked{image:url(:/c.png);border:3px solid "
           "rgb(255,255,255);width:10px;height:10px;}"
           "QCheckBox::indicator:!enabled:unchecked{image:url(:/gui/checkbox/disabled_unchecked.png);}"
           "QCheckBox::indicator:!enabled:checked{image:url(:/c.png);border:3px solid "
           "rgb(255,255,255);width:10px;height:10px;}";
    QTest::newRow("two images")
        << QColor(0, 0, 0, 0) << ":/c.png" << ":/u.png"
        << "QCheckBox::indicator:enabled:unchecked{image:url(:/u.png);border:1px solid "
           "rgb(99,99,99);width:14px;height:14px;}"
           "QCheckBox::indicator:enabled:checked{image:url(:/c.png);border:3px solid "
           "rgb(255,255,255);width:10px;height:10px;}"
           "QCheckBox::indicator:!enabled:unchecked{image:url(:/u.png);border:1px solid "
           "rgb(99,99,99);width:14px;height:14px;}"
           "QCheckBox::indicator:!enabled:checked{image:url(:/c.png);border:3px solid "
           "rgb(255,255,255);width:10px;height:10px;}";
    // Paths holding %1 and %2 must come back verbatim, so any substitution step run after the
    // paths are inserted would replace those markers and fail this row.
    QTest::newRow("two images, paths holding placeholders")
        << QColor(0, 0, 0, 0) << "/photos/100%1/c.png" << "/photos/%2/u.png"
        << "QCheckBox::indicator:enabled:unchecked{image:url(/photos/%2/u.png);border:1px solid "
           "rgb(99,99,99);width:14px;height:14px;}"
           "QCheckBox::indicator:enabled:checked{image:url(/photos/100%1/c.png);border:3px solid "
           "rgb(255,255,255);width:10px;height:10px;}"
           "QCheckBox::indicator:!enabled:unchecked{image:url(/photos/%2/u.png);border:1px solid "
           "rgb(99,99,99);width:14px;height:14px;}"
           "QCheckBox::indicator:!enabled:checked{image:url(/photos/100%1/c.png);border:3px solid "
           "rgb(255,255,255);width:10px;height:10px;}";
}

void tst_other_styled_widgets::checkbox_indicator_sheets()
{
    QFETCH(QColor, indicator);
    QFETCH(QString, checked_image);
    QFETCH(QString, unchecked_image);
    QFETCH(QString, indicator_sheet);
    orv::checkbox box;
    // The expected base sheet shows what init's arguments do: the first is the spacing (7 replaces
    // 4px) and the last is the text colour (rgb(1,2,3) replaces the default).
    box.init(7, indicator, checked_image, unchecked_image, QColor(1, 2, 3));
    // QString(base_sheet) makes a copy, since replace works in place and base_sheet is const.
    const QString base = QString(base_sheet).replace("spacing:4px", "spacing:7px").replace("198,213,210", "1,2,3");
    QCOMPARE(box.styleSheet(), base + indicator_sheet);
}

void tst_other_styled_widgets::checkbox_default_images_exist()
{
    for (const char* name : {"unchecked", "checked", "disabled_unchecked", "disabled_checked"}) {
        // A missing resource loads as a null 0x0 image and so fails the size comparison.
        const QImage image(QString(":/gui/checkbox/%1.png").arg(name));
        QCOMPARE(image.size(), QSize(16, 16));
    }
}

void tst_other_styled_widgets::flat_checkbox_image_size_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("drawn");
    // The expected sizes follow a 14px drawing height, with the width scaled by the aspect ratio:
    // 28x14 stays as it is and 16x16 becomes 14x14.
    QTest::newRow("twice as wide") << QSize(28, 14) << QSize(28, 14);
    QTest::newRow("square, scaled") << QSize(16, 16) << QSize(14, 14);
    QTest::newRow("narrow") << QSize(7, 14) << QSize(7, 14);
    // A 20000x1 image is expected at 9999x0, not at its scaled 280000x14.
    QTest::newRow("very wide") << QSize(20000, 1) << QSize(9999, 0);
    // 10x3 scaled to 14px tall gives 10*14/3 = 46.67, which is truncated to 46.
    QTest::newRow("width truncated") << QSize(10, 3) << QSize(46, 14);
}

void tst_other_styled_widgets::flat_checkbox_image_size()
{
    QFETCH(QSize, image);
    QFETCH(QSize, drawn);
    const QImage picture = solid(image, Qt::red);
    // The same picture serves all three states, so only the size computation matters here.
    orv::checkbox_flat box("x", nullptr, false, picture, picture, picture);
    QCOMPARE(box.image_size(), drawn);
}

void tst_other_styled_widgets::flat_checkbox_draws_image_for_state_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("height");
    QTest::addColumn<QColor>("shown");
    QTest::addColumn<int>("top");
    // top is the vertical centring of the 14px image: (30-14)/2 = 8.
    QTest::newRow("checked") << true << true << 30 << QColor(Qt::red) << 8;
    QTest::newRow("unchecked") << false << true << 30 << QColor(Qt::green) << 8;
    // (31-14)/2 = 8 with integer division, so the odd pixel goes below the image.
    QTest::newRow("unchecked, odd height") << false << true << 31 << QColor(Qt::green) << 8;
    // The third (blue) image is shown whenever the box is disabled, whatever its checked state.
    QTest::newRow("disabled, checked") << true << false << 30 << QColor(Qt::blue) << 8;
    // (40-14)/2 = 13.
    QTest::newRow("disabled, unchecked") << false << false << 40 << QColor(Qt::blue) << 13;
}

void tst_other_styled_widgets::flat_checkbox_draws_image_for_state()
{
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    QFETCH(int, height);
    QFETCH(QColor, shown);
    QFETCH(int, top);
    // The colour each state shows proves the image order: checked, unchecked, disabled.
    orv::checkbox_flat box("", nullptr, checked, solid(QSize(28, 14), Qt::red), solid(QSize(28, 14), Qt::green),
                           solid(QSize(28, 14), Qt::blue));
    box.setEnabled(enabled);
    box.resize(80, height);
    // grab renders the widget off screen, so no window has to be shown.
    const QImage image = box.grab().toImage();
    // The image is drawn at x 0 at its natural 28x14 size.
    QCOMPARE(area_of(image, shown), QRect(0, top, 28, 14));
    // The other two colours must leave no pixel, so exactly one state image is painted.
    for (QColor other : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
        if (other != shown)
            QVERIFY(area_of(image, other).isEmpty());
}

void tst_other_styled_widgets::button_combobox_press_emits_clicked()
{
    orv::button_combobox box;
    box.resize(80, 20);
    QSignalSpy clicked(&box, &orv::button_combobox::clicked);
    // clicked fires on the press, before any release, and for the right button too.
    QTest::mousePress(&box, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QTest::mouseRelease(&box, Qt::LeftButton);
    QTest::mousePress(&box, Qt::RightButton);
    QCOMPARE(clicked.count(), 2);
    box.popup.hide();
}

void tst_other_styled_widgets::button_combobox_toggles_own_popup()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new orv::button_combobox(&window);
    layout->addWidget(box);
    // Parents a label to the popup so that it has content to show.
    new QLabel("popup content", &box->popup);
    window.show();
    // Popup placement uses mapToGlobal, which needs the window mapped on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    box->showPopup();
    QVERIFY(box->popup.isVisible());
    // The popup opens at the box's bottom-left corner raised by one pixel, so its top row overlaps
    // the box's last row.
    QCOMPARE(box->popup.pos(), box->mapToGlobal(QPoint(0, box->height() - 1)));
    // A second call while the popup is shown hides it, so showPopup toggles.
    box->showPopup();
    QVERIFY(box->popup.isHidden());

    // skip_next_popup makes the next call do nothing and then clears itself, so the call after
    // that opens the popup again.
    box->skip_next_popup = true;
    box->showPopup();
    QVERIFY(box->popup.isHidden());
    QVERIFY(!box->skip_next_popup);
    box->showPopup();
    QVERIFY(box->popup.isVisible());

    // The popup follows its window and hides with it.
    window.move(window.pos() + QPoint(40, 30));
    // Window moves arrive asynchronously, so the position is polled until the popup has followed.
    QTRY_COMPARE(box->popup.pos(), box->mapToGlobal(QPoint(0, box->height() - 1)));
    window.hide();
    QVERIFY(box->popup.isHidden());
    // Showing the window again does not reopen the popup.
    window.show();
    QVERIFY(box->popup.isHidden());
}

void tst_other_styled_widgets::button_combobox_paints_only_through_callback()
{
    orv::button_combobox box;
    box.addItem("never drawn");
    box.resize(60, 20);
    int painted = 0;
    // The callback replaces the box's own drawing, so neither the item text "never drawn" nor the
    // frame may appear.
    box.paint = [&](QPainter& painter) {
        ++painted;
        // A failing QVERIFY here returns from the lambda only, but Qt Test still records the
        // failure.
        QVERIFY(painter.testRenderHint(QPainter::Antialiasing));
        QVERIFY(painter.testRenderHint(QPainter::SmoothPixmapTransform));
        painter.fillRect(QRect(0, 0, 60, 20), QColor(200, 10, 10));
    };
    const QImage image = box.grab().toImage();
    QVERIFY(painted > 0);
    // The whole 60x20 box is in the callback's colour, so nothing was painted over it afterwards.
    QCOMPARE(area_of(image, QColor(200, 10, 10)), QRect(0, 0, 60, 20));
}

void tst_other_styled_widgets::combobox_lineedit_selects_all_on_click()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit("other", &window);
    auto* edit = new orv::combobox_lineedit("2024-03-05", &window);
    layout->addWidget(other);
    layout->addWidget(edit);
    window.show();
    // The window must be active for the click to give keyboard focus.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus starts elsewhere, so the click is what brings focus into the edit.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());

    // Clicks near the left end, where a plain line edit would only place the cursor.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, edit->height() / 2));
    QVERIFY(edit->hasFocus());
    // Polled, because the full selection may only appear after further event processing.
    QTRY_COMPARE(edit->selectedText(), QString("2024-03-05"));

    orv::textedit text_edit; // the toolkit's text edit is a plain QTextEdit
    // qobject_cast succeeds for QTextEdit or any class derived from it.
    QVERIFY(qobject_cast<QTextEdit*>(&text_edit));
}

QTEST_MAIN(tst_other_styled_widgets)
#include "tst_other_styled_widgets.moc"
