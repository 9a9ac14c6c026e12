/*
 * Merges ';'-terminated property rules into a style sheet's text, one rule at a time. Each rule's
 * name, including its colon, is searched for as a whole name, and the match is replaced up to its
 * next ';'. Otherwise the rule is appended, so a later rule for the same name overrides an earlier
 * one from the same call.
 */
#include "orv/style_rules.h"

#include <QWidget>

namespace orv {

namespace {

// Where the property name (with its colon) starts a rule in sheet: at the
// start, or after a ";", "{" or white space. -1 when absent.
int find_property(QString const& sheet, QString const& name)
{
    // A hit inside a longer name, such as "color:" within "background-color:", is skipped, and the
    // search resumes one character later.
    for (int at = sheet.indexOf(name); at >= 0; at = sheet.indexOf(name, at + 1)) {
        if (at == 0)
            return at;
        const QChar before = sheet.at(at - 1);
        if (before == QLatin1Char(';') || before == QLatin1Char('{') || before.isSpace())
            return at;
    }
    return -1;
}

} // namespace

QString merged_style_rules(QString sheet, QString const& rules)
{
    int start = 0;
    while (start < rules.size()) {
        int end = rules.indexOf(QLatin1Char(';'), start);
        if (end < 0)
            end = rules.size() - 1;
        const QString rule = rules.mid(start, end - start + 1);
        start = end + 1;

        const int colon = rule.indexOf(QLatin1Char(':'));
        const QString name = rule.left(colon + 1);
        // A rule without a colon is never matched and is always appended.
        const int at = colon < 0 ? -1 : find_property(sheet, name);
        if (at < 0) {
            sheet += rule;
            continue;
        }
        int current_end = sheet.indexOf(QLatin1Char(';'), at);
        if (current_end < 0)
            current_end = sheet.size() - 1;
        const int current_length = current_end - at + 1;
        // An identical rule leaves the sheet untouched.
        if (sheet.midRef(at, current_length) != rule)
            sheet.replace(at, current_length, rule);
    }
    return sheet;
}

void merge_style_rules(QWidget* widget, QString& rules)
{
    if (rules.isEmpty())
        return;
    if (!rules.endsWith(QLatin1Char(';')))
        rules += QLatin1Char(';');
    widget->setStyleSheet(merged_style_rules(widget->styleSheet(), rules));
}

} // namespace orv
