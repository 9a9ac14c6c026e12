#include "app/file_change.h"

#include <QCoreApplication>

QString why_file_changed(const QString& path, const std::optional<file_identity>& recorded, identity_taken when)
{
    const std::optional<file_identity> now = file_identity::of(path);
    if (!now)
        return QCoreApplication::translate("file_identity", "\"%1\" no longer exists.").arg(path);
    if (recorded && *now == *recorded)
        return QString();
    return when == identity_taken::at_load
               ? QCoreApplication::translate("file_identity",
                                             "The file has changed since it was loaded; it was left alone.")
               : QCoreApplication::translate("file_identity", "The file has changed since it was fixed; its old "
                                                              "dates were not written back.");
}
