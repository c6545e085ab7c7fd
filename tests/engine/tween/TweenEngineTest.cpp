// The engine around the tweens: kills by target and id, dead targets, callbacks that kill or
// create tweens, exceptions, and the pool capacity.
#include "engine/tween/TweenEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

using engine::LogLevel;
using engine::Tween;
using tweentest::kTolerance;
using tweentest::Prop;

class TweenEngineTest : public tweentest::TweenFixture {
protected:
    // Callbacks write here by reference, so a Counts must outlive the tweens that were given it.
    struct Counts {
        int completes = 0, kills = 0;
    };
    /// A 1 s linear tween of `p.x` to 10 that targets `p`.
    Tween TweenProp(Prop& p, Counts& counts) {
        // The getter and setter hold a bare reference to p. SetTarget is what ties the tween to
        // p's life and lets Kill(&p) find it.
        return tweens.To([&p] { return p.x; }, [&p](float v) { p.x = v; }, 10, 1)
            .SetEase(engine::Ease::Linear)
            .SetTarget(&p)
            .OnComplete([&counts] { ++counts.completes; })
            .OnKill([&counts] { ++counts.kills; });
    }
};

TEST_F(TweenEngineTest, KillByTargetWithAndWithoutComplete) {
    Prop a, b, other;
    Counts ca, cb, co;
    TweenProp(a, ca);
    // A second tween that never touches a but names it as target: matching goes by target, not by
    // what the setter writes, so Kill(&a) returns 2.
    tweens.Float(0, 1, 1, [](float) {}).SetTarget(&a).OnKill([&ca] { ++ca.kills; });
    TweenProp(b, cb);
    Tween keep = TweenProp(other, co);
    Step(30);
    EXPECT_TRUE(tweens.IsTweening(&a));

    // By now 30 of 60 frames have run, so a.x is half way to 10 and stays there.
    EXPECT_EQ(tweens.Kill(&a), 2);
    EXPECT_NEAR(a.x, 5, kTolerance) << "left where it was";
    EXPECT_EQ(ca.completes, 0);
    EXPECT_EQ(ca.kills, 2);
    EXPECT_FALSE(tweens.IsTweening(&a));

    EXPECT_EQ(tweens.Kill(&b, true), 1);
    EXPECT_EQ(b.x, 10.0f) << "jumped to the end";
    EXPECT_EQ(cb.completes, 1);
    EXPECT_EQ(cb.kills, 1);

    EXPECT_EQ(tweens.Kill(nullptr), 0);
    // One more frame proves that the killed tween no longer writes and that `other` was left
    // alone.
    Step(1);
    EXPECT_NEAR(a.x, 5, kTolerance);
    EXPECT_TRUE(keep.IsPlaying());
    EXPECT_EQ(co.kills, 0);
}

TEST_F(TweenEngineTest, KillByIdAndKillAll) {
    float v = 0;
    // Ids can be numbers or strings. The three tweens write the same v because the values don't
    // matter here, just which handles stay active.
    Tween seven = Linear(v, 0, 1, 1).SetId(7);
    Tween fade = Linear(v, 0, 1, 1).SetId("fade");
    Tween eight = Linear(v, 0, 1, 1).SetId(8);
    engine::Sequence seq = tweens.CreateSequence().SetId("fade").AppendInterval(1);
    EXPECT_EQ(tweens.ActiveCount(), 4);
    EXPECT_EQ(tweens.Kill(7), 1);
    EXPECT_FALSE(seven.IsActive());
    EXPECT_EQ(tweens.Kill("fade"), 2) << "the tween and the sequence";
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(tweens.Kill("nothing"), 0);
    EXPECT_TRUE(eight.IsActive());
    Linear(v, 0, 1, 1);
    // Left are the tween with id 8 and the one made on the line above, which has no id.
    EXPECT_EQ(tweens.KillAll(), 2);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenEngineTest, ATweenWhoseTargetIsDeletedIsKilledWithoutTouchingIt) {
    auto* running = new Prop;
    auto* waiting = new Prop;
    int runningCalls = 0, waitingCalls = 0, kills = 0;
    // The functions would read freed memory if they ran after the delete.
    Tween r = tweens
                  .To([running, &runningCalls] { return ++runningCalls, running->x; },
                      [running, &runningCalls](float v) { ++runningCalls, running->x = v; }, 1, 1)
                  .SetTarget(running)
                  .OnKill([&] { ++kills; });
    Tween w = tweens
                  .To([waiting, &waitingCalls] { return ++waitingCalls, waiting->x; },
                      [waiting, &waitingCalls](float v) { ++waitingCalls, waiting->x = v; }, 1, 1)
                  .SetTarget(waiting)
                  .SetDelay(0.5f)
                  .OnKill([&] { ++kills; });
    // 10 frames are less than the 0.5 s delay, so `running` has been read and written while
    // `waiting` hasn't been touched.
    Step(10);
    const int before = runningCalls;
    EXPECT_GT(before, 0);
    delete running;
    delete waiting;
    // Long enough to pass the end of the delay at frame 30, where the waiting tween would
    // otherwise read its start value from freed memory.
    Step(60);
    EXPECT_FALSE(r.IsActive());
    EXPECT_FALSE(w.IsActive());
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(runningCalls, before);
    EXPECT_EQ(waitingCalls, 0);
}

