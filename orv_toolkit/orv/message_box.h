#pragma once

#include "orv/input_dialog.h"

#include <QMessageBox>

namespace orv {

// The one way of showing a message box: a dark QMessageBox, shown modally by
// the static operations, which return the standard button the user chose
// (Cancel when no button chose the result).
class message_box : public QMessageBox
{
public:
    message_box(QMessageBox::Icon icon, QString const& title, QString const& text,
                QMessageBox::StandardButtons buttons = QMessageBox::NoButton, QWidget* parent = nullptr);
    ~message_box() override;

    // When true, every box shown by the static operations logs a debug line
    // with its title, text and the clicked button once it closes.
    static bool verbose;

    static QMessageBox::StandardButton information(QWidget* parent, QString const& title, QString const& text,
                                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                   QMessageBox::StandardButton default_button = QMessageBox::NoButton);

    static QMessageBox::StandardButton question(QWidget* parent, QString const& title, QString const& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                                QMessageBox::StandardButton default_button = QMessageBox::NoButton);
    // Yes and No, labelled with the given texts.
    static QMessageBox::StandardButton question(QWidget* parent, QString const& title, QString const& text,
                                                QString const& yes_text, QString const& no_text,
                                                QMessageBox::StandardButton default_button = QMessageBox::NoButton);
    // Yes, No and Cancel, labelled with the given texts.
    static QMessageBox::StandardButton question(QWidget* parent, QString const& title, QString const& text,
                                                QString const& yes_text, QString const& no_text,
                                                QString const& cancel_text,
                                                QMessageBox::StandardButton default_button = QMessageBox::NoButton);
    // Yes, YesToAll, No and NoToAll, labelled with the given texts.
    static QMessageBox::StandardButton question(QWidget* parent, QString const& title, QString const& text,
                                                QString const& yes_text, QString const& no_text,
                                                QString const& yes_to_all_text, QString const& no_to_all_text,
                                                QMessageBox::StandardButton default_button = QMessageBox::NoButton);

    static QMessageBox::StandardButton warning(QWidget* parent, QString const& title, QString const& text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton default_button = QMessageBox::NoButton);

    static QMessageBox::StandardButton critical(QWidget* parent, QString const& title, QString const& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                QMessageBox::StandardButton default_button = QMessageBox::NoButton);
    // Yes and No, labelled with the given texts.
    static QMessageBox::StandardButton critical(QWidget* parent, QString const& title, QString const& text,
                                                QString const& yes_text, QString const& no_text,
                                                QMessageBox::StandardButton default_button = QMessageBox::NoButton);

    // Adds the standard buttons in flag order. The default button is the named
    // one, or with NoButton named the first button with the accept role.
    static void add_buttons(QMessageBox& box, QMessageBox::StandardButtons buttons,
                            QMessageBox::StandardButton default_button);
    // Runs the box modally and turns its result into the chosen button.
    static QMessageBox::StandardButton exec_and_log(QMessageBox& box);
    // The boxes' dark look, for dialogs of a program's own that should match.
    static QString style_sheet();
};

} // namespace orv
