#pragma once

#include <QObject>

namespace orv {

// The process-wide application log window.
class application_log : public QObject
{
    Q_OBJECT
public:
    static void init(QObject* parent);
    static application_log* instance();
    ~application_log() override;

public slots:
    void open_log_window();

private:
    explicit application_log(QObject* parent);
};

} // namespace orv
