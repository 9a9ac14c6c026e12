#pragma once

#include <QMutex>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace orv {

// Called with every handled message as "<Level>: <message>\n" (no time, no
// category, no context), before the console line and outside the console
// mutex. Empty unless a user of the toolkit assigns it.
extern std::function<void(const QString&)> log_message_hook;

// The process-wide console mutex, created on first use. Held around each
// whole line written to the console streams. Yields nullptr once it has been
// destroyed at process exit; lines are then written without a lock.
QMutex* console_mutex();

// Installs (install == true) or removes the toolkit's Qt message handler.
// with_context adds " (file:line, function)" to every message, not only to
// fatal ones; the flag is stored in both cases.
void install_qt_message_handler(bool install, bool with_context);

void qt_message_handler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// Part of the toolkit's start-up interface; does nothing.
void install_qsettings_global_redirect();

} // namespace orv
