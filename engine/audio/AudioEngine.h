// AudioEngine: owns the OpenAL device and context, the mixer, and the sound buffers of the clips
// played. Either the system's default output device (OpenAL Soft mixes on its own thread), or a
// loopback device that renders 16-bit stereo at 48 kHz only when Update asks, exactly the
// samples of the frame's time, into an output callback (the --audio-out file, tests). Without a
// device every source is silent and nothing fails. The engine's module (Engine::Module).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/PeakLimiter.h"

namespace engine {

class AudioClip;
class AudioSource;
class Engine;

class AudioEngine {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    AudioEngine();
    explicit AudioEngine(Engine&) : AudioEngine() {}
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    /// Opens the system's default output device; false with `reason` set (nothing is open).
    bool OpenDevice(std::string* reason);
    /// Opens a loopback device (48 kHz, stereo) that Update renders; false with `reason` set.
    bool OpenLoopback(std::string* reason);
    /// Stops every source and closes the device; the sources stay, silent, until one opens.
    void Close();
    bool IsOpen() const;
    bool IsLoopback() const;

    AudioMixer& Mixer() { return mixer_; }
    const AudioMixer& Mixer() const { return mixer_; }

    /// Where a loopback device's samples go: `frames` interleaved stereo frames, valid during
    /// the call. Empty: rendered and dropped.
    using Output = std::function<void(const int16_t* samples, std::size_t frames)>;
    void SetOutput(Output output) { output_ = std::move(output); }

    /// Once a frame, with the frame's unscaled time: advances the mixer's transition, applies
    /// changed group levels to the sources and, on a loopback device, renders the samples the
    /// run's time has reached (round(total time x 48000) in all; 800 for a 1/60 s frame).
    /// Allocates nothing.
    void Update(double unscaledDelta);
    /// Frames a loopback device has rendered since it opened.
    int64_t RenderedFrames() const { return rendered_; }

    // For AudioSource.
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    /// The device's buffer holding `clip`, uploaded on first use; 0 when closed or on failure.
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    /// A new device source, 0 when closed.
    unsigned NewSource();

private:
    struct Device;
    void Render(std::size_t frames);

    AudioMixer mixer_;
    std::unique_ptr<Device> device_;
    std::vector<AudioSource*> sources_;
    struct Buffer {
        std::shared_ptr<const AudioClip> clip;
        unsigned id;
    };
    std::vector<Buffer> buffers_;
    Output output_;
    std::vector<float> mixed_;
    PeakLimiter limiter_{kSampleRate};  // the loopback mix, before it becomes 16-bit
    std::vector<int16_t> pcm_;
    double time_ = 0;
    int64_t rendered_ = 0;
    unsigned appliedVersion_ = 0;
};

}  // namespace engine
