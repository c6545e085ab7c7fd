// AudioClip: a decoded sound, 16-bit PCM, mono or stereo, kept in memory. The engine uploads it
// to the sound device the first time a source plays it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// Reads a 16-bit PCM WAV file. A file that is missing, broken or in another format gives one
    /// warning naming the file and the reason, and null: the game goes on without that sound.
    static std::shared_ptr<const AudioClip> Load(const std::string& path);
    /// A clip of interleaved samples made in code (generated sounds, tests). `channels` is 1 or 2.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name,
                                                        std::vector<int16_t> samples, int channels,
                                                        int sampleRate);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    /// Samples per channel.
    int64_t Frames() const { return static_cast<int64_t>(samples_.size()) / channels_; }
    double Seconds() const { return double(Frames()) / sampleRate_; }
    const std::vector<int16_t>& Samples() const { return samples_; }

    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
        : name_(std::move(name)),
          samples_(std::move(samples)),
          channels_(channels),
          sampleRate_(sampleRate) {}

private:
    std::string name_;
    std::vector<int16_t> samples_;
    int channels_;
    int sampleRate_;
};

}  // namespace engine
