// The console of the log window: commands typed into its filter line.
#include "orv/application_log.h"

#include "orv/message_handler.h"

#include <QLineEdit>
#include <QMutexLocker>
#include <QTabWidget>

#include <iostream>

namespace orv {

void application_log::add_command(const QString& name, std::function<void(const QString&)> run, bool hidden)
{
    commands.emplace(name.toLower(), command{std::move(run), hidden});
}

void application_log::run_command()
{
    if (tabs->currentIndex() < 0)
        return;
    const QString line = filter->text();
    const QString lower = line.toLower();

    // The longest name that starts the line: "network" wins over "net".
    const command* chosen = nullptr;
    int chosen_length = -1;
    for (const auto& [name, candidate] : commands) {
        if (lower.startsWith(name) && name.size() > chosen_length) {
            chosen = &candidate;
            chosen_length = name.size();
        }
    }
    if (!chosen)
        return; // the text stays and keeps filtering

    chosen->run(line.mid(chosen_length));
    filter->clear();
}

void application_log::help_command(const QString& /*arguments*/)
{
    // Plain lines, no level or time; they reach the window through the capture.
    QMutexLocker lock(console_mutex());
    std::cout << "List of commands:\n" << std::flush;
    for (const auto& [name, entry] : commands) {
        if (!entry.hidden)
            std::cout << "    " << name.toUtf8().constData() << '\n' << std::flush;
    }
}

} // namespace orv
