/*
 * Tests the message-box and input-dialog wrappers by answering each modal they open. Before a call
 * that blocks, a test registers a callback with on_next_modal. That callback receives the modal
 * widget, records what the box or dialog shows (buttons, texts, default button, style sheet, input
 * settings) and then clicks a button, accepts, rejects or closes it. The wrapper's return value is
 * then compared with the button or input that was used. The static flags orv::message_box::verbose
 * and orv::input_dialog::new_flat_style are shared by all tests. init resets the first before each
 * test, and input_numbers restores the second itself.
 */
#include "orv/message_box.h"
#include "support/modal_answerer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using test_support::on_next_modal;

namespace {

// What a modal message box looked like while it was open.
struct seen_box
{
    // Standard buttons of the box, sorted by enum value so the order does not depend on how the
    // box lays them out.
    QList<QMessageBox::StandardButton> buttons;
    // Stays NoButton when the box has no default button, since standardButton of a null button
    // gives NoButton.
    QMessageBox::StandardButton default_button = QMessageBox::NoButton;
    // Visible text of each button, keyed by its standard button, so custom labels can be checked.
    QMap<QMessageBox::StandardButton, QString> texts;
    QString style_sheet;
};

// Records the next message box and clicks its button `click`.
void record_and_click(seen_box& seen, QMessageBox::StandardButton click)
{
    on_next_modal([&seen, click](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box)
            return;
        // Appends, never clears, so a seen_box reused without a reset gathers the buttons of
        // several boxes.
        for (QAbstractButton* b : box->buttons()) {
            seen.buttons << box->standardButton(b);
            seen.texts[box->standardButton(b)] = b->text();
        }
        // Sorting by enum value matches the ascending order in which standard_buttons builds its
        // expected list.
        std::sort(seen.buttons.begin(), seen.buttons.end());
        seen.default_button = box->standardButton(box->defaultButton());
        seen.style_sheet = box->styleSheet();
        // Only clicks when the box really has that button; otherwise the box is left open for the
        // callback's caller to handle.
        if (QAbstractButton* b = box->button(click))
            b->click();
    });
}

using button_list = QList<QMessageBox::StandardButton>;

// Accepts an input dialog after fill has edited it, or rejects it.
void finish_input_dialog(bool accept, std::function<void(QInputDialog*)> fill = {})
{
    // Non-input-dialog modals are ignored, so the callback does nothing unless the next modal is a
    // QInputDialog.
    on_next_modal([accept, fill](QWidget* widget) {
        auto* dialog = qobject_cast<QInputDialog*>(widget);
        if (!dialog)
            return;
        if (fill)
            fill(dialog);
        // fill runs first, so the values it sets are what accept() hands back to the wrapper.
        accept ? dialog->accept() : dialog->reject();
    });
}

} // namespace

class tst_message_box : public QObject
{
    Q_OBJECT
private slots:
    // Reset before every test so only closed_without_button_gives_cancel gets the debug line it
    // expects.
    void init() { orv::message_box::verbose = false; }

    void standard_buttons_data();
    void standard_buttons();
    void question_with_custom_texts();
    void question_with_four_texts_labels_each_button();
    void closed_without_button_gives_cancel();
    void box_is_dark();

    void input_numbers_data();
    void input_numbers();
    void input_item_data();
    void input_item();
    void input_text();
    void input_text_keeps_qt_labels_without_own_texts();
    void input_multi_line_text();
};

void tst_message_box::standard_buttons_data()
{
    // Buttons as int: QMessageBox's enums are not registered meta types.
    QTest::addColumn<int>("kind"); // 0 information, 1 question, 2 warning, 3 critical
    QTest::addColumn<int>("buttons_value");
    QTest::addColumn<int>("default_value");
    QTest::addColumn<int>("click_value");
    QTest::addColumn<int>("expected_default");

    // With no default named, the Ok button, which has the accept role, becomes the default.
    QTest::newRow("information Ok, no default named: Ok is the default")
        << 0 << int(QMessageBox::Ok) << int(QMessageBox::NoButton) << int(QMessageBox::Ok) << int(QMessageBox::Ok);
    // Yes and No carry the yes and no roles rather than the accept role, so the box ends up
    // without a default.
    QTest::newRow("question Yes/No, no default named: neither is default (no accept role)")
        << 1 << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::NoButton) << int(QMessageBox::No)
        << int(QMessageBox::NoButton);
    QTest::newRow("warning Ok/Cancel, Cancel named")
        << 2 << int(QMessageBox::Ok | QMessageBox::Cancel) << int(QMessageBox::Cancel) << int(QMessageBox::Ok)
        << int(QMessageBox::Cancel);
    // Of Save, Discard and Cancel, Save comes first with the accept role and becomes the default.
    QTest::newRow("critical Save/Discard/Cancel, first accept role (Save) is default")
        << 3 << int(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel) << int(QMessageBox::NoButton)
        << int(QMessageBox::Discard) << int(QMessageBox::Save);
    // Naming Yes when only Ok and Cancel exist leaves no default at all, not even Ok.
    QTest::newRow("named default not among the buttons: none")
        << 0 << int(QMessageBox::Ok | QMessageBox::Cancel) << int(QMessageBox::Yes) << int(QMessageBox::Cancel)
        << int(QMessageBox::NoButton);
}

