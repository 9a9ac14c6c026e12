/*
 * Builds the log window and, once installed, swaps copying buffers into std::cout and std::cerr
 * that feed a string capture under the console mutex. A 100 ms timer drains that capture into the
 * application's own log, but only while the window is visible. Each log is an entry holding its
 * whole text and a read-only view in a tab. The filter line rebuilds the current tab from the
 * whole text, and changing tabs shows that tab's text filtered.
 */
#include "orv/application_log.h"

#include "orv/copy_streambuf.h"
#include "orv/message_handler.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>

#include <iostream>

namespace orv {

namespace {

// Set by init and cleared by the destructor of the object it points to.
application_log* the_instance = nullptr;

void scroll_to_end(QTextEdit* view)
{
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(bar->maximum());
}

} // namespace

void application_log::init(QObject* parent)
{
    // A second init keeps the first instance; its parent is then ignored.
    if (the_instance)
        return;
    the_instance = new application_log(parent);
    the_instance->install();
}

application_log* application_log::instance()
{
    return the_instance;
}

application_log::application_log(QObject* parent)
    : QObject(parent)
    , timer(this)
{
    timer.setInterval(100);
    connect(&timer, &QTimer::timeout, this, &application_log::drain_capture);
    timer.start();
    build_window();
    // Creates the application's own tab at once, so it is the first tab even before any console
    // text is drained.
    find_or_create_log(QCoreApplication::applicationName());
}

application_log::~application_log()
{
    // The console streams get their own buffers back. Other threads may be
    // writing through the copy buffers: they do so under the console lock.
    {
        QMutexLocker lock(console_mutex());
        cout_buffer.reset();
        cerr_buffer.reset();
    }
    timer.stop();
    if (QCoreApplication::closingDown()) {
        // Destroyed as a child of the application object: its widgets can no
        // longer be touched. Owners destroy the log before that (as main does).
        window = nullptr;
    } else {
        // Deleted now rather than later: after the event loop has ended a
        // later deletion would never happen.
        delete window;
    }
    if (the_instance == this)
        the_instance = nullptr;
}

void application_log::build_window()
{
    window = new QWidget;
    window->resize(800, 300);
    window->setWindowTitle(tr("Application Log"));
    // Closing the log window alone must not quit the application.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QGridLayout(window);

    filter = new QLineEdit(window);
    filter->setPlaceholderText(QStringLiteral("Filter..."));
    filter->setClearButtonEnabled(true);
    layout->addWidget(filter, 0, 0);

    save_button = new QPushButton(QIcon::fromTheme(QStringLiteral("document-save")), tr("Save to disk"), window);
    layout->addWidget(save_button, 0, 2);
    clear_button = new QPushButton(QIcon::fromTheme(QStringLiteral("edit-delete")), tr("Clear log"), window);
    layout->addWidget(clear_button, 0, 3);
    network_button = new QPushButton(tr("Network report"), window);
    layout->addWidget(network_button, 0, 4);

    tabs = new QTabWidget(window);
    tabs->setTabBarAutoHide(true);
    layout->addWidget(tabs, 1, 0, 1, 5);

    connect(filter, &QLineEdit::textChanged, this, &application_log::refilter);
    connect(filter, &QLineEdit::returnPressed, this, &application_log::run_command);
    connect(save_button, &QPushButton::clicked, this, &application_log::save_to_disk);
    connect(clear_button, &QPushButton::clicked, this, &application_log::clear_logs);
    connect(network_button, &QPushButton::clicked, this, &application_log::show_network_report);
    connect(tabs, &QTabWidget::currentChanged, this, &application_log::show_tab);
}

void application_log::install()
{
    // Shared by every instance: only the first object installed in the process replaces the stream
    // buffers, so a later one's capture stays empty.
    static bool any_installed = false;
    if (installed || any_installed)
        return;
    installed = any_installed = true;
    {
        QMutexLocker lock(console_mutex());
        cout_buffer = std::make_unique<char_copy_streambuf>(std::cout, capture);
        cerr_buffer = std::make_unique<char_copy_streambuf>(std::cerr, capture);
    }
    add_command(QStringLiteral("help"), [this](const QString& arguments) { help_command(arguments); });
}

void application_log::install_log_shortcuts(QWidget* target)
{
    // Qt's Ctrl is the Command key on a Mac.
    for (const char* keys : {"Ctrl+Shift+L", "Ctrl+Shift+R"}) {
        // WindowShortcut: the keys work only while the target's window is active.
        auto* shortcut = new QShortcut(QKeySequence(QLatin1String(keys)), target);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &application_log::open_log_window);
    }
}

