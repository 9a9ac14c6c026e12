#include "app/time_adjustment.h"

#include "app/timezone_text.h"
#include "ui_time_adjustment.h"

#include <QDoubleValidator>
#include <QIntValidator>
#include <QLocale>

#include <array>
#include <optional>

namespace {

// The seven fields in tab order: year, month, day, hour, minute, second, zone.
std::array<orv::lineedit*, 7> fields_of(const Ui_time_adjustment& ui)
{
    return {ui.lineedit_year, ui.lineedit_month,  ui.lineedit_day,     ui.lineedit_hour,
            ui.lineedit_minute, ui.lineedit_second, ui.lineedit_timezone};
}

std::array<QLabel*, 7> labels_of(const Ui_time_adjustment& ui)
{
    return {ui.label, ui.label_2, ui.label_3, ui.label_4, ui.label_5, ui.label_6, ui.label_7};
}

// Whole numbers of the int range; anything else counts as 0.
int to_offset(const QString& text)
{
    return text.toInt(nullptr, 10);
}

// Hours with a decimal point, or with the user's own decimal separator; empty
// when the text cannot be read that way. The point is read everywhere, also
// where it is the locale's group separator; the locale's group separator is
// never read, so "1,5" under a decimal point is no number rather than 15 or 1.
// A lone sign is the start of a number and counts as 0.
std::optional<double> to_zone_hours(const QString& text)
{
    if (text == QLatin1String("-") || text == QLatin1String("+"))
        return 0.0;
    bool ok = false;
    const double hours = text.toDouble(&ok);
    if (ok)
        return hours;
    QLocale local;
    local.setNumberOptions(local.numberOptions() | QLocale::RejectGroupSeparator);
    const double local_hours = local.toDouble(text, &ok);
    return ok ? std::optional<double>(local_hours) : std::nullopt;
}

// Shows a field whose text means no offset with a red frame.
void mark_valid(orv::lineedit* field, bool valid)
{
    const QColor frame = valid ? field->default_border_color : QColor(220, 50, 50);
    if (field->border_color == frame)
        return;
    field->border_color = frame;
    field->update_style();
}

} // namespace

time_adjustment::time_adjustment(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_time_adjustment)
{
    ui->setupUi(this);

    for (orv::lineedit* field : fields_of(*ui)) {
        if (field != ui->lineedit_timezone)
            field->setValidator(new QIntValidator(field));
    }

    auto* zone_validator = new QDoubleValidator(-12.0, 14.0, 2, ui->lineedit_timezone);
    zone_validator->setNotation(QDoubleValidator::StandardNotation);
    ui->lineedit_timezone->setValidator(zone_validator);
}

time_adjustment::~time_adjustment()
{
    delete ui;
}

void time_adjustment::clear()
{
    for (orv::lineedit* field : fields_of(*ui))
        field->setText(QString());
}

void time_adjustment::init_focus()
{
    ui->lineedit_year->setFocus(Qt::OtherFocusReason);
}

bool time_adjustment::has_timezone_offset() const
{
    return zone_entered;
}

void time_adjustment::setWidgetsToolTip(const QString& text)
{
    for (QLabel* label : labels_of(*ui))
        label->setToolTip(text);
    for (orv::lineedit* field : fields_of(*ui))
        field->setToolTip(text);
}

void time_adjustment::values_changed()
{
    emit time_offset_changed(years, months, days, hours, minutes, seconds, zone_entered, timezone);
}

void time_adjustment::on_lineedit_year_textChanged(QString arg1)
{
    years = to_offset(arg1);
    values_changed();
}

void time_adjustment::on_lineedit_month_textChanged(QString arg1)
{
    months = to_offset(arg1);
    values_changed();
}

void time_adjustment::on_lineedit_day_textChanged(QString arg1)
{
    days = to_offset(arg1);
    values_changed();
}

void time_adjustment::on_lineedit_hour_textChanged(QString arg1)
{
    hours = to_offset(arg1);
    values_changed();
}

void time_adjustment::on_lineedit_minute_textChanged(QString arg1)
{
    minutes = to_offset(arg1);
    values_changed();
}

void time_adjustment::on_lineedit_second_textChanged(QString arg1)
{
    seconds = to_offset(arg1);
    values_changed();
}

// A zone change outside -12..+14 hours, or text that is no number, is marked
// and applies no zone change at all: the table and the fix go on as with an
// empty field until the text is a valid change again.
void time_adjustment::on_lineedit_timezone_textChanged(QString arg1)
{
    const std::optional<double> hours = arg1.isEmpty() ? std::optional<double>(0.0) : to_zone_hours(arg1);
    const bool valid = hours && *hours >= westmost_zone_hours && *hours <= eastmost_zone_hours;
    mark_valid(ui->lineedit_timezone, valid);
    timezone = valid ? *hours : 0.0;
    zone_entered = valid && !arg1.isEmpty();
    values_changed();
}
