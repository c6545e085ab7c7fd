// A play whose body is held up for good (here before a ledge too high to climb from rest, with
// the built-in player holding the body full and pumping it) ends in failure after the stall time,
// instead of going on for ever.
#include <string>

#include "game/level/PlayerControlManager.h"
#include "tests/support/BlobroadRunFixture.h"

namespace {

namespace fs = std::filesystem;

class StalledPlayTest : public testsupport::BlobroadRunFixture {};

TEST_F(StalledPlayTest, ABodyHeldUpForGoodEndsThePlayInFailure) {
    const fs::path levels = fs::path(BLOBROAD_SOURCE_DIR) / "tests/support/levels/ledge";
    const fs::path trace = dir / "trace.jsonl";
    const auto r = Run("--headless --autoplay --plays 1 --seconds 90 --levels-dir '" +
                       levels.string() + "' --trace '" + trace.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    double started = -1, finished = -1;
    bool success = true, said = false;
    for (const auto& line : ReadTrace(trace)) {
        if (line["ev"] == "sdk" && line["name"] == "GameStarted") started = line["t"];
        if (line["ev"] == "sdk" && line["name"] == "GameFinished") {
            finished = line["t"];
            success = line["success"];
        }
        if (line["ev"] == "log" &&
            line["msg"].get<std::string>().starts_with("Player held up at z "))
            said = true;
    }
    ASSERT_GE(started, 0);
    ASSERT_GE(finished, 0) << "the play never ended";
    EXPECT_FALSE(success);
    EXPECT_TRUE(said);
    EXPECT_GE(finished - started, game::PlayerControlManager::STALL_SECONDS);
}

}  // namespace
