// Child program for the message handler tests: installs the handler with the
// program's own message pattern and emits the messages its first argument names.
#include "orv/message_handler.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QString>

#include <thread>
#include <vector>

// Messages in this category carry the name "exiftool", which the pattern's %{if-category} part
// prints before the message.
Q_LOGGING_CATEGORY(test_category, "exiftool")

namespace {

// Emits one message at each level, then a categorised debug line, then two libpng iCCP warnings
// that differ only by a trailing "!".
void emit_levels()
{
    qDebug("debug text");
    qInfo("info text");
    qWarning("warning text");
    qCritical("critical text");
    qCDebug(test_category, "category text");
    qWarning("libpng warning: iCCP: known incorrect sRGB profile");
    qWarning("libpng warning: iCCP: known incorrect sRGB profile!");
}

// Eight threads each emit 200 lines of about 300 characters, alternating critical (even i) and
// warning (odd i), for 1600 concurrent lines in all.
void emit_from_threads()
{
    const QString payload(300, QLatin1Char('x'));
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // The payload is captured by value, so each thread holds its own copy.
        threads.emplace_back([t, payload] {
            for (int i = 0; i < 200; ++i) {
                if (i % 2)
                    qWarning("thread %d line %d %s", t, i, qPrintable(payload));
                else
                    qCritical("thread %d line %d %s", t, i, qPrintable(payload));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
}

} // namespace

int main(int argc, char* argv[])
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    qSetMessagePattern(QStringLiteral("%{time hh:mm:ss.zzz} %{if-category}%{category}: %{endif}%{message}"));
    // Only the context mode passes true as the second flag.
    orv::install_qt_message_handler(true, mode == QLatin1String("context"));

    if (mode == QLatin1String("levels")) {
        emit_levels();
    } else if (mode == QLatin1String("threads")) {
        emit_from_threads();
    } else if (mode == QLatin1String("context")) {
        // One logger has file, line and function and the other has none, so the output with and
        // without that context can be compared.
        QMessageLogger("some_file.cpp", 12, "void some_function()").debug("with context");
        QMessageLogger(nullptr, 0, nullptr).debug("without context");
    } else if (mode == QLatin1String("fatal")) {
        // No application object: the line is written, no box is shown.
        QMessageLogger("fatal_file.cpp", 34, "void fatal_function()").fatal("fatal text");
    } else if (mode == QLatin1String("fatal_no_context")) {
        // fatal() ends the process after the handler has written the line, so the return below is
        // not reached.
        QMessageLogger(nullptr, 0, nullptr).fatal("fatal text");
    } else if (mode == QLatin1String("uninstall")) {
        // Passing false uninstalls the handler, so this warning goes through Qt's default output.
        orv::install_qt_message_handler(false, false);
        qWarning("default handler text");
    } else if (mode == QLatin1String("hook")) {
        // The hook receives each formatted line and prints it with no newline, so its wrapping
        // shows in the output.
        orv::log_message_hook = [](const QString& line) {
            fprintf(stdout, "hook[%s]", qPrintable(line));
        };
        qInfo("hooked");
    } else {
        // A missing or unknown mode ends with exit code 2.
        return 2;
    }
    return 0;
}
