#include "app/paint_pacing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A window waits this many times as long as its paints take, so painting one
// window takes at most a thirty-first of the time...
constexpr double pause_per_paint_time = 30.0;
// ...but never longer than this.
constexpr qint64 longest_pause_ms = 250;

// Holds back the update requests of top-level widgets (a window is painted
// when it receives one) until the window is due, then lets them through. Qt
// posts no further request for a window until the one it sent has been
// handled, so nothing is lost as long as every held request is delivered in
// the end.
class frame_gate : public QObject
{
public:
    explicit frame_gate(int frame_ms)
        : frame_ms(frame_ms)
    {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, this, &frame_gate::paint_due_windows);
        qApp->installEventFilter(this);
    }

    ~frame_gate() override
    {
        qApp->removeEventFilter(this);
        // Back to the event loop, where they would have gone without the gate.
        for (const paced_window& paced : windows) {
            if (paced.held && paced.window)
                QCoreApplication::postEvent(paced.window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
        }
    }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest || delivering || !target->isWidgetType())
            return false;
        paced_window& paced = entry_of(static_cast<QWidget*>(target));
        paced.held = true;
        if (paced.due())
            paint(paced);
        schedule();
        return true;
    }

private:
    struct paced_window
    {
        QPointer<QWidget> window;
        QElapsedTimer since_paint; // from the end of its last paint; invalid before the first
        paint_pause pause;         // from the end of its last paint to its next
        bool held = false;

        qint64 wait_ms() const { return since_paint.isValid() ? pause.ms() - since_paint.elapsed() : 0; }
        bool due() const { return wait_ms() <= 0; }
    };

    paced_window& entry_of(QWidget* window)
    {
        windows.erase(std::remove_if(windows.begin(), windows.end(),
                                     [](const paced_window& paced) { return !paced.window; }),
                      windows.end());
        const auto found = std::find_if(windows.begin(), windows.end(),
                                        [window](const paced_window& paced) { return paced.window == window; });
        if (found != windows.end())
            return *found;
        windows.push_back({window, {}, paint_pause(frame_ms), false});
        return windows.back();
    }

    void paint(paced_window& paced)
    {
        paced.held = false;
        QElapsedTimer painting;
        painting.start();
        delivering = true;
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(paced.window, &request);
        delivering = false;
        paced.pause.painted(double(painting.nsecsElapsed()) / 1e6);
        paced.since_paint.start();
    }

    void paint_due_windows()
    {
        for (paced_window& paced : windows) {
            if (paced.held && paced.window && paced.due())
                paint(paced);
        }
        schedule();
    }

    // The timer for the held window that is due first.
    void schedule()
    {
        qint64 wait = -1;
        for (const paced_window& paced : windows) {
            if (paced.held && paced.window)
                wait = wait < 0 ? paced.wait_ms() : std::min(wait, paced.wait_ms());
        }
        if (wait < 0)
            timer.stop();
        else
            timer.start(int(std::max<qint64>(wait, 0)));
    }

    const int frame_ms;
    QTimer timer;
    std::vector<paced_window> windows;
    bool delivering = false;
};

int active_scopes = 0;
std::unique_ptr<frame_gate> gate;

} // namespace

void paint_pause::painted(double took_ms)
{
    paint_ms = paint_ms < 0 ? took_ms : 0.75 * paint_ms + 0.25 * took_ms;
}

qint64 paint_pause::ms() const
{
    const auto pause = qint64(std::max(paint_ms, 0.0) * pause_per_paint_time);
    return std::max<qint64>(frame_ms, std::min(pause, longest_pause_ms));
}

paint_pacing::paint_pacing()
{
    if (active_scopes++ == 0)
        gate = std::make_unique<frame_gate>(frame_interval_ms());
}

paint_pacing::~paint_pacing()
{
    if (--active_scopes == 0)
        gate.reset();
}

int paint_pacing::frame_interval_ms()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal rate = screen && screen->refreshRate() > 1.0 ? screen->refreshRate() : 60.0;
    return qBound(1, qRound(1000.0 / rate), 100);
}
