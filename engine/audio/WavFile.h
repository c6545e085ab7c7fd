// WavFile: reads the sound files the game ships: RIFF WAVE, 16-bit PCM, mono or stereo, any
// sample rate. Anything else is refused with a reason, never guessed at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct WavData {
    int channels = 0;
    int sampleRate = 0;
    std::vector<int16_t> samples;  // interleaved
};

/// Reads `path`; false with `reason` set (without the file's name) when it cannot.
bool ReadWavFile(const std::string& path, WavData* out, std::string* reason);

/// Parses the bytes of a WAV file; false with `reason` set when they are not one it reads.
bool ParseWav(const std::vector<uint8_t>& bytes, WavData* out, std::string* reason);

}  // namespace engine
