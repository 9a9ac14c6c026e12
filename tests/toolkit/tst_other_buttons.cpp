/*
 * Tests orv's style-rule merging and several button classes. Most checks compare exact style-sheet
 * strings with the constants below, or read pixels from images of the widgets rendered by grab.
 * The click frame of orv::button is checked in both of its forms, as a swapped style sheet and as
 * an outline painted around highlight_rect, including the timer that clears it. Callbacks set on
 * button_custom are driven by paint and drag-and-drop events. While the dark buttons build and
 * change their sheets, warning_recorder checks that no Qt message is logged.
 */
#include "orv/button.h"
#include "orv/button_custom.h"
#include "orv/button_dark_flat.h"
#include "orv/button_html.h"
#include "orv/style_rules.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

namespace {

// The two click-frame sheets trade a 2px margin for a 2px border, so the button keeps its outer
// size while the frame shows.
QString const resting_sheet = "border:none;margin:2px 2px 2px 2px;";
QString const highlighted_sheet = "border:2px solid rgb(222,222,222);margin:0px 0px 0px 0px;";

// The dark buttons' sheets are expected as a base sheet followed by the checked, pressed and
// disabled parts, in that order, matched character for character.
QString const flat_sheet =
    "QPushButton{color:rgb(146,152,148);border-style:none;border-width:3px;border-image:url(:/gui/button/"
    "blank_normal.png) 3 stretch;font-size:12px;background:transparent;}QPushButton::hover{color:#d0d0d0;}"
    "QToolTip{border:1px solid rgb(99,99,99);background-image:none;background-color:rgb(47,47,47);color:rgb(228,"
    "228,228);font-size:10px;}";
QString const flat_checked = "QPushButton::checked      {color:rgb(228,228,228);}"
                             "QPushButton::checked:hover{color:rgb(255,255,255);}";
QString const flat_pressed = "QPushButton::checked      {color:rgb(228,228,228);}";
QString const round_sheet =
    "QPushButton{color:rgb(146,152,148);border:1px solid rgb(75,75,75);background-color:rgb(68,68,68);border-"
    "radius:5px;font-size:12px;}QPushButton::checked{color:#d0d0d0;border:1px solid rgb(120,120,120);background-"
    "color:rgb(113,113,113);}QPushButton::hover{color:#d0d0d0;border:1px solid rgb(120,120,120);background-color:"
    "rgb(133,133,133);}QToolTip{border:1px solid rgb(99,99,99);background-image:none;background-color:rgb(47,47,"
    "47);color:rgb(228,228,228);font-size:10px;}";
QString const disabled_default = "QPushButton::disabled{color:rgba(129,136,133,50%);}";

// Collects the warnings written while it lives.
class warning_recorder
{
public:
    // The destructor reinstalls the handler saved here, so recording lasts only as long as the
    // recorder's scope.
    warning_recorder() { previous = qInstallMessageHandler(&warning_recorder::handle); }
    ~warning_recorder() { qInstallMessageHandler(previous); }
    static QStringList& warnings()
    {
        // This function-local static is shared by every recorder and is never cleared.
        static QStringList list;
        return list;
    }

private:
    static void handle(QtMsgType type, QMessageLogContext const&, QString const& message)
    {
        // Every message type except debug is kept, and nothing is passed on to the previous
        // handler.
        if (type != QtDebugMsg)
            warnings() << message;
    }
    QtMessageHandler previous;
};

QColor pixel(QWidget& widget, QPoint at)
{
    // grab renders the widget afresh, so the colour reflects its current state, such as a frame
    // just turned on or off.
    return widget.grab().toImage().pixelColor(at);
}

} // namespace

class tst_other_buttons : public QObject
{
    Q_OBJECT
private slots:
    void merge_rules_data();
    void merge_rules();
    void merge_empty_rules_changes_nothing();

    void click_frame_from_style_sheet();
    void click_frame_painted_on_rectangle();

    void html_button_shows_document_as_icon();

    void custom_button_paints_and_drops();

    void flat_and_round_sheets();
    void round_button_is_rounded_and_grey();
};

