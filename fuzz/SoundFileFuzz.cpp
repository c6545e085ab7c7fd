// libFuzzer target for the WAV reader: any input either reads as 16-bit PCM, mono or stereo, with
// whole frames, or is refused with a reason.
//
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
//     fuzz/WavFileFuzz.cpp engine/audio/WavFile.cpp -lfmt -o wav-file-fuzz
#include "engine/audio/WavFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    engine::WavData wav;
    std::string reason;
    if (!engine::ParseWav(bytes, &wav, &reason)) {
        if (reason.empty()) __builtin_trap();
        return 0;
    }
    if (wav.channels != 1 && wav.channels != 2) __builtin_trap();
    if (wav.samples.empty() || wav.samples.size() % wav.channels != 0) __builtin_trap();
    if (wav.samples.size() * 2 > size) __builtin_trap();
    return 0;
}
