#pragma once

#include <QString>

class QWidget;

namespace orv {

// Merges property rules ("name:value;", no selectors) into the widget's own
// style sheet: a rule whose property the sheet already has replaces that
// rule in place, any other rule is appended. A property matches only as a
// whole name, so "color:" never matches inside "background-color:". Appends
// the missing final ";" to rules.
void merge_style_rules(QWidget* widget, QString& rules);

// The same on a sheet text; returns the merged sheet.
QString merged_style_rules(QString sheet, QString const& rules);

} // namespace orv
