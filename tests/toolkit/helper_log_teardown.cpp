// Child program for the log teardown test. Installs the message handler and
// the application log, lets four threads log to standard output and standard
// error without pause, destroys the log while they write, lets them write on
// for a while and prints "teardown done" once all of them have ended.
#include "orv/application_log.h"
#include "orv/message_handler.h"

#include <QApplication>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int thread_count = 4;
constexpr int lines_before_teardown = 400;
constexpr int lines_after_teardown = 400;

void wait_for_lines(const std::atomic<int>& written, int count)
{
    while (written < count)
        std::this_thread::yield();
}

} // namespace

int main(int argc, char* argv[])
{
    qSetMessagePattern(QStringLiteral("%{message}"));
    orv::install_qt_message_handler(true, false);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Datewell"));
    orv::application_log::init(&app);

    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t) {
        threads.emplace_back([t, &stop, &written] {
            for (int line = 0; !stop; ++line) {
                if (line % 2 == 0)
                    qWarning("thread %d line %d", t, line);
                else
                    qCritical("thread %d line %d", t, line);
                ++written;
            }
        });
    }

    wait_for_lines(written, lines_before_teardown);
    delete orv::application_log::instance();
    wait_for_lines(written, written + lines_after_teardown);
    stop = true;
    for (auto& thread : threads)
        thread.join();

    std::printf("teardown done\n");
    return 0;
}
