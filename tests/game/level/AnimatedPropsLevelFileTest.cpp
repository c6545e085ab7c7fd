// The level file's moving props: "pulsingPlatforms", "waterfalls", "spinners" and "stoppers" are
// read with their defaults, checked with messages naming the file and JSON path, and built into
// the objects the game's components drive.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/softbody/SoftBodyCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelLoader.h"
#include "game/props/ControlAnimationByCameraVisible.h"
#include "game/props/PhysicsAnimation.h"
#include "game/props/PlatformResize.h"
#include "game/props/Stopper.h"
#include "game/props/Waterfall.h"
#include "tests/support/EngineFixture.h"

namespace {

using nlohmann::json;

// Parses a fresh document on each call, so a test can break its own copy without touching the next
// one. Each prop list holds one entry, which is why the error paths below use index [0] and the
// built objects' names end in 0. The platform has no size or colour here, the waterfall no height
// or width and the stopper no size, so those values come from the parser's defaults.
json Level() {
    return json::parse(R"({
        "road": [{"type": "straight", "length": 8}],
        "hole": {"position": [0, -2, 10], "size": [3, 1, 3]},
        "forceZones": [],
        "pulsingPlatforms": [{"position": [0, -0.15, 4], "delay": 0.5}],
        "waterfalls": [{"position": [2, 0, 5], "loop": true, "startDelay": 1, "duration": 3,
                        "rotate": true, "rotationRangeY": 15, "move": true, "moveRangeX": -2}],
        "spinners": [{"position": [0, 1.5, 6], "arms": 4, "speed": -45, "length": 2.5}],
        "stoppers": [{"position": [0, 0.4, 2.5]}]
    })");
}

TEST(AnimatedPropsLevelFileTest, EveryKeyIsReadAndTheRestTakeTheirDefaults) {
    std::vector<std::string> errors;
    const auto file = game::LevelFile::Parse(Level().dump(), "props.json", &errors);
    // The streamed text is evaluated only when the assertion fails, so errors[0] is not touched
    // after a successful parse, when the list may be empty.
    ASSERT_TRUE(file) << errors[0];
    ASSERT_EQ(file->pulsingPlatforms.size(), 1u);
    EXPECT_FLOAT_EQ(file->pulsingPlatforms[0].delay, 0.5f);
    EXPECT_EQ(file->pulsingPlatforms[0].size, engine::Vector3(3, 0.3f, 3));
    // With the colour key left out the field stays unset, and the build test below then expects a
    // shade mixed from the road's colour.
    EXPECT_FALSE(file->pulsingPlatforms[0].colour);
    ASSERT_EQ(file->waterfalls.size(), 1u);
    const game::LevelWaterfall& w = file->waterfalls[0];
    EXPECT_TRUE(w.loop && w.rotate && w.move);
    EXPECT_FLOAT_EQ(w.startDelay, 1);
    EXPECT_FLOAT_EQ(w.duration, 3);
    EXPECT_FLOAT_EQ(w.rotationRangeY, 15);
    EXPECT_FLOAT_EQ(w.moveRangeX, -2);
    // Height and width are absent from Level(), so 3 and 1.5 are defaults. The build test measures
    // a 3 m drop between the pivots, so a new default height must be changed there too.
    EXPECT_FLOAT_EQ(w.height, 3);
    EXPECT_FLOAT_EQ(w.width, 1.5f);
    ASSERT_EQ(file->spinners.size(), 1u);
    EXPECT_EQ(file->spinners[0].arms, 4);
    EXPECT_FLOAT_EQ(file->spinners[0].speed, -45);
    EXPECT_FLOAT_EQ(file->spinners[0].length, 2.5f);
    ASSERT_EQ(file->stoppers.size(), 1u);
    EXPECT_EQ(file->stoppers[0].size, engine::Vector3(3, 0.8f, 0.25f));
}

