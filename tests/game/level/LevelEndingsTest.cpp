// The ends of the shipped levels as the built-in player meets them, on the real simulation: the
// body drops into the hole in the road well below its surface, the helicopter carries the body on
// its rope as the two fly off, and in every frame from the home screen to the end the camera's
// near plane stays clear of every drawn object's world bounds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/platform/PointerScript.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/Frustum.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/flow/Game.h"
#include "game/level/LevelFile.h"
#include "game/level/Player.h"
#include "game/level/RoadHoleBuilder.h"
#include "game/props/Helicopter.h"
#include "game/scene/GameScene.h"
#include "game/ui/CameraManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestScene.h"

namespace {

namespace fs = std::filesystem;
using engine::Vector3;
using game::GameMode;

// The fixture builds a whole game for a test and then advances it frame by frame through
// StepUntil. The measuring lambdas look objects up again in nearly each frame, because the level
// background and the body can be absent while a play has not started.
class LevelEndingsTest : public testsupport::GameFixture {
protected:
    // Filled inside the Load callback, so its pointers mean something only after Play or Load has
    // run. A second Play in the same test replaces them, and pointers taken from the earlier build
    // must not be kept.
    game::GameSceneParts parts;

    /// The game with `level` (a file of content/levels) as its only level, played once by the
    /// built-in player.
    void Play(const std::string& level) {
        // The chosen file is copied under the name level1.json whatever it was called, so
        // level3.json becomes the game's first and only level. Overwriting lets a second Play
        // replace a copy that is still in the directory.
        const fs::path dir = dataDir / "levels";
        fs::create_directories(dir);
        fs::copy_file(fs::path(BLOBROAD_SOURCE_DIR) / "content/levels" / level, dir / "level1.json",
                      fs::copy_options::overwrite_existing);
        game::GameSceneOptions options = testsupport::ShippedScene();
        options.levelsDir = dir.string();
        options.localizationPath = std::string(BLOBROAD_SOURCE_DIR) + "/content/localization.json";
        // One play by the built-in player is enough: the tests stop stepping shortly after the
        // first ending.
        options.autoplayPlays = 1;
        // The lambda copies options, so it does not lean on this function's local variable, and it
        // takes this to store the built parts in the fixture.
        Load([this, options](engine::Application& a) { parts = game::BuildGameScene(a, options); });
    }

    GameMode Mode() { return parts.game->CurrentGameMode(); }
    game::Player& Player() { return parts.root->Manager().Player(); }
    // Null while the player has no body, so the per-frame lambdas test it before use.
    engine::ClothActor* Body() { return Player().SoftBody(); }
    // Solves V = 4/3 * pi * r^3 for r: a rest volume of 0.5236 gives cbrt(0.125) = 0.5. The rest
    // volume is used so that a body squashed or stretched at the moment of reading still has the
    // same radius.
    static float Radius(const engine::ClothActor& body) {
        return std::cbrt(body.RestVolume() * 3 / (4 * 3.14159265f));
    }

