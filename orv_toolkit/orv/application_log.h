#pragma once

// Included whole rather than forward-declared: lupdate loses the namespace
// of the class below after a template forward declaration.
#include "orv/copy_streambuf.h"

#include <QMap>
#include <QNetworkInterface>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <sstream>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QWidget;

namespace orv {

// The process-wide application log. Once installed it copies everything the
// process writes to std::cout and std::cerr into a capture while the text
// still reaches the console. Its window (hidden until opened) shows the
// captured text in one tab per log, filters it by the filter line, runs the
// console commands typed there, and saves, clears and reports.
class application_log : public QObject
{
    Q_OBJECT
public:
    // A console command: run gets the rest of the line after the command's
    // name; a hidden command runs but is not listed by "help".
    struct command
    {
        std::function<void(const QString&)> run;
        bool hidden = false;
    };

    struct log_entry
    {
        QString name;
        QTextEdit* view = nullptr;
        QString text; // the whole text, unfiltered
        int tab_index = -1;
    };

    // Creates the single instance with parent and installs its capture;
    // does nothing when the instance exists.
    static void init(QObject* parent);
    // The single instance, or null before init.
    static application_log* instance();

    // A log object of its own; only the first one ever installed in the
    // process captures the console streams.
    explicit application_log(QObject* parent = nullptr);
    ~application_log() override;

    // Replaces the buffers of std::cout and std::cerr by copying ones and
    // registers "help". Does nothing after the first time in the process.
    void install();

    // Ctrl+Shift+L and Ctrl+Shift+R on target open the log window.
    void install_log_shortcuts(QWidget* target);

    // Registers a console command under its lower-case name; the first
    // registration of a name wins.
    void add_command(const QString& name, std::function<void(const QString&)> run, bool hidden = false);

    QWidget* log_window() const { return window; }
    // The whole text of a log (empty for an unknown name).
    QString log_text(const QString& name) const;

    // The saved log's file name without folder and extension:
    // "<application name> Log <seconds since 1970>".
    static QString log_file_name();
    // The saved log's content: header, network report, then every log.
    QString report_text() const;
    // One block per network interface: name, flags, addresses.
    static QString network_report();
    // The set flags' names joined by "|" ("IsUp|IsRunning|IsLoopBack").
    static QString network_flags_text(QNetworkInterface::InterfaceFlags flags);
    // "\tAddress: <ip>/<prefix length>\n", the ip with its scope ("fe80::1%eth0").
    static QString network_address_line(const QNetworkAddressEntry& entry);

public slots:
    // Shows the window, or activates it when it is visible.
    void open_log_window();
    // Writes the report to a new file on the desktop. Returns its path, or an
    // empty string when it could not be written completely (the user has been
    // told why).
    QString save_log();

public:
    // Appends data to the log name (created when absent) and shows it.
    Q_INVOKABLE void add_data(QString name, QString data);

private slots:
    void drain_capture();
    void refilter();
    void show_tab(int index);
    void run_command();
    void save_to_disk();
    void show_network_report();
    void clear_logs();

private:
    using char_copy_streambuf = copy_streambuf<char, std::char_traits<char>>;

    void build_window();
    log_entry& find_or_create_log(const QString& name);
    log_entry* entry_of_tab(int index);
    QString filtered_text(const QString& text) const;
    void show_whole_entry(log_entry& entry);
    void help_command(const QString& arguments);

    QWidget* window = nullptr;
    QLineEdit* filter = nullptr;
    QPushButton* save_button = nullptr;
    QPushButton* clear_button = nullptr;
    QPushButton* network_button = nullptr;
    QTabWidget* tabs = nullptr;
    std::ostringstream capture;
    QTimer timer;
    bool installed = false;
    std::unique_ptr<char_copy_streambuf> cout_buffer;
    std::unique_ptr<char_copy_streambuf> cerr_buffer;
    QMap<QString, log_entry> logs;
    std::map<QString, command> commands;
};

} // namespace orv
