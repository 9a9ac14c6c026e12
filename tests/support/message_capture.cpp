/*
 * Records each Qt log message, with its category and type, while a message_capture exists. The
 * constructor installs a static handler and points the file's `active` at the object; the
 * destructor puts the previous handler back. A mutex guards both lists, because messages can come
 * from any thread.
 */
#include "support/message_capture.h"

#include <QMutexLocker>

namespace test_support {

namespace {

message_capture* active = nullptr;

// Ranks the types by seriousness, because QtMsgType's own values do not follow it: QtInfoMsg comes
// after QtFatalMsg.
int severity(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return 0;
    case QtInfoMsg: return 1;
    case QtWarningMsg: return 2;
    case QtCriticalMsg: return 3;
    case QtFatalMsg: return 4;
    }
    return 0;
}

} // namespace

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

void message_capture::handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!active)
        return;
    QMutexLocker lock(&active->mutex);
    // A message without a category is recorded as ": " followed by its text.
    active->recorded << QString::fromUtf8(context.category ? context.category : "") + QStringLiteral(": ") + message;
    active->levels << type;
}

QStringList message_capture::messages() const
{
    QMutexLocker lock(&mutex);
    return recorded;
}

QStringList message_capture::messages(QtMsgType lowest) const
{
    QMutexLocker lock(&mutex);
    QStringList found;
    for (int i = 0; i < recorded.size(); ++i)
        if (severity(levels[i]) >= severity(lowest))
            found << recorded[i];
    return found;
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