    /// Steps frames, calling `each` after every one, until `done` has held for `after` seconds;
    /// false when it never held within `seconds`.
    template <class Done, class Each>
    bool StepUntil(Done done, double seconds, double after, Each each) {
        // left is -1 while done has not yet been true, then the number of frames still to run, and
        // 0 when finished. Once done has been true it is not asked again; the countdown runs on by
        // itself.
        int left = -1;
        // Time is counted at 60 frames a second, so 60 seconds are 3600 frames. The extra frames
        // for after count against the same limit: done turning true 10 frames before the end with
        // after = 1.5 still returns false.
        for (int i = 0; i < seconds * 60 && left != 0; ++i) {
            StepFrames(1);
            // Runs before done is asked, so done may read what each has just looked up; the
            // helicopter test depends on this order.
            each();
            // With after = 1.5, left becomes 90 and drops to 89 in the same frame, so each sees 90
            // frames counting the one where done came true. With after = 0 the loop ends in that
            // very frame.
            if (left < 0 && done()) left = static_cast<int>(after * 60);
            if (left > 0) --left;
        }
        return left == 0;
    }
};

TEST_F(LevelEndingsTest, InTheHoleEndingTheBodyDropsMoreThanItsRadiusBelowTheRoad) {
    for (const char* level : {"level1.json", "level2.json"}) {
        SCOPED_TRACE(level);
        // The test framework calls SetUp before the test and TearDown after it. Calling them here
        // in the opposite order closes the previous fixture and opens a new one, so the calls stay
        // paired and the second level starts from a fresh application.
        TearDown();
        SetUp();
        Play(level);
        // lowest starts far above any level: if the hole or the body is never found, surface and
        // radius stay 0 and the final comparison fails instead of passing on no measurements.
        float lowest = 1e9f, surface = 0, radius = 0;
        const bool won = StepUntil(
            [&] { return Mode() == GameMode::EndSuccess; }, 60, 1.5,
            [&] {
                engine::SceneObject* hole = parts.levelBackground
                                                ? parts.levelBackground->FindDeep("HoleTrigger")
                                                : nullptr;
                engine::ClothActor* body = Body();
                // Frames at Home are left out, so a body waiting at the start does not enter the
                // measurement.
                if (!hole || !body || Mode() == GameMode::Home) return;
                // The hole object's position is the trigger's centre. Half the trigger's height
                // leads up to its top, and the depth of a road piece leads on to the road surface.
                // The depth is the default one of LevelRoadPiece, not a value read from the level
                // file.
                surface = hole->Position().y + game::RoadHoleBuilder::TRIGGER_HEIGHT * 0.5f +
                          game::LevelRoadPiece{}.depth;
                radius = Radius(*body);
                lowest = std::min(lowest, body->CenterOfMass().y);
            });
        ASSERT_TRUE(won) << "the built-in player did not win";
        std::printf("[ hole ] %s: body centre %.3f m below the road surface (radius %.3f m)\n",
                    level, surface - lowest, radius);
        // One radius below the surface is where a ball of the body's rest size is just wholly
        // under the road: with the surface at -1 and a radius of 0.5 the centre has to reach -1.5
        // or lower.
        EXPECT_LE(lowest, surface - radius) << "surface " << surface << ", radius " << radius;
    }
}

// Two phases: step until the helicopter carries the body, then record the heights and step through
// the flight to the win. The distance to the rope's end is checked over the whole flight, the
// climb from its start to its finish.
TEST_F(LevelEndingsTest, TheHelicopterCarriesTheBodyOnItsRopeAsTheyRiseTogether) {
    Play("level3.json");
    // Set by the per-frame lambda and read by the done lambda of the same call; it stays null
    // until the level background holds a helicopter.
    game::Helicopter* heli = nullptr;
    ASSERT_TRUE(StepUntil([&] { return heli && heli->IsCarrying(); }, 60, 0,
                          [&] {
                              engine::SceneObject* o =
                                  parts.levelBackground
                                      ? parts.levelBackground->FindDeep("Helicopter")
                                      : nullptr;
                              heli = o ? o->GetComponent<game::Helicopter>() : nullptr;
                          }))
        << "the body never reached the helicopter";
    // Taken once and used through the whole flight, so the player must keep the same body until
    // one second after the win.
    const engine::ClothActor* body = Body();
    ASSERT_NE(body, nullptr);
    // Both heights are read in the first carrying frame, since the climb is measured from the
    // pick-up and not from the start of the level.
    const float bodyStart = body->CenterOfMass().y;
    const float craftStart = heli->AttachPoint().y;
    float farthest = 0;
    int frames = 0;
    ASSERT_TRUE(StepUntil([&] { return Mode() == GameMode::EndSuccess; }, 10, 1.0,
                          [&] {
                              // The largest distance of the flight is kept, so a single frame in
                              // which the body slips off the rope is enough to fail the test.
                              farthest = std::max(farthest, glm::distance(body->CenterOfMass(),
                                                                          heli->AttachPoint()));
                              ++frames;
                          }));
    std::printf(
        "[ helicopter ] %d frames: body centre at most %.3f m from the rope's end; rose "
        "%.2f m\n",
        frames, farthest, body->CenterOfMass().y - bodyStart);
    EXPECT_LE(farthest, 0.5f);
    // The body and the craft are checked separately, each for more than 3 m: a helicopter that
    // left without its load would satisfy just the second check.
    EXPECT_GT(body->CenterOfMass().y - bodyStart, 3.0f) << "the body rose with the helicopter";
    EXPECT_GT(heli->AttachPoint().y - craftStart, 3.0f);
}

// Runs a play that falls into a gap, then watches two seconds of the fail ending through the
// game's own camera: the body and the place where it met the zone must stay in view while the body
// sinks. Last, it checks that play mode gives the camera its usual target back.
TEST_F(LevelEndingsTest, AFallIntoTheDropZoneStaysInTheFailFramingSinkingBelowItsBurst) {
    game::GameSceneOptions options = testsupport::PlainLevelScene();
    options.levelsDir = std::string(BLOBROAD_SOURCE_DIR) + "/tests/support/levels/fall";
    Load([this, options](engine::Application& a) { parts = game::BuildGameScene(a, options); });
    StepSeconds(2.5);  // Title, then Home faded in; one tap and no drag rolls into the gap
    // The press and the release are sent in separate frames at the same point, so the game sees a
    // tap with no drag and nothing steers the body.
    app->Inject({0, engine::PointerScriptEvent::Kind::Down, 0.5f, 0.4f});
    StepFrames(1);
    app->Inject({0, engine::PointerScriptEvent::Kind::Up, 0.5f, 0.4f});
    const engine::Camera* camera = parts.root->Manager().Camera().MainCamera();
    ASSERT_NE(camera, nullptr);
    Vector3 burst{0, 0, 0};
    // -1 marks that no reading has been taken. A body in view has a y between 0 and 1, so a valid
    // reading cannot be mistaken for the mark.
    float firstY = -1, lastY = -1;
    int frames = 0, bodyOut = 0, burstOut = 0;
    // Viewport coordinates run from 0 to 1 across the picture. The z test is needed as well,
    // because a point behind the camera can still project to an x and y inside that range.
    auto inView = [](const Vector3& v) {
        return v.z > 0 && v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1;
    };
    ASSERT_TRUE(StepUntil([&] { return Mode() == GameMode::EndFail; }, 30, 2.0,
                          [&] {
                              // Measuring begins with the fail ending. As this runs before done is
                              // asked, the first frame of EndFail is included.
                              if (Mode() != GameMode::EndFail || !Body()) return;
                              const Vector3 centre = Body()->CenterOfMass();
                              // frames goes up inside the condition, so the first measured frame
                              // fixes burst and already counts as frame 1 in the lines below.
                              if (frames++ == 0)
                                  burst = centre;  // the burst shows where the body met the zone
                              const Vector3 body = camera->WorldToViewportPoint(centre);
                              bodyOut += !inView(body);
                              // Watched for 30 frames, half a second at 60 a second; after that
                              // the burst point may leave the picture.
                              burstOut +=
                                  frames <= 30 && !inView(camera->WorldToViewportPoint(burst));
                              if (firstY < 0) firstY = body.y;
                              lastY = body.y;
                          }))
        << "the body never fell into the drop zone";
    std::printf("[ fall ] %d frames: body from viewport y %.2f to %.2f\n", frames, firstY, lastY);
    EXPECT_EQ(bodyOut, 0) << "frames with the falling body out of view";
    EXPECT_EQ(burstOut, 0) << "frames of the first half second with the burst out of view";
    // Viewport y grows upwards, so sinking by more than a tenth of the picture's height means a
    // smaller last value, for example from 0.50 to below 0.40.
    EXPECT_LT(lastY, firstY - 0.1f) << "the body sinks down the view";
    // The next play's framing follows the player's target again.
    ASSERT_NE(parts.cameraRig.virtualPlayerCamera, nullptr);
    EXPECT_NE(parts.cameraRig.virtualPlayerCamera->Follow(), parts.playerFollow);
    // The fail ending has put another target on this same camera. Unless the switch to play mode
    // restores playerFollow, the next play would be filmed on the old ending's target.
    parts.root->Manager().Camera().ChangeToPlayMode();
    EXPECT_EQ(parts.cameraRig.virtualPlayerCamera->Follow(), parts.playerFollow);
}

// A level file whose drop zones leave a stretch uncovered (here: none at all) still ends a fall:
// the level's catch zone under the whole road takes the body.
TEST_F(LevelEndingsTest, AFallWhereTheFileHasNoDropZoneStillEndsThePlayInFailure) {
    game::GameSceneOptions options = testsupport::PlainLevelScene();
    options.levelsDir = std::string(BLOBROAD_SOURCE_DIR) + "/tests/support/levels/offroad";
    Load([this, options](engine::Application& a) { parts = game::BuildGameScene(a, options); });
    StepSeconds(2.5);  // Title, then Home faded in; one tap and no drag rolls into the gap
    app->Inject({0, engine::PointerScriptEvent::Kind::Down, 0.5f, 0.4f});
    StepFrames(1);
    app->Inject({0, engine::PointerScriptEvent::Kind::Up, 0.5f, 0.4f});
    // Used just for the failure message, where it tells a body that kept falling from one that
    // came to rest somewhere. Starting at 0 means it reports heights below zero.
    float lowest = 0;
    const bool failed = StepUntil([&] { return Mode() == GameMode::EndFail; }, 30, 0,
                                  [&] {
                                      if (Body())
                                          lowest = std::min(lowest, Body()->CenterOfMass().y);
                                  });
    EXPECT_TRUE(failed) << "the play did not end; the body fell to y " << lowest;
}

// The near plane's centre and corners, world space.
std::vector<Vector3> NearPlane(const engine::Camera& camera) {
    // Returns six points: the camera's own position first, then the plane's centre and its four
    // corners. The position is included so that a box lying between the eye and the plane is
    // noticed too.
    const engine::SceneObject& o = camera.Owner();
    const float n = camera.NearClip();
    // Half the plane's height follows from half the vertical field of view: a near distance of 0.3
    // and a field of 60 degrees give 0.3 * tan(30) = 0.173, and an aspect of 0.5 then gives a half
    // width of 0.087.
    const float h = n * std::tan(glm::radians(camera.FieldOfView()) * 0.5f),
                w = h * camera.Aspect();
    const Vector3 c = o.Position() + o.Forward() * n;
    return {o.Position(),
            c,
            c + o.Right() * w + o.Up() * h,
            c - o.Right() * w + o.Up() * h,
            c + o.Right() * w - o.Up() * h,
            c - o.Right() * w - o.Up() * h};
}

float Distance(const engine::Bounds& b, const Vector3& p) {
    // On each axis one of the two differences is positive when the point lies outside the box, and
    // the clamp to 0 drops the others. For a box from 0 to 1 and the point (2, 0.5, -1) the gaps
    // are 1, 0 and 1, so the distance is 1.41. A point inside or on the box gives exactly 0.
    return glm::length(glm::max(glm::max(b.min - p, p - b.max), Vector3(0)));
}

// The sky fills the whole view wherever the camera is, and the world around the level (water and
// clouds, islands, pillars and far hills) is two meshes spread around the whole level, so the
// camera stays above its water instead; everything else is checked by its bounds.
TEST_F(LevelEndingsTest, TheCameraNearPlaneStaysOutOfEveryRenderersBoundsInEachShippedLevel) {
    std::vector<std::string> levels;
    for (const auto& entry :
         fs::directory_iterator(fs::path(BLOBROAD_SOURCE_DIR) / "content/levels"))
        levels.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted to give the same run each time. This
    // is text order, where level10.json comes before level2.json; the order has no effect on the
    // checks.
    std::sort(levels.begin(), levels.end());
    ASSERT_GE(levels.size(), 3u);
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        TearDown();
        SetUp();
        Play(level);
        // Latches at the first Home frame: the frames before it are not measured, while those
        // after it are, whatever the mode.
        bool home = false;
        int frames = 0, inside = 0;
        float nearest = 1e9f;
        std::string nearestName, firstInside;
        // IsEnd is asked instead of a certain ending, because this test is about the camera. The
        // 2.5 extra seconds bring the ending's camera movement into the measurement.
        const bool ended = StepUntil(
            [&] { return parts.game->IsEnd(); }, 60, 2.5,
            [&] {
                home = home || Mode() == GameMode::Home;
                const engine::Camera* camera = parts.root->Manager().Camera().MainCamera();
                if (!home || !camera) return;
                ++frames;
                const std::vector<Vector3> plane = NearPlane(*camera);
                for (const engine::MeshRenderer* r :
                     Engine().Module<engine::RenderWorld>().Meshes()) {
                    const int layer = r->Owner().Layer();
                    // Skips what the camera does not draw: switched-off renderers, empty meshes
                    // and layers missing from its culling mask, where layer n is bit n. The sky is
                    // skipped by its shader.
                    if (!r->IsActiveAndEnabled() || !r->GetMesh() ||
                        r->GetMesh()->indices.empty() || !(camera->CullingMask() & (1u << layer)) ||
                        (r->SharedMaterial() &&
                         r->SharedMaterial()->Shader() == engine::ShaderKind::Sky))
                        continue;
                    // The distance is taken to a box along the world axes around the transformed
                    // mesh. For a turned object that box is larger than the object, so the check
                    // is stricter than one against the triangles.
                    const engine::Bounds box = engine::gl::TransformBounds(
                        r->GetMesh()->GetBounds(), r->Owner().LocalToWorld());
                    const engine::SceneObject* parent = r->Owner().Parent();
                    if (parent && parent->Name() == "World") {
                        // Of the children of World just the water is tested, and by height: a
                        // point counts when it is at or below the bottom of the water's box.
                        if (r->Owner().Name() != "Water") continue;
                        for (const Vector3& p : plane)
                            if (p.y <= box.min.y && inside++ == 0)
                                firstInside = "under the water at frame " + std::to_string(frames);
                        continue;
                    }
                    for (const Vector3& p : plane) {
                        const float d = Distance(box, p);
                        if (d < nearest) {
                            nearest = d;
                            nearestName = r->Owner().Name();
                        }
                        // The short circuit means inside goes up just for points that touch a box.
                        // It therefore counts points, up to six for one object in one frame, and
                        // the first hit alone is stored for the message.
                        if (d <= 0 && inside++ == 0)
                            firstInside = r->Owner().Name() + " at frame " + std::to_string(frames);
                    }
                }
            });
        ASSERT_TRUE(ended) << "the play never ended";
        std::printf("[ camera ] %s: %d frames, near plane at least %.2f m from any bounds (%s)\n",
                    level.c_str(), frames, nearest, nearestName.c_str());
        // Over five seconds must have been measured, or a play that never reached Home would pass
        // with nothing inside.
        EXPECT_GT(frames, 300);
        EXPECT_EQ(inside, 0) << "first inside: " << firstInside;
    }
}

}  // namespace
