/*
 * Sends every Qt message, whatever its type, to standard output as one line, flushed at once.
 */
#include "stdout_messages.h"

#include <QString>

#include <cstdio>

namespace {

void print_message(QtMsgType, const QMessageLogContext&, const QString& message)
{
    std::printf("%s\n", qUtf8Printable(message));
    std::fflush(stdout);
}

} // namespace

void print_messages_to_stdout()
{
    qInstallMessageHandler(&print_message);
}
