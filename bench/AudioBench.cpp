// Audio frame cost: the audio engine's per-frame update with 8 sources playing on a loopback
// device, which mixes and renders the frame's 800 samples (1/60 s at 48 kHz) on the calling
// thread, with heap allocations per frame (the goal is zero). "Fading" moves a group's level every
// frame, so every source's gain is set again each frame as well. The two music loops stream from
// the shipped files (content/sounds), refilled from disk as they play. Also the reading of the
// game's sound catalogue at start-up.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "game/ui/SoundCatalogue.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::shared_ptr<const engine::AudioClip> Tone(double seconds, double hz, int channels) {
    const std::size_t frames = std::size_t(seconds * 48000);
    std::vector<int16_t> samples(frames * channels);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            int16_t(8000 * std::sin(2 * std::numbers::pi * hz * double(i / channels) / 48000));
    return engine::AudioClip::FromSamples("tone", std::move(samples), channels, 48000);
}

void AudioUpdate8Sources(benchmark::State& state, bool fading) {
    engine::AudioEngine audio;
    std::string reason;
    if (!audio.OpenLoopback(&reason)) {
        state.SkipWithError(reason.c_str());
        return;
    }
    int64_t written = 0;
    audio.SetOutput([&written](const int16_t*, std::size_t frames) { written += int64_t(frames); });
    // Two streamed music loops and six mono effects at different pitches, all looping so all 8
    // play for the whole run.
    const std::string sounds = BLOBROAD_SOURCE_DIR "/content/sounds/";
    std::vector<std::unique_ptr<engine::AudioSource>> sources;
    for (int i = 0; i < 8; ++i) {
        const bool music = i < 2;
        auto s = std::make_unique<engine::AudioSource>(
            audio, music ? engine::AudioGroup::Music : engine::AudioGroup::Effects);
        auto clip = music ? engine::AudioClip::Stream(sounds + (i == 0 ? "Bgm1.wav" : "Bgm2.wav"))
                          : Tone(0.5, 220.0 + 55.0 * i, 1);
        if (!clip) {
            state.SkipWithError("the shipped music is missing");
            return;
        }
        s->SetClip(clip);
        s->SetLoop(true);
        s->SetPitch(music ? 1.0f : 0.8f + 0.1f * float(i));
        s->SetVolume(0.5f);
        s->Play();
        sources.push_back(std::move(s));
    }
    audio.Update(kFrame);  // warm-up frame
    int frame = 0;
    const bench::AllocationCount before = bench::Allocations();
    for (auto _ : state) {
        if (fading) audio.Mixer().SetFloat("sfxVolume", -float(frame % 40));
        audio.Update(kFrame);
        ++frame;
    }
    bench::ReportAllocations(state, before);
    int playing = 0;
    for (const auto& s : sources)
        playing += s->IsPlaying() ? 1 : 0;
    state.counters["playing"] = playing;
    state.counters["samples/frame"] = double(written) / double(frame + 1);
}

void BM_AudioUpdate8Sources(benchmark::State& state) {
    AudioUpdate8Sources(state, false);
}
void BM_AudioUpdate8SourcesFading(benchmark::State& state) {
    AudioUpdate8Sources(state, true);
}

}  // namespace

// The game's sound catalogue read while the game starts: the shipped effects decoded, the tunes
// opened for streaming.
void BM_SoundCatalogueLoad(benchmark::State& state) {
    for (auto _ : state) {
        game::SoundCatalogue catalogue =
            game::SoundCatalogue::Load(BLOBROAD_SOURCE_DIR "/content/sounds");
        benchmark::DoNotOptimize(catalogue);
    }
}

BENCHMARK(BM_AudioUpdate8Sources);
BENCHMARK(BM_AudioUpdate8SourcesFading);
BENCHMARK(BM_SoundCatalogueLoad)->Unit(benchmark::kMillisecond);
