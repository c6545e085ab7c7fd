/*
 * Plays generated tones through a sound manager in a headless game run and judges the result by
 * the rendered samples, the mixer levels in dB and the stored user record. SetUp builds the scene;
 * each test then starts sounds or flips switches and steps frames. One step renders a sixtieth of
 * a second, so a frame number counted from the end of SetUp picks the stretch of sound to measure.
 * An added or removed step therefore moves every later window in the same test.
 */
#include "game/ui/SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/data/JSONDataUser.h"
#include "game/data/User.h"
#include "game/ui/SoundSource.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/game/data/UserTestScene.h"
#include "tests/support/GameFixture.h"

namespace {

using game::SoundCategory;
using testsupport::Rms;
using testsupport::Tone;

constexpr std::size_t kFrameSamples = 800;  // 48000 / 60
const char* const kUserKey = "com.blobroad.game.user";

// The user record's scene with the sound manager on its own object, the catalogue made of tones,
// and the run's sound rendered through a loopback device into `pcm`.
class SoundManagerTest : public testsupport::GameFixture {
protected:
    std::vector<int16_t> pcm;
    testsupport::UserTestScene scene;
    game::SoundManager* sound = nullptr;
    engine::SceneObject* object = nullptr;
    // Keys written to the preference store since the end of SetUp, one entry per write, so a test
    // can tell a saved change from an unsaved one.
    std::vector<std::string> written;

    void SetUp() override {
        GameFixture::SetUp();
        std::string reason;
        ASSERT_TRUE(app->Audio().OpenLoopback(&reason)) << reason;
        app->Audio().SetOutput([this](const int16_t* samples, std::size_t frames) {
            // `frames` counts left and right pairs, so two values are copied for each.
            pcm.insert(pcm.end(), samples, samples + 2 * frames);
        });
        Load([&](engine::Application& a) {
            scene = testsupport::UserTestScene::Build(a);
            object = scene.object->CreateChild("SoundManager");
            sound = object->AddComponent<game::SoundManager>();
            sound->UI = {{SoundCategory::ButtonDown, Tone(0.25, 441, 0.3)},
                         {SoundCategory::ButtonUp, Tone(2.0, 660, 0.3)},
                         {SoundCategory::UIPopup, Tone(2.0, 550, 0.3)}};
            sound->Effect = {{SoundCategory::EffectScore, Tone(2.0, 330, 0.3)}};
            sound->Bgms = {{SoundCategory::Bgm1, Tone(0.5, 220, 0.5), true}};
        });
        StepFrames(1);
        // Listening starts after the first frame, and the sound rendered so far is dropped, so
        // `written` and frame 0 of `pcm` both begin with the test's own actions.
        Prefs().Written.Add([this](std::string_view key) { written.emplace_back(key); });
        pcm.clear();
    }

    // Rendered level of game frames [from, to) counted from the last pcm.clear().
    double Level(int from, int to) const {
        // Game frames become sample frames here: Level(16, 24) measures from 12800 to 19200.
        return Rms(pcm, std::size_t(from) * kFrameSamples, std::size_t(to) * kFrameSamples);
    }
    std::vector<std::string> ChildNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < object->ChildCount(); ++i)
            names.push_back(object->Child(i)->Name());
        return names;
    }
    float Db(const char* parameter) const {
        // A level no test expects, so one that was never filled in shows up as a wrong number.
        float db = 1234;
        EXPECT_TRUE(sound->Mixer->GetFloat(parameter, &db));
        return db;
    }
    game::JSONDataUser Stored() {
        std::string error;
        // Reads the saved JSON and not the live user object, so a switch changed only in memory
        // does not pass.
        auto record = game::JSONDataUser::FromJson(Prefs().GetString(kUserKey), kUserKey, &error);
        EXPECT_TRUE(record) << error;
        // EXPECT_TRUE does not end the function, so a default record is returned when parsing
        // fails.
        return record.value_or(game::JSONDataUser{});
    }
};

