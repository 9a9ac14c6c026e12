#pragma once

#include <QString>

namespace orv {

// Keeps the system from throttling the process (App Nap) while work runs.
// Holds at most one user-initiated and one background activity. A start
// while that kind is held and a stop while it is idle change nothing, so
// starts and stops do not nest. Meant for the thread that owns it.
class app_nap_manager
{
public:
    app_nap_manager();
    // Running activities are neither ended nor released: they last until the
    // process ends.
    ~app_nap_manager();
    app_nap_manager(const app_nap_manager&) = delete;
    app_nap_manager& operator=(const app_nap_manager&) = delete;

    void start_user(const QString& reason);
    void stop_user();
    void start_background(const QString& reason);
    void stop_background();

    bool user_held() const;
    bool background_held() const;

private:
    struct activities;
    activities* d;
};

} // namespace orv
