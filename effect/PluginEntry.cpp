#include "effect/DirizAzurovaProcessor.h"

// The VST3 wrapper calls this once for every instance a host creates.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new diriz_azurova::DirizAzurovaProcessor();
}