TEST_F(SoundManagerTest, TheSameCategoryReusesOneSourceAndRestartsIt) {
    engine::AudioSource* first = sound->Play(SoundCategory::ButtonDown);  // 0.25 s: 15 frames
    StepFrames(10);
    EXPECT_EQ(sound->Play(SoundCategory::ButtonDown), first);
    StepFrames(30);
    EXPECT_EQ(ChildNames(), std::vector<std::string>{"AudioSource 1"});
    // Restarted at frame 10, it sounds until frame 25 instead of 15.
    EXPECT_GT(Level(16, 24), 0.1);
    EXPECT_LT(Level(26, 40), 0.001);
}

TEST_F(SoundManagerTest, TwoCategoriesPlayingAtOnceGetTwoSourcesAndBothSound) {
    sound->Play(SoundCategory::ButtonUp);
    StepFrames(6);
    const double one = Level(1, 6);
    sound->Play(SoundCategory::UIPopup);
    StepFrames(6);
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"AudioSource 1", "AudioSource 2"}));
    EXPECT_GT(one, 0.1);
    // Tones of different frequency add in power, not in amplitude: two of level L give sqrt(L² +
    // L²), about 1.41 L.
    EXPECT_NEAR(Level(7, 12), one * std::sqrt(2.0), 0.03) << "two tones of equal level";
}

TEST_F(SoundManagerTest, ThePoolGrowsOnlyWhenEverySourcePlaysAndNamesTheManagerByItsChildren) {
    // No frame is stepped between these calls, so the earlier sounds are all still playing and
    // each new category needs another source.
    sound->Play(SoundCategory::ButtonDown);
    EXPECT_EQ(object->Name(), "SoundManager (1)");
    sound->Play(SoundCategory::ButtonUp);
    sound->Play(SoundCategory::UIPopup);
    EXPECT_EQ(object->Name(), "SoundManager (3)");
    sound->Play(SoundCategory::EffectScore);
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"AudioSource 1", "AudioSource 2",
                                                      "AudioSource 3", "AudioSource 4"}));
    EXPECT_EQ(object->Name(), "SoundManager (4)");
    EXPECT_EQ(sound->AudioSources.size(), 4u);

    // The short press sound has ended: its source takes the next new category, and none is added.
    StepFrames(20);
    engine::AudioSource* reused = sound->Play(SoundCategory::Bgm1);
    // Child 0 was made for ButtonDown, whose 0.25 s end after 15 frames; the three 2 s sounds
    // still run after 20, so only this source is free.
    EXPECT_EQ(reused, &object->Child(0)->GetComponent<game::SoundSource>()->Source());
    EXPECT_EQ(object->ChildCount(), 4);
    EXPECT_EQ(object->Name(), "SoundManager (4)");
}

TEST_F(SoundManagerTest, MusicPlaysOnTheMusicGroupAndEffectsOnTheEffectsGroup) {
    // Sets the group's level straight on the mixer, so the user's music switch is left out of this
    // test.
    sound->Mixer->SetFloat("musicVolume", -80);
    sound->Play(SoundCategory::Bgm1);
    StepFrames(6);
    EXPECT_LT(Level(0, 6), 0.001) << "music is silent with the music group down";
    sound->Play(SoundCategory::ButtonUp);
    StepFrames(6);
    EXPECT_GT(Level(7, 12), 0.1) << "the effects group is untouched";
    // The tune loops, as its catalogue entry says: it still plays after twice its length.
    StepFrames(60);
    // 72 frames (1.2 s) have passed since the tune began, and its clip is 0.5 s or 30 frames long.
    EXPECT_TRUE(sound->GetAudioSource(SoundCategory::Bgm1)->IsPlaying());
    EXPECT_TRUE(sound->GetAudioSource(SoundCategory::Bgm1)->Loop());
}