TEST_F(TweenEngineTest, CallbacksMayKillAndCreateTweens) {
    float a = 0, b = 0, c = 0;
    int aUpdates = 0, aKills = 0, cSets = 0, lateSets = 0;
    // Declared before the tweens are made because the callbacks capture the handles by reference;
    // by the time an update runs the callbacks, the handles are assigned.
    Tween ta, tc;
    ta = Linear(a, 0, 1, 1).OnUpdate([&] {
        if (++aUpdates == 3) ta.Kill();  // kills itself from its own callback
    });
    ta.OnKill([&] { ++aKills; });
    // Lasts two frames, so it completes in the second update and kills tc, which was created later
    // and would have been advanced after it in that same update.
    Linear(b, 0, 1, 2 * tweentest::kStep).OnComplete([&] { tc.Kill(); });
    tc = tweens.Float(0, 1, 1, [&](float v) { c = v, ++cSets; });
    // Created inside a callback: first runs on the next Update.
    Linear(b, 0, 1, 1).OnStart([&] { tweens.Float(0, 1, 1, [&](float) { ++lateSets; }); });

    // The OnStart callback creates its tween during this update. The new tween must wait for the
    // next one, so that the engine doesn't run into tweens added while it goes through them.
    Step(1);
    EXPECT_EQ(lateSets, 0);
    Step(1);
    EXPECT_EQ(lateSets, 1);
    EXPECT_FALSE(tc.IsActive()) << "killed by the tween before it in the frame";
    EXPECT_EQ(cSets, 1) << "not advanced in the frame it was killed";
    // Seven updates have run by now, but ta killed itself in the third, so the count must stop
    // there.
    Step(5);
    EXPECT_EQ(aUpdates, 3);
    EXPECT_EQ(aKills, 1);
    EXPECT_FALSE(ta.IsActive());

    // Everything at once, from inside a callback.
    Linear(a, 0, 1, 1).OnUpdate([&] { tweens.KillAll(); });
    // The callback empties the engine while the engine is still going through its tweens; the
    // further Step checks that it can go on afterwards.
    Step(1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    Step(1);
}

TEST_F(TweenEngineTest, AThrowingCallbackIsLoggedAndKillsOnlyItsTween) {
    engine::LogCapture log;
    float good = 0, bad = 0;
    int kills = 0;
    Tween g = Linear(good, 0, 1, 1);
    Tween thrower = Linear(bad, 0, 1, 1).SetId("boomer").OnUpdate([] {
        throw std::runtime_error("boom in update");
    });
    // Set through the stored handle after the chain. A tween killed because of an exception still
    // gets its OnKill.
    thrower.OnKill([&] { ++kills; });
    Tween setter = tweens.Float(0, 1, 1, [](float) { throw std::runtime_error("bad setter"); });
    // One update is enough: both callbacks throw on their first call, and the exceptions must not
    // leave Update, or this line would end the test.
    Step(1);
    EXPECT_FALSE(thrower.IsActive());
    EXPECT_FALSE(setter.IsActive());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "boom in update"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "boomer"), 1) << "the id names the tween";
    EXPECT_EQ(log.Count(LogLevel::Error, "bad setter"), 1);
    // Brings the total to 60 frames, so `good` ends on time only if it also advanced in the frame
    // in which the others threw.
    Step(59);
    EXPECT_EQ(good, 1.0f);
    EXPECT_FALSE(g.IsActive());
}

