/*
 * Keeps the message for what() and echoes it to standard error while holding the console mutex, so
 * that writers using the same mutex do not interleave their lines.
 */
#include "orv/exception.h"

#include "orv/message_handler.h"

#include <QMutexLocker>

#include <iostream>

namespace orv {

exception::exception(std::string text) : message(std::move(text))
{
    QMutexLocker lock(console_mutex());
    std::cerr << message << std::endl;
}

const char* exception::what() const noexcept
{
    return message.c_str();
}

} // namespace orv
