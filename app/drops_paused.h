#pragma once

#include <QPointer>
#include <QWidget>

// Makes a drop area refuse drags for as long as it lives: while the window
// works through its files, a drag source is told that its drop is not
// accepted instead of having it accepted and lost.
class drops_paused
{
public:
    explicit drops_paused(QWidget* drop_area)
        : area(drop_area)
        , accepted_before(drop_area->acceptDrops())
    {
        drop_area->setAcceptDrops(false);
    }
    ~drops_paused()
    {
        if (area)
            area->setAcceptDrops(accepted_before);
    }
    drops_paused(const drops_paused&) = delete;
    drops_paused& operator=(const drops_paused&) = delete;

private:
    QPointer<QWidget> area;
    bool accepted_before;
};
