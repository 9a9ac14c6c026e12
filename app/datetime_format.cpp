/*
 * Shows the user's chosen date and time formats as radio buttons and keeps the choice in the
 * settings. The constructor builds the form and calls load_settings, which reads both formats and
 * checks the matching buttons. Each button's click slot passes its index to choose_date or
 * choose_time, which stores that entry of date_formats or time_formats and calls
 * selection_changed; that saves both keys and emits the combined format text. The button arrays
 * below must list the buttons in the same order as those format arrays.
 */
#include "app/datetime_format.h"

#include "ui_datetime_format.h"

#include "orv/desktop_font.h"

#include <QFont>
#include <QSettings>

namespace {

const QString date_format_key = QStringLiteral("date_format");
const QString time_format_key = QStringLiteral("time_format");
// Equal to date_formats[1], so on a first start the rb_ddmmyyyy_dot button is checked.
const QString default_date_format = QStringLiteral("dd.MM.yyyy");
const QString default_time_format = QStringLiteral("HH:mm:ss");

// Reading and writing each keep one settings object for the program's life.
QSettings& settings_reader()
{
    static QSettings settings;
    return settings;
}

QSettings& settings_writer()
{
    static QSettings settings;
    return settings;
}

// Buttons in the order of datetime_format::date_formats / time_formats.
std::array<orv::radio*, 7> date_buttons_of(const Ui_datetime_format& ui)
{
    // Position i must show date_formats[i]: for example, index 3 is "yyyy/MM/dd", so
    // rb_yyyymmdd_slash sits there.
    return {ui.rb_ddmmyyyy_slash, ui.rb_ddmmyyyy_dot,  ui.rb_ddmmyyyy_dash,  ui.rb_yyyymmdd_slash,
            ui.rb_yyyymmdd_dot,   ui.rb_yyyymmdd_dash, ui.rb_mmddyyyy_slash};
}

std::array<orv::radio*, 2> time_buttons_of(const Ui_datetime_format& ui)
{
    return {ui.rb_hhmmss, ui.rb_hhmm};
}

// Checks the button whose format is chosen. A format that no button shows
// leaves the group as it is.
template <std::size_t N>
void check_matching(const std::array<orv::radio*, N>& buttons, const std::array<QString, N>& formats,
                    const QString& chosen)
{
    for (std::size_t i = 0; i < N; ++i)
        buttons[i]->setChecked(formats[i] == chosen);
}

} // namespace

const std::array<QString, 7> datetime_format::date_formats{
    QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd.MM.yyyy"), QStringLiteral("dd-MM-yyyy"),
    QStringLiteral("yyyy/MM/dd"), QStringLiteral("yyyy.MM.dd"), QStringLiteral("yyyy-MM-dd"),
    QStringLiteral("MM/dd/yyyy")};

const std::array<QString, 2> datetime_format::time_formats{QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm")};

datetime_format::datetime_format(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_datetime_format)
{
    ui->setupUi(this);
    load_settings();

    const QFont caption_font = orv::desktop_font(QStringLiteral("FreeSansBold"), 11, 75);
    ui->label->setFont(caption_font);
    ui->label_2->setFont(caption_font);
}

datetime_format::~datetime_format()
{
    delete ui;
}

void datetime_format::load_settings()
{
    // A stored text that matches no entry is kept as it is and still goes into the display format,
    // although no button then shows it.
    date_format = settings_reader().value(date_format_key, default_date_format).toString();
    time_format = settings_reader().value(time_format_key, default_time_format).toString();
    check_matching(date_buttons_of(*ui), date_formats, date_format);
    check_matching(time_buttons_of(*ui), time_formats, time_format);
}

void datetime_format::save_settings()
{
    settings_writer().setValue(date_format_key, date_format);
    settings_writer().setValue(time_format_key, time_format);
}

QString datetime_format::get_datetime_format() const
{
    // For example, "yyyy-MM-dd" and "HH:mm" give "yyyy-MM-dd - HH:mm".
    return QStringLiteral("%1 - %2").arg(date_format, time_format);
}

void datetime_format::selection_changed()
{
    // Saving comes before emitting, and both keys are written on every click, even when only one
    // of them changed.
    save_settings();
    emit format_changed(get_datetime_format());
}

void datetime_format::choose_date(std::size_t index)
{
    // The index must be below 7; it comes only from the click slots below, which pass fixed
    // positions in date_formats.
    date_format = date_formats[index];
    selection_changed();
}

void datetime_format::choose_time(std::size_t index)
{
    time_format = time_formats[index];
    selection_changed();
}

// Each slot passes its button's position in date_formats or time_formats, the same order as
// date_buttons_of and time_buttons_of.
void datetime_format::on_rb_ddmmyyyy_slash_clicked() { choose_date(0); }
void datetime_format::on_rb_ddmmyyyy_dot_clicked() { choose_date(1); }
void datetime_format::on_rb_ddmmyyyy_dash_clicked() { choose_date(2); }
void datetime_format::on_rb_yyyymmdd_slash_clicked() { choose_date(3); }
void datetime_format::on_rb_yyyymmdd_dot_clicked() { choose_date(4); }
void datetime_format::on_rb_yyyymmdd_dash_clicked() { choose_date(5); }
void datetime_format::on_rb_mmddyyyy_slash_clicked() { choose_date(6); }
void datetime_format::on_rb_hhmmss_clicked() { choose_time(0); }
void datetime_format::on_rb_hhmm_clicked() { choose_time(1); }