TEST_F(TweenEngineTest, ASetterThrowingMidRunIsLoggedOnceAndKillsOnlyItsTween) {
    engine::LogCapture log;
    float good = 0;
    int calls = 0, kills = 0;
    Tween g = Linear(good, 0, 1, 1);
    Tween bad = tweens
                    .Float(0, 1, 1,
                           [&calls](float) {
                               // Fails on the tenth call and not on the first, so the tween has
                               // already been running normally for nine frames. It loops without
                               // end, so nothing but the exception can stop it.
                               if (++calls == 10) throw std::runtime_error("setter gave up");
                           })
                    .SetLoops(-1, engine::LoopType::Yoyo)
                    .OnKill([&kills] { ++kills; });
    // Runs ten frames past the exception: calls staying at 10 shows that the setter isn't called
    // again after it threw.
    Step(20);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "setter gave up"), 1);
    Step(40);
    EXPECT_EQ(good, 1.0f);
    EXPECT_FALSE(g.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenEngineTest, ASetterMayGiveItsOwnTweenAnOnUpdateThatRunsTheSameFrame) {
    int sets = 0, updates = 0;
    // The setter captures this handle by reference, and it is assigned before the first Step calls
    // the setter.
    Tween t;
    t = tweens.Float(0, 1, 1, [&](float) {
        if (++sets == 5) t.OnUpdate([&updates] { ++updates; });
    });
    // The setter runs before OnUpdate within a frame, so a callback added by the fifth set already
    // counts once in that frame.
    Step(5);
    EXPECT_EQ(updates, 1);
    Step();
    EXPECT_EQ(updates, 2);
}

// An OnUpdate callback takes a tween off the engine's plain per-frame step; both ways must show
// the same values, bit for bit, for every ease, loop type and kind of value.
TEST_F(TweenEngineTest, TweensWithAndWithoutOnUpdateShowTheSameValues) {
    const engine::LoopType loopTypes[] = {engine::LoopType::Restart, engine::LoopType::Yoyo,
                                          engine::LoopType::Incremental};
    // Walks the enum by number, which relies on its values being consecutive from 0 and on
    // InOutBounce being the last. An ease added after it would be skipped without notice.
    for (int e = 0; e <= static_cast<int>(engine::Ease::InOutBounce); ++e) {
        for (engine::LoopType loopType : loopTypes) {
            const auto ease = static_cast<engine::Ease>(e);
            float plainF = 0, watchedF = 0;
            engine::Vector3 plainV(0), watchedV(0);
            engine::Color plainC, watchedC;
            int updates = 0;
            auto setUp = [&](Tween t, bool watched) {
                // Endless loops keep all six tweens alive for the 100 frames (about 1.67 s). With
                // durations of 0.35, 0.4 and 0.5 s they cross several loop ends, at different
                // frames.
                t.SetEase(ease).SetLoops(-1, loopType);
                if (watched) t.OnUpdate([&updates] { ++updates; });
            };
            // Makes the same three tweens twice, once without and once with OnUpdate, each set
            // writing into its own variables.
            for (bool watched : {false, true}) {
                // These references end with the loop body, but the setters that capture them stay
                // bound to the variables outside, which live until KillAll.
                float& f = watched ? watchedF : plainF;
                engine::Vector3& v = watched ? watchedV : plainV;
                engine::Color& c = watched ? watchedC : plainC;
                setUp(tweens.Float(1, 3, 0.35f, [&f](float x) { f = x; }), watched);
                setUp(tweens.To([&v] { return v; }, [&v](engine::Vector3 x) { v = x; }, {1, -2, 4},
                                0.4f),
                      watched);
                setUp(tweens.To([&c] { return c; }, [&c](engine::Color x) { c = x; },
                                engine::Color(0.2f, 0.4f, 0.6f, 0), 0.5f),
                      watched);
            }
            for (int frame = 0; frame < 100; ++frame) {
                Step();
                // Compares exactly, without a tolerance, and ASSERT stops at the first frame that
                // differs.
                ASSERT_EQ(plainF, watchedF) << engine::EaseName(ease) << " frame " << frame;
                ASSERT_EQ(plainV, watchedV) << engine::EaseName(ease) << " frame " << frame;
                ASSERT_EQ(plainC, watchedC) << engine::EaseName(ease) << " frame " << frame;
            }
            // Three watched tweens times 100 frames, which proves that the watched set really had
            // its callback running.
            EXPECT_EQ(updates, 300);
            // The endless tweens must go before the variables their setters write to go out of
            // scope at the end of this round.
            tweens.KillAll();
        }
    }
}

