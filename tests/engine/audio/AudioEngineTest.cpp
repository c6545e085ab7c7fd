// Sources played through a loopback device: the samples it renders frame by frame are what a
// listener would hear (and what --audio-out writes).
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using engine::AudioEngine;
using engine::AudioGroup;
using engine::AudioSource;
using testsupport::Peak;
using testsupport::Rms;
using testsupport::Tone;

// Sources play through an engine opened on a loopback device, and the tests measure the samples it
// hands to an output callback. The fixture collects that output in one interleaved stereo buffer,
// and advancing the engine by game frames of 1/60 s is what makes it grow. A position in the
// buffer therefore stands for a moment of game time, and each test picks windows before, during
// and after a change. The last tests use an engine without a device, or one destroyed before its
// source.
constexpr double kFrame = 1.0 / 60.0;
constexpr std::size_t kFrameSamples = 800;  // 48000 / 60

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        ASSERT_TRUE(audio.OpenLoopback(&reason)) << reason;
        // The frames are interleaved stereo, so each one adds two values to the buffer.
        audio.SetOutput([this](const int16_t* samples, std::size_t frames) {
            pcm.insert(pcm.end(), samples, samples + 2 * frames);
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            audio.Update(kFrame);
    }
    // Counts what the buffer holds now, so it restarts after `pcm.clear()`, unlike the engine's
    // own count.
    std::size_t RenderedFrames() const { return pcm.size() / 2; }

    std::vector<int16_t> pcm;  // before audio: the output writes here until the engine goes
    AudioEngine audio;
};

TEST_F(AudioEngineTest, AClipSoundsWhileItPlaysAndTheRestIsSilence) {
    AudioSource source(audio);
    source.SetClip(Tone(0.25));  // 12000 frames: 15 game frames
    // Ten silent frames first, so the test can also see that the sound starts at sample 8000 and
    // not earlier.
    Frames(10);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Frames(10);
    EXPECT_TRUE(source.IsPlaying());
    Frames(40);
    EXPECT_FALSE(source.IsPlaying());

    ASSERT_EQ(RenderedFrames(), 60 * kFrameSamples);  // game time x 48000
    const std::size_t start = 10 * kFrameSamples, end = start + 12000;
    EXPECT_EQ(Peak(pcm, 0, start), 0);
    // A sine of peak 0.5 has an RMS of about 0.35, so 0.15 is a loose lower bound. The 64-frame
    // margins keep the clip's edges out of the measure.
    EXPECT_GT(Rms(pcm, start + 64, end - 64), 0.15);
    EXPECT_EQ(Peak(pcm, end + 64, RenderedFrames()), 0);
    // Both channels carry a mono clip.
    int left = 0, right = 0;
    for (std::size_t i = start; i < end; ++i) {
        left = std::max(left, std::abs(int(pcm[2 * i])));
        right = std::max(right, std::abs(int(pcm[2 * i + 1])));
    }
    EXPECT_GT(left, 4000);
    EXPECT_GT(right, 4000);
}

TEST_F(AudioEngineTest, AFrameOfAnyLengthRendersItsTimeOfSamples) {
    // The last delta is 333.33 samples long. The total of 7533.33 is rounded once, to 7533, so
    // fractions must not be lost or added frame by frame.
    for (double delta : {1.0 / 60, 1.0 / 30, 0.1, 1.0 / 144})
        audio.Update(delta);
    EXPECT_EQ(RenderedFrames(),
              std::size_t(std::lround((1.0 / 60 + 1.0 / 30 + 0.1 + 1.0 / 144) * 48000)));
    EXPECT_EQ(audio.RenderedFrames(), int64_t(RenderedFrames()));
}

// The same tone, its group at a level in decibels, against the group at 0 dB.
struct GroupLevelCase {
    // The mixer's name for the level; it must belong to the `group` beside it, or the source would
    // not change.
    const char* parameter;
    AudioGroup group;
    float db;
    // The expected gain, 10^(db / 20): -6 dB gives 0.501 and -20 dB gives 0.1. At -80 dB it is
    // 0.0001, which counts as 0 here.
    double ratio;
};

