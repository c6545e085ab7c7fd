// Dsp: the few building blocks every clip is made of, each added into a float buffer at a time
// in seconds: pitch-bent tones, additive bells, filtered noise. Deterministic: noise comes from
// a seeded generator of our own, so a run gives the same samples every time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 48000;       // every clip is made at this rate
constexpr int kMusicRate = 32000;  // music is stored at this one: a third smaller, same sound

using Buffer = std::vector<float>;

/// A finished clip: its file name (without ".wav"), its samples (-1..1, mono) and their rate.
struct Clip {
    std::string name;
    Buffer samples;
    int rate = kRate;
};

enum class Wave { Sine, Triangle, Soft };  // Soft: a sine with a little 2nd and 3rd harmonic

/// A tone whose pitch glides from `from` to `to` Hz (exponentially, over `glide` s, or the whole
/// length when 0) under an attack / exponential decay / end fade envelope.
struct Tone {
    double from = 440, to = 440, glide = 0;
    double length = 0.2;    // s, the fade to zero ends here
    double attack = 0.005;  // s
    double decay = 0.1;     // s, time constant of the exponential fall after the attack
    double sustain = 0;     // level the decay falls toward (0..1)
    double release = 0.01;  // s, the raised-cosine fade at the end
    double amp = 1;
    double vibratoHz = 0, vibratoCents = 0;
    Wave wave = Wave::Sine;
};

/// Noise through a state-variable filter whose cutoff glides from `cutoffFrom` to `cutoffTo`.
struct Noise {
    double length = 0.1, attack = 0.002, decay = 0.03, release = 0.005, amp = 1;
    double cutoffFrom = 2000, cutoffTo = 2000, resonance = 0.7;
    bool bandpass = false;  // band-pass around the cutoff instead of low-pass
    uint32_t seed = 1;
};

/// A small deterministic generator (xorshift32).
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next();
    /// Uniform in [lo, hi).
    double Range(double lo, double hi);

private:
    uint32_t state_;
};

Buffer Silence(double seconds);
void AddTone(Buffer& out, double at, const Tone& tone);
void AddNoise(Buffer& out, double at, const Noise& noise);
/// An additive bell: partials at bright, near-harmonic ratios, the higher ones dying sooner.
void AddBell(Buffer& out, double at, double hz, double amp, double decay, double length);
/// Hz of a MIDI note (69 = A4 = 440 Hz).
double NoteHz(double midi);

/// For a one-shot: a fade in and out of a few ms so it starts and ends at zero, then a gain so
/// the peak lands at -3 dBFS.
void FinishOneShot(Buffer& samples);
/// For a loop: only the gain to -3 dBFS (its ends already meet at zero).
void Normalize(Buffer& samples);

/// `samples` (a loop at kRate) resampled to `frames` frames, read as a loop: band-limited
/// (windowed sinc), so the result still plays on without a seam.
Buffer ResampleLoop(const Buffer& samples, std::size_t frames);

/// 16-bit samples of `samples` (rounded, clamped).
std::vector<int16_t> ToPcm(const Buffer& samples);

}  // namespace soundgen
