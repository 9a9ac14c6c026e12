#pragma once

#include "app/fix_run.h"

#include "orv/main_window.h"

#include <QList>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <optional>

class QProgressDialog;
class Ui_MainWindow;
class table_data_model;

namespace orv {
class application_log;
class button_dark;
class progress_dialog;
} // namespace orv

// The one main window of Datewell: the drop area, the offset and format
// inputs, the file table and the buttons that load, fix, undo and reset.
class MainWindow : public orv::main_window
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Handles the operating system's open-file requests.
    bool event(QEvent* e) override;

    // The dialog that shows while files are loaded.
    QProgressDialog* loading_progress() const;

private slots:
    // The one way by which files reach the table.
    void load_files(QStringList filenames);
    void on_button_load_images_clicked();
    // Empties the table, the offset fields and the metadata cache.
    void on_button_reset_clicked();
    void on_button_fix_time_clicked();
    void on_button_undo_clicked();
    void on_button_settings_clicked();
    void on_button_about_clicked();
    void on_button_help_clicked();

private:
    void setup_layout();
    void setup_tableview();
    void setup_datewell_progress_dialog();
    void setup_load_images_progress_dialog();
    void setup_inter_widget_connections();
    void load_application_settings();
    void save_application_settings();

    // The undo information of one file, from the metadata cache.
    QList<undo_entry> create_undo_info(QString const& path);
    // Asks the questions that come before a fix; false when the user aborted.
    bool confirm_fix();

    QSettings settings;
    orv::application_log* log;
    Ui_MainWindow* ui;
    table_data_model* model = nullptr;
    orv::progress_dialog* fix_progress = nullptr;
    orv::progress_dialog* load_progress = nullptr;
    undo_information undo_map;
    // The identity of each file in undo_map as the fix left it: the undo
    // writes back only into files that are still the same.
    undo_identity_map undo_identities;
    // The files of undo_map that the fix wrote while ExifTool warned of more
    // changes, which the undo names once it has restored them.
    failed_files warned_by_last_fix;
    QString last_load_path;

    orv::button_dark* button_fix_time = nullptr;
    orv::button_dark* button_undo = nullptr;
    orv::button_dark* button_settings = nullptr;
    orv::button_dark* button_help = nullptr;
    orv::button_dark* button_about = nullptr;
    orv::button_dark* button_load_images = nullptr;
    orv::button_dark* button_reset = nullptr;
};
