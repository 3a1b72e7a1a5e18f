#include "framework/processor/ParameterHelpers.h"

#include <gtest/gtest.h>

TEST(ParameterText, Placeholder)
{
    EXPECT_EQ(ambient::formatFloatValue(160.0f, "ms"), "160 ms");
}
