#pragma once

#include <QDialog>
#include <QSettings>

// The settings dialog: one choice, the interface language, stored in "lang"
// the moment the selection changes. The new language takes effect at the
// next start.
class dialog_settings : public QDialog
{
    Q_OBJECT
public:
    explicit dialog_settings(QWidget* parent = nullptr);

private:
    QSettings settings;
};
