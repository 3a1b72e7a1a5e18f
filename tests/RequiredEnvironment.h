// Tests that need a display or an outside program skip where it is missing, so a developer's machine
// without them still runs the rest. The whole suite (scripts/run-tests.sh) installs everything first
// and sets NIMBET_REQUIRE_EVERYTHING=1: there a missing display or program is a missing install step,
// and the test fails rather than hiding behind a skip that CI would report as green.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace nimbet::test
{
inline bool everythingRequired()
{
    const char* flag = std::getenv("NIMBET_REQUIRE_EVERYTHING");
    return flag != nullptr && std::strcmp(flag, "1") == 0;
}
} // namespace nimbet::test

// Returns from the calling test (or SetUp) unless condition holds: skipped, or failed where the whole
// suite requires everything. A macro because gtest's skip and fail return from their caller.
#define NIMBET_REQUIRE_OR_SKIP(condition, message)                                                           \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
        {                                                                                                    \
            if (nimbet::test::everythingRequired())                                                          \
                FAIL() << message << " (NIMBET_REQUIRE_EVERYTHING is set)";                                  \
            else                                                                                             \
                GTEST_SKIP() << message;                                                                     \
        }                                                                                                    \
    } while (false)
