// blobroad_soundgen: the same bytes every run, every clip at about -3 dBFS starting and ending at
// zero, soft body sounds and bright rewards, one clip per sound category, and content/sounds
// exactly what it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <string>

#include "engine/audio/WavFile.h"
#include "game/ui/SoundCategory.h"
#include "tests/support/BlobroadRunFixture.h"

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;  // file name -> bytes

// The tests share one path: Generate runs the generator into its own subfolder of the fixture's
// `dir`, and ReadFolder turns a folder into a map of file name to raw bytes, so two sets of clips
// can be compared without parsing them.
class SoundgenTest : public testsupport::BlobroadRunFixture {
protected:
    // Runs the generator into dir/NAME and reads every file it wrote.
    Files Generate(const std::string& name) {
        const fs::path out = dir / name;
        const auto r = testsupport::RunCommand("'" + std::string(BLOBROAD_SOUNDGEN_EXE) + "' '" +
                                               out.string() + "' 2>&1");
        // EXPECT, not ASSERT: a gtest ASSERT returns nothing and cannot be used in a function that
        // returns a value. After a failed run the folder is still read, and directory_iterator
        // throws if it does not exist.
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return ReadFolder(out);
    }
    static Files ReadFolder(const fs::path& folder) {
        Files files;
        for (const auto& e : fs::directory_iterator(folder)) {
            if (e.path().extension() != ".wav") continue;
            std::ifstream in(e.path(), std::ios::binary);
            files[e.path().filename().string()] =
                std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }
};

TEST_F(SoundgenTest, TwoRunsWriteTheSameBytes) {
    const Files a = Generate("a");
    const Files b = Generate("b");
    // Two empty maps would agree on everything below, so a generator that wrote nothing must fail
    // here.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        ASSERT_TRUE(b.count(name)) << name;
        // Compared inside EXPECT_TRUE so that a mismatch prints the name and not both files'
        // binary contents.
        EXPECT_TRUE(bytes == b.at(name)) << name << " differs between two runs";
    }
}

TEST_F(SoundgenTest, EveryClipPeaksNearMinus3DbfsAndStartsAndEndsAtZero) {
    const Files files = Generate("out");
    ASSERT_GT(files.size(), 40u);
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        engine::WavData wav;
        std::string reason;
        ASSERT_TRUE(engine::ParseWav({bytes.begin(), bytes.end()}, &wav, &reason)) << reason;
        ASSERT_EQ(wav.channels, 1);
        ASSERT_GT(wav.samples.size(), 100u);
        int peak = 0;
        for (int16_t s : wav.samples)
            peak = std::max(peak, std::abs(int(s)));
        // Relative to 16-bit full scale: a peak of 23198 gives 20 * log10(0.708), about -3.0 dB. A
        // silent clip gives minus infinity and fails the lower bound.
        const double db = 20 * std::log10(peak / 32768.0);
        EXPECT_GE(db, -4.0);
        EXPECT_LE(db, -2.0);
        EXPECT_LT(std::abs(int(wav.samples.front())), 328);  // 1% of full scale
        EXPECT_LT(std::abs(int(wav.samples.back())), 328);
    }
}

// The body's sounds are soft and low, the rewards bright: each clip's RMS frequency (the square
// root of its spectrum's second moment, from the level of its sample-to-sample differences).
TEST_F(SoundgenTest, TheBodysSoundsAreSoftAndTheRewardsBright) {
    const Files files = Generate("out");
    const struct {
        const char* clip;
        double lowHz, highHz;
    } cases[] = {
        {"EffectPop", 300, 1000},        {"EffectSquish", 300, 1000},
        {"EffectHop", 300, 1000},        {"EffectCoinPickup", 1500, 4000},
        {"EffectGetItem", 1500, 4000},   {"EffectScoreTick", 1500, 4000},
        {"EffectShortCoin", 1500, 4000}, {"EffectGetCoin", 1500, 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        // at() throws for a clip the generator did not write, which fails the test.
        const std::string& bytes = files.at(std::string(c.clip) + ".wav");
        engine::WavData wav;
        std::string reason;
        ASSERT_TRUE(engine::ParseWav({bytes.begin(), bytes.end()}, &wav, &reason)) << reason;
        double level = 0, change = 0;
        for (std::size_t i = 1; i < wav.samples.size(); ++i) {
            const double d = double(wav.samples[i]) - wav.samples[i - 1];
            level += double(wav.samples[i]) * wav.samples[i];
            change += d * d;
        }
        // For a sine of frequency f the differences have 2 * sin(pi * f / rate) times the RMS of
        // the samples; this solves that for f. With change / level = 0.01 at 44100 Hz: asin(0.05)
        // * 44100 / pi, about 702 Hz. A silent clip gives NaN, which fails both bounds.
        const double hz =
            wav.sampleRate / std::numbers::pi * std::asin(std::sqrt(change / level) / 2);
        EXPECT_GE(hz, c.lowHz);
        EXPECT_LE(hz, c.highHz);
    }
}

TEST_F(SoundgenTest, EverySoundCategoryHasAClip) {
    const Files files = Generate("out");
    // The enum cannot be enumerated, so values are tried by number; a category numbered 1000 or
    // higher would go unchecked.
    for (int value = 0; value < 1000; ++value) {
        const std::string name = game::SoundCategoryName(game::SoundCategory(value));
        if (name == std::to_string(value)) continue;  // no such category
        EXPECT_TRUE(files.count(name + ".wav")) << name;
    }
}

TEST_F(SoundgenTest, TheCommittedSoundsAreWhatTheGeneratorWrites) {
    const Files made = Generate("out");
    const Files committed = ReadFolder(fs::path(BLOBROAD_SOURCE_DIR) / "content" / "sounds");
    for (const auto& [name, bytes] : made) {
        // ASSERT, because at() on the next line would throw for a missing name.
        ASSERT_TRUE(committed.count(name)) << name << " is missing: run `make sounds`";
        EXPECT_TRUE(bytes == committed.at(name)) << name << " is stale: run `make sounds`";
    }
    // The other direction: a clip left in content/sounds after the generator stopped making it.
    for (const auto& [name, bytes] : committed)
        EXPECT_TRUE(made.count(name)) << name << " is not made by blobroad_soundgen";
}

TEST_F(SoundgenTest, WithoutAFolderItSaysHowToRunIt) {
    // The streams are merged, so the usage text is found whichever one it is printed on.
    const auto r = testsupport::RunCommand("'" + std::string(BLOBROAD_SOUNDGEN_EXE) + "' 2>&1");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("usage: blobroad_soundgen OUT_DIR"), std::string::npos) << r.output;
}

}  // namespace
