/*
 * Plays a clip on an OpenAL source that is created at the first Play and given up in Detach.
 * Settings are stored in members and also sent to the device source when there is one, so they
 * outlast a closed device. A decoded clip uses the engine's shared buffer. A streamed clip has its
 * own reader and four buffers: PlayStream fills and queues them, and the engine's regular calls to
 * Pump keep them filled until the file ends or Stop is called.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SoundFileReader.h"
#include "engine/core/Log.h"

namespace engine {

AudioSource::AudioSource(AudioEngine& audio, AudioGroup group) : audio_(&audio), group_(group) {
    audio_->Register(this);
}

AudioSource::~AudioSource() {
    // A null engine means Detach(true) has already run, so nothing is left to release or
    // unregister.
    if (!audio_) return;
    audio_->Unregister(this);
    Detach(false);
}

// The source is stopped, emptied and deleted before the stream buffers, since OpenAL will not
// delete buffers still in a queue. The clip and reader stay, so a later Play can start again on a
// new device.
void AudioSource::Detach(bool engineGone) {
    if (source_) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        if (streamBuffers_[0]) alDeleteBuffers(kStreamBuffers, streamBuffers_);
    }
    source_ = 0;
    std::fill(std::begin(streamBuffers_), std::end(streamBuffers_), 0u);
    streaming_ = false;
    bufferSet_ = false;
    if (engineGone) audio_ = nullptr;
}

bool AudioSource::EnsureSource() {
    if (source_) return true;
    if (!audio_) return false;
    source_ = audio_->NewSource();
    if (!source_) return false;
    // The setters skip the device while there is no source, so the stored pitch and gain are
    // applied now.
    alSourcef(source_, AL_PITCH, pitch_);
    ApplyGain();
    return true;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again does not interrupt it.
    if (clip == clip_) return;
    if (source_) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
    }
    bufferSet_ = false;
    streaming_ = false;
    // The reader belongs to the old clip's file. The stream buffers are kept, as they can hold
    // pieces of the next one.
    reader_.reset();
    clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;  // a stream loops by reading its file again, the device source never does
    if (source_ && bufferSet_) alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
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
    if (clip_->IsStreamed()) {
        PlayStream();
        return;
    }
    // A replay skips the buffer lookup. If the upload fails the flag stays false, so the next Play
    // tries again.
    if (!bufferSet_) {
        const unsigned buffer = audio_->BufferFor(clip_);
        if (!buffer) return;
        alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
        bufferSet_ = true;
    }
    alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    alSourcePlay(source_);
}

void AudioSource::PlayStream() {
    // OpenAL accepts this only on a source that is not playing; Play has just stopped it.
    alSourcei(source_, AL_BUFFER, 0);  // drops what is still queued
    alSourcei(source_, AL_LOOPING, AL_FALSE);
    streaming_ = false;
    if (!reader_) {
        auto reader = std::make_unique<SoundFileReader>();
        std::string reason;
        if (!reader->Open(clip_->Name(), &reason)) {
            LogWarning("Sound {}: {}; it will not play", clip_->Name(), reason);
            return;
        }
        reader_ = std::move(reader);
        // Room for one buffer's piece: 8192 x 2 = 16384 samples in stereo. Pump reuses it and so
        // needs no memory of its own.
        piece_.assign(kStreamFrames * static_cast<std::size_t>(reader_->Channels()), 0);
    } else {
        reader_->Rewind();
    }
    // Generated once and used again by later plays, until Detach deletes them.
    if (!streamBuffers_[0]) {
        alGetError();
        alGenBuffers(kStreamBuffers, streamBuffers_);
        if (alGetError() != AL_NO_ERROR) {
            std::fill(std::begin(streamBuffers_), std::end(streamBuffers_), 0u);
            return;
        }
    }
    // A short file may not need all four: 20000 frames without looping fill 8192, 8192 and 3616,
    // and the last buffer stays out of the queue.
    for (unsigned buffer : streamBuffers_)
        if (FillStreamBuffer(buffer)) alSourceQueueBuffers(source_, 1, &buffer);
    streaming_ = true;
    alSourcePlay(source_);
}

bool AudioSource::FillStreamBuffer(unsigned buffer) {
    const std::size_t frames = reader_->Read(piece_.data(), kStreamFrames, loop_);
    if (frames == 0) return false;
    alBufferData(buffer, reader_->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 piece_.data(),
                 static_cast<ALsizei>(frames * static_cast<std::size_t>(reader_->Channels()) *
                                      sizeof(int16_t)),
                 reader_->SampleRate());
    return true;
}

void AudioSource::Pump() {
    if (!streaming_ || !source_) return;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    // Only finished buffers may leave the queue. Each is refilled and goes to the back, which
    // keeps the pieces in file order; at the end of the file it is left out and the queue shrinks.
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        if (FillStreamBuffer(buffer)) alSourceQueueBuffers(source_, 1, &buffer);
    }
    ALint queued = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    if (queued == 0) {  // the file has played to its end
        streaming_ = false;
        return;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // OpenAL stops a source whose queue has run out, and queuing more does not restart it.
    if (state != AL_PLAYING) alSourcePlay(source_);  // it ran dry before this refill
}

void AudioSource::StopStream() {
    streaming_ = false;
    alSourcei(source_, AL_BUFFER, 0);
}

void AudioSource::Stop() {
    if (!source_) return;
    alSourceStop(source_);
    // Clearing streaming_ keeps Pump from starting the source again. A decoded clip keeps its
    // buffer attached for the next Play.
    if (streaming_) StopStream();
}

bool AudioSource::IsPlaying() const {
    if (!source_) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return true;
    if (!streaming_) return false;
    // A stream between refills: still playing while a queued buffer has not been heard.
    ALint queued = 0, processed = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    return queued > processed;
}

}  // namespace engine