TEST(AnimatedPropsLevelFileTest, BrokenPropsAreRejectedNamingFileAndJsonPath) {
    // Each case makes one change to a valid document, so the expected message can come only from
    // that change. The `what` text labels a failing case.
    const struct {
        const char* what;
        std::function<void(json&)> change;
        const char* message;
    } cases[] = {
        {"platform without position", [](json& d) { d["pulsingPlatforms"][0].erase("position"); },
         "props.json: pulsingPlatforms[0].position: missing"},
        {"negative delay", [](json& d) { d["pulsingPlatforms"][0]["delay"] = -1; },
         "props.json: pulsingPlatforms[0].delay: -1 is out of range"},
        {"flat platform",
         [](json& d) {
             // The braces become a JSON array, because their items are plain numbers and not key
             // and value pairs. The zero is the second item, so the expected path ends in size[1].
             d["pulsingPlatforms"][0]["size"] = {3, 0, 3};
         },
         "props.json: pulsingPlatforms[0].size[1]: must be above 0"},
        {"zero loop", [](json& d) { d["waterfalls"][0]["duration"] = 0; },
         "props.json: waterfalls[0].duration: 0 is out of range"},
        {"loop as text", [](json& d) { d["waterfalls"][0]["loop"] = "yes"; },
         "props.json: waterfalls[0].loop: expected true or false"},
        {"misspelt key", [](json& d) { d["waterfalls"][0]["heigth"] = 3; },
         "props.json: waterfalls[0].heigth: unknown key"},
        {"tiny waterfall", [](json& d) { d["waterfalls"][0]["height"] = 0.1; },
         "props.json: waterfalls[0].height: 0.1 is out of range"},
        {"no arms", [](json& d) { d["spinners"][0]["arms"] = 0; },
         "props.json: spinners[0].arms: expected a whole number 1 .. 8"},
        {"speed as text", [](json& d) { d["spinners"][0]["speed"] = "fast"; },
         "props.json: spinners[0].speed: expected a number"},
        {"stopper colour", [](json& d) { d["stoppers"][0]["colour"] = "red"; },
         "props.json: stoppers[0].colour: expected \"#RRGGBB\""},
        {"not a list", [](json& d) { d["spinners"] = json::object(); },
         "props.json: spinners: expected a list"},
    };
    for (const auto& c : cases) {
        // Starting again from Level() keeps one case's damage out of the next.
        json doc = Level();
        c.change(doc);
        std::vector<std::string> errors;
        // EXPECT rather than ASSERT lets the remaining cases run after one fails.
        EXPECT_FALSE(game::LevelFile::Parse(doc.dump(), "props.json", &errors)) << c.what;
        bool found = false;
        // All reported errors are searched, and by substring, so a case depends neither on the
        // order of messages nor on extra text around the expected one.
        for (const auto& e : errors)
            found = found || e.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": got " << (errors.empty() ? "(none)" : errors[0]);
    }
}

class AnimatedPropsBuildTest : public testsupport::EngineFixture {};

