// `blobroad --check-levels`: run as a person or CI would, on the shipped levels and on a folder
// with a broken file.
#include <gtest/gtest.h>

#include "tests/support/RunCommand.h"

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

// Folds standard error into the output, so a test can match messages from either stream.
testsupport::CommandResult CheckLevels(const std::string& args) {
    return testsupport::RunCommand(std::string(BLOBROAD_EXE) + " --check-levels " + args + " 2>&1");
}

TEST(BlobroadCheckLevelsTest, ShippedLevelsAreAllOk) {
    const auto r =
        CheckLevels("--levels-dir '" + std::string(BLOBROAD_SOURCE_DIR) + "/content/levels'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (const char* line : {"level1.json: OK", "level2.json: OK", "level3.json: OK", "0 broken"})
        EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
}

TEST(BlobroadCheckLevelsTest, ABrokenFileIsReportedWithItsPathAndFailsTheRun) {
    // The process id keeps test processes that run at the same time from sharing a folder.
    const fs::path dir =
        fs::temp_directory_path() / ("blobroad-check-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A good file stands beside the bad one, to show that a broken level does not keep the others
    // from being checked.
    fs::copy_file(fs::path(BLOBROAD_SOURCE_DIR) / "content/levels/level1.json", dir / "level1.json",
                  fs::copy_options::overwrite_existing);
    // This is well-formed JSON with an unknown piece type, so the error has to come from the check
    // of the level's content and name the place inside the file.
    std::ofstream(dir / "level2.json")
        << R"({"road": [{"type": "loop", "length": 4}], "hole": {"position": [0,0,0],
              "size": [1,1,1]}, "forceZones": []})";
    const auto r = CheckLevels("--levels-dir '" + dir.string() + "'");
    // The output is already captured, so the folder can go before the checks.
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
    // std::system returns a wait status, from which WEXITSTATUS takes the exit code. Because of
    // the &&, a failed cd also gives a non-zero code and fails the test.
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
}

}  // namespace