void application_log::open_log_window()
{
    if (window->isVisible())
        window->activateWindow();
    else
        window->show();
}

QString application_log::log_text(const QString& name) const
{
    // value gives a default entry for an unknown name, whose text is empty, without creating a
    // log.
    return logs.value(name).text;
}

void application_log::drain_capture()
{
    // While the window is hidden, console text stays in the capture and arrives in one piece at
    // the first tick after the window opens.
    if (!window->isVisible())
        return;
    std::string content;
    {
        // Nothing in here may write to the console: the mutex is not recursive.
        QMutexLocker lock(console_mutex());
        content = capture.str();
        // Emptied in the same locked step as the read, so no text written between the two is lost.
        capture.str(std::string());
    }
    const QString text = QString::fromUtf8(content.data(), static_cast<int>(content.size()));
    if (!text.isEmpty())
        add_data(QCoreApplication::applicationName(), text);
}

void application_log::add_data(QString name, QString data)
{
    log_entry& entry = find_or_create_log(name);
    entry.text += data;
    // With a filter set, the view is rebuilt from the whole text, so new lines show only if they
    // match; without one, they are simply appended.
    if (!filter->text().isEmpty()) {
        entry.view->setPlainText(filtered_text(entry.text));
    } else {
        // Plain text: a file name such as "<b>x</b>.jpg" must show as written.
        QTextCursor end(entry.view->document());
        end.movePosition(QTextCursor::End);
        end.insertText(data);
    }
    // A view the user has focused keeps its scroll position, so their reading is not interrupted.
    if (!entry.view->hasFocus())
        scroll_to_end(entry.view);
}

application_log::log_entry& application_log::find_or_create_log(const QString& name)
{
    auto found = logs.find(name);
    if (found != logs.end())
        return *found;
    log_entry& entry = logs[name];
    entry.name = name;
    entry.view = new QTextEdit(window);
    entry.view->setReadOnly(true);
    entry.view->setAcceptRichText(false);
    // Complete before the tab exists: adding the first tab makes it current,
    // and show_tab looks the entry up right away.
    entry.tab_index = tabs->addTab(entry.view, name);
    return entry;
}

application_log::log_entry* application_log::entry_of_tab(int index)
{
    // Entries are matched by their view widget, so an index with no tab (such as -1) gives null.
    QWidget* view = tabs->widget(index);
    if (!view)
        return nullptr;
    for (log_entry& entry : logs) {
        if (entry.view == view)
            return &entry;
    }
    return nullptr;
}

QString application_log::filtered_text(const QString& text) const
{
    const QString wanted = filter->text();
    if (wanted.isEmpty())
        return text;
    QString result;
    // Empty lines are dropped and every kept line ends in a newline: filter "err" on "Error
    // a\n\nok\n" gives "Error a\n".
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        if (line.contains(wanted, Qt::CaseInsensitive))
            result += line + QLatin1Char('\n');
    }
    return result;
}

void application_log::show_whole_entry(log_entry& entry)
{
    // Rebuilding from the whole text also undoes any earlier filtering of this view.
    entry.view->setPlainText(filtered_text(entry.text));
    scroll_to_end(entry.view);
}

void application_log::refilter()
{
    // Only the current tab is refiltered; the others are refiltered by show_tab when they are
    // shown.
    if (log_entry* entry = entry_of_tab(tabs->currentIndex()))
        show_whole_entry(*entry);
}

void application_log::show_tab(int index)
{
    if (log_entry* entry = entry_of_tab(index))
        show_whole_entry(*entry);
}

} // namespace orv
