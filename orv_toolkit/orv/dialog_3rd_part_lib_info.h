#pragma once

#include <QDialog>
#include <QString>

class QLayout;
class QVBoxLayout;

namespace orv {

// One entry of the library box: a title, a description ("\n" between lines)
// and, optionally, the path of a licence text to show in full.
struct library_info
{
    QString name;
    QString text;
    QString licence_resource;
};

// The dark dialog that lists the libraries the application uses. It starts
// with the Qt entry; callers add theirs with
//   dialog->layout->addLayout(dialog->create_entry(info), 0);
// and run it with exec().
class dialog_3rd_part_lib_info : public QDialog
{
    Q_OBJECT
public:
    explicit dialog_3rd_part_lib_info(QWidget* parent = nullptr);

    static QLayout* create_entry(const library_info& info);

    QVBoxLayout* layout;

public slots:
    // Fixes the size to the current size hint, then runs the dialog.
    int exec() override;
};

} // namespace orv
