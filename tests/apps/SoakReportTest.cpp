// The soak's report on a Release plays trace (scripts/soak.sh plays, SOAK_REPORT_ONLY=1): the
// memory at the plays it names, each once, and the flatness check from play 10 to the last.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/BlobroadRunFixture.h"

namespace {

namespace fs = std::filesystem;

class SoakReportTest : public testsupport::BlobroadRunFixture {
protected:
    // A trace of `plays` won plays that cycle the 12 shipped levels, resident 31,000 KiB from
    // play 10 and `step` KiB more from play 51 on.
    void WriteTrace(int plays, int step) {
        fs::create_directories(dir / "plays-release");
        std::ofstream(dir / "plays-release" / "status") << "0\n";
        std::ofstream trace(dir / "plays-release" / "trace.jsonl");
        for (int p = 1; p <= plays; ++p) {
            const std::string level = std::to_string((p - 1) % 12 + 1);
            const int rss = p < 10 ? 30000 + 100 * p : 31000 + (p > 50 ? step : 0);
            trace << R"({"ev":"sdk","name":"GameStarted","level":")" << level << "\"}\n"
                  << R"({"ev":"sdk","name":"GameFinished","success":true,"level":")" << level
                  << "\"}\n"
                  << R"({"ev":"memory","play":)" << p << R"(,"rss_kb":)" << rss << R"(,"hwm_kb":)"
                  << rss << "}\n";
        }
    }
    testsupport::CommandResult Report(int plays) {
        return testsupport::RunCommand(
            "SOAK_REPORT_ONLY=1 SOAK_BUILDS=release SOAK_PLAYS=" + std::to_string(plays) +
            " SOAK_OUT='" + dir.string() +
            "' bash '" BLOBROAD_SOURCE_DIR "/scripts/soak.sh' plays 2>&1");
    }
    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
};

TEST_F(SoakReportTest, TheMemoryIsListedOncePerPlayAndItsGrowthCountsFromPlayTen) {
    if (!fs::exists(BLOBROAD_SOURCE_DIR "/build/release/blobroad"))
        GTEST_SKIP() << "the soak reports on the Release build, which is not built";
    struct Case {
        int step;  // KiB the resident set grows after play 50
        int exitCode;
        const char* said;
    };
    for (const Case& c : {Case{60, 0, "growth from play 10 to play 100: 60 KiB"},
                          Case{150, 1, "memory grew 150 KiB from play 10 to play 100"}}) {
        WriteTrace(100, c.step);
        const testsupport::CommandResult r = Report(100);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
        for (const char* play : {"play    1:", "play   10:", "play   12:", "play  100:"})
            EXPECT_EQ(Count(r.output, std::string("memory at ") + play), 1) << play << r.output;
    }
}

}  // namespace