TEST_F(SoundManagerTest, ToggleSFXSavedFlipsTheStoredSwitchAndSilencesTheEffects) {
    sound->ToggleSFX(true);
    EXPECT_FALSE(Stored().isToggleSoundSFX);
    EXPECT_EQ(Db("sfxVolume"), -80);
    // The sound is started while its group is down and still runs: once the switch is on again it
    // is heard in frames 7 to 12 without another Play.
    sound->Play(SoundCategory::ButtonUp);
    StepFrames(6);
    EXPECT_LT(Level(1, 6), 0.001);

    sound->ToggleSFX(true);
    EXPECT_TRUE(Stored().isToggleSoundSFX);
    EXPECT_EQ(Db("sfxVolume"), 0);
    StepFrames(6);
    EXPECT_GT(Level(7, 12), 0.1);
    // One write for each of the two saved toggles.
    EXPECT_EQ(written.size(), 2u);
}

TEST_F(SoundManagerTest, TheUnsavedMuteWorksOnlyWithTheSwitchOnAndTwoCallsReturnTheLevel) {
    sound->Play(SoundCategory::ButtonUp);
    // With false only the mixer level moves: the switch stays on and nothing is written to the
    // store.
    sound->ToggleSFX(false);
    EXPECT_EQ(Db("sfxVolume"), -80);
    StepFrames(6);
    EXPECT_LT(Level(1, 6), 0.001) << "muted";
    sound->ToggleSFX(false);
    EXPECT_EQ(Db("sfxVolume"), 0);
    StepFrames(6);
    EXPECT_GT(Level(7, 12), 0.1) << "unmuted";
    EXPECT_TRUE(written.empty()) << "the mute is not saved";

    // With the switch off nothing changes, however often it is asked.
    sound->ToggleSFX(true);
    written.clear();
    for (int i = 0; i < 2; ++i) {
        // Asked twice because, with the switch on, a second call would bring the level back to 0.
        sound->ToggleSFX(false);
        EXPECT_EQ(Db("sfxVolume"), -80);
    }
    EXPECT_TRUE(written.empty());
    EXPECT_FALSE(Stored().isToggleSoundSFX);
}

TEST_F(SoundManagerTest, InitializeSetsBothLevelsAtOnceFromTheSwitches) {
    scene.user->SetIsToggleSoundSFX(false);
    scene.user->SetIsToggleSoundMusic(false);
    // The levels are read without stepping a frame, so Initialize has to set them itself; a fade
    // such as ToggleMusic's would not have moved yet.
    sound->Initialize();
    EXPECT_EQ(Db("sfxVolume"), -80);
    EXPECT_EQ(Db("musicVolume"), -80);
    scene.user->SetIsToggleSoundSFX(true);
    scene.user->SetIsToggleSoundMusic(true);
    sound->Initialize();
    EXPECT_EQ(Db("sfxVolume"), 0);
    EXPECT_EQ(Db("musicVolume"), 0);
}

TEST_F(SoundManagerTest, ToggleMusicFadesTheMusicGroupOverEightTenthsOfASecond) {
    sound->Play(SoundCategory::Bgm1);
    StepFrames(6);
    const double full = Level(1, 6);
    EXPECT_GT(full, 0.15);

    // Off: in-cubic from 0 dB to -80 dB, written to the mixer every frame.
    sound->ToggleMusic();
    EXPECT_FALSE(Stored().isToggleSoundMusic);
    std::vector<float> levels;
    // 48 frames are the 0.8 s of the fade. levels[i] is read after i + 1 steps, so index 11 is
    // 12/48 of the way and index 47 is the end.
    for (int i = 0; i < 48; ++i) {
        StepFrames(1);
        levels.push_back(Db("musicVolume"));
    }
    for (std::size_t i = 1; i < levels.size(); ++i)
        EXPECT_LE(levels[i], levels[i - 1]) << "frame " << i;
    // In-cubic hardly moves at first: -80 x 0.25^3 is only -1.25 dB.
    EXPECT_NEAR(levels[11], -80 * std::pow(0.25f, 3.0f), 0.5);  // a quarter of the way
    EXPECT_NEAR(levels[23], -10, 1.5);                          // half way: -80 x 0.5^3
    EXPECT_EQ(levels[47], -80);
    // The rendered music follows: about -10 dB (a third) half way, silence at the end.
    EXPECT_NEAR(Level(6 + 23, 6 + 24) / full, std::pow(10.0, -10 / 20.0), 0.06);
    EXPECT_LT(Level(6 + 47, 6 + 48), 0.001);

    // On again: out-cubic back to 0 dB, already well up a quarter of the way.
    sound->ToggleMusic();
    EXPECT_TRUE(Stored().isToggleSoundMusic);
    StepFrames(12);
    // Out-cubic leaves (1 - t)^3 of the distance: at t = 12/48 that is 0.42 of -80 dB, or -33.75
    // dB.
    EXPECT_NEAR(Db("musicVolume"), -80 * std::pow(0.75f, 3.0f), 2.0);
    StepFrames(36);
    EXPECT_EQ(Db("musicVolume"), 0);
}

