// The game in a real window on a private X display (Xvfb), driven by real X pointer events
// (xdotool), as a player's mouse would: a tap on the home screen starts a play, and the body's
// pressure follows a drag up and a drag down; resized to landscape, the game keeps a centred
// portrait play area and the drag still works inside it. Skipped where Xvfb or xdotool is not
// installed.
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

namespace {

using Json = nlohmann::json;

class BlobroadWindowTest : public testsupport::BlobroadRunFixture {
protected:
    // Generous bounds: the machine may be busy; every wait ends as soon as its line is traced.
    static constexpr int kWaitMs = 30000;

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

    /// Starts the game in a window (540x960, bounded to two minutes) and finds the window.
    void StartGame() {
        testsupport::ChildProcess::Options options;
        options.env = {{"DISPLAY", display.Display()},
                       {"SDL_VIDEODRIVER", "x11"},
                       {"WAYLAND_DISPLAY", std::nullopt}};
        options.outputPath = (dir / "game.log").string();
        const auto tracePath = dir / "trace.jsonl";
        ASSERT_TRUE(game.Start({BLOBROAD_EXE, "--seed", "1", "--data-dir", (dir / "data").string(),
                                "--trace", tracePath.string(), "--seconds", "120"},
                               options));
        trace = std::make_unique<testsupport::TraceFollower>(tracePath);
        const auto found = display.Run("timeout 30 xdotool search --sync --name '^Blob Road$'");
        std::istringstream ids(found.output);
        ASSERT_TRUE(ids >> window) << "no game window appeared\n" << GameLog();
    }

    /// Runs xdotool on the display with `args` (its own commands chained).
    void Xdotool(const std::string& args) {
        const auto r = display.Run("timeout 30 xdotool " + args + " 2>&1");
        ASSERT_EQ(r.exitCode, 0) << args << "\n" << r.output;
    }
    /// Presses at window pixel (x, y0), drags to y1 in 20 steps a frame or more apart, releases.
    /// It starts with a pause, as a hand would: a release and a press within one frame make no
    /// drag (the game sees the press end in the frame it began).
    void Drag(int x, int y0, int y1) {
        std::string chain = Move(x, y0) + " sleep 0.2 mousedown 1";
        for (int i = 1; i <= 20; ++i)
            chain += " sleep 0.03" + Move(x, y0 + (y1 - y0) * i / 20);
        Xdotool(chain + " mouseup 1");
    }
    std::string Move(int x, int y) const {
        return " mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y);
    }

    /// The game's output and the trace's mode and pressure lines so far, for failure messages.
    std::string GameLog() const {
        std::ifstream in(dir / "game.log");
        std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (trace)
            for (const Json& l : trace->Lines())
                if (l["ev"] == "mode" || l["ev"] == "pressure") out += l.dump() + "\n";
        return out;
    }
    static auto Mode(const char* from, const char* to) {
        return
            [=](const Json& l) { return l["ev"] == "mode" && l["from"] == from && l["to"] == to; };
    }
    // The index after the line `line` (to wait for what comes after it).
    std::size_t After(const Json& line) const {
        const auto& lines = trace->Lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return i + 1;
        return lines.size();
    }

    testsupport::XvfbSession display;
    testsupport::ChildProcess game;
    std::unique_ptr<testsupport::TraceFollower> trace;
    std::string window;
};

TEST_F(BlobroadWindowTest, ATapStartsAPlayThePressureFollowsTheDragAndLandscapeKeepsAPortraitArea) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const auto start = trace->WaitFor([](const Json& l) { return l["ev"] == "start"; }, kWaitMs);
    ASSERT_TRUE(start) << GameLog();
    EXPECT_EQ((*start)["headless"], false) << "a real window, not the headless fallback";
    ASSERT_TRUE(trace->WaitFor(Mode("Title", "Home"), kWaitMs)) << GameLog();

    // The home screen takes presses once it has faded in: tap until the play starts.
    std::optional<Json> play;
    for (int tap = 0; tap < 20 && !play; ++tap) {
        ASSERT_NO_FATAL_FAILURE(Xdotool(Move(270, 480) + " mousedown 1 sleep 0.1 mouseup 1"));
        play = trace->WaitFor(Mode("Home", "Play"), 1000);
    }
    ASSERT_TRUE(play) << "no play started\n" << GameLog();

    // Up by 200 px (past the 0.1-viewport limit): fully inflated, 7; down by 300 px: flat, 0.
    ASSERT_NO_FATAL_FAILURE(Drag(270, 480, 280));
    const auto inflated =
        trace->WaitFor([](const Json& l) { return l["ev"] == "pressure" && l["pressure"] >= 6.5; },
                       kWaitMs, After(*play));
    ASSERT_TRUE(inflated) << GameLog();
    ASSERT_NO_FATAL_FAILURE(Drag(270, 480, 780));
    const auto flat =
        trace->WaitFor([](const Json& l) { return l["ev"] == "pressure" && l["pressure"] <= 0.5; },
                       kWaitMs, After(*inflated));
    ASSERT_TRUE(flat) << GameLog();

    // Landscape: the play area is the centred 3:4 portrait rectangle of the window's height, and
    // a drag inside it still inflates the body.
    ASSERT_NO_FATAL_FAILURE(Xdotool("windowsize --sync " + window + " 960 540"));
    const auto area = trace->WaitFor(
        [](const Json& l) {
            return l["ev"] == "log" && l["msg"] == "Play area 405x540 at 277,0 in a 960x540 window";
        },
        kWaitMs, After(*flat));
    ASSERT_TRUE(area) << GameLog();
    ASSERT_NO_FATAL_FAILURE(Drag(480, 400, 250));
    EXPECT_TRUE(
        trace->WaitFor([](const Json& l) { return l["ev"] == "pressure" && l["pressure"] >= 6.5; },
                       kWaitMs, After(*area)))
        << GameLog();
}

}  // namespace
