// SoundFileReader: decodes a sound file a piece at a time (libsndfile), for music that streams
// from its file instead of being held in memory. Any format WavFile reads; 16-bit samples out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SoundFileReader {
public:
    SoundFileReader() = default;
    ~SoundFileReader();
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    /// Opens `path` (closing any file open before); false with `reason` set when it cannot be
    /// read or has a shape the game does not play (CheckSoundShape).
    bool Open(const std::string& path, std::string* reason);
    bool IsOpen() const { return file_ != nullptr; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    /// Frames (samples per channel) in the file.
    int64_t Frames() const { return frames_; }

    /// Up to `frames` frames into `out` (interleaved) from where the reading stands; at the end
    /// of the file it goes on from the start when `loop`. Returns the frames written: fewer only
    /// at the end, 0 once there is nothing left. Allocates nothing once `frames` has been asked
    /// for before.
    std::size_t Read(int16_t* out, std::size_t frames, bool loop);
    /// Back to the first frame (by opening the file again when its encoding cannot seek).
    void Rewind();

private:
    void Close();

    void* file_ = nullptr;  // the library's handle
    std::string path_;
    int channels_ = 0;
    int sampleRate_ = 0;
    int64_t frames_ = 0;
    std::vector<float> scratch_;
};

}  // namespace engine
