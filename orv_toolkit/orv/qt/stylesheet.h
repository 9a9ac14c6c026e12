#pragma once

#include <QString>

#include <map>
#include <string>

class QWidget;

namespace orv::qt {

// A Qt style sheet held as data, selector by selector and key by key, so that
// declarations can be merged: a later declaration of a key replaces an
// earlier one. Parsing understands only flat "key:value;" lists and fills the
// empty selector; braces are not recognised (a selector and the first key of
// its block run together into one key).
class stylesheet
{
public:
    using declarations = std::map<std::string, std::string>;

    explicit stylesheet(const QString& text = QString());

    // Parses "key:value;" declarations into the empty selector. Keys and
    // values are taken as they stand (no trimming); the value is everything
    // after the first ':'. Pieces without a key or a value are ignored.
    void set(const std::string& text);

    // The model as style-sheet text: selectors in ascending order, each as
    // "selector{key:value;...}\n"; the empty selector's declarations come
    // without braces. Declarations are written in ascending key order.
    std::string to_string() const;

    // Sets the widget's style sheet to to_string().
    void apply(QWidget* widget) const;

    std::map<std::string, declarations> selectors;
};

} // namespace orv::qt
