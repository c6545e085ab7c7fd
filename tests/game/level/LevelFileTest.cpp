/*
 * Checks the level format from text to scene. The first tests hand JSON text to LevelFile::Parse
 * and look at the values read or at the error messages, which name the file and the JSON path. The
 * later ones pass parsed files or whole directories to LevelLoader and inspect the objects, meshes
 * and level list that come out. Most documents start from ValidLevel and change a little of it, so
 * a result can be traced to that change.
 */
#include "game/level/LevelFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/softbody/ForceZone.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/Level.h"
#include "game/level/LevelLoader.h"
#include "tests/support/GameFixture.h"

namespace {

using nlohmann::json;

// The smallest valid file; each broken case changes one thing in it.
json ValidLevel() {
    // The road is 8 + 1 + 4 = 13 long, with the gap as piece 1 and the ramp as piece 2; the error
    // paths below rely on these indexes. forceZones is empty but present, because leaving the key
    // out is an error. sky and ground are absent so that their defaults can be tested.
    return json::parse(R"({
        "road": [{"type": "straight", "length": 8}, {"type": "gap", "length": 1},
                 {"type": "ramp", "length": 4, "rise": -1}],
        "hole": {"position": [0, -2, 14], "size": [3, 1, 3]},
        "forceZones": [],
        "hints": [{"fromZ": 0, "toZ": 5, "drag": 0.05}]
    })");
}

// Parses text that must be refused and returns the messages. The check does not stop the caller,
// so a file accepted by mistake is reported here and then again when no message is found. The name
// level2.json is the one the expected messages begin with.
std::vector<std::string> Errors(const std::string& text) {
    std::vector<std::string> errors;
    EXPECT_FALSE(game::LevelFile::Parse(text, "level2.json", &errors).has_value()) << text;
    return errors;
}

// Matches part of a message, so an expected text may leave out the end, as the one for roadColour
// does.
bool AnyContains(const std::vector<std::string>& errors, const std::string& text) {
    for (const auto& e : errors)
        if (e.find(text) != std::string::npos) return true;
    return false;
}

// Adds the optional sky and props to the smallest file and reads one value or more from each part,
// along with the ground's default.
TEST(LevelFileTest, ValidFileReadsEveryPart) {
    json doc = ValidLevel();
    doc["sky"] = 2;
    doc["props"] = json::parse(R"([{"shape": "sphere", "size": [1, 1, 1],
                                    "position": [2, 0, 3], "colour": "#FF8000", "dynamic": true}])");
    std::vector<std::string> errors;
    const auto file = game::LevelFile::Parse(doc.dump(), "level1.json", &errors);
    ASSERT_TRUE(file) << (errors.empty() ? "" : errors[0]);
    ASSERT_EQ(file->road.size(), 3u);
    EXPECT_EQ(file->road[1].type, game::LevelRoadPiece::Type::Gap);
    EXPECT_FLOAT_EQ(file->road[2].rise, -1);
    EXPECT_EQ(file->sky, 2);
    ASSERT_EQ(file->props.size(), 1u);
    EXPECT_TRUE(file->props[0].dynamic);
    // A colour's two hex digits become a fraction of 255: the 80 in #FF8000 is 128, which gives
    // 0.502.
    EXPECT_NEAR(file->props[0].colour.g, 128 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(file->hints[0].drag, 0.05f);
    EXPECT_EQ(file->ground.kind, game::LevelGround::Kind::Islands) << "the default";
}