void tst_message_box::standard_buttons()
{
    QFETCH(int, kind);
    QFETCH(int, buttons_value);
    QFETCH(int, default_value);
    QFETCH(int, click_value);
    QFETCH(int, expected_default);
    // Converts the int columns back into the flag and enum types the wrappers take.
    const auto buttons = QMessageBox::StandardButtons(buttons_value);
    const auto default_button = QMessageBox::StandardButton(default_value);
    const auto click = QMessageBox::StandardButton(click_value);

    seen_box seen;
    record_and_click(seen, click);
    QMessageBox::StandardButton result = QMessageBox::NoButton;
    switch (kind) {
    case 0: result = orv::message_box::information(nullptr, "Title", "Text", buttons, default_button); break;
    case 1: result = orv::message_box::question(nullptr, "Title", "Text", buttons, default_button); break;
    case 2: result = orv::message_box::warning(nullptr, "Title", "Text", buttons, default_button); break;
    default: result = orv::message_box::critical(nullptr, "Title", "Text", buttons, default_button); break;
    }

    QCOMPARE(result, click);
    button_list expected;
    // Walks each single-bit flag from Ok up to RestoreDefaults and keeps those set. For example,
    // Yes|No yields Yes then No, because Yes has the lower value.
    for (uint flag = QMessageBox::Ok; flag <= QMessageBox::RestoreDefaults; flag <<= 1)
        if (buttons.testFlag(QMessageBox::StandardButton(flag)))
            expected << QMessageBox::StandardButton(flag);
    QCOMPARE(seen.buttons, expected);
    QCOMPARE(int(seen.default_button), expected_default);
}

void tst_message_box::question_with_custom_texts()
{
    seen_box seen;
    record_and_click(seen, QMessageBox::Yes);
    QCOMPARE(orv::message_box::question(nullptr, "Warning", "Go on?", "Continue", "Abort", QMessageBox::No),
             QMessageBox::Yes);
    QCOMPARE(seen.buttons, (button_list{QMessageBox::Yes, QMessageBox::No}));
    QCOMPARE(seen.texts[QMessageBox::Yes], QString("Continue"));
    QCOMPARE(seen.texts[QMessageBox::No], QString("Abort"));
    QCOMPARE(seen.default_button, QMessageBox::No);

    // seen is not reset here, so only the Cancel button's text is checked; the button list now
    // also holds the previous box's buttons.
    record_and_click(seen, QMessageBox::Cancel);
    QCOMPARE(orv::message_box::question(nullptr, "t", "x", "Keep", "Undo", "Later", QMessageBox::NoButton),
             QMessageBox::Cancel);
    QCOMPARE(seen.texts[QMessageBox::Cancel], QString("Later"));

    // Reset before the next box so its default button and texts are not mixed with earlier ones.
    seen = {};
    record_and_click(seen, QMessageBox::No);
    QCOMPARE(orv::message_box::critical(nullptr, "t", "x", "Retry", "Give up", QMessageBox::Yes), QMessageBox::No);
    QCOMPARE(seen.texts[QMessageBox::No], QString("Give up"));
    QCOMPARE(seen.default_button, QMessageBox::Yes);
}

void tst_message_box::question_with_four_texts_labels_each_button()
{
    seen_box seen;
    record_and_click(seen, QMessageBox::NoToAll);
    // Texts come in the order Yes, No, YesToAll, NoToAll.
    QCOMPARE(orv::message_box::question(nullptr, "t", "x", "yes", "no", "yes all", "no all", QMessageBox::NoButton),
             QMessageBox::NoToAll);
    // The list is in sorted enum order (Yes, YesToAll, No, NoToAll), not in the order the texts
    // were passed.
    QCOMPARE(seen.buttons,
             (button_list{QMessageBox::Yes, QMessageBox::YesToAll, QMessageBox::No, QMessageBox::NoToAll}));
    QCOMPARE(seen.texts[QMessageBox::Yes], QString("yes"));
    QCOMPARE(seen.texts[QMessageBox::No], QString("no"));
    QCOMPARE(seen.texts[QMessageBox::YesToAll], QString("yes all"));
    QCOMPARE(seen.texts[QMessageBox::NoToAll], QString("no all"));
}

