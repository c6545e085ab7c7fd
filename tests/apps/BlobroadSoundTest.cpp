// What a player hears in a headless run, from the samples --audio-out writes and the sound
// requests in the trace: the home music from the Home mode on, the button sound at a press, the
// settings panel's music switch fading the music out over 0.8 s (and keeping it off at the next
// start), a mix that never clips, and the sounds of a play: its props, its win and its fall.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/BlobroadRunFixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Rms;

// Opens the settings panel at 2.5 s (the gear) and switches the music off at 3.5 s; the positions
// are the 540 x 960 ones of docs/screens.md.
constexpr const char* kMuteScript =
    "2.5 down 0.8933 0.9115\n"
    "2.55 up\n"
    "3.5 down 0.740 0.5825\n"
    "3.55 up\n";

class BlobroadSoundTest : public testsupport::BlobroadRunFixture {
protected:
    std::vector<int16_t> pcm;
    double homeAt = -1;

    // A 12 s headless run of `script` writing its sound; fills `pcm` and `homeAt`.
    void RunScript(const std::string& script) {
        const std::string wav = (dir / "out.wav").string();
        const std::string trace = (dir / "trace.jsonl").string();
        const auto r = Run("--headless --seconds 12 --input '" + Write("tap.txt", script).string() +
                           "' --audio-out '" + wav + "' --trace '" + trace + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        engine::WavData data;
        std::string reason;
        ASSERT_TRUE(engine::ReadWavFile(wav, &data, &reason)) << reason;
        ASSERT_EQ(data.channels, 2);
        pcm = std::move(data.samples);
        homeAt = -1;
        for (const auto& e : ReadTrace(trace))
            if (e.value("ev", "") == "mode" && e.value("to", "") == "Home" && homeAt < 0)
                homeAt = e.value("rt", -1.0);
        ASSERT_GT(homeAt, 0) << "no Home mode in the trace";
        ASSERT_LT(homeAt, 2.0);  // the press at 2.5 s lands on a faded-in home screen
    }
    // Level over real seconds [from, to).
    double Level(double from, double to) const {
        return Rms(pcm, std::size_t(from * 48000), std::size_t(to * 48000));
    }
};

TEST_F(BlobroadSoundTest, HomeMusicAButtonPressAndTheMusicSwitchAreHeardWithoutClipping) {
    RunScript(kMuteScript);
    ASSERT_NEAR(double(pcm.size()) / 2 / 48000, 12.0, 0.02);

    // Silence on the title; the home music from Home on (after its 0.5 s fade-in).
    EXPECT_LT(Level(0.1, homeAt - 0.05), 0.001);
    const double music = Level(homeAt + 0.55, 2.45);
    EXPECT_GT(music, 0.02);

    // The button sound within 50 ms of the press: well above the music around it.
    EXPECT_GT(Level(2.5, 2.55), 2.0 * music);

    // The switch (clicked at 3.55 s) fades the music out over 0.8 s, in-cubic: still nearly
    // full 0.1 s in, about -14 dB at 0.45 s, and silent from 0.8 s on.
    const double before = Level(3.3, 3.45);
    EXPECT_NEAR(before / music, 1.0, 0.25);
    EXPECT_GT(Level(3.65, 3.75), 0.7 * before);
    const double midway = Level(3.95, 4.05);
    EXPECT_LT(midway, 0.4 * before);
    EXPECT_GT(midway, 0.05 * before);
    EXPECT_LT(Level(4.4, 12.0), 0.01 * before);

    // Nothing clips: every sample stays under full scale, with the limiter's headroom.
    EXPECT_LT(testsupport::Peak(pcm, 0, pcm.size() / 2), 30000);
}

// Every sound category a run asks for, and whether each request had a clip to play.
struct Requests {
    std::set<std::string> heard, silent;
};
Requests SoundRequests(const std::vector<nlohmann::json>& trace) {
    Requests r;
    for (const auto& e : trace)
        if (e.value("ev", "") == "sound")
            (e.value("played", false) ? r.heard : r.silent).insert(e.value("category", ""));
    return r;
}

TEST_F(BlobroadSoundTest, ThreeAutoplayedPlaysSoundTheirPropsAndTheirWins) {
    const fs::path trace = dir / "plays.jsonl";
    const auto r =
        Run("--headless --autoplay --plays 3 --seconds 300 --trace '" + trace.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Requests sounds = SoundRequests(ReadTrace(trace));
    EXPECT_TRUE(sounds.silent.empty()) << "asked for without a clip: " << *sounds.silent.begin();
    for (const char* category :
         {"Bgm1", "Bgm2", "EffectHop", "EffectGateBurst", "EffectFoodRain", "EffectCoinPickup",
          "EffectShot", "EffectHitBoard", "EffectBulletTime", "EffectSuccess", "StingSuccess",
          "EffectScoreTick"})
        EXPECT_TRUE(sounds.heard.count(category)) << category;
}

TEST_F(BlobroadSoundTest, AFallIntoADropZoneSoundsItsBurstAndTheFailSting) {
    const fs::path levels = dir / "levels";
    fs::create_directories(levels);
    std::ofstream(levels / "level1.json") << R"({
      "road": [{"type": "straight", "length": 8}, {"type": "gap", "length": 12},
               {"type": "straight", "length": 10}],
      "hole": {"position": [0, -2.8, 32], "size": [3.5, 2, 3]},
      "drops": [{"position": [0, -6, 14], "size": [40, 2, 60]}],
      "forceZones": []
    })";
    const fs::path trace = dir / "fall.jsonl";
    const std::string wav = (dir / "fall.wav").string();
    const auto r = Run("--headless --seconds 20 --levels-dir '" + levels.string() + "' --input '" +
                       Write("tap.txt", "3.0 down 0.5 0.5\n3.05 up\n").string() + "' --trace '" +
                       trace.string() + "' --audio-out '" + wav + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto lines = ReadTrace(trace);
    const Requests sounds = SoundRequests(lines);
    for (const char* category : {"EffectPop", "EffectFail", "StingFail"})
        EXPECT_TRUE(sounds.heard.count(category)) << category;
    double failAt = -1;
    for (const auto& e : lines)
        if (e.value("ev", "") == "mode" && e.value("to", "") == "EndFail")
            failAt = e.value("rt", 0.0);
    ASSERT_GT(failAt, 3.0);
    engine::WavData data;
    std::string reason;
    ASSERT_TRUE(engine::ReadWavFile(wav, &data, &reason)) << reason;
    pcm = std::move(data.samples);
    // The burst and the sting over the play music's fade-out, then the sting alone.
    EXPECT_GT(Level(failAt, failAt + 0.3), 2.0 * Level(failAt - 1.0, failAt - 0.5));
    EXPECT_GT(Level(failAt + 0.6, failAt + 1.4), 0.01);
}

TEST_F(BlobroadSoundTest, MusicSwitchedOffStaysSilentAtTheNextStart) {
    RunScript(kMuteScript);
    RunScript("2.5 down 0.8933 0.9115\n2.55 up\n");  // the same data folder: music stored off
    EXPECT_LT(Level(homeAt, 2.45), 0.001);
    EXPECT_GT(Level(2.5, 2.55), 0.02);  // the effects still sound
}

}  // namespace
