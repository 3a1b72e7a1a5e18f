#pragma once

#include "effect/DirizAzurovaParameterTable.h"
#include "framework/processor/Program.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace diriz_azurova
{

// Value text of an integer parameter: the number, "+" in front when the range reaches below zero and
// the value is positive, then the unit ("16", "+7 st", "-12 st").
juce::String formatIntegerValue(int value, const char* unit, bool showPlus);

juce::AudioProcessorValueTreeState::ParameterLayout makeLayout();

// Hands the rows' help texts to the framework's help table, under the effect's name. The processor does
// it when it is made; calling it again changes nothing.
void registerHelpTexts();
std::vector<ambient::Program> makeFactoryPrograms();

} // namespace diriz_azurova
