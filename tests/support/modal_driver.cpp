#include "support/modal_driver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace test_support {

void on_next_modal(std::function<void(QWidget*)> action, int timeout_ms)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, action = std::move(action), timeout_ms] {
        QWidget* modal = QApplication::activeModalWidget();
        if (qobject_cast<QProgressDialog*>(modal)) // shown while work runs, not in an exec() loop
            modal = nullptr;
        if (!modal && !clock->hasExpired(timeout_ms))
            return;
        timer->stop();
        timer->deleteLater();
        if (modal)
            action(modal);
    });
    timer->start();
}

} // namespace test_support
