// Changes the rate of a stereo recording once, off the audio thread: a frozen buffer stored at one rate
// and restored into a session at another.
//
// A windowed-sinc interpolator. Each output frame is the sum of the input frames within 32 zero
// crossings of the kernel, a sinc under a Kaiser window (beta 9: about 90 dB of stopband), read from a
// table of 512 phases per crossing with linear interpolation between them. The cutoff is the lower of
// the two Nyquist frequencies, less a small guard band, so going down in rate filters out what the new
// rate cannot hold instead of folding it back as aliases. Frame 0 of the output lies on frame 0 of the
// input; beyond either end the recording counts as silence.
#pragma once

#include <cstdint>
#include <vector>

namespace diriz_azurova
{

// `frames` interleaved stereo frames at fromRate, as floor(frames × toRate / fromRate) frames at toRate.
std::vector<float> resampleStereo(const float* interleaved, int64_t frames, double fromRate, double toRate);

} // namespace diriz_azurova
