// libFuzzer target: arbitrary bytes as the host's stored state. The processor must neither crash
// nor end with a parameter outside its range or audio that is not finite.

#include "FuzzSupport.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& fixture = fuzz_support::Fixture::get();

    fixture.restoreBaseline();
    fixture.processor.setStateInformation(data, static_cast<int>(std::min<size_t>(size, 1u << 24)));
    fixture.checkConsistent();
    return 0;
}
