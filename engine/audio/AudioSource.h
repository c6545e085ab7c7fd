// AudioSource: plays one clip at a time through a mixer group: volume (0..1, times the group's
// gain), pitch (playback speed), loop, Play from the start, Stop. Owned by the caller (a
// manager, a component). A streamed clip plays from a few small buffers that the engine refills
// from the file as they finish (Pump). With no device open every call is accepted and nothing
// plays; when the engine closes its device or goes, its sources fall silent.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioClip;
class AudioEngine;
class SoundFileReader;

class AudioSource {
public:
    explicit AudioSource(AudioEngine& audio, AudioGroup group = AudioGroup::Effects);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    /// The clip the next Play plays (stops the current one). Null: nothing.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    void SetLoop(bool loop);
    bool Loop() const { return loop_; }
    /// Playback speed, 0.01 .. 4 (1: as recorded; 2: an octave up and twice as fast).
    void SetPitch(float pitch);
    float Pitch() const { return pitch_; }
    /// 0..1, multiplied by the group's gain.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    void SetGroup(AudioGroup group);
    AudioGroup Group() const { return group_; }

    /// Plays the clip from its start (again, when it already plays).
    void Play();
    void Stop();
    /// True while the clip plays: a looping one until Stop, another until its end.
    bool IsPlaying() const;

    // For AudioEngine.
    /// Sets the device source's gain from the volume and the group's current level.
    void ApplyGain();
    /// The device closed or went away: the source is silent from now on.
    void Detach(bool engineGone);
    /// A streamed clip: refills the buffers that have played and queues them again (picking up
    /// after a buffer ran dry). Allocates nothing.
    void Pump();

    static constexpr int kStreamBuffers = 4;
    static constexpr std::size_t kStreamFrames = 8192;  // per buffer: 0.17 to 0.26 s

private:
    bool EnsureSource();
    void PlayStream();
    void StopStream();
    /// The next piece of the file into `buffer`; false at its end.
    bool FillStreamBuffer(unsigned buffer);

    AudioEngine* audio_;
    AudioGroup group_;
    std::shared_ptr<const AudioClip> clip_;
    unsigned source_ = 0;  // the device's source; 0: none yet
    bool bufferSet_ = false;
    bool loop_ = false;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
    // Streaming: the file's reader, the device's buffers, a piece of decoded samples.
    std::unique_ptr<SoundFileReader> reader_;
    unsigned streamBuffers_[kStreamBuffers] = {};
    std::vector<int16_t> piece_;
    bool streaming_ = false;  // Play has queued the stream and no Stop came since
};

}  // namespace engine
