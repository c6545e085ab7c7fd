// libFuzzer target for the sound decoding the game does through libsndfile, both ways it reads a
// sound: a clip loaded whole from its bytes (ParseWav, what AudioClip::Load runs) and music
// streamed from its file (SoundFileReader, what AudioClip::Stream and a playing source run; here
// over a copy of the input on tmpfs). Any input is either refused with a reason or decodes into a
// sound the game plays: mono or stereo, 1,000 to 384,000 Hz, whole frames, no more frames than the
// file says it holds. The stream opens a loaded sound with the same shape and the same samples,
// and a looping read goes on from the first frame.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/SoundFileReader.h"
#include "engine/audio/WavFile.h"

namespace {

// The input as a file, for the streaming reader: one path per process, removed at exit.
struct TempFile {
    std::string path;
    TempFile() {
        const std::filesystem::path dir = std::filesystem::is_directory("/dev/shm")
                                              ? "/dev/shm"
                                              : std::filesystem::temp_directory_path();
        path = (dir / ("blobroad-sound-fuzz-" + std::to_string(getpid()))).string();
    }
    ~TempFile() { std::remove(path.c_str()); }
    void Write(const uint8_t* data, size_t size) const {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) __builtin_trap();
    }
};

bool PlayableShape(int channels, int rate) {
    return (channels == 1 || channels == 2) && rate >= 1000 && rate <= 384000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TempFile temp;
    const std::vector<uint8_t> bytes(data, data + size);
    engine::WavData wav;
    std::string reason;
    const bool loaded = engine::ParseWav(bytes, &wav, &reason);
    if (!loaded && reason.empty()) __builtin_trap();
    if (loaded) {
        if (!PlayableShape(wav.channels, wav.sampleRate)) __builtin_trap();
        if (wav.samples.empty() || wav.samples.size() % wav.channels != 0) __builtin_trap();
    }

    temp.Write(data, size);
    engine::SoundFileReader reader;
    std::string streamReason;
    if (!reader.Open(temp.path, &streamReason)) {
        if (streamReason.empty() || reader.IsOpen()) __builtin_trap();
        if (loaded) __builtin_trap();  // a sound that loads also streams
        return 0;
    }
    if (!PlayableShape(reader.Channels(), reader.SampleRate()) || reader.Frames() <= 0)
        __builtin_trap();
    const std::size_t channels = static_cast<std::size_t>(reader.Channels());
    if (!loaded) return 0;  // its samples could not be read whole; the stream may still stop early
    if (reader.Channels() != wav.channels || reader.SampleRate() != wav.sampleRate)
        __builtin_trap();
    const std::size_t frames = wav.samples.size() / channels;
    if (static_cast<int64_t>(frames) > reader.Frames()) __builtin_trap();

    // Streamed in pieces, the sound is the one loaded, frame for frame.
    std::vector<int16_t> piece(1024 * channels);
    std::size_t at = 0;
    while (at < frames) {
        const std::size_t want = std::min<std::size_t>(1024, frames - at);
        const std::size_t got = reader.Read(piece.data(), want, false);
        if (got == 0 || got > want) __builtin_trap();
        if (!std::equal(piece.begin(), piece.begin() + got * channels,
                        wav.samples.begin() + at * channels))
            __builtin_trap();
        at += got;
    }
    // A looping read past the end starts again at the first frame.
    const std::size_t head = std::min<std::size_t>(frames, 64);
    std::vector<int16_t> first(head * channels);
    if (reader.Read(first.data(), head, true) != head) __builtin_trap();
    if (!std::equal(first.begin(), first.end(), wav.samples.begin())) __builtin_trap();
    return 0;
}
