/*
 * Turns SIGINT and SIGTERM into one flag to be polled; nothing clears it, so it stays set once
 * raised.
 */
#include "tools/render/Interruption.h"

#include <atomic>
#include <csignal>

namespace nimbet::render
{

namespace
{
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void onInterruption(int)
{
    interrupted.store(true);
}
} // namespace

void stopOnInterruption()
{
    // Zeroed flags leave out SA_RESTART, so a blocking system call may return early with EINTR.
    struct sigaction action = {};
    action.sa_handler = onInterruption;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool wasInterrupted()
{
    return interrupted.load();
}

} // namespace nimbet::render
