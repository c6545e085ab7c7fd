// `blobroad --check-levels`: run as a person or CI would, on the shipped levels and on a folder
// with a broken file.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
    int exitCode;
    std::string output;
};

Result CheckLevels(const std::string& args) {
    const std::string cmd = std::string(BLOBROAD_EXE) + " --check-levels " + args + " 2>&1";
    std::FILE* pipe = ::popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe))
        out.append(buf.data(), n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(BlobroadCheckLevelsTest, ShippedLevelsAreAllOk) {
    const Result r =
        CheckLevels("--levels-dir '" + std::string(BLOBROAD_SOURCE_DIR) + "/content/levels'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (const char* line : {"level1.json: OK", "level2.json: OK", "level3.json: OK", "0 broken"})
        EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
}

TEST(BlobroadCheckLevelsTest, ABrokenFileIsReportedWithItsPathAndFailsTheRun) {
    const fs::path dir =
        fs::temp_directory_path() / ("blobroad-check-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy_file(fs::path(BLOBROAD_SOURCE_DIR) / "content/levels/level1.json", dir / "level1.json",
                  fs::copy_options::overwrite_existing);
    std::ofstream(dir / "level2.json")
        << R"({"road": [{"type": "loop", "length": 4}], "hole": {"position": [0,0,0],
              "size": [1,1,1]}, "forceZones": []})";
    const Result r = CheckLevels("--levels-dir '" + dir.string() + "'");
    fs::remove_all(dir);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("level1.json: OK"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("level2.json: road[0].type: unknown piece type 'loop'"),
              std::string::npos)
        << r.output;
}

TEST(BlobroadCheckLevelsTest, WithoutLevelsDirTheContentFolderIsFoundFromTheWorkingDirectory) {
    const std::string cmd = "cd '" + std::string(BLOBROAD_SOURCE_DIR) + "/content' && " +
                            std::string(BLOBROAD_EXE) + " --check-levels >/dev/null 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
}

}  // namespace
