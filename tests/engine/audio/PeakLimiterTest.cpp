#include "engine/audio/PeakLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using engine::PeakLimiter;
constexpr int kRate = 48000;

// `seconds` of a stereo sine at 441 Hz with peak `amplitude`.
std::vector<float> Sine(double seconds, float amplitude) {
    std::vector<float> s(static_cast<std::size_t>(seconds * kRate) * 2);
    for (std::size_t f = 0; f < s.size() / 2; ++f)
        s[2 * f] = s[2 * f + 1] =
            amplitude * float(std::sin(2 * std::numbers::pi * 441 * double(f) / kRate));
    return s;
}

float Peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float peak = 0;
    for (std::size_t i = 2 * from; i < 2 * to; ++i)
        peak = std::max(peak, std::abs(s[i]));
    return peak;
}

TEST(PeakLimiterTest, AQuietMixPassesUntouched) {
    PeakLimiter limiter(kRate);
    const std::vector<float> in = Sine(0.5, 0.8f);
    std::vector<float> out = in;
    limiter.Process(out.data(), out.size() / 2, 2);
    EXPECT_EQ(out, in);
}

TEST(PeakLimiterTest, ALoudStretchStaysUnderTheCeilingAndTheLevelComesBackAfterIt) {
    PeakLimiter limiter(kRate);
    std::vector<float> s = Sine(0.5, 1.6f);  // two sounds adding up past full scale
    const std::vector<float> quiet = Sine(0.5, 0.5f);
    s.insert(s.end(), quiet.begin(), quiet.end());
    limiter.Process(s.data(), s.size() / 2, 2);
    const std::size_t half = kRate / 2;
    EXPECT_LE(Peak(s, 0, half), PeakLimiter::kCeiling + 1e-6f);
    EXPECT_GT(Peak(s, 0, half), 0.85f);  // held near the ceiling, not squashed
    // 0.3 s after the loud part (six time constants) the quiet sine is back at its own level.
    EXPECT_NEAR(Peak(s, half + 14400, 2 * half), 0.5f, 0.005f);
}

}  // namespace
