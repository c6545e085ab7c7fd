/*
 * Opens and closes an OpenAL device, hands out device sources and clip buffers, and drives
 * playback once a frame. OpenDevice and OpenLoopback first close what was open and set device_
 * only after every step succeeded, so the other methods test just that pointer. Update refills
 * streams, moves the mixer and passes changed gains on; on a loopback device it then has Render
 * send the due samples through the limiter and 16-bit conversion to the output callback. Sources
 * are held as raw pointers, so each must unregister before it is destroyed.
 */
#include "engine/audio/AudioEngine.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/StderrCapture.h"

namespace engine {
namespace {

// Frames rendered per call on a loopback device; a longer frame renders in several.
constexpr std::size_t kRenderChunk = 2048;

// Reading the error also clears it, and it belongs to the device, so callers build the message
// before they close the device. Without an error code the text is `what` alone.
std::string AlcError(ALCdevice* device, const char* what) {
    const ALCenum code = alcGetError(device);
    const char* text = code != ALC_NO_ERROR ? alcGetString(device, code) : nullptr;
    return text ? std::string(what) + " (" + text + ")" : std::string(what);
}

}  // namespace

// Defined here so that AudioEngine.h needs no OpenAL header. `render` stays null for an output
// device; Update calls Render on a loopback one only.
struct AudioEngine::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    LPALCRENDERSAMPLESSOFT render = nullptr;
};

AudioEngine::AudioEngine() {
    sources_.reserve(64);
}

// Close releases the device objects while the context still exists. The second pass then only
// clears each source's engine pointer, so a source that outlives the engine does not call
// Unregister on it.
AudioEngine::~AudioEngine() {
    Close();
    for (AudioSource* s : sources_)
        s->Detach(true);
}

bool AudioEngine::IsOpen() const {
    return device_ != nullptr;
}
bool AudioEngine::IsLoopback() const {
    return device_ && device_->loopback;
}

bool AudioEngine::OpenDevice(std::string* reason) {
    Close();
    auto d = std::make_unique<Device>();
    {
        StderrCapture capture;
        d->device = alcOpenDevice(nullptr);
        if (!d->device) {
            const std::string said = capture.Last();
            *reason = "OpenAL could not open the default output device" +
                      (said.empty() ? std::string() : " (" + said + ")");
            return false;
        }
    }
    d->context = alcCreateContext(d->device, nullptr);
    // Context errors are read from the device, which is why it is closed last here.
    if (!d->context || !alcMakeContextCurrent(d->context)) {
        *reason = AlcError(d->device, "OpenAL could not create a context on the output device");
        if (d->context) alcDestroyContext(d->context);
        alcCloseDevice(d->device);
        return false;
    }
    device_ = std::move(d);
    alDistanceModel(AL_NONE);
    return true;
}

bool AudioEngine::OpenLoopback(std::string* reason) {
    Close();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        *reason = "OpenAL has no loopback device (ALC_SOFT_loopback)";
        return false;
    }
    // Extension functions are not linked directly; they are looked up by name, and each pointer is
    // checked before use.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto d = std::make_unique<Device>();
    d->render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !d->render) {
        *reason = "OpenAL's loopback functions are missing";
        return false;
    }
    d->device = open(nullptr);
    if (!d->device) {
        *reason = "OpenAL could not open a loopback device";
        return false;
    }
    // Float samples: converted to 16 bits here, without the library's dither, so silence is 0.
    if (!supported(d->device, kSampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        *reason = "OpenAL's loopback device cannot render 48 kHz stereo";
        alcCloseDevice(d->device);
        return false;
    }
    std::vector<ALCint> attributes = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
        ALC_FLOAT_SOFT,           ALC_FREQUENCY,   kSampleRate};
    // Levels as set: not the library's limiter, which delays the output by its look-ahead (our
    // PeakLimiter holds the mix under full scale without delay); no head-related filtering.
    if (alcIsExtensionPresent(d->device, "ALC_SOFT_output_limiter"))
        attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
    if (alcIsExtensionPresent(d->device, "ALC_SOFT_HRTF"))
        attributes.insert(attributes.end(), {ALC_HRTF_SOFT, ALC_FALSE});
    // The list is key and value pairs, and OpenAL reads on until it meets this 0.
    attributes.push_back(0);
    d->context = alcCreateContext(d->device, attributes.data());
    if (!d->context || !alcMakeContextCurrent(d->context)) {
        *reason = AlcError(d->device, "OpenAL could not create a loopback context");
        if (d->context) alcDestroyContext(d->context);
        alcCloseDevice(d->device);
        return false;
    }
    d->loopback = true;
    device_ = std::move(d);
    alDistanceModel(AL_NONE);
    // Sized once for the largest chunk, 2048 x 2 = 4096 values, so Render never has to grow them.
    mixed_.assign(kRenderChunk * kChannels, 0.0f);
    pcm_.assign(kRenderChunk * kChannels, 0);
    time_ = 0;
    rendered_ = 0;
    limiter_ = PeakLimiter(kSampleRate);
    return true;
}

