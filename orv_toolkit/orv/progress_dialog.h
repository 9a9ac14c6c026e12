#pragma once

#include <QProgressDialog>

namespace orv {

// A QProgressDialog in the dark look with a framed, centred progress bar.
// Title, label, range, value and cancel button are set by its user.
class progress_dialog : public QProgressDialog
{
public:
    explicit progress_dialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~progress_dialog() override;
};

} // namespace orv
