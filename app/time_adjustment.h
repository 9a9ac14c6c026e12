#pragma once

#include <QString>
#include <QWidget>

class Ui_time_adjustment;

// The strip of seven fields in which the user enters the offset by which all
// recording times move: years to seconds as whole numbers and, optionally, a
// change of the time zone in hours. Every edit sends the whole offset record.
class time_adjustment : public QWidget
{
    Q_OBJECT
public:
    explicit time_adjustment(QWidget* parent = nullptr);
    ~time_adjustment() override;

    // Empties the seven fields, year first, zone last.
    void clear();
    // Gives the keyboard focus to the year field.
    void init_focus();
    // True when the zone field holds a valid time-zone change.
    bool has_timezone_offset() const;
    // One tooltip for every label and field of the strip.
    void setWidgetsToolTip(const QString& text);
    // Sends the current offset record.
    void values_changed();

signals:
    // alter_timezone is true when the zone field holds a zone change; timezone
    // is the change in hours that is then added to each file's stored zone. A
    // zone field whose text is no valid change (marked red) holds none: false
    // and 0.
    void time_offset_changed(int year, int month, int day, int hour, int minute, int second,
                             bool alter_timezone, double timezone);

private slots:
    void on_lineedit_year_textChanged(QString arg1);
    void on_lineedit_month_textChanged(QString arg1);
    void on_lineedit_day_textChanged(QString arg1);
    void on_lineedit_hour_textChanged(QString arg1);
    void on_lineedit_minute_textChanged(QString arg1);
    void on_lineedit_second_textChanged(QString arg1);
    void on_lineedit_timezone_textChanged(QString arg1);

private:
    Ui_time_adjustment* ui;
    int years = 0;
    int months = 0;
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    double timezone = 0.0;
    // Whether the zone field holds a valid zone change.
    bool zone_entered = false;
};