// Gives one colour as hex text and the other as a list of three numbers, so both notations are
// read. The colours are optional values and hold something here because the file names them.
TEST(LevelFileTest, TheGroundReadsItsKindColoursAndDepth) {
    json doc = ValidLevel();
    doc["ground"] = json::parse(
        R"({"kind": "terrain", "colour": "#FF0000", "waterColour": [0, 0, 1], "depth": 8})");
    std::vector<std::string> errors;
    const auto file = game::LevelFile::Parse(doc.dump(), "level1.json", &errors);
    ASSERT_TRUE(file) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(file->ground.kind, game::LevelGround::Kind::Terrain);
    EXPECT_FLOAT_EQ(file->ground.colour->r, 1);
    EXPECT_FLOAT_EQ(file->ground.waterColour->b, 1);
    EXPECT_FLOAT_EQ(file->ground.depth, 8);
}

// Each row of the table makes one change to the valid file and gives the message it must cause.
// The rows cover missing keys, wrong types, values out of range, misspelt keys and parts that do
// not fit together, for the file itself and for the zones nested in a gate.
TEST(LevelFileTest, BrokenFilesAreRejectedNamingFileAndJsonPath) {
    const struct {
        const char* what;
        std::function<void(json&)> change;
        const char* message;
    } cases[] = {
        {"no road", [](json& d) { d.erase("road"); },
         "level2.json: road: missing road mesh path ContainerRoad/Road Mesh Holder"},
        {"only gaps", [](json& d) { d["road"] = json::parse(R"([{"type":"gap","length":2}])"); },
         "level2.json: road: needs at least one piece that is not a gap"},
        {"unknown piece", [](json& d) { d["road"][1]["type"] = "loop"; },
         "level2.json: road[1].type: unknown piece type 'loop'"},
        {"negative length", [](json& d) { d["road"][0]["length"] = -3; },
         "level2.json: road[0].length: -3 is out of range"},
        {"length as text", [](json& d) { d["road"][0]["length"] = "8"; },
         "level2.json: road[0].length: expected a number"},
        {"misspelt key", [](json& d) { d["road"][0]["lenght"] = 8; },
         "level2.json: road[0].lenght: unknown key"},
        {"no ExternalForce", [](json& d) { d.erase("forceZones"); },
         "level2.json: forceZones: missing ExternalForce holder"},
        {"zone mode",
         [](json& d) {
             // The zone is complete apart from its mode, so that nothing else in it can be the
             // reason for the refusal.
             d["forceZones"] = json::parse(
                 R"([{"position":[0,0,0],"radius":1,"intensity":2,
                                             "mode":"sideways"}])");
         },
         "level2.json: forceZones[0].mode: expected directional, radial or vortex"},
        {"drag too high", [](json& d) { d["hints"][0]["drag"] = 0.2; },
         "level2.json: hints[0].drag: 0.2 is out of range"},
        {"hint backwards", [](json& d) { d["hints"][0]["toZ"] = -1; },
         "level2.json: hints[0].toZ: must not be below fromZ"},
        {"flat box", [](json& d) { d["hole"]["size"][1] = 0; },
         "level2.json: hole.size[1]: must be above 0"},
        {"short vector",
         [](json& d) {
             d["hole"]["position"] = json::array({1, 2});
         },
         "level2.json: hole.position: expected [x, y, z]"},
        {"prop shape",
         [](json& d) {
             d["props"] = json::parse(R"([{"shape":"cone","size":[1,1,1],"position":[0,0,0]}])");
         },
         "level2.json: props[0].shape: expected box, cylinder or sphere"},
        {"bad colour", [](json& d) { d["roadColour"] = "#12345"; }, "level2.json: roadColour:"},
        {"ground kind", [](json& d) { d["ground"] = json::parse(R"({"kind": "lava"})"); },
         "level2.json: ground.kind: expected water, islands or terrain"},
        {"ground depth", [](json& d) { d["ground"] = json::parse(R"({"depth": 0})"); },
         "level2.json: ground.depth: 0 is out of range"},
        {"no end", [](json& d) { d.erase("hole"); }, "level2.json: (top): needs an end"},
        {"hole wider than its piece",
         [](json& d) {
             // Appended after the three pieces of the valid file, hence road[3]. An opening of
             // radius 1.5 is 3 across, the full width of the piece, which would leave no road
             // beside it.
             d["road"].push_back(json::parse(R"({"type":"hole","length":4,"radius":1.5})"));
         },
         "level2.json: road[3].radius: an opening of radius 1.5 does not fit a piece 3 wide and 4 "
         "long"},
        {"not an object", [](json& d) { d = json::array(); },
         "level2.json: (top): expected an object"},
        {"gate without position", [](json& d) { d["gates"] = json::parse(R"([{"width": 3}])"); },
         "level2.json: gates[0].position: missing"},
        {"gate too narrow",
         [](json& d) { d["gates"] = json::parse(R"([{"position":[0,0,4],"width":0.1}])"); },
         "level2.json: gates[0].width: 0.1 is out of range 0.5 .. 50"},
        {"gate zones not a list",
         [](json& d) { d["gates"] = json::parse(R"([{"position":[0,0,4],"forceZones":{}}])"); },
         "level2.json: gates[0].forceZones: expected a list"},
        {"gate zone without radius",
         [](json& d) {
             // The zone sits inside a gate, so the path in the message has to carry both indexes,
             // the gate's and the zone's.
             d["gates"] = json::parse(
                 R"([{"position":[0,0,4],"forceZones":[{"position":[0,1,0],"intensity":5}]}])");
         },
         "level2.json: gates[0].forceZones[0].radius: missing"},
        {"door misspelt",
         [](json& d) { d["doors"] = json::parse(R"([{"position":[0,0,4],"widht":3}])"); },
         "level2.json: doors[0].widht: unknown key"},
        {"door width as text",
         [](json& d) { d["doors"] = json::parse(R"([{"position":[0,0,4],"width":"3"}])"); },
         "level2.json: doors[0].width: expected a number"},
        {"doors not a list", [](json& d) { d["doors"] = json::object(); },
         "level2.json: doors: expected a list"},
        {"push button short position",
         [](json& d) { d["pushButtons"] = json::parse(R"([{"position":[0,0]}])"); },
         "level2.json: pushButtons[0].position: expected [x, y, z]"},
        {"push button size",
         [](json& d) { d["pushButtons"] = json::parse(R"([{"position":[0,0,1],"size":2}])"); },
         "level2.json: pushButtons[0].size: unknown key"},
    };
    for (const auto& c : cases) {
        json doc = ValidLevel();
        c.change(doc);
        const auto errors = Errors(doc.dump());
        // Searches the whole list, because one change can raise several errors and their order is
        // not what is being tested.
        EXPECT_TRUE(AnyContains(errors, c.message))
            << c.what << ": got " << (errors.empty() ? "(none)" : errors[0]);
    }
}

