#pragma once

#include <QString>
#include <QWidget>

#include <array>

class Ui_datetime_format;

// The panel of radio buttons with which the user chooses how the file table
// writes dates and times. The choice is kept in the settings and sent, on
// every click, as one QDateTime format text ("<date> - <time>").
class datetime_format : public QWidget
{
    Q_OBJECT
public:
    // The choices, in the order of the buttons (see the form).
    static const std::array<QString, 7> date_formats;
    static const std::array<QString, 2> time_formats;

    explicit datetime_format(QWidget* parent = nullptr);
    ~datetime_format() override;

    // Reads the stored formats and checks the buttons that show them.
    void load_settings();
    // Stores both formats.
    void save_settings();
    // The display format, such as "dd.MM.yyyy - HH:mm:ss".
    QString get_datetime_format() const;
    // Stores the choice and sends it.
    void selection_changed();

signals:
    void format_changed(QString datetime_format);

private slots:
    void on_rb_ddmmyyyy_slash_clicked();
    void on_rb_ddmmyyyy_dot_clicked();
    void on_rb_ddmmyyyy_dash_clicked();
    void on_rb_yyyymmdd_slash_clicked();
    void on_rb_yyyymmdd_dot_clicked();
    void on_rb_yyyymmdd_dash_clicked();
    void on_rb_mmddyyyy_slash_clicked();
    void on_rb_hhmmss_clicked();
    void on_rb_hhmm_clicked();

private:
    void choose_date(std::size_t index);
    void choose_time(std::size_t index);

    Ui_datetime_format* ui;
    QString date_format;
    QString time_format;
};
