/*
 * Starts coroutines on a component and checks in which frame they resume, in what order, and what
 * ends them. The coroutines report through a bool or the journal, both held by reference, so these
 * must outlive them. The tests step frames of 1/60 s and compare; entries with a frame count pin
 * the exact frame of a resume.
 */
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Routine;
using engine::SceneObject;

class Host : public engine::Component {};

class RoutineTest : public testsupport::EngineFixture {
protected:
    // Initialised in declaration order after the base fixture: scene must exist before object, and
    // object before host.
    SceneObject* object = scene.CreateObject("host");
    Host* host = object->AddComponent<Host>();
    // Frame count at which `flag` first became true while stepping up to `limit` frames.
    int FramesUntil(const bool& flag, int limit = 1000) {
        // The flag is a reference that a routine sets while a frame runs, so it is read again
        // after each step. A flag set before the first step still counts as 1.
        for (int i = 1; i <= limit; ++i) {
            StepFrames(1);
            if (flag) return i;
        }
        return -1;
    }
};

Routine WaitGame(float seconds, bool& done) {
    co_await engine::WaitForSeconds{seconds};
    done = true;
}

Routine WaitReal(float seconds, bool& done) {
    co_await engine::WaitForSecondsRealtime{seconds};
    done = true;
}

TEST_F(RoutineTest, GameTimeWaitsStretchWithTheTimeScaleRealTimeWaitsDoNot) {
    struct Case {
        float scale;
        bool realTime;
        int frames;  // frames of 1/60 s until the 0.4 s wait is over; -1 never
    };
    // 0.4 s is 24 frames at full speed. Half speed doubles a game-time wait to 48 and double speed
    // halves it to 12; at scale 0 game time stands still and the wait never ends.
    const Case cases[] = {{1.0f, false, 24}, {0.5f, false, 48}, {2.0f, false, 12},
                          {0.0f, false, -1}, {0.0f, true, 24},  {0.5f, true, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << (c.realTime ? " real" : " game"));
        engine.GetTime().SetTimeScale(c.scale);
        bool done = false;
        host->StartRoutine(c.realTime ? WaitReal(0.4f, done) : WaitGame(0.4f, done));
        EXPECT_FALSE(done);
        // The limit of 100 lies well above the longest finite wait of 48 frames, so -1 means it
        // did not end rather than ended late.
        EXPECT_EQ(FramesUntil(done, 100), c.frames);
        // At scale 0 the routine is still waiting and holds a reference to done, which goes out of
        // scope at the end of this pass.
        host->StopAllRoutines();
    }
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerEndsItsRoutines) {
    bool done = false;
    host->StartRoutine(WaitGame(0.1f, done));
    object->SetActive(false);
    EXPECT_EQ(engine.Routines().RunningCount(), 0);
    // Activating the object again must not revive the routine; the 0.5 s that follow are well past
    // its 0.1 s wait.
    object->SetActive(true);
    StepSeconds(0.5);
    EXPECT_FALSE(done) << "the action of a routine whose owner was deactivated never runs";

    host->StartRoutine(WaitGame(0.1f, done));
    scene.Destroy(object);
    StepSeconds(0.5);
    EXPECT_FALSE(done);
    EXPECT_EQ(engine.Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, StopAllRoutinesAndStopRoutineEndThemButDisablingTheComponentDoesNot) {
    bool a = false, b = false;
    host->StartRoutine(WaitGame(0.1f, a));
    const engine::RoutineHandle hb = host->StartRoutine(WaitGame(0.1f, b));
    host->StopRoutine(hb);
    // Disabling the component, unlike deactivating its object, leaves its routines running, so a
    // still finishes.
    host->SetEnabled(false);
    StepSeconds(0.2);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    host->StartRoutine(WaitGame(0.1f, b));
    host->StopAllRoutines();
    StepSeconds(0.2);
    EXPECT_FALSE(b);
    // A default-made Routine has no coroutine to run, so the returned handle tests as false.
    EXPECT_FALSE(host->StartRoutine(Routine{}));
}

// The tag is taken by value, so the coroutine keeps its own copy across the wait; j and time are
// references and must outlive it.
Routine Log(std::vector<std::string>& j, const engine::Time& time, std::string tag, float wait) {
    j.push_back(tag + " begins @" + std::to_string(time.FrameCount()));
    co_await engine::WaitForSeconds{wait};
    j.push_back(tag + " ends @" + std::to_string(time.FrameCount()));
}

Routine Chain(std::vector<std::string>& j, const engine::Time& time) {
    co_await Log(j, time, "first", 0.1f);
    co_await Log(j, time, "second", 0.1f);
    j.push_back("chain done @" + std::to_string(time.FrameCount()));
}

TEST_F(RoutineTest, NestedRoutinesRunInlineAndTheSuccessorStartsInTheFrameThePredecessorEnds) {
    // Moves the frame count to 1 before the start, the frame in which "first begins" is then
    // logged.
    StepFrames(1);
    host->StartRoutine(Chain(journal, engine.GetTime()));
    StepSeconds(0.5);
    // Each 0.1 s wait takes 6 frames: 1 + 6 = 7, then 7 + 6 = 13. Going from one nested routine to
    // the next, and back to the outer one, costs no extra frame.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"first begins @1", "first ends @7", "second begins @7",
                                        "second ends @13", "chain done @13"}));
}

