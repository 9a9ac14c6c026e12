#include "support/message_capture.h"

#include <QMutexLocker>

namespace test_support {

namespace {
message_capture* active = nullptr;
}

message_capture::message_capture()
{
    active = this;
    previous = qInstallMessageHandler(&message_capture::handler);
}

message_capture::~message_capture()
{
    qInstallMessageHandler(previous);
    active = nullptr;
}

void message_capture::handler(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (!active)
        return;
    QMutexLocker lock(&active->mutex);
    active->recorded << QString::fromUtf8(context.category ? context.category : "") + QStringLiteral(": ") + message;
}

QStringList message_capture::messages() const
{
    QMutexLocker lock(&mutex);
    return recorded;
}

bool message_capture::contains(const QString& text) const
{
    const QStringList all = messages();
    for (const QString& m : all)
        if (m.contains(text))
            return true;
    return false;
}

} // namespace test_support
