#include "effect/DirizAzurovaProcessor.h"
#include "framework/editor/GenericEditor.h"

// Every plug-in format (VST3, LV2, the app) calls this once for every instance a host creates.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    ambient::GenericEditor::makeDefault();
    return new diriz_azurova::DirizAzurovaProcessor();
}