void tst_message_box::closed_without_button_gives_cancel()
{
    orv::message_box::verbose = true;
    // done(-1) ends the box with a code that matches no standard button, which the wrapper reports
    // as Cancel.
    on_next_modal([](QWidget* widget) { static_cast<QDialog*>(widget)->done(-1); });
    // ignoreMessage makes this exact debug line required: with verbose on, the wrapper logs the
    // quoted title and text and then the chosen button's name.
    QTest::ignoreMessage(QtDebugMsg, "MessageBox \"Saved\" \"Log written\": Cancel");
    // No Cancel button exists, yet the result is Cancel.
    QCOMPARE(orv::message_box::information(nullptr, "Saved", "Log written", QMessageBox::Ok, QMessageBox::NoButton),
             QMessageBox::Cancel);

    // Closing the window of a Yes/No box chooses its escape button, No.
    on_next_modal([](QWidget* widget) { widget->close(); });
    // The logged name is the button's text, including its "&" mnemonic marker.
    QTest::ignoreMessage(QtDebugMsg, "MessageBox \"t\" \"x\": &No");
    QCOMPARE(orv::message_box::question(nullptr, "t", "x", QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton),
             QMessageBox::No);
}

void tst_message_box::box_is_dark()
{
    orv::message_box box(QMessageBox::Warning, "t", "x", QMessageBox::NoButton, nullptr);
    // The fixed-size hint is set by the wrapper's constructor, before any buttons are added.
    QVERIFY(box.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    QVERIFY(box.styleSheet().startsWith("* {background-color: rgb(47,47,47);color: rgb(198,213,210); }"));
    QVERIFY(box.styleSheet().contains("border-image:url(:/gui/button/dark_normal.png) 3 stretch;"));
    QVERIFY(box.styleSheet().contains("border-image:url(:/gui/button/dark_pressed.png) 3 stretch;"));
    // Adding buttons through the static helper also styles the icon label, which is found by Qt's
    // own object name.
    orv::message_box::add_buttons(box, QMessageBox::Ok, QMessageBox::NoButton);
    auto* icon_label = box.findChild<QLabel*>("qt_msgboxex_icon_label");
    QVERIFY(icon_label);
    QVERIFY(icon_label->styleSheet().contains("rgb(184,196,191)"));
}

void tst_message_box::input_numbers_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("flat");
    QTest::newRow("accepted, framed style") << true << false;
    QTest::newRow("rejected, flat style") << false << true;
}

void tst_message_box::input_numbers()
{
    QFETCH(bool, accept);
    QFETCH(bool, flat);
    // The style flag is read when the dialog is built, so it must be set before get_double opens
    // it.
    orv::input_dialog::new_flat_style = flat;

    // Starting ok at the opposite of the expected outcome proves the wrapper writes ok in both
    // cases.
    bool ok = !accept;
    QString sheet;
    finish_input_dialog(accept, [&sheet](QInputDialog* d) {
        sheet = d->styleSheet();
        QCOMPARE(d->doubleDecimals(), 3);
        QCOMPARE(d->doubleMinimum(), -5.0);
        QCOMPARE(d->doubleMaximum(), 5.0);
        d->setDoubleValue(4.125);
    });
    // Arguments are initial value 1.5, range -5 to 5 and 3 decimals, which the fill callback
    // checks against the open dialog.
    const double d = orv::input_dialog::get_double(nullptr, "Zone", "Hours", 1.5, -5, 5, 3, &ok);
    QCOMPARE(ok, accept);
    // On reject, the initial value 1.5 comes back, not the 4.125 typed into the dialog.
    QCOMPARE(d, accept ? 4.125 : 1.5);
    QCOMPARE(sheet.contains("border:none;"), flat);
    QCOMPARE(sheet.contains("dark_normal.png"), !flat);

    ok = !accept;
    finish_input_dialog(accept, [](QInputDialog* dialog) {
        QCOMPARE(dialog->intStep(), 5);
        dialog->setIntValue(70);
    });
    const int i = orv::input_dialog::get_int(nullptr, "Count", "Threads", 4, 1, 64, 5, &ok);
    QCOMPARE(ok, accept);
    QCOMPARE(i, accept ? 64 : 4); // 70 is out of range and clamps to 64

    // Restores the default so the framed style holds for tests run after this one.
    orv::input_dialog::new_flat_style = false;
}

