#include "formats/standalone/QuitSignal.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace nimbet::standalone
{

namespace
{

// A signal handler may do almost nothing; writing one byte into a pipe that JUCE's event loop watches
// is enough to get the request onto the message thread.
int signalPipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = write(signalPipe[1], &byte, 1);
}

} // namespace

void quitOnTerminationSignal(std::function<void()> onQuitRequest)
{
    if (signalPipe[0] >= 0 || pipe(signalPipe) != 0)
        return;

    for (const int end : signalPipe)
        fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);

    juce::LinuxEventLoop::registerFdCallback(signalPipe[0],
                                             [request = std::move(onQuitRequest)](int fd)
                                             {
                                                 char drained[16];

                                                 while (read(fd, drained, sizeof(drained)) > 0)
                                                 {
                                                 }

                                                 request();
                                             });

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace nimbet::standalone
