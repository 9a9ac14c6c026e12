/*
 * Routes Qt log messages to the console and an optional hook. install_qt_message_handler stores
 * the context flag and registers qt_message_handler. That handler formats each message with
 * qFormatLogMessage and hands a prefixed copy of the raw message to log_message_hook. It then
 * writes the prefixed line to standard output or standard error under the shared console mutex.
 * Fatal messages also raise a modal box, but only on the GUI thread of a QApplication.
 */
#include "orv/message_handler.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>

#include <atomic>
#include <iostream>

namespace orv {

std::function<void(const QString&)> log_message_hook;

namespace {

// Set by install_qt_message_handler; when true, file, line and function are appended to non-fatal
// messages as well.
bool message_context_enabled = false;

// Trivially destructible, so it stays readable after the holder below is gone.
std::atomic<bool> console_mutex_destroyed{false};

struct console_mutex_holder
{
    QMutex mutex;
    ~console_mutex_holder() { console_mutex_destroyed = true; }
};

struct level_info
{
    const char* prefix;
    std::ostream& stream;
};

// Debug, info and warning go to standard output, critical and fatal to standard error; a type
// outside the switch falls back to the debug entry.
level_info level_of(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return {"Debug: ", std::cout};
    case QtInfoMsg: return {"Info: ", std::cout};
    case QtWarningMsg: return {"Warning: ", std::cout};
    case QtCriticalMsg: return {"Critical: ", std::cerr};
    case QtFatalMsg: return {"Fatal: ", std::cerr};
    }
    return {"Debug: ", std::cout};
}

const QString dropped_message = QStringLiteral("libpng warning: iCCP: known incorrect sRGB profile");

void show_fatal_box(const QString& message)
{
    auto* app = QCoreApplication::instance();
    // The box needs widgets and must run on the application's thread, so a QCoreApplication-only
    // program or a worker-thread message gets only the console line.
    if (!qobject_cast<QApplication*>(app) || QThread::currentThread() != app->thread())
        return;
    QMessageBox::critical(nullptr, QObject::tr("Fatal error"),
                          QObject::tr("%1 encountered a fatal error and must be terminated:\n%2")
                              .arg(QGuiApplication::applicationDisplayName(), message),
                          QMessageBox::Ok, QMessageBox::NoButton);
}

} // namespace

QMutex* console_mutex()
{
    if (console_mutex_destroyed)
        return nullptr;
    static console_mutex_holder holder;
    // Checked again after the static is reached, so a destruction that completed between the two
    // checks still yields nullptr.
    if (console_mutex_destroyed)
        return nullptr;
    return &holder.mutex;
}

void install_qt_message_handler(bool install, bool with_context)
{
    message_context_enabled = with_context;
    qInstallMessageHandler(install ? &qt_message_handler : nullptr);
}

void qt_message_handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == dropped_message)
        return;

    // qFormatLogMessage applies the message pattern set through qSetMessagePattern or
    // QT_MESSAGE_PATTERN.
    QByteArray text = qFormatLogMessage(type, context, message).toUtf8();
    if ((type == QtFatalMsg || message_context_enabled) && context.file && context.function) {
        text += " (" + QByteArray(context.file) + ':' + QByteArray::number(context.line) + ", "
                + QByteArray(context.function) + ')';
    }

    const level_info level = level_of(type);
    // The hook gets the unformatted message and is called before the lock is taken.
    if (log_message_hook)
        log_message_hook(QString::fromLatin1(level.prefix) + message + QLatin1Char('\n'));

    {
        QMutex* mutex = console_mutex();
        if (mutex)
            mutex->lock();
        // Prefix, text and newline go out under one lock so lines from different threads do not
        // interleave; without a mutex after exit the writes are unlocked.
        level.stream << level.prefix;
        level.stream.write(text.constData(), text.size());
        level.stream << '\n';
        level.stream.flush();
        if (mutex)
            mutex->unlock();
    }

    // The console line is already flushed, so the text is out before the modal box blocks.
    if (type == QtFatalMsg)
        show_fatal_box(message);
}

void install_qsettings_global_redirect() {}

} // namespace orv
