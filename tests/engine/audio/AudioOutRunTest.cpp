// A headless run with an audio output file: the WAV holds the run's game time of sound, rendered
// frame by frame, with a clip played through the run's audio engine where it played.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

namespace fs = std::filesystem;

// A whole headless application runs for a fixed number of frames, and the WAV file it leaves is
// read back and measured. The fixture supplies a temporary directory and the run options, which
// put the application's data there too. The sound test initialises, loads an empty scene setup,
// steps frames with a clip started part way, and reads the file after Finish. A second run without
// an output path checks that no device is opened.
class AudioOutRunTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() /
                   ("blobroad-audio-run-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    engine::ApplicationOptions Options(int64_t frames) {
        engine::ApplicationOptions o;
        o.headless = true;
        o.frames = frames;
        o.seed = 1;
        o.dataDir = (dir / "data").string();
        return o;
    }
};

TEST_F(AudioOutRunTest, TheFileHoldsTheRunsGameTimeWithTheClipWhereItPlayed) {
    engine::ApplicationOptions options = Options(90);
    options.audioOutPath = (dir / "run.wav").string();
    engine::Application app(options);
    std::string error;
    ASSERT_TRUE(app.Init(&error)) << error;
    EXPECT_TRUE(app.Audio().IsLoopback());
    app.Load([](engine::Application&) {});
    auto source = std::make_unique<engine::AudioSource>(app.Audio());
    source->SetClip(testsupport::Tone(0.5));  // frames 30 to 60 of the run
    // 30 frames of 800 samples put the clip's start at sample 24000, and its 0.5 s end at 48000.
    for (int i = 0; i < 30; ++i)
        app.StepFrame();
    source->Play();
    while (!app.Finished())
        app.StepFrame();
    // The source is released before the run is finished, while the application's audio engine is
    // still there.
    source.reset();
    const engine::RunSummary summary = app.Finish();
    EXPECT_TRUE(summary.Succeeded()) << summary.audioError;

    engine::WavData wav;
    std::string reason;
    ASSERT_TRUE(engine::ReadWavFile(options.audioOutPath, &wav, &reason)) << reason;
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sampleRate, 48000);
    ASSERT_EQ(wav.samples.size(), 2u * 90 * 800);  // 1.5 s
    EXPECT_EQ(testsupport::Peak(wav.samples, 0, 24000), 0);
    // The windows stay 100 samples inside the clip and start 100 after it, so its exact edges do
    // not matter.
    EXPECT_GT(testsupport::Rms(wav.samples, 24100, 47900), 0.15);
    EXPECT_EQ(testsupport::Peak(wav.samples, 48100, 72000), 0);
}

TEST_F(AudioOutRunTest, AHeadlessRunWithoutAnOutputFileOpensNoDevice) {
    engine::Application app(Options(2));
    std::string error;
    ASSERT_TRUE(app.Init(&error)) << error;
    EXPECT_FALSE(app.Audio().IsOpen());
}

}  // namespace
