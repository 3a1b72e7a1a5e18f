// libFuzzer target: arbitrary bytes as a user preset file.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& fixture = fuzz_support::Fixture::get();

    fixture.restoreBaseline();
    fixture.presetFile.replaceWithData(data, size);
    fixture.processor.loadUserPreset(fixture.presetFile);
    fixture.checkConsistent();
    return 0;
}
