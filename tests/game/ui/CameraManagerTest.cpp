// The camera's timeline through the game flow: framings, fades and the sky, on the flow's test
// scene with a camera rig of the test's own in place of the game's (main camera with the brain,
// UI camera, the virtual player camera and its transposer, the fade cover and the sky).
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/Transposer.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ui/SkyPalette.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

using engine::Vector3;
using game::GameMode;

// Gets the angle between two rotations from their dot product. The absolute value is needed
// because q and -q are the same rotation, and the cap at 1 keeps a rounding excess from making
// acos return NaN. For example, a dot product of 0.7071 gives acos = 45 degrees, doubled to 90.
float AngleDegrees(const engine::Quaternion& a, const engine::Quaternion& b) {
    const float d = std::fmin(1.0f, std::fabs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

// Where the home and play framings have to end: Euler angles in degrees for the virtual camera and
// the follow offset of its transposer.
const Vector3 kHomeRotation{35, -50, 0}, kHomeOffset{4.66f, 3, -3.9f};
const Vector3 kPlayRotation{26, -27.5f, 0}, kPlayOffset{2.86f, 4, -5.18f};

class CameraManagerTest : public testsupport::FlowFixture {
protected:
    engine::Camera* mainCamera = nullptr;
    engine::VirtualCamera* vcam = nullptr;
    engine::Transposer* transposer = nullptr;
    engine::SpriteRenderer* cover = nullptr;
    engine::MeshRenderer* sky = nullptr;
    engine::SceneObject* playerTarget = nullptr;
    std::vector<engine::Color> skyColors;  // empty: the default palette

    // The constructor runs before SetUp, so the option is in place by the time the scene is built.
    CameraManagerTest() { options.cameras = false; }

    void AddToScene(engine::Application& /*app*/) override {
        engine::SceneObject* cameras = Scene().CreateObject("Cameras");
        engine::SceneObject* main = cameras->CreateChild("MainCamera");
        mainCamera = main->AddComponent<engine::Camera>();
        main->AddComponent<engine::CameraBrain>();
        cover = main->CreateChild("CoverFadeout")->AddComponent<engine::SpriteRenderer>();
        cover->fullView = true;
        cover->color = {1, 1, 1, 0};  // the manager makes it black at start
        auto* ui = cameras->CreateChild("UICamera")->AddComponent<engine::Camera>();
        // Above both depths the main camera takes in these tests, 1 while the cover is in use and
        // -1 once it is clear.
        ui->SetDepth(2);

        playerTarget = Scene().CreateObject("PlayerCameraTarget");
        engine::SceneObject* vcamObject = cameras->CreateChild("VirtualPlayerCamera");
        vcam = vcamObject->AddComponent<engine::VirtualCamera>();
        vcam->SetFollow(playerTarget);
        transposer = vcamObject->AddComponent<engine::Transposer>();

        sky = Scene().CreateObject("Sky")->AddComponent<engine::MeshRenderer>();
        sky->SetSharedMaterial(std::make_shared<engine::Material>(engine::ShaderKind::Sky));

        // The manager gets the finished rig in one call. skyColors must have its final value by
        // now, so a derived fixture has to fill it before the base SetUp.
        s.managers.camera->Wire({mainCamera, ui, vcam, cover, sky, skyColors});
    }

    game::CameraManager& Camera() { return *s.managers.camera; }
    Vector3 CameraPosition() { return mainCamera->Owner().Position(); }
    // Measured on the virtual camera's own object and not on the main camera, so that it follows
    // the framing's easing alone.
    float RotationError(const Vector3& euler) {
        return AngleDegrees(vcam->Owner().LocalRotation(), engine::QuaternionFromEuler(euler));
    }
    float OffsetError(const Vector3& offset) {
        return glm::distance(transposer->FollowOffset(), offset);
    }
    engine::Color SkyColor(const char* property) { return sky->GetMaterial().GetColor(property); }
    /// Home entered and its framing and fade finished.
    void SettleHome() {
        // The wait covers the 0.4 s delay before the home framing and its easing of one second,
        // 1.4 s together.
        Modes().Change(GameMode::Home, 0);
        StepSeconds(1.5);
    }
};

TEST_F(CameraManagerTest, StartsBehindAnOpaqueBlackCoverWithTheMainCameraAtDepthOne) {
    EXPECT_EQ(cover->color, engine::Color::Black());
    EXPECT_TRUE(cover->Enabled());
    EXPECT_EQ(Camera().CoverAlpha(), 1.0f);
    EXPECT_EQ(mainCamera->Depth(), 1.0f);
    EXPECT_EQ(Camera().MainCamera(), mainCamera);
}

TEST_F(CameraManagerTest, HomeFramingFollowsHomeEntryAfterPointFourSecondsAndLandsOnThePlayer) {
    StepSeconds(1);
    // A jump of 50 units leaves the damped camera clearly behind, which makes the later landing in
    // a single frame visible.
    playerTarget->SetPosition({0, 0, 50});  // the newly built player
    Modes().Change(GameMode::Home, 0);
    // Just short of the 0.4 s delay: no framing has been chosen, the cover is still opaque and the
    // virtual camera is unrotated.
    StepSeconds(0.35);
    EXPECT_EQ(Camera().Framing(), "");
    EXPECT_EQ(Camera().CoverAlpha(), 1.0f);
    EXPECT_LT(RotationError({0, 0, 0}), 1e-3f);
    // Until then the rig damps towards the player.
    EXPECT_GT(
        glm::distance(CameraPosition(), playerTarget->Position() + transposer->FollowOffset()),
        1.0f);

    // Steps frame by frame to stop on the very frame that starts the home framing, since the
    // landing must be checked there. The limit of 10 frames ends the loop if the framing never
    // comes, and the assertion after it then fails.
    int frames = 0;
    while (Camera().Framing() != "home" && frames++ < 10)
        StepFrames(1);
    ASSERT_EQ(Camera().Framing(), "home");
    // The frame of the home framing lands on the player at once.
    EXPECT_LT(
        glm::distance(CameraPosition(), playerTarget->Position() + transposer->FollowOffset()),
        1e-4f);
    EXPECT_EQ(SkyColor("_TopColor"), game::SkyPalette::Colors()[0]);
    EXPECT_EQ(SkyColor("_MidColor"), game::SkyPalette::Colors()[0]);

    StepSeconds(0.5);
    EXPECT_GT(RotationError(kHomeRotation), 1.0f);  // still easing
    EXPECT_EQ(Camera().CoverAlpha(), 0.0f);         // the 0.5 s fade-out is over
    EXPECT_FALSE(cover->Enabled());
    EXPECT_EQ(mainCamera->Depth(), -1.0f);
    StepSeconds(0.5);
    EXPECT_LT(RotationError(kHomeRotation), 1e-3f);
    EXPECT_LT(OffsetError(kHomeOffset), 1e-4f);
}

TEST_F(CameraManagerTest, PlayFramingEasesOffsetOverOneSecondAndRotationOverTwo) {
    SettleHome();
    Modes().Change(GameMode::Play, 0);
    EXPECT_EQ(Camera().Framing(), "play");
    // The offset's time is up here while the rotation is only halfway through its two seconds, so
    // one is at its target and the other still more than a degree away.
    StepSeconds(1);
    EXPECT_LT(OffsetError(kPlayOffset), 1e-4f);
    EXPECT_GT(RotationError(kPlayRotation), 1.0f);
    StepSeconds(1);
    EXPECT_LT(RotationError(kPlayRotation), 1e-3f);
    // Play's fade-out leaves the clear cover clear and disabled.
    EXPECT_EQ(Camera().CoverAlpha(), 0.0f);
    EXPECT_FALSE(cover->Enabled());
    EXPECT_EQ(mainCamera->Depth(), -1.0f);
}

TEST_F(CameraManagerTest, GoalAndDropMoveOnlyTheOffsetOverTwoSeconds) {
    struct Case {
        const char* framing;
        void (game::CameraManager::*change)();
        Vector3 offset;
    };
    // Both targets keep the play offset's x of 2.86 and differ in height and depth: goal rises
    // from 4 to 5.23, drop sinks to 3.5, and both pull back from -5.18 to -5.75.
    const Case cases[] = {
        {"goal", &game::CameraManager::ChangeToGoalMode, {2.86f, 5.23f, -5.75f}},
        {"drop", &game::CameraManager::ChangeToDropMode, {2.86f, 3.5f, -5.75f}},
    };
    SettleHome();
    for (const Case& c : cases) {
        // Returns to play in each pass, so that drop starts from the play offset and not from
        // goal's. The two seconds let the slower play rotation finish; only then can the checks
        // demand that it stays put.
        Modes().Change(GameMode::Play, 0);
        StepSeconds(2);
        (Camera().*c.change)();
        EXPECT_EQ(Camera().Framing(), c.framing);
        StepSeconds(1);
        EXPECT_GT(OffsetError(c.offset), 1e-2f) << c.framing;
        EXPECT_LT(RotationError(kPlayRotation), 1e-3f) << c.framing;
        StepSeconds(1);
        EXPECT_LT(OffsetError(c.offset), 1e-4f) << c.framing;
        EXPECT_LT(RotationError(kPlayRotation), 1e-3f) << c.framing;
    }
}

TEST_F(CameraManagerTest, FadeInRunsItsCallbackOnceAtBlack) {
    SettleHome();
    int done = 0;
    Camera().FadeInToBlack([&] { ++done; });
    EXPECT_TRUE(cover->Enabled());
    EXPECT_EQ(mainCamera->Depth(), 1.0f);
    // Stops just before the end of the 0.5 s fade; the next 0.1 s carries it past, to 0.55 s.
    StepSeconds(0.45);
    EXPECT_EQ(done, 0);
    StepSeconds(0.1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Camera().CoverAlpha(), 1.0f);
    EXPECT_TRUE(cover->Enabled());
    EXPECT_EQ(mainCamera->Depth(), 1.0f);
    // The extra second would show a callback that fires again after the fade.
    StepSeconds(1);
    EXPECT_EQ(done, 1);
}

TEST_F(CameraManagerTest, FadeOutDuringFadeInKillsTheFadeInAndItsCallback) {
    SettleHome();
    bool fadeInDone = false, fadeOutDone = false;
    Camera().FadeInToBlack([&] { fadeInDone = true; });
    // Half of the 0.5 s fade, so the cover is partly opaque when the fade-out takes over.
    StepSeconds(0.25);
    const float halfway = Camera().CoverAlpha();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 1.0f);

    Camera().FadeOutFromBlack([&] { fadeOutDone = true; });
    StepFrames(1);
    EXPECT_LT(Camera().CoverAlpha(), halfway);  // heading back to clear
    // Runs well past the moment the fade-in would have ended, so its callback would have shown up
    // if it were still alive.
    StepSeconds(1);
    EXPECT_FALSE(fadeInDone);
    EXPECT_TRUE(fadeOutDone);
    EXPECT_EQ(Camera().CoverAlpha(), 0.0f);
    EXPECT_FALSE(cover->Enabled());
    EXPECT_EQ(mainCamera->Depth(), -1.0f);
}

class CameraManagerSkyTest : public CameraManagerTest {
protected:
    void SetUp() override {
        // Set before the base SetUp, which builds the scene and passes the palette on. Four
        // distinct colours make each wrap-around visible.
        skyColors = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
        CameraManagerTest::SetUp();
    }
};

TEST_F(CameraManagerSkyTest, EachLevelTakesItsSkyColourCyclically) {
    const struct {
        int level;
        int color;
    } cases[] = {{1, 0}, {2, 1}, {4, 3}, {5, 0}, {6, 1}, {9, 0}};
    // The colour index is the level minus one, modulo the four colours: level 6 gives 5 mod 4 = 1,
    // and level 9 gives 8 mod 4 = 0.
    for (const auto& c : cases) {
        s.game->SetCurrentLevel(c.level);
        Camera().ChangeToHomeMode();
        EXPECT_EQ(SkyColor("_TopColor"), skyColors[c.color]) << "level " << c.level;
        EXPECT_EQ(SkyColor("_MidColor"), skyColors[c.color]) << "level " << c.level;
    }
}

// A level file that names a sky colour gets it (cyclic in the palette); one that does not keeps
// the colour of its level number.
TEST_F(CameraManagerSkyTest, TheLevelFilesSkyWinsOverTheLevelNumber) {
    // The file's index counts from zero and wraps, so 6 gives 6 mod 4 = 2. Index 0 on level 3 must
    // give colour 0 and not the level's own colour 2: zero is a real choice, and only an empty
    // optional falls back to the level number.
    const struct {
        int level;
        std::optional<int> sky;
        int color;
    } cases[] = {{1, 6, 2}, {3, 0, 0}, {2, 3, 3}, {3, std::nullopt, 2}, {1, std::nullopt, 0}};
    for (const auto& c : cases) {
        const std::string what = "level " + std::to_string(c.level) + " sky " +
                                 (c.sky ? std::to_string(*c.sky) : std::string("none"));
        // Set before Home is entered, so the level already carries its index when the home framing
        // picks the sky.
        s.levels[0]->SetSkyIndex(c.sky);
        s.user->SetTopLevel(c.level);
        Modes().Change(GameMode::Home, 0);  // builds Level1, the only level object
        // Longer than the 0.4 s delay of the home framing, which is what applies the sky colour.
        StepSeconds(0.5);
        ASSERT_EQ(s.managers.level->Current(), s.levels[0]) << what;
        EXPECT_EQ(SkyColor("_TopColor"), skyColors[c.color]) << what;
        EXPECT_EQ(SkyColor("_MidColor"), skyColors[c.color]) << what;
        // Leaves Home, so that the next pass enters it anew.
        Modes().Change(GameMode::Play, 0);
    }
}

}  // namespace