Routine Frames(std::vector<std::string>& j, const engine::Time& time) {
    j.push_back("start @" + std::to_string(time.FrameCount()));
    co_await engine::WaitForEndOfFrame{};
    j.push_back("end of frame @" + std::to_string(time.FrameCount()));
    co_await engine::WaitForNextFrame{};
    j.push_back("next frame @" + std::to_string(time.FrameCount()));
    co_await engine::WaitForEndOfFrame{};
    // This second wait cannot be met by the same end of frame that ended the first: one ends in
    // frame 3, the other in frame 4.
    co_await engine::WaitForEndOfFrame{};
    j.push_back("two ends later @" + std::to_string(time.FrameCount()));
}

class FrameHost : public engine::Component {
public:
    explicit FrameHost(std::vector<std::string>& j) : journal(j) {}
    void Update() override {
        if (GetTime().FrameCount() == 2) StartRoutine(Frames(journal, GetTime()));
    }
    void LateUpdate() override {
        // Stops after frame 4, so the fifth frame the test steps adds nothing to the expected
        // journal.
        if (GetTime().FrameCount() <= 4)
            journal.push_back("late @" + std::to_string(GetTime().FrameCount()));
    }
    std::vector<std::string>& journal;
};

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateAndNextFrameInTheFollowingFrame) {
    scene.CreateObject("frames")->AddComponent<FrameHost>(journal);
    StepFrames(5);
    // "start @2" comes before "late @2" because StartRoutine runs the body at once up to its first
    // wait. "next frame @3" comes before "late @3", so that wait resumes ahead of LateUpdate.
    EXPECT_EQ(journal, (std::vector<std::string>{"late @1", "start @2", "late @2",
                                                 "end of frame @2", "next frame @3", "late @3",
                                                 "late @4", "two ends later @4"}));
}

Routine AwaitOther(engine::RoutineHandle other, bool& done) {
    co_await other;
    done = true;
}

TEST_F(RoutineTest, WaitingForAnotherRoutineResumesWhenItHasEnded) {
    bool first = false, second = false;
    const engine::RoutineHandle h = host->StartRoutine(WaitGame(0.2f, first));
    host->StartRoutine(AwaitOther(h, second));
    // Halfway through the first routine's 0.2 s the waiting one must still be held; the next step
    // takes the total to 0.25 s.
    StepSeconds(0.1);
    EXPECT_FALSE(second);
    StepSeconds(0.15);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}

Routine Throws() {
    // Suspending first makes the exception arise in a later frame, while the routine is being
    // resumed, and not inside StartRoutine.
    co_await engine::WaitForNextFrame{};
    throw std::runtime_error("routine failed");
}

TEST_F(RoutineTest, AnExceptionInARoutineIsLoggedAndEndsOnlyThatRoutine) {
    engine::LogCapture log;
    bool done = false;
    host->StartRoutine(Throws());
    host->StartRoutine(WaitGame(0.1f, done));
    StepSeconds(0.2);
    EXPECT_TRUE(log.Contains("routine failed"));
    EXPECT_TRUE(done);
    // The routine that threw must leave the count too, not just stop running.
    EXPECT_EQ(engine.Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectFailsWithALog) {
    engine::LogCapture log;
    object->SetActive(false);
    bool done = false;
    // The failure shows twice: the handle tests as false, and the log gives the reason.
    EXPECT_FALSE(host->StartRoutine(WaitGame(0.1f, done)));
    EXPECT_TRUE(log.Contains("inactive"));
}

}  // namespace
