/*
 * Builds sounds by adding tones and filtered noise into a buffer of float samples, then finishes
 * them and turns them into 16-bit samples. The Add functions mix into what is already there and
 * drop whatever runs past the end, so the buffer must have its full length beforehand. Overlapping
 * sounds can sum past 1, which is why the level is set at the end, by Normalize, before ToPcm
 * would clip it. A loop can change its length through ResampleLoop, which treats its end and start
 * as joined.
 */
#include "apps/soundgen/Dsp.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPeak = 0.70794578;  // -3 dBFS

// Raised-cosine ramp 0..1 over `len` seconds from t = 0.
double Ramp(double t, double len) {
    // A length of zero means no ramp at all, and returning here also avoids dividing by it.
    if (len <= 0 || t >= len) return 1;
    if (t <= 0) return 0;
    return 0.5 - 0.5 * std::cos(kPi * t / len);
}

// A rise, then an exponential fall towards `sustain`, all multiplied by a release ramp measured
// back from the end. With attack 0.01, decay 0.2 and sustain 0, the level at 0.21 s is exp(-1),
// about 0.37. A decay of zero holds full level until the release.
double Envelope(double t, double length, double attack, double decay, double sustain,
                double release) {
    if (t < 0 || t >= length) return 0;
    double level = 1;
    if (t < attack)
        level = Ramp(t, attack);
    else if (decay > 0)
        level = sustain + (1 - sustain) * std::exp(-(t - attack) / decay);
    return level * Ramp(length - t, release);
}

double Shape(Wave wave, double phase) {
    const double s = std::sin(2 * kPi * phase);
    switch (wave) {
        case Wave::Sine:
            return s;
        case Wave::Triangle: {
            const double p = phase - std::floor(phase);
            // Runs from -1 at phase 0 up to 1 at 0.5 and back down; phase 0.25 gives 0.
            return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        }
        case Wave::Soft:
            // The added harmonics lift the peak to about 1.08, so this wave is slightly louder
            // than `amp` says.
            return s + 0.25 * std::sin(4 * kPi * phase) + 0.1 * std::sin(6 * kPi * phase);
    }
    return s;
}

std::size_t First(double at) {
    return std::size_t(std::max(0.0, std::round(at * kRate)));
}

}  // namespace

// Xorshift: the same seed gives the same noise each time. A state of zero would stay zero for
// good.
uint32_t Random::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

double Random::Range(double lo, double hi) {
    return lo + (hi - lo) * (Next() / 4294967296.0);
}

Buffer Silence(double seconds) {
    return Buffer(std::size_t(std::round(seconds * kRate)), 0.f);
}

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz. Fractions give pitches
// between the notes.
double NoteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12);
}

void AddTone(Buffer& out, double at, const Tone& tone) {
    const std::size_t first = First(at);
    const std::size_t count = std::size_t(tone.length * kRate);
    // Without a glide time the pitch moves over the whole tone; with a shorter one it stays at
    // `to` once k reaches 1.
    const double glide = tone.glide > 0 ? tone.glide : tone.length;
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double k = std::min(1.0, t / glide);
        // Moves by equal ratios, not equal steps in Hz: halfway from 200 to 800 is 400. Both ends
        // must be above zero.
        double hz = tone.from * std::pow(tone.to / tone.from, k);
        if (tone.vibratoCents > 0)
            hz *= std::pow(2.0, tone.vibratoCents / 1200 * std::sin(2 * kPi * tone.vibratoHz * t) *
                                    Ramp(t, 0.15));
        const double env =
            Envelope(t, tone.length, tone.attack, tone.decay, tone.sustain, tone.release);
        out[first + i] += float(tone.amp * env * Shape(tone.wave, phase));
        // The phase is summed sample by sample because the pitch changes; sin(hz * t) with a
        // moving hz would bend the wave wrongly. Dropping whole cycles keeps it between 0 and 1.
        phase += hz / kRate;
        phase -= std::floor(phase);
    }
}

void AddNoise(Buffer& out, double at, const Noise& noise) {
    Random random(noise.seed);
    const std::size_t first = First(at);
    const std::size_t count = std::size_t(noise.length * kRate);
    double low = 0, band = 0;  // state-variable filter
    const double damp = 1 / std::max(0.5, noise.resonance);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double cutoff =
            noise.cutoffFrom * std::pow(noise.cutoffTo / noise.cutoffFrom, t / noise.length);
        // The cap at a sixth of the sample rate keeps f at 2 sin(pi/6) = 1 or less.
        const double f = 2 * std::sin(kPi * std::min(cutoff, kRate / 6.0) / kRate);
        const double in = random.Range(-1, 1);
        // The order of these updates is part of the filter: `low` uses the band of the sample
        // before, and `high` uses the new `low`.
        low += f * band;
        const double high = in - low - damp * band;
        band += f * high;
        const double y = noise.bandpass ? band : low;
        const double env = Envelope(t, noise.length, noise.attack, noise.decay, 0, noise.release);
        out[first + i] += float(noise.amp * env * y);
    }
}

