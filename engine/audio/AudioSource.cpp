#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"

namespace engine {

AudioSource::AudioSource(AudioEngine& audio, AudioGroup group) : audio_(&audio), group_(group) {
    audio_->Register(this);
}

AudioSource::~AudioSource() {
    if (!audio_) return;
    audio_->Unregister(this);
    Detach(false);
}

void AudioSource::Detach(bool engineGone) {
    if (source_) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
    }
    source_ = 0;
    bufferSet_ = false;
    if (engineGone) audio_ = nullptr;
}

bool AudioSource::EnsureSource() {
    if (source_) return true;
    if (!audio_) return false;
    source_ = audio_->NewSource();
    if (!source_) return false;
    alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    alSourcef(source_, AL_PITCH, pitch_);
    ApplyGain();
    return true;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    if (source_) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
    }
    bufferSet_ = false;
    clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (source_) alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::clamp(pitch, 0.01f, 4.0f);
    if (source_) alSourcef(source_, AL_PITCH, pitch_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSource::SetGroup(AudioGroup group) {
    group_ = group;
    ApplyGain();
}

void AudioSource::ApplyGain() {
    if (source_ && audio_) alSourcef(source_, AL_GAIN, volume_ * audio_->Mixer().GroupGain(group_));
}

void AudioSource::Play() {
    if (!clip_ || !EnsureSource()) return;
    alSourceStop(source_);
    if (!bufferSet_) {
        const unsigned buffer = audio_->BufferFor(clip_);
        if (!buffer) return;
        alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
        bufferSet_ = true;
    }
    alSourcePlay(source_);
}

void AudioSource::Stop() {
    if (source_) alSourceStop(source_);
}

bool AudioSource::IsPlaying() const {
    if (!source_) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace engine
