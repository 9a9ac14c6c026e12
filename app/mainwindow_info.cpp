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

// The question after a language change. Only the "Quit now" button ends the
// program: Escape and the title-bar close keep it running, as "Continue
// working" does, so the undo information in memory is not lost unasked.
bool user_chose_to_quit(QWidget* parent)
{
    orv::message_box box(QMessageBox::Question, MainWindow::tr("Application language changed"),
                         MainWindow::tr("The application language has been changed.\n"
                                        "The application needs to be restarted to use the new language."),
                         QMessageBox::NoButton, parent);
    orv::message_box::add_buttons(box, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    box.setButtonText(QMessageBox::Yes, MainWindow::tr("Continue working"));
    box.setButtonText(QMessageBox::No, MainWindow::tr("Quit now"));
    box.setEscapeButton(QMessageBox::Yes);
    return orv::message_box::exec_and_log(box) == QMessageBox::No;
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

    if (user_chose_to_quit(this))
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