void AddBell(Buffer& out, double at, double hz, double amp, double decay, double length) {
    struct Partial {
        double ratio, amp, decay;
    };
    // Higher partials are quieter and die away sooner, so the tone grows purer as it fades. The
    // last two lie off the whole multiples, which gives the metallic colour.
    static constexpr Partial kPartials[] = {{1.0, 1.0, 1.0},
                                            {2.0, 0.45, 0.6},
                                            {3.0, 0.22, 0.4},
                                            {4.07, 0.12, 0.25},
                                            {5.98, 0.06, 0.15}};
    for (const Partial& p : kPartials) {
        // At 3000 Hz the fourth partial would be 12210 Hz, so it and the fifth are left out.
        if (hz * p.ratio > 12000) continue;  // the top partials only sound shrill
        Tone t;
        t.from = t.to = hz * p.ratio;
        t.length = length;
        t.attack = 0.002;
        t.decay = decay * p.decay;
        t.release = std::min(0.05, length / 3);
        t.amp = amp * p.amp;
        AddTone(out, at, t);
    }
}

void Normalize(Buffer& samples) {
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    // A silent buffer has no peak to scale to, and the gain would divide by zero.
    if (peak <= 0) return;
    const float gain = float(kPeak / peak);
    for (float& s : samples)
        s *= gain;
}

void FinishOneShot(Buffer& samples) {
    const std::size_t n = samples.size();
    // Each fade takes at most a quarter of the samples, so the two never overlap in a short sound.
    // They bring the first and last sample to zero against clicks, and Normalize comes last
    // because a fade can lower the peak.
    const std::size_t in = std::min<std::size_t>(n / 4, kRate * 3 / 1000);   // 3 ms
    const std::size_t out = std::min<std::size_t>(n / 4, kRate * 8 / 1000);  // 8 ms
    for (std::size_t i = 0; i < in; ++i)
        samples[i] *= float(Ramp(double(i), double(in)));
    for (std::size_t i = 0; i < out; ++i)
        samples[n - 1 - i] *= float(Ramp(double(i), double(out)));
    Normalize(samples);
}

// Stretches or shrinks a loop to `frames` samples, reading each output sample through a low-pass
// filter centred on its place in the input. Indexes wrap round, so the seam of the loop is
// filtered like any other spot. Both lengths must be above zero.
Buffer ResampleLoop(const Buffer& samples, std::size_t frames) {
    const long n = long(samples.size());
    const double ratio = double(n) / double(frames);    // input samples per output sample
    // When shrinking, the cutoff falls with the ratio, to 0.225 at half the length, so that tones
    // the output cannot hold do not fold back as false ones.
    const double cutoff = 0.45 / std::max(1.0, ratio);  // cycles per input sample
    constexpr int kHalf = 32, kTaps = 2 * kHalf, kPhases = 256;
    // Blackman-windowed sinc taps for kPhases + 1 fractional offsets, each set summing to 1.
    std::vector<double> table(std::size_t((kPhases + 1) * kTaps));
    for (int p = 0; p <= kPhases; ++p) {
        double weight = 0;
        for (int i = 0; i < kTaps; ++i) {
            const double x = double(i - kHalf + 1) - double(p) / kPhases;
            const double sinc =
                x == 0 ? 1 : std::sin(2 * kPi * cutoff * x) / (2 * kPi * cutoff * x);
            const double w =
                0.42 + 0.5 * std::cos(kPi * x / kHalf) + 0.08 * std::cos(2 * kPi * x / kHalf);
            table[std::size_t(p * kTaps + i)] = sinc * std::max(0.0, w);
            weight += table[std::size_t(p * kTaps + i)];
        }
        for (int i = 0; i < kTaps; ++i)
            table[std::size_t(p * kTaps + i)] /= weight;
    }
    Buffer out(frames);
    for (std::size_t j = 0; j < frames; ++j) {
        const double centre = double(j) * ratio;
        const long base = long(std::floor(centre));
        const double phase = (centre - double(base)) * kPhases;
        // Blends the two nearest filter sets: a centre of 10.3 gives base 10 and phase 76.8, so
        // sets 76 and 77 with a mix of 0.8. The extra set at kPhases gives the last phase an upper
        // neighbour.
        const int p = std::min(kPhases - 1, int(phase));
        const double mix = phase - p;
        const double* h0 = &table[std::size_t(p * kTaps)];
        const double* h1 = h0 + kTaps;
        double sum = 0;
        for (int i = 0; i < kTaps; ++i) {
            const long k = base - kHalf + 1 + i;
            // In C++ the remainder of a negative number is negative, hence the second step: with n
            // = 100, k = -3 becomes 97.
            sum += (h0[i] + mix * (h1[i] - h0[i])) * samples[std::size_t(((k % n) + n) % n)];
        }
        out[j] = float(sum);
    }
    return out;
}

// Full scale is 32767 both ways, so the range is symmetric and -32768 is not used. Rounding to
// long before the clamp keeps a sample of 1.2 from wrapping: it becomes 32767.
std::vector<int16_t> ToPcm(const Buffer& samples) {
    std::vector<int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] = int16_t(std::clamp(std::lround(samples[i] * 32767.0), -32767L, 32767L));
    return pcm;
}

}  // namespace soundgen