// A change through a handle while a tween runs shows from the next frame on, the same on a plain
// tween as on one watched by OnUpdate (which the engine never steps the plain way).
TEST_F(TweenEngineTest, ChangesMidRunShowTheSameWithAndWithoutOnUpdate) {
    struct Change {
        const char* name;
        // Both actions get the same handle, so a change can be undone ten frames later, as with
        // pause and play.
        std::function<void(Tween&)> atFrame20, atFrame30;
    };
    // An empty std::function would throw when called, so changes with a single step use a function
    // that does nothing.
    auto nothing = [](Tween&) {};
    const Change changes[] = {
        {"pause, play", [](Tween& t) { t.Pause(); }, [](Tween& t) { t.Play(); }},
        {"time scale", [](Tween& t) { t.SetTimeScale(2.5f); }, nothing},
        {"ease", [](Tween& t) { t.SetEase(engine::Ease::OutElastic); }, nothing},
        {"restart", [](Tween& t) { t.Restart(); }, nothing},
        {"unscaled", [](Tween& t) { t.SetUpdate(true); }, [](Tween& t) { t.SetUpdate(false); }},
        {"loops", [](Tween& t) { t.SetLoops(3, engine::LoopType::Restart); }, nothing},
        {"complete", [](Tween& t) { t.Complete(); }, nothing},
        {"kill", [](Tween& t) { t.Kill(); }, nothing},
    };
    // Every change starts from two fresh, equal tweens that differ in the OnUpdate callback alone.
    for (const Change& change : changes) {
        float plain = 0, watched = 0;
        Tween tweensOf[2];
        for (int i = 0; i < 2; ++i) {
            float& out = i == 0 ? plain : watched;
            tweensOf[i] = tweens.Float(0, 1, 0.4f, [&out](float v) { out = v; })
                              .SetEase(engine::Ease::InOutSine)
                              .SetLoops(-1, engine::LoopType::Yoyo);
            // The callback is empty because its mere presence is what takes the second tween off
            // the plain step.
            if (i == 1) tweensOf[i].OnUpdate([] {});
        }
        // 90 frames of 1/120 s are 0.75 s of game time. An unchanged tween with its 0.4 s loops
        // turns round at frame 48, so the effect of a change is also followed across a loop end.
        for (int frame = 0; frame < 90; ++frame) {
            for (Tween& t : tweensOf) {
                // Applied before the update, to both tweens in the same frame, so neither has run
                // a frame more than the other.
                if (frame == 20) change.atFrame20(t);
                if (frame == 30) change.atFrame30(t);
            }
            // Real time runs twice as fast as game time, so unscaled tweens show it.
            tweens.Update(tweentest::kStep / 2, tweentest::kStep);
            ASSERT_EQ(plain, watched) << change.name << ", frame " << frame;
            // The values alone would not tell a killed tween from one that stands still, so the
            // handles must agree too.
            ASSERT_EQ(tweensOf[0].IsActive(), tweensOf[1].IsActive()) << change.name;
        }
        tweens.KillAll();
    }
}

TEST_F(TweenEngineTest, CapacityIsPreallocatedAndGrowingPastItWarnsOnce) {
    engine::LogCapture log;
    tweens.SetCapacity(1250, 175);
    EXPECT_EQ(tweens.TweenCapacity(), 1250);
    EXPECT_EQ(tweens.SequenceCapacity(), 175);
    // Sized up front because each setter keeps a reference to its element; growing the vector
    // would move the elements and leave those references dangling.
    std::vector<float> values(1400, 0);
    for (int i = 0; i < 1250; ++i)
        Linear(values[i], 0, 1, 1);
    for (int i = 0; i < 175; ++i)
        tweens.CreateSequence();
    // Filling both pools to exactly their capacity must not warn yet.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // 150 tweens and then 50 sequences too many: the warning must come once per pool and not once
    // per object.
    for (int i = 1250; i < 1400; ++i)
        Linear(values[i], 0, 1, 1);
    for (int i = 0; i < 50; ++i)
        tweens.CreateSequence();
    EXPECT_EQ(log.Count(LogLevel::Warning, "SetCapacity"), 2)
        << "one for tweens, one for sequences";
    EXPECT_EQ(tweens.ActiveCount(), 1400 + 225);
    // The tweens beyond the capacity have to finish like the preallocated ones, so growing must
    // not have lost or mixed up their setters.
    Step(60);
    for (float v : values)
        ASSERT_EQ(v, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0) << "empty sequences complete on their first update";
}

}  // namespace
