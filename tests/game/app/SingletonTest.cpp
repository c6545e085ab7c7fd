/*
 * Checks how Singleton finds, creates, caches or refuses its one instance, depending on the
 * persistent and automatic flags of the type. Each test calls Instance on the fixture's scene and
 * then looks at the returned pointer, the objects in the scene or the message of the exception.
 * Results outlive a test because they are kept per type, so a new test needs a new type of its
 * own.
 */
#include <stdexcept>
#include <string>

#include "game/app/Singleton.h"
#include "tests/support/EngineFixture.h"

// Every test uses its own singleton type: the state of a singleton belongs to its type and lasts
// for the whole process.
namespace singletontest {

// How a singleton type is declared: the default constructor states the two flags.
class Placed : public game::Singleton<Placed> {
public:
    Placed() : Singleton(/*persistent=*/false, /*automatic=*/false) {}
};
class Automatic : public game::Singleton<Automatic> {
public:
    Automatic() : Singleton(false, true) {}
};
class Manual : public game::Singleton<Manual> {
public:
    Manual() : Singleton(false, false) {}
};
class Twice : public game::Singleton<Twice> {
public:
    // Automatic, so a lack of instances would not raise an error. The failure seen in the test can
    // come only from the duplicate.
    Twice() : Singleton(false, true) {}
};
class Lasting : public game::Singleton<Lasting> {
public:
    Lasting() : Singleton(true, true) {}
};

}  // namespace singletontest

namespace {

using namespace singletontest;

class SingletonTest : public testsupport::EngineFixture {
protected:
    template <class T>
    std::string FailureOf() {
        // Only logic_error is turned into text; an exception of another kind leaves the helper and
        // fails the test. If Instance returns, even with null, the result is "no failure".
        try {
            T::Instance(scene);
        } catch (const std::logic_error& e) {
            return e.what();
        }
        return "no failure";
    }
};

TEST_F(SingletonTest, TheOneComponentInTheSceneIsFoundAndCached) {
    engine::SceneObject* object = scene.CreateObject("placed");
    Placed* placed = object->AddComponent<Placed>();
    EXPECT_EQ(Placed::Instance(scene), placed);
    object->SetActive(false);  // cached: no new search
    EXPECT_EQ(Placed::Instance(scene), placed);
    // A component that was found keeps its object's name. The "(singleton)" name is given to
    // created objects.
    EXPECT_EQ(object->Name(), "placed");
}

TEST_F(SingletonTest, AnAutomaticSingletonIsCreatedOnANamedObjectWhenTheSceneHasNone) {
    Automatic* created = Automatic::Instance(scene);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Owner().Name(), "(singleton) Automatic");
    EXPECT_EQ(Automatic::Instance(scene), created);
    EXPECT_EQ(scene.FindObjectsOfType<Automatic>().size(), 1u);

    scene.Destroy(&created->Owner());  // not persistent: a later call makes a new one
    // Lets the destruction take effect before Instance is asked again.
    StepFrames(1);
    Automatic* again = Automatic::Instance(scene);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Owner().Name(), "(singleton) Automatic");
}

TEST_F(SingletonTest, AMissingManualSingletonFailsAndStaysMissing) {
    EXPECT_EQ(FailureOf<Manual>(), "Missing 'Manual' singleton in the scene.");
    StepFrames(1);
    EXPECT_TRUE(scene.FindObjectsOfType<Manual>(true).empty()) << "the made object is destroyed";

    // A proper component now exists, yet the first failure is remembered for the type and the same
    // message comes back.
    scene.CreateObject("late")->AddComponent<Manual>();
    EXPECT_EQ(FailureOf<Manual>(), "Missing 'Manual' singleton in the scene.");
}

TEST_F(SingletonTest, TwoInTheSceneFailWithTheDuplicateMessage) {
    scene.CreateObject("one")->AddComponent<Twice>();
    scene.CreateObject("two")->AddComponent<Twice>();
    EXPECT_EQ(FailureOf<Twice>(), "More than one 'Twice' singleton in the scene.");
}

TEST_F(SingletonTest, OnceAPersistentSingletonIsDestroyedInstanceIsNull) {
    Lasting* lasting = Lasting::Instance(scene);
    ASSERT_NE(lasting, nullptr);
    scene.Destroy(&lasting->Owner());
    StepFrames(1);
    // Lasting is automatic like the type Automatic above, but persistent. That flag alone turns a
    // new creation after destruction into a null result, so callers of such a type must expect
    // null.
    EXPECT_EQ(Lasting::Instance(scene), nullptr);
    EXPECT_TRUE(scene.FindObjectsOfType<Lasting>(true).empty()) << "and no new one is made";
}

}  // namespace
