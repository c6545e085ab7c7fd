/*
 * Checks how ObjectPool fills itself at start-up, lends copies by key, makes more on request and
 * takes them back. Build() loads a scene with the pool in it, and the tests look into
 * pooledObjectsStatic, which keeps a list of free copies for each template entry. A free copy is
 * an inactive child of the pool and a lent one is active without a parent; its name decides where
 * it is filed on return.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "game/app/ObjectPool.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::SceneObject;
using game::ObjectPool;
using game::ObjectPoolTemplate;

class ObjectPoolTest : public testsupport::EngineFixture {
protected:
    ObjectPool* pool = nullptr;

    // Builds the pool as part of the initial scene, with `templates` set before it fills itself.
    void Build(std::vector<ObjectPoolTemplate> templates) {
        // The callback has run when LoadScene returns, so pool is set and filled for the test.
        engine.LoadScene([&](engine::Scene& s) {
            pool = s.CreateObject("ObjectPool")->AddComponent<ObjectPool>();
            pool->staticObjectPoolTemplates = std::move(templates);
        });
    }
    // The label differs from the prefab's name on purpose of lookup: keys are matched with the
    // name. An amount of 0 leaves the number of copies to the pool's default.
    static ObjectPoolTemplate Entry(std::string key, int amount = 0) {
        // The prefab renames its copy the way an engine's clone suffix would: the pool must not
        // keep that name, since the name files the copy when it comes back.
        return {"label of " + key,
                engine::Prefab{key,
                               [](SceneObject& o) {
                                   o.SetName(o.Name() + "(Clone)");
                                   o.CreateChild("body");
                               }},
                amount};
    }
    size_t FreeCount(size_t entry) const { return pool->pooledObjectsStatic.at(entry).size(); }
    // Allows growth, so asking for more than the free copies makes new ones instead of returning
    // null.
    std::vector<SceneObject*> Take(std::string_view key, int n) {
        std::vector<SceneObject*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(pool->GetObjectForType(key, true));
        return out;
    }
    void ExpectFree(SceneObject* copy, std::string_view key) {
        EXPECT_EQ(copy->Name(), key);
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->Parent(), &pool->Owner());
    }
    void ExpectLent(SceneObject* copy, std::string_view key) {
        // A failed ASSERT leaves only this helper, which avoids reading through null; the calling
        // test goes on.
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Name(), key);
        EXPECT_TRUE(copy->ActiveSelf());
        EXPECT_EQ(copy->Parent(), nullptr);
    }
};

TEST_F(ObjectPoolTest, StartUpFillsEachEntryWithItsAmountOrTheDefaultThree) {
    Build({Entry("EffectGetScore"), Entry("ScorePopup", 2), Entry("MatchOff", -1)});
    EXPECT_EQ(pool->containerObject, &pool->Owner());
    EXPECT_EQ(FreeCount(0), 3u);
    EXPECT_EQ(FreeCount(1), 2u);
    EXPECT_EQ(FreeCount(2), 3u);
    // 3 + 2 + 3 copies, all of them children of the pool while free.
    EXPECT_EQ(pool->Owner().ChildCount(), 8);
    for (const auto& copy : pool->pooledObjectsStatic[1])
        ExpectFree(copy.Get(), "ScorePopup");
}

TEST_F(ObjectPoolTest, ARequestWithAllCopiesOutGrowsThePoolByOne) {
    Build({Entry("EffectGetScore")});
    const std::vector<SceneObject*> lent = Take("EffectGetScore", 3);
    for (SceneObject* copy : lent)
        ExpectLent(copy, "EffectGetScore");
    EXPECT_EQ(pool->GetObjectForType("EffectGetScore", false), nullptr) << "no growth unasked";

    SceneObject* fourth = pool->GetObjectForType("EffectGetScore", true);
    ExpectLent(fourth, "EffectGetScore");
    EXPECT_NE(fourth->Find("body"), nullptr) << "built from the template";
    // The fourth copy went straight to the caller and was not filed as free.
    EXPECT_EQ(FreeCount(0), 0u);

    for (SceneObject* copy : lent)
        pool->PoolObject(copy);
    pool->PoolObject(fourth);
    // The pool keeps the extra copy and does not shrink back to its start-up amount of three.
    EXPECT_EQ(FreeCount(0), 4u);
    for (const auto& copy : pool->pooledObjectsStatic[0])
        ExpectFree(copy.Get(), "EffectGetScore");
}

// What a user that parents copies under one object makes room for: every copy made, lent or free.
TEST_F(ObjectPoolTest, CopiesOfCountsTheStartUpCopiesAndTheNewOnes) {
    Build({Entry("MatchOff", 2), Entry("ScorePopup")});
    EXPECT_EQ(pool->CopiesOf("MatchOff"), 2);
    EXPECT_EQ(pool->CopiesOf("ScorePopup"), 3);
    EXPECT_EQ(pool->CopiesOf("Nothing"), 0);
    Take("MatchOff", 3);
    EXPECT_EQ(pool->CopiesOf("MatchOff"), 3) << "two lent from the fill, one made new";
}

TEST_F(ObjectPoolTest, CopiesAreReusedOldestReturnedFirst) {
    Build({Entry("ScorePopup")});
    const std::vector<SceneObject*> lent = Take("ScorePopup", 3);
    // All three are out, so the free list is empty and these returns alone set its order: 2, 0, 1
    // come back out the same way.
    for (int i : {2, 0, 1})
        pool->PoolObject(lent[i]);
    EXPECT_EQ(Take("ScorePopup", 3), (std::vector<SceneObject*>{lent[2], lent[0], lent[1]}));
}

TEST_F(ObjectPoolTest, EntriesSharingATemplateNameFileEverythingUnderTheFirst) {
    Build({Entry("Shared", 1), Entry("Shared", 2)});
    // Copies are filed by name under the first entry that matches, so 1 + 2 land in entry 0 and
    // entry 1 stays empty.
    EXPECT_EQ(FreeCount(0), 3u);
    EXPECT_EQ(FreeCount(1), 0u);
    Take("Shared", 3);
    EXPECT_EQ(FreeCount(0), 0u);
}

TEST_F(ObjectPoolTest, UnknownKeysAndRenamedCopiesAreNeitherServedNorTaken) {
    Build({Entry("MatchOff")});
    EXPECT_EQ(pool->GetObjectForType("Nothing", true), nullptr);
    EXPECT_EQ(pool->Owner().ChildCount(), 3) << "no copy made for an unknown key";

    SceneObject* copy = pool->GetObjectForType("MatchOff", true);
    copy->SetName("MatchOff (used)");
    // The new name matches no entry, so the copy is left active and without a parent, and no error
    // is raised. Null, by contrast, throws.
    pool->PoolObject(copy);
    ExpectLent(copy, "MatchOff (used)");  // unchanged where it is
    // Three from the start-up fill minus the one still out.
    EXPECT_EQ(FreeCount(0), 2u);
    EXPECT_THROW(pool->PoolObject(nullptr), std::invalid_argument);
}

TEST_F(ObjectPoolTest, AFreeCopyDestroyedByItsUserIsSkipped) {
    Build({Entry("EffectSparkle", 2)});
    SceneObject* first = pool->pooledObjectsStatic[0][0].Get();
    scene.Destroy(first);
    // Lets the destruction take effect before the pool is asked again.
    StepFrames(1);
    // Growth is ruled out, so the copy served can only be the second one from the fill.
    SceneObject* served = pool->GetObjectForType("EffectSparkle", false);
    ExpectLent(served, "EffectSparkle");
    // One copy destroyed and one lent: the dead one does not linger in the free list.
    EXPECT_EQ(FreeCount(0), 0u);
}

}  // namespace
