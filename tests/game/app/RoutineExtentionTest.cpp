/*
 * Starts routines built by RoutineExtention on a component of a scene object, steps the engine
 * frame by frame and checks in which frame the callbacks ran. Tagged callbacks write "tag @frame"
 * into the fixture's journal, so one comparison covers both order and timing. The expected numbers
 * rest on a step of 1/60 s: a wait of 0.1 s takes 6 frames and one of 0.4 s takes 24. Tests that
 * compare frame numbers first step one frame, so that their routines start in frame 1.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/RoutineScheduler.h"
#include "game/app/RoutineExtention.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Routine;
using game::RoutineExtention;

class Host : public engine::Component {};

class RoutineExtentionTest : public testsupport::EngineFixture {
protected:
    engine::SceneObject* object = scene.CreateObject("host");
    Host* host = object->AddComponent<Host>();

    /// Journals `tag` with the frame it happens in.
    std::function<void()> Note(std::string tag) {
        // The tag is copied into the closure, while the frame number is read when the closure
        // runs. A note made in frame 1 and called in frame 7 therefore journals "@7".
        return [this, tag] { journal.push_back(tag + " @" + std::to_string(Frame())); };
    }
    int64_t Frame() { return engine.GetTime().FrameCount(); }
    // Frames stepped until `flag` turned true, up to `limit`; -1 if it never did.
    int FramesUntil(const bool& flag, int limit = 200) {
        // The flag comes in by reference and is read again after each step, so a change made by a
        // routine during the step is seen. A result of 1 means the very next frame.
        for (int i = 1; i <= limit; ++i) {
            StepFrames(1);
            if (flag) return i;
        }
        return -1;
    }
};

TEST_F(RoutineExtentionTest, ThenWaitActionMeasuresItsWaitInGameTimeOrAsTheWaitSays) {
    struct Case {
        const char* wait;
        float scale;
        int frames;  // until the action has run; -1 never
        std::function<Routine(std::function<void()>)> make;
    };
    const auto gameSeconds = [](auto a) {
        return RoutineExtention::Then(engine::WaitForSeconds{0.4f}, a);
    };
    // At scale 1 the 0.4 s wait takes 0.4 * 60 = 24 frames. At scale 0.5 each frame adds half as
    // much game time, so it takes 48. At scale 0 game time stands still and the 200 frame limit
    // runs out, giving -1, yet the realtime wait still ends after 24.
    const Case cases[] = {
        {"0.4 s", 1.0f, 24, gameSeconds},
        {"0.4 s", 0.5f, 48, gameSeconds},  // 0.8 s of real time
        {"0.4 s", 0.0f, -1, gameSeconds},
        {"0.4 s real", 0.0f, 24,
         [](auto a) { return RoutineExtention::Then(engine::WaitForSecondsRealtime{0.4f}, a); }},
        {"next frame", 1.0f, 1,
         [](auto a) { return RoutineExtention::Then(engine::WaitForNextFrame{}, a); }},
        {"end of frame", 1.0f, 1,
         [](auto a) { return RoutineExtention::Then(engine::WaitForEndOfFrame{}, a); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wait << " at scale " << c.scale);
        engine.GetTime().SetTimeScale(c.scale);
        bool done = false;
        host->StartRoutine(c.make([&done] { done = true; }));
        // StartRoutine already runs the routine up to its first wait, so an action that ignored
        // the wait would show here, before any frame is stepped.
        EXPECT_FALSE(done) << "the action waits";
        EXPECT_EQ(FramesUntil(done), c.frames);
        // The routine at scale 0 is still waiting here and its action refers to the local `done`.
        // Stopping it keeps it from writing to that variable after this iteration ends.
        host->StopAllRoutines();
    }
}

TEST_F(RoutineExtentionTest, ThenWaitActionNeverRunsOnceItsOwnerIsDeactivatedOrDestroyed) {
    bool done = false;
    host->StartRoutine(RoutineExtention::Then(engine::WaitForSeconds{0.2f}, [&] { done = true; }));
    // Half of the 0.2 s wait has passed, so the deactivation below hits a routine that is in the
    // middle of waiting.
    StepSeconds(0.1);
    object->SetActive(false);
    // Reactivating must not resume the old routine. The 0.5 s that follow are far longer than what
    // was left of its wait.
    object->SetActive(true);
    StepSeconds(0.5);
    EXPECT_FALSE(done);

    host->StartRoutine(RoutineExtention::Then(engine::WaitForSeconds{0.2f}, [&] { done = true; }));
    scene.Destroy(object);
    StepSeconds(0.5);
    EXPECT_FALSE(done);
    // The flag alone would also stay false if the routine were stuck in the scheduler. The count
    // shows that it was dropped.
    EXPECT_EQ(engine.Routines().RunningCount(), 0);
}

TEST_F(RoutineExtentionTest, ThenRoutineRoutineStartsTheSuccessorInTheFrameThePredecessorEnds) {
    StepFrames(1);
    // The successor is built here, before the predecessor has run, but its first action must wait
    // until it is started. Both waits are 6 frames: 1 + 6 = 7 for the end of the predecessor and
    // the start of the successor, then 7 + 6 = 13.
    host->StartRoutine(RoutineExtention::Then(
        RoutineExtention::Then(engine::WaitForSeconds{0.1f}, Note("predecessor ends")),
        RoutineExtention::Then(
            Note("successor begins"),
            RoutineExtention::Then(engine::WaitForSeconds{0.1f}, Note("successor ends")))));
    StepSeconds(0.5);
    EXPECT_EQ(journal, (std::vector<std::string>{"predecessor ends @7", "successor begins @7",
                                                 "successor ends @13"}));
    EXPECT_EQ(engine.Routines().RunningCount(), 0);
}

TEST_F(RoutineExtentionTest, ThenActionRoutineCallsTheActionWhenStarted) {
    StepFrames(1);
    host->StartRoutine(RoutineExtention::Then(
        Note("action"), RoutineExtention::Then(engine::WaitForNextFrame{}, Note("successor"))));
    // No frame has been stepped since the start, so the action ran inside StartRoutine itself.
    // Only the successor's wait moves on to frame 2.
    EXPECT_EQ(journal, (std::vector<std::string>{"action @1"}));
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"action @1", "successor @2"}));
}

// The nesting the game uses for longer chains reads outside-in: do, wait, do, wait, do.
TEST_F(RoutineExtentionTest, NestedChainsRunInOrderWithTheirWaits) {
    StepFrames(1);
    std::string captured = "built from a temporary";  // copied into the routine, then gone
    // The inner chain is the predecessor: "one" at once in frame 1, then 6 frames to 7. The outer
    // successor adds 0.2 s, which is 12 frames, and ends at 19.
    host->StartRoutine(RoutineExtention::Then(
        RoutineExtention::Then(
            Note("one"), RoutineExtention::Then(engine::WaitForSeconds{0.1f}, Note(captured))),
        RoutineExtention::Then(engine::WaitForSeconds{0.2f}, Note("three"))));
    captured.clear();
    StepSeconds(0.5);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"one @1", "built from a temporary @7", "three @19"}));
}

TEST_F(RoutineExtentionTest, RepeatCallsThePredecessorThenTheSuccessorCountTimesAfterEachInterval) {
    StepFrames(1);
    std::vector<int> arguments;
    // The predecessor runs once, at the start, and not once per round. The successor follows after
    // each 6 frame interval, at 7, 13 and 19, and receives a round number that counts from 1.
    const engine::RoutineHandle h =
        host->StartRoutine(RoutineExtention::Repeat(Note("predecessor"), 0.1f, 3, [&](int i) {
            arguments.push_back(i);
            Note("successor")();
        }));
    EXPECT_EQ(journal, (std::vector<std::string>{"predecessor @1"}));
    StepFrames(18);  // to frame 19
    EXPECT_EQ(journal, (std::vector<std::string>{"predecessor @1", "successor @7", "successor @13",
                                                 "successor @19"}));
    EXPECT_EQ(arguments, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(engine.Routines().IsRunning(h)) << "ends right after the last call";
}

TEST_F(RoutineExtentionTest, RepeatWithoutSuccessorStillWaitsAndWithCountZeroEndsAtOnce) {
    StepFrames(1);
    const engine::RoutineHandle waiting =
        host->StartRoutine(RoutineExtention::Repeat(Note("a"), 0.1f, 2, nullptr));
    // Two intervals of 6 frames from frame 1 end at frame 13. In frame 12 the routine must still
    // be running, although a null successor leaves it nothing to call.
    StepFrames(11);  // to frame 12
    EXPECT_TRUE(engine.Routines().IsRunning(waiting));
    StepFrames(1);
    EXPECT_FALSE(engine.Routines().IsRunning(waiting));

    // A count of zero still calls the predecessor, hence "b @13", but waits for no interval: the
    // routine has ended by the time StartRoutine returns.
    const engine::RoutineHandle none = host->StartRoutine(
        RoutineExtention::Repeat(Note("b"), 0.1f, 0, [&](int) { Note("never")(); }));
    EXPECT_FALSE(engine.Routines().IsRunning(none));
    EXPECT_EQ(journal, (std::vector<std::string>{"a @1", "b @13"}));
}

}  // namespace
