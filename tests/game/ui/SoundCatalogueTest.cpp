/*
 * Checks how a folder of WAV files becomes a catalogue of sounds, using real files on disk. Each
 * test gets a folder of its own and starts a log capture before it loads, so that what loading
 * logs can be counted. The checks cover the group each file lands in, its loop flag, and what
 * comes of a file or folder that cannot be used.
 */
#include "game/ui/SoundCatalogue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using game::SoundCategory;

class SoundCatalogueTest : public ::testing::Test {
protected:
    // The process id and the test name keep test programs that run at the same time out of each
    // other's folders.
    fs::path dir = fs::temp_directory_path() /
                   ("blobroad-sounds-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // A 16-bit mono WAV of `frames` frames of silence.
    void Wav(const std::string& name, std::size_t frames) {
        engine::WavWriter writer;
        std::string error;
        // A failed ASSERT_TRUE returns only from this helper; the calling test goes on with the
        // failure recorded.
        ASSERT_TRUE(writer.Open((dir / name).string(), 1, 22050, &error)) << error;
        const std::vector<int16_t> samples(frames, 0);
        writer.Write(samples.data(), frames);
        ASSERT_TRUE(writer.Close(&error)) << error;
    }
};

TEST_F(SoundCatalogueTest, EachCategorysFileJoinsItsGroupAndOnlyMusicLoops) {
    Wav("ButtonDown.wav", 100);
    Wav("EffectScore.wav", 200);
    Wav("Bgm2.wav", 300);
    Wav("Idle.wav", 400);
    // A readable sound that ends up in none of the four groups, as the size checks below show.
    Wav("Unknown.wav", 10);
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(dir / "UIPopup.wav") << "not a sound";
    engine::LogCapture log;
    const game::SoundCatalogue c = game::SoundCatalogue::Load(dir);

    ASSERT_EQ(c.UI.size(), 1u);
    EXPECT_EQ(c.UI[0].category, SoundCategory::ButtonDown);
    EXPECT_EQ(c.UI[0].clip->Frames(), 100);
    EXPECT_FALSE(c.UI[0].loop);
    EXPECT_EQ(c.UI[0].pitch, 1.0f);
    ASSERT_EQ(c.Effect.size(), 1u);
    EXPECT_EQ(c.Effect[0].category, SoundCategory::EffectScore);
    EXPECT_FALSE(c.Effect[0].loop);
    ASSERT_EQ(c.Bgms.size(), 1u);
    EXPECT_EQ(c.Bgms[0].category, SoundCategory::Bgm2);
    EXPECT_TRUE(c.Bgms[0].loop);
    ASSERT_EQ(c.Idle.size(), 1u);
    EXPECT_TRUE(c.Idle[0].loop);
    // The broken file is said once, naming it, and left out.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, (dir / "UIPopup.wav").string()), 1);
}

TEST_F(SoundCatalogueTest, AMissingFolderIsSaidOnceAndGivesNoSounds) {
    engine::LogCapture log;
    const game::SoundCatalogue c = game::SoundCatalogue::Load(dir / "nowhere");
    EXPECT_TRUE(c.Idle.empty() && c.Bgms.empty() && c.UI.empty() && c.Effect.empty());
    EXPECT_EQ(log.Count("no folder " + (dir / "nowhere").string()), 1);
    EXPECT_EQ(log.Entries().size(), 1u);
}

}  // namespace
