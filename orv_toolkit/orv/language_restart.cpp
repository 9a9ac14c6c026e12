/*
 * Compares the language setting with a suffix read earlier and, on a change, offers to quit so the
 * new language can take effect.
 */
#include "orv/language.h"

#include "orv/message_box.h"

#include <QCoreApplication>

namespace orv {

bool ask_for_application_restart_if_language_changed(QWidget* parent, const QString& suffix_before)
{
    // Reads the "lang" key, so suffix_before must come from the same key.
    if (get_language_suffix(QStringLiteral("lang")) == suffix_before)
        return false;
    const auto answer = message_box::question(
        parent, QObject::tr("Application language changed"),
        QObject::tr("The application language has been changed.\n"
                    "The application needs to be restarted to use the new language."),
        QObject::tr("Quit now"), QObject::tr("Continue working"), QMessageBox::No);
    // The custom texts sit on Yes and No. Choosing "Continue working" or closing the box (reported
    // as Cancel) keeps the program running.
    if (answer != QMessageBox::Yes)
        return false;
    QCoreApplication::quit();
    return true;
}

} // namespace orv
