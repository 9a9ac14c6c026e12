/*
 * Builds the dark progress dialog; its whole look comes from one style sheet set in the
 * constructor.
 */
#include "orv/progress_dialog.h"

namespace orv {

progress_dialog::progress_dialog(QWidget* parent, Qt::WindowFlags flags)
    : QProgressDialog(parent, flags)
{
    // The * rule colours the dialog and all its children, and the bar's chunks are drawn 5 px
    // wide.
    setStyleSheet(QStringLiteral("*{color: rgb(198,213,210);  background-color: rgb(47,47,47);}"
                                 "QProgressBar {border: 2px solid rgb(55,63,61); border-radius: 4px; "
                                 "text-align: center;}"
                                 "QProgressBar::chunk {background-color: rgb(91,91,91); width: 5px;}"));
}

progress_dialog::~progress_dialog() = default;

} // namespace orv
