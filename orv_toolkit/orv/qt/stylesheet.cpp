/*
 * Keeps a style sheet as a map from selectors to key/value maps. set() fills it from flat text,
 * and to_string() turns it back into text, which apply() hands to a widget. Because std::map sorts
 * its entries, the output is ordered by selector and then by key, not by insertion.
 */
#include "orv/qt/stylesheet.h"

#include "orv/split.h"

#include <QWidget>

namespace orv::qt {

stylesheet::stylesheet(const QString& text)
{
    // Creates the empty-selector entry even when the text is empty.
    selectors[std::string()];
    set(text.toStdString());
}

void stylesheet::set(const std::string& text)
{
    declarations& flat = selectors[std::string()];
    for (const std::string& declaration : split(text, ';')) {
        // A limit of 1 keeps any later colons in the value. For example, "image:url(:/a.png)"
        // gives the key "image" and the value "url(:/a.png)".
        const std::vector<std::string> key_value = split(declaration, ':', 1);
        if (key_value.size() != 2 || key_value[0].empty() || key_value[1].empty())
            continue;
        flat[key_value[0]] = key_value[1];
    }
}

std::string stylesheet::to_string() const
{
    std::string text;
    for (const auto& [selector, entries] : selectors) {
        // This skips the empty selector that the constructor always creates when it holds no
        // declarations.
        if (entries.empty())
            continue;
        const bool braced = !selector.empty();
        if (braced)
            text += selector + '{';
        for (const auto& [key, value] : entries)
            text += key + ':' + value + ';';
        if (braced)
            text += "}\n";
    }
    return text;
}

void stylesheet::apply(QWidget* widget) const
{
    widget->setStyleSheet(QString::fromStdString(to_string()));
}

} // namespace orv::qt
