#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace test_support {

// Records every Qt message (from any thread) while it exists, as
// "<category>: <text>"; nothing reaches the console meanwhile.
class message_capture
{
public:
    message_capture();
    ~message_capture();
    message_capture(const message_capture&) = delete;
    message_capture& operator=(const message_capture&) = delete;

    QStringList messages() const;
    // Whether a recorded message contains `text`.
    bool contains(const QString& text) const;
    // The recorded messages of level `lowest` or above (debug, info, warning,
    // critical, fatal).
    QStringList messages(QtMsgType lowest) const;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);

    mutable QMutex mutex;
    QStringList recorded;
    QList<QtMsgType> levels; // of each recorded message
    QtMessageHandler previous;
};

} // namespace test_support
