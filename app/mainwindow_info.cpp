// The main window's info bar: settings, help and About.
#include "app/mainwindow.h"

#include "app/dialog_settings.h"
#include "app/help_page.h"

#include "orv/dialog_3rd_part_lib_info.h"
#include "orv/dialog_about.h"
#include "orv/language.h"
#include "orv/message_box.h"

#include <QBoxLayout>
#include <QCoreApplication>

namespace {

void show_exiftool_credit(QWidget* about)
{
    auto* box = new orv::dialog_3rd_part_lib_info(about);
    const orv::library_info exiftool{
        QStringLiteral("Exiftool"),
        QStringLiteral("Datewell uses Exiftool by Phil Harvey\nhttps://exiftool.org"),
        QString()};
    box->layout->addLayout(orv::dialog_3rd_part_lib_info::create_entry(exiftool), 0);
    box->exec();
}

} // namespace

void MainWindow::on_button_settings_clicked()
{
    const QString before = orv::get_language_suffix(QStringLiteral("lang"));
    {
        dialog_settings dialog(this);
        dialog.exec();
    }
    if (orv::get_language_suffix(QStringLiteral("lang")) == before)
        return;

    const auto answer = orv::message_box::question(
        this, tr("Application language changed"),
        tr("The application language has been changed.\nThe application needs to be restarted to use the new language."),
        tr("Continue working"), tr("Quit now"), QMessageBox::Yes);
    if (answer == QMessageBox::No)
        QCoreApplication::quit();
}

void MainWindow::on_button_help_clicked()
{
    show_help_page(this);
}

void MainWindow::on_button_about_clicked()
{
    orv::dialog_about about(this, true, QStringLiteral("#logobg{ background-image:url(:/images/Head.png);}"), 97, 10);
    about.show_3rdparty_libs = show_exiftool_credit;
    about.exec_centered_on(this);
}
