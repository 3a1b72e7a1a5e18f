// tanh for the feedback path, which saturates every recorded sample while feedback is up: a rational
// function of x (odd polynomial of degree 13 over even of degree 6), exact enough (within 4e-7 of the
// true value anywhere) that the fed-back signal moves by less than its own rounding noise, and several
// times cheaper than the library's tanhf, which goes through expm1f. Beyond ±7.9 tanh rounds to ±1 in
// single precision, so the argument is clamped there; near zero tanh(x) = x to the last bit.
#pragma once

#include <algorithm>
#include <cmath>

namespace diriz_azurova
{

inline float fastTanh(float x) noexcept
{
    if (std::abs(x) < 0.0004f)
        return x;
    const float c = std::clamp(x, -7.90531110763549805f, 7.90531110763549805f);
    const float c2 = c * c;
    float p = -2.76076847742355e-16f;
    p = p * c2 + 2.00018790482477e-13f;
    p = p * c2 - 8.60467152213735e-11f;
    p = p * c2 + 5.12229709037114e-08f;
    p = p * c2 + 1.48572235717979e-05f;
    p = p * c2 + 6.37261928875436e-04f;
    p = p * c2 + 4.89352455891786e-03f;
    float q = 1.19825839466702e-06f;
    q = q * c2 + 1.18534705686654e-04f;
    q = q * c2 + 2.26843463243900e-03f;
    q = q * c2 + 4.89352518554385e-03f;
    return c * p / q;
}

} // namespace diriz_azurova
