#include "app/application_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>

void register_application_fonts()
{
    QFontDatabase::addApplicationFont(QStringLiteral(":/images/FreeSans.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/images/FreeSansBold.ttf"));
    // FreeSansBold.ttf registers itself as the bold face of the family
    // "FreeSans"; there is no family "FreeSansBold". Texts set in it always ask
    // for a bold weight, so the substitution finds the bold face.
    QFont::insertSubstitution(QStringLiteral("FreeSansBold"), QStringLiteral("FreeSans"));
}
