// Sounds and measures for the audio tests: a sine clip, and the level of a stretch of a rendered
// stereo output.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace testsupport {

constexpr int kRate = 48000;

/// `seconds` of a mono sine at `hz`, peak `amplitude` (0..1).
inline std::shared_ptr<const engine::AudioClip> Tone(double seconds, double hz = 441,
                                                     double amplitude = 0.5) {
    std::vector<int16_t> samples(static_cast<std::size_t>(std::lround(seconds * kRate)));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(
            amplitude * 32767 * std::sin(2 * std::numbers::pi * hz * double(i) / kRate)));
    return engine::AudioClip::FromSamples("tone", std::move(samples), 1, kRate);
}

/// Root mean square of interleaved stereo `pcm` over frames [from, to), both channels, 0..1.
inline double Rms(const std::vector<int16_t>& pcm, std::size_t from, std::size_t to) {
    to = std::min(to, pcm.size() / 2);
    if (from >= to) return 0;
    double sum = 0;
    for (std::size_t i = 2 * from; i < 2 * to; ++i)
        sum += double(pcm[i]) * pcm[i];
    return std::sqrt(sum / double(2 * (to - from))) / 32768.0;
}

/// Amplitude (0..1 of full scale) of the sine at `hz` in the left channel over frames [from, to):
/// one bin of a discrete Fourier transform, exact when the stretch holds whole periods.
inline double Amplitude(const std::vector<int16_t>& pcm, std::size_t from, std::size_t to,
                        double hz) {
    to = std::min(to, pcm.size() / 2);
    if (from >= to) return 0;
    double re = 0, im = 0;
    for (std::size_t i = from; i < to; ++i) {
        const double phase = 2 * std::numbers::pi * hz * double(i) / kRate;
        re += pcm[2 * i] * std::cos(phase);
        im += pcm[2 * i] * std::sin(phase);
    }
    return 2 * std::hypot(re, im) / double(to - from) / 32768.0;
}

/// The largest absolute sample over frames [from, to).
inline int Peak(const std::vector<int16_t>& pcm, std::size_t from, std::size_t to) {
    to = std::min(to, pcm.size() / 2);
    int peak = 0;
    for (std::size_t i = 2 * from; i < 2 * to; ++i)
        peak = std::max(peak, std::abs(int(pcm[i])));
    return peak;
}

}  // namespace testsupport
