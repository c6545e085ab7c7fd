/*
 * Scales the samples by one running gain that is kept between calls, so the buffers of a stream
 * must pass through the same object in order.
 */
#include "engine/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

PeakLimiter::PeakLimiter(int sampleRate)
    : release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(sampleRate)))) {}

void PeakLimiter::Process(float* samples, std::size_t frames, int channels) {
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * static_cast<std::size_t>(channels);
        float peak = 0;
        for (int c = 0; c < channels; ++c)
            peak = std::max(peak, std::abs(frame[c]));
        // Recovery runs before the check, so a loud frame still lands on the ceiling: a peak of
        // 2.0 sets the gain to 0.891 / 2 = 0.4455.
        gain_ += (1.0f - gain_) * release_;
        if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
        if (gain_ < 1.0f)
            for (int c = 0; c < channels; ++c)
                frame[c] *= gain_;
    }
}

}  // namespace engine