class AudioGroupLevelTest : public AudioEngineTest,
                            public ::testing::WithParamInterface<GroupLevelCase> {};

TEST_P(AudioGroupLevelTest, TheGroupsLevelScalesItsSources) {
    const GroupLevelCase c = GetParam();
    AudioSource source(audio, c.group);
    source.SetClip(Tone(0.5));
    source.Play();
    // The tone lasts 24000 samples, exactly these 30 frames, so the first playing is over before
    // the second begins.
    Frames(30);
    const double reference = Rms(pcm, 1000, 23000);
    ASSERT_GT(reference, 0.1);

    ASSERT_TRUE(audio.Mixer().SetFloat(c.parameter, c.db));
    float read = 0;
    ASSERT_TRUE(audio.Mixer().GetFloat(c.parameter, &read));
    EXPECT_FLOAT_EQ(read, c.db);
    // Emptying the buffer puts the second playing at index 0, so the same window measures both.
    pcm.clear();
    source.Play();
    Frames(30);
    // Dividing by the reference cancels the tone's own level. The fixed 0.01 keeps some tolerance
    // when the ratio is 0, where a relative one would vanish.
    EXPECT_NEAR(Rms(pcm, 1000, 23000) / reference, c.ratio, 0.01 + c.ratio * 0.02);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, AudioGroupLevelTest,
    ::testing::Values(GroupLevelCase{"sfxVolume", AudioGroup::Effects, -6.0f, 0.501},
                      GroupLevelCase{"sfxVolume", AudioGroup::Effects, -20.0f, 0.1},
                      GroupLevelCase{"musicVolume", AudioGroup::Music, -6.0f, 0.501},
                      GroupLevelCase{"musicVolume", AudioGroup::Music, -80.0f, 0.0},
                      GroupLevelCase{"musicVolume", AudioGroup::Music, 0.0f, 1.0}));

TEST_F(AudioEngineTest, AGroupsLevelLeavesTheOtherGroupAlone) {
    AudioSource music(audio, AudioGroup::Music);
    music.SetClip(Tone(2.0));
    audio.Mixer().SetFloat("sfxVolume", -80);
    music.Play();
    Frames(30);
    EXPECT_GT(Rms(pcm, 1000, 23000), 0.15);
}

TEST_F(AudioEngineTest, VolumeAndAGroupChangeWhilePlayingTakeEffectAtOnce) {
    AudioSource source(audio);
    source.SetClip(Tone(2.0));
    source.Play();
    Frames(30);
    const double full = Rms(pcm, 1000, 23000);
    source.SetVolume(0.5f);
    Frames(30);
    // The second 30 frames fill samples 24000 to 48000; the window starts 1000 after the change.
    // The tone lasts 96000 samples, so it cannot run out during the test.
    EXPECT_NEAR(Rms(pcm, 25000, 47000) / full, 0.5, 0.02);
    source.SetGroup(AudioGroup::Music);
    audio.Mixer().SetFloat("musicVolume", -80);
    Frames(30);
    EXPECT_EQ(Peak(pcm, 49000, 72000), 0);
}

TEST_F(AudioEngineTest, ALoopingSourceKeepsPlayingUntilStopped) {
    AudioSource looping(audio);
    looping.SetClip(Tone(0.1));
    looping.SetLoop(true);
    looping.Play();
    // 120 frames are 2 s, twenty times the clip's length, so sound at the end can come only from
    // looping.
    Frames(120);
    EXPECT_TRUE(looping.IsPlaying());
    EXPECT_GT(Rms(pcm, 96000 - 24000, 96000), 0.15);  // the last half second still sounds

    looping.Stop();
    EXPECT_FALSE(looping.IsPlaying());
    pcm.clear();
    Frames(10);
    EXPECT_EQ(Peak(pcm, 0, RenderedFrames()), 0);
}

