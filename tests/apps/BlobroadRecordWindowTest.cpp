// --record in a real window on a private X display (Xvfb), played with real X pointer events
// (xdotool) that come whenever the machine lets them: the recorded script, replayed headless with
// the command its last line gives, makes the same plays frame for frame (modes, publisher notices,
// the body's pressure). Skipped where Xvfb or xdotool is not installed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/BlobroadRunFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TraceFollower.h"
#include "tests/support/XvfbSession.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

class BlobroadRecordWindowTest : public testsupport::BlobroadRunFixture {
protected:
    static constexpr int kWaitMs = 30000;  // every wait ends as soon as its line is traced

    void SetUp() override {
        BlobroadRunFixture::SetUp();
        if (!testsupport::XvfbSession::Available()) GTEST_SKIP() << "Xvfb or xdotool is missing";
        std::string error;
        ASSERT_TRUE(display.Start(1280, 1024, &error)) << error;
    }
    void TearDown() override {
        game.Stop();
        BlobroadRunFixture::TearDown();
    }

    void Xdotool(const std::string& args) {
        const auto r = display.Run("timeout 30 xdotool " + args + " 2>&1");
        ASSERT_EQ(r.exitCode, 0) << args << "\n" << r.output;
    }
    std::string Move(int x, int y) const {
        return " mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y);
    }
    /// Presses at (x, y0), drags to y1 in 15 uneven steps, releases.
    void Drag(int x, int y0, int y1) {
        std::string chain = Move(x, y0) + " sleep 0.2 mousedown 1";
        for (int i = 1; i <= 15; ++i)
            chain += std::string(i % 3 ? " sleep 0.02" : " sleep 0.07") +
                     Move(x, y0 + (y1 - y0) * i / 15);
        Xdotool(chain + " mouseup 1");
    }
    static auto Mode(const char* from, const char* to) {
        return
            [=](const Json& l) { return l["ev"] == "mode" && l["from"] == from && l["to"] == to; };
    }
    /// Mode changes, publisher notices and pressure of a trace file, with their frames and times.
    std::vector<Json> Plays(const std::filesystem::path& path) {
        std::vector<Json> out;
        for (const Json& l : ReadTrace(path))
            if (l["ev"] == "mode" || l["ev"] == "sdk" || l["ev"] == "pressure") out.push_back(l);
        return out;
    }

    testsupport::XvfbSession display;
    testsupport::ChildProcess game;
    std::string window;
};

TEST_F(BlobroadRecordWindowTest, ARecordedWindowPlayReplaysHeadlessFrameForFrame) {
    const auto tracePath = dir / "window.jsonl";
    const auto script = dir / "recorded.txt";
    testsupport::ChildProcess::Options options;
    options.env = {{"DISPLAY", display.Display()},
                   {"SDL_VIDEODRIVER", "x11"},
                   {"WAYLAND_DISPLAY", std::nullopt}};
    options.outputPath = (dir / "game.log").string();
    ASSERT_TRUE(
        game.Start({BLOBROAD_EXE, "--seed", "1", "--data-dir", (dir / "data").string(), "--trace",
                    tracePath.string(), "--record", script.string(), "--seconds", "20"},
                   options));
    testsupport::TraceFollower trace(tracePath);
    const auto found = display.Run("timeout 30 xdotool search --sync --name '^Blob Road$'");
    std::istringstream ids(found.output);
    ASSERT_TRUE(ids >> window) << "no game window appeared";
    ASSERT_TRUE(trace.WaitFor(Mode("Title", "Home"), kWaitMs));
    std::optional<Json> play;
    for (int tap = 0; tap < 20 && !play; ++tap) {
        ASSERT_NO_FATAL_FAILURE(Xdotool(Move(270, 480) + " mousedown 1 sleep 0.1 mouseup 1"));
        play = trace.WaitFor(Mode("Home", "Play"), 1000);
    }
    ASSERT_TRUE(play) << "no play started";
    ASSERT_NO_FATAL_FAILURE(Drag(270, 480, 330));
    ASSERT_NO_FATAL_FAILURE(Drag(270, 480, 600));
    ASSERT_NO_FATAL_FAILURE(Drag(270, 480, 400));
    ASSERT_EQ(game.Wait(120000), 0);

    std::ifstream in(script);
    std::string line, replay;
    while (std::getline(in, line))
        if (line.rfind("# replay: blobroad ", 0) == 0) replay = line.substr(19);
    ASSERT_FALSE(replay.empty());
    const auto r = RunWith("", replay + " --data-dir '" + (dir / "replay").string() +
                                   "' --trace '" + (dir / "replay.jsonl").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto played = Plays(tracePath), replayed = Plays(dir / "replay.jsonl");
    EXPECT_GT(played.size(), 5u);
    EXPECT_EQ(replayed, played);
}

}  // namespace
