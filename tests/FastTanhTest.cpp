// The feedback path's tanh against the library's, over every float magnitude: close enough that the
// fed-back signal moves by less than its own rounding noise, odd, exact near zero, and saturating.
#include "effect/FastTanh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

using diriz_azurova::fastTanh;

TEST(FastTanh, StaysWithinFourTenMillionthsOfTanhEverywhere)
{
    double worst = 0.0;
    float worstAt = 0.0f;
    // Every 97th float from the smallest subnormal up to infinity, both signs.
    for (uint32_t bits = 1; bits < 0x7f800000u; bits += 97)
    {
        float x = 0.0f;
        std::memcpy(&x, &bits, sizeof x);
        for (float v : {x, -x})
        {
            const double error =
                std::abs(static_cast<double>(fastTanh(v)) - std::tanh(static_cast<double>(v)));
            if (error > worst)
            {
                worst = error;
                worstAt = v;
            }
        }
    }
    EXPECT_LE(worst, 4e-7) << "at " << worstAt;
}

TEST(FastTanh, IsOddExactNearZeroAndSaturates)
{
    for (float x : {1e-30f, 1e-5f, 3.9e-4f})
    {
        EXPECT_EQ(fastTanh(x), x);
        EXPECT_EQ(fastTanh(-x), -x);
    }
    for (float x : {0.01f, 0.3f, 1.0f, 2.5f, 7.0f})
        EXPECT_EQ(fastTanh(-x), -fastTanh(x));
    for (float x : {8.0f, 100.0f, 1e30f, INFINITY})
    {
        EXPECT_NEAR(fastTanh(x), 1.0f, 1e-6f);
        EXPECT_NEAR(fastTanh(-x), -1.0f, 1e-6f);
    }
}
