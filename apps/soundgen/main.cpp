// blobroad_soundgen: synthesizes every sound the game ships into OUT_DIR/<Name>.wav (16-bit mono;
// effects at 48 kHz, music at 32 kHz). The same run gives the same bytes, so content/sounds is
// exactly what `make sounds` writes.
#include <cstdio>
#include <filesystem>
#include <string>

#include "apps/soundgen/Effects.h"
#include "apps/soundgen/Music.h"
#include "engine/audio/WavWriter.h"

namespace {

// Builds every clip in memory, then writes them one at a time to the output directory, effects
// before music. WriteClip converts one clip to 16-bit samples and returns false with `error` for
// main to print; a clip counts as written only once Close succeeds.
bool WriteClip(const soundgen::Clip& clip, const std::filesystem::path& dir, std::string* error) {
    const std::vector<int16_t> pcm = soundgen::ToPcm(clip.samples);
    engine::WavWriter writer;
    if (!writer.Open((dir / (clip.name + ".wav")).string(), 1, clip.rate, error)) return false;
    writer.Write(pcm.data(), pcm.size());
    return writer.Close(error);
}

}  // namespace

int main(int argc, char** argv) {
    // A leading dash is refused so that an option such as `--help` prints the usage instead of
    // creating a directory of that name.
    if (argc != 2 || std::string(argv[1]).starts_with("-")) {
        std::fprintf(stderr, "usage: blobroad_soundgen OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // A directory that already exists is no error here.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "blobroad_soundgen: cannot create %s: %s\n", dir.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    std::vector<soundgen::Clip> clips = soundgen::MakeEffects();
    for (soundgen::Clip& c : soundgen::MakeMusic())
        clips.push_back(std::move(c));
    double seconds = 0;
    for (const soundgen::Clip& clip : clips) {
        std::string error;
        // The first failure ends the run, leaving the files written before it in place.
        if (!WriteClip(clip, dir, &error)) {
            std::fprintf(stderr, "blobroad_soundgen: %s\n", error.c_str());
            return 1;
        }
        // One channel, so samples over rate is the length: 24000 at 48000 Hz give 0.5 s, the cast
        // keeping the fraction.
        const double s = double(clip.samples.size()) / clip.rate;
        seconds += s;
        std::printf("%-24s %6.3f s\n", clip.name.c_str(), s);
    }
    std::printf("%zu clips, %.1f s, in %s\n", clips.size(), seconds, dir.string().c_str());
    return 0;
}
