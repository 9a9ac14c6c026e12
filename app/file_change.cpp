/*
 * Turns the moment an identity was taken into the text telling the user why a changed file was not
 * written.
 */
#include "app/file_change.h"

#include <QCoreApplication>

QString file_changed_text(identity_taken when)
{
    // Any value other than at_load, that is after_fix, gets the undo's wording.
    return when == identity_taken::at_load
               ? QCoreApplication::translate("file_identity",
                                             "The file has changed since it was loaded; it was left alone.")
               : QCoreApplication::translate("file_identity", "The file has changed since it was fixed; its old "
                                                              "dates were not written back.");
}
