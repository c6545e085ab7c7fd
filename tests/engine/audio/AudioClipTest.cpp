// Clips read from sound files: 16-bit PCM loads as written, other sample formats become 16-bit;
// a file that cannot be read is one warning naming the file, and no clip.
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>
#include <sndfile.h>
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

// Sound files are made on disk, some byte by byte and some through an encoder, and loaded as clips
// to check the samples, the format and the warnings. The fixture gives each test its own directory
// and removes it afterwards. Hand-built WAV images pass through WriteBytes to become files, and
// the path it returns goes to the loader. A log capture is opened before each load, so the
// warnings counted belong to that load.
class AudioClipTest : public ::testing::Test {
protected:
    // The process id and test name keep tests that run at the same time in separate processes out
    // of each other's files.
    fs::path dir = fs::temp_directory_path() /
                   ("blobroad-clip-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    fs::path WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before its path is returned. An empty vector gives an empty file.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return dir / name;
    }
};

// A WAV header with the given format fields and `dataBytes` of data (declared `declared`).
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         uint32_t dataBytes, uint32_t declared) {
    std::vector<uint8_t> b;
    // Appends the low `n` bytes of `v`, lowest first: 48000 (0xBB80) in 4 bytes becomes 80 BB 00
    // 00.
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    // The 36 counts what follows this field before the samples: 4 for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's header.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(format, 2);
    put(channels, 2);
    put(rate, 4);
    // Bytes per second, then bytes per frame: 48000 Hz mono at 16 bits gives 96000 and 2.
    put(rate * channels * bits / 8, 4);
    put(channels * bits / 8, 2);
    put(bits, 2);
    tag("data");
    // The declared size is separate from `dataBytes` so that WavOf can announce samples which it
    // appends itself.
    put(declared, 4);
    b.resize(b.size() + dataBytes, 0x11);
    return b;
}

// A WAV of `samples` (bytes as stored) in the given format.
std::vector<uint8_t> WavOf(uint16_t format, uint16_t bits, const std::vector<uint8_t>& samples) {
    std::vector<uint8_t> b = Wav(format, 1, 48000, bits, 0, uint32_t(samples.size()));
    b.insert(b.end(), samples.begin(), samples.end());
    // The size field leaves out the tag and itself, 8 bytes. It is patched here because Wav
    // computed it before the samples were added: three 8-bit samples give 44 + 3 - 8 = 39.
    const uint32_t riff = uint32_t(b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4);
    return b;
}

TEST_F(AudioClipTest, OtherSampleFormatsBecome16Bit) {
    const float floats[] = {0.5f, -1.0f, 2.0f};  // the last is clipped, not wrapped
    std::vector<uint8_t> floatBytes(sizeof floats);
    std::memcpy(floatBytes.data(), floats, sizeof floats);
    // 8-bit samples are unsigned around 128, so 192 becomes (192 - 128) * 256 = 16384 and 0
    // becomes -32768. For floats, 0.5 of full scale is 16384, and 2.0 stops at 32767.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<int16_t> samples;
    } cases[] = {
        {"8bit.wav", WavOf(1, 8, {128, 192, 0}), {0, 16384, -32768}},
        {"float.wav", WavOf(3, 32, floatBytes), {16384, -32768, 32767}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        const auto clip = engine::AudioClip::Load(WriteBytes(c.name, c.bytes).string());
        ASSERT_TRUE(clip);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
        // The sizes must match before the loop indexes both vectors.
        ASSERT_EQ(clip->Samples().size(), c.samples.size());
        for (std::size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_NEAR(clip->Samples()[i], c.samples[i], 1) << i;
    }
}

TEST_F(AudioClipTest, AWrittenWavLoadsWithItsSamples) {
    const std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768, 7, 8, -9};
    const std::string path = (dir / "stereo.wav").string();
    engine::WavWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path, 2, 22050, &error)) << error;
    // The count is in frames: 8 samples over 2 channels make 4.
    writer.Write(samples.data(), 4);
    ASSERT_TRUE(writer.Close(&error)) << error;
    // A 44-byte header, then 8 samples of 2 bytes.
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

// A compressed file's header can claim far more frames than it holds: the clip is what it holds.
TEST_F(AudioClipTest, AFileClaimingMoreFramesThanItHoldsLoadsTheFramesItHolds) {
    const std::string path = (dir / "claims.flac").string();
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(file) << sf_strerror(nullptr);
    // The values rise from 0 to 19900, within 16 bits, and no two are equal, so a lost or shifted
    // frame would show.
    std::vector<int16_t> written(200);
    for (std::size_t i = 0; i < written.size(); ++i)
        written[i] = int16_t(i * 100);
    sf_writef_short(file, written.data(), sf_count_t(written.size()));
    // Closing finishes the file on disk; the header can be patched only after that.
    sf_close(file);
    // STREAMINFO's 36-bit total of frames (bytes 21 to 25 after "fLaC" and the block header),
    // set to the largest it can say: some 69 billion.
    std::fstream flac(path, std::ios::binary | std::ios::in | std::ios::out);
    char bytes[5];
    flac.seekg(21);
    flac.read(bytes, 5);
    // The upper four bits of this byte belong to the field before, so they are kept. The lower
    // four and the next 32 bits make up the 36 that are set.
    bytes[0] = char(bytes[0] | 0x0f);
    std::memset(bytes + 1, 0xff, 4);
    // A file stream needs a seek between reading and writing, and the read has moved the position
    // past the field.
    flac.seekp(21);
    flac.write(bytes, 5);
    // The patched bytes must reach the file before the loader opens it.
    flac.close();

    engine::LogCapture log;
    const auto clip = engine::AudioClip::Load(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Frames(), 200);
    EXPECT_EQ(clip->Samples(), written);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

struct BrokenCase {
    const char* name;
    std::vector<uint8_t> bytes;
    // A piece of the expected warning, looked up as a substring.
    const char* reason;
};

TEST_F(AudioClipTest, ABrokenOrUnknownFileWarnsOnceNamingItAndGivesNoClip) {
    const std::string text = "not a sound at all";
    std::vector<uint8_t> noData = Wav(1, 1, 48000, 16, 0, 0);
    // Drops the "data" tag and its size field, 4 bytes each, which are the last things Wav wrote
    // as there are no samples.
    noData.resize(noData.size() - 8);  // the header without its data chunk
    const std::vector<BrokenCase> cases = {
        {"empty.wav", {}, "not a sound file that can be read"},
        {"text.wav", {text.begin(), text.end()}, "not a sound file that can be read"},
        {"surround.wav", Wav(1, 6, 48000, 16, 120, 120), "only mono and stereo"},
        {"silent.wav", Wav(1, 1, 48000, 16, 0, 0), "no samples"},
        {"nodata.wav", noData, "not a sound file that can be read"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = WriteBytes(c.name, c.bytes);
        engine::LogCapture log;
        EXPECT_FALSE(engine::AudioClip::Load(path.string()));
        // With exactly one warning, the two counts below must both match that same entry. Stopping
        // here otherwise also keeps `back()` off an empty list.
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
