#include "engine/audio/SoundFileReader.h"

#include <fmt/format.h>
#include <sndfile.h>

#include "engine/audio/WavFile.h"

namespace engine {

SoundFileReader::~SoundFileReader() {
    Close();
}

void SoundFileReader::Close() {
    if (file_) sf_close(static_cast<SNDFILE*>(file_));
    file_ = nullptr;
}

bool SoundFileReader::Open(const std::string& path, std::string* reason) {
    Close();
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        *reason = fmt::format("not a sound file that can be read ({})", sf_strerror(nullptr));
        return false;
    }
    if (!CheckSoundShape(info.channels, info.samplerate, info.frames, reason)) {
        sf_close(file);
        return false;
    }
    file_ = file;
    path_ = path;
    channels_ = info.channels;
    sampleRate_ = info.samplerate;
    frames_ = info.frames;
    return true;
}

std::size_t SoundFileReader::Read(int16_t* out, std::size_t frames, bool loop) {
    if (!file_) return 0;
    const std::size_t channels = static_cast<std::size_t>(channels_);
    if (scratch_.size() < frames * channels) scratch_.resize(frames * channels);
    std::size_t done = 0;
    bool rewound = false;  // one wrap per call at most, so an unreadable file cannot spin
    while (done < frames) {
        // file_ itself each time: a rewind may have opened the file anew.
        const sf_count_t got = sf_readf_float(static_cast<SNDFILE*>(file_), scratch_.data(),
                                              static_cast<sf_count_t>(frames - done));
        if (got > 0) {
            FloatsToPcm16(scratch_.data(), out + done * channels,
                          static_cast<std::size_t>(got) * channels);
            done += static_cast<std::size_t>(got);
            rewound = false;
            continue;
        }
        if (!loop || rewound) break;
        Rewind();
        rewound = true;
    }
    return done;
}

void SoundFileReader::Rewind() {
    if (!file_ || sf_seek(static_cast<SNDFILE*>(file_), 0, SEEK_SET) == 0) return;
    // Some encodings cannot seek (G.721 ADPCM, ...): the file is opened again at its first frame.
    // If it cannot be, the reader stays at the end and gives no more frames.
    SF_INFO info{};
    if (SNDFILE* again = sf_open(path_.c_str(), SFM_READ, &info)) {
        sf_close(static_cast<SNDFILE*>(file_));
        file_ = again;
    }
}

}  // namespace engine
