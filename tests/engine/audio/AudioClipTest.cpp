// Clips read from WAV files: 16-bit PCM loads as written; anything else is one warning naming the
// file, and no clip.
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

class AudioClipTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() /
                   ("blobroad-clip-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    fs::path WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return dir / name;
    }
};

// A WAV header with the given format fields and `dataBytes` of data (declared `declared`).
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         uint32_t dataBytes, uint32_t declared) {
    std::vector<uint8_t> b;
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(format, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * bits / 8, 4);
    put(channels * bits / 8, 2);
    put(bits, 2);
    tag("data");
    put(declared, 4);
    b.resize(b.size() + dataBytes, 0x11);
    return b;
}

TEST_F(AudioClipTest, AWrittenWavLoadsWithItsSamples) {
    const std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768, 7, 8, -9};
    const std::string path = (dir / "stereo.wav").string();
    engine::WavWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path, 2, 22050, &error)) << error;
    writer.Write(samples.data(), 4);
    ASSERT_TRUE(writer.Close(&error)) << error;
    EXPECT_EQ(fs::file_size(path), 44u + 16u);

    engine::LogCapture log;
    const auto clip = engine::AudioClip::Load(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->Frames(), 4);
    EXPECT_EQ(clip->Samples(), samples);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

struct BrokenCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
};

TEST_F(AudioClipTest, ABrokenOrUnknownFileWarnsOnceNamingItAndGivesNoClip) {
    const std::string text = "not a sound at all";
    std::vector<uint8_t> noData = Wav(1, 1, 48000, 16, 0, 0);
    noData.resize(noData.size() - 8);  // the header without its data chunk
    const std::vector<BrokenCase> cases = {
        {"empty.wav", {}, "no RIFF WAVE header"},
        {"text.wav", {text.begin(), text.end()}, "no RIFF WAVE header"},
        {"8bit.wav", Wav(1, 1, 48000, 8, 100, 100), "only 16-bit PCM"},
        {"float.wav", Wav(3, 2, 48000, 32, 64, 64), "only 16-bit PCM"},
        {"surround.wav", Wav(1, 6, 48000, 16, 120, 120), "only mono and stereo"},
        {"cut.wav", Wav(1, 2, 48000, 16, 40, 4000), "runs past the end"},
        {"silent.wav", Wav(1, 1, 48000, 16, 0, 0), "no samples"},
        {"nodata.wav", noData, "no data chunk"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = WriteBytes(c.name, c.bytes);
        engine::LogCapture log;
        EXPECT_FALSE(engine::AudioClip::Load(path.string()));
        ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, path.string()), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.reason), 1)
            << log.Entries().back().message;
    }
    engine::LogCapture log;
    EXPECT_FALSE(engine::AudioClip::Load((dir / "missing.wav").string()));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "missing.wav: cannot be opened"), 1);
}

}  // namespace
