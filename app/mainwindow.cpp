/*
 * Builds the main window once: buttons made in code and laid into bars on the designer form's
 * widgets, the file table with a model it owns, two window-modal progress dialogs for fixing and
 * loading, and the wiring of inputs, buttons and keys. The constructor calls the setup steps in an
 * order where each relies on what the earlier ones made. The one setting kept here is the folder
 * of the last load, read at start under a single key.
 */
#include "app/mainwindow.h"

#include "app/application_fonts.h"
#include "app/interface_language.h"
#include "app/quit_while_disk_waits.h"
#include "app/table_data_model.h"
#include "app/unanswered_disk_message.h"
#include "app/window_modal_progress.h"
#include "ui_mainwindow.h"

#include "orv/application_log.h"
#include "orv/button_dark.h"
#include "orv/desktop_font.h"
#include "orv/information_box.h"
#include "orv/progress_dialog.h"
#include "orv/styled_inputs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyleFactory>

namespace {

const QString last_load_path_key = QStringLiteral("last_load_path");

constexpr std::uint32_t icon_hover_color = 0xFFF0F0F0;
constexpr std::uint32_t icon_normal_color = 0xFF818885;

// Each button gets an object name for style sheets, a fixed size, a tooltip and an icon drawn in
// the normal colour and the hover colour above.
orv::button_dark* make_button(const char* name, QSize size, const QString& tooltip, const QString& icon)
{
    auto* button = new orv::button_dark(nullptr);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(size);
    button->setToolTip(tooltip);
    button->set_icon(icon, -1, -1, icon_hover_color, icon_normal_color);
    return button;
}

orv::button_dark* make_header_button(const char* name, QSize size, const QString& tooltip, const QString& icon)
{
    auto* button = make_button(name, size, tooltip, icon);
    button->set_type(QStringLiteral("header"));
    return button;
}

// A horizontal bar with 4 pixels between its widgets, laid on `owner` with the given margins.
QHBoxLayout* make_bar(QWidget* owner, int left, int top, int right, int bottom)
{
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(left, top, right, bottom);
    layout->setSpacing(4);
    return layout;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : orv::main_window(parent, Qt::WindowFlags())
    , log(orv::application_log::instance())
    , ui(new Ui_MainWindow)
{
    // The log is null when application_log::init has not run, and then the window gets no log
    // shortcuts.
    if (log)
        log->install_log_shortcuts(this);

    register_application_fonts();
    QApplication::setFont(orv::desktop_font(QStringLiteral("FreeSans"), 12));

    ui->setupUi(this);
    // The buttons are made here, before setup_inter_widget_connections connects them, and the
    // model in setup_tableview, before the format and offset inputs are wired to it; the load
    // dialog must exist before the drop area is told to show its listing there.
    setup_layout();
    setup_tableview();
    connect(ui->widget_dropper, &drop_files_widget::files_dropped, this, &MainWindow::load_files);
    setup_datewell_progress_dialog();
    setup_load_images_progress_dialog();
    setup_inter_widget_connections();
    orv::application_information_box::install(this, {});
    load_application_settings();
    ui->widget_time_adjust->init_focus();
    quit_while_disk_waits(this);
}

MainWindow::~MainWindow()
{
    delete ui;
    // The model has no parent; the table view lets go of it when it is destroyed.
    delete model;
}

void MainWindow::setup_layout()
{
    const QSize small(23, 22);
    button_settings = make_button("button_settings", small, tr("Change application settings"),
                                  QStringLiteral(":/images/icon_settings.png"));
    button_about = make_button("button_about", small, tr("Show information about the application"),
                               QStringLiteral(":/images/icon_about.png"));
    button_help = make_button("button_help", small, tr("Show documentation, shortcuts and usage information"),
                              QStringLiteral(":/images/icon_help.png"));
    button_fix_time = make_header_button("button_fix_time", QSize(120, 46),
                                         tr("Apply changes to the timestamps of the images"),
                                         QStringLiteral(":/images/icon_fix_time.png"));
    button_undo = make_header_button("button_undo", QSize(46, 46), tr("Undo the last set of timestamp changes"),
                                     QStringLiteral(":/images/icon_undo.png"));
    // Undo stays off until a fix leaves entries in undo_map; the fix sets it from that map
    // afterwards.
    button_undo->setEnabled(false);
    button_load_images = make_button("button_load_images", small, tr("Load images"),
                                     QStringLiteral(":/images/icon_open.png"));
    button_reset = make_button("button_reset", small, tr("Clear list of loaded images"),
                               QStringLiteral(":/images/icon_undo_small.png"));

    // Info bar: settings at the left, About and help at the right.
    QHBoxLayout* info_bar = make_bar(ui->widget_info, 10, 4, 10, 4);
    // The buttons were made without a parent; adding them to a bar makes the bar's widget their
    // parent and owner.
    info_bar->addWidget(button_settings);
    info_bar->addStretch(1);
    info_bar->addWidget(button_about);
    info_bar->addWidget(button_help);

    // Header bar: the two large buttons and the logo on the header picture.
    auto* logo_layout = new QHBoxLayout(ui->widget_logo);
    logo_layout->setContentsMargins(0, 0, 0, 0);
    logo_layout->setSpacing(0);
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("header"));
    // The "#header" selector keeps the picture on this widget alone; a bare rule would also paint
    // it behind the buttons inside.
    header->setStyleSheet(
        QStringLiteral("#header {background-image: url(:/images/head_medium_dark_without_shadow.png);}"));
    logo_layout->addWidget(header);
    QHBoxLayout* header_bar = make_bar(header, 0, 5, 20, 5);
    // 300 pixels of the header are left free before the fix and undo buttons.
    header_bar->addSpacing(300);
    header_bar->addWidget(button_fix_time);
    header_bar->addWidget(button_undo);
    header_bar->addStretch(1);
    auto* logo = new QWidget;
    logo->setObjectName(QStringLiteral("logo"));
    logo->setFixedSize(216, 48);
    logo->setStyleSheet(QStringLiteral("background-image: url(:images/logo_small.png);"));
    header_bar->addWidget(logo);
    ui->widget_logo->setFixedHeight(66);

    // The load and reset buttons inside the drop area.
    QHBoxLayout* dropper_bar = make_bar(ui->dropper_controls, 12, 0, 12, 0);
    dropper_bar->addStretch(1);
    dropper_bar->addWidget(button_load_images);
    dropper_bar->addWidget(button_reset);
    dropper_bar->addStretch(1);

    // The drop hint picture is chosen by the interface language inserted into its file name, drawn
    // once at the bottom centre.
    ui->widget->setStyleSheet(QStringLiteral("background-color: black;"
                                             "background-image: url(:/images/drop_images_here_%1.png);"
                                             "background-repeat: none;background-position: bottom center;")
                                  .arg(interface_language()));

    ui->widget_time_adjust->setWidgetsToolTip(
        tr("Change the timestamps of the photos by this value (positive and negative values can be used)"));
}

void MainWindow::setup_tableview()
{
    model = new table_data_model(nullptr);
    ui->tableView->setModel(model);
    ui->tableView->resizeColumnsToContents();

    QHeaderView* header = ui->tableView->horizontalHeader();
    // Column -1 clears the sort indicator while the model is attached; column 0 ascending is set
    // only at the end, after the model's override signal is connected.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // The first column keeps its width; the other two share what is left.
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    QStyle* fusion = QStyleFactory::create(QStringLiteral("fusion"));
    // setStyle does not take the style over, so the header is made its parent and deletes it.
    fusion->setParent(header);
    header->setStyle(fusion);
    header->setStyleSheet(QStringLiteral("QHeaderView::section {border-width: 3;border-style: solid;"
                                         "border-image:url(:/gui/panel/border.png) 3 stretch;padding-left: 1em;}"));

    ui->tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    orv::style_scrollbars(ui->tableView);

    // When the model reports a sort order of its own, the header shows that column and order
    // instead of the one clicked.
    auto restore_sort_indicator = [this](int column, Qt::SortOrder order) {
        ui->tableView->horizontalHeader()->setSortIndicator(column, order);
    };
    connect(model, &table_data_model::sort_order_override, this, restore_sort_indicator);

    header->setSortIndicator(0, Qt::AscendingOrder);
}

namespace {

orv::progress_dialog* make_progress_dialog(QWidget* window, const QString& label)
{
    auto* dialog = new orv::progress_dialog(window, Qt::WindowFlags());
    // Exclusive or flips both hints: whichever of the close button and context help hints the
    // dialog had set is cleared, and one not set would be added.
    dialog->setWindowFlags(dialog->windowFlags() ^ (Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
    dialog->setWindowTitle(MainWindow::tr("Please Wait"));
    dialog->setLabelText(label);
    dialog->setCancelButton(nullptr);
    // A zero minimum duration shows the dialog as soon as progress is set, rather than after a
    // delay.
    dialog->setMinimumDuration(0);
    make_window_modal(dialog);
    show_unanswered_disk_in(dialog);
    // Only the width grows, by a fifth: a dialog 300 wide becomes 360, while the height stays.
    dialog->setFixedSize(static_cast<int>(dialog->width() * 1.2), dialog->height());
    auto* bar = new QProgressBar(dialog);
    // The bar reads as value of maximum, "3 of 10".
    bar->setFormat(MainWindow::tr("%v of %m"));
    dialog->setBar(bar);
    // reset() leaves the fresh dialog in its start state, so it does not show before a run gives
    // it progress.
    dialog->reset();
    return dialog;
}

} // namespace

void MainWindow::setup_datewell_progress_dialog()
{
    fix_progress = make_progress_dialog(this, tr("Fixing time"));
}

void MainWindow::setup_load_images_progress_dialog()
{
    load_progress = make_progress_dialog(this, tr("Loading files"));
    // The drop area reports its folder listing through this same dialog, and main() hands it to
    // the command-line open through loading_progress().
    ui->widget_dropper->show_listing_in(load_progress);
}

QProgressDialog* MainWindow::loading_progress() const
{
    return load_progress;
}

void MainWindow::setup_inter_widget_connections()
{
    connect(ui->widget_datetime_format, &datetime_format::format_changed, model,
            &table_data_model::datetime_format_changed);
    // The model gets the format the input holds now; the connection above only carries later
    // signals.
    model->datetime_format_changed(ui->widget_datetime_format->get_datetime_format());
    connect(ui->widget_time_adjust, &time_adjustment::time_offset_changed, model,
            &table_data_model::datetime_offset_changed);

    connect(button_settings, &QPushButton::clicked, this, &MainWindow::on_button_settings_clicked);
    connect(button_about, &QPushButton::clicked, this, &MainWindow::on_button_about_clicked);
    connect(button_help, &QPushButton::clicked, this, &MainWindow::on_button_help_clicked);
    connect(button_fix_time, &QPushButton::clicked, this, &MainWindow::on_button_fix_time_clicked);
    connect(button_undo, &QPushButton::clicked, this, &MainWindow::on_button_undo_clicked);
    connect(button_load_images, &QPushButton::clicked, this, &MainWindow::on_button_load_images_clicked);
    connect(button_reset, &QPushButton::clicked, this, &MainWindow::on_button_reset_clicked);

    // The keys the help page names; on Linux no desktop supplies them.
    auto* load_key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
    connect(load_key, &QShortcut::activated, this, &MainWindow::on_button_load_images_clicked);
    auto* quit_key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    // Ctrl+Q closes the window, and with WA_DeleteOnClose and quit on last window closed, both set
    // in main(), that ends the program.
    connect(quit_key, &QShortcut::activated, this, &QWidget::close);
}

void MainWindow::load_application_settings()
{
    // With no saved value, the load starts in the platform's pictures folder.
    last_load_path = settings.value(last_load_path_key,
                                    QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
                         .toString();
}

void MainWindow::save_application_settings()
{
    // Stores the folder under the same key that load_application_settings reads.
    settings.setValue(last_load_path_key, last_load_path);
}