TEST_F(AudioEngineTest, PitchTwoPlaysTheClipInHalfTheTime) {
    AudioSource source(audio);
    source.SetClip(Tone(0.5));
    source.SetPitch(2.0f);
    source.Play();
    Frames(60);
    // At double pitch the 0.5 s clip lasts 12000 samples. The silence check below starts 200 later
    // to leave room for the end of the sound.
    EXPECT_GT(Rms(pcm, 1000, 11000), 0.15);
    EXPECT_EQ(Peak(pcm, 12000 + 200, RenderedFrames()), 0);
}

TEST_F(AudioEngineTest, ASnapshotTransitionMovesTheGroupsOverItsTime) {
    engine::AudioMixer& mixer = audio.Mixer();
    // The first level is the music's and the second the effects', as the reads below confirm.
    mixer.AddSnapshot("quiet", {-40.0f, -10.0f});
    AudioSource music(audio, AudioGroup::Music);
    music.SetClip(Tone(2.0));
    music.Play();
    ASSERT_TRUE(mixer.TransitionTo("quiet", 1.0f));
    // Half of the one-second transition. The levels move linearly in decibels from 0, so they
    // stand at -20 and -5.
    Frames(30);
    float db = 0;
    mixer.GetFloat("musicVolume", &db);
    EXPECT_NEAR(db, -20.0f, 0.01f);
    mixer.GetFloat("sfxVolume", &db);
    EXPECT_NEAR(db, -5.0f, 0.01f);
    // 70 frames in total, past the transition's end at frame 60.
    Frames(40);
    EXPECT_FALSE(mixer.InTransition());
    EXPECT_FLOAT_EQ(mixer.GroupDecibels(AudioGroup::Music), -40.0f);
    // The music fades: 0 dB at the start, -40 dB (1/100) past the end of the transition.
    EXPECT_LT(Rms(pcm, 60 * 800, 70 * 800) / Rms(pcm, 0, 10 * 800), 0.02);

    engine::LogCapture log;
    EXPECT_FALSE(mixer.TransitionTo("loud", 1.0f));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'loud'"), 1);
}

TEST_F(AudioEngineTest, ATweenOnAnExposedParameterFadesTheMusicOut) {
    engine::AudioMixer& mixer = audio.Mixer();
    engine::TweenEngine tweens;
    // The tween reads and writes the level through the mixer's named parameter, as a game script
    // would, with no direct link to the source.
    tweens.To(
        [&mixer] {
            float db = 0;
            mixer.GetFloat("musicVolume", &db);
            return db;
        },
        [&mixer](float db) { mixer.SetFloat("musicVolume", db); }, engine::AudioMixer::kSilentDb,
        0.5f);
    AudioSource music(audio, AudioGroup::Music);
    music.SetClip(Tone(2.0));
    music.Play();
    for (int i = 0; i < 60; ++i) {
        // The tween moves first, so each audio frame is rendered at the level for that frame.
        tweens.Update(float(kFrame), float(kFrame));
        audio.Update(kFrame);
    }
    EXPECT_GT(Rms(pcm, 0, kFrameSamples), 0.1);
    // The fade ends with frame 30; one more frame is left as margin.
    EXPECT_EQ(Peak(pcm, 31 * kFrameSamples, RenderedFrames()), 0);
    EXPECT_TRUE(music.IsPlaying());  // silent, not stopped
}

TEST(AudioWithoutDeviceTest, SourcesAcceptEveryCallAndNothingPlays) {
    AudioEngine audio;
    int outputs = 0;
    audio.SetOutput([&](const int16_t*, std::size_t) { ++outputs; });
    AudioSource source(audio);
    source.SetClip(Tone(0.1));
    source.SetLoop(true);
    source.Play();
    // With no device open, the update renders nothing and the callback is not called.
    audio.Update(kFrame);
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(outputs, 0);
}

TEST(AudioWithoutDeviceTest, ASourceOutlivingItsEngineFallsSilent) {
    auto audio = std::make_unique<AudioEngine>();
    std::string reason;
    ASSERT_TRUE(audio->OpenLoopback(&reason)) << reason;
    AudioSource source(*audio);
    source.SetClip(Tone(0.1));
    source.Play();
    // Destroys the engine while the source still refers to it. The source must then report silence
    // and accept another Play without reaching the old engine.
    audio.reset();
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
