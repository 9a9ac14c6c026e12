#pragma once

#include <QTextEdit>

namespace orv {

// The toolkit's text edit; it takes the look of the sheets around it.
class textedit : public QTextEdit
{
    Q_OBJECT
public:
    using QTextEdit::QTextEdit;
    ~textedit() override = default;
};

} // namespace orv