void tst_message_box::input_item_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("typed"); // edit text entered before accepting; null: none
    QTest::addColumn<QString>("expected");
    // The editable combo starts on the item at current, here index 1, "English".
    QTest::newRow("accepted: the preselected current item") << 1 << true << QString() << "English";
    QTest::newRow("accepted: a typed text") << 0 << true << "Français" << "Français";
    QTest::newRow("rejected: the current item") << 0 << false << "ignored" << "Deutsch";
    // A current index equal to the item count, or negative, names no item, so a rejected dialog
    // returns an empty text.
    QTest::newRow("rejected, current = count: empty") << 2 << false << QString() << "";
    QTest::newRow("rejected, negative current: empty") << -1 << false << QString() << "";
}

void tst_message_box::input_item()
{
    QFETCH(int, current);
    QFETCH(bool, accept);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // As in input_numbers, ok starts at the opposite of the expected value so the wrapper must set
    // it.
    bool ok = !accept;
    QString preselected;
    finish_input_dialog(accept, [&](QInputDialog* d) {
        preselected = d->textValue();
        if (!typed.isNull())
            d->findChild<QComboBox*>()->setEditText(typed);
    });
    QCOMPARE(orv::input_dialog::get_item(nullptr, "Language", "Choose", {"Deutsch", "English"}, current, true, &ok),
             expected);
    QCOMPARE(ok, accept);
    // The preselected text is only meaningful when current indexes one of the two items.
    if (current == 0 || current == 1)
        QCOMPARE(preselected, QStringList({"Deutsch", "English"}).at(current));
}

void tst_message_box::input_text()
{
    bool ok = false;
    QLineEdit::EchoMode mode = QLineEdit::Normal;
    QStringList labels;
    finish_input_dialog(true, [&](QInputDialog* d) {
        mode = d->textEchoMode();
        labels << d->okButtonText() << d->cancelButtonText();
        d->setTextValue(d->textValue() + " two");
    });
    // Password echo mode, initial text "one" and the custom button labels "Use" and "Drop" are
    // passed through to the dialog. The fill callback appends " two", giving "one two".
    QCOMPARE(orv::input_dialog::get_text(nullptr, "t", "Name", QLineEdit::Password, "one", &ok, {}, Qt::ImhNone,
                                         "Use", "Drop"),
             QString("one two"));
    QVERIFY(ok);
    QCOMPARE(mode, QLineEdit::Password);
    QCOMPARE(labels, (QStringList{"Use", "Drop"}));

    finish_input_dialog(false);
    // A rejected dialog returns an empty string, not the initial "kept?".
    QCOMPARE(orv::input_dialog::get_text(nullptr, "t", "Name", QLineEdit::Normal, "kept?", &ok), QString());
    QVERIFY(!ok);
}

void tst_message_box::input_text_keeps_qt_labels_without_own_texts()
{
    QStringList labels;
    QStringList qt_labels;
    finish_input_dialog(false, [&](QInputDialog* d) { labels << d->okButtonText() << d->cancelButtonText(); });
    // Called without button texts, the wrapper leaves the dialog's OK and Cancel labels at Qt's
    // defaults, taken here from a plain QInputDialog.
    orv::input_dialog::get_text(nullptr, "t", "Name");
    QInputDialog plain;
    qt_labels << plain.okButtonText() << plain.cancelButtonText();
    QCOMPARE(labels, qt_labels);
}

void tst_message_box::input_multi_line_text()
{
    bool ok = false;
    bool plain_text_edit = false;
    finish_input_dialog(true, [&](QInputDialog* d) {
        // A visible QPlainTextEdit shows the dialog is in multi-line mode rather than using a line
        // edit.
        plain_text_edit = d->findChild<QPlainTextEdit*>() && d->findChild<QPlainTextEdit*>()->isVisible();
        d->setTextValue("line 1\nline 2");
    });
    QCOMPARE(orv::input_dialog::get_multi_line_text(nullptr, "t", "Notes", "old", &ok), QString("line 1\nline 2"));
    QVERIFY(ok);
    QVERIFY(plain_text_edit);

    finish_input_dialog(false);
    QCOMPARE(orv::input_dialog::get_multi_line_text(nullptr, "t", "Notes", "old", &ok), QString());
    QVERIFY(!ok);
}

QTEST_MAIN(tst_message_box)
#include "tst_message_box.moc"
