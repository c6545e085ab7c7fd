/*
 * Decodes whole sound files into 16-bit samples. ReadWavFile loads the file into memory and hands
 * the bytes to ParseWav, which lets libsndfile read them through the Memory callbacks, checks the
 * shape and converts the samples block by block. The caller's WavData is filled only once samples
 * have been decoded, so a failed call leaves it as it was.
 */
#include "engine/audio/WavFile.h"

#include <fmt/format.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// libsndfile reads from the bytes in memory through these callbacks.
struct Memory {
    // Not owned: the vector must outlive the SNDFILE that reads through it.
    const std::vector<uint8_t>* bytes;
    sf_count_t pos = 0;
};

sf_count_t Length(void* user) {
    return static_cast<sf_count_t>(static_cast<Memory*>(user)->bytes->size());
}
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<Memory*>(user);
    const sf_count_t size = Length(user);
    sf_count_t to = whence == SEEK_SET   ? offset
                    : whence == SEEK_CUR ? m->pos + offset
                                         : size + offset;
    // Positions stay within 0 and the size: in 100 bytes, 8 back from the end gives 92, and 20
    // past the end gives 100. Read relies on this for its count of bytes left.
    m->pos = std::clamp<sf_count_t>(to, 0, size);
    return m->pos;
}
sf_count_t Read(void* ptr, sf_count_t count, void* user) {
    auto* m = static_cast<Memory*>(user);
    // A read near the end is cut short: with 100 bytes, position 96 and a count of 8, 4 are
    // copied. At the end it returns 0, which the library takes as end of file.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, Length(user) - m->pos));
    if (n > 0) std::memcpy(ptr, m->bytes->data() + m->pos, static_cast<std::size_t>(n));
    m->pos += n;
    return n;
}
// The file is opened with SFM_READ, so there is nothing to store; the entry only completes the
// callback table.
sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t Tell(void* user) {
    return static_cast<Memory*>(user)->pos;
}

}  // namespace

// The first check that fails gives the reason; on success `reason` is left alone.
bool CheckSoundShape(int channels, int sampleRate, int64_t frames, std::string* reason) {
    if (channels != 1 && channels != 2) {
        *reason = fmt::format("{} channels: only mono and stereo are read", channels);
        return false;
    }
    if (sampleRate < 1000 || sampleRate > 384000) {
        *reason = fmt::format("sample rate {} Hz is out of range", sampleRate);
        return false;
    }
    if (frames <= 0) {
        *reason = "no samples";
        return false;
    }
    return true;
}

void FloatsToPcm16(const float* in, int16_t* out, std::size_t count) {
    // The upper limit is one step below 1.0 because 1.0 * 32768 = 32768 does not fit in int16_t.
    // So 1.0 becomes 32767, -1.0 becomes -32768 and 0.5 becomes 16384.
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<int16_t>(
            std::lrint(std::clamp(in[i], -1.0f, 32767.0f / 32768.0f) * 32768.0f));
}

bool ParseWav(const std::vector<uint8_t>& bytes, WavData* out, std::string* reason) {
    Memory memory{&bytes};
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file) {
        *reason = fmt::format("not a sound file that can be read ({})", sf_strerror(nullptr));
        return false;
    }
    bool ok = false;
    if (CheckSoundShape(info.channels, info.samplerate, info.frames, reason)) {
        // Every sample format is read as floats (full scale 1.0) and made 16-bit here, a block at
        // a time: what is held follows the frames the file really has, never the count its
        // header claims (a compressed file can claim billions in a few bytes).
        const std::size_t channels = static_cast<std::size_t>(info.channels);
        constexpr sf_count_t kBlock = 1 << 16;
        // Short sounds get a smaller buffer: 1,000 stereo frames need 2,000 floats, not the full
        // 131,072.
        std::vector<float> floats(static_cast<std::size_t>(std::min(kBlock, info.frames)) *
                                  channels);
        std::vector<int16_t> samples;
        // Only a first guess, capped by the file's size: a 500-byte file that claims a billion
        // frames reserves 500 samples. A compressed file may well hold more, and the resize below
        // then grows the vector.
        samples.reserve(std::min(static_cast<std::size_t>(info.frames) * channels, bytes.size()));
        sf_count_t done = 0;
        while (done < info.frames) {
            const sf_count_t got =
                sf_readf_float(file, floats.data(), std::min(kBlock, info.frames - done));
            // Ending before the claimed count is not an error: the frames decoded so far are kept,
            // and only a file that gives none is refused.
            if (got <= 0) break;
            const std::size_t at = samples.size();
            samples.resize(at + static_cast<std::size_t>(got) * channels);
            FloatsToPcm16(floats.data(), samples.data() + at, samples.size() - at);
            done += got;
        }
        if (samples.empty()) {
            *reason = fmt::format("its samples cannot be read ({})", sf_strerror(file));
        } else {
            out->channels = info.channels;
            out->sampleRate = info.samplerate;
            out->samples = std::move(samples);
            ok = true;
        }
    }
    // Closed after the message above is built, since sf_strerror needs the open handle.
    sf_close(file);
    return ok;
}

bool ReadWavFile(const std::string& path, WavData* out, std::string* reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *reason = "cannot be opened";
        return false;
    }
    // Read in large blocks, not a character at a time: the sounds are read while the game starts.
    std::vector<uint8_t> bytes;
    char block[1 << 16];
    // The last, partial block sets the fail state but still has a gcount above 0, so it is kept;
    // the next read gets nothing and ends the loop.
    while (in.read(block, sizeof block) || in.gcount() > 0)
        bytes.insert(bytes.end(), block, block + in.gcount());
    // Reaching the end sets the eof and fail bits as well, so only the bad bit tells a real read
    // error.
    if (in.bad()) {
        *reason = "cannot be read";
        return false;
    }
    return ParseWav(bytes, out, reason);
}

}  // namespace engine
