// AudioClip: a sound, 16-bit PCM, mono or stereo: decoded and kept in memory (the engine uploads
// it to the sound device the first time a source plays it), or streamed: only its file's name and
// shape are kept, and each source playing it decodes the file a piece at a time (long music).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// Decodes a sound file (see WavFile). A file that is missing, broken or in another format
    /// gives one warning naming the file and the reason, and null: the game goes on without it.
    static std::shared_ptr<const AudioClip> Load(const std::string& path);
    /// A clip that streams from `path` when played; the file is checked now, with the same
    /// warning and null as Load when it cannot be read.
    static std::shared_ptr<const AudioClip> Stream(const std::string& path);
    /// A clip of interleaved samples made in code (generated sounds, tests). `channels` is 1 or 2.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name,
                                                        std::vector<int16_t> samples, int channels,
                                                        int sampleRate);

    /// The file's path for a loaded or streamed clip.
    const std::string& Name() const { return name_; }
    bool IsStreamed() const { return streamed_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    /// Samples per channel.
    int64_t Frames() const { return frames_; }
    double Seconds() const { return double(Frames()) / sampleRate_; }
    /// The decoded samples; empty for a streamed clip.
    const std::vector<int16_t>& Samples() const { return samples_; }

    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
        : name_(std::move(name)),
          samples_(std::move(samples)),
          channels_(channels),
          sampleRate_(sampleRate),
          frames_(static_cast<int64_t>(samples_.size()) / channels) {}
    /// A streamed clip of `frames` frames.
    AudioClip(std::string path, int channels, int sampleRate, int64_t frames)
        : name_(std::move(path)),
          channels_(channels),
          sampleRate_(sampleRate),
          frames_(frames),
          streamed_(true) {}

private:
    std::string name_;
    std::vector<int16_t> samples_;
    int channels_;
    int sampleRate_;
    int64_t frames_;
    bool streamed_ = false;
};

}  // namespace engine
