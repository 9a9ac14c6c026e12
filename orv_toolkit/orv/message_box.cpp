/*
 * Dark-styled QMessageBox wrappers. Every static helper goes through show_box: it builds a
 * message_box without buttons, lets add_buttons add and order the standard buttons and choose the
 * default, relabels buttons when texts are given, and runs the box with exec_and_log. exec_and_log
 * turns the dialog result into the clicked standard button and, when verbose is set, logs the
 * title, text and choice. Each box gets the same style sheet from style_sheet().
 */
#include "orv/message_box.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QMessageLogger>

#include <initializer_list>

namespace orv {

namespace {

// The whole sheet is set on each box. The button rules stretch 3-pixel border images from the
// application's resources for the normal and pressed states.
const char* const box_sheet =
    "* {background-color: rgb(47,47,47);color: rgb(198,213,210); }"
    "/*QAbstractButton { background-color: rgb(36,36,36);background-image: none;border-image: none; }*/"
    "QAbstractButton{padding-left:0.5em; padding-top: 0.5ex; padding-right: 0.5em; padding-bottom: 0.25ex; "
    "border-style:none;border-width:3px;border-image:url(:/gui/button/dark_normal.png) 3 stretch;}"
    "QAbstractButton::pressed{border-style:none;border-width:3px;"
    "border-image:url(:/gui/button/dark_pressed.png) 3 stretch;}"
    "QAbstractButton::hover{color:#f0f0f0;}"
    "QAbstractButton::disabled{color:rgba(129,136,133,50%);}";

// The text is held by reference. The initializer lists built by the callers live until show_box
// returns, which covers every read.
struct button_text
{
    QMessageBox::StandardButton button;
    QString const& text;
};

// Builds a box, adds the buttons, labels them, runs it and destroys it.
QMessageBox::StandardButton show_box(QMessageBox::Icon icon, QWidget* parent, QString const& title,
                                     QString const& text, QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton default_button,
                                     std::initializer_list<button_text> texts = {})
{
    // NoButton keeps QMessageBox from adding buttons itself, so add_buttons alone decides their
    // order and the default.
    message_box box(icon, title, text, QMessageBox::NoButton, parent);
    message_box::add_buttons(box, buttons, default_button);
    // Relabelling comes after add_buttons because a button must exist before its text can be set.
    for (auto const& label : texts)
        box.setButtonText(label.button, label.text);
    return message_box::exec_and_log(box);
}

} // namespace

// Off by default; when true, exec_and_log logs every box's outcome.
bool message_box::verbose = false;

message_box::message_box(QMessageBox::Icon icon, QString const& title, QString const& text,
                         QMessageBox::StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, title, text, buttons, parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    // Set on the box itself, so the rules cascade to its buttons and labels.
    setStyleSheet(style_sheet());
}

QString message_box::style_sheet()
{
    return QString::fromLatin1(box_sheet);
}

message_box::~message_box() = default;

void message_box::add_buttons(QMessageBox& box, QMessageBox::StandardButtons buttons,
                              QMessageBox::StandardButton default_button)
{
    // Restyles the child label with Qt's icon-label object name. When no such child is found, this
    // step is skipped.
    if (auto* icon_label = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        icon_label->setStyleSheet(
            QStringLiteral("background: none; background-color: rgb(47,47,47); color: rgb(184,196,191);"));

    auto* button_box = box.findChild<QDialogButtonBox*>();
    // Walks the standard-button flags one bit at a time from Ok up to RestoreDefaults, so buttons
    // are added in flag order whatever order the caller combined them in. For example, Yes | No
    // adds Yes first because its bit is lower.
    for (uint flag = QMessageBox::Ok; flag <= QMessageBox::RestoreDefaults; flag <<= 1) {
        if (!buttons.testFlag(QMessageBox::StandardButton(flag)))
            continue;
        QPushButton* button = box.addButton(QMessageBox::StandardButton(flag));
        // Once a default exists, later buttons are only added. A null button is skipped as well.
        if (box.defaultButton() || !button)
            continue;
        // An explicit default_button wins. Otherwise the first button with AcceptRole becomes the
        // default. With Yes | No and NoButton, Yes becomes the default; with No given, No does. A
        // default_button that is not among buttons leaves the box without a default.
        const bool is_default = default_button != QMessageBox::NoButton
                                    ? flag == uint(default_button)
                                    : button_box && button_box->buttonRole(button) == QDialogButtonBox::AcceptRole;
        if (is_default)
            box.setDefaultButton(button);
    }
}

QMessageBox::StandardButton message_box::exec_and_log(QMessageBox& box)
{
    const int result = box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (verbose) {
        // A result of -1 is logged and returned as Cancel. Otherwise the clicked button's text is
        // logged, or an empty text when no button was clicked.
        const QString button_text = result == -1 ? QStringLiteral("Cancel") : clicked ? clicked->text() : QString();
        QMessageLogger().debug("MessageBox \"%s\" \"%s\": %s", box.windowTitle().toUtf8().constData(),
                               box.text().toUtf8().constData(), button_text.toUtf8().constData());
    }
    if (result == -1)
        return QMessageBox::Cancel;
    // standardButton maps the clicked button back to its flag.
    return box.standardButton(clicked);
}

QMessageBox::StandardButton message_box::information(QWidget* parent, QString const& title, QString const& text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton default_button)
{
    return show_box(QMessageBox::Information, parent, title, text, buttons, default_button);
}

QMessageBox::StandardButton message_box::question(QWidget* parent, QString const& title, QString const& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton default_button)
{
    return show_box(QMessageBox::Question, parent, title, text, buttons, default_button);
}

QMessageBox::StandardButton message_box::question(QWidget* parent, QString const& title, QString const& text,
                                                  QString const& yes_text, QString const& no_text,
                                                  QMessageBox::StandardButton default_button)
{
    // Yes and No carry the caller's texts, so a returned Yes means the first text was chosen.
    return show_box(QMessageBox::Question, parent, title, text, QMessageBox::Yes | QMessageBox::No, default_button,
                    {{QMessageBox::Yes, yes_text}, {QMessageBox::No, no_text}});
}

QMessageBox::StandardButton message_box::question(QWidget* parent, QString const& title, QString const& text,
                                                  QString const& yes_text, QString const& no_text,
                                                  QString const& cancel_text,
                                                  QMessageBox::StandardButton default_button)
{
    // Cancel also gets a caller's text. A box closed without a choice (result -1) returns Cancel
    // as well.
    return show_box(QMessageBox::Question, parent, title, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, default_button,
                    {{QMessageBox::Yes, yes_text}, {QMessageBox::No, no_text}, {QMessageBox::Cancel, cancel_text}});
}

QMessageBox::StandardButton message_box::question(QWidget* parent, QString const& title, QString const& text,
                                                  QString const& yes_text, QString const& no_text,
                                                  QString const& yes_to_all_text, QString const& no_to_all_text,
                                                  QMessageBox::StandardButton default_button)
{
    // The buttons appear in flag order Yes, YesToAll, No, NoToAll. Texts are matched by button, so
    // the order of the list below does not matter.
    return show_box(QMessageBox::Question, parent, title, text,
                    QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll,
                    default_button,
                    {{QMessageBox::Yes, yes_text},
                     {QMessageBox::No, no_text},
                     {QMessageBox::YesToAll, yes_to_all_text},
                     {QMessageBox::NoToAll, no_to_all_text}});
}

QMessageBox::StandardButton message_box::warning(QWidget* parent, QString const& title, QString const& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton default_button)
{
    return show_box(QMessageBox::Warning, parent, title, text, buttons, default_button);
}

QMessageBox::StandardButton message_box::critical(QWidget* parent, QString const& title, QString const& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton default_button)
{
    return show_box(QMessageBox::Critical, parent, title, text, buttons, default_button);
}

QMessageBox::StandardButton message_box::critical(QWidget* parent, QString const& title, QString const& text,
                                                  QString const& yes_text, QString const& no_text,
                                                  QMessageBox::StandardButton default_button)
{
    // Same as the two-text question, with the critical icon.
    return show_box(QMessageBox::Critical, parent, title, text, QMessageBox::Yes | QMessageBox::No, default_button,
                    {{QMessageBox::Yes, yes_text}, {QMessageBox::No, no_text}});
}

} // namespace orv