// Works on the text, not on a json object, because a number such as 1e999 and a file cut in half
// can be written as text alone.
TEST(LevelFileTest, OverflowingNumbersAndBrokenTextAreRejected) {
    // 1e300 fits a double but not a float; 1e999 fits neither; the cut text is not JSON.
    std::string text = ValidLevel().dump();
    // The searched text up to the digit is 9 characters long, so at is the position of the 8
    // itself. The search works because dump writes no spaces and this length occurs once in the
    // file.
    const auto at = text.find("\"length\":8") + 9;
    auto withLength = [&](const char* number) {
        // Replaces the one-character number: everything before the 8, the new number, then
        // everything after it.
        return text.substr(0, at) + number + text.substr(at + 1);
    };
    EXPECT_TRUE(AnyContains(Errors(withLength("1e300")),
                            "level2.json: road[0].length: not a usable number"));
    // The JSON parser itself refuses a number beyond the range of a double, so this is reported as
    // broken text without a path, unlike 1e300, which parses and is refused when the length is
    // read.
    EXPECT_TRUE(AnyContains(Errors(withLength("1e999")), "level2.json: not valid JSON"));
    // Half of the text leaves brackets open, so it fails before any key is looked at.
    EXPECT_TRUE(
        AnyContains(Errors(text.substr(0, text.size() / 2)), "level2.json: not valid JSON"));
}

// Adds nothing to the game fixture; it gives the tests that need a running application and scene a
// name of their own.
class ShippedLevelsTest : public testsupport::GameFixture {};

