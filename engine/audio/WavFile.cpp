#include "engine/audio/WavFile.h"

#include <fmt/format.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

bool ParseWav(const std::vector<uint8_t>& bytes, WavData* out, std::string* reason) {
    const std::size_t size = bytes.size();
    const uint8_t* b = bytes.data();
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        *reason = "not a WAV file (no RIFF WAVE header)";
        return false;
    }
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::size_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* chunk = b + pos;
        const uint32_t length = U32(chunk + 4);
        const std::size_t body = pos + 8;
        if (length > size - body) {
            *reason = fmt::format("chunk '{}' runs past the end of the file",
                                  std::string(reinterpret_cast<const char*>(chunk), 4));
            return false;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) {
                *reason = "format chunk too short";
                return false;
            }
            format = U16(b + body);
            channels = U16(b + body + 2);
            rate = U32(b + body + 4);
            bits = U16(b + body + 14);
            // WAVE_FORMAT_EXTENSIBLE names its real format in the sub-format GUID's first bytes.
            if (format == kFormatExtensible && length >= 26) format = U16(b + body + 24);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                *reason = "data before the format chunk";
                return false;
            }
            if (format != kFormatPcm || bits != 16) {
                *reason = fmt::format(
                    "unsupported format (format tag {}, {} bits): only 16-bit PCM is read", format,
                    bits);
                return false;
            }
            if (channels != 1 && channels != 2) {
                *reason = fmt::format("{} channels: only mono and stereo are read", channels);
                return false;
            }
            if (rate < 1000 || rate > 384000) {
                *reason = fmt::format("sample rate {} Hz is out of range", rate);
                return false;
            }
            const std::size_t frames = length / (2u * channels);
            if (frames == 0) {
                *reason = "no samples";
                return false;
            }
            out->channels = channels;
            out->sampleRate = static_cast<int>(rate);
            out->samples.resize(frames * channels);
            for (std::size_t i = 0; i < out->samples.size(); ++i)
                out->samples[i] = static_cast<int16_t>(U16(b + body + 2 * i));
            return true;
        }
        pos = body + length + (length & 1);  // chunks are padded to an even length
    }
    *reason = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

bool ReadWavFile(const std::string& path, WavData* out, std::string* reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *reason = "cannot be opened";
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (in.bad()) {
        *reason = "cannot be read";
        return false;
    }
    return ParseWav(bytes, out, reason);
}

}  // namespace engine
