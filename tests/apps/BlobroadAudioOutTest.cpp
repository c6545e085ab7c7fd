// --audio-out from the blobroad executable: a WAV of the run's game time, however fast the
// headless run goes; a file that cannot be written is an error naming it. A window with no sound
// device plays on, silent, after one warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/WavFile.h"
#include "tests/support/BlobroadRunFixture.h"
#include "tests/support/XvfbSession.h"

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

TEST_F(BlobroadAudioOutTest, AFileThatFillsUpIsOneErrorAndTheRunFails) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const auto r = Run("--headless --frames 30 --audio-out /dev/full");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("Audio output was not written: /dev/full: cannot be written: "),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("0 warnings, 1 errors"), std::string::npos) << r.output;
}

TEST_F(BlobroadAudioOutTest, AWindowWithNoSoundDeviceWarnsOnceAndPlaysOn) {
    if (!testsupport::XvfbSession::Available()) GTEST_SKIP() << "Xvfb is missing";
    testsupport::XvfbSession display;
    std::string error;
    ASSERT_TRUE(display.Start(800, 1000, &error)) << error;
    // An OpenAL driver list that names no driver: no output device can open.
    const auto r = RunWith("env -u WAYLAND_DISPLAY DISPLAY=" + display.Display() +
                               " SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=none-here",
                           "--seed 1 --seconds 0.5 --data-dir '" + (dir / "data").string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::size_t count = 0;
    for (std::size_t at = r.output.find("no audio device: "); at != std::string::npos;
         at = r.output.find("no audio device: ", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << r.output;
    EXPECT_EQ(r.output.find("AL lib"), std::string::npos) << r.output;
}

}  // namespace