void tst_other_buttons::merge_rules_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("merged");
    // Each row gives the starting sheet, the rules to merge and the expected result: a rule
    // replaces the property with the same whole name where it stands, and a rule with a new name
    // is appended.
    QTest::newRow("click frame replaces in place") << resting_sheet
                                                   << "margin:0px 0px 0px 0px;border:2px solid rgb(222,222,222);"
                                                   << highlighted_sheet;
    QTest::newRow("equal rule kept, new rule added") << "margin:0px 0px 0px 0px;"
                                                     << "margin:0px 0px 0px 0px;border:1px solid red;"
                                                     << "margin:0px 0px 0px 0px;border:1px solid red;";
    QTest::newRow("whole names only: color is not background-color")
        << "background-color:black;" << "color:red;" << "background-color:black;color:red;";
    QTest::newRow("whole names only, later match is used")
        << "background-color:black;color:blue;" << "color:red;" << "background-color:black;color:red;";
    QTest::newRow("missing semicolon added") << "color:blue;border:none;" << "color:red"
                                             << "color:red;border:none;";
    QTest::newRow("sheet's last rule without semicolon") << "border:none" << "border:1px solid red;"
                                                         << "border:1px solid red;";
    QTest::newRow("empty sheet") << "" << "margin:1px;" << "margin:1px;";
}

void tst_other_buttons::merge_rules()
{
    QFETCH(QString, sheet);
    QFETCH(QString, rules);
    QFETCH(QString, merged);
    QWidget widget;
    widget.setStyleSheet(sheet);
    orv::merge_style_rules(&widget, rules);
    QCOMPARE(widget.styleSheet(), merged);
    // This check requires the merge to leave a semicolon at the end of the caller's string, which
    // in the 'missing semicolon added' row means adding one.
    QVERIFY(rules.endsWith(';'));
}

void tst_other_buttons::merge_empty_rules_changes_nothing()
{
    QWidget widget;
    widget.setStyleSheet("color:red");
    QString rules;
    // Empty rules leave the sheet untouched, even its missing final semicolon.
    orv::merge_style_rules(&widget, rules);
    QCOMPARE(widget.styleSheet(), QString("color:red"));
    QVERIFY(rules.isEmpty());
}

void tst_other_buttons::click_frame_from_style_sheet()
{
    orv::button button("OK");
    button.resize(60, 24);
    QCOMPARE(button.styleSheet(), resting_sheet);
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);

    QStringList signals_seen;
    connect(&button, &QPushButton::clicked, [&](bool checked) { signals_seen << QString("clicked %1").arg(checked); });
    connect(&button, &QPushButton::released, [&] { signals_seen << "released"; });
    connect(&button, &QPushButton::toggled, [&](bool checked) { signals_seen << QString("toggled %1").arg(checked); });

    // A left click switches to the highlighted sheet at once, and the signals must arrive as
    // clicked, released, toggled.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(button.styleSheet(), highlighted_sheet);
    QVERIFY(button.highlighted);
    QVERIFY(!button.isDown());
    QCOMPARE(signals_seen, QStringList({"clicked 0", "released", "toggled 0"}));

    // The right button flashes the frame too.
    QTest::mouseClick(&button, Qt::RightButton);
    QCOMPARE(signals_seen.size(), 6);

    // QTRY_VERIFY keeps the event loop running while it polls, so the highlight has to clear by
    // itself, which restores the resting sheet.
    QTRY_VERIFY(!button.highlighted);
    QCOMPARE(button.styleSheet(), resting_sheet);
}

void tst_other_buttons::click_frame_painted_on_rectangle()
{
    QWidget window;
    window.setStyleSheet("background:black;");
    window.resize(60, 60);
    orv::button button(&window, QRect(QPoint(10, 10), QPoint(29, 29)));
    button.setGeometry(0, 0, 60, 60);
    // The corners (10, 10) and (29, 29) that are passed in are expected back as (14, 14) and (30,
    // 30).
    QCOMPARE(button.highlight_rect, QRect(QPoint(14, 14), QPoint(30, 30)));

    const QPoint on_frame(14, 22);
    const QColor frame(222, 222, 222);
    QVERIFY(pixel(button, on_frame) != frame);

    // With this constructor the frame is drawn, not styled: the sheet stays resting while x 14 and
    // x 30 on row 22, both edges of highlight_rect, take the frame colour and the centre does not.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(button.styleSheet(), resting_sheet);
    QCOMPARE(pixel(button, on_frame), frame);
    QCOMPARE(pixel(button, QPoint(30, 22)), frame);
    QVERIFY(pixel(button, QPoint(22, 22)) != frame);

    button.deaktivate_highlight();
    QVERIFY(pixel(button, on_frame) != frame);
    QCOMPARE(button.styleSheet(), resting_sheet);
}