// Gates, doors and push buttons read from the file become their named props in the background.
TEST_F(ShippedLevelsTest, GatesDoorsAndPushButtonsBuildTheirProps) {
    // One gate with a force zone, one door and two push buttons are added. The test looks first at
    // the parsed values and then at the objects built from them.
    json doc = ValidLevel();
    doc["gates"] = json::parse(R"([{"position": [0, 0, 3], "rotation": [0, 10, 0],
        "width": 2.8, "height": 2,
        "forceZones": [{"position": [0, 1, 0], "radius": 1.5, "intensity": 8, "mode": "radial"}]}])");
    doc["doors"] = json::parse(R"([{"position": [0, 0, 6], "width": 2.5}])");
    doc["pushButtons"] = json::parse(R"([{"position": [0, 0, 1]}, {"position": [0, 0, 2]}])");
    std::vector<std::string> errors;
    const auto file = game::LevelFile::Parse(doc.dump(), "level1.json", &errors);
    ASSERT_TRUE(file) << errors[0];
    ASSERT_EQ(file->gates.size(), 1u);
    EXPECT_FLOAT_EQ(file->gates[0].width, 2.8f);
    EXPECT_FLOAT_EQ(file->gates[0].rotation.y, 10);
    ASSERT_EQ(file->gates[0].forceZones.size(), 1u);
    EXPECT_EQ(file->gates[0].forceZones[0].mode, game::LevelForceZone::Mode::Radial);
    EXPECT_FLOAT_EQ(file->doors[0].width, 2.5f);
    EXPECT_EQ(file->pushButtons.size(), 2u);

    engine::SceneObject* bg = nullptr;
    // The template is built and instantiated inside the callback, where the application exists; bg
    // then stays usable for the lookups after Load.
    Load([&](engine::Application&) {
        bg = Scene().Instantiate(game::LevelLoader::BuildTemplate(*file));
    });
    engine::SceneObject* gate = bg->Find("Gates/Gate0");
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->Find("ColliderPass")->GetComponent<engine::Collider>()->IsTrigger());
    // The gate's own force zone must start switched off, so that it does not push the body from
    // the moment the level appears.
    EXPECT_FALSE(gate->Find("ForceZone0")->ActiveSelf());
    EXPECT_FLOAT_EQ(gate->Find("ForceZone0")->GetComponent<engine::ForceZone>()->radius, 1.5f);
    engine::SceneObject* door = bg->Find("Doors/Door0");
    ASSERT_NE(door, nullptr);
    // Both leaves of the door need a mesh with triangles for the digits 0 to 5; an object with an
    // empty mesh would be found by name and still show nothing.
    for (const char* holder : {"Side/SideLeft/NumbersLeft", "Side/SideRight/NumbersRight"})
        for (const char* digit : {"0", "1", "2", "3", "4", "5"}) {
            engine::SceneObject* d = door->Find(std::string(holder) + "/" + digit);
            ASSERT_NE(d, nullptr) << holder << "/" << digit;
            EXPECT_GT(d->GetComponent<engine::MeshRenderer>()->GetMesh()->TriangleCount(), 0);
        }
    EXPECT_NE(door->Find("Center")->GetComponent<engine::Collider>(), nullptr);
    EXPECT_EQ(door->Find("Buttons")->ChildCount(), 3);
    // The number in the name is the index in the file's list, so the second button is PushButton1.
    // Different children are checked on the two buttons.
    EXPECT_NE(bg->Find("PushButtons/PushButton1/Button"), nullptr);
    EXPECT_NE(bg->Find("PushButtons/PushButton0/ContainerFood"), nullptr);
}

