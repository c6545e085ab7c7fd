// A data folder that cannot hold the preference store: the run goes on in memory and says so
// once at start and again in its closing summary.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(BlobroadDataDirTest, AnUnusableFolderIsSaidAtStartAndInTheSummary) {
    const fs::path dir =
        fs::temp_directory_path() / ("blobroad-datadir-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "file") << "not a folder";
    const std::string dataDir = (dir / "file" / "data").string();

    const testsupport::CommandResult r = testsupport::RunCommand(
        std::string(BLOBROAD_EXE) + " --headless --seconds 1 --data-dir '" + dataDir + "' 2>&1");
    fs::remove_all(dir);

    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Count(r.output, "progress will not be saved: " + dataDir), 2u) << r.output;
    const size_t summary = r.output.find("Blob Road run:");
    ASSERT_NE(summary, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("progress will not be saved: ", summary), std::string::npos)
        << "the closing summary repeats it:\n"
        << r.output;
}

}  // namespace
