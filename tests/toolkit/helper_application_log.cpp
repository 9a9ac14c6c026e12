// Child program for the log capture tests. Installs the message handler and
// the application log, opens the log window, logs from several threads
// (standard output and standard error), writes what the log window got to
// the file named by the first argument, destroys the log and reports whether
// std::cout and std::cerr got their own buffers back.
#include "orv/application_log.h"
#include "orv/message_handler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <iostream>
#include <thread>
#include <vector>

namespace {

constexpr int thread_count = 4;
constexpr int lines_per_thread = 100;

void log_from_threads()
{
    const QString payload(300, QLatin1Char('x'));
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t) {
        threads.emplace_back([t, &payload] {
            for (int line = 0; line < lines_per_thread; ++line) {
                qWarning("thread %d line %d %s", t, line, qPrintable(payload));
                qCritical("thread %d line %d %s", t, line, qPrintable(payload));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Longer than the copy buffer.
    qWarning("long %s", qPrintable(QString(3000, QLatin1Char('y'))));
}

} // namespace

int main(int argc, char* argv[])
{
    qSetMessagePattern(QStringLiteral("%{time hh:mm:ss.zzz} %{if-category}%{category}: %{endif}%{message}"));
    orv::install_qt_message_handler(true, false);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Datewell"));
    if (argc < 2)
        return 2;

    std::streambuf* const own_cout = std::cout.rdbuf();
    std::streambuf* const own_cerr = std::cerr.rdbuf();
    orv::application_log::init(&app);
    orv::application_log* log = orv::application_log::instance();
    const bool replaced = std::cout.rdbuf() != own_cout && std::cerr.rdbuf() != own_cerr;

    log_from_threads();
    log->open_log_window();

    // Everything arrives with the window's next drains.
    const int expected_lines = 2 * thread_count * lines_per_thread + 1;
    QElapsedTimer clock;
    clock.start();
    while (log->log_text(QStringLiteral("Datewell")).count(QLatin1Char('\n')) < expected_lines
           && !clock.hasExpired(20000)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly))
        return 3;
    out.write(log->log_text(QStringLiteral("Datewell")).toUtf8());
    out.close();

    delete log;
    const bool restored = std::cout.rdbuf() == own_cout && std::cerr.rdbuf() == own_cerr;
    std::printf("buffers replaced: %s, restored: %s\n", replaced ? "yes" : "no", restored ? "yes" : "no");
    return 0;
}
