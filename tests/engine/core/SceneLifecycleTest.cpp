/*
 * Takes scenes through loading, frames and activation changes, and checks the order in which
 * components get their callbacks. Recorder components append "tag:Callback" entries to the
 * fixture's journal, and the tests clear it between phases so that an expected list covers one
 * phase only. The later tests turn to exceptions, prefabs, queries and transforms, where the
 * results are read from the objects themselves or from the log.
 */
#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Component;
using engine::SceneObject;
using testsupport::Recorder;

class SceneLifecycleTest : public testsupport::EngineFixture {
protected:
    // Position of the first matching entry, or -1 if there is none; -1 sorts before any real
    // position, so an order check needs a presence check beside it.
    int IndexOf(const std::string& entry) const {
        auto it = std::find(journal.begin(), journal.end(), entry);
        return it == journal.end() ? -1 : static_cast<int>(it - journal.begin());
    }
};

TEST_F(SceneLifecycleTest, InitialSceneAwakesEverythingBeforeAnyStart) {
    engine.LoadScene([&](engine::Scene& s) {
        s.CreateObject("a")->AddComponent<Recorder>(journal, "a");
        SceneObject* b = s.CreateObject("b");
        b->AddComponent<Recorder>(journal, "b");
        b->CreateChild("c")->AddComponent<Recorder>(journal, "c");
        EXPECT_TRUE(journal.empty()) << "Awake must wait until the scene is built";
    });
    // Awake and OnEnable come as a pair for each component before the next one's turn, with the
    // child c after its parent b.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable",
                                                 "c:Awake", "c:OnEnable"}));
    journal.clear();
    StepFrames(1);
    // The frame runs in phases across all objects: every Start, then every Update, then every
    // LateUpdate.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Start", "b:Start", "c:Start", "a:Update",
                                                 "b:Update", "c:Update", "a:LateUpdate",
                                                 "b:LateUpdate", "c:LateUpdate"}));
}

// Spawns an object with a Recorder during its first Update.
class Spawner : public Component {
public:
    explicit Spawner(std::vector<std::string>& j) : journal(j) {}
    void Update() override {
        // Update runs each frame, but only the first may spawn, or the second frame's journal
        // would hold another object's entries.
        if (spawned) return;
        spawned = true;
        journal.push_back("spawn");
        // Adding the component wakes it inside this call, so its Awake and OnEnable land between
        // "spawn" and "spawned".
        GetScene().CreateObject("late")->AddComponent<Recorder>(journal, "late");
        journal.push_back("spawned");
    }
    std::vector<std::string>& journal;
    bool spawned = false;
};

TEST_F(SceneLifecycleTest, ObjectsMadeDuringAFrameAwakeAtOnceAndStartBeforeTheirFirstUpdate) {
    engine.LoadScene(
        [&](engine::Scene& s) { s.CreateObject("spawner")->AddComponent<Spawner>(journal); });
    StepFrames(1);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"spawn", "late:Awake", "late:OnEnable", "spawned"}));
    journal.clear();
    StepFrames(1);
    // An object made during Update gets neither Start nor Update nor LateUpdate in that frame; all
    // three come in the next one.
    EXPECT_EQ(journal, (std::vector<std::string>{"late:Start", "late:Update", "late:LateUpdate"}));
}

TEST_F(SceneLifecycleTest, InactiveObjectsAwakeOnFirstActivationAndDisableOnDeactivation) {
    SceneObject* parent = scene.CreateObject("parent");
    // The parent is switched off before the child exists, so the child is active in itself but not
    // in the hierarchy, and its Awake has to wait.
    parent->SetActive(false);
    SceneObject* child = parent->CreateChild("child");
    child->AddComponent<Recorder>(journal, "child");
    StepFrames(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());

    parent->SetActive(true);
    StepFrames(1);
    // No frame is stepped after this, so OnDisable must come from the SetActive call itself.
    parent->SetActive(false);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"child:Awake", "child:OnEnable", "child:Start",
                                        "child:Update", "child:LateUpdate", "child:OnDisable"}));
    journal.clear();
    parent->SetActive(true);  // no second Awake or Start
    EXPECT_EQ(journal, (std::vector<std::string>{"child:OnEnable"}));
}

TEST_F(SceneLifecycleTest, AComponentDisabledBeforeStartStartsWhenFirstEnabled) {
    auto* r = scene.CreateObject("o")->AddComponent<Recorder>(journal, "r");
    // Disabled before any frame has run, the component has not started yet; Start stays due until
    // a frame finds it enabled.
    r->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(IndexOf("r:Start"), -1);
    r->SetEnabled(true);
    StepFrames(1);
    EXPECT_LT(IndexOf("r:Start"), IndexOf("r:Update"));
    // A missing Start would give -1 and pass the comparison above, so its presence is checked on
    // its own.
    EXPECT_NE(IndexOf("r:Start"), -1);
}