TEST_F(SoundManagerTest, ChangingTheMusicCrossfadesTunesAndAStingPlaysOnce) {
    sound->Bgms.push_back({SoundCategory::Bgm2, Tone(0.5, 330, 0.5), true});
    sound->Bgms.push_back({SoundCategory::StingSuccess, Tone(0.3, 550, 0.5), false});
    sound->Awake();  // joins the catalogue again
    // Each tune's amplitude over the 0.1 s (6 frames) from `frame`.
    auto at = [this](int frame, double hz) {
        // A window of 0.1 s holds whole cycles of each tone, 22 at 220 Hz, 33 at 330 Hz and 55 at
        // 550 Hz, which lets them be told apart.
        return testsupport::Amplitude(pcm, std::size_t(frame) * kFrameSamples,
                                      std::size_t(frame + 6) * kFrameSamples, hz);
    };

    sound->ChangeTo(SoundCategory::Bgm1);
    StepFrames(42);
    const double level = at(36, 220);  // faded in
    EXPECT_GT(level, 0.1);
    EXPECT_LT(at(0, 220), 0.3 * level);
    sound->ChangeTo(SoundCategory::Bgm1);  // already playing: goes on without a dip
    StepFrames(6);
    EXPECT_NEAR(at(42, 220), level, 0.01);

    sound->ChangeTo(SoundCategory::Bgm2);
    StepFrames(42);
    // The second tune was asked for at frame 48 (42 + 6), so this window starts 0.2 s into the
    // crossfade.
    EXPECT_GT(at(48 + 12, 220), 0.2 * level);  // both sound while they cross
    EXPECT_GT(at(48 + 12, 330), 0.2 * level);
    EXPECT_LT(at(48 + 36, 220), 0.01);
    EXPECT_NEAR(at(48 + 36, 330), level, 0.01);
    EXPECT_EQ(sound->CurrentMusic(), SoundCategory::Bgm2);

    // The sting is music too, but plays once: after it (and the tune's fade-out) all is quiet.
    sound->ChangeTo(SoundCategory::StingSuccess);
    StepFrames(60);
    // The sting starts at frame 90 (48 + 42) and lasts 0.3 s, 18 frames, so frames 102 to 108 are
    // its last 0.1 s.
    EXPECT_GT(at(90 + 12, 550), 0.2 * level);
    EXPECT_LT(Level(90 + 42, 90 + 60), 0.001);
    // Silence alone could also come from a source faded down but still running, so each one is
    // asked whether it has stopped.
    for (const auto& pooled : sound->AudioSources)
        EXPECT_FALSE(pooled->Source().IsPlaying());
}

TEST_F(SoundManagerTest, ACategoryWithoutAClipLogsItsNameOnceAndPlaysNothing) {
    engine::LogCapture log;
    EXPECT_EQ(sound->Play(SoundCategory::EffectFail), nullptr);
    EXPECT_EQ(sound->Play(SoundCategory::EffectFail), nullptr);
    StepFrames(6);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Not Exist an AudioClip : EffectFail"), 1);
    // The missing clip is noticed before a source is added, so a failed request does not grow the
    // pool.
    EXPECT_EQ(object->ChildCount(), 0);
    EXPECT_LT(Level(0, 6), 0.001);
}

}  // namespace
