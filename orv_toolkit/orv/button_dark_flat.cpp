/*
 * Gives button_dark two other looks by replacing its three sheet templates after the base
 * constructor and rebuilding the sheet. None of these templates holds "%1", so update_stylesheet
 * skips its arg pass. Type, text alignment, extra padding and a custom text colour therefore do
 * not reach the sheet, although a custom colour still sets the disabled rule. button_dark_round
 * replaces only the main template and keeps the flat checked and pressed ones.
 */
#include "orv/button_dark_flat.h"

namespace orv {

namespace {

// The tooltip rule of the flat and round looks.
QString tooltip_rule()
{
    return QStringLiteral("QToolTip{border:1px solid rgb(99,99,99);background-image:none;"
                          "background-color:rgb(47,47,47);color:rgb(228,228,228);font-size:10px;}");
}

} // namespace

button_dark_flat::button_dark_flat(QString const& text, QWidget* parent)
    : button_dark(text, parent)
{
    sheet_template = QStringLiteral("QPushButton{color:rgb(146,152,148);border-style:none;border-width:3px;"
                                    "border-image:url(:/gui/button/blank_normal.png) 3 stretch;font-size:12px;"
                                    "background:transparent;}QPushButton::hover{color:#d0d0d0;}")
                     + tooltip_rule();
    // Checked text turns brighter, and brighter still while hovered.
    checked_template = QStringLiteral("QPushButton::checked      {color:rgb(228,228,228);}"
                                      "QPushButton::checked:hover{color:rgb(255,255,255);}");
    pressed_template = QStringLiteral("QPushButton::checked      {color:rgb(228,228,228);}");
    // The base constructor built the sheet from its own templates, so it must be rebuilt from
    // these.
    update_stylesheet();
    setContentsMargins(0, 0, 0, 0);
}

button_dark_flat::~button_dark_flat() = default;

button_dark_round::button_dark_round(QString const& text, QWidget* parent)
    : button_dark_flat(text, parent)
{
    sheet_template = QStringLiteral("QPushButton{color:rgb(146,152,148);border:1px solid rgb(75,75,75);"
                                    "background-color:rgb(68,68,68);border-radius:5px;font-size:12px;}"
                                    "QPushButton::checked{color:#d0d0d0;border:1px solid rgb(120,120,120);"
                                    "background-color:rgb(113,113,113);}"
                                    "QPushButton::hover{color:#d0d0d0;border:1px solid rgb(120,120,120);"
                                    "background-color:rgb(133,133,133);}")
                     + tooltip_rule();
    // Rebuilds again because the flat constructor's sheet came from the flat main template.
    update_stylesheet();
}

button_dark_round::~button_dark_round() = default;

} // namespace orv
