#pragma once

#include <QInputDialog>
#include <QLineEdit>
#include <QStringList>

namespace orv {

// Dark style for an input dialog: framed buttons, line edit and combo box.
void style_dialog(QInputDialog& dialog);
// The flat variant: frameless buttons, line edit and combo box.
void style_dialog_flat(QInputDialog& dialog);

// Dark QInputDialog operations. Each dialog lives only for the call; ok (when
// given) tells whether the user accepted. A rejected dialog gives back the
// given value (numbers), the text of the item at current (items) or an empty
// text (text input).
struct input_dialog
{
    // Chooses style_dialog_flat (true) or style_dialog (false).
    static bool new_flat_style;

    static double get_double(QWidget* parent, QString const& title, QString const& label, double value = 0,
                             double min = -2147483647, double max = 2147483647, int decimals = 1,
                             bool* ok = nullptr, Qt::WindowFlags flags = {});

    static int get_int(QWidget* parent, QString const& title, QString const& label, int value = 0,
                       int min = -2147483647, int max = 2147483647, int step = 1, bool* ok = nullptr,
                       Qt::WindowFlags flags = {});

    static QString get_item(QWidget* parent, QString const& title, QString const& label, QStringList const& items,
                            int current = 0, bool editable = true, bool* ok = nullptr, Qt::WindowFlags flags = {},
                            Qt::InputMethodHints hints = Qt::ImhNone);

    static QString get_multi_line_text(QWidget* parent, QString const& title, QString const& label,
                                       QString const& text = QString(), bool* ok = nullptr,
                                       Qt::WindowFlags flags = {}, Qt::InputMethodHints hints = Qt::ImhNone);

    static QString get_text(QWidget* parent, QString const& title, QString const& label,
                            QLineEdit::EchoMode mode = QLineEdit::Normal, QString const& text = QString(),
                            bool* ok = nullptr, Qt::WindowFlags flags = {}, Qt::InputMethodHints hints = Qt::ImhNone,
                            QString const& ok_text = QString(), QString const& cancel_text = QString());
};

} // namespace orv
