#include "tools/screenshots/CpuUse.h"

#include "tools/screenshots/Session.h"

#include "effect/GrainMonitor.h"

#include <sys/resource.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace nimbet::screenshots
{
namespace
{

double secondsOf(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1.0e-6;
}

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
}

struct CpuFigure
{
    double messageThreadPercent = 0.0;
    double processPercent = 0.0;
    double wallSeconds = 0.0;
};

// Percent of one core; RUSAGE_THREAD is read on the message thread itself.
CpuFigure measureMessageLoop(double seconds)
{
    const double wallStart = juce::Time::getMillisecondCounterHiRes();
    const double threadStart = cpuSeconds(RUSAGE_THREAD);
    const double processStart = cpuSeconds(RUSAGE_SELF);

    runMessageLoop(seconds);

    CpuFigure figure;
    figure.wallSeconds = (juce::Time::getMillisecondCounterHiRes() - wallStart) * 0.001;
    figure.messageThreadPercent = 100.0 * (cpuSeconds(RUSAGE_THREAD) - threadStart) / figure.wallSeconds;
    figure.processPercent = 100.0 * (cpuSeconds(RUSAGE_SELF) - processStart) / figure.wallSeconds;
    return figure;
}

void print(const char* what, const CpuFigure& figure)
{
    std::printf("%s: message thread %.2f %% of one core, whole process %.2f %% (over %.1f s)\n", what,
                figure.messageThreadPercent, figure.processPercent, figure.wallSeconds);
    std::fflush(stdout);
}

const diriz_azurova::GrainMonitor* findMonitor(const juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* monitor = dynamic_cast<const diriz_azurova::GrainMonitor*>(child))
            return monitor;
        if (auto* inside = findMonitor(*child))
            return inside;
    }
    return nullptr;
}

// Plays the phrase block by block at the pace a sound card would ask for it.
class AudioFeeder : public juce::Thread
{
public:
    explicit AudioFeeder(diriz_azurova::DirizAzurovaProcessor& processor)
        : juce::Thread("audio feeder")
        , player(processor)
    {
    }

    void run() override
    {
        const double blockMs = 1000.0 * blockSize / sampleRate;
        double due = juce::Time::getMillisecondCounterHiRes();
        while (!threadShouldExit())
        {
            if (!player.playBlock())
                nonFinite = true;
            due += blockMs;
            const double wait = due - juce::Time::getMillisecondCounterHiRes();
            if (wait > 1.0)
                juce::Thread::sleep(static_cast<int>(wait));
        }
    }

    std::atomic<bool> nonFinite{false};

private:
    PhrasePlayer player;
};

} // namespace

int measureEditorCpu(double seconds, double scale)
{
    if (!hasDisplay())
    {
        std::cerr << "measuring needs a display with a window manager (xvfb-run with openbox)\n";
        return 1;
    }

    auto processor = makePreparedProcessor();
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor->createEditorIfNeeded());
    editor->setSize(juce::roundToInt(editor->getWidth() * scale),
                    juce::roundToInt(editor->getHeight() * scale));

    // A host shows the editor inside a window of its own.
    juce::DocumentWindow window("Tessival Nimbet", juce::Colours::black, juce::DocumentWindow::closeButton);
    window.setUsingNativeTitleBar(true);
    window.setContentNonOwned(editor.get(), true);
    window.setTopLeftPosition(40, 40);
    window.setVisible(true);

    // First paints build the cached backdrop and monitor pictures; they are not the idle cost.
    const auto designSize = editor->getBounds().getBottomRight();
    pumpMessages(1000);
    // A window manager that is still starting can map the window at a size of its own; put the
    // editor back to its size so the figure is for the window a user sees.
    if (editor->getBounds().getBottomRight() != designSize)
    {
        window.setContentComponentSize(designSize.x, designSize.y);
        pumpMessages(500);
    }
    std::printf("editor %d x %d at scale %g\n", editor->getWidth(), editor->getHeight(), scale);
    // Xvfb gives a mode without timings, which JUCE reads as NaN; it then refreshes at 100 Hz.
    if (const auto* display =
            juce::Desktop::getInstance().getDisplays().getDisplayForRect(window.getScreenBounds()))
    {
        const double rate = display->verticalFrequencyHz.value_or(0.0);
        if (std::isfinite(rate) && rate > 0.0)
            std::printf("display refresh rate: %.1f Hz\n", rate);
        else
            std::printf("display refresh rate: not given\n");
    }
    print("idle (no audio)", measureMessageLoop(seconds));

    bool finite = true;
    {
        AudioFeeder feeder(*processor);
        feeder.startThread(juce::Thread::Priority::highest);
        pumpMessages(1000);
        // Frames are what the picture costs per second: the display's refresh rate caps them.
        const auto* monitor = findMonitor(*editor);
        const int framesBefore = monitor != nullptr ? monitor->repaintsRequested() : 0;
        const auto playing = measureMessageLoop(seconds);
        print("grains playing (audio thread included in the process figure)", playing);
        if (monitor != nullptr)
            std::printf("grain monitor: %.1f frames per second\n",
                        (monitor->repaintsRequested() - framesBefore) / playing.wallSeconds);
        feeder.stopThread(2000);
        finite = !feeder.nonFinite;
    }

    window.clearContentComponent();
    if (!finite)
    {
        std::cerr << "the processor's output was not finite\n";
        return 1;
    }
    return 0;
}

} // namespace nimbet::screenshots
