// The main window's info bar: settings, help and About.
#include "app/mainwindow.h"

// The buttons and their connections stand; what they open comes later.
void MainWindow::on_button_settings_clicked() {}
void MainWindow::on_button_about_clicked() {}
void MainWindow::on_button_help_clicked() {}