class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom in update"); }
};

TEST_F(SceneLifecycleTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    engine::LogCapture log;
    scene.CreateObject("bad")->AddComponent<Thrower>();
    // Made after "bad", so its Update must still run in a frame where an earlier object has
    // thrown.
    scene.CreateObject("good")->AddComponent<Recorder>(journal, "good");
    StepFrames(2);
    // One error for each of the two frames: a component that throws is neither removed nor
    // disabled.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "boom in update"), 2);
    EXPECT_TRUE(log.Contains("Thrower.Update on 'bad'"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "good:Update"), 2);
}

class Marker : public Component {};
class Peer : public Component {
public:
    void Awake() override {
        // Looks for a Marker among its siblings by way of the parent, so the owner must have a
        // parent.
        sawMarkerInAwake = Owner().Parent()->GetComponentInChildren<Marker>() != nullptr;
    }
    bool sawMarkerInAwake = false;
};

TEST_F(SceneLifecycleTest, InstantiateNamesTheCopyLikeThePrefabAndAwakesAfterTheWholeBuild) {
    const engine::Prefab prefab{"Crate", [](SceneObject& root) {
                                    // The lid with its Peer is built before the body with its
                                    // Marker, so the Peer can see the Marker only if Awake waits
                                    // for the whole builder to finish.
                                    root.CreateChild("lid")->AddComponent<Peer>();
                                    root.CreateChild("body")->AddComponent<Marker>();
                                }};
    SceneObject* parent = scene.CreateObject("level");
    SceneObject* copy =
        scene.Instantiate(prefab, parent, {1, 2, 3}, engine::Quaternion(1, 0, 0, 0));
    EXPECT_EQ(copy->Name(), "Crate");
    EXPECT_EQ(copy->Parent(), parent);
    EXPECT_EQ(copy->Position(), engine::Vector3(1, 2, 3));
    EXPECT_TRUE(copy->Find("lid")->GetComponent<Peer>()->sawMarkerInAwake);
    EXPECT_EQ(scene.Instantiate(prefab)->Name(), "Crate");
}

TEST_F(SceneLifecycleTest, QueriesFindByPathTypeAndNameIncludingInactiveWhenAsked) {
    SceneObject* root = scene.CreateObject("root");
    SceneObject* a = root->CreateChild("a");
    SceneObject* b = a->CreateChild("b");
    b->AddComponent<Marker>();
    // Switches b off through its parent while "other" stays active, which gives the queries below
    // one active and one inactive Marker.
    a->SetActive(false);
    scene.CreateObject("other")->AddComponent<Marker>();

    // Lookups by path or name find inactive objects without being asked to.
    EXPECT_EQ(scene.Find("root/a/b"), b);
    EXPECT_EQ(root->Find("a/b"), b);
    EXPECT_EQ(root->Find("a/x"), nullptr);
    EXPECT_EQ(scene.FindDeep("b"), b);
    // Type queries skip inactive objects unless true is passed.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), b->GetComponent<Marker>());
    // The search upward starts at the object itself, so b finds its own Marker, even though b is
    // inactive.
    EXPECT_EQ(b->GetComponentInParent<Marker>(), b->GetComponent<Marker>());
    EXPECT_EQ(scene.FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(scene.FindObjectsOfType<Marker>(true).size(), 2u);
    // Both Markers qualify here; the one under root comes first, as root was made before "other".
    EXPECT_EQ(scene.FindObjectOfType<Marker>(true), b->GetComponent<Marker>());
}

TEST_F(SceneLifecycleTest, TransformsComposeThroughTheHierarchyAndReparentingKeepsTheWorldPose) {
    SceneObject* parent = scene.CreateObject("parent");
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    SceneObject* child = parent->CreateChild("child");
    child->SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved to (12, 0, 0).
    const engine::Vector3 p = child->Position();
    EXPECT_NEAR(p.x, 12, 1e-5);  // local +z turned 90 degrees about y is +x, scaled by 2
    EXPECT_NEAR(p.z, 0, 1e-5);
    EXPECT_NEAR(child->EulerAngles().y, 90, 1e-3);

    // With no parent left, the child's local values must take over what the parent added: the
    // position stays, and the local scale becomes 2.
    child->SetParent(nullptr);
    EXPECT_NEAR(glm::distance(child->Position(), p), 0, 1e-5);
    EXPECT_NEAR(child->LocalScale().x, 2, 1e-5);
    // An object as its own parent would make the hierarchy a loop.
    EXPECT_THROW(parent->SetParent(parent), std::invalid_argument);
}

}  // namespace
