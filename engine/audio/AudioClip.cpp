/*
 * Three factories that check their input before building an immutable clip, and on failure log one
 * warning and return null. Load moves the decoded samples into the clip. Stream opens the file
 * just long enough to copy its channels, rate and length, so a source that plays the clip opens
 * the path again.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/SoundFileReader.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
    WavData data;
    std::string reason;
    if (!ReadWavFile(path, &data, &reason)) {
        LogWarning("Sound {}: {}; it will not play", path, reason);
        return nullptr;
    }
    return std::make_shared<const AudioClip>(path, std::move(data.samples), data.channels,
                                             data.sampleRate);
}

std::shared_ptr<const AudioClip> AudioClip::Stream(const std::string& path) {
    SoundFileReader reader;
    std::string reason;
    if (!reader.Open(path, &reason)) {
        LogWarning("Sound {}: {}; it will not play", path, reason);
        return nullptr;
    }
    return std::make_shared<const AudioClip>(path, reader.Channels(), reader.SampleRate(),
                                             reader.Frames());
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name,
                                                        std::vector<int16_t> samples, int channels,
                                                        int sampleRate) {
    // The channel test comes first, so the remainder is never taken by zero. Five samples in 2
    // channels are refused because the last frame would be half empty; six make 3 frames.
    if ((channels != 1 && channels != 2) || sampleRate <= 0 || samples.empty() ||
        samples.size() % channels != 0) {
        LogWarning("Sound {} not made: {} samples, {} channels at {} Hz", name, samples.size(),
                   channels, sampleRate);
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), channels,
                                             sampleRate);
}

}  // namespace engine
