/*
 * Keeps two activity tokens behind a private struct. The start and stop helpers make a second
 * start or an idle stop do nothing, and the held queries read whether each token is set.
 */
#include "orv/app_nap_manager.h"

#include "orv/process_activity.h"

namespace orv {

struct app_nap_manager::activities
{
    process_activity::token user_activity;
    process_activity::token background_activity;
};

namespace {

void start(process_activity::token& held, std::uint64_t options, const QString& reason)
{
    if (!held)
        held = process_activity::begin(options, reason);
}

void stop(process_activity::token& held)
{
    if (!held)
        return;
    process_activity::end(held);
    // Cleared after ending, so the held queries report idle and the next start begins a fresh
    // activity.
    held.reset();
}

} // namespace

app_nap_manager::app_nap_manager() : d(new activities) {}

app_nap_manager::~app_nap_manager()
{
    // Only the struct is freed; its tokens are not passed to end here.
    delete d;
}

void app_nap_manager::start_user(const QString& reason)
{
    start(d->user_activity, process_activity::user_initiated_allowing_idle_system_sleep, reason);
}

void app_nap_manager::stop_user()
{
    stop(d->user_activity);
}

void app_nap_manager::start_background(const QString& reason)
{
    start(d->background_activity, process_activity::background, reason);
}

void app_nap_manager::stop_background()
{
    stop(d->background_activity);
}

bool app_nap_manager::user_held() const
{
    return d->user_activity != nullptr;
}

bool app_nap_manager::background_held() const
{
    return d->background_activity != nullptr;
}

} // namespace orv
