// WavFile: reads sound files through libsndfile: WAV in any PCM or float sample format, and the
// library's other formats (FLAC, Ogg Vorbis, ...), mono or stereo, any sample rate, as 16-bit
// samples. Anything it cannot read is refused with a reason, never guessed at.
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

/// Whether a decoded sound of this shape is one the game plays: mono or stereo, 1,000 to
/// 384,000 Hz, at least one frame; false with `reason` set.
bool CheckSoundShape(int channels, int sampleRate, int64_t frames, std::string* reason);

/// Samples at full scale 1.0 made 16-bit, rounded; louder ones are clipped, not wrapped round.
void FloatsToPcm16(const float* in, int16_t* out, std::size_t count);

/// Parses the bytes of a WAV file; false with `reason` set when they are not one it reads.
bool ParseWav(const std::vector<uint8_t>& bytes, WavData* out, std::string* reason);

}  // namespace engine
