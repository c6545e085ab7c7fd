// PointerRecorder: frames of device input (presses, drags, releases, taps within one frame, the
// back key) written as a pointer script that PointerScript reads, and that gives a fresh pointer
// the same state in every frame when it is replayed; a file that cannot be written says why.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/PointerInput.h"
#include "engine/platform/PointerRecorder.h"
#include "engine/platform/PointerScript.h"

namespace {

namespace fs = std::filesystem;

// One device event in screen coordinates of a 540x960 window (top-left origin).
struct Op {
    enum { Down, Move, Up, Back } kind;
    float x = 0, y = 0;
};
using Frames = std::vector<std::vector<Op>>;

struct State {
    bool down, up, held, back;
    engine::Vector2 at;
    bool operator==(const State& o) const {
        // The position counts while pressed and at a press or release.
        const bool placed = held || down || up;
        return down == o.down && up == o.up && held == o.held && back == o.back &&
               (!placed || (std::abs(at.x - o.at.x) < 1e-5f && std::abs(at.y - o.at.y) < 1e-5f));
    }
};

State StateOf(const engine::PointerInput& p) {
    return {p.DownThisFrame(), p.UpThisFrame(), p.Held(), p.BackThisFrame(), p.ViewportPosition()};
}

void Apply(engine::PointerInput& p, const Op& op) {
    switch (op.kind) {
        case Op::Down:
            p.PointerDown(op.x, op.y);
            break;
        case Op::Move:
            p.PointerMove(op.x, op.y);
            break;
        case Op::Up:
            p.PointerUp();
            break;
        case Op::Back:
            p.BackPressed();
            break;
    }
}

class PointerRecorderTest : public ::testing::Test {
protected:
    fs::path path = fs::temp_directory_path() /
                    ("pointer-recorder-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    void TearDown() override { fs::remove(path); }

    /// Records `frames` (frame i at i/60 s), reads the file back and replays it into a fresh
    /// pointer: the state of every frame must match the recorded one.
    void RecordAndReplay(const Frames& frames) {
        engine::PointerRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.Open(path.string(), &error)) << error;
        recorder.HeaderLine("test");
        engine::PointerInput live;
        std::vector<State> states;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            live.BeginFrame();
            for (const Op& op : frames[i])
                Apply(live, op);
            recorder.Frame(double(i + 1) / 60, live);
            states.push_back(StateOf(live));
        }
        ASSERT_TRUE(recorder.Close(&error)) << error;

        auto script = engine::PointerScript::Load(path.string(), &error);
        ASSERT_TRUE(script) << error;
        engine::PointerInput replay;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            replay.BeginFrame();
            for (const engine::PointerScriptEvent& e : script->TakeDue(double(i + 1) / 60)) {
                const engine::Vector2 px = replay.ViewportToPixels(e.x, e.y);
                using Kind = engine::PointerScriptEvent::Kind;
                Apply(replay, {e.kind == Kind::Down   ? Op::Down
                               : e.kind == Kind::Move ? Op::Move
                               : e.kind == Kind::Up   ? Op::Up
                                                      : Op::Back,
                               px.x, px.y});
            }
            EXPECT_TRUE(StateOf(replay) == states[i]) << "frame " << i;
        }
        EXPECT_TRUE(script->Finished());
    }
};

TEST_F(PointerRecorderTest, EveryFrameReplaysToTheSameState) {
    const std::vector<Frames> cases = {
        // A drag: press, moves (two in one frame: the last counts), a frame without change,
        // release.
        {{{Op::Down, 270, 480}},
         {{Op::Move, 270, 470}, {Op::Move, 270, 431.7f}},
         {},
         {{Op::Move, 270, 300}},
         {{Op::Up}}},
        // Moves with nothing pressed leave nothing to replay; a tap within one frame.
        {{{Op::Move, 10, 10}}, {{Op::Down, 100, 900}, {Op::Up}}, {}},
        // A release and a new press in one frame; then release, press, release in one.
        {{{Op::Down, 270, 480}},
         {{Op::Up}, {Op::Down, 50, 60}},
         {{Op::Up}, {Op::Down, 70, 80}, {Op::Up}}},
        // Press, release, press in one frame; the back key.
        {{{Op::Down, 270, 480}, {Op::Up}, {Op::Down, 280, 490}}, {{Op::Back}}, {{Op::Up}}},
        // A press outside the play area is not the game's; a drag beyond it reads at its edge.
        {{{Op::Down, -20, 480}}, {{Op::Down, 500, 480}}, {{Op::Move, 900, -50}}, {{Op::Up}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        RecordAndReplay(cases[i]);
    }
}

TEST_F(PointerRecorderTest, AFileThatCannotBeWrittenSaysWhy) {
    engine::PointerRecorder missing;
    std::string error;
    EXPECT_FALSE(missing.Open("/nonexistent-folder/rec.txt", &error));
    EXPECT_EQ(error, "/nonexistent-folder/rec.txt: No such file or directory");

    engine::PointerRecorder full;
    ASSERT_TRUE(full.Open("/dev/full", &error));
    full.HeaderLine("seed 1");
    EXPECT_FALSE(full.Close(&error));
    EXPECT_EQ(error, "cannot write pointer script /dev/full: No space left on device");
}

}  // namespace
