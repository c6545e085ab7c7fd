/*
 * Checks when a destroyed object or component really goes away: Destroy marks it, the frame runs
 * on, and teardown comes at its end, after which Ref handles read null. The tests request a
 * destruction, step one frame, then look at the handles, the scene or the journal to which
 * Recorder components write the callbacks they receive.
 */
#include "tests/support/EngineFixture.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using testsupport::Recorder;

class DestructionTest : public testsupport::EngineFixture {
protected:
};

TEST_F(DestructionTest, DestroyIsDeferredToTheEndOfTheFrameThenReferencesReadNull) {
    SceneObject* parent = scene.CreateObject("parent");
    SceneObject* child = parent->CreateChild("child");
    auto* rec = child->AddComponent<Recorder>(journal, "child");
    Ref<SceneObject> parentRef = parent, childRef = child;
    Ref<Recorder> recRef = rec;
    // A plain frame first gets the start-up callbacks into the journal, so that after the clear it
    // holds the destruction frame alone.
    StepFrames(1);
    journal.clear();

    scene.Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    // The mark reaches descendants at once, though their removal waits.
    EXPECT_TRUE(child->IsDestroying());
    StepFrames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(recRef == nullptr);
    EXPECT_EQ(scene.RootCount(), 0);
    // The frame's Update still ran; teardown came at its end.
    EXPECT_EQ(journal, (std::vector<std::string>{"child:Update", "child:LateUpdate",
                                                 "child:OnDisable", "child:OnDestroy"}));
}

TEST_F(DestructionTest, DestroyingAComponentLeavesItsObject) {
    SceneObject* o = scene.CreateObject("o");
    auto* rec = o->AddComponent<Recorder>(journal, "r");
    Ref<Recorder> ref = rec;
    scene.Destroy(rec);
    scene.Destroy(rec);  // twice is harmless
    StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->ComponentCount(), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:OnDestroy"), 1);
}

TEST_F(DestructionTest, ANeverAwakenedComponentGetsNoOnDestroy) {
    SceneObject* o = scene.CreateObject("o");
    // Deactivating before the component is added keeps it from awakening; in the other order it
    // could awaken and then be owed its teardown callbacks.
    o->SetActive(false);
    o->AddComponent<Recorder>(journal, "r");
    scene.Destroy(o);
    StepFrames(1);
    EXPECT_TRUE(journal.empty());
}

// Destroys another object from its OnDestroy: the queue keeps flushing until it is empty.
class ChainDestroyer : public engine::Component {
public:
    explicit ChainDestroyer(SceneObject* next) : next_(next) {}
    void OnDestroy() override { GetScene().Destroy(next_.Get()); }

private:
    Ref<SceneObject> next_;
};

TEST_F(DestructionTest, DestructionRequestedDuringTeardownHappensInTheSameFrame) {
    SceneObject* second = scene.CreateObject("second");
    Ref<SceneObject> secondRef = second;
    SceneObject* first = scene.CreateObject("first");
    first->AddComponent<ChainDestroyer>(second);
    // Nothing but first's OnDestroy asks for second to go, so both requests have to be handled
    // within the single frame.
    scene.Destroy(first);
    StepFrames(1);
    EXPECT_FALSE(secondRef);
}

}  // namespace
