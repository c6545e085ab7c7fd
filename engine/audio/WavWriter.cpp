/*
 * Writes a 44-byte header with the sizes of an empty file, appends samples after it, and goes back
 * to fill in the two sizes on Close. The order is Open, any number of Write calls, then Close.
 * Once error_ is set, Write and the size updates are skipped, and Close reports that first reason.
 */
#include "engine/audio/WavWriter.h"

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// WAV fields are little-endian, so bytes are placed by shifting, whatever the host's order:
// 0x01020304 is stored as 04 03 02 01.
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
void Put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// The RIFF size counts 36 header bytes besides the data, so the sum must still fit in 32 bits.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;  // what a RIFF size field can hold

}  // namespace

WavWriter::~WavWriter() {
    std::string ignored;
    Close(&ignored);
}

bool WavWriter::Open(const std::string& path, int channels, int sampleRate, std::string* error) {
    path_ = path;
    channels_ = channels;
    frames_ = 0;
    error_.clear();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    uint8_t h[44] = {};
    std::memcpy(h, "RIFF", 4);
    Put32(h + 4, 36);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, uint16_t(channels));
    Put32(h + 24, uint32_t(sampleRate));
    // Bytes per second, then bytes per frame: 48,000 Hz stereo gives 192,000 and 4.
    Put32(h + 28, uint32_t(sampleRate * channels * 2));
    Put16(h + 32, uint16_t(channels * 2));
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, 0);
    if (std::fwrite(h, 1, sizeof h, file_) != sizeof h) {
        Fail("cannot be written");
        *error = error_;
        return false;
    }
    return true;
}

void WavWriter::Fail(const char* what) {
    if (error_.empty())
        error_ = path_ + ": " + what + (errno ? std::string(": ") + std::strerror(errno) : "");
}

void WavWriter::Write(const int16_t* samples, std::size_t frames) {
    if (!file_ || !error_.empty()) return;
    if ((frames_ + frames) * channels_ * 2 > kMaxDataBytes) {
        // No system call failed here, and Fail would add the text of a stale errno.
        errno = 0;
        Fail("longer than a WAV file can hold");
        return;
    }
    if (std::fwrite(samples, 2 * channels_, frames, file_) != frames) {
        Fail("cannot be written");
        return;
    }
    frames_ += frames;
}

bool WavWriter::Close(std::string* error) {
    // After a first Close this repeats its verdict without touching the file.
    if (!file_) {
        if (!error_.empty()) *error = error_;
        return error_.empty();
    }
    // The cast loses nothing, as Write refuses to go past kMaxDataBytes.
    const uint32_t dataBytes = uint32_t(frames_ * channels_ * 2);
    uint8_t size[4];
    Put32(size, 36 + dataBytes);
    if (error_.empty() &&
        (std::fseek(file_, 4, SEEK_SET) != 0 || std::fwrite(size, 1, 4, file_) != 4))
        Fail("cannot be written");
    Put32(size, dataBytes);
    if (error_.empty() &&
        (std::fseek(file_, 40, SEEK_SET) != 0 || std::fwrite(size, 1, 4, file_) != 4))
        Fail("cannot be written");
    // Buffered samples may reach the disk only here, so a failing fclose counts as a failed write.
    if (std::fclose(file_) != 0) Fail("cannot be written");
    file_ = nullptr;
    if (!error_.empty()) *error = error_;
    return error_.empty();
}

}  // namespace engine