void tst_other_buttons::html_button_shows_document_as_icon()
{
    const QString html = "<b>OK</b>";
    orv::button_html button(html);
    QVERIFY(button.text().isEmpty());
    QTextDocument document;
    document.setHtml(html);
    const QSize document_size(int(document.size().width()), int(document.size().height()));
    QVERIFY(!document_size.isEmpty());
    QCOMPARE(button.iconSize(), document_size);

    // The icon is requested at the document size, truncated to whole pixels, so that its pixels
    // can be checked: a transparent corner and at least one pixel with some alpha.
    const QImage icon = button.icon().pixmap(document_size).toImage();
    QCOMPARE(icon.size(), document_size);
    QCOMPARE(icon.pixelColor(0, 0).alpha(), 0); // transparent around the text
    bool has_ink = false;
    for (int y = 0; y < icon.height() && !has_ink; ++y)
        for (int x = 0; x < icon.width() && !has_ink; ++x)
            has_ink = icon.pixelColor(x, y).alpha() > 0;
    QVERIFY(has_ink);
    QVERIFY(!button.highlight_rect.isValid());
}

void tst_other_buttons::custom_button_paints_and_drops()
{
    orv::button_custom button("hidden text");
    button.resize(40, 20);
    QSignalSpy clicked(&button, &QPushButton::clicked);

    // Without a painter nothing is drawn, yet the button is clickable.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);

    int painted = 0;
    // grab forces a paint, and that paint has to call this callback and fill the whole 40 by 20
    // button.
    button.painter = [&](QPainter& painter) {
        ++painted;
        painter.fillRect(QRect(0, 0, 40, 20), QColor(10, 200, 30));
    };
    QCOMPARE(pixel(button, QPoint(20, 10)), QColor(10, 200, 30));
    QVERIFY(painted > 0);

    button.setAcceptDrops(true);
    QMimeData mime;
    mime.setText("dropped");
    // The event starts out unaccepted, so isAccepted() afterwards shows that the button accepted
    // it.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QCoreApplication::sendEvent(&button, &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);

    QString dropped;
    // on_drop is set only after the enter event has been accepted, so accepting the drag does not
    // depend on it.
    button.on_drop = [&](QDropEvent* event) { dropped = event->mimeData()->text(); };
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &drop);
    QCOMPARE(dropped, QString("dropped"));
}

void tst_other_buttons::flat_and_round_sheets()
{
    warning_recorder recorder;
    orv::button_dark_flat flat("flat");
    QCOMPARE(flat.styleSheet(), flat_sheet + flat_checked + flat_pressed + disabled_default);
    QCOMPARE(flat.contentsMargins(), QMargins(0, 0, 0, 0));

    // Type, alignment and extra rules have no place in these sheets; the
    // disabled text takes the custom colour.
    flat.set_type("header");
    flat.set_text_align("left");
    flat.set_extra_padding(4);
    // Only r and a are set here, and the expected disabled rule shows 0 for green and blue.
    orv::pixel_argb red;
    red.r = 255;
    red.a = 128;
    flat.set_text_color(red);
    QCOMPARE(flat.styleSheet(),
             flat_sheet + flat_checked + flat_pressed + "QPushButton::disabled{color:rgba(255,0,0,50%);}");

    orv::button_dark_round round("round");
    QCOMPARE(round.styleSheet(), round_sheet + flat_checked + flat_pressed + disabled_default);
    round.set_type("header");
    QCOMPARE(round.styleSheet(), round_sheet + flat_checked + flat_pressed + disabled_default);

    QCOMPARE(warning_recorder::warnings(), QStringList());
}

void tst_other_buttons::round_button_is_rounded_and_grey()
{
    QWidget window;
    QPalette blue;
    blue.setColor(QPalette::Window, QColor(0, 0, 255));
    window.setPalette(blue);
    window.setAutoFillBackground(true);
    window.resize(100, 40);
    auto* round = new orv::button_dark_round("", &window);
    round->setGeometry(0, 0, 100, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage image = window.grab().toImage();
    // The centre shows the sheet's background-color, while the corner stays blue because the 5px
    // border-radius leaves it unpainted.
    QCOMPARE(image.pixelColor(50, 20), QColor(68, 68, 68));
    QCOMPARE(image.pixelColor(0, 0), QColor(0, 0, 255));
}

QTEST_MAIN(tst_other_buttons)
#include "tst_other_buttons.moc"