// The order matters: OpenAL refuses to delete a buffer that a source still uses, so the sources
// let go first, then the buffers, the context and the device go. Detach(false) keeps the engine
// pointer, so a later Play can get a source on a new device.
void AudioEngine::Close() {
    if (!device_) return;
    for (AudioSource* s : sources_)
        s->Detach(false);
    for (const Buffer& b : buffers_)
        alDeleteBuffers(1, &b.id);
    buffers_.clear();
    if (alcGetCurrentContext() == device_->context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(device_->context);
    alcCloseDevice(device_->device);
    device_.reset();
}

void AudioEngine::Register(AudioSource* source) {
    sources_.push_back(source);
}

void AudioEngine::Unregister(AudioSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

unsigned AudioEngine::NewSource() {
    if (!device_) return 0;
    // Drops any older error, so the check below reports on alGenSources alone.
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    // Every sound plays as recorded, at the listener: no distance, no panning of stereo clips.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0, 0, 0);
    // OpenAL caps a source's gain at 1 by default, which would flatten group levels above 0 dB.
    // The cap becomes 10, the gain of +20 dB.
    alSourcef(id, AL_MAX_GAIN, AudioMixer::DecibelsToGain(AudioMixer::kMaxDb));
    if (alIsExtensionPresent("AL_SOFT_direct_channels"))
        alSourcei(id, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    return id;
}

unsigned AudioEngine::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (!device_ || !clip) return 0;
    // Matches by clip object, not by name. The entry shares ownership of the clip, so its address
    // cannot be reused by another clip while the buffer lives, which is until Close.
    for (const Buffer& b : buffers_)
        if (b.clip == clip) return b.id;
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    const auto& samples = clip->Samples();
    alBufferData(id, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip->SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    buffers_.push_back({clip, id});
    return id;
}

void AudioEngine::Update(double unscaledDelta) {
    for (AudioSource* s : sources_)
        s->Pump();
    mixer_.Update(static_cast<float>(unscaledDelta));
    if (mixer_.Version() != appliedVersion_) {
        appliedVersion_ = mixer_.Version();
        for (AudioSource* s : sources_)
            s->ApplyGain();
    }
    // Written as a negated comparison so that a NaN delta is turned away too and cannot spoil
    // time_.
    if (!IsLoopback() || !(unscaledDelta > 0)) return;
    time_ += unscaledDelta;
    // Rounds the running total, not each frame, so errors do not add up. At 1/144 s a frame is
    // 333.33 samples, and successive frames render 333, 334 and 333, which is 1000 in three
    // frames.
    const auto due = static_cast<int64_t>(std::llround(time_ * kSampleRate));
    if (due > rendered_) Render(static_cast<std::size_t>(due - rendered_));
}

void AudioEngine::Render(std::size_t frames) {
    while (frames > 0) {
        const std::size_t n = std::min(frames, kRenderChunk);
        // At the top pitch of 4, 2048 output frames use up 8192 frames of a 48 kHz stream, one of
        // its four buffers.
        for (AudioSource* s : sources_)
            s->Pump();  // streams stay ahead of however much one frame renders
        device_->render(device_->device, mixed_.data(), static_cast<ALCsizei>(n));
        limiter_.Process(mixed_.data(), n, kChannels);
        for (std::size_t i = 0; i < n * kChannels; ++i) {
            // The clamp keeps the cast within 16 bits. Full scale maps to 32767 and -32767, evenly
            // around zero.
            const float v = std::clamp(mixed_[i], -1.0f, 1.0f) * 32767.0f;
            pcm_[i] = static_cast<int16_t>(std::lrint(v));
        }
        if (output_) output_(pcm_.data(), n);
        rendered_ += static_cast<int64_t>(n);
        frames -= n;
    }
}

}  // namespace engine
