// Streamed clips through a loopback device: a clip played from its file a piece at a time sounds
// exactly like the same clip decoded whole, loops without a seam, ends on its own, and stops.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundFileReader.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioSource;

constexpr double kFrame = 1.0 / 60.0;

class AudioStreamTest : public ::testing::Test {
protected:
    fs::path file = fs::temp_directory_path() /
                    ("blobroad-stream-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav");
    std::shared_ptr<const AudioClip> loaded, streamed;

    // A 0.7 s clip (several stream buffers long) of two tones, so a misplaced piece would show.
    void SetUp() override {
        auto a = testsupport::Tone(0.35, 441, 0.4), b = testsupport::Tone(0.35, 660, 0.4);
        std::vector<int16_t> samples = a->Samples();
        samples.insert(samples.end(), b->Samples().begin(), b->Samples().end());
        engine::WavWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Open(file.string(), 1, testsupport::kRate, &error)) << error;
        writer.Write(samples.data(), samples.size());
        ASSERT_TRUE(writer.Close(&error)) << error;
        loaded = AudioClip::Load(file.string());
        streamed = AudioClip::Stream(file.string());
        ASSERT_TRUE(loaded && streamed);
        ASSERT_TRUE(streamed->IsStreamed());
        ASSERT_TRUE(streamed->Samples().empty());
        ASSERT_EQ(streamed->Frames(), loaded->Frames());
    }
    void TearDown() override { fs::remove(file); }

    // What `clip` sounds like over `frames` game frames (looping or not), from a fresh device;
    // `stopAt` >= 0 stops it after that many frames.
    std::vector<int16_t> Render(const std::shared_ptr<const AudioClip>& clip, bool loop, int frames,
                                int stopAt = -1, bool* playingAtEnd = nullptr) {
        std::vector<int16_t> pcm;
        engine::AudioEngine audio;
        std::string reason;
        EXPECT_TRUE(audio.OpenLoopback(&reason)) << reason;
        audio.SetOutput(
            [&pcm](const int16_t* s, std::size_t n) { pcm.insert(pcm.end(), s, s + 2 * n); });
        AudioSource source(audio);
        source.SetClip(clip);
        source.SetLoop(loop);
        source.Play();
        for (int i = 0; i < frames; ++i) {
            if (i == stopAt) source.Stop();
            audio.Update(kFrame);
        }
        if (playingAtEnd) *playingAtEnd = source.IsPlaying();
        return pcm;
    }
};

TEST_F(AudioStreamTest, AStreamSoundsLikeTheWholeClipLoopedOrNot) {
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        bool wholePlaying = false, streamPlaying = false;
        const auto whole = Render(loaded, loop, 150, -1, &wholePlaying);  // 2.5 s
        const auto stream = Render(streamed, loop, 150, -1, &streamPlaying);
        ASSERT_EQ(stream.size(), whole.size());
        EXPECT_TRUE(stream == whole);
        EXPECT_EQ(streamPlaying, loop);
        EXPECT_EQ(wholePlaying, loop);
        // Looping, the last half second still sounds; once, it is silent after 0.7 s.
        const double tail = testsupport::Rms(stream, 2 * 48000, 150 * 800);
        if (loop)
            EXPECT_GT(tail, 0.1);
        else
            EXPECT_EQ(tail, 0);
    }
}

// G.721 ADPCM cannot seek: a looping stream of it starts again all the same.
TEST_F(AudioStreamTest, AStreamOfAnEncodingThatCannotSeekLoopsToo) {
    const std::string path = file.string() + ".g721.wav";
    SF_INFO info{};
    info.samplerate = testsupport::kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_G721_32;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(out) << sf_strerror(nullptr);
    sf_writef_short(out, loaded->Samples().data(), sf_count_t(loaded->Samples().size()));
    sf_close(out);
    const auto clip = AudioClip::Stream(path);
    ASSERT_TRUE(clip);

    bool playing = false;
    const auto pcm = Render(clip, true, 150, -1, &playing);  // 2.5 s of a 0.7 s clip
    EXPECT_TRUE(playing);
    EXPECT_GT(testsupport::Rms(pcm, 2 * 48000, 150 * 800), 0.1);

    // One read across the end: the frames after it are the first ones again.
    engine::SoundFileReader reader;
    std::string reason;
    ASSERT_TRUE(reader.Open(path, &reason)) << reason;
    const std::size_t frames = static_cast<std::size_t>(reader.Frames());
    std::vector<int16_t> once(frames), twice(frames + 100);
    ASSERT_EQ(reader.Read(once.data(), frames, false), frames);
    reader.Rewind();
    ASSERT_EQ(reader.Read(twice.data(), frames + 100, true), frames + 100);
    EXPECT_TRUE(std::equal(twice.begin() + frames, twice.end(), once.begin()));
    fs::remove(path);
}

TEST_F(AudioStreamTest, StopSilencesAStreamAtOnce) {
    bool playing = true;
    const auto pcm = Render(streamed, true, 60, 30, &playing);
    EXPECT_FALSE(playing);
    EXPECT_GT(testsupport::Rms(pcm, 0, 30 * 800), 0.1);
    EXPECT_EQ(testsupport::Peak(pcm, 30 * 800, 60 * 800), 0);
}

TEST_F(AudioStreamTest, AFileThatCannotBeReadIsOneWarningAndNoClip) {
    engine::LogCapture log;
    EXPECT_FALSE(AudioClip::Stream((file.string() + ".missing")));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, ".missing"), 1);
}

}  // namespace