TEST_F(AnimatedPropsBuildTest, TheBackgroundCarriesEachPropWithItsComponentsAndSolids) {
    std::vector<std::string> errors;
    const auto file = game::LevelFile::Parse(Level().dump(), "props.json", &errors);
    ASSERT_TRUE(file);
    // Later lookups are paths relative to this instantiated root, so the group and child names in
    // them are part of what is tested.
    engine::SceneObject* bg = scene.Instantiate(game::LevelLoader::BuildTemplate(*file));
    // Every solid part is a box the soft body collides with.
    auto solid = [](engine::SceneObject* o) {
        // The null test comes first, so a part that was not found reads as not solid instead of
        // being dereferenced. A trigger box is refused as well, since it would not block anything.
        return o && o->GetComponent<engine::BoxCollider>() &&
               !o->GetComponent<engine::BoxCollider>()->IsTrigger() &&
               o->GetComponent<engine::SoftBodyCollider>();
    };

    engine::SceneObject* platform = bg->Find("PulsingPlatforms/PulsingPlatform0");
    ASSERT_NE(platform, nullptr);
    EXPECT_TRUE(solid(platform));
    ASSERT_NE(platform->GetComponent<game::PlatformResize>(), nullptr);
    EXPECT_FLOAT_EQ(platform->GetComponent<game::PlatformResize>()->Delay(), 0.5f);
    // A lighter shade of the road's colour.
    const engine::Color shade =
        platform->GetComponent<engine::MeshRenderer>()->SharedMaterial()->GetColor("_BaseColor");
    // Seven tenths road colour and three tenths white: a road channel of 0.5 gives 0.35 + 0.3 =
    // 0.65. Alpha is not compared.
    const engine::Color road = file->roadColour * 0.7f + engine::Color::White() * 0.3f;
    EXPECT_NEAR(shade.r, road.r, 1e-5f);
    EXPECT_NEAR(shade.g, road.g, 1e-5f);
    EXPECT_NEAR(shade.b, road.b, 1e-5f);

    engine::SceneObject* waterfall = bg->Find("Waterfalls/Waterfall0");
    ASSERT_NE(waterfall, nullptr);
    auto* w = waterfall->GetComponent<game::Waterfall>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->PivotTop(), waterfall->Find("PivotTop"));
    // The bottom pivot is a child of the top one, so moving or turning the top carries the bottom
    // and its water along.
    EXPECT_EQ(w->PivotBottom(), waterfall->Find("PivotTop/PivotBottom"));
    ASSERT_NE(waterfall->Find("PivotTop/PivotBottom/Water"), nullptr);
    EXPECT_TRUE(waterfall->Find("PivotTop/PivotBottom/Water")
                    ->GetComponent<engine::MeshRenderer>()
                    ->SharedMaterial()
                    ->transparent);
    EXPECT_EQ(w->EffectDrop(),
              waterfall->Find("EffectDrop")->GetComponent<engine::ParticleSystem>());
    EXPECT_EQ(w->EffectHit(), waterfall->Find("EffectHit")->GetComponent<engine::ParticleSystem>());
    // The water falls along the pivots' +Z from the top pivot (3 m up) to the bottom one.
    EXPECT_NEAR(w->PivotTop()->Position().y - w->PivotBottom()->Position().y, 3, 1e-4f);
    // Forward is local +Z, so a y of -1 means the pivot points straight down.
    EXPECT_NEAR(w->PivotTop()->Forward().y, -1, 1e-5f);

    engine::SceneObject* rotor = bg->Find("Spinners/Spinner0/Rotor");
    ASSERT_NE(rotor, nullptr);
    ASSERT_NE(rotor->GetComponent<engine::RigidBody>(), nullptr);
    EXPECT_TRUE(rotor->GetComponent<engine::RigidBody>()->IsKinematic());
    auto* animation = rotor->GetComponent<game::PhysicsAnimation>();
    ASSERT_NE(animation, nullptr);
    // The animation must hold the body on its own object, the kinematic one checked above.
    EXPECT_EQ(animation->Rigidbody(), rotor->GetComponent<engine::RigidBody>());
    EXPECT_FLOAT_EQ(animation->Speed(), -45);
    EXPECT_NE(rotor->GetComponent<engine::MeshRenderer>(), nullptr);
    ASSERT_NE(rotor->GetComponent<game::ControlAnimationByCameraVisible>(), nullptr);
    EXPECT_EQ(rotor->GetComponent<game::ControlAnimationByCameraVisible>()->target.Get(), rotor);
    // Four matches "arms" in Level(), giving Arm0 to Arm3; change both together.
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(solid(rotor->Find("Arm" + std::to_string(k)))) << k;

    engine::SceneObject* stopper = bg->Find("Stoppers/Stopper0");
    EXPECT_TRUE(solid(stopper));
    EXPECT_NE(stopper->GetComponent<game::Stopper>(), nullptr);
}

}  // namespace
