// WavWriter: streams 16-bit PCM to a WAV file as it comes (the sizes in the header are written
// when it closes). The first failure is kept as the reason; later writes do nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    /// Creates `path` for `channels` of 16-bit samples at `sampleRate`; false with `error` set.
    bool Open(const std::string& path, int channels, int sampleRate, std::string* error);
    /// Appends `frames` interleaved frames. Allocates nothing.
    void Write(const int16_t* samples, std::size_t frames);
    /// Writes the header's sizes and closes; false with `error` set when anything failed.
    bool Close(std::string* error);

    bool IsOpen() const { return file_ != nullptr; }
    uint64_t FramesWritten() const { return frames_; }
    const std::string& Path() const { return path_; }

private:
    void Fail(const char* what);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
    int channels_ = 0;
    uint64_t frames_ = 0;
};

}  // namespace engine