// Runs the files in content/levels through the loader and builds the background of each one. What
// is checked here are the names and components that other code looks up by path, so a renamed or
// missing object is noticed without playing the level.
TEST_F(ShippedLevelsTest, EveryShippedLevelLoadsAndBuildsItsNamedObjects) {
    const std::string dir = std::string(BLOBROAD_SOURCE_DIR) + "/content/levels";
    std::vector<std::string> errors;
    std::vector<game::Level*> levels;
    Load([&](engine::Application&) {
        levels = game::LevelLoader::BuildLevels(*Scene().CreateObject("Levels"), dir, &errors);
    });
    // Must come before the loop: a refused file is left out of the list, and the levels after it
    // would then appear under the wrong index.
    ASSERT_TRUE(errors.empty()) << errors[0];
    ASSERT_GE(levels.size(), 12u);
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(i);
        // The list has to follow the numbers in the names: index 0 is Level1 and index 9 is
        // Level10, which text order would place right after Level1.
        EXPECT_EQ(levels[i]->Owner().Name(), "Level" + std::to_string(i + 1));
        // A loaded level stays inactive until it is chosen, so loading the whole set does not put
        // several levels on show.
        EXPECT_FALSE(levels[i]->Owner().ActiveSelf());
        EXPECT_FALSE(levels[i]->Hints().empty());
        // The background is instantiated from the level's source. Backgrounds from earlier rounds
        // are not destroyed, so the lookups start from bg and not from the scene.
        engine::SceneObject* bg = Scene().Instantiate(levels[i]->BackgroundData().source);

        engine::SceneObject* road = bg->Find(game::Level::ROAD_PATH);
        ASSERT_NE(road, nullptr);
        auto* mesh = road->GetComponent<engine::MeshCollider>();
        ASSERT_NE(mesh, nullptr);
        ASSERT_GT(mesh->GetMesh()->TriangleCount(), 0);
        // The collider and the renderer must use the very same mesh, so that the body rolls on
        // exactly the road that is drawn.
        EXPECT_EQ(road->GetComponent<engine::MeshRenderer>()->GetMesh(), mesh->GetMesh());
        const engine::Bounds roadBounds = mesh->GetMesh()->GetBounds();

        engine::SceneObject* forces = bg->FindDeep(game::Level::EXTERNAL_FORCE);
        ASSERT_NE(forces, nullptr);
        // The zones are expected to be off, so the search has to take in inactive objects, hence
        // the true; otherwise the loop would find nothing to check.
        for (auto* zone : forces->GetComponentsInChildren<engine::ForceZone>(true))
            EXPECT_FALSE(zone->Owner().ActiveSelf());
        EXPECT_NE(bg->FindDeep("ColliderDrop"), nullptr);
        EXPECT_TRUE(bg->FindDeep("ColliderDrop")->GetComponent<engine::Collider>()->IsTrigger());

        // The end of the play stands over the road: the helicopter, or the goal before the hole.
        const bool rescue = bg->FindDeep("Helicopter") != nullptr;
        // Each level ends in one of two ways, and the presence of a helicopter decides which
        // objects are required below.
        engine::SceneObject* end = bg->FindDeep(rescue ? "Helicopter" : "Goal");
        ASSERT_NE(end, nullptr);
        const engine::Vector3 p = end->LocalPosition();
        // Compares x and z alone: the end has to stand within the road's outline seen from above,
        // at whatever height.
        EXPECT_TRUE(p.x > roadBounds.min.x && p.x < roadBounds.max.x && p.z > roadBounds.min.z &&
                    p.z < roadBounds.max.z)
            << end->Name();
        if (!rescue) {
            // The pad lies tilted on the last ramp; its arch stands upright.
            engine::SceneObject* arch = end->Find("GoalArch");
            ASSERT_NE(arch, nullptr);
            // An up vector with y below 0.99 leans more than about 8 degrees, which tells a real
            // tilt from rounding.
            EXPECT_LT(end->Up().y, 0.99f);
            EXPECT_NEAR(arch->Up().y, 1, 1e-5f);
            engine::SceneObject* hole = bg->FindDeep("HoleTrigger");
            ASSERT_NE(hole, nullptr);
            // The guide arrow is looked up beside the trigger, under the same parent, so the two
            // have to stay together in the background.
            engine::SceneObject* arrow = hole->Parent()->Find("ArrowGuide");
            ASSERT_NE(arrow, nullptr);
            EXPECT_NE(arrow->GetComponent<engine::ParticleSystem>(), nullptr);
        } else {
            // The helicopter's collider has to be a trigger, so that the body can enter it and be
            // noticed without bumping against it.
            EXPECT_TRUE(end->GetComponent<engine::Collider>()->IsTrigger());
        }
    }
}

