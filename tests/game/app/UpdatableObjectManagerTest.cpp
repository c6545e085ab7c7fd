/*
 * Checks the manager that calls OnUpdate on registered objects once per frame, in the order they
 * were added. Probes write their tags into the fixture's journal, and a hook in a probe can add or
 * remove entries while a pass is under way. The manager is a scene component, so stepping a frame
 * is what triggers a pass. The tests pin down which entries such a change skips, and how the count
 * and the list of names follow.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/app/UpdatableObjectManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::IUpdatableObject;
using game::UpdatableObjectManager;

// Writes its tag into the journal when called; `hook` runs after that, once per call.
class Probe : public IUpdatableObject {
public:
    // The journal is kept by reference, so several probes write into one list and their order of
    // calls can be read from it. It must outlive the probe.
    Probe(std::vector<std::string>& journal, std::string tag) : journal_(journal), tag_(tag) {}
    void OnUpdate(float deltaTime) override {
        journal_.push_back(tag_);
        lastDelta = deltaTime;
        if (hook) hook();
    }
    std::function<void()> hook;
    // Starts at a value that no frame delta has, so a probe that was not called can be told from
    // one called with zero.
    float lastDelta = -1;

private:
    std::vector<std::string>& journal_;
    std::string tag_;
};

// Behaves like Probe and differs only in its class name, which is what Names() reports.
class OtherProbe : public Probe {
    using Probe::Probe;
};

// A registrant that is also a scene component.
class UpdatingComponent : public engine::Component, public IUpdatableObject {
public:
    void OnUpdate(float) override { ++calls; }
    int calls = 0;
};

class UpdatableObjectManagerTest : public testsupport::EngineFixture {
protected:
    UpdatableObjectManager* manager =
        scene.CreateObject("UpdatableObjectManager")->AddComponent<UpdatableObjectManager>();
    Probe a{journal, "a"}, b{journal, "b"}, c{journal, "c"}, d{journal, "d"};

    void AddAll(std::initializer_list<Probe*> probes) {
        for (Probe* p : probes)
            manager->Add(p);
    }
    // Runs exactly one frame and returns only the tags written in it, since the journal is emptied
    // first.
    std::vector<std::string> Pass() {
        journal.clear();
        StepFrames(1);
        return journal;
    }
};

TEST_F(UpdatableObjectManagerTest, CallsInListOrderWithTheScaledFrameDelta) {
    AddAll({&a, &b, &c});
    engine.GetTime().SetTimeScale(0.5f);
    EXPECT_EQ(Pass(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FLOAT_EQ(a.lastDelta, static_cast<float>(testsupport::kFrame * 0.5));
}

TEST_F(UpdatableObjectManagerTest, AnObjectAddedDuringAPassIsCalledInThatPassAfterTheOthers) {
    AddAll({&a, &b, &c});
    // The hook runs while the manager is at index 0. That d is still called in this pass shows
    // that the end of the list is not fixed when the pass begins.
    a.hook = [&] { manager->Add(&d); };  // again on every pass: a double add is ignored
    EXPECT_EQ(Pass(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(Pass(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(manager->TotalCount(), 4);
}

TEST_F(UpdatableObjectManagerTest, ARemovalDuringAPassShiftsTheLaterEntriesDown) {
    struct Case {
        Probe* removed;  // by b's call, b being at index 1
        std::vector<std::string> pass;
        std::vector<std::string> next;
    };
    // Take the first row: b runs at index 1 and removes a, so the list becomes b, c, d. The pass
    // goes on at index 2, which is now d, and c is missed until the next frame. Removing b or c
    // also moves d to index 2, while removing d leaves nothing more to call.
    const Case cases[] = {
        {&a, {"a", "b", "d"}, {"b", "c", "d"}},  // before: c slides onto b's index
        {&b, {"a", "b", "d"}, {"a", "c", "d"}},  // itself: c slides onto its index
        {&c, {"a", "b", "d"}, {"a", "b", "d"}},  // the next one
        {&d, {"a", "b", "c"}, {"a", "b", "c"}},  // the last one
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "removing the entry at index " << (&k - cases));
        // Empties the list left by the previous row, so that AddAll gives the order a, b, c, d
        // again. In the first round nothing is registered and the removals are ignored.
        for (Probe* p : {&a, &b, &c, &d})
            manager->Remove(p);
        AddAll({&a, &b, &c, &d});
        Probe* target = k.removed;
        b.hook = [&] { manager->Remove(target); };
        EXPECT_EQ(Pass(), k.pass);
        // The hook refers to this round's local `target`, so it must not stay set after the round.
        // It also keeps the second pass free of further removals.
        b.hook = nullptr;
        EXPECT_EQ(Pass(), k.next);
        EXPECT_EQ(manager->TotalCount(), 3);
    }
}

TEST_F(UpdatableObjectManagerTest, CountsAndNamesFollowRegistrationDoublesAndAbsentsIgnored) {
    OtherProbe other{journal, "o"};
    manager->Add(&a);
    manager->Add(&a);
    manager->Add(&other);
    manager->Add(&b);
    EXPECT_EQ(manager->TotalCount(), 3);
    EXPECT_EQ(manager->Names(), (std::vector<std::string>{"Probe", "OtherProbe", "Probe"}));

    manager->Remove(&c);  // never registered
    EXPECT_EQ(manager->TotalCount(), 3);
    // Names are removed by their text, not by position. From "Probe", "OtherProbe", "Probe" the
    // first goes, although the object that stays is a, which was added first. The names then read
    // OtherProbe, Probe while the calls still go a, o, so an index into Names() does not identify
    // an object.
    manager->Remove(&b);  // drops the first "Probe"; the names are for inspection only
    manager->Remove(&b);
    EXPECT_EQ(manager->TotalCount(), 2);
    EXPECT_EQ(manager->Names(), (std::vector<std::string>{"OtherProbe", "Probe"}));
    EXPECT_EQ(Pass(), (std::vector<std::string>{"a", "o"}));
}

TEST_F(UpdatableObjectManagerTest, NullIsAnArgumentError) {
    EXPECT_THROW(manager->Add(nullptr), std::invalid_argument);
    EXPECT_THROW(manager->Remove(nullptr), std::invalid_argument);
    // The argument is checked before anything is stored, so a rejected call leaves the list as it
    // was.
    EXPECT_EQ(manager->TotalCount(), 0);
}

TEST_F(UpdatableObjectManagerTest, AComponentDeletedWhileRegisteredIsDroppedWithAWarning) {
    engine::SceneObject* object = scene.CreateObject("item");
    auto* item = object->AddComponent<UpdatingComponent>();
    manager->Add(item);
    manager->Add(&a);
    StepFrames(1);
    EXPECT_EQ(item->calls, 1);

    // Capturing starts before the destruction, so the total of one covers both frames below: the
    // manager warns once and not in each pass.
    engine::LogCapture log;
    scene.Destroy(object);
    StepFrames(1);  // the object is deleted at the end of this frame
    // Discards what the frame of the deletion wrote. The next pass is the first one that starts
    // with the component gone.
    journal.clear();
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
    EXPECT_EQ(manager->TotalCount(), 1);
    EXPECT_EQ(manager->Names(), (std::vector<std::string>{"Probe"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "UpdatingComponent"), 1);
}

}  // namespace
