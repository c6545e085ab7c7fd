// PeakLimiter: holds a mix under a ceiling just below full scale, so sounds that add up never
// clip. The gain drops at once on a sample that would pass the ceiling (no look-ahead, so no
// delay) and recovers smoothly; everything quieter passes untouched.
#pragma once

#include <cstddef>

namespace engine {

class PeakLimiter {
public:
    static constexpr float kCeiling = 0.891f;        // -1 dBFS
    static constexpr float kReleaseSeconds = 0.05f;  // time constant of the recovery

    explicit PeakLimiter(int sampleRate);

    /// Limits `frames` frames of interleaved samples in place; all channels share one gain.
    void Process(float* samples, std::size_t frames, int channels);
    float Gain() const { return gain_; }

private:
    float release_;  // share of the way back to 1 per frame
    float gain_ = 1.0f;
};

}  // namespace engine
