#include "photo_write/write_phase.h"

namespace orv {

namespace {

// The write this thread works on; null outside one.
thread_local std::shared_ptr<write_phase> phase_of_this_thread;

} // namespace

write_phase::in_hand::in_hand(std::shared_ptr<write_phase> phase)
{
    phase_of_this_thread = std::move(phase);
}

write_phase::in_hand::~in_hand()
{
    phase_of_this_thread.reset();
}

void write_phase::reached(step reached)
{
    if (phase_of_this_thread)
        phase_of_this_thread->set(reached);
}

} // namespace orv
