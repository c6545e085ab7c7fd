// --audio-out from the blobroad executable: a WAV of the run's game time, however fast the
// headless run goes; a file that cannot be written is an error naming it.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/WavFile.h"
#include "tests/support/BlobroadRunFixture.h"

namespace {

class BlobroadAudioOutTest : public testsupport::BlobroadRunFixture {};

TEST_F(BlobroadAudioOutTest, AHeadlessRunWritesItsGameTimeOfSound) {
    const std::string wav = (dir / "x.wav").string();
    const auto r = Run("--headless --frames 120 --audio-out '" + wav + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    engine::WavData data;
    std::string reason;
    ASSERT_TRUE(engine::ReadWavFile(wav, &data, &reason)) << reason;
    EXPECT_EQ(data.channels, 2);
    EXPECT_EQ(data.sampleRate, 48000);
    const long frames = long(data.samples.size() / 2);
    EXPECT_NEAR(frames, 2 * 48000, 800);  // 2 s, within a frame
    EXPECT_NE(r.output.find("Audio output " + wav + ": 2.000 s"), std::string::npos) << r.output;
}

TEST_F(BlobroadAudioOutTest, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
    const std::string wav = (dir / "no" / "such" / "x.wav").string();
    const auto r = Run("--headless --frames 10 --audio-out '" + wav + "'");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--audio-out cannot write " + wav), std::string::npos) << r.output;

    const auto folder = Run("--headless --frames 10 --audio-out '" + dir.string() + "'");
    EXPECT_EQ(folder.exitCode, 2);
    EXPECT_NE(folder.output.find("not the folder"), std::string::npos) << folder.output;
}

}  // namespace
