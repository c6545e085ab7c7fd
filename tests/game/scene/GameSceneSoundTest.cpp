// The whole game scene's sound: the catalogue read from the sounds folder, and the stored effects
// switch applied at start-up, heard through a loopback device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/WavWriter.h"
#include "engine/core/Scene.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/scene/GameScene.h"
#include "game/ui/SoundManager.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestScene.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kUserKey = "com.blobroad.game.user";

class GameSceneSoundTest : public testsupport::GameFixture {
protected:
    // The suffix is joined to the text of the path, so this is a sibling of the data folder and
    // not a folder inside it.
    fs::path sounds = dataDir.string() + "-sounds";
    // Interleaved 16-bit samples, two for each frame, appended for as long as the output runs.
    std::vector<int16_t> pcm;

    void SetUp() override {
        // The base goes first because OpenLoopback below needs its `app`.
        GameFixture::SetUp();
        fs::create_directories(sounds);
        // ButtonDown.wav: half a second of a 441 Hz tone.
        auto tone = testsupport::Tone(0.5);
        engine::WavWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Open((sounds / "ButtonDown.wav").string(), 1, 48000, &error)) << error;
        writer.Write(tone->Samples().data(), std::size_t(tone->Frames()));
        ASSERT_TRUE(writer.Close(&error)) << error;
        OpenLoopback();
    }
    // The run's sound goes to `pcm`.
    void OpenLoopback() {
        std::string error;
        ASSERT_TRUE(app->Audio().OpenLoopback(&error)) << error;
        app->Audio().SetOutput([this](const int16_t* samples, std::size_t frames) {
            pcm.insert(pcm.end(), samples, samples + 2 * frames);
        });
    }
    void TearDown() override {
        // The folder is removed last, after the base fixture's own teardown.
        GameFixture::TearDown();
        fs::remove_all(sounds);
    }
    game::SoundManager& Sound() {
        return Scene().FindObjectOfType<game::BaseApplication>(true)->Manager().Sound();
    }
};

TEST_F(GameSceneSoundTest, ThePressSoundPlaysFromTheFolderUnlessTheStoredEffectsSwitchIsOff) {
    for (const bool effectsOn : {true, false}) {
        SCOPED_TRACE(effectsOn ? "effects on" : "effects off");
        // Written before the load because the start-up is what applies the stored switch.
        Prefs().SetString(kUserKey, effectsOn ? R"({"isToggleSoundSFX": true})"
                                              : R"({"isToggleSoundSFX": false})");
        game::GameSceneOptions options = testsupport::ShippedScene();
        options.soundsDir = sounds.string();
        Load([options](engine::Application& a) { game::BuildGameScene(a, options); });
        StepSeconds(1);  // the start-up sets the effects level at 0.2 s
        ASSERT_EQ(Sound().UI.size(), 1u);
        // Drops what was heard during the start-up, so the level below measures the press alone.
        pcm.clear();
        Sound().Play(game::SoundCategory::ButtonDown);
        StepFrames(12);
        // 800 is 48000 / 60, one step's worth of frames at the tone file's rate, so the bounds
        // stand for one step and twelve.
        const double level = testsupport::Rms(pcm, 800, 12 * 800);
        if (effectsOn)
            EXPECT_GT(level, 0.15);
        else
            EXPECT_LT(level, 0.001);
        EXPECT_NE(Scene().Find("Manager/SoundManager (1)/AudioSource 1"), nullptr);

        // The next pass needs a fresh game, and the new run's audio needs its own loopback.
        NewRun();
        OpenLoopback();
    }
}

}  // namespace