// Each level object carries its file's sky colour index, or none when the file names none.
// A level's meshes are made when its background builds, shared by the backgrounds alive at once
// and freed with the last of them: a game keeps the meshes of the level on show, not of every
// level played so far.
TEST_F(ShippedLevelsTest, ABackgroundsMeshesAreSharedWhileItIsShownAndFreedWithIt) {
    const std::string dir = std::string(BLOBROAD_SOURCE_DIR) + "/content/levels";
    std::vector<std::string> errors;
    std::vector<game::Level*> levels;
    Load([&](engine::Application&) {
        levels = game::LevelLoader::BuildLevels(*Scene().CreateObject("Levels"), dir, &errors);
    });
    ASSERT_FALSE(levels.empty());
    auto roadMesh = [](engine::SceneObject* bg) {
        return bg->Find(game::Level::ROAD_PATH)->GetComponent<engine::MeshRenderer>()->GetMesh();
    };
    // The second round repeats the first after the mesh has been freed, which shows that the same
    // source can make its meshes again.
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play);
        engine::SceneObject* first = Scene().Instantiate(levels[0]->BackgroundData().source);
        engine::SceneObject* retry = Scene().Instantiate(levels[0]->BackgroundData().source);
        // A weak pointer watches the mesh without keeping it alive; a shared pointer held here
        // would itself prevent the freeing that the test waits for.
        std::weak_ptr<engine::Mesh> road = roadMesh(first);
        EXPECT_EQ(roadMesh(retry), road.lock()) << "one road for the backgrounds alive at once";
        EXPECT_GT(road.lock()->TriangleCount(), 0);
        Scene().Destroy(first);
        // One frame is stepped after Destroy before looking, so that the scene has carried out the
        // removal by then.
        StepFrames(1);
        EXPECT_FALSE(road.expired()) << "the retry's background still shows it";
        Scene().Destroy(retry);
        StepFrames(1);
        // With both backgrounds gone nothing may hold the mesh, not even the level or its source;
        // a cache with owning pointers would fail here.
        EXPECT_TRUE(road.expired()) << "the road outlived every background of its level";
    }
}

// Writes two files that differ in the sky key alone and compares the levels built from them.
TEST_F(ShippedLevelsTest, EachLevelObjectCarriesItsFilesSky) {
    const auto dir = dataDir / "levels";
    std::filesystem::create_directories(dir);
    json withSky = ValidLevel();
    withSky["sky"] = 41;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the loader reads it.
    std::ofstream(dir / "level1.json") << withSky.dump();
    std::ofstream(dir / "level2.json") << ValidLevel().dump();
    std::vector<std::string> errors;
    std::vector<game::Level*> built;
    Load([&](engine::Application&) {
        built = game::LevelLoader::BuildLevels(*Scene().CreateObject("Levels"), dir, &errors);
    });
    ASSERT_EQ(built.size(), 2u) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(built[0]->SkyIndex(), 41);
    // No value is different from index 0: a level without the key must not look as if it had asked
    // for the first sky.
    EXPECT_EQ(built[1]->SkyIndex(), std::nullopt);
}

// Needs no application, since LoadDirectory just reads and parses files. Of the three written, two
// come back and one yields an error, so a broken file does not stop the rest.
TEST(LevelLoaderTest, BrokenFileIsReportedAndLeftOutWhileOthersLoad) {
    const auto dir = std::filesystem::temp_directory_path() / "blobroad-levels-test";
    // The directory has a fixed name, so files left by a run that was cut short are cleared first;
    // they would otherwise change the counts below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    json good = ValidLevel();
    json bad = ValidLevel();
    bad["road"][0]["type"] = "loop";
    // Written in neither name nor number order, so the sorted result below cannot come from the
    // order of creation.
    std::ofstream(dir / "level10.json") << good.dump();
    std::ofstream(dir / "level2.json") << bad.dump();
    std::ofstream(dir / "level1.json") << good.dump();
    std::vector<std::string> errors;
    const auto files = game::LevelLoader::LoadDirectory(dir, &errors);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].source, "level1.json");
    EXPECT_EQ(files[1].source, "level10.json");
    ASSERT_EQ(errors.size(), 1u);
    // Compares the whole message, unlike the searches above: file name, JSON path and reason, with
    // nothing added.
    EXPECT_EQ(errors[0], "level2.json: road[0].type: unknown piece type 'loop'");
    std::filesystem::remove_all(dir);
}

}  // namespace
