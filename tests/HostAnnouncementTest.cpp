// An LV2 host learns parameter values only when the plug-in announces them (see
// BaseProcessor::announceParameterValues): every value after the plug-in is prepared and after a
// restored state, and nothing of the kind in the other formats.

#include "tests/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace
{

using testing_support::parameterOf;

// Collects what a host wrapper hears: parameter index -> last plain value announced.
struct AnnouncementLog : juce::AudioProcessorListener
{
    // Listening starts here, so changes made before the log exists are not recorded.
    explicit AnnouncementLog(juce::AudioProcessor& processorToWatch)
        : processor(processorToWatch)
    {
        processor.addListener(this);
    }

    ~AnnouncementLog() override { processor.removeListener(this); }

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float normalised) override
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(processor.getParameters()[index]);
        // Keyed by id, so a repeated announcement replaces the earlier one and the map's size
        // counts different parameters, not calls.
        told[parameter->getParameterID()] = parameter->convertFrom0to1(normalised);
    }

    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    // A reference that the destructor still uses: the processor must outlive the log. The tests
    // declare the log second, so it is destroyed first.
    juce::AudioProcessor& processor;
    std::map<juce::String, float> told;
};

std::unique_ptr<diriz_azurova::DirizAzurovaProcessor> makeProcessorFor(juce::AudioProcessor::WrapperType type)
{
    // The type is picked up while the processor is being constructed, so it has to be set
    // beforehand. It is put back afterwards so that processors made later do not inherit it.
    juce::AudioProcessor::setTypeOfNextNewPlugin(type);
    auto processor = std::make_unique<diriz_azurova::DirizAzurovaProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

void expectEveryValueTold(ambient::BaseProcessor& processor, const std::map<juce::String, float>& told)
{
    // Equal sizes together with the lookup of each id below rule out both missing and extra
    // entries.
    EXPECT_EQ(told.size(), static_cast<size_t>(processor.getParameters().size()));

    for (auto* parameter : processor.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*>(parameter)->getParameterID();
        const auto it = told.find(id);
        // Ends only this helper when an id is missing, which keeps the next line from reading past
        // the end of the map.
        ASSERT_NE(it, told.end()) << id;
        EXPECT_FLOAT_EQ(it->second, testing_support::plainOf(processor, id)) << id;
    }
}

TEST(HostAnnouncement, PreparedAsAnLv2EveryValueIsAnnounced)
{
    auto processor = makeProcessorFor(juce::AudioProcessor::wrapperType_LV2);
    // Changed before the log is attached, so the 40 found later can only have come from
    // prepareToPlay.
    parameterOf(*processor, "density")
        .setValueNotifyingHost(parameterOf(*processor, "density").convertTo0to1(40.0f));
    AnnouncementLog log(*processor);

    processor->prepareToPlay(48000.0, 512);

    expectEveryValueTold(*processor, log.told);
    EXPECT_FLOAT_EQ(log.told["density"], 40.0f);
    // The test never sets count, so this shows that untouched values are announced too.
    EXPECT_FLOAT_EQ(log.told["count"], 16.0f);
}

TEST(HostAnnouncement, AnLv2RestoreAnnouncesEveryValueEvenThoseThatDidNotMove)
{
    auto processor = makeProcessorFor(juce::AudioProcessor::wrapperType_LV2);
    juce::MemoryBlock state;
    parameterOf(*processor, "count")
        .setValueNotifyingHost(parameterOf(*processor, "count").convertTo0to1(5.0f));
    // The state is saved with count at 5 and restored over the very same values. Nothing really
    // changes, and a host told only of changes would hear nothing.
    processor->getStateInformation(state);
    AnnouncementLog log(*processor);

    processor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));

    expectEveryValueTold(*processor, log.told);
    EXPECT_FLOAT_EQ(log.told["count"], 5.0f);
    // Gives queued messages a chance to run while the processor and the log still exist.
    testing_support::pumpMessages();
}

TEST(HostAnnouncement, OtherFormatsHearOnlyOfRealChanges)
{
    for (const auto type :
         {juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Standalone})
    {
        auto processor = makeProcessorFor(type);
        juce::MemoryBlock state;
        // Saved straight after construction, so the restore below brings back the values already
        // in place.
        processor->getStateInformation(state);
        AnnouncementLog log(*processor);

        processor->prepareToPlay(48000.0, 512);
        EXPECT_TRUE(log.told.empty()) << "preparing announces nothing";

        // A restore of the same state tells the host only of what moves (a skewed range may round).
        processor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        // Leaves room for two parameters whose values shift slightly in the conversion, while
        // still ruling out a full announcement.
        EXPECT_LT(log.told.size(), 3u);
        testing_support::pumpMessages();
    }
}

} // namespace
